/*
 * Exercises TTolvikStream's settings block: the accessors that read codes and 16-bit words from
 * fixed positions, SetSettingByte's storing rules, and how DecodeBytes logs bad entries. As the
 * tests show, a word is the high byte times 256 plus the next position. Position 21 picks a fuel
 * cost slot whose word starts at 22 plus twice the slot number. Each test clears the logs through
 * TCleanLogs before decoding, so the log lines it checks come only from that decode.
 */
#include "data/TTolvikStream.h"
#include "support/TDownloadBytes.h"
#include "support/TTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(TolvikStream, SettingsAccessorsReadTheBlock) {
    TTolvikStream S;
    S.ByteValues =
        SettingsBlock({{5, 1}, {14, 1}, {15, 0}, {16, 1}, {17, 1}, {18, 0}, {21, 2}, {39, 7}, {40, 12}});
    SetWord(S.ByteValues, 6, 150);
    SetWord(S.ByteValues, 8, 100);
    SetWord(S.ByteValues, 10, 300);
    SetWord(S.ByteValues, 12, 1500);
    SetWord(S.ByteValues, 26, 4567); // slot 2
    TCleanLogs Logs;
    EXPECT_TRUE(S.DecodeBytes());
    EXPECT_EQ(S.CurrencySymbol(), QStringLiteral("\u00A3"));
    EXPECT_EQ(S.UnitsText(), QStringLiteral("Metric"));
    EXPECT_EQ(S.LiquidTypeText(), QStringLiteral("Gas Oil"));
    EXPECT_EQ(S.Co2PerLitre(), 3.02);
    EXPECT_TRUE(S.BuzzerEnabled());
    EXPECT_FALSE(S.SetupComplete());
    EXPECT_EQ(S.TankTypeText(), QStringLiteral("Type B : (H >= W) Oval / Cylindrical horizontal"));
    EXPECT_EQ(S.TankTypeLetter(), QStringLiteral("B"));
    EXPECT_TRUE(S.HasWidth());
    EXPECT_EQ(S.TankHeight(), 150);
    EXPECT_EQ(S.TankWidth(), 100);
    EXPECT_EQ(S.TankLength(), 300);
    EXPECT_EQ(S.TankVolume(), 1500);
    EXPECT_EQ(S.FuelCost(2), 4567);
    // Slot numbers 8 and −1 lie outside the slots and give 0, not a word from some other position.
    EXPECT_EQ(S.FuelCost(8), 0);
    EXPECT_EQ(S.FuelCost(-1), 0);
    EXPECT_EQ(S.CurrentFuelCost(), 4567);
    EXPECT_EQ(S.SensorOffset(), 7);
    EXPECT_EQ(S.OutletHeight(), 12);
}

TEST(TolvikStream, UnknownCodesGiveEmptyTextsZeroOrALetter) {
    TTolvikStream S;
    // With 21 set to 9, the current slot is out of range, so the cost is 0 even though 22 holds a
    // byte.
    S.ByteValues = SettingsBlock({{5, 4}, {14, 3}, {15, 2}, {16, 2}, {17, 2}, {18, 2}, {21, 9}, {22, 1}});
    TCleanLogs Logs;
    EXPECT_TRUE(S.DecodeBytes());
    EXPECT_EQ(S.CurrencySymbol(), QString());
    EXPECT_EQ(S.UnitsText(), QString());
    EXPECT_EQ(S.LiquidTypeText(), QString());
    EXPECT_EQ(S.Co2PerLitre(), 0);
    // An unknown tank type gives just its letter, so type 4 shows as E.
    EXPECT_EQ(S.TankTypeText(), QStringLiteral("E"));
    // Code 2 in positions 17 and 18 reads as off, the same as 0.
    EXPECT_FALSE(S.BuzzerEnabled());
    EXPECT_FALSE(S.SetupComplete());
    EXPECT_EQ(S.CurrentFuelCost(), 0);
    S.SetSettingByte(QStringLiteral("2"), 14);
    EXPECT_EQ(S.CurrencySymbol(), QStringLiteral("\u20AC"));
    S.SetSettingByte(QStringLiteral("0"), 14);
    EXPECT_EQ(S.CurrencySymbol(), QStringLiteral("$"));
    S.SetSettingByte(QStringLiteral("0"), 5);
    // Type A has no width.
    EXPECT_FALSE(S.HasWidth());
    EXPECT_EQ(S.TankTypeText(), QStringLiteral("Type A : Rectangular / Cylindrical vertical"));
}

