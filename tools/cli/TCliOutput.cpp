/*
 * Turns settings streams, day records and log lines into the JSON objects and tab-separated text
 * that the commands print. The JSON and text forms of a reading both go through DateText, so they
 * show the same yyyy-MM-dd date. That date is empty when the day count gives no valid date.
 * StatusMessages reads the program's status log and strips each line's leading time stamp.
 */
#include "tools/cli/TCliOutput.h"

#include "app/TProgramLogs.h"

QJsonValue DownloadTimeJson(TDateTime Time) {
    // A zero time stands for no download time and is written as JSON null instead of a date
    // string.
    if (Time == 0)
        return QJsonValue(QJsonValue::Null);
    return QDateTimeFromDateTime(Time).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QJsonObject SettingsJson(const TTolvikStream& S) {
    QJsonArray FuelCosts;
    // Eight fuel-cost slots, 0 through 7, are written in slot order.
    for (int Slot = 0; Slot < 8; ++Slot)
        FuelCosts.append(S.FuelCost(Slot));
    return QJsonObject{
        {QStringLiteral("currencySymbol"), S.CurrencySymbol()},
        {QStringLiteral("units"), S.UnitsText()},
        {QStringLiteral("currentFuelCost"), S.CurrentFuelCost()},
        {QStringLiteral("liquidType"), S.LiquidTypeText()},
        {QStringLiteral("co2PerLitre"), S.Co2PerLitre()},
        {QStringLiteral("tankType"), S.TankTypeLetter()},
        {QStringLiteral("tankTypeText"), S.TankTypeText()},
        {QStringLiteral("hasWidth"), S.HasWidth()},
        {QStringLiteral("tankHeight"), S.TankHeight()},
        {QStringLiteral("tankWidth"), S.TankWidth()},
        {QStringLiteral("tankLength"), S.TankLength()},
        {QStringLiteral("tankVolume"), S.TankVolume()},
        {QStringLiteral("sensorOffset"), S.SensorOffset()},
        {QStringLiteral("outletHeight"), S.OutletHeight()},
        {QStringLiteral("buzzerEnabled"), S.BuzzerEnabled()},
        {QStringLiteral("setupComplete"), S.SetupComplete()},
        {QStringLiteral("readingStartSlot"), S.ReadingStartSlot()},
        {QStringLiteral("fuelCosts"), FuelCosts},
    };
}

namespace {

// Empty when the day count does not convert to a valid QDate.
QString DateText(TDateTime Date) {
    const QDate Value = DateFromDateTime(Date);
    return Value.isValid() ? Value.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

} // namespace

// dayCount repeats the raw ReadingDate next to its formatted date, so a reading without a valid
// date still shows its number.
QJsonObject ReadingJson(const TTolvikDayRecord& R) {
    return QJsonObject{
        {QStringLiteral("dayIndex"), R.DayIndex},
        {QStringLiteral("date"), DateText(R.ReadingDate)},
        {QStringLiteral("dayCount"), static_cast<qint64>(R.ReadingDate)},
        {QStringLiteral("tempF"), R.TempF},
        {QStringLiteral("tempC"), R.TempC},
        {QStringLiteral("fuelPrice"), R.FuelPrice},
        {QStringLiteral("level"), R.Level},
        {QStringLiteral("litres"), R.Litres},
    };
}

QJsonArray LinesJson(const QStringList& Lines) {
    return QJsonArray::fromStringList(Lines);
}

// The columns follow ReadingText's order; WithSource adds an eighth column, Source.
QString ReadingsHeaderText(bool WithSource) {
    return QStringLiteral("Day\tDate\tTempF\tTempC\tFuelPrice\tLevel\tLitres") +
           (WithSource ? QStringLiteral("\tSource") : QString());
}

// Litres is written with two decimals, e.g. 512.5 as 512.50; the other fields use QString::arg's
// default formatting.
QString ReadingText(const TTolvikDayRecord& R, const QString& Source) {
    QString Line = QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7")
                       .arg(R.DayIndex)
                       .arg(DateText(R.ReadingDate))
                       .arg(R.TempF)
                       .arg(R.TempC)
                       .arg(R.FuelPrice)
                       .arg(R.Level)
                       .arg(R.Litres, 0, 'f', 2);
    // An empty Source keeps the line at seven columns, matching a header made without Source.
    if (!Source.isEmpty())
        Line += u'\t' + Source;
    return Line;
}

QStringList StatusMessages() {
    QStringList Messages;
    for (const QString& Line : StatusLog().Lines()) {
        // "dddd h:nn: " — the weekday name and the time hold no ": ".
        const qsizetype Stamp = Line.indexOf(QStringLiteral(": "));
        // A line without ": " is kept whole. Otherwise everything up to and including the first ":
        // " is dropped, e.g. "Monday 9:05: Saved" becomes "Saved".
        Messages << (Stamp < 0 ? Line : Line.mid(Stamp + 2));
    }
    return Messages;
}
