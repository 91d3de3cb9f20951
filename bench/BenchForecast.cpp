// The forecast's backtest: made-up households, the outlook at every download after the
// first year against the day the tank really runs dry (and reaches the reserve) with no
// further delivery under the weather that really followed, beside the 7-, 14- and
// 30-day straight lines; thefts and leaks injected for the loss alerts; and the time
// the outlook takes over ten years of daily readings.
// Run by hand: bench_forecast [--households N] [--seed S] [--held-out] [--harsh]
#include "TForecastHouseholds.h"
#include "data/TOutlook.h"

#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// A quarter of the tank is the reserve: it sets the true reserve day in Forecast and goes to the
// outlook with its reorder options.
constexpr double ReservePercent = 25;
// A date counts as late only when it falls more than this many days after the true one, so exactly
// 7 days late is not late.
constexpr int LateDays = 7;
// Each index pairs with TBacktest::Line, and the loops over three windows rely on there being
// three.
const int Lines[] = {7, 14, 30};

// Positive errors mean the forecast said later than the truth; straight lines leave Held false and
// Width zero, having no range.
struct TCase {
    int Error = 0;   // forecast less truth, days
    int Reorder = 0; // forecast reorder date less the true reserve day
    bool Held = false;
    int Width = 0;
};

struct TFigures {
    std::vector<TCase> Cases;
};

// The last day with oil left at or above Floor, counted from Day with Litres left.
int TrueDays(const THousehold& H, int Day, double Litres, double Floor) {
    // Subtracts the true use from the day after Day, with no delivery. Example: 100 litres at 30 a
    // day with Floor 0 leaves 70, 40, 10, then -20 on the fourth day, so 3. If the use runs out
    // first, it returns the days there were.
    int J = 0;
    for (size_t D = static_cast<size_t>(Day) + 1; D < H.Use.size(); ++D, ++J) {
        Litres -= H.Use[D];
        if (Litres < Floor)
            return J;
    }
    return J;
}

// These are the noisy sensor values, not the true litres; a download made on day Until holds
// readings through Until-1.
std::vector<TOutlookReading> Readings(const THousehold& H, int Until) {
    std::vector<TOutlookReading> R;
    for (int D = 0; D < Until; ++D)
        R.push_back({H.Start.addDays(D), H.Reading[static_cast<size_t>(D)], 18, 60});
    return R;
}

// Dates arrive in ascending order, so each hint at the end inserts without a search.
TOutdoorSeries Outdoor(const THousehold& H, int Until) {
    TOutdoorSeries Series;
    for (int D = 0; D < Until; ++D)
        Series.emplace_hint(Series.end(), H.Start.addDays(D), H.TempC[static_cast<size_t>(D)]);
    return Series;
}

// The straight line's days until Litres are used at the rate of the last Days days.
std::optional<int> LineDays(const std::vector<TOutlookReading>& R, int Days, double Litres,
                            double Threshold) {
    // Sums the last Days day-to-day falls. A rise of Threshold or more is a delivery and adds
    // nothing, while a smaller rise is sensor noise and offsets falls. R needs more than Days
    // readings.
    double Used = 0;
    for (size_t I = R.size() - static_cast<size_t>(Days); I < R.size(); ++I) {
        const double Fall = R[I - 1].Litres - R[I].Litres;
        Used += -Fall >= Threshold ? 0.0 : Fall;
    }
    if (Used <= 0)
        return std::nullopt;
    // Negative Litres, already under the reserve, give 0. Example: 70 litres used over 7 days is
    // 10 a day, so 355 litres last 35 days.
    return static_cast<int>(std::floor(std::max(0.0, Litres) / (Used / Days)));
}

// Nearest rank on a sorted copy, with the index truncated and capped at the last: of 10 values,
// 0.5 picks the sixth and 0.9 the tenth. No values give 0.
double Percentile(std::vector<int> Values, double Share) {
    if (Values.empty())
        return 0;
    std::sort(Values.begin(), Values.end());
    const auto Count = static_cast<double>(Values.size());
    return Values[static_cast<size_t>(std::min(Count - 1, Share * Count))];
}

