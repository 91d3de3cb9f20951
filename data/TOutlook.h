#pragma once

#include "data/TForecast.h"
#include "data/TLiquidEnergy.h"
#include "data/TOutdoorSeries.h"
#include "data/TOutlookReadings.h"

#include <QDate>
#include <QList>
#include <optional>
#include <vector>

// The choices the user makes for the outlook.
struct TOutlookChoices {
    double ReservePercent = 25;                 // of the tank volume, kept back when ordering
    int WindowDays = 30;                        // how far back from the last reading the daily use looks
    TLiquidType Liquid = TLiquidType::Kerosene; // for the energy figures
};

// A rise between two successive readings too large to be sensor noise.
struct TDelivery {
    QDate Date; // of the later reading
    double Before = 0;
    double After = 0;
    double Litres = 0; // the rise plus what was used over the days between the readings
    int FuelPrice = 0; // of the later reading, hundredths per litre
    double Cost = 0;   // Litres x FuelPrice / 100
};

// Net use of the pairs whose later reading lies in one calendar month.
struct TMonthUse {
    QDate Month; // its first day
    double Used = 0;
    double Spend = 0;
    std::optional<double> DegreeDays; // of the days of the month in the outdoor series
    double KWh = 0;                   // the heat of the net use
    // Spend over KWh; nothing without use.
    std::optional<double> CostPerKWh() const;
};

// Net use, spend and heat over the whole history.
struct TUseTotal {
    double Used = 0;
    double Spend = 0;
    double KWh = 0;
    std::optional<double> CostPerKWh() const;
};

struct TDegreeDaySummary {
    double Base = DegreeDayBase;
    double Total = 0; // over the days after the window's first reading up to its last
    std::optional<double> LitresPerDegreeDay;
};

// Deliveries, the daily use, when the tank runs empty and when to order, and the use
// by month, from readings in date order. Rises below the delivery threshold are noise
// and count as negative use, so up and down noise cancels out.
class TOutlook {
public:
    TOutlook(std::vector<TOutlookReading> Readings, double TankVolume, double FuelCost,
             const TOutlookChoices& Choices = {}, const TOutdoorSeries* Outdoor = nullptr);

    const std::vector<TOutlookReading>& Readings() const { return FReadings; }
    bool HasReadings() const { return !FReadings.empty(); }
    // Only with HasReadings.
    const TOutlookReading& LastReading() const { return FReadings.back(); }
    double TankVolume() const { return FTankVolume; }
    const TOutlookChoices& Choices() const { return FChoices; }
    // The last reading's share of the tank in percent; nothing without a tank volume.
    std::optional<double> PercentFull() const;
    // The smallest rise that counts as a delivery: max(50 litres, 5 % of the tank).
    double DeliveryThreshold() const;

    // The readings the daily use is taken over: those dated from the last reading's
    // date less the window days up to the last reading. Invalid dates without readings.
    QDate WindowFirst() const { return FWindowFirst; }
    QDate WindowLast() const { return FWindowLast; }
    // Litres a day over the window; nothing with fewer than two readings in it or fewer
    // than 7 days between its first and last.
    std::optional<double> DailyUse() const { return FDailyUse; }

    // The forecast's: nothing unless some use is expected.
    std::optional<int> DaysUntilEmpty() const;
    std::optional<QDate> EmptyDate() const;
    double ReserveLitres() const;
    // At or below the reserve already: the reorder date is the last reading's date.
    bool ReserveReached() const;
    std::optional<QDate> ReorderDate() const;

    const std::vector<TDelivery>& Deliveries() const { return FDeliveries; }
    QList<QDate> DeliveryDates() const;
    const std::vector<TMonthUse>& Months() const { return FMonths; }
    TUseTotal Total() const;
    // Only when an outdoor series was given.
    std::optional<TDegreeDaySummary> DegreeDays() const { return FDegreeDays; }

    // The expected litres of the coming days and the empty date's range.
    const TForecast& Forecast() const { return FForecast; }
    // Losses found over the whole history, oldest first.
    const std::vector<TLossAlert>& Alerts() const { return FAlerts; }

private:
    int PriceOf(const TOutlookReading& Reading) const;
    // The months' degree days and the window's litres per degree day (Span days long).
    void AddDegreeDays(const TOutdoorSeries& Outdoor, qint64 Span);
    void MakeForecast(const TOutdoorSeries* Outdoor);

    std::vector<TOutlookReading> FReadings;
    double FTankVolume = 0;
    double FFuelCost = 0;
    TOutlookChoices FChoices;
    QDate FWindowFirst;
    QDate FWindowLast;
    std::optional<double> FDailyUse;
    std::vector<TDelivery> FDeliveries;
    std::vector<TMonthUse> FMonths;
    std::optional<TDegreeDaySummary> FDegreeDays;
    TForecast FForecast;
    std::vector<TLossAlert> FAlerts;
};
