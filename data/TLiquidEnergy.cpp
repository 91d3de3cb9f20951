/*
 * Gives the heat per litre by oil type; only the exact text "Gas Oil" reads as gas oil.
 */
#include "data/TLiquidEnergy.h"

double KWhPerLitre(TLiquidType Liquid) {
    return Liquid == TLiquidType::GasOil ? 10.7 : 10.35;
}

TLiquidType LiquidTypeFromText(const QString& Text) {
    return Text == QStringLiteral("Gas Oil") ? TLiquidType::GasOil : TLiquidType::Kerosene;
}
