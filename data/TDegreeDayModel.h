#pragma once

#include "data/TDailyUse.h"
#include "data/TForecastRange.h"
#include "data/TOutdoorSeries.h"

#include <optional>

// Use as a base load plus litres per degree below the house's own balance temperature,
// fitted over the last year of readings with outdoor temperatures; the coming days take the degree days the
// imported years had at the same time of year.
class TDegreeDayModel {
public:
    TDegreeDayModel(const TDailyUse& Use, const TOutdoorSeries& Outdoor);

    bool Fitted() const { return FFitted; }
    double Base() const { return FBase; } // litres a day
    double LitresPerDegreeDay() const { return FPerDegreeDay; }
    double Balance() const { return FBalance; }
    // The expected use of the coming Days days; nothing unless fitted on a year of
    // temperatures.
    std::optional<TExpectedUse> Expected(int Days) const;
    // The use the model gives Day of the history; nothing without its temperature.
    std::optional<double> Explained(int Day) const;

private:
    void Fit(int From, int To);
    // The degree days around Date's time of year, Years or more years back.
    std::optional<double> NormalBack(const QDate& Date, int Years) const;

    const TDailyUse& FUse;
    const TOutdoorSeries& FOutdoor;
    QDate FLast;
    bool FFitted = false;
    int FYears = 0;
    double FBalance = DegreeDayBase; // the outdoor temperature the house stops heating at
    double FBase = 0;
    double FPerDegreeDay = 0;
};
