#pragma once

#include <QString>

// The oil the tank holds, as the monitor's settings say.
enum class TLiquidType {
    Kerosene,
    GasOil,
};

// The heat a litre gives: kerosene about 10.35 kWh, gas oil about 10.7 kWh.
double KWhPerLitre(TLiquidType Liquid);

// The liquid type of a download's setting text ("Kero", "Gas Oil"); kerosene otherwise.
TLiquidType LiquidTypeFromText(const QString& Text);
