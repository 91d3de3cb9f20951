/*
 * Computes everything in the constructor, in a fixed order. Readings are sorted by date, each
 * successive pair is classed as a delivery or as net use, the daily use is taken over the window,
 * deliveries are sized with that daily use, and net use is summed by month. Degree days are added
 * when an outdoor series is given, and last TForecaster makes the forecast and loss alerts. The
 * accessors only return or combine these stored results. Prices are in hundredths per litre, and
 * costs are divided by 100.
 */
#include "data/TOutlook.h"

#include "data/TForecaster.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double MinimumDeliveryLitres = 50;
constexpr double DeliveryShareOfTank = 0.05;
constexpr qint64 MinimumWindowSpan = 7;

QDate MonthOf(const QDate& Date) {
    return QDate(Date.year(), Date.month(), 1);
}

} // namespace

TOutlook::TOutlook(std::vector<TOutlookReading> Readings, double TankVolume, double FuelCost,
                   const TOutlookChoices& Choices, const TOutdoorSeries* Outdoor)
    : FReadings(std::move(Readings)), FTankVolume(TankVolume), FFuelCost(FuelCost), FChoices(Choices) {
    // The stable sort keeps readings of the same date in their given order, so the pairs between
    // them keep their sequence.
    std::stable_sort(FReadings.begin(), FReadings.end(),
                     [](const TOutlookReading& A, const TOutlookReading& B) { return A.Date < B.Date; });
    if (FReadings.empty())
        return;

    // Pair I joins reading I - 1 to reading I.
    const size_t Count = FReadings.size();
    std::vector<bool> IsDelivery(Count, false);
    std::vector<double> NetUse(Count, 0.0);
    for (size_t I = 1; I < Count; ++I) {
        const double Fall = FReadings[I - 1].Litres - FReadings[I].Litres;
        // Deliveries are detected relative to the tank size. With a 2000 litre tank the threshold
        // is 100: a rise of 120 is a delivery, while a rise of 30 is noise and gives a net use of
        // -30.
        IsDelivery[I] = -Fall >= DeliveryThreshold();
        // A delivery pair adds no use, so the fuel delivered is never subtracted from consumption.
        NetUse[I] = IsDelivery[I] ? 0.0 : Fall;
    }

    FWindowLast = FReadings.back().Date;
    // A negative WindowDays counts as 0. With a last reading on 31 March and 30 window days, From
    // is 1 March, and a reading on 1 March is inside the window.
    const QDate From = FWindowLast.addDays(-std::max(0, FChoices.WindowDays));
    size_t First = Count - 1;
    while (First > 0 && FReadings[First - 1].Date >= From)
        --First;
    FWindowFirst = FReadings[First].Date;
    const qint64 Span = FWindowFirst.daysTo(FWindowLast);
    // Needs at least two readings in the window and at least 7 days between its ends. For example,
    // a net use of 120 over a 30 day span gives 4 litres a day; noise rises can make the result
    // negative.
    if (Count - First >= 2 && Span >= MinimumWindowSpan) {
        double Used = 0;
        for (size_t I = First + 1; I < Count; ++I)
            Used += NetUse[I];
        FDailyUse = Used / static_cast<double>(Span);
    }

    const double Daily = FDailyUse.value_or(0.0);
    for (size_t I = 1; I < Count; ++I) {
        if (!IsDelivery[I])
            continue;
        const TOutlookReading& Before = FReadings[I - 1];
        const TOutlookReading& After = FReadings[I];
        TDelivery D;
        D.Date = After.Date;
        D.Before = Before.Litres;
        D.After = After.Litres;
        // Adds the fuel burnt between the two readings to the rise: from 300 to 1500 litres over
        // 10 days at 4 litres a day gives 1200 + 40 = 1240. A negative daily use counts as 0 here.
        D.Litres = After.Litres - Before.Litres +
                   std::max(0.0, Daily) * static_cast<double>(Before.Date.daysTo(After.Date));
        D.FuelPrice = PriceOf(After);
        // The price is in hundredths, so 1240 litres at 85 cost 1240 × 85 / 100 = 1054.
        D.Cost = D.Litres * D.FuelPrice / 100.0;
        FDeliveries.push_back(D);
    }

    for (size_t I = 1; I < Count; ++I) {
        // Readings are sorted, so months arrive in order, and a new entry is opened only when the
        // month changes. Each pair counts in the month of its later reading.
        const QDate Month = MonthOf(FReadings[I].Date);
        if (FMonths.empty() || FMonths.back().Month != Month)
            FMonths.push_back({Month, 0.0, 0.0, std::nullopt});
        FMonths.back().Used += NetUse[I];
        FMonths.back().Spend += NetUse[I] * PriceOf(FReadings[I]) / 100.0;
        FMonths.back().KWh += NetUse[I] * KWhPerLitre(FChoices.Liquid);
    }

    // Span is passed even when the window is too short for a daily use; AddDegreeDays then leaves
    // LitresPerDegreeDay empty.
    if (Outdoor)
        AddDegreeDays(*Outdoor, Span);
    MakeForecast(Outdoor);
}

