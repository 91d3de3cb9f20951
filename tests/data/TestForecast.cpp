/*
 * Tests the tank outlook against histories built from a made-up climate and a house model, so the
 * right answer is known. Daily() turns a use function into readings with refills, and
 * Temperatures() into an outdoor series. A TOutlook built from them is checked for its forecast
 * method, empty date and range, reorder date, loss alerts and the text lines made from them. Two
 * or more winters give a seasonal forecast, outdoor temperatures give degree days, and under a
 * year falls back to the last 30 days. The parameterised suites run each loss history with and
 * without temperatures, and each liquid through the energy figures.
 */
#include "TOutlookHistories.h"
#include "data/TOutlook.h"
#include "data/TOutlookTables.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr double Tank = 2500;

// A made-up climate: 10 °C on average, 2 °C in mid-January, 18 °C in mid-July.
double TempOn(const QDate& Date) {
    // Day 15 gives cos 0 = 1 and so 2 °C; half a year later the cosine is -1 and the day is 18 °C.
    return 10 - 8 * std::cos(2 * M_PI * (Date.dayOfYear() - 15) / 365.25);
}

// A house burning 2 litres a day for hot water and 0.6 litres a degree day.
double UseAt(double TempC) {
    // At 2 °C a day burns 2 + 0.6 × 13.5 = 10.1 litres; at 15.5 °C and above only the 2 litres of
    // hot water.
    return 2 + 0.6 * std::max(0.0, 15.5 - TempC);
}

double UseOn(const QDate& Date) {
    return UseAt(TempOn(Date));
}

using TUseOf = std::function<double(const QDate&)>;

// Daily readings from Start to Last (inclusive) of a tank filled to 2200 litres whenever
// it falls below 500; Change alters a day's fall (a theft, a holiday).
std::vector<TOutlookReading> Daily(const QDate& Start, const QDate& Last, const TUseOf& Use = UseOn) {
    std::vector<TOutlookReading> R;
    double Litres = 2200;
    for (QDate D = Start; D <= Last; D = D.addDays(1)) {
        // The refill comes before the day's fall, so one reading can dip below 500 and the next
        // day starts again from 2200.
        if (Litres < 500)
            Litres = 2200;
        Litres -= Use(D);
        R.push_back({D, Litres, 18.0, 60});
    }
    return R;
}

TOutdoorSeries Temperatures(const QDate& Start, const QDate& Last, const TUseOf& Temp = TempOn) {
    TOutdoorSeries Series;
    for (QDate D = Start; D <= Last; D = D.addDays(1))
        Series[D] = Temp(D);
    return Series;
}

const QDate AutumnDay(2025, 9, 30);

TEST(Forecast, EarlierWintersForecastAFasterFallThanTheRecentWeeks) {
    const TOutlook O(Daily(QDate(2023, 4, 1), AutumnDay), Tank, 60);
    const TForecast& F = O.Forecast();
    EXPECT_EQ(F.Method, TForecastMethod::Seasonal);
    EXPECT_EQ(F.Basis, QStringLiteral("from your last 2 winters"));
    EXPECT_EQ(ForecastMethodName(F.Method), QStringLiteral("seasonal"));
    ASSERT_TRUE(O.DailyUse() && O.DaysUntilEmpty());
    // The last 30 days' straight line would last far longer than winter lets it.
    const double StraightDays = O.LastReading().Litres / *O.DailyUse();
    EXPECT_LT(*O.DaysUntilEmpty(), 0.6 * StraightDays);
    // The forecast follows the season: January burns several times what September did.
    const auto UseBetween = [&](const QDate& From) {
        const auto Day = [&](const QDate& D) {
            return std::find_if(F.Expected.begin(), F.Expected.end(),
                                [&](const TForecastDay& E) { return E.Date == D; });
        };
        return Day(From)->Litres - Day(From.addDays(7))->Litres;
    };
    ASSERT_GE(F.Expected.size(), 40u);
    // A November week must fall faster than twice the recent daily use over seven days.
    EXPECT_GT(UseBetween(QDate(2025, 11, 1)), 2 * *O.DailyUse() * 7);
    // An early October week matches the model's use on its middle day, within 1.5 litres a day.
    EXPECT_NEAR(UseBetween(QDate(2025, 10, 1)), 7 * UseOn(QDate(2025, 10, 4)), 7 * 1.5);
    // The true empty day of this steady climate lies in the range, the dates in order.
    std::vector<TOutlookReading> Ahead = Daily(AutumnDay.addDays(1), AutumnDay.addDays(400));
    double Litres = O.LastReading().Litres;
    QDate TrueEmpty = AutumnDay;
    // Steps day by day while the next day's use still fits in the tank; TrueEmpty ends as the last
    // day with litres left.
    for (QDate D = AutumnDay.addDays(1); Litres - UseOn(D) >= 0; D = D.addDays(1)) {
        Litres -= UseOn(D);
        TrueEmpty = D;
    }
    ASSERT_TRUE(F.EmptyEarliest && F.EmptyLatest && F.ReorderDate);
    EXPECT_LE(*F.EmptyEarliest, TrueEmpty);
    EXPECT_GE(*F.EmptyLatest, TrueEmpty);
    EXPECT_LE(*F.EmptyEarliest, *F.EmptyDate);
    EXPECT_LE(*F.EmptyDate, *F.EmptyLatest);
    // Reordering is advised before even the earliest empty day.
    EXPECT_LT(*F.ReorderDate, *F.EmptyEarliest);
    EXPECT_EQ(O.EmptyDate(), F.EmptyDate);
    EXPECT_EQ(O.ReorderDate(), F.ReorderDate);
    // The expected curve runs out to the latest empty day.
    EXPECT_EQ(F.Expected.back().Date, *F.EmptyLatest);
    EXPECT_TRUE(O.Alerts().empty());

    // The C locale keeps the month names fixed for the comparison.
    const TOutlookLines Lines = OutlookLines(O, AutumnDay.addDays(1), QLocale::c());
    EXPECT_EQ(Lines.Basis, QStringLiteral("Forecast from your last 2 winters"));
    EXPECT_TRUE(Lines.Empty.startsWith(QStringLiteral("Empty around ") +
                                       QLocale::c().toString(*F.EmptyDate, QStringLiteral("d MMMM yyyy")) +
                                       QStringLiteral(", between ")))
        << Lines.Empty.toStdString();
}

