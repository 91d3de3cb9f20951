/*
 * Keeps the tank volume and currency symbol last shown in file-local state behind getter and
 * setter functions; the symbol sits in a function-local static that is built on first use, and
 * ResetShownValues puts both back to their starting values.
 */
#include "ui/TShownValues.h"

namespace {
int GShownTankVolume = 0;
QString& CurrencySymbol() {
    static QString Value = QStringLiteral("£");
    return Value;
}
} // namespace

int ShownTankVolume() {
    return GShownTankVolume;
}
QString ShownCurrencySymbol() {
    return CurrencySymbol();
}
void SetShownTankVolume(int Litres) {
    GShownTankVolume = Litres;
}
void SetShownCurrencySymbol(const QString& Symbol) {
    CurrencySymbol() = Symbol;
}

void ResetShownValues() {
    GShownTankVolume = 0;
    CurrencySymbol() = QStringLiteral("£");
}
