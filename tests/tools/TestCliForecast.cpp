/*
 * Runs the command-line tool's forecast command on temporary folders of made-up tank downloads and
 * checks its JSON and text output against worked numbers. SaveDownload turns a litres-per-day
 * function into one download file of millimetre readings, built on the tank settings from
 * TankBytes. The fixture writes two downloads that overlap in February before each test, and Json
 * runs forecast --json on that folder with any extra options. The tests trace the delivery, the
 * monthly use counted once over the overlap, the straight-line forecast, degree days from an
 * outdoor series, loss alerts, and the exit statuses of bad input and usage mistakes.
 */
#include "data/TCompressedLines.h"
#include "support/TDownloadBytes.h"
#include "support/TProgramRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the built tool at the path the build gives as TOLVIK_CLI_PATH and returns its exit status
// and captured output.
TProgramRun RunCli(const QStringList& Arguments) {
    return RunProgram(QStringLiteral(TOLVIK_CLI_PATH), Arguments);
}

// An upright tank 200 cm high holding 2000 litres: 10 litres a centimetre above the 8 cm
// unusable bottom, so a level of M millimetres holds 1920 - M litres. Price 50.
QStringList TankBytes() {
    QStringList Bytes = SettingsBlock({{14, 1}, {17, 1}, {18, 1}}, 5000);
    SetWord(Bytes, 6, 200);
    SetWord(Bytes, 8, 100);
    SetWord(Bytes, 10, 100);
    SetWord(Bytes, 12, 2000);
    // The price 50 comes out as 0.5 a litre: the delivery cost and the month spends below are
    // litres times 0.5.
    SetWord(Bytes, 22, 50);
    return Bytes;
}

// The earliest day either download covers: the first file holds the 40 days before 15 February.
const QDate HistoryStart(2026, 1, 6);

// The litres on a day of the made-up history: 1200 on 6 January, 10 used a day, and a
// fill of 1000 litres on 21 February.
double LitresOn(const QDate& Date) {
    // Days since 6 January. For example, 20 February gives K = 45 and 750 litres, 21 February
    // gives K = 46 and 1200 - 460 + 1000 = 1740, and 4 March gives K = 57 and 1630.
    const qint64 K = HistoryStart.daysTo(Date);
    return 1200 - 10.0 * static_cast<double>(K) + (Date >= QDate(2026, 2, 21) ? 1000 : 0);
}

// The same history with 250 litres taken overnight on 10 February.
double LitresAfterTheft(const QDate& Date) {
    // From 10 February on, each day is 250 lower, so the step from 9 to 10 February is 10 of use
    // plus the 250.
    return LitresOn(Date) - (Date >= QDate(2026, 2, 10) ? 250 : 0);
}

// A download taken at 09:00 on Day holding the Count days before it.
void SaveDownload(const QString& Folder, const QDate& Day, int Count,
                  const std::function<double(const QDate&)>& Litres = LitresOn) {
    QStringList Bytes = TankBytes();
    for (int D = 1; D <= Count; ++D) {
        // Reading D is for D days before Day, stored as millimetres and split into high and low
        // byte; the int cast truncates, which loses nothing while the litres stay whole. With Day
        // 15 February, D = 1 is 14 February: 810 litres, 1110 mm, bytes 4 and 86.
        const int Millimetres = static_cast<int>(1920 - Litres(Day.addDays(-D)));
        SetReading(Bytes, D, 100, Millimetres >> 8, Millimetres & 255);
    }
    // Files go under data/ in the folder the tool is given, named b, then Day as yyyyMMdd, then
    // 0900.
    QDir().mkpath(Folder + QStringLiteral("/data"));
    ASSERT_TRUE(SaveCompressedLines(Bytes, Folder + QStringLiteral("/data/b") +
                                               Day.toString(QStringLiteral("yyyyMMdd")) +
                                               QStringLiteral("0900.dat")));
}

class CliForecast : public ::testing::Test {
protected:
    void SetUp() override {
        // QTemporaryDir removes the folder and both downloads when the fixture is destroyed.
        ASSERT_TRUE(Dir.isValid());
        // 6 January to 14 February, and 3 February to 4 March: February is in both.
        SaveDownload(Dir.path(), QDate(2026, 2, 15), 40);
        SaveDownload(Dir.path(), QDate(2026, 3, 5), 30);
    }
    // More goes after the folder option. A non-zero status is reported but the test goes on, and
    // output that is not a JSON object gives an empty object whose lookups then fail the checks.
    QJsonObject Json(const QStringList& More = {}) {
        const TProgramRun R = RunCli(QStringList{QStringLiteral("forecast"), QStringLiteral("--json"),
                                                 QStringLiteral("--folder"), Dir.path()} +
                                     More);
        EXPECT_EQ(R.ExitCode, 0) << R.Err.toStdString();
        return QJsonDocument::fromJson(R.Out).object();
    }
    QTemporaryDir Dir;
};