TEST(TolvikStream, SetSettingByteStoresNegativeForInvalidAndAcceptsAnyInteger) {
    TTolvikStream S;
    // 300 is accepted and stored as it is, even though it is above one byte. "x" returns false and
    // stores −1, while "−5" returns false but keeps −5.
    EXPECT_TRUE(S.SetSettingByte(QStringLiteral("300"), 6));
    EXPECT_EQ(S.SettingValue(6), 300);
    EXPECT_FALSE(S.SetSettingByte(QStringLiteral("x"), 7));
    EXPECT_EQ(S.SettingValue(7), -1);
    // The height word is then 300 × 256 + (−1) = 76799.
    EXPECT_EQ(S.TankHeight(), 300 * 256 - 1);
    EXPECT_FALSE(S.SetSettingByte(QStringLiteral("-5"), 8));
    EXPECT_EQ(S.SettingValue(8), -5);
    EXPECT_FALSE(S.SetSettingByte(QString(), 9));
    // Positions 41 to 45 are checked but not kept.
    EXPECT_TRUE(S.SetSettingByte(QStringLiteral("9"), 43));
    EXPECT_EQ(S.SettingValue(43), 0);
    // Words of huge stored integers wrap as 32-bit values instead of overflowing.
    S.SetSettingByte(QStringLiteral("2147483647"), 12);
    S.SetSettingByte(QStringLiteral("2147483647"), 13);
    // Both halves of the volume word are 2147483647. The product is formed in 64 bits and cut to
    // 32, so the stored value wraps instead of overflowing.
    EXPECT_EQ(S.TankVolume(), static_cast<int>(static_cast<unsigned>(2147483647LL * 256 + 2147483647LL)));
}

TEST(TolvikStream, DecodeBytesReportsInvalidBytesAndSkipsEmptyOnes) {
    TTolvikStream S;
    S.ByteValues = SettingsBlock({});
    // Position 14 is left empty so the test can check that an empty entry is skipped rather than
    // logged.
    S.ByteValues[3] = QStringLiteral("abc");
    S.ByteValues[14] = QString();
    S.ByteValues[44] = QStringLiteral("-2");
    S.SetSettingByte(QStringLiteral("1"), 14);
    TCleanLogs Logs;
    EXPECT_FALSE(S.DecodeBytes());
    // The lines come out in position order. Position 44 is logged for its negative value, even
    // though positions 41 to 45 are not kept.
    EXPECT_EQ(DebugLog().Lines(),
              (QStringList{QStringLiteral("There was a problem reading byte 3 value:abc"),
                           QStringLiteral("There was a problem reading byte 44 value:-2")}));
    EXPECT_EQ(S.SettingValue(3), -1);
    EXPECT_EQ(S.SettingValue(14), 1); // skipped, keeps its value
}

TEST(TolvikStream, FewerThanFiftyBytesLeaveTheSettingsAlone) {
    TTolvikStream S;
    S.SetSettingByte(QStringLiteral("2"), 14);
    // With 49 entries, all invalid, nothing is checked or logged and the result is still true.
    // Only the status line reporting no records is written.
    S.ByteValues = QStringList(49, QStringLiteral("x"));
    TCleanLogs Logs;
    EXPECT_TRUE(S.DecodeBytes());
    EXPECT_EQ(S.SettingValue(14), 2);
    EXPECT_TRUE(DebugLog().Lines().isEmpty());
    EXPECT_EQ(StatusLog().Lines().size(), 1);
    EXPECT_TRUE(StatusLog().LastLine().endsWith(QStringLiteral(": 0 records added")));
}
