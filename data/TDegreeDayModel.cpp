#include "data/TDegreeDayModel.h"

#include <algorithm>

namespace {

constexpr int FitDays = 365;
constexpr int MinimumFitDays = 120;
constexpr int NormalDays = 7; // either side
constexpr int MinimumNormalDays = 5;
constexpr double BaseMargin = 0.10;

} // namespace

TDegreeDayModel::TDegreeDayModel(const TDailyUse& Use, const TOutdoorSeries& Outdoor)
    : FUse(Use), FOutdoor(Outdoor) {
    if (Use.Count() == 0 || Outdoor.empty())
        return;
    FLast = Use.DateOf(Use.Count() - 1);
    Fit(Use.Count() - FitDays, Use.Count() - 1);
    const QDate Earliest = Outdoor.begin()->first;
    while (FLast.addYears(-(FYears + 1)).addDays(NormalDays) >= Earliest)
        ++FYears;
}

void TDegreeDayModel::Fit(int From, int To) {
    // Least squares of use over degree days on the known days with a temperature.
    double N = 0, Sx = 0, Sy = 0, Sxx = 0, Sxy = 0;
    for (int D = std::max(0, From); D <= To; ++D) {
        if (!FUse.Known(D))
            continue;
        const auto It = FOutdoor.find(FUse.DateOf(D));
        if (It == FOutdoor.end())
            continue;
        const double X = HeatingDegreeDays(It->second);
        const double Y = FUse.Use(D);
        N += 1;
        Sx += X;
        Sy += Y;
        Sxx += X * X;
        Sxy += X * Y;
    }
    const double Spread = N * Sxx - Sx * Sx;
    if (N < MinimumFitDays || Spread <= 0)
        return;
    FPerDegreeDay = (N * Sxy - Sx * Sy) / Spread;
    FBase = (Sy - FPerDegreeDay * Sx) / N;
    if (FPerDegreeDay <= 0)
        return;
    FBase = std::max(0.0, FBase);
    FFitted = true;
}

std::optional<double> TDegreeDayModel::Explained(int Day) const {
    const auto It = FOutdoor.find(FUse.DateOf(Day));
    if (!FFitted || It == FOutdoor.end())
        return std::nullopt;
    return FBase + FPerDegreeDay * HeatingDegreeDays(It->second);
}

std::optional<double> TDegreeDayModel::NormalBack(const QDate& Date, int Years) const {
    int Back = Years;
    while (Date.addYears(-Back) > FLast)
        ++Back;
    const QDate Centre = Date.addYears(-Back);
    double Sum = 0;
    int Count = 0;
    for (auto It = FOutdoor.lower_bound(Centre.addDays(-NormalDays));
         It != FOutdoor.end() && It->first <= Centre.addDays(NormalDays); ++It) {
        Sum += HeatingDegreeDays(It->second);
        ++Count;
    }
    return Count >= MinimumNormalDays ? std::optional(Sum / Count) : std::nullopt;
}

std::optional<TExpectedUse> TDegreeDayModel::Expected(int Days) const {
    if (!FFitted || FYears == 0)
        return std::nullopt;
    TExpectedUse Result;
    Result.Margin = BaseMargin;
    Result.Scenarios.assign(static_cast<size_t>(FYears),
                            std::vector<double>(static_cast<size_t>(Days), FBase));
    Result.Daily.assign(static_cast<size_t>(Days), 0.0);
    std::vector<double> Carry(static_cast<size_t>(FYears), 0.0);
    for (int D = 0; D < Days; ++D) {
        const QDate Date = FLast.addDays(D + 1);
        double Sum = 0;
        for (int Y = 0; Y < FYears; ++Y) {
            const auto At = static_cast<size_t>(Y);
            if (const std::optional<double> Normal = NormalBack(Date, Y + 1))
                Carry[At] = *Normal;
            const double Litres = FBase + FPerDegreeDay * Carry[At];
            Result.Scenarios[At][static_cast<size_t>(D)] = Litres;
            Sum += Litres;
        }
        Result.Daily[static_cast<size_t>(D)] = Sum / FYears;
    }
    return Result;
}
