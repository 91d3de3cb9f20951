/*
 * Describes a download's settings as a fixed list of labelled lines. Fractional values go through
 * GeneralFloatText in the given locale, and whole numbers are written as they stand.
 * KeepShownValues copies four values from the download shown last into TShownValues.
 */
#include "data/TSettingsSummary.h"

#include "app/TNumberText.h"

QStringList SettingsSummaryLines(const TTolvikStream& S, const QLocale& Locale) {
    // Only the sensor offset and the outlet height carry the centimetre unit; the other tank
    // dimensions are written as plain numbers.
    const QString Cms = QStringLiteral(" cms");
    return {
        QStringLiteral("Currency: ") + S.CurrencySymbol(),
        QStringLiteral("Units: ") + S.UnitsText(),
        QStringLiteral("Current Fuel Cost: ") + GeneralFloatText(S.CurrentFuelCost(), Locale),
        QStringLiteral("Liquid Type: ") + S.LiquidTypeText(),
        QStringLiteral("CO2 Per Litre: ") + GeneralFloatText(S.Co2PerLitre(), Locale),
        QStringLiteral("Tank Type: ") + S.TankTypeText(),
        QStringLiteral("Tank Volume: ") + QString::number(S.TankVolume()),
        QStringLiteral("Tank Height: ") + QString::number(S.TankHeight()),
        QStringLiteral("Tank Length: ") + QString::number(S.TankLength()),
        QStringLiteral("Tank Width: ") +
            (S.HasWidth() ? QString::number(S.TankWidth()) : QStringLiteral("N/A")),
        QStringLiteral("Sensor Offset: ") + QString::number(S.SensorOffset()) + Cms,
        QStringLiteral("Outlet Height: ") + QString::number(S.OutletHeight()) + Cms,
        S.BuzzerEnabled() ? QStringLiteral("Buzzer Enabled") : QStringLiteral("Buzzer Disabled"),
        QStringLiteral("Tank setup complete: ") +
            (S.SetupComplete() ? QStringLiteral("Yes") : QStringLiteral("No")),
    };
}

void KeepShownValues(TShownValues& Values, const TTolvikStream& Stream) {
    Values.ShownFuelCost = Stream.CurrentFuelCost();
    Values.ShownTankVolume = Stream.TankVolume();
    Values.ShownCurrencySymbol = Stream.CurrencySymbol();
    // The liquid type is carried over through its text, which LiquidTypeFromText turns back into
    // the enumeration.
    Values.ShownLiquidType = LiquidTypeFromText(Stream.LiquidTypeText());
}
