/*
 * Checks LitresFromLevel for upright, oval and low-profile tanks, plus the helper formulas
 * EffectiveLength, OvalVolume and LowProfileVolume. Levels are measured down from the top, so
 * level 0 gives the most litres. Every result has the volume of the lowest 8 units of height
 * removed, and anything at or below that gives 0. Shape builds a TTankShape from a type code,
 * sizes, volume and optional sensor offset. ExpectLitres compares each level to hundredths of a
 * litre. The last test makes sure impossible sizes and levels always give a finite, non-negative
 * number.
 */
#include "data/TTankGeometry.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TTankShape Shape(int Type, double H, double W, double V, double Offset = 0) {
    TTankShape S;
    S.TankType = Type;
    S.Height = H;
    S.Width = W;
    S.Volume = V;
    S.SensorOffset = Offset;
    return S;
}

struct TLevelCase {
    double Level;
    double Litres;
};

// The tolerance of 0.005 matches expected litres written to two decimals.
void ExpectLitres(const TTankShape& S, std::initializer_list<TLevelCase> Cases) {
    for (const TLevelCase& C : Cases)
        EXPECT_NEAR(LitresFromLevel(S, C.Level), C.Litres, 0.005) << "level " << C.Level;
}

} // namespace

TEST(TankGeometry, UprightTankIsLinearAboveTheBottom) {
    // For a 120 high, 1000 litre upright tank at level 20: 1000 × (120 − 20) / 120 = 833.33, less
    // 1000 × 8 / 120 = 66.67, gives 766.67. Level 115 leaves only 5 of fill, below the 8 removed,
    // so it gives 0. Levels past the height and negative levels also give 0.
    ExpectLitres(Shape(0, 120, 0, 1000),
                 {{20, 766.67}, {0, 933.33}, {115, 0}, {125, 0}, {124.9, 0}, {-1, 0}});
}

TEST(TankGeometry, SensorOffsetIsTakenFromPositiveLevels) {
    // An offset of 10 turns level 30 into level 20 and so gives the same 766.67 as before. Level 0
    // is left as it is. Level 5 becomes −5, which gives 0.
    ExpectLitres(Shape(0, 120, 0, 1000, 10), {{30, 766.67}, {0, 933.33}, {5, 0}});
}

TEST(TankGeometry, OvalTankWorkedExamples) {
    // 116.70 equals 1,500,000 divided by π × 50² + 50 × 100 for a 150 by 100 section. That is the
    // length that makes the full tank hold 1500 litres.
    EXPECT_NEAR(EffectiveLength(150, 100, 1500), 116.70, 0.005);
    // Level 142 leaves 8 of fill, exactly the part removed, so it gives 0.
    ExpectLitres(Shape(1, 150, 100, 1500), {{0, 1465.65},
                                            {10, 1417.95},
                                            {50, 1007.39},
                                            {75, 715.65},
                                            {100, 423.91},
                                            {120, 196.90},
                                            {142, 0},
                                            {150, 0}});
}

TEST(TankGeometry, LowProfileTankWorkedExamples) {
    // Swapping height and width gives the same cross-section area, and so the same length of
    // 116.70.
    EXPECT_NEAR(EffectiveLength(100, 150, 1500), 116.70, 0.005);
    ExpectLitres(Shape(2, 100, 150, 1500), {{0, 1418.97}, {50, 668.97}, {80, 166.16}, {92, 0}});
    // The shape follows the sizes, not the type: a type B tank wider than high is low-profile.
    ExpectLitres(Shape(1, 100, 150, 1500), {{50, 668.97}});
}

TEST(TankGeometry, FullRoundedTanksHoldTheirVolume) {
    const double L1 = EffectiveLength(150, 100, 1500);
    // Filled to its full height, each rounded formula gives back the stated 1500 litres to within
    // 1e-9.
    EXPECT_NEAR(OvalVolume(150, 100, L1, 150), 1500, 1e-9);
    const double L2 = EffectiveLength(100, 150, 1500);
    EXPECT_NEAR(LowProfileVolume(100, 150, L2, 100), 1500, 1e-9);
}

TEST(TankGeometry, CircularCrossSectionUsesTheOvalFormula) {
    // For a round section of diameter 100, 1,000,000 / (π × 50²) = 127.32.
    EXPECT_NEAR(EffectiveLength(100, 100, 1000), 127.32, 0.005);
    const double L = EffectiveLength(100, 100, 1000);
    EXPECT_NEAR(LitresFromLevel(Shape(1, 100, 100, 1000), 50),
                OvalVolume(100, 100, L, 50) - OvalVolume(100, 100, L, 8), 1e-9);
}

// Levels the rounded formulas cannot take give 0 instead of a floating-point failure.
TEST(TankGeometry, ImpossibleRoundedLevelsGiveZeroAndNeverNaN) {
    // Levels beyond the height still give 0 for the rounded shapes.
    ExpectLitres(Shape(1, 150, 100, 1500), {{152, 0}, {154.9, 0}, {155, 0}});
    ExpectLitres(Shape(2, 100, 150, 1500), {{102, 0}});
    // These shapes have zero or negative sizes, a negative volume, or sizes too small to hold
    // their volume. Each is tried over a spread of levels.
    const TTankShape Broken[] = {Shape(1, 0, 100, 1500),   Shape(1, 150, 0, 1500), Shape(2, 0, 0, 1500),
                                 Shape(0, 0, 0, 1000),     Shape(1, 5, 3, 100),    Shape(2, 4, 90, 100),
                                 Shape(1, -1, -257, 1500), Shape(0, 120, 0, -1)};
    for (const TTankShape& S : Broken)
        for (double Level : {0.0, 0.1, 1.0, 3.0, 4.9, 50.0, 409.5}) {
            const double Litres = LitresFromLevel(S, Level);
            EXPECT_TRUE(std::isfinite(Litres));
            EXPECT_GE(Litres, 0);
        }
    // Beyond being finite and non-negative, a zero-height upright tank and a zero-width oval tank
    // give exactly 0.
    EXPECT_EQ(LitresFromLevel(Shape(0, 0, 0, 1000), 0), 0);
    EXPECT_EQ(LitresFromLevel(Shape(1, 150, 0, 1500), 10), 0);
}
