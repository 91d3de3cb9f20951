#pragma once

#include "data/TOutlook.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <optional>

// The tank as the home-automation system sees it: the values its sensors show, taken
// from the outlook. Numbers are rounded as they are shown.
struct TTankState {
    double Litres = 0;
    std::optional<double> PercentFull;
    std::optional<double> DailyUse; // litres a day
    std::optional<int> DaysUntilEmpty;
    std::optional<QDate> EmptyDate;
    std::optional<QDate> ReorderDate;
    QDate LastReading;
    double TemperatureC = 0; // the room's, at the last reading
    double UsedLitres = 0;   // net use over the history, months with a net gain counting nothing
    std::optional<double> UsedKWh;
    std::optional<QString> LossAlert; // the latest loss alert, in words
};

// Only for an outlook with readings.
TTankState TankStateOf(const TOutlook& Outlook);

// The state topic's payload; a value that is not known is null, which the
// home-automation system shows as unknown. The keys are the sensors' keys.
QJsonObject TankStateJson(const TTankState& State);