void Print(const char* Name, const TFigures& F, bool WithRange) {
    std::vector<int> Errors, Widths, Signed;
    int Late = 0, ReorderLate = 0, Held = 0;
    for (const TCase& C : F.Cases) {
        // Sizes of error feed the percentiles, and signed errors give the bias column, where
        // positive means the forecasts run late.
        Errors.push_back(std::abs(C.Error));
        Signed.push_back(C.Error);
        Widths.push_back(C.Width);
        Late += C.Error > LateDays;
        ReorderLate += C.Reorder > LateDays;
        Held += C.Held;
    }
    // At least 1, so a method with no cases prints zero shares instead of dividing by zero.
    const double N = std::max(1.0, static_cast<double>(F.Cases.size()));
    std::printf("%-28s %6zu %8.0f %8.0f %8.1f %% %8.1f %%", Name, F.Cases.size(), Percentile(Errors, 0.5),
                Percentile(Errors, 0.9), 100.0 * Late / N, 100.0 * ReorderLate / N);
    std::printf(" %7.0f", Percentile(Signed, 0.5));
    if (WithRange)
        std::printf(" %8.1f %% %7.0f", 100.0 * Held / N, Percentile(Widths, 0.5));
    std::printf("\n");
}

struct TBacktest {
    TFigures Seasonal, DegreeDays, Line[3];
};

void Forecast(const THousehold& H, TBacktest& B) {
    // A rise this large between readings counts as a delivery for the straight lines: 100 litres
    // for a 2000-litre tank, and never less than 50.
    const double Threshold = std::max(50.0, 0.05 * H.TankVolume);
    const double Reserve = ReservePercent / 100 * H.TankVolume;
    const TOutdoorSeries Temps = Outdoor(H, H.HistoryDays);
    for (int Download : H.Downloads) {
        const std::vector<TOutlookReading> R = Readings(H, Download);
        // The download holds readings through Download-1, so truth is counted forward from that
        // day, starting from the true litres rather than the reading.
        const int Last = Download - 1;
        const double Truly = H.Litres[static_cast<size_t>(Last)];
        const int Empty = TrueDays(H, Last, Truly, 0);
        const int ReserveDay = TrueDays(H, Last, Truly, Reserve);
        const QDate LastDate = H.Start.addDays(Last);
        // Temperatures up to and including the last reading day, so the outlook never sees the
        // weather that drives the truth afterwards.
        TOutdoorSeries Known(Temps.begin(), Temps.upper_bound(LastDate));
        for (int WithTemps = 0; WithTemps < 2; ++WithTemps) {
            const TOutlook O(R, H.TankVolume, 60, {ReservePercent, 30}, WithTemps ? &Known : nullptr);
            const TForecast& F = O.Forecast();
            // Outlooks without an empty date add no case, so the methods' case counts can differ.
            if (!F.EmptyDate)
                continue;
            TCase C;
            // Example: a forecast 40 days out against a truth of 33 gives +7, which is not yet
            // late.
            C.Error = static_cast<int>(LastDate.daysTo(*F.EmptyDate)) - Empty;
            C.Reorder = static_cast<int>(LastDate.daysTo(*F.ReorderDate)) - ReserveDay;
            const QDate Truth = LastDate.addDays(Empty);
            C.Held = *F.EmptyEarliest <= Truth && Truth <= *F.EmptyLatest;
            C.Width = static_cast<int>(F.EmptyEarliest->daysTo(*F.EmptyLatest));
            (WithTemps ? B.DegreeDays : B.Seasonal).Cases.push_back(C);
        }
        for (int L = 0; L < 3; ++L) {
            // Both lines start from the last sensor reading, and the reserve line uses only the
            // litres above the reserve. The same window gives the same rate, so ToReserve is
            // present whenever Days is.
            const std::optional<int> Days = LineDays(R, Lines[L], R.back().Litres, Threshold);
            const std::optional<int> ToReserve = LineDays(R, Lines[L], R.back().Litres - Reserve, Threshold);
            if (!Days)
                continue;
            B.Line[L].Cases.push_back({*Days - Empty, *ToReserve - ReserveDay, false, 0});
        }
    }
}

