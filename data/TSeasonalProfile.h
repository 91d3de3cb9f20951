#pragma once

#include "data/TDailyUse.h"
#include "data/TForecastRange.h"

#include <optional>

// The coming days' use as the household's own earlier years had it at the same time of
// year (smoothed over a month), scaled by how its last year compares with the year
// before each of them: a shorter recent stretch measures its weather more than the
// house. Needs about a year of readings.
class TSeasonalProfile {
public:
    explicit TSeasonalProfile(const TDailyUse& Use);

    // The earlier years the profile stands on; 0 when the history is too short.
    int Years() const { return FYears; }
    // How the last year compares with the years before.
    double Scale() const { return FScale; }
    // The expected use of the coming Days days; nothing without Years.
    std::optional<TExpectedUse> Expected(int Days) const;

private:
    // The smoothed use around Day; nothing when too few days around it are known.
    std::optional<double> Smoothed(int Day) const;
    // The smoothed use at Date's time of year, Years or more years back.
    std::optional<double> Back(const QDate& Date, int Years) const;

    const TDailyUse& FUse;
    QDate FLast;
    int FYears = 0;
    double FScale = 1;
    double FYearMean = 0; // litres a day over the last year
};
