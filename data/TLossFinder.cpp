/*
 * Finds losses from the steps between readings and from the daily use. SuddenLosses measures each
 * non-delivery fall against the median rate of the steps within a week on either side. It sets a
 * threshold from the spread of all such excesses, and drops falls spanning more than three days or
 * given back soon after. SteadyLosses takes each day's use beyond Explained, less the median of
 * the months around it, and clamps each day. It then flags runs where the two-week means pass a
 * threshold set from their own spread.
 */
#include "data/TLossFinder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MaximumSuddenSpan = 3; // days between the readings around a sudden loss
constexpr int NeighbourDays = 7;     // either side, for a day's usual use
constexpr double MinimumSudden = 60; // litres
constexpr double SuddenNoiseFactor = 7;
constexpr int GlitchDays = 2; // a fall given back within these days was the sensor
constexpr double GivenBackShare = 0.5;
constexpr int LeakDays = 14;
constexpr int LevelGap = 15;            // days either side left out of a day's level
constexpr int LevelReach = 75;          // days either side the level is taken over
constexpr double MinimumLeakRate = 3.5; // litres a day
constexpr double LeakNoiseFactor = 4.5;
constexpr double MinimumDayBound = 20; // litres
constexpr double DayBoundFactor = 3;
constexpr double MadToSigma = 1.4826;

// For an even count this is the upper of the two middle values, not their mean; an empty list
// gives zero.
double Median(std::vector<double> Values) {
    if (Values.empty())
        return 0;
    const auto Middle = Values.begin() + static_cast<std::ptrdiff_t>(Values.size() / 2);
    std::nth_element(Values.begin(), Middle, Values.end());
    return *Middle;
}

// A robust standard deviation around zero.
double Sigma(const std::vector<double>& Values) {
    std::vector<double> Sizes;
    Sizes.reserve(Values.size());
    for (double V : Values)
        Sizes.push_back(std::fabs(V));
    // Multiplying the median absolute value by 1.4826 estimates a normal standard deviation:
    // values 1, -2, 3 give 1.4826 × 2, about 2.97.
    return MadToSigma * Median(std::move(Sizes));
}

} // namespace

double TLossFinder::LocalRate(size_t I) const {
    const std::vector<TUseStep>& Steps = FUse.Steps();
    std::vector<double> Rates;
    // Walks back while the steps lie within a week before step I's day; the test J-- > 0 stops
    // before going below zero. Deliveries are left out, and each rate is the fall per day of its
    // span.
    for (size_t J = I; J-- > 0 && Steps[J].Day >= Steps[I].Day - NeighbourDays;)
        if (!Steps[J].Delivery)
            Rates.push_back(Steps[J].Fall / Steps[J].Span);
    for (size_t J = I + 1; J < Steps.size() && Steps[J].Day <= Steps[I].Day + NeighbourDays; ++J)
        if (!Steps[J].Delivery)
            Rates.push_back(Steps[J].Fall / Steps[J].Span);
    return Median(std::move(Rates));
}

bool TLossFinder::GivenBack(size_t I) const {
    const std::vector<TUseStep>& Steps = FUse.Steps();
    double Rise = 0;
    // Sums the net rise of the steps within two days after step I. With a fall of 100, a rise of
    // 50 to 150 counts as given back, and a 300-litre rise does not.
    for (size_t J = I + 1; J < Steps.size() && Steps[J].Day <= Steps[I].Day + GlitchDays; ++J)
        Rise -= Steps[J].Fall;
    // A delivery after a theft rises far more than the theft took.
    return Rise >= GivenBackShare * Steps[I].Fall && Rise <= (2 - GivenBackShare) * Steps[I].Fall;
}

std::vector<TLossAlert> TLossFinder::SuddenLosses() const {
    const std::vector<TUseStep>& Steps = FUse.Steps();
    std::vector<double> Beyond(Steps.size(), 0.0);
    std::vector<double> Noise;
    for (size_t I = 0; I < Steps.size(); ++I) {
        if (Steps[I].Delivery)
            continue;
        // Beyond is the fall less the local rate over the step's span: a 3-day fall of 130 litres
        // at 10 a day leaves 100. Deliveries stay at 0 and add nothing to the noise.
        Beyond[I] = Steps[I].Fall - LocalRate(I) * Steps[I].Span;
        Noise.push_back(Beyond[I]);
    }
    // The threshold is at least 60 litres; with a robust deviation of 10 it becomes 70.
    const double Threshold = std::max(MinimumSudden, SuddenNoiseFactor * Sigma(Noise));
    std::vector<TLossAlert> Alerts;
    for (size_t I = 0; I < Steps.size(); ++I) {
        const TUseStep& S = Steps[I];
        if (S.Delivery || S.Span > MaximumSuddenSpan || Beyond[I] < Threshold || GivenBack(I))
            continue;
        const QDate Date = FUse.DateOf(S.Day);
        // The alert's litres are the excess beyond the local rate, not the whole fall.
        Alerts.push_back({Date, TLossKind::Sudden, Beyond[I], Date, Date});
    }
    return Alerts;
}

