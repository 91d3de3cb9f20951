/*
 * Turns an outlook into the values the home-automation sensors show and into the JSON payload of
 * the state topic. TankStateOf rounds each figure to the decimals it is shown with and sums the
 * monthly totals; TankStateJson maps each field to its sensor key and writes null for an unknown
 * optional value.
 */
#include "tools/publish/TTankState.h"

#include "data/TOutlookTables.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds half away from zero at the given number of decimals: 3.25 to 1 decimal scales to 32.5,
// rounds to 33 and gives 3.3.
double Rounded(double Value, int Decimals) {
    const double Scale = std::pow(10.0, Decimals);
    return std::round(Value * Scale) / Scale;
}

std::optional<double> Rounded(const std::optional<double>& Value, int Decimals) {
    return Value ? std::optional(Rounded(*Value, Decimals)) : std::nullopt;
}

QJsonValue Json(const std::optional<double>& Value) {
    return Value ? QJsonValue(*Value) : QJsonValue(QJsonValue::Null);
}

QJsonValue Json(const std::optional<int>& Value) {
    return Value ? QJsonValue(*Value) : QJsonValue(QJsonValue::Null);
}

// A date that is absent or invalid gives null; any other date gives its ISO YYYY-MM-DD text.
QJsonValue Json(const std::optional<QDate>& Date) {
    return Date && Date->isValid() ? QJsonValue(Date->toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

} // namespace

TTankState TankStateOf(const TOutlook& Outlook) {
    const TOutlookReading& Last = Outlook.LastReading();
    TTankState State;
    State.Litres = Rounded(Last.Litres, 1);
    State.PercentFull = Rounded(Outlook.PercentFull(), 1);
    State.DailyUse = Rounded(Outlook.DailyUse(), 2);
    State.DaysUntilEmpty = Outlook.DaysUntilEmpty();
    State.EmptyDate = Outlook.EmptyDate();
    State.ReorderDate = Outlook.ReorderDate();
    State.LastReading = Last.Date;
    State.TemperatureC = Rounded(Last.TempC, 1);
    // Months that gained oil count nothing, so both totals only ever grow.
    double Used = 0;
    double KWh = 0;
    // Example: monthly uses of 100, -20 and 80 litres sum to 180, because the -20 counts as 0.
    for (const TMonthUse& Month : Outlook.Months()) {
        Used += std::max(0.0, Month.Used);
        KWh += std::max(0.0, Month.KWh);
    }
    State.UsedLitres = Rounded(Used, 1);
    // This calls the double overload, so UsedKWh is always set here and "energy" is never null for
    // a state made by TankStateOf.
    State.UsedKWh = Rounded(KWh, 1);
    if (!Outlook.Alerts().empty())
        State.LossAlert = AlertText(Outlook.Alerts().back(), QLocale::c());
    return State;
}

QJsonObject TankStateJson(const TTankState& State) {
    // Litres, temperature and used are plain numbers and are never null. LastReading is wrapped in
    // an optional so that an invalid date also becomes null.
    return QJsonObject{
        {QStringLiteral("litres"), State.Litres},
        {QStringLiteral("percentFull"), Json(State.PercentFull)},
        {QStringLiteral("dailyUse"), Json(State.DailyUse)},
        {QStringLiteral("daysUntilEmpty"), Json(State.DaysUntilEmpty)},
        {QStringLiteral("emptyDate"), Json(State.EmptyDate)},
        {QStringLiteral("reorderDate"), Json(State.ReorderDate)},
        {QStringLiteral("lastReading"), Json(std::optional(State.LastReading))},
        {QStringLiteral("temperature"), State.TemperatureC},
        {QStringLiteral("used"), State.UsedLitres},
        {QStringLiteral("energy"), Json(State.UsedKWh)},
        {QStringLiteral("lossAlert"),
         State.LossAlert ? QJsonValue(*State.LossAlert) : QJsonValue(QJsonValue::Null)},
    };
}