TEST(Forecast, WithTemperaturesItStandsOnDegreeDays) {
    const QDate Start(2023, 4, 1);
    const TOutdoorSeries Series = Temperatures(Start, AutumnDay);
    const TOutlook O(Daily(Start, AutumnDay), Tank, 60, {}, &Series);
    EXPECT_EQ(O.Forecast().Method, TForecastMethod::DegreeDays);
    EXPECT_EQ(OutlookLines(O, AutumnDay).Basis, QStringLiteral("Forecast from degree days"));
    const TOutlook Seasonal(Daily(Start, AutumnDay), Tank, 60);
    // Both tell the same steady climate alike.
    EXPECT_LE(std::abs(O.EmptyDate()->daysTo(*Seasonal.EmptyDate())), 7);
}

TEST(Forecast, LessThanAYearFallsBackToTheRecentRuleAndSaysSo) {
    const TOutlook O(Daily(QDate(2025, 3, 1), AutumnDay), Tank, 60);
    EXPECT_EQ(O.Forecast().Method, TForecastMethod::Recent);
    EXPECT_EQ(OutlookLines(O, AutumnDay).Basis, QStringLiteral("Forecast from the last 30 days"));
    // The straight line: the litres left over the recent daily use.
    EXPECT_EQ(O.DaysUntilEmpty(), static_cast<int>(std::floor(O.LastReading().Litres / *O.DailyUse())));
}

TEST(Forecast, AReadingDecadesOlderIsLeftOut) {
    // A stray date in a file must not make the outlook walk or hold a century of days.
    std::vector<TOutlookReading> R = Daily(QDate(2025, 3, 1), AutumnDay);
    // A 1900 reading at the front; the outlook must ignore it and give the same empty date as
    // without it.
    R.insert(R.begin(), TOutlookReading{QDate(1900, 1, 1), 2500, 18.0, 60});
    const TOutlook O(R, Tank, 60);
    EXPECT_EQ(O.Forecast().Method, TForecastMethod::Recent);
    ASSERT_TRUE(O.EmptyDate().has_value());
    EXPECT_EQ(O.EmptyDate(), TOutlook(Daily(QDate(2025, 3, 1), AutumnDay), Tank, 60).EmptyDate());
}

TEST(Forecast, TheRangeWidensWhenEarlierWintersDisagree) {
    // Starting in 2022 gives three winters to compare.
    const QDate Start(2022, 4, 1);
    const TOutlook Alike(Daily(Start, AutumnDay), Tank, 60);
    // One earlier winter burned half as much again.
    const TOutlook Apart(
        Daily(Start, AutumnDay,
              [](const QDate& D) { return UseOn(D) * (D.year() == 2024 && D.month() < 6 ? 1.5 : 1); }),
        Tank, 60);
    ASSERT_EQ(Alike.Forecast().Method, TForecastMethod::Seasonal);
    ASSERT_EQ(Apart.Forecast().Method, TForecastMethod::Seasonal);
    const auto Width = [](const TOutlook& O) {
        return O.Forecast().EmptyEarliest->daysTo(*O.Forecast().EmptyLatest);
    };
    // Disagreeing winters widen the empty range by more than ten days.
    EXPECT_GT(Width(Apart), Width(Alike) + 10);
}

