#pragma once

#include <vector>

// The arithmetic that turns a sensor level into litres. Lengths are centimetres,
// volumes litres. Pure functions over the tank's settings.

struct TTankShape {
    int TankType = 0; // 0 is the upright shape with a constant cross-section; anything else is rounded
    double Height = 0;
    double Width = 0;
    double Volume = 0;
    double SensorOffset = 0;
    bool operator==(const TTankShape&) const = default;
};

// The oil above the 8 cm unusable bottom for a level measured from the top. Never NaN
// or infinite: a level the formulas cannot handle (a rounded tank filled above its
// height, a zero height or width) gives 0 litres.
double LitresFromLevel(const TTankShape& Shape, double Level);

// LitresFromLevel for levels in whole millimetres (Level = Millimetres / 10), each
// worked out once per shape: the downloads of one monitor share their tank, and the
// formulas are costly next to the rest of decoding a reading.
class TLitresTable {
public:
    double Litres(const TTankShape& Shape, long long Millimetres);

private:
    static constexpr int Levels = 4096; // the monitor's 12-bit level
    TTankShape FShape;
    std::vector<double> FLitres;
    std::vector<bool> FKnown;
};

double EffectiveLength(double H, double W, double V);
double BoxVolume(double A, double B, double C);
double SegmentVolume(double R, double L, double D);
double OvalVolume(double H, double W, double L, double D);
double LowProfileVolume(double H, double W, double L, double D);

constexpr double OverfillMargin = 5.0;
constexpr double UnusableBottom = 8.0;
constexpr double Pi = 3.14159265358979323846;
