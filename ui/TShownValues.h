#pragma once

#include <QString>

// The values of the download shown last on the settings page, read by the chart and
// the export. Nothing is shown before the first download loads.
int ShownTankVolume();         // litres; 0 until a download is shown
QString ShownCurrencySymbol(); // "£" until a download is shown
void SetShownTankVolume(int Litres);
void SetShownCurrencySymbol(const QString& Symbol);
// Back to the values before any download (a new window, the tests).
void ResetShownValues();