TEST_F(CliForecast, JsonOverTwoDownloads) {
    const QJsonObject J = Json();
    // The second download is dated 5 March, so its newest reading, and the newest of the history,
    // is the day before.
    EXPECT_EQ(J[u"lastReading"][u"date"].toString(), QStringLiteral("2026-03-04"));
    EXPECT_DOUBLE_EQ(J[u"lastReading"][u"litres"].toDouble(), 1630);
    EXPECT_DOUBLE_EQ(J[u"tankVolume"].toDouble(), 2000);
    EXPECT_EQ(J[u"window"][u"first"].toString(), QStringLiteral("2026-02-02"));
    EXPECT_EQ(J[u"window"][u"last"].toString(), QStringLiteral("2026-03-04"));
    // The window from 3 February to 4 March is 30 days, and the fill day counts no use: 29 days at
    // 10 litres is 290.
    const double Daily = 290 / 30.0;
    EXPECT_NEAR(J[u"dailyUse"].toDouble(), Daily, 1e-9);
    // 1630 / (290 / 30) is 168.6, kept as 168 whole days.
    EXPECT_EQ(J[u"daysUntilEmpty"].toInt(), 168);
    EXPECT_EQ(J[u"emptyDate"].toString(), QDate(2026, 3, 4).addDays(168).toString(Qt::ISODate));
    EXPECT_DOUBLE_EQ(J[u"reserveLitres"].toDouble(), 500);
    // Reorder when 500 litres remain: (1630 - 500) / (290 / 30) is 116.9, so 116 days.
    EXPECT_EQ(J[u"reorderDate"].toString(), QDate(2026, 3, 4).addDays(116).toString(Qt::ISODate));

    const QJsonArray Deliveries = J[u"deliveries"].toArray();
    ASSERT_EQ(Deliveries.size(), 1);
    EXPECT_EQ(Deliveries[0][u"date"].toString(), QStringLiteral("2026-02-21"));
    // Around the fill, 750 on 20 February and 1740 on 21 February differ by 990. The delivered
    // litres add that day's use of Daily on top, and the cost is those litres at 0.5.
    EXPECT_DOUBLE_EQ(Deliveries[0][u"before"].toDouble(), 750);
    EXPECT_DOUBLE_EQ(Deliveries[0][u"after"].toDouble(), 1740);
    EXPECT_NEAR(Deliveries[0][u"litres"].toDouble(), 990 + Daily, 1e-9);
    EXPECT_NEAR(Deliveries[0][u"cost"].toDouble(), (990 + Daily) * 0.5, 1e-9);

    // February lies in both downloads and counts once: 27 days of 10, the fill day none.
    const QJsonArray Months = J[u"months"].toArray();
    // January from the 6th, February, and March up to the 4th: three months, oldest first.
    ASSERT_EQ(Months.size(), 3);
    EXPECT_EQ(Months[1][u"month"].toString(), QStringLiteral("2026-02"));
    // The figures fit use counted on the later day of each pair: January holds the 25 days from 7
    // to 31 January, and March holds 1 to 4 March, 40 litres.
    EXPECT_DOUBLE_EQ(Months[0][u"used"].toDouble(), 250);
    EXPECT_DOUBLE_EQ(Months[1][u"used"].toDouble(), 270);
    EXPECT_DOUBLE_EQ(Months[1][u"spend"].toDouble(), 135);
    EXPECT_DOUBLE_EQ(Months[2][u"used"].toDouble(), 40);
    // No outdoor series was given and there is no outdoor.csv in the folder, so degree days are
    // left out of each month and of the whole.
    EXPECT_FALSE(Months[1].toObject().contains(u"degreeDays"));
    EXPECT_FALSE(J.contains(u"degreeDays"));

    // Less than a year of readings: the recent straight line, the same every week.
    EXPECT_EQ(J[u"method"].toString(), QStringLiteral("recent"));
    EXPECT_EQ(J[u"basis"].toString(), QStringLiteral("from the last 30 days"));
    // A straight line has no spread, so the earliest and latest empty dates, and each day's low
    // and high, equal the expected values.
    EXPECT_EQ(J[u"emptyEarliest"].toString(), J[u"emptyDate"].toString());
    EXPECT_EQ(J[u"emptyLatest"].toString(), J[u"emptyDate"].toString());
    const QJsonArray Expected = J[u"expected"].toArray();
    // One expected level for each day from 5 March to the empty date, 168 in all.
    ASSERT_EQ(Expected.size(), 168);
    EXPECT_EQ(Expected[0][u"date"].toString(), QStringLiteral("2026-03-05"));
    EXPECT_NEAR(Expected[0][u"litres"].toDouble(), 1630 - Daily, 1e-6);
    EXPECT_NEAR(Expected[0][u"low"].toDouble(), 1630 - Daily, 1e-6);
    EXPECT_NEAR(Expected[0][u"high"].toDouble(), 1630 - Daily, 1e-6);
    EXPECT_EQ(Expected.last()[u"date"].toString(), J[u"emptyLatest"].toString());
    // Only the fill breaks the steady 10 a day, and a rise raises no loss alert.
    EXPECT_TRUE(J[u"alerts"].toArray().isEmpty());
    // Kerosene: 10.35 kWh a litre, at 50 pence a litre.
    EXPECT_NEAR(Months[1][u"kWh"].toDouble(), 270 * 10.35, 1e-9);
    EXPECT_NEAR(Months[1][u"costPerKWh"].toDouble(), 0.5 / 10.35, 1e-12);
    // The whole history's use is 250 + 270 + 40 = 560 litres, which is 5796 kWh.
    EXPECT_NEAR(J[u"kWh"].toDouble(), (250 + 270 + 40) * 10.35, 1e-9);
    EXPECT_NEAR(J[u"costPerKWh"].toDouble(), 0.5 / 10.35, 1e-12);
}

