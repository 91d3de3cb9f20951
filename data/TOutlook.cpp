#include "data/TOutlook.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double MinimumDeliveryLitres = 50;
constexpr double DeliveryShareOfTank = 0.05;
constexpr qint64 MinimumWindowSpan = 7;
// A use of a thimble a day would put the dates beyond any calendar: stop at 270 years.
constexpr double MaximumDaysAhead = 100000;
// The expected series stops after three years: no household plans further.
constexpr qint64 MaximumSeriesDays = 1096;

qint64 DaysAhead(double Litres, double DailyUse) {
    return static_cast<qint64>(std::min(MaximumDaysAhead, std::floor(std::max(0.0, Litres) / DailyUse)));
}

QDate MonthOf(const QDate& Date) {
    return QDate(Date.year(), Date.month(), 1);
}

} // namespace

TOutlook::TOutlook(std::vector<TOutlookReading> Readings, double TankVolume, double FuelCost,
                   const TOutlookChoices& Choices, const TOutdoorSeries* Outdoor)
    : FReadings(std::move(Readings)), FTankVolume(TankVolume), FFuelCost(FuelCost), FChoices(Choices) {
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
        IsDelivery[I] = -Fall >= DeliveryThreshold();
        NetUse[I] = IsDelivery[I] ? 0.0 : Fall;
    }

    FWindowLast = FReadings.back().Date;
    const QDate From = FWindowLast.addDays(-std::max(0, FChoices.WindowDays));
    size_t First = Count - 1;
    while (First > 0 && FReadings[First - 1].Date >= From)
        --First;
    FWindowFirst = FReadings[First].Date;
    const qint64 Span = FWindowFirst.daysTo(FWindowLast);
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
        D.Litres = After.Litres - Before.Litres +
                   std::max(0.0, Daily) * static_cast<double>(Before.Date.daysTo(After.Date));
        D.FuelPrice = PriceOf(After);
        D.Cost = D.Litres * D.FuelPrice / 100.0;
        FDeliveries.push_back(D);
    }

    for (size_t I = 1; I < Count; ++I) {
        const QDate Month = MonthOf(FReadings[I].Date);
        if (FMonths.empty() || FMonths.back().Month != Month)
            FMonths.push_back({Month, 0.0, 0.0, std::nullopt});
        FMonths.back().Used += NetUse[I];
        FMonths.back().Spend += NetUse[I] * PriceOf(FReadings[I]) / 100.0;
    }

    if (Outdoor)
        AddDegreeDays(*Outdoor, Span);
    MakeForecast();
}

void TOutlook::MakeForecast() {
    FForecast.Method = TForecastMethod::Recent;
    FForecast.Basis = QStringLiteral("from the last %1 days").arg(FWindowFirst.daysTo(FWindowLast));
    FForecast.EmptyDate = EmptyDate();
    FForecast.EmptyEarliest = FForecast.EmptyDate;
    FForecast.EmptyLatest = FForecast.EmptyDate;
    FForecast.ReorderDate = ReorderDate();
    if (!FForecast.EmptyDate)
        return;
    const double Daily = *FDailyUse;
    double Litres = FReadings.back().Litres;
    const QDate Last = std::min(*FForecast.EmptyDate, FWindowLast.addDays(MaximumSeriesDays));
    for (QDate Day = FWindowLast.addDays(1); Day <= Last && Litres > 0; Day = Day.addDays(1)) {
        Litres = std::max(0.0, Litres - Daily);
        FForecast.Expected.push_back({Day, Litres, Litres, Litres});
    }
}

void TOutlook::AddDegreeDays(const TOutdoorSeries& Outdoor, qint64 Span) {
    for (TMonthUse& M : FMonths) {
        double Sum = 0;
        for (auto It = Outdoor.lower_bound(M.Month); It != Outdoor.end() && MonthOf(It->first) == M.Month;
             ++It)
            Sum += HeatingDegreeDays(It->second);
        M.DegreeDays = Sum;
    }
    TDegreeDaySummary Summary;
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
    return std::max(MinimumDeliveryLitres, DeliveryShareOfTank * FTankVolume);
}

std::optional<int> TOutlook::DaysUntilEmpty() const {
    if (!FDailyUse || *FDailyUse <= 0)
        return std::nullopt;
    return static_cast<int>(DaysAhead(FReadings.back().Litres, *FDailyUse));
}

std::optional<QDate> TOutlook::EmptyDate() const {
    const std::optional<int> Days = DaysUntilEmpty();
    if (!Days)
        return std::nullopt;
    return FWindowLast.addDays(*Days);
}

double TOutlook::ReserveLitres() const {
    return FChoices.ReservePercent / 100.0 * FTankVolume;
}

bool TOutlook::ReserveReached() const {
    return !FReadings.empty() && FReadings.back().Litres <= ReserveLitres();
}

std::optional<QDate> TOutlook::ReorderDate() const {
    if (!FDailyUse || *FDailyUse <= 0)
        return std::nullopt;
    if (ReserveReached())
        return FWindowLast;
    return FWindowLast.addDays(DaysAhead(FReadings.back().Litres - ReserveLitres(), *FDailyUse));
}

QList<QDate> TOutlook::DeliveryDates() const {
    QList<QDate> Dates;
    for (const TDelivery& D : FDeliveries)
        Dates << D.Date;
    return Dates;
}
