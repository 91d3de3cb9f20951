/*
 * Turns a day-by-day expected use into an empty date, its range and a reorder date. The
 * constructor sums the daily use into running totals. It takes the mean of the last 365 days, or
 * fewer, as the rate beyond the series. It sets the spread from the margin and the scenarios'
 * disagreement up to the central empty day. DaysUntil finds a day by binary search on the totals,
 * scaled by a share. Fill calls it with the lean, fast and slow shares.
 */
#include "data/TForecastRange.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// A use of a thimble a day would put the dates beyond any calendar: stop at 270 years.
constexpr double MaximumDaysAhead = 100000;

// Negative days count as zero, so the totals never fall and upper_bound in DaysUntil can search
// them.
std::vector<double> Cumulative(const std::vector<double>& Daily) {
    std::vector<double> Sum(Daily.size());
    double Total = 0;
    for (size_t I = 0; I < Daily.size(); ++I)
        Sum[I] = Total += std::max(0.0, Daily[I]);
    return Sum;
}

// How far the scenarios' totals over the first Days days lie apart, as a share of their mean.
double Disagreement(const std::vector<std::vector<double>>& Scenarios, int Days) {
    std::vector<double> Totals;
    for (const std::vector<double>& S : Scenarios) {
        const auto End = S.begin() + std::min<std::ptrdiff_t>(Days, static_cast<std::ptrdiff_t>(S.size()));
        Totals.push_back(std::accumulate(S.begin(), End, 0.0));
    }
    // One scenario or none leaves no disagreement to measure.
    if (Totals.size() < 2)
        return 0;
    const double Mean =
        std::accumulate(Totals.begin(), Totals.end(), 0.0) / static_cast<double>(Totals.size());
    if (Mean <= 0)
        return 0;
    double Squares = 0;
    for (double T : Totals)
        Squares += (T - Mean) * (T - Mean);
    // This is the sample standard deviation over the mean: totals 90 and 110 give sqrt(200/1)/100,
    // about 0.14.
    return std::sqrt(Squares / static_cast<double>(Totals.size() - 1)) / Mean;
}

} // namespace

TForecastRange::TForecastRange(const QDate& Last, double Litres, double Reserve, const TExpectedUse& Use)
    : FLast(Last), FLitres(Litres), FReserve(Reserve), FCumulative(Cumulative(Use.Daily)) {
    const size_t Count = Use.Daily.size();
    // The tail rate is the mean of the last 365 days, or fewer: 400 days whose last 365 sum to 730
    // litres give 2 a day.
    const size_t TailDays = std::min<size_t>(Count, 365);
    if (TailDays > 0)
        FTail = (FCumulative.back() - (Count > TailDays ? FCumulative[Count - TailDays - 1] : 0.0)) /
                static_cast<double>(TailDays);
    // The central day at the full share, plus the day the oil runs out on, bounds how far the
    // scenarios are compared; with no central day, the whole series is compared.
    const std::optional<int> Central = DaysUntil(Litres, 1.0);
    const double Apart = Disagreement(Use.Scenarios, Central.value_or(static_cast<int>(Count)) + 1);
    // Margin and disagreement combine as independent shares: 0.1 and 0.2 give about 0.22.
    FSpread = std::sqrt(Use.Margin * Use.Margin + Apart * Apart);
    // Capping the lean at half the spread keeps the central share below the fast one, so the
    // central date is not before the earliest.
    FLean = 1 + std::min(Use.Lean, FSpread / 2);
}

std::optional<int> TForecastRange::DaysUntil(double Litres, double Share) const {
    if (FCumulative.empty() || Share <= 0)
        return std::nullopt;
    // Rounding of the sums must not take a whole day off an exact fit.
    const double Left = std::max(0.0, Litres) / Share * (1 + 1e-12) + 1e-9;
    // Dividing by Share scales the use: at share 1.25, 100 litres last as long as 80 litres would
    // at the expected use.
    const auto Past = std::upper_bound(FCumulative.begin(), FCumulative.end(), Left);
    // The index of the first day whose total passes the litres left is the count of days with oil
    // left: totals 10, 20, 30 against 25 litres give 2.
    if (Past != FCumulative.end())
        return static_cast<int>(Past - FCumulative.begin());
    // Past the series the tail rate runs on; with no tail rate, no empty day is given.
    if (FTail <= 0)
        return std::nullopt;
    // Adds whole days at the tail rate: 15 litres past the series' end at 2 a day add 7 days.
    const double More = std::floor((Left - FCumulative.back()) / FTail);
    return static_cast<int>(std::min(MaximumDaysAhead, static_cast<double>(FCumulative.size()) + More));
}

std::optional<QDate> TForecastRange::DateAfter(std::optional<int> Days) const {
    return Days ? std::optional(FLast.addDays(*Days)) : std::nullopt;
}

void TForecastRange::Fill(TForecast& Forecast) const {
    // Fast spends Spread more than expected and gives the early dates. Slow spends less, and at a
    // spread of 1 or more it uses nothing.
    const double Fast = 1 + FSpread;
    const double Slow = std::max(0.0, 1 - FSpread);
    Forecast.EmptyDate = DateAfter(DaysUntil(FLitres, FLean));
    Forecast.EmptyEarliest = DateAfter(DaysUntil(FLitres, Fast));
    Forecast.EmptyLatest = Slow > 0 ? DateAfter(DaysUntil(FLitres, Slow)) : std::nullopt;
    // With no latest date found but a central one, the latest is put at the far limit so the
    // series has an end.
    if (!Forecast.EmptyLatest)
        Forecast.EmptyLatest = Forecast.EmptyDate
                                   ? std::optional(FLast.addDays(static_cast<qint64>(MaximumDaysAhead)))
                                   : std::nullopt;
    Forecast.ReorderDate.reset();
    Forecast.Expected.clear();
    if (!Forecast.EmptyDate)
        return;
    // At or below the reserve, the reorder date is the last reading's date. Otherwise it is the
    // day the fast side has used all but the reserve.
    Forecast.ReorderDate = FLitres <= FReserve ? FLast : DateAfter(DaysUntil(FLitres - FReserve, Fast));
    // The series ends at the latest empty day or at the end of the expected use, whichever comes
    // first. It stops early once even the slow side is empty.
    const qint64 Until =
        std::min(FLast.daysTo(*Forecast.EmptyLatest), static_cast<qint64>(FCumulative.size()));
    for (qint64 I = 0; I < Until; ++I) {
        const double Used = FCumulative[static_cast<size_t>(I)];
        const double High = std::max(0.0, FLitres - Used * Slow);
        Forecast.Expected.push_back({FLast.addDays(I + 1), std::max(0.0, FLitres - Used),
                                     std::max(0.0, FLitres - Used * Fast), High});
        if (High <= 0)
            break;
    }
}
