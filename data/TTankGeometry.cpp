/*
 * Converts a sensor level, measured from the tank top, into usable litres. The sensor offset is
 * removed, and the oil depth D is the height less that level. An upright tank scales linearly. A
 * rounded tank uses either the oval formula (height at least width) or the low-profile one, each
 * with a length derived from the stated volume. The volume below the unusable bottom is then
 * subtracted. TLitresTable keeps each whole-millimetre result for the current shape.
 */
#include "data/TTankGeometry.h"

#include <algorithm>
#include <cmath>

double EffectiveLength(double H, double W, double V) {
    const double Small = std::min(H, W);
    const double Large = std::max(H, W);
    // The cross-section is a circle on the smaller side plus a rectangle for the rest. The length
    // is the volume in cm³ divided by that area, so H = W = 100 and V = 1000 give an area of about
    // 7854 cm² and a length of about 127.3 cm.
    const double Area = Pi * (Small / 2) * (Small / 2) + (Large - Small) * Small;
    return V * 1000 / Area;
}

double BoxVolume(double A, double B, double C) {
    return A * B * C / 1000;
}

double SegmentVolume(double R, double L, double D) {
    const double Rest = R - D;
    // This is the area of a circular segment of depth D times the length, divided by 1000 to give
    // litres. At D = R, acos(0) = π/2 and the result is half the circle.
    return (R * R * std::acos(Rest / R) - Rest * std::sqrt(R * R - Rest * Rest)) * L / 1000;
}

double OvalVolume(double H, double W, double L, double D) {
    const double R = W / 2;
    // Below the radius only the bottom segment holds oil, and up to H - R a box is added. Above
    // that, the result is the full tank less the empty top segment of depth H - D.
    if (D < R)
        return SegmentVolume(R, L, D);
    if (D <= H - R)
        return SegmentVolume(R, L, R) + BoxVolume(D - R, W, L);
    return 2 * SegmentVolume(R, L, R) + BoxVolume(H - W, W, L) - SegmentVolume(R, L, H - D);
}

double LowProfileVolume(double H, double W, double L, double D) {
    return BoxVolume(D, W - H, L) + SegmentVolume(H / 2, L, D);
}

double LitresFromLevel(const TTankShape& Shape, double Level) {
    const double H = Shape.Height;
    const double W = Shape.Width;
    const double V = Shape.Volume;
    double X = Level;
    // A level of 0 or less is not shifted by the offset.
    if (X > 0)
        X -= Shape.SensorOffset;
    // The negated comparisons also reject a NaN level.
    if (!(X >= 0) || !(X < H + OverfillMargin))
        return 0;
    const double D = H - X;
    double Full = 0;
    double Bottom = 0;
    if (Shape.TankType == 0) {
        if (H == 0)
            return 0;
        // Litres per centimetre are V / H, so V = 1000, H = 100 and D = 50 give 500 litres, less
        // 80 for the bottom, leaving 420.
        Full = V / H * D;
        Bottom = V / H * UnusableBottom;
    } else {
        // The rounded formulas hold only for depths from 0 to the height of a real tank;
        // an overfilled reading counts as nothing rather than ending the decoding.
        if (D < 0 || H <= 0 || W <= 0)
            return 0;
        const double L = EffectiveLength(H, W, V);
        if (H >= W) {
            Full = OvalVolume(H, W, L, D);
            Bottom = OvalVolume(H, W, L, UnusableBottom);
        } else {
            Full = LowProfileVolume(H, W, L, D);
            Bottom = LowProfileVolume(H, W, L, UnusableBottom);
        }
    }
    const double Result = Full - Bottom;
    if (!std::isfinite(Result) || Result < 0)
        return 0;
    return Result;
}

double TLitresTable::Litres(const TTankShape& Shape, long long Millimetres) {
    const double Level = static_cast<double>(Millimetres) / 10;
    // Levels outside 0 to 4095 mm are worked out each time and never stored.
    if (Millimetres < 0 || Millimetres >= Levels)
        return LitresFromLevel(Shape, Level);
    // A different shape wipes the cache, so alternating between two shapes recomputes every level.
    if (FKnown.empty() || !(Shape == FShape)) {
        FShape = Shape;
        FLitres.assign(Levels, 0);
        FKnown.assign(Levels, false);
    }
    const size_t I = static_cast<size_t>(Millimetres);
    if (!FKnown[I]) {
        FLitres[I] = LitresFromLevel(Shape, Level);
        FKnown[I] = true;
    }
    return FLitres[I];
}
