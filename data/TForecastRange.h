#pragma once

#include "data/TForecast.h"

#include <QDate>
#include <vector>

// The expected litres used on each coming day, from the day after the last reading, and
// the same days as each earlier year (or week) would have them.
struct TExpectedUse {
    std::vector<double> Daily;
    std::vector<std::vector<double>> Scenarios;
    // The share the total use is off by at the least, however well the years agree.
    double Margin = 0;
    // The share the central forecast leans to the fast side: running dry before the
    // date said costs a household more than oil left after it.
    double Lean = 0;
};

// The expected series can stop after three years: no household plans further.
constexpr int MaximumForecastDays = 1096;

// Turns the expected use into the litres of the coming days, the empty date and its
// range, and the reorder date from the fast side of the range. The range's share is
// the margin and the scenarios' disagreement at the empty date taken together.
class TForecastRange {
public:
    TForecastRange(const QDate& Last, double Litres, double Reserve, const TExpectedUse& Use);

    // Days from the last reading until the last day with oil left at Share of the
    // expected use; nothing when none is expected.
    std::optional<int> DaysUntil(double Litres, double Share) const;
    double Spread() const { return FSpread; }
    // Fills the dates and the series (Method and Basis are the caller's).
    void Fill(TForecast& Forecast) const;

private:
    std::optional<QDate> DateAfter(std::optional<int> Days) const;

    QDate FLast;
    double FLitres = 0;
    double FReserve = 0;
    std::vector<double> FCumulative; // litres used by the end of each coming day
    double FTail = 0;                // litres a day beyond the series
    double FSpread = 0;
    double FLean = 1;
};