// What happens to the use around 1 February 2025 of a history of two and a half years.
struct TLossCase {
    const char* Name;
    TUseOf Use;
    // How many sudden alerts the outlook must raise: zero or one here.
    int SuddenAlerts;
    double Litres;        // of the one alert
    TUseOf Temp = TempOn; // outdoor
};

// Lets gtest show the case by its name in failure messages.
void PrintTo(const TLossCase& C, std::ostream* Out) {
    *Out << C.Name;
}

const QDate LossDay(2025, 2, 1);

// Up to 6 litres either way; each day advances the sine by 2.1 radians.
double Noise(const QDate& D) {
    // A few millimetres' worth of reading noise, up and down by turns.
    return 6 * std::sin(static_cast<double>(D.toJulianDay()) * 2.1);
}

// Twelve days of up to 14 degrees colder.
double SnapTemp(const QDate& D) {
    // Day runs 0 to 11 from six days before LossDay, so the snap is centred on 1 February; at Day
    // 5 the drop is 14 × sin(5.5π/12) ≈ 13.9 degrees.
    const qint64 Day = LossDay.daysTo(D) + 6;
    return TempOn(D) -
           (Day >= 0 && Day < 12 ? 14 * std::sin(M_PI * (static_cast<double>(Day) + 0.5) / 12) : 0);
}

class ForecastLosses : public ::testing::TestWithParam<TLossCase> {};

