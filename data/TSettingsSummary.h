#pragma once

#include "data/TLiquidEnergy.h"
#include "data/TTolvikStream.h"

#include <QLocale>
#include <QString>
#include <QStringList>

// The 14 lines that describe a download's settings ("Currency: £" ... "Tank setup
// complete: Yes"), numbers in the given locale's general form.
QStringList SettingsSummaryLines(const TTolvikStream& Stream, const QLocale& Locale = QLocale());

// The values of the download shown last that the chart and the export use.
struct TShownValues {
    QString ShownCurrencySymbol = QStringLiteral("\u00A3"); // before any download is shown
    double ShownFuelCost = 0;
    int ShownTankVolume = 0;
    TLiquidType ShownLiquidType = TLiquidType::Kerosene;
};

// Takes over a shown download's currency, current fuel cost, tank volume and liquid type.
void KeepShownValues(TShownValues& Values, const TTolvikStream& Stream);
