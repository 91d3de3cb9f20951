#include "data/TSeasonalProfile.h"

#include <algorithm>

namespace {

constexpr int SmoothingDays = 15; // either side
constexpr int MinimumSmoothedDays = 7;
constexpr int RecentDays = 365;
// About a year: a few missing weeks at the start still let the profile stand.
constexpr int MinimumHistoryDays = 330;
// Older years say little about the house as it is now.
constexpr int MaximumYears = 10;
// The scale is drawn towards 1 by this share of the year's mean use, so a few litres of
// summer use against a few litres cannot multiply the winter.
constexpr double ScaleShrink = 0.35;
constexpr double MinimumScale = 0.6;
constexpr double MaximumScale = 1.6;
constexpr double BaseMargin = 0.2;
constexpr double Lean = 0.06;

} // namespace

TSeasonalProfile::TSeasonalProfile(const TDailyUse& Use) : FUse(Use) {
    if (Use.Count() < MinimumHistoryDays)
        return;
    FLast = Use.DateOf(Use.Count() - 1);
    const int LastDay = Use.Count() - 1;
    while (FYears < MaximumYears &&
           (Use.DayOf(FLast.addYears(-(FYears + 1)).addDays(SmoothingDays)) >= 0 || FYears == 0))
        ++FYears;
    // A stretch only partly read would compare one season with another.
    constexpr int Enough = RecentDays * 9 / 10;
    const std::optional<double> Recent = Use.Mean(LastDay - RecentDays + 1, LastDay, Enough);
    const std::optional<double> Year = Use.Mean(LastDay - 364, LastDay, 180);
    double Before = 0;
    int Counted = 0;
    for (int Y = 1; Y <= FYears; ++Y) {
        const int End = Use.DayOf(FLast.addYears(-Y));
        if (const std::optional<double> Same = Use.Mean(End - RecentDays + 1, End, Enough)) {
            Before += *Same;
            ++Counted;
        }
    }
    FYearMean = std::max(0.0, Year.value_or(0.0));
    if (!Recent || !Year || Counted == 0)
        return;
    const double Shrink = ScaleShrink * std::max(0.0, *Year);
    const double Past = Before / Counted;
    if (Past + Shrink > 0)
        FScale = std::clamp((*Recent + Shrink) / (Past + Shrink), MinimumScale, MaximumScale);
}

std::optional<double> TSeasonalProfile::Smoothed(int Day) const {
    return FUse.Mean(Day - SmoothingDays, Day + SmoothingDays, MinimumSmoothedDays);
}

std::optional<double> TSeasonalProfile::Back(const QDate& Date, int Years) const {
    // Days more than a year ahead look back to the last year that has passed.
    int Back = Years;
    while (Date.addYears(-Back) > FLast)
        ++Back;
    for (const int Oldest = Back + MaximumYears;
         Back < Oldest && FUse.DayOf(Date.addYears(-Back)) + SmoothingDays >= 0; ++Back)
        if (const std::optional<double> Value = Smoothed(FUse.DayOf(Date.addYears(-Back))))
            return Value;
    return std::nullopt;
}

std::optional<TExpectedUse> TSeasonalProfile::Expected(int Days) const {
    if (FYears == 0)
        return std::nullopt;
    TExpectedUse Result;
    Result.Margin = BaseMargin;
    Result.Lean = Lean;
    Result.Scenarios.assign(static_cast<size_t>(FYears), std::vector<double>(static_cast<size_t>(Days), 0.0));
    Result.Daily.assign(static_cast<size_t>(Days), 0.0);
    std::vector<double> Carry(static_cast<size_t>(FYears), FYearMean * FScale);
    for (int D = 0; D < Days; ++D) {
        const QDate Date = FLast.addDays(D + 1);
        double Sum = 0;
        int Counted = 0;
        for (int Y = 0; Y < FYears; ++Y) {
            // A year without a value there keeps its last: a gap of weeks, not a season.
            const auto At = static_cast<size_t>(Y);
            if (const std::optional<double> Value = Back(Date, Y + 1))
                Carry[At] = *Value * FScale;
            Result.Scenarios[At][static_cast<size_t>(D)] = Carry[At];
            Sum += Carry[At];
            ++Counted;
        }
        Result.Daily[static_cast<size_t>(D)] = Sum / Counted;
    }
    return Result;
}