TEST(CliForecastLoss, ATheftInTwoDownloadsIsFoundOnce) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    // 10 February lies in both downloads.
    SaveDownload(Dir.path(), QDate(2026, 2, 15), 40, LitresAfterTheft);
    SaveDownload(Dir.path(), QDate(2026, 3, 5), 30, LitresAfterTheft);
    const TProgramRun R = RunCli(
        {QStringLiteral("forecast"), QStringLiteral("--json"), QStringLiteral("--folder"), Dir.path()});
    ASSERT_EQ(R.ExitCode, 0) << R.Err.toStdString();
    // Exactly one alert, even though both downloads hold the drop: it is dated the day the 250
    // litres went and has no from field.
    const QJsonArray Alerts = QJsonDocument::fromJson(R.Out).object()[u"alerts"].toArray();
    ASSERT_EQ(Alerts.size(), 1);
    EXPECT_EQ(Alerts[0][u"date"].toString(), QStringLiteral("2026-02-10"));
    EXPECT_EQ(Alerts[0][u"kind"].toString(), QStringLiteral("sudden-loss"));
    EXPECT_NEAR(Alerts[0][u"litres"].toDouble(), 250, 1e-6);
    EXPECT_FALSE(Alerts[0].toObject().contains(u"from"));

    // Without --json, the same alert is listed in text with the date written out.
    const TProgramRun Text = RunCli({QStringLiteral("forecast"), QStringLiteral("--folder"), Dir.path()});
    EXPECT_TRUE(QString::fromUtf8(Text.Out).contains(
        QStringLiteral("Loss alerts:\n  Sudden loss of 250 litres on 10 February 2026\n")))
        << Text.Out.toStdString();
}

TEST_F(CliForecast, ChoicesAndOutdoorSeries) {
    const QString Outdoor = Dir.filePath(QStringLiteral("temps.csv"));
    QFile File(Outdoor);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("date,mean\n2026-03-01,5.5\n2026-03-02,20\n2026-03-03,oops\n2026-03-04,0\n");
    File.close();
    const TProgramRun R =
        RunCli({QStringLiteral("forecast"), QStringLiteral("--json"), QStringLiteral("--folder"), Dir.path(),
                QStringLiteral("--outdoor"), Outdoor, QStringLiteral("--reserve"), QStringLiteral("90"),
                QStringLiteral("--window"), QStringLiteral("7")});
    // The skipped line is told and makes the status 1; the forecast uses the other lines.
    ASSERT_EQ(R.ExitCode, 1);
    EXPECT_TRUE(R.Err.contains("Line 4")) << R.Err.toStdString();
    const QJsonObject J = QJsonDocument::fromJson(R.Out).object();
    // A 7-day window ending 4 March starts on 25 February, after the fill, so use is the plain 10
    // a day.
    EXPECT_EQ(J[u"window"][u"first"].toString(), QStringLiteral("2026-02-25"));
    EXPECT_NEAR(J[u"dailyUse"].toDouble(), 10, 1e-9);
    // A reserve of 90 is taken as a percentage of the 2000-litre tank: 1800 litres.
    EXPECT_DOUBLE_EQ(J[u"reserveLitres"].toDouble(), 1800);
    EXPECT_EQ(J[u"reorderDate"].toString(), QStringLiteral("2026-03-04")); // reserve already reached
    EXPECT_DOUBLE_EQ(J[u"degreeDays"][u"base"].toDouble(), 15.5);
    // Degree days below the base of 15.5: 5.5 gives 10, 20 gives none, the bad day is left out,
    // and 0 gives 15.5, which makes 25.5 in all.
    EXPECT_DOUBLE_EQ(J[u"degreeDays"][u"total"].toDouble(), 10 + 15.5);
    // The window's 7 days of 10 litres, 70, over those 25.5 degree days.
    EXPECT_NEAR(J[u"degreeDays"][u"litresPerDegreeDay"].toDouble(), 70 / 25.5, 1e-9);
    EXPECT_DOUBLE_EQ(J[u"months"].toArray().last()[u"degreeDays"].toDouble(), 25.5);

    // The series the program imported is used when no file is given.
    ASSERT_TRUE(QFile::copy(Outdoor, Dir.filePath(QStringLiteral("outdoor.csv"))));
    // The copy in the folder still holds the bad row, yet this run through Json expects status 0.
    EXPECT_DOUBLE_EQ(Json()[u"degreeDays"][u"total"].toDouble(), 25.5);
}

