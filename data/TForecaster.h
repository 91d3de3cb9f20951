#pragma once

#include "data/TForecast.h"
#include "data/TOutdoorSeries.h"
#include "data/TOutlookReadings.h"

#include <QDate>
#include <optional>
#include <vector>

class TDailyUse;

// What the forecast is made from.
struct TForecastInput {
    const std::vector<TOutlookReading>* Readings = nullptr; // in date order, at least one
    double DeliveryThreshold = 0;
    double ReserveLitres = 0;
    std::optional<double> RecentDailyUse; // over the recent window
    QDate WindowFirst;                    // the recent window's first reading
    const TOutdoorSeries* Outdoor = nullptr;
};

// Finds the losses, takes them out of the daily use, and forecasts from the best basis
// the history allows: degree days with a year of temperatures, else the household's
// earlier years, else the recent window.
class TForecaster {
public:
    explicit TForecaster(const TForecastInput& Input);

    const TForecast& Forecast() const { return FForecast; }
    const std::vector<TLossAlert>& Alerts() const { return FAlerts; }

private:
    void Recent(const TForecastInput& Input, const TDailyUse& Use);

    TForecast FForecast;
    std::vector<TLossAlert> FAlerts;
};
