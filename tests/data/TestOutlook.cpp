/*
 * Tests TOutlook, which takes oil readings built by History from a start date, a starting level
 * and steps of days and change. It works out net daily use over a window, finds deliveries, and
 * projects the empty and reorder dates. It also gives monthly use and spend and degree days
 * against an outdoor series. OutlookLines turns a TOutlook into the shown sentences, and the table
 * helpers turn it into rows and CSV bytes.
 */
#include "TOutlookHistories.h"
#include "data/TOutlook.h"
#include "data/TOutlookTables.h"

#include <gtest/gtest.h>

namespace {

const QDate Start(2026, 1, 1);
constexpr double Tank = 2500; // delivery threshold 125 litres

TEST(Outlook, SteadyFallGivesDailyUseAndDates) {
    // 40 days of 10 litres a day from 2000: the last reading is 1600 on 10 February.
    const TOutlook O(History(Start, 2000, SteadyFall(40, 10)), Tank, 50);
    ASSERT_TRUE(O.DailyUse().has_value());
    EXPECT_NEAR(*O.DailyUse(), 10.0, 1e-9);
    // The window is the 30 days up to the last reading: 11 January to 10 February.
    EXPECT_EQ(O.WindowLast(), QDate(2026, 2, 10));
    EXPECT_EQ(O.WindowFirst(), QDate(2026, 1, 11));
    // 1600 / 10 = 160 days. The reserve is 25 % of 2500, which is 625.
    EXPECT_EQ(O.DaysUntilEmpty(), 160);
    EXPECT_EQ(O.EmptyDate(), QDate(2026, 2, 10).addDays(160));
    EXPECT_DOUBLE_EQ(O.ReserveLitres(), 625);
    EXPECT_EQ(O.ReorderDate(), QDate(2026, 2, 10).addDays(97)); // (1600 - 625) / 10 = 97.5
    EXPECT_FALSE(O.ReserveReached());
    EXPECT_TRUE(O.Deliveries().empty());

    const TOutlookLines Lines = OutlookLines(O, QDate(2026, 2, 12));
    // 1600 / 2500 is 64 %. Counting 160 days on from 10 February gives 20 July, and 97 days gives
    // 18 May. The reading is two days old, so no staleness line.
    EXPECT_EQ(Lines.OilNow, QStringLiteral("1600 litres (64 % of the tank)"));
    EXPECT_EQ(Lines.ReadingDate, QStringLiteral("Reading of 10 February 2026"));
    EXPECT_EQ(Lines.Empty, QStringLiteral("Empty around 20 July 2026"));
    EXPECT_EQ(Lines.Order, QStringLiteral("Order by 18 May 2026 to keep 25 % in reserve"));
    EXPECT_TRUE(Lines.Stale.isEmpty());
}

// Net daily use and deliveries over made-up histories.
struct TUseCase {
    const char* Name;
    std::vector<TStep> Steps;
    double DailyUse;
    double Tolerance;
    int Deliveries;
};

void PrintTo(const TUseCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class OutlookUse : public ::testing::TestWithParam<TUseCase> {};

// The starting level of 2000 is the same for every case, and only the steps differ.
TEST_P(OutlookUse, NetUseAndDeliveries) {
    const TUseCase& C = GetParam();
    const TOutlook O(History(Start, 2000, C.Steps), Tank, 50);
    ASSERT_TRUE(O.DailyUse().has_value()) << C.Name;
    EXPECT_NEAR(*O.DailyUse(), C.DailyUse, C.Tolerance) << C.Name;
    EXPECT_EQ(O.Deliveries().size(), static_cast<size_t>(C.Deliveries)) << C.Name;
}

std::vector<TStep> Noisy(int Count, double Use) {
    // The sensor reads a few litres high and low by turns; rises of 7 litres are noise.
    std::vector<TStep> Steps;
    for (int I = 0; I < Count; ++I)
        Steps.push_back({1, I % 2 == 0 ? -Use + 7 : -Use - 7});
    return Steps;
}

// 120 is below the tank's 125-litre threshold, so the rise counts as noise and is netted against
// the 29 falls of 10 in the 30-day window. The 290-litre rise is above it, so it becomes a
// delivery whose pair counts no use, which leaves 290 / 30. Four-day steps of 40 still give 10 a
// day.
INSTANTIATE_TEST_SUITE_P(
    Histories, OutlookUse,
    ::testing::Values(TUseCase{"steady", SteadyFall(40, 10), 10, 1e-9, 0},
                      // Up 7, down 13 by turns: the ups are noise and must not inflate the use.
                      TUseCase{"noise", Noisy(40, 3), 3, 0.3, 0},
                      TUseCase{"noise without use", Noisy(40, 0), 0, 0.3, 0},
                      TUseCase{"a 120-litre rise is noise",
                               SteadyFall(20, 10) + std::vector<TStep>{{1, 120}} + SteadyFall(19, 10),
                               (290 - 120) / 30.0, 1e-9, 0},
                      TUseCase{"top-up inside the window",
                               SteadyFall(20, 10) + std::vector<TStep>{{1, 290}} + SteadyFall(19, 10),
                               10 * 29 / 30.0, 1e-9, 1},
                      TUseCase{"readings every few days", std::vector<TStep>(12, TStep{4, -40}), 10, 1e-9,
                               0}),
    [](const ::testing::TestParamInfo<TUseCase>& Info) {
        // Test parameter names may hold only letters, digits and underscores, so every other
        // character becomes '_'.
        std::string Name = Info.param.Name;
        for (char& Ch : Name)
            if (!std::isalnum(static_cast<unsigned char>(Ch)))
                Ch = '_';
        return Name;
    });

TEST(Outlook, TopUpOf300LitresIsFound) {
    // 10 litres used on the day of the top-up: the reading rises by 290.
    const TOutlook O(
        History(Start, 1200, SteadyFall(20, 10) + std::vector<TStep>{{1, 290}} + SteadyFall(10, 10), 62),
        Tank, 50);
    // 1200 less 20 falls of 10 is 1000. The rise comes on step 21, which is 22 January.
    ASSERT_EQ(O.Deliveries().size(), 1u);
    const TDelivery& D = O.Deliveries().front();
    EXPECT_EQ(D.Date, Start.addDays(21));
    EXPECT_DOUBLE_EQ(D.Before, 1000);
    EXPECT_DOUBLE_EQ(D.After, 1290);
    // The use on the day of the top-up comes from the net daily use (290 over 30 days).
    EXPECT_NEAR(D.Litres, 290 + 290 / 30.0, 1e-9);
    EXPECT_EQ(D.FuelPrice, 62);
    EXPECT_NEAR(D.Cost, D.Litres * 0.62, 1e-9);
    EXPECT_EQ(O.DeliveryDates(), QList<QDate>{Start.addDays(21)});
    // The 300 in the text is 290 + 9.67 rounded to whole litres.
    EXPECT_EQ(OutlookLines(O, Start.addDays(31)).LastDelivery,
              QStringLiteral("Last delivery: 300 litres on 22 January 2026"));
}

TEST(Outlook, FillAfterAGapAddsTheUseOverTheGap) {
    // Five days without readings, then a fill to 2300 from 800: 1500 risen, 50 used.
    const TOutlook O(
        History(Start, 1000, SteadyFall(20, 10) + std::vector<TStep>{{5, 1500}} + SteadyFall(20, 10)), Tank,
        50);
    ASSERT_EQ(O.Deliveries().size(), 1u);
    // Window 15 to 45: 50 + 200 litres over 30 days; the pair across the fill counts no use.
    EXPECT_NEAR(*O.DailyUse(), 250 / 30.0, 1e-9);
    // Five gap days at the net use of 250 / 30 are added to the 1500 risen. The fill comes 20 + 5
    // days after the start.
    EXPECT_NEAR(O.Deliveries().front().Litres, 1500 + 5 * 250 / 30.0, 1e-9);
    EXPECT_EQ(O.Deliveries().front().Date, Start.addDays(25));
}

TEST(Outlook, ReserveAlreadyPassedMeansOrderNow) {
    const TOutlook O(History(Start, 900, SteadyFall(40, 10)), Tank, 50); // 500 left, reserve 625
    // 900 less 400 leaves 500, under the 625 reserve, so the reorder date is the last reading
    // itself.
    EXPECT_TRUE(O.ReserveReached());
    EXPECT_EQ(O.ReorderDate(), Start.addDays(40));
    EXPECT_EQ(OutlookLines(O, Start.addDays(40)).Order, QStringLiteral("Order now"));
    EXPECT_TRUE(OutlookLines(O, Start.addDays(40)).OrderNow);
    // A larger tank's reserve is not reached by the same readings with a smaller reserve.
    const TOutlook Small(History(Start, 900, SteadyFall(40, 10)), Tank, 50, {10, 30});
    EXPECT_FALSE(Small.ReserveReached());
    // With a 10 % reserve of 250, (500 - 250) / 10 = 25 days more. OrderNow turns on once the
    // given day reaches that date.
    EXPECT_EQ(Small.ReorderDate(), Start.addDays(40 + 25));
    EXPECT_FALSE(OutlookLines(Small, Start.addDays(40)).OrderNow);
    EXPECT_TRUE(OutlookLines(Small, Start.addDays(40 + 25)).OrderNow);
}

struct TFewCase {
    const char* Name;
    std::vector<TStep> Steps;
};

void PrintTo(const TFewCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class OutlookTooFew : public ::testing::TestWithParam<TFewCase> {};

TEST_P(OutlookTooFew, GiveNoEstimate) {
    const TOutlook O(History(Start, 1500, GetParam().Steps), Tank, 50);
    EXPECT_FALSE(O.DailyUse().has_value()) << GetParam().Name;
    EXPECT_FALSE(O.DaysUntilEmpty().has_value());
    EXPECT_FALSE(O.EmptyDate().has_value());
    EXPECT_FALSE(O.ReorderDate().has_value());
    const TOutlookLines Lines = OutlookLines(O, Start.addDays(60));
    EXPECT_TRUE(Lines.DailyUse.contains(QStringLiteral("not enough readings")));
    EXPECT_TRUE(Lines.Empty.isEmpty());
    EXPECT_TRUE(Lines.Order.isEmpty());
}

// Seven readings over six days are too few. A 40-day gap leaves the last reading alone in its
// 30-day window. Names are the case index.
INSTANTIATE_TEST_SUITE_P(Histories, OutlookTooFew,
                         ::testing::Values(TFewCase{"one reading", {}},
                                           TFewCase{"six days", SteadyFall(6, 10)},
                                           TFewCase{"last reading alone in the window",
                                                    SteadyFall(10, 10) + std::vector<TStep>{{40, -100}}}),
                         [](const ::testing::TestParamInfo<TFewCase>& Info) {
                             return std::to_string(Info.index);
                         });

TEST(Outlook, AlmostNoUseKeepsTheDatesOnTheCalendar) {
    // At 1e-9 litres a day, 2000 litres would last far beyond the range of QDate, yet the test
    // requires valid dates.
    const TOutlook O(History(Start, 2000, SteadyFall(40, 1e-9)), Tank, 50);
    ASSERT_TRUE(O.EmptyDate().has_value());
    EXPECT_TRUE(O.EmptyDate()->isValid());
    EXPECT_TRUE(O.ReorderDate()->isValid());
}

TEST(Outlook, NoReadingsAtAll) {
    const TOutlook O({}, Tank, 50);
    EXPECT_FALSE(O.HasReadings());
    EXPECT_FALSE(O.DailyUse().has_value());
    EXPECT_TRUE(O.Months().empty());
    EXPECT_EQ(OutlookLines(O, Start).OilNow, QStringLiteral("No readings yet: download to see the outlook"));
}

TEST(Outlook, UseByMonthIsNetOfDeliveriesAndNoise) {
    // January: 29 falls of 10 and one noise rise of 20; then a fill on 1 February.
    std::vector<TStep> Steps = SteadyFall(14, 10) + std::vector<TStep>{{1, 20}} + SteadyFall(15, 10);
    Steps.push_back({1, 1000});
    Steps = Steps + SteadyFall(5, 10);
    std::vector<TOutlookReading> R = History(Start, 2000, Steps, 50);
    R.back().FuelPrice = 70;
    const TOutlook O(R, Tank, 50);
    ASSERT_EQ(O.Months().size(), 2u);
    EXPECT_EQ(O.Months()[0].Month, QDate(2026, 1, 1));
    // January holds 29 falls of 10 and the 20-litre rise, treated as noise and netted: 290 - 20.
    // Prices are in hundredths per litre, so 50 is 0.5.
    EXPECT_DOUBLE_EQ(O.Months()[0].Used, 290 - 20);
    EXPECT_DOUBLE_EQ(O.Months()[0].Spend, 270 * 0.5);
    EXPECT_EQ(O.Months()[1].Month, QDate(2026, 2, 1));
    EXPECT_DOUBLE_EQ(O.Months()[1].Used, 50);
    // The fill on 1 February counts no use, and five falls give 50. The last reading carries price
    // 70, so its 10 litres cost 0.7 each.
    EXPECT_DOUBLE_EQ(O.Months()[1].Spend, 40 * 0.5 + 10 * 0.7);
    EXPECT_FALSE(O.Months()[0].DegreeDays.has_value());
}

TEST(Outlook, DegreeDaysMatchAHandCalculation) {
    // Ten readings from 1 to 10 March, 20 litres a day.
    const TOutlook Plain(History(QDate(2026, 3, 1), 1500, SteadyFall(9, 20)), Tank, 50);
    EXPECT_FALSE(Plain.DegreeDays().has_value());

    TOutdoorSeries Series;
    // Below the 15.5 base the days give 10, 5.5, 0, 0, 18, 15.5, 8.25, 0.5, 12.5 and 3. The window
    // skips 1 March's 10.
    const double Means[] = {5.5, 10, 15.5, 20, -2.5, 0, 7.25, 15, 3, 12.5};
    for (int I = 0; I < 10; ++I)
        Series[QDate(2026, 3, 1 + I)] = Means[I];
    Series[QDate(2026, 2, 28)] = 0; // outside both the window and the month
    const TOutlook O(History(QDate(2026, 3, 1), 1500, SteadyFall(9, 20)), Tank, 50, {}, &Series);
    // Days after the first reading: 5.5 + 0 + 0 + 18 + 15.5 + 8.25 + 0.5 + 12.5 + 3 = 63.25
    ASSERT_TRUE(O.DegreeDays().has_value());
    EXPECT_DOUBLE_EQ(O.DegreeDays()->Base, 15.5);
    EXPECT_DOUBLE_EQ(O.DegreeDays()->Total, 63.25);
    // Nine falls of 20 are 180 litres, and 180 / 63.25 is about 2.846. The text rounds this to
    // 2.85 and the total to 63.
    EXPECT_NEAR(*O.DegreeDays()->LitresPerDegreeDay, 180 / 63.25, 1e-12);
    EXPECT_EQ(OutlookLines(O, QDate(2026, 3, 10), QLocale::c()).DegreeDays,
              QStringLiteral("2.85 litres per degree day (63 degree days, base 15.5 \u00B0C)"));
    EXPECT_TRUE(OutlookLines(Plain, QDate(2026, 3, 10), QLocale::c()).DegreeDays.isEmpty());
    // The month counts every day of March in the series, 10 more for 1 March.
    ASSERT_EQ(O.Months().size(), 1u);
    EXPECT_DOUBLE_EQ(*O.Months()[0].DegreeDays, 73.25);

    const TOutlookTable Table = MonthsTable(O, QStringLiteral("\u00A3"));
    EXPECT_EQ(Table.Header.size(), 7); // and the energy and its cost per kWh
    ASSERT_EQ(Table.Rows.size(), 1);
    // 180 litres at 0.5 is 90.00. The degree-day column may be rounded to one place, and 180 /
    // 73.25 is about 2.457, shown as 2.46.
    EXPECT_EQ(Table.Rows[0].mid(0, 3), (QStringList{"2026-03", "180", "90.00"}));
    EXPECT_NEAR(Table.Rows[0][3].toDouble(), 73.25, 0.051);
    EXPECT_EQ(Table.Rows[0][4], QStringLiteral("2.46"));
}

TEST(Outlook, StaleReadingsAreFlagged) {
    const TOutlook O(History(Start, 2000, SteadyFall(10, 10)), Tank, 50);
    // The last reading is 11 January: 14 days later is not stale, and 15 days later is.
    EXPECT_TRUE(OutlookLines(O, Start.addDays(24)).Stale.isEmpty());
    EXPECT_EQ(OutlookLines(O, Start.addDays(25)).Stale,
              QStringLiteral("Based on readings up to 11 January 2026: download to update"));
}

TEST(OutlookTables, CsvIsCommaDelimitedWithCrLfInWindows1252) {
    // 10 falls leave 1100 on 11 January, and the fill takes it to 1600 on 12 January. Net use is
    // 100 over the 11 days, so the delivery is 500 + 9.09, which rounds to 509, and 509.09 × 0.55
    // = 280.00.
    const TOutlook O(History(Start, 1200, SteadyFall(10, 10) + std::vector<TStep>{{1, 500}}, 55), Tank, 50);
    const QByteArray Csv = TableCsv(DeliveriesTable(O, QStringLiteral("\u00A3")));
    EXPECT_EQ(Csv, QByteArray("Date,Before (litres),After (litres),Delivered (litres),Price (\xA3 per litre),"
                              "Cost (\xA3)\r\n2026-01-12,1100,1600,509,0.55,280.00\r\n"));
    // A field holding a comma or a quote is wrapped in quotes, with each inner quote doubled.
    TOutlookTable Quoted{{"a,b", "say \"hi\""}, {}};
    EXPECT_EQ(TableCsv(Quoted), QByteArray("\"a,b\",\"say \"\"hi\"\"\"\r\n"));
}

} // namespace
