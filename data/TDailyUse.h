#pragma once

#include "data/TOutlookReadings.h"

#include <QDate>
#include <optional>
#include <vector>

// The fall between two successive readings.
struct TUseStep {
    int Day = 0;  // of the later reading, counted from the first reading
    int Span = 1; // days since the earlier reading
    double Fall = 0;
    bool Delivery = false;
};

// Net litres used on each day from the first reading (of the last twenty years) to the last: a fall spread
// evenly over the days between two readings, small rises counted as negative use so that sensor noise cancels
// out. A delivery's days, and days taken out as losses, are unknown: they count towards no mean.
class TDailyUse {
public:
    TDailyUse(const std::vector<TOutlookReading>& Readings, double DeliveryThreshold);

    QDate First() const { return FFirst; }
    int Count() const { return static_cast<int>(FUse.size()); }
    QDate DateOf(int Day) const { return FFirst.addDays(Day); }
    int DayOf(const QDate& Date) const { return static_cast<int>(FFirst.daysTo(Date)); }
    bool Known(int Day) const { return Day >= 0 && Day < Count() && FKnown[static_cast<size_t>(Day)]; }
    double Use(int Day) const { return FUse[static_cast<size_t>(Day)]; }
    const std::vector<TUseStep>& Steps() const { return FSteps; }

    // Takes out the days From to To (a loss) from every mean.
    void Forget(int From, int To);
    // Mean litres a day of the known days From to To (clipped to the history); nothing
    // with fewer than MinKnown known days.
    std::optional<double> Mean(int From, int To, int MinKnown = 1) const;
    int KnownDays(int From, int To) const;

private:
    void Sum();

    QDate FFirst;
    std::vector<double> FUse;
    std::vector<bool> FKnown;
    std::vector<TUseStep> FSteps;
    // Prefix sums of the known days' use and count: [I] holds days before I.
    std::vector<double> FSum;
    std::vector<int> FCount;
};