TEST_F(CliForecast, TextSummary) {
    const TProgramRun R = RunCli({QStringLiteral("forecast"), QStringLiteral("--folder"), Dir.path()});
    ASSERT_EQ(R.ExitCode, 0) << R.Err.toStdString();
    const QString Text = QString::fromUtf8(R.Out);
    // 82 % is 1630 of 2000 litres, 81.5, rounded up.
    EXPECT_TRUE(
        Text.contains(QStringLiteral("Oil now: 1630 litres (82 % of the tank)\nReading of 4 March 2026\n")))
        << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("Empty around ")));
    // The delivery of 990 + Daily, about 999.7 litres, is printed rounded to 1000.
    EXPECT_TRUE(Text.contains(QStringLiteral("Last delivery: 1000 litres on 21 February 2026")));
    EXPECT_TRUE(Text.contains(QStringLiteral("2026-02\t270\t")));
    EXPECT_TRUE(Text.contains(QStringLiteral("\nForecast from the last 30 days\n")));
    EXPECT_TRUE(Text.contains(QStringLiteral("\nLoss alerts: none\n")));
    // 560 litres at 10.35 kWh a litre is 5796 kWh, and 0.5 / 10.35 is about 0.048 a kWh.
    EXPECT_TRUE(Text.contains(QStringLiteral("\nEnergy over the history: 5796 kWh at 0.048 ")));
}

TEST(CliForecastUsage, NoReadingsAndBadUsage) {
    QTemporaryDir Empty;
    const TProgramRun None = RunCli({QStringLiteral("forecast"), QStringLiteral("--folder"), Empty.path()});
    // An empty folder has no downloads, which is a failure with status 1, not a usage error.
    EXPECT_EQ(None.ExitCode, 1);
    EXPECT_TRUE(None.Err.contains("no readings"));
    // A zero window, a reserve that is not a number, --window with no value, an unknown option and
    // a stray argument each give status 2, even on the empty folder, so options are checked before
    // the missing readings end the run.
    for (const QStringList& Bad :
         {QStringList{QStringLiteral("--window"), QStringLiteral("0")},
          QStringList{QStringLiteral("--reserve"), QStringLiteral("x")},
          QStringList{QStringLiteral("--window")}, QStringList{QStringLiteral("--bogus")},
          QStringList{QStringLiteral("file")}}) {
        const TProgramRun R =
            RunCli(QStringList{QStringLiteral("forecast"), QStringLiteral("--folder"), Empty.path()} + Bad);
        EXPECT_EQ(R.ExitCode, 2) << Bad.join(u' ').toStdString();
    }
}

// A device or a folder given as the outdoor file is refused at once, not read.
TEST(CliForecastUsage, OutdoorFileThatIsNoFile) {
    QTemporaryDir Empty;
    // The folder is empty too, so the message check is what tells this refusal apart from the
    // missing readings, which also end with status 1.
    for (const QString& Outdoor : {QStringLiteral("/dev/zero"), Empty.path()}) {
        const TProgramRun R = RunCli({QStringLiteral("forecast"), QStringLiteral("--folder"), Empty.path(),
                                      QStringLiteral("--outdoor"), Outdoor});
        EXPECT_EQ(R.ExitCode, 1) << Outdoor.toStdString();
        EXPECT_TRUE(R.Err.contains("not a regular file")) << R.Err.toStdString();
    }
}

} // namespace