struct TLosses {
    int Thefts = 0, TheftsFound = 0, TheftLitresClose = 0;
    int Leaks = 0, LeaksFound = 0;
    int False = 0;
    double Years = 0;
};

void Losses(const THousehold& H, bool WithTemps, TLosses& L) {
    const std::vector<TOutlookReading> R = Readings(H, H.HistoryDays);
    const TOutdoorSeries Temps = Outdoor(H, H.HistoryDays);
    const TOutlook O(R, H.TankVolume, 60, {}, WithTemps ? &Temps : nullptr);
    // Each alert can credit only one injected loss.
    std::vector<bool> Matched(O.Alerts().size(), false);
    // In date order, as the alerts are: two thefts on successive days each find their own.
    std::vector<TInjectedLoss> Injected = H.Losses;
    std::sort(Injected.begin(), Injected.end(),
              [](const TInjectedLoss& A, const TInjectedLoss& B) { return A.Day < B.Day; });
    for (const TInjectedLoss& Loss : Injected) {
        (Loss.Theft ? L.Thefts : L.Leaks)++;
        const QDate From = H.Start.addDays(Loss.Day);
        const QDate To = From.addDays(Loss.Days - 1);
        for (size_t I = 0; I < O.Alerts().size(); ++I) {
            const TLossAlert& A = O.Alerts()[I];
            if (Matched[I])
                continue;
            const bool Sudden = A.Kind == TLossKind::Sudden;
            // A theft is found by a sudden alert dated within a day of it. Its litres count as
            // close within 30 %: 140 to 260 for a 200-litre theft.
            if (Loss.Theft && Sudden && std::abs(From.daysTo(A.Date)) <= 1) {
                Matched[I] = true;
                L.TheftsFound++;
                L.TheftLitresClose += std::fabs(A.Litres - Loss.Litres) <= 0.3 * Loss.Litres;
                break;
            }
            // A leak is found by a gradual alert overlapping the leak widened by a week each side:
            // for days 100 to 119, one starting by day 126 and ending on or after day 93.
            if (!Loss.Theft && !Sudden && A.From <= To.addDays(7) && A.To >= From.addDays(-7)) {
                Matched[I] = true;
                L.LeaksFound++;
                break;
            }
        }
    }
    if (std::getenv("BENCH_VERBOSE"))
        for (const TInjectedLoss& Loss : H.Losses)
            if (Loss.Theft) {
                std::printf("theft day %d litres %.0f:", Loss.Day, Loss.Litres);
                for (int D = Loss.Day - 3; D <= Loss.Day + 3; ++D)
                    std::printf(" %.0f", H.Reading[static_cast<size_t>(D)]);
                for (const TLossAlert& A : O.Alerts())
                    if (std::abs(H.Start.addDays(Loss.Day).daysTo(A.Date)) < 5)
                        std::printf(" [alert %lld %.0f]", H.Start.daysTo(A.Date), A.Litres);
                std::printf("\n");
            }
    // Every alert left unmatched counts as false, which on a household without injected losses
    // means every alert.
    L.False += static_cast<int>(std::count(Matched.begin(), Matched.end(), false));
    L.Years += H.HistoryDays / 365.0;
}

void PrintLosses(const char* Name, const TLosses& L) {
    std::printf("%-28s thefts found %d/%d (litres within 30 %%: %d), leaks found %d/%d, "
                "false alerts %.2f per household-year\n",
                Name, L.TheftsFound, L.Thefts, L.TheftLitresClose, L.LeaksFound, L.Leaks,
                L.False / std::max(1.0, L.Years));
}