std::vector<std::optional<double>>
TLossFinder::Excess(const std::function<std::optional<double>(int)>& Explained) const {
    const int Count = FUse.Count();
    std::vector<std::optional<double>> Residual(static_cast<size_t>(Count));
    // Residuals exist only for known days that Explained can tell.
    for (int D = 0; D < Count; ++D)
        if (FUse.Known(D))
            if (const std::optional<double> Expected = Explained(D))
                Residual[static_cast<size_t>(D)] = FUse.Use(D) - *Expected;
    std::vector<std::optional<double>> Result(static_cast<size_t>(Count));
    std::vector<double> Around;
    for (int D = 0; D < Count; ++D) {
        if (!Residual[static_cast<size_t>(D)])
            continue;
        Around.clear();
        // The level takes residuals from 15 to 75 days away on either side. Leaving out the nearby
        // days keeps a run of raised days around D from raising its own level.
        for (int E = std::max(0, D - LevelReach); E <= std::min(Count - 1, D + LevelReach); ++E)
            if (std::abs(E - D) >= LevelGap && Residual[static_cast<size_t>(E)])
                Around.push_back(*Residual[static_cast<size_t>(E)]);
        // At least 37 residuals (75/2 in whole numbers) are needed, or the day gets no excess.
        if (Around.size() >= LevelReach / 2)
            Result[static_cast<size_t>(D)] = *Residual[static_cast<size_t>(D)] - Median(Around);
    }
    // One day far off (a glitch, a spill) is no leak: each day counts up to a bound.
    std::vector<double> Sizes;
    for (const std::optional<double>& X : Result)
        if (X)
            Sizes.push_back(*X);
    // The clamp is at least 20 litres: at a robust deviation of 5, a 200-litre spill day counts as
    // 20.
    const double Bound = std::max(MinimumDayBound, DayBoundFactor * Sigma(Sizes));
    for (std::optional<double>& X : Result)
        if (X)
            X = std::clamp(*X, -Bound, Bound);
    return Result;
}

std::vector<TLossAlert>
TLossFinder::SteadyLosses(const std::function<std::optional<double>(int)>& Explained) const {
    const std::vector<std::optional<double>> Days = Excess(Explained);
    const int Count = FUse.Count();
    // The mean excess of the two weeks from each day.
    std::vector<std::optional<double>> Fortnight(static_cast<size_t>(std::max(0, Count)));
    std::vector<double> Means;
    // Each 14-day window from D needs 10 known days (14*3/4 in whole numbers) for a mean, which is
    // stored under the window's first day.
    for (int D = 0; D + LeakDays <= Count; ++D) {
        double Sum = 0;
        int Known = 0;
        for (int E = D; E < D + LeakDays; ++E)
            if (const std::optional<double>& X = Days[static_cast<size_t>(E)]) {
                Sum += *X;
                ++Known;
            }
        if (Known >= LeakDays * 3 / 4) {
            Fortnight[static_cast<size_t>(D)] = Sum / Known;
            Means.push_back(Sum / Known);
        }
    }
    // The threshold is at least 3.5 litres a day, or 4.5 robust deviations of the fortnight means.
    const double Threshold = std::max(MinimumLeakRate, LeakNoiseFactor * Sigma(Means));
    std::vector<TLossAlert> Alerts;
    int RunFrom = -1;
    int RunTo = -1;
    // Sums the clamped excess over every day of the run, counting unknown days as zero, and dates
    // the alert by the run's last day.
    const auto Close = [&]() {
        if (RunFrom < 0)
            return;
        double Litres = 0;
        for (int E = RunFrom; E <= RunTo; ++E)
            Litres += Days[static_cast<size_t>(E)].value_or(0.0);
        Alerts.push_back(
            {FUse.DateOf(RunTo), TLossKind::Steady, Litres, FUse.DateOf(RunFrom), FUse.DateOf(RunTo)});
        RunFrom = -1;
    };
    for (int D = 0; D < static_cast<int>(Fortnight.size()); ++D) {
        const std::optional<double>& Mean = Fortnight[static_cast<size_t>(D)];
        // A window below the threshold closes the run only once D is past the run's end, so
        // overlapping windows join: windows flagged at days 0 and 10 make one run from day 0 to
        // day 23.
        if (!Mean || *Mean < Threshold) {
            if (RunFrom >= 0 && D > RunTo)
                Close();
            continue;
        }
        if (RunFrom < 0)
            RunFrom = D;
        RunTo = D + LeakDays - 1;
    }
    // A run still open at the end is closed here; Close does nothing when none is open.
    Close();
    return Alerts;
}
