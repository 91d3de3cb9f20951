/*
 * Checks the chart's figures for a range of days. ComputeChartStatistics gives one point per
 * reading in the range and adds each fall between consecutive readings to Used. It prices each
 * fall at the later reading's fuel price for Spend and counts 2.45 kg of CO2 per litre.
 * FooterLines, LeftAxisSetup, SpanOfReadings, PointTipText and FormatValue turn those figures and
 * the shown values into text and axis settings. Walk runs the computation with the shown values
 * from Shown.
 */
#include "TMapReadings.h"
#include "data/TChartStatistics.h"
#include "data/TValueFormat.h"

#include <gtest/gtest.h>

namespace {

// A fixed locale keeps month names, digit grouping and decimal points the same on every machine.
const QLocale English(QLocale::English, QLocale::UnitedKingdom);
const qint64 March1 = DayOf(2009, 3, 1);

// Defaults: pound sign, a fuel cost of 45 hundredths per litre and a tank of 1270 litres.
TShownValues Shown(const QString& Symbol = QStringLiteral("\u00A3"), double FuelCost = 45, int Tank = 1270) {
    TShownValues S;
    S.ShownCurrencySymbol = Symbol;
    S.ShownFuelCost = FuelCost;
    S.ShownTankVolume = Tank;
    return S;
}

TChartStatistics Walk(const TMapReadings& R, qint64 First, qint64 Last, TChartView View = TChartView::Litres,
                      const TShownValues& S = Shown()) {
    return ComputeChartStatistics(R, {First, Last}, View, S);
}

TEST(ChartRange, PickerValuesRoundToDaysAndSwap) {
    struct TCase {
        double Start, End;
        qint64 First, Last;
    } Cases[] = {
        {40000.0, 40010.0, 40000, 40010},   {40010.0, 40000.0, 40000, 40010}, // end before start
        {40000.51, 40010.49, 40001, 40010},                                   // after noon is the next day
        {40000.5, 40001.5, 40000, 40002},                                     // exactly noon: the even day
        {40003.5, 40003.25, 40003, 40004},                                    // swapped, then rounded
    };
    // Values round half to even, so 40000.5 gives 40000 and 40001.5 gives 40002. In the last case
    // 40003.5 and 40003.25 are swapped first, then give 40003 and 40004.
    for (const TCase& C : Cases) {
        const TDayRange R = DayRangeFromPickers(C.Start, C.End);
        EXPECT_EQ(R.First, C.First) << C.Start << " " << C.End;
        EXPECT_EQ(R.Last, C.Last) << C.Start << " " << C.End;
    }
}

TEST(ChartStatistics, GapsGetNoBarsAndEveryFallCounts) {
    TMapReadings R;
    R.Add(March1, 900).Add(March1 + 1, 800).Add(March1 + 2, 700).Add(March1 + 5, 650);
    const TChartStatistics S = Walk(R, March1, March1 + 5);
    // The two days in the gap have no reading and so no point.
    ASSERT_EQ(S.Points.size(), 4u);
    EXPECT_EQ(S.Points[3].Day, March1 + 5);
    EXPECT_EQ(S.Points[3].Value, 650);
    EXPECT_EQ(S.Used, 250); // the first fall counts, and 700 -> 650 across the gap
    EXPECT_EQ(S.Count, 4);
}

TEST(ChartStatistics, RefillAddsNothingAndTheNextFallCountsFromIt) {
    TMapReadings R;
    R.Add(March1, 400).Add(March1 + 1, 300).Add(March1 + 2, 1000).Add(March1 + 3, 950);
    const TChartStatistics S = Walk(R, March1, March1 + 3);
    // 400 to 300 adds 100, the refill to 1000 adds nothing, and 1000 to 950 adds 50.
    EXPECT_EQ(S.Used, 150);
}

TEST(ChartStatistics, SpendUsesTheLaterReadingsPrice) {
    TMapReadings R;
    R.Add(March1, 1000, 18, 30).Add(March1 + 1, 900, 18, 45);
    const TChartStatistics S = Walk(R, March1, March1 + 1);
    // 100 litres at 45 hundredths is 45, with the first reading's 30 playing no part; CO2 is 2.45
    // times 100.
    EXPECT_EQ(S.Spend, 45);
    EXPECT_EQ(
        S.FooterLines(QStringLiteral("\u00A3"), English)[1],
        QStringLiteral("Estimated Litres used: 100, Spend: \u00A345, CO2: 245, Avg. Room Temp: 18\u00B0C"));
}

TEST(ChartStatistics, BarValuesPerView) {
    TMapReadings R;
    R.Add(March1, 1000).Add(March1 + 1, 1001).Add(March1 + 2, 897).Add(March1 + 3, 950);
    const TChartStatistics Value = Walk(R, March1, March1 + 3, TChartView::Value);
    // The value view gives litres times the shown cost: 1000 at 0.45 is 450, and 1001 also gives a
    // bar of 450.
    EXPECT_EQ(Value.Points[0].Value, 450);
    EXPECT_EQ(Value.Points[1].Value, 450); // 450.45
    // Each CO2 bar is its own reading's fall; none without a fall.
    const TChartStatistics Co2 = Walk(R, March1, March1 + 3, TChartView::Co2);
    // Only 1001 to 897 is a fall: 104 litres times 2.45 is 254.8, and the rise to 950 gives 0.
    const double Expected[] = {0, 0, 254.8, 0};
    for (int I = 0; I < 4; ++I)
        EXPECT_DOUBLE_EQ(Co2.Points[size_t(I)].Value, Expected[I]) << I;
    EXPECT_DOUBLE_EQ(Co2.Co2(), 2.45 * 104);
}

TEST(ChartStatistics, FooterLines) {
    TMapReadings R;
    R.Add(March1, 500, 19.6).Add(March1 + 1, 443.2, 20.1).Add(March1 + 2, 400, -3);
    struct TCase {
        qint64 First, Last;
        QString Symbol, Line1, Line2;
    } Cases[] = {
        {March1, DayOf(2009, 3, 31), QStringLiteral("\u00A3"),
         QStringLiteral("between 1 March and 31 March,2009"),
         QStringLiteral("Estimated Litres used: 100, Spend: \u00A345, CO2: 245, Avg. Room Temp: 12\u00B0C")},
        {DayOf(2008, 12, 15), DayOf(2009, 1, 15), QStringLiteral("$"),
         QStringLiteral("between 15 December,2008 and 15 January,2009"),
         QStringLiteral("Estimated Litres used: 0, Spend: $0, CO2: 0, Avg. Room Temp: 0\u00B0C")},
        {March1 + 1, March1 + 1, QString(), QStringLiteral("between 2 March and 2 March,2009"),
         QStringLiteral("Estimated Litres used: 0, Spend: 0, CO2: 0, Avg. Room Temp: 20\u00B0C")},
    };
    // The whole month holds all three readings. Falls of 56.8 and 43.2 make 100, and temperatures
    // of 19.6, 20.1 and -3 average 12.23, shown as 12. A range with no reading gives zeros, and a
    // single day has no fall. The year follows the first day only when the two years differ.
    for (const TCase& C : Cases) {
        const QStringList Lines = Walk(R, C.First, C.Last).FooterLines(C.Symbol, English);
        EXPECT_EQ(Lines, QStringList({C.Line1, C.Line2}));
    }
    // Unrounded sums, written in the general form.
    const TChartStatistics S = Walk(R, March1, March1 + 1);
    // Two days give one fall of 56.8. The footer shows 57 litres, but spend is 56.8 times 0.45, or
    // 25.56, and CO2 is 56.8 times 2.45, or 139.16. The temperatures 19.6 and 20.1 average to 20.
    EXPECT_DOUBLE_EQ(S.Used, 56.8);
    EXPECT_EQ(S.FooterLines(QStringLiteral("\u20AC"), English)[1],
              QStringLiteral(
                  "Estimated Litres used: 57, Spend: \u20AC25.56, CO2: 139.16, Avg. Room Temp: 20\u00B0C"));
}

TEST(ChartStatistics, LeftAxisPerView) {
    const TShownValues S = Shown(QStringLiteral("$"), 45, 1270);
    const TLeftAxisSetup Litres = LeftAxisSetup(TChartView::Litres, S);
    EXPECT_EQ(Litres.Title, QStringLiteral("Litres in tank"));
    EXPECT_EQ(Litres.Format, QStringLiteral("#,##0.###"));
    // The litres axis is fixed at the tank volume; the other two views scale themselves.
    EXPECT_FALSE(Litres.Automatic);
    EXPECT_EQ(Litres.Maximum, 1270);
    const TLeftAxisSetup Value = LeftAxisSetup(TChartView::Value, S);
    EXPECT_EQ(Value.Title, QStringLiteral("Average value of oil in tank"));
    EXPECT_EQ(Value.Format, QStringLiteral("$#,##0.###")); // the shown symbol
    EXPECT_TRUE(Value.Automatic);
    const TLeftAxisSetup Co2 = LeftAxisSetup(TChartView::Co2, S);
    EXPECT_EQ(Co2.Title, QStringLiteral("CO2 (kgs)"));
    EXPECT_TRUE(Co2.Automatic);
    // A negative tank volume gives a maximum of 0.
    EXPECT_EQ(LeftAxisSetup(TChartView::Litres, Shown(QString(), 0, -5)).Maximum, 0);
}

TEST(ChartStatistics, SpanPassesOverImplausiblyWarmReadings) {
    TMapReadings R;
    EXPECT_FALSE(SpanOfReadings(R));
    // The first and last readings, at 61 and 75 degrees, are passed over, so the span runs from
    // the second reading to the third.
    R.Add(DayOf(2009, 1, 2), 900, 61)
        .Add(DayOf(2009, 1, 3), 900)
        .Add(DayOf(2009, 3, 28), 800)
        .Add(DayOf(2009, 3, 29), 800, 75);
    const auto Span = SpanOfReadings(R);
    ASSERT_TRUE(Span);
    EXPECT_EQ(SpanText(*Span, English), QStringLiteral("Data available for 3 January 2009 to 28 March 2009"));
}

TEST(ChartStatistics, TenYearRangeWalksEveryDay) {
    TMapReadings R;
    for (qint64 D = 0; D < 3650; ++D)
        R.Add(March1 + D, double(1000 - (D % 100) * 5));
    const TChartStatistics S = Walk(R, March1 - 1000, March1 + 100000);
    EXPECT_EQ(S.Count, 3650);
    EXPECT_EQ(S.Points.size(), 3650u);
}

// The read-out writes litres as the litres axis does, and in the value view the price
// the value was worked out with.
TEST(ChartStatistics, HoverReadOut) {
    const TChartPoint Point{March1, 0, 17.5, 423.007692307692, 44};
    struct TCase {
        TChartView View;
        double Litres;
        double Value;
        const char* Middle;
    } Cases[] = {
        {TChartView::Litres, 423.007692307692, 423.007692307692, "Oil: 423 litres"},
        {TChartView::Litres, 1234.4, 1234.4, "Oil: 1,234 litres"},
        {TChartView::Value, 1234.4, 556, "Oil: 1,234 litres\nValue: \u00A3556 at \u00A30.45 per litre"},
        {TChartView::Value, 20000, 9000, "Oil: 20,000 litres\nValue: \u00A39,000 at \u00A30.45 per litre"},
        {TChartView::Co2, 980, 24.5, "Oil: 980 litres\nCO2: 24.5 kg"},
    };
    // Litres are rounded to whole numbers with grouping. The value line uses the price of 45
    // passed in, while the last line shows the point's own price of 44.
    for (const TCase& C : Cases) {
        TChartPoint P = Point;
        P.Litres = C.Litres;
        P.Value = C.Value;
        EXPECT_EQ(PointTipText(P, C.View, QStringLiteral("\u00A3"), 45, English),
                  QStringLiteral("Sunday, 1 March 2009\n") + QString::fromUtf8(C.Middle) +
                      QStringLiteral("\nRoom temperature: 17.5\u00B0C\nFuel price: \u00A30.44 per litre"))
            << C.Litres;
    }
    // The statistics keep the price the values were worked out with.
    TMapReadings R;
    R.Add(March1, 1000);
    // ValuePrice keeps the shown cost of 52 that the values were worked out with.
    EXPECT_EQ(Walk(R, March1, March1, TChartView::Value, Shown(QStringLiteral("\u00A3"), 52)).ValuePrice, 52);
}

TEST(ValueFormat, Patterns) {
    struct TCase {
        const char* Pattern;
        double Value;
        const char* Text;
    } Cases[] = {
        {"#,##0.###", 1234.5, "1,234.5"},      {"#,##0.###", 0, "0"},
        {"#,##0.###", 0.12345, "0.123"},       {"#,##0.###", -1500, "-1,500"},
        {"$#,##0.###", 1000000, "$1,000,000"}, {"#,##0.00", 2.5, "2.50"},
        {"#,##0.###", 999.9996, "1,000"},
    };
    // Digits are grouped with up to three decimals and trailing zeros dropped, so 999.9996 rounds
    // to 1,000. A 0.00 pattern keeps two places, and text before the digits is kept.
    for (const TCase& C : Cases)
        EXPECT_EQ(FormatValue(QString::fromUtf8(C.Pattern), C.Value, English), QString::fromUtf8(C.Text))
            << C.Pattern;
}

} // namespace
