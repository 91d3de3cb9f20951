/*
 * Fits daily use against heating degree days and projects it forward. The constructor takes the
 * last day of use and fits over the last FitDays days that are known and have a temperature. It
 * also counts how many years back the temperature series reaches, up to MaximumYears. Expected
 * builds one scenario for each such year from the degree days around the same date in that year,
 * and averages them into Daily. Only references to Use and Outdoor are kept, so both must outlive
 * the model.
 */
#include "data/TDegreeDayModel.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr int FitDays = 365;
constexpr int MinimumFitDays = 120;
constexpr int NormalDays = 7; // either side
constexpr int MinimumNormalDays = 5;
constexpr int MaximumYears = 10; // of normals: the climate moves too
constexpr double BaseMargin = 0.2;
constexpr double Lean = 0.06;
constexpr double MinimumBalance = 12;
constexpr double MaximumBalance = 19;
// Fit tries balances 12, 12.5, … 19: fifteen candidates.
constexpr double BalanceStep = 0.5;

struct TLine {
    double Base = 0;
    double PerDegreeDay = 0;
    double Squares = 0; // the sum of the squared residuals
};

// At a balance of 15.5, 5 °C gives 10.5 and 18 °C gives 0.
double DegreesBelow(double Balance, double TempC) {
    return std::max(0.0, Balance - TempC);
}

// Least squares of use over the degrees below Balance.
std::optional<TLine> FitLine(const std::vector<std::pair<double, double>>& Days, double Balance) {
    double N = 0, Sx = 0, Sy = 0, Sxx = 0, Sxy = 0, Syy = 0;
    for (const auto& [Temp, Use] : Days) {
        const double X = DegreesBelow(Balance, Temp);
        N += 1;
        Sx += X;
        Sy += Use;
        Sxx += X * X;
        Sxy += X * Use;
        Syy += Use * Use;
    }
    // Zero when every X is equal, for example when every day is warmer than the balance, so no
    // slope can be fitted.
    const double Spread = N * Sxx - Sx * Sx;
    if (Spread <= 0)
        return std::nullopt;
    TLine Line;
    Line.PerDegreeDay = (N * Sxy - Sx * Sy) / Spread;
    Line.Base = (Sy - Line.PerDegreeDay * Sx) / N;
    // The residual sum of squares, expanded from the sums; this form holds at the least-squares
    // solution.
    Line.Squares = Syy - Line.Base * Sy - Line.PerDegreeDay * Sxy;
    return Line;
}

} // namespace

TDegreeDayModel::TDegreeDayModel(const TDailyUse& Use, const TOutdoorSeries& Outdoor)
    : FUse(Use), FOutdoor(Outdoor) {
    if (Use.Count() == 0 || Outdoor.empty())
        return;
    FLast = Use.DateOf(Use.Count() - 1);
    Fit(Use.Count() - FitDays, Use.Count() - 1);
    const QDate Earliest = Outdoor.begin()->first;
    // Counts the years Y whose window around the same date Y years before FLast still ends on or
    // after Earliest. With FLast 1 March 2024 and Earliest 1 June 2021, the window ends are 8
    // March 2023, then 8 March 2022, then 8 March 2021, so FYears is 2.
    while (FYears < MaximumYears && FLast.addYears(-(FYears + 1)).addDays(NormalDays) >= Earliest)
        ++FYears;
}

void TDegreeDayModel::Fit(int From, int To) {
    std::vector<std::pair<double, double>> Days; // temperature, use
    // From is negative when the history is shorter than FitDays, so it is clipped to 0.
    for (int D = std::max(0, From); D <= To; ++D) {
        if (!FUse.Known(D))
            continue;
        const auto It = FOutdoor.find(FUse.DateOf(D));
        if (It != FOutdoor.end())
            Days.emplace_back(It->second, FUse.Use(D));
    }
    // Fewer matched days leave FFitted false, and Expected then gives nothing.
    if (static_cast<int>(Days.size()) < MinimumFitDays)
        return;
    // Houses stop heating at their own outdoor temperature: the one that fits best.
    double Best = std::numeric_limits<double>::max();
    for (double Balance = MinimumBalance; Balance <= MaximumBalance + 1e-9; Balance += BalanceStep) {
        const std::optional<TLine> Line = FitLine(Days, Balance);
        // Only a positive slope is accepted; the fit with the least squares wins. A negative base
        // is raised to 0.
        if (Line && Line->PerDegreeDay > 0 && Line->Squares < Best) {
            Best = Line->Squares;
            FBalance = Balance;
            FBase = std::max(0.0, Line->Base);
            FPerDegreeDay = Line->PerDegreeDay;
            FFitted = true;
        }
    }
}

std::optional<double> TDegreeDayModel::Explained(int Day) const {
    const auto It = FOutdoor.find(FUse.DateOf(Day));
    if (!FFitted || It == FOutdoor.end())
        return std::nullopt;
    return FBase + FPerDegreeDay * DegreesBelow(FBalance, It->second);
}

std::optional<double> TDegreeDayModel::NormalBack(const QDate& Date, int Years) const {
    int Back = Years;
    // Steps further back until the centre is no later than FLast. With FLast 1 March 2024, a Date
    // of 1 April 2025 and Years 1, the centre becomes 1 April 2023.
    while (Date.addYears(-Back) > FLast)
        ++Back;
    const QDate Centre = Date.addYears(-Back);
    double Sum = 0;
    int Count = 0;
    for (auto It = FOutdoor.lower_bound(Centre.addDays(-NormalDays));
         It != FOutdoor.end() && It->first <= Centre.addDays(NormalDays); ++It) {
        Sum += DegreesBelow(FBalance, It->second);
        ++Count;
    }
    // Fewer than MinimumNormalDays temperatures in the window give nothing.
    return Count >= MinimumNormalDays ? std::optional(Sum / Count) : std::nullopt;
}

std::optional<TExpectedUse> TDegreeDayModel::Expected(int Days) const {
    if (!FFitted || FYears == 0)
        return std::nullopt;
    TExpectedUse Result;
    Result.Margin = BaseMargin;
    Result.Lean = Lean;
    Result.Scenarios.assign(static_cast<size_t>(FYears),
                            std::vector<double>(static_cast<size_t>(Days), FBase));
    Result.Daily.assign(static_cast<size_t>(Days), 0.0);
    std::vector<double> Carry(static_cast<size_t>(FYears), 0.0);
    for (int D = 0; D < Days; ++D) {
        const QDate Date = FLast.addDays(D + 1);
        double Sum = 0;
        for (int Y = 0; Y < FYears; ++Y) {
            const auto At = static_cast<size_t>(Y);
            // If the year has no normal for this date, the scenario keeps its previous degree
            // days; on the first day those are 0, which leaves only the base load.
            if (const std::optional<double> Normal = NormalBack(Date, Y + 1))
                Carry[At] = *Normal;
            const double Litres = FBase + FPerDegreeDay * Carry[At];
            Result.Scenarios[At][static_cast<size_t>(D)] = Litres;
            Sum += Litres;
        }
        // Daily is the mean of the year scenarios for that day.
        Result.Daily[static_cast<size_t>(D)] = Sum / FYears;
    }
    return Result;
}
