/*
 * Checks the fourteen settings summary lines and the values kept for display, both built from a
 * decoded settings block. SettingsBlock sets single positions and SetWord writes a 16-bit value as
 * high byte then low byte. One test covers a complete type A tank; the other covers unknown codes,
 * a type C tank, a failed byte and a German locale.
 */
#include "data/TSettingsSummary.h"
#include "support/TDownloadBytes.h"
#include "support/TTestSupport.h"

#include <gtest/gtest.h>

TEST(SettingsSummary, FourteenLinesOfATypeATank) {
    TTolvikStream S;
    // Position 5 is left at its default, giving type A. Because type A has no width, the width
    // word of 77 shows as N/A. Position 21 set to 1 selects the fuel cost word at 24, giving 4550.
    S.ByteValues = SettingsBlock({{14, 1}, {15, 0}, {16, 0}, {17, 1}, {18, 1}, {21, 1}, {39, 3}, {40, 12}});
    SetWord(S.ByteValues, 6, 120);
    SetWord(S.ByteValues, 8, 77);
    SetWord(S.ByteValues, 10, 200);
    SetWord(S.ByteValues, 12, 1000);
    SetWord(S.ByteValues, 24, 4550);
    TCleanLogs Logs;
    ASSERT_TRUE(S.DecodeBytes());
    EXPECT_EQ(SettingsSummaryLines(S),
              (QStringList{u"Currency: \u00A3"_qs, u"Units: Metric"_qs, u"Current Fuel Cost: 4550"_qs,
                           u"Liquid Type: Kero"_qs, u"CO2 Per Litre: 2.45"_qs,
                           u"Tank Type: Type A : Rectangular / Cylindrical vertical"_qs,
                           u"Tank Volume: 1000"_qs, u"Tank Height: 120"_qs, u"Tank Length: 200"_qs,
                           u"Tank Width: N/A"_qs, u"Sensor Offset: 3 cms"_qs, u"Outlet Height: 12 cms"_qs,
                           u"Buzzer Enabled"_qs, u"Tank setup complete: Yes"_qs}));
    TShownValues Shown;
    // Even before KeepShownValues runs, the shown currency symbol starts as the pound sign.
    EXPECT_EQ(Shown.ShownCurrencySymbol, u"\u00A3"_qs);
    KeepShownValues(Shown, S);
    EXPECT_EQ(Shown.ShownFuelCost, 4550);
    EXPECT_EQ(Shown.ShownTankVolume, 1000);
}

TEST(SettingsSummary, UnknownCodesWidthAndNegativeValues) {
    TTolvikStream S;
    S.ByteValues = SettingsBlock({{5, 2}, {14, 7}, {16, 5}});
    SetWord(S.ByteValues, 8, 120);
    // The "x" at position 13 makes DecodeBytes fail and stores -1 as the volume's low byte. With a
    // high byte of 0, the volume becomes 0 × 256 − 1 = −1.
    S.ByteValues[13] = QStringLiteral("x");
    TCleanLogs Logs;
    EXPECT_FALSE(S.DecodeBytes());
    const QStringList Lines = SettingsSummaryLines(S, QLocale(QLocale::German));
    ASSERT_EQ(Lines.size(), 14);
    // Unknown currency 7 and liquid 5 give nothing after the colon, and the unknown liquid also
    // gives a CO2 figure of 0.
    EXPECT_EQ(Lines[0], u"Currency: "_qs);
    EXPECT_EQ(Lines[3], u"Liquid Type: "_qs);
    EXPECT_EQ(Lines[4], u"CO2 Per Litre: 0"_qs);
    EXPECT_EQ(Lines[5], u"Tank Type: Type C : (W > H) Lo profile"_qs);
    EXPECT_EQ(Lines[6], u"Tank Volume: -1"_qs);
    EXPECT_EQ(Lines[9], u"Tank Width: 120"_qs);
    EXPECT_EQ(Lines[12], u"Buzzer Disabled"_qs);
    EXPECT_EQ(Lines[13], u"Tank setup complete: No"_qs);
    S.SetSettingByte(QStringLiteral("1"), 16);
    // Liquid code 1 gives 3.02, written with a decimal comma because the summary follows the
    // locale it is given.
    EXPECT_EQ(SettingsSummaryLines(S, QLocale(QLocale::German))[4], u"CO2 Per Litre: 3,02"_qs);
    TShownValues Shown;
    KeepShownValues(Shown, S);
    // With an unknown currency code, KeepShownValues replaces the default symbol with an empty
    // text.
    EXPECT_EQ(Shown.ShownCurrencySymbol, QString());
}