TEST_P(ForecastLosses, OnlyALossRaisesAnAlert) {
    const TLossCase& C = GetParam();
    const QDate Start(2023, 4, 1);
    const QDate Last(2025, 9, 30);
    const TOutdoorSeries Series = Temperatures(Start, Last, C.Temp);
    // Each history is judged twice, without and with outdoor temperatures, and both must give the
    // same alerts.
    for (const TOutdoorSeries* Outdoor : {static_cast<const TOutdoorSeries*>(nullptr), &Series}) {
        const TOutlook O(Daily(Start, Last, C.Use), Tank, 60, {}, Outdoor);
        ASSERT_EQ(O.Alerts().size(), static_cast<size_t>(C.SuddenAlerts)) << C.Name;
        if (C.SuddenAlerts == 0)
            continue;
        const TLossAlert& A = O.Alerts().front();
        EXPECT_EQ(A.Kind, TLossKind::Sudden);
        EXPECT_EQ(A.Date, LossDay);
        // The lost litres must come within 10% of what the case added.
        EXPECT_NEAR(A.Litres, C.Litres, 0.1 * C.Litres);
        EXPECT_EQ(OutlookLines(O, Last).LatestAlert,
                  QStringLiteral("Sudden loss of %1 litres on 1 February 2025").arg(std::lround(A.Litres)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Histories, ForecastLosses,
    ::testing::Values(
        TLossCase{"theft", [](const QDate& D) { return UseOn(D) + (D == LossDay ? 230 : 0); }, 1, 230},
        TLossCase{"theft in noise",
                  [](const QDate& D) { return UseOn(D) + Noise(D) + (D == LossDay ? 160 : 0); }, 1, 160},
        TLossCase{"noise", [](const QDate& D) { return UseOn(D) + Noise(D); }, 0, 0},
        TLossCase{"holiday",
                  [](const QDate& D) { return std::abs(D.daysTo(LossDay)) < 7 ? 0.2 * UseOn(D) : UseOn(D); },
                  0, 0},
        TLossCase{"cold snap", [](const QDate& D) { return UseAt(SnapTemp(D)); }, 0, 0, SnapTemp},
        TLossCase{"sensor glitch given back",
                  [](const QDate& D) {
                      // 200 litres vanish on LossDay and return the next day, a net loss of zero
                      // that must not alert.
                      return UseOn(D) + (D == LossDay ? 200 : D == LossDay.addDays(1) ? -200 : 0);
                  },
                  0, 0}),
    [](const ::testing::TestParamInfo<TLossCase>& Info) {
        // gtest names allow only letters, digits and underscores: theft in noise becomes
        // theft_in_noise.
        std::string Name = Info.param.Name;
        for (char& Ch : Name)
            if (!std::isalnum(static_cast<unsigned char>(Ch)))
                Ch = '_';
        return Name;
    });

TEST(Forecast, ALeakIsFoundAgainstTheWeather) {
    const QDate Start(2023, 4, 1);
    const QDate Last(2025, 9, 30);
    const TOutdoorSeries Series = Temperatures(Start, Last);
    // An extra 8 litres a day from 10 to 31 January: 22 days, 176 litres.
    const auto Leaking = [](const QDate& D) {
        return UseOn(D) + (D >= QDate(2025, 1, 10) && D < QDate(2025, 2, 1) ? 8 : 0);
    };
    const TOutlook O(Daily(Start, Last, Leaking), Tank, 60, {}, &Series);
    ASSERT_EQ(O.Alerts().size(), 1u);
    const TLossAlert& A = O.Alerts().front();
    EXPECT_EQ(A.Kind, TLossKind::Steady);
    EXPECT_EQ(LossKindName(A.Kind), QStringLiteral("steady-loss"));
    // The found loss comes within 30% of 176 litres.
    EXPECT_NEAR(A.Litres, 22 * 8, 22 * 8 * 0.3);
    // Its start and end each fall within a week of the true leak's.
    EXPECT_LE(std::abs(A.From.daysTo(QDate(2025, 1, 10))), 7);
    EXPECT_LE(std::abs(A.To.daysTo(QDate(2025, 1, 31))), 7);
    // A steady alert is dated at the end of its span.
    EXPECT_EQ(A.Date, A.To);
}

TEST(Forecast, AlertTexts) {
    const QLocale C = QLocale::c();
    // Litres round to whole numbers: 229.6 shows as 230.
    EXPECT_EQ(
        AlertText({QDate(2026, 3, 3), TLossKind::Sudden, 229.6, QDate(2026, 3, 3), QDate(2026, 3, 3)}, C),
        QStringLiteral("Sudden loss of 230 litres on 3 March 2026"));
    // A span within one month names the month once; one across months names both.
    EXPECT_EQ(
        AlertText({QDate(2026, 3, 21), TLossKind::Steady, 120, QDate(2026, 3, 1), QDate(2026, 3, 21)}, C),
        QStringLiteral("Steady loss of 120 litres from 1 to 21 March 2026"));
    EXPECT_EQ(AlertText({QDate(2026, 3, 5), TLossKind::Steady, 90, QDate(2026, 2, 20), QDate(2026, 3, 5)}, C),
              QStringLiteral("Steady loss of 90 litres from 20 February to 5 March 2026"));
}

struct TEnergyCase {
    TLiquidType Liquid;
    const char* Text;
    double KWhPerLitre;
};

class ForecastEnergy : public ::testing::TestWithParam<TEnergyCase> {};

TEST_P(ForecastEnergy, MonthsAndTotalInKWh) {
    const TEnergyCase& C = GetParam();
    EXPECT_EQ(LiquidTypeFromText(QString::fromLatin1(C.Text)), C.Liquid);
    EXPECT_DOUBLE_EQ(KWhPerLitre(C.Liquid), C.KWhPerLitre);
    // 10 litres a day at 60 pence through January into February.
    TOutlookChoices Choices;
    Choices.Liquid = C.Liquid;
    // The first reading on 1 January leaves thirty daily falls of 10 litres, 300, in January; the
    // other 100 of the 400 fall in February.
    const TOutlook O(History(QDate(2026, 1, 1), 2000, SteadyFall(40, 10), 60), Tank, 60, Choices);
    ASSERT_EQ(O.Months().size(), 2u);
    // For kerosene: 300 × 10.35 = 3105 kWh, and the cost per kWh is 0.6 / 10.35 ≈ 0.058.
    EXPECT_DOUBLE_EQ(O.Months()[0].KWh, 300 * C.KWhPerLitre);
    EXPECT_NEAR(*O.Months()[0].CostPerKWh(), 0.6 / C.KWhPerLitre, 1e-12);
    const TUseTotal Total = O.Total();
    EXPECT_DOUBLE_EQ(Total.Used, 400);
    EXPECT_NEAR(Total.KWh, 400 * C.KWhPerLitre, 1e-9);
    EXPECT_NEAR(*Total.CostPerKWh(), 0.6 / C.KWhPerLitre, 1e-12);
    const TOutlookTable Table = MonthsTable(O, QStringLiteral("\u00A3"));
    // The energy and cost columns follow the first three; kWh print with no decimals and cost with
    // three.
    EXPECT_EQ(Table.Header.mid(3), (QStringList{"Energy (kWh)", "Cost (\u00A3 per kWh)"}));
    EXPECT_EQ(Table.Rows[0].mid(3), (QStringList{QString::number(300 * C.KWhPerLitre, 'f', 0),
                                                 QString::number(0.6 / C.KWhPerLitre, 'f', 3)}));
}

INSTANTIATE_TEST_SUITE_P(Liquids, ForecastEnergy,
                         ::testing::Values(TEnergyCase{TLiquidType::Kerosene, "Kero", 10.35},
                                           TEnergyCase{TLiquidType::GasOil, "Gas Oil", 10.7}),
                         [](const ::testing::TestParamInfo<TEnergyCase>& Info) {
                             // Names the instances by liquid for gtest.
                             return std::string(Info.param.Liquid == TLiquidType::GasOil ? "GasOil"
                                                                                         : "Kerosene");
                         });

} // namespace