// The outlook over ten years of daily readings, in milliseconds (the best of a few runs).
double OutlookMs(bool WithTemps) {
    // A fixed seed and ten years give at least 3650 days of history, so every run times the same
    // readings.
    THouseholdOptions Options;
    Options.Seed = 7;
    Options.Years = 10;
    const THousehold H = MakeHousehold(Options);
    const std::vector<TOutlookReading> R = Readings(H, 3650);
    const TOutdoorSeries Temps = Outdoor(H, 3650);
    double Best = 1e9;
    // The fastest of five runs is kept. Only building the outlook is timed, because the empty-date
    // check comes after the reading.
    for (int Run = 0; Run < 5; ++Run) {
        QElapsedTimer Timer;
        Timer.start();
        const TOutlook O(R, H.TankVolume, 60, {}, WithTemps ? &Temps : nullptr);
        Best = std::min(Best, static_cast<double>(Timer.nsecsElapsed()) / 1e6);
        if (!O.EmptyDate())
            std::printf("(no empty date)\n");
    }
    return Best;
}

} // namespace

int main(int Argc, char** Argv) {
    int Households = 30;
    std::uint64_t Seed = 1;
    bool Harsh = false;
    // Arguments apply in order, so --held-out and --seed override each other by position. A flag
    // missing its value, or any other word, prints the usage.
    for (int I = 1; I < Argc; ++I) {
        if (!std::strcmp(Argv[I], "--households") && I + 1 < Argc)
            Households = std::max(1, std::atoi(Argv[++I]));
        else if (!std::strcmp(Argv[I], "--seed") && I + 1 < Argc)
            Seed = std::strtoull(Argv[++I], nullptr, 10);
        else if (!std::strcmp(Argv[I], "--harsh"))
            Harsh = true;
        else if (!std::strcmp(Argv[I], "--held-out"))
            Seed = 100001; // households never looked at while tuning
        else {
            std::fprintf(stderr,
                         "usage: bench_forecast [--households N] [--seed S] [--held-out] [--harsh]\n");
            return 2;
        }
    }
    QElapsedTimer Timer;
    Timer.start();
    TBacktest B;
    TLosses Plain, Temps;
    for (int N = 0; N < Households; ++N) {
        THouseholdOptions Options;
        // Household N takes seed Seed+N, so runs from nearby seeds share households.
        Options.Seed = Seed + static_cast<std::uint64_t>(N);
        Options.Harsh = Harsh;
        const THousehold Clean = MakeHousehold(Options);
        // Only this household is backtested for the forecast, but both it and the lossy one count
        // towards the loss figures and false alerts.
        Forecast(Clean, B);
        Losses(Clean, false, Plain);
        Losses(Clean, true, Temps);
        Options.TheftsPerYear = 0.5;
        Options.LeaksPerYear = 0.3;
        // The start, history length, weather and daily use match the household above, because they
        // are drawn before any loss. The losses and everything drawn after them differ.
        const THousehold Lossy = MakeHousehold(Options);
        Losses(Lossy, false, Plain);
        Losses(Lossy, true, Temps);
    }
    std::printf("%d households from seed %llu%s\n\n", Households, static_cast<unsigned long long>(Seed),
                Harsh ? ", harsh weather" : "");
    std::printf("%-28s %6s %8s %8s %10s %10s %7s %10s %7s\n", "empty date", "cases", "median", "p90",
                "late >7d", "reorder", "bias", "range", "width");
    std::printf("%-28s %6s %8s %8s %10s %10s %7s %10s %7s\n", "", "", "days", "days", "", "late >7d", "days",
                "holds", "days");
    Print("ours, no temperatures", B.Seasonal, true);
    Print("ours, outdoor temperatures", B.DegreeDays, true);
    for (int L = 0; L < 3; ++L)
        Print(("straight line, " + std::to_string(Lines[L]) + " days").c_str(), B.Line[L], false);
    std::printf("\n");
    PrintLosses("losses, no temperatures", Plain);
    PrintLosses("losses, outdoor temperatures", Temps);
    std::printf("\noutlook over 3650 daily readings: %.1f ms, %.1f ms with outdoor temperatures\n",
                OutlookMs(false), OutlookMs(true));
    std::printf("backtest took %.1f s\n", static_cast<double>(Timer.elapsed()) / 1000);
    return 0;
}
