/*
 * Builds a table of use per day from the readings, then prefix sums, so KnownDays and Mean answer
 * any range of days in constant time. The constructor fills FUse, FKnown and FSteps, then calls
 * Sum. Forget changes FKnown and calls Sum again to keep the sums matching.
 */
#include "data/TDailyUse.h"

#include <algorithm>

namespace {

// Twenty years: enough for any season, and a bound whatever dates a file holds.
constexpr qint64 MaximumDays = 7305;

} // namespace

TDailyUse::TDailyUse(const std::vector<TOutlookReading>& Readings, double DeliveryThreshold) {
    if (Readings.empty())
        return;
    // The search below stops at the last reading at worst, since that reading is never before
    // Earliest.
    const QDate Earliest = Readings.back().Date.addDays(-MaximumDays);
    size_t From = 0;
    while (Readings[From].Date < Earliest)
        ++From;
    FFirst = Readings[From].Date;
    // For example, a first day of 1 January and a last of 10 January: daysTo gives 9, so the table
    // has 10 days, 0 to 9.
    const int Days = static_cast<int>(FFirst.daysTo(Readings.back().Date)) + 1;
    FUse.assign(static_cast<size_t>(Days), 0.0);
    FKnown.assign(static_cast<size_t>(Days), false);
    for (size_t I = From + 1; I < Readings.size(); ++I) {
        const double Fall = Readings[I - 1].Litres - Readings[I].Litres;
        const int Day = DayOf(Readings[I].Date);
        // Two readings of one day: the later one's fall belongs to that day.
        const int Span = std::max(1, static_cast<int>(Readings[I - 1].Date.daysTo(Readings[I].Date)));
        // A rise of at least the threshold marks its days unknown, with no use. Smaller rises make
        // Fall negative and count as negative use.
        const bool Delivery = -Fall >= DeliveryThreshold;
        FSteps.push_back({Day, Span, Fall, Delivery});
        for (int D = Day - Span + 1; D <= Day; ++D) {
            const auto At = static_cast<size_t>(D);
            FUse[At] += Delivery ? 0.0 : Fall / Span;
            // Readings on one day add their falls into that day, and the last step decides whether
            // the day is known.
            FKnown[At] = !Delivery;
        }
    }
    Sum();
}

void TDailyUse::Sum() {
    FSum.assign(FUse.size() + 1, 0.0);
    FCount.assign(FUse.size() + 1, 0);
    for (size_t I = 0; I < FUse.size(); ++I) {
        // Unknown days add nothing. For use 5, unknown, 7: FSum is 0, 5, 5, 12 and FCount is 0, 1,
        // 1, 2.
        FSum[I + 1] = FSum[I] + (FKnown[I] ? FUse[I] : 0.0);
        FCount[I + 1] = FCount[I] + (FKnown[I] ? 1 : 0);
    }
}

// The range is clipped to the table. A range wholly outside it only recomputes the sums.
void TDailyUse::Forget(int From, int To) {
    for (int D = std::max(0, From); D <= std::min(To, Count() - 1); ++D)
        FKnown[static_cast<size_t>(D)] = false;
    Sum();
}

int TDailyUse::KnownDays(int From, int To) const {
    From = std::max(0, From);
    To = std::min(To, Count() - 1);
    if (From > To)
        return 0;
    // With the sums above, days 1 to 2 give FCount[3] - FCount[1] = 2 - 1 = 1.
    return FCount[static_cast<size_t>(To) + 1] - FCount[static_cast<size_t>(From)];
}

std::optional<double> TDailyUse::Mean(int From, int To, int MinKnown) const {
    const int Known = KnownDays(From, To);
    // At least one known day is always required, so the division below never divides by zero.
    if (Known < std::max(1, MinKnown))
        return std::nullopt;
    From = std::max(0, From);
    To = std::min(To, Count() - 1);
    return (FSum[static_cast<size_t>(To) + 1] - FSum[static_cast<size_t>(From)]) / Known;
}