void TOutlook::MakeForecast(const TOutdoorSeries* Outdoor) {
    const TForecaster Forecaster(
        {&FReadings, DeliveryThreshold(), ReserveLitres(), FDailyUse, FWindowFirst, Outdoor});
    FForecast = Forecaster.Forecast();
    FAlerts = Forecaster.Alerts();
}

std::optional<double> TMonthUse::CostPerKWh() const {
    return KWh > 0 ? std::optional(Spend / KWh) : std::nullopt;
}

std::optional<double> TUseTotal::CostPerKWh() const {
    return KWh > 0 ? std::optional(Spend / KWh) : std::nullopt;
}

TUseTotal TOutlook::Total() const {
    TUseTotal Total;
    for (const TMonthUse& M : FMonths) {
        Total.Used += M.Used;
        Total.Spend += M.Spend;
        Total.KWh += M.KWh;
    }
    return Total;
}

void TOutlook::AddDegreeDays(const TOutdoorSeries& Outdoor, qint64 Span) {
    for (TMonthUse& M : FMonths) {
        double Sum = 0;
        // Starts at the month's first day and stops at the first day of another month. A month
        // without outdoor days gets 0, not nothing.
        for (auto It = Outdoor.lower_bound(M.Month); It != Outdoor.end() && MonthOf(It->first) == M.Month;
             ++It)
            Sum += HeatingDegreeDays(It->second);
        M.DegreeDays = Sum;
    }
    TDegreeDaySummary Summary;
    // upper_bound skips the window's first day, since the window's use is counted over the pairs
    // after its first reading. Days up to and including the last reading's date count.
    for (auto It = Outdoor.upper_bound(FWindowFirst); It != Outdoor.end() && It->first <= FWindowLast; ++It)
        Summary.Total += HeatingDegreeDays(It->second);
    if (FDailyUse && Summary.Total > 0)
        Summary.LitresPerDegreeDay = *FDailyUse * static_cast<double>(Span) / Summary.Total;
    FDegreeDays = Summary;
}

int TOutlook::PriceOf(const TOutlookReading& Reading) const {
    // Price slots the monitor leaves without a price read as 0: the shown cost stands in.
    return Reading.FuelPrice != 0 ? Reading.FuelPrice : static_cast<int>(std::lround(FFuelCost));
}

std::optional<double> TOutlook::PercentFull() const {
    if (FReadings.empty() || FTankVolume <= 0)
        return std::nullopt;
    return FReadings.back().Litres / FTankVolume * 100.0;
}

double TOutlook::DeliveryThreshold() const {
    // A 600 litre tank gives max(50, 30) = 50, and a 2000 litre tank gives 100.
    return std::max(MinimumDeliveryLitres, DeliveryShareOfTank * FTankVolume);
}

std::optional<int> TOutlook::DaysUntilEmpty() const {
    if (!FForecast.EmptyDate)
        return std::nullopt;
    // Counted from the last reading's date, which is the window's last date.
    return static_cast<int>(FWindowLast.daysTo(*FForecast.EmptyDate));
}

std::optional<QDate> TOutlook::EmptyDate() const {
    return FForecast.EmptyDate;
}

double TOutlook::ReserveLitres() const {
    // For example, 25 percent of a 2000 litre tank is 500 litres. The result is 0 when no tank
    // volume is known.
    return FChoices.ReservePercent / 100.0 * FTankVolume;
}

bool TOutlook::ReserveReached() const {
    return !FReadings.empty() && FReadings.back().Litres <= ReserveLitres();
}

std::optional<QDate> TOutlook::ReorderDate() const {
    return FForecast.ReorderDate;
}

QList<QDate> TOutlook::DeliveryDates() const {
    QList<QDate> Dates;
    for (const TDelivery& D : FDeliveries)
        Dates << D.Date;
    return Dates;
}
