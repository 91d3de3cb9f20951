/*
 * Checks the tool's stats and chart commands against the chart statistics computed in this process
 * over the same folder. The fixture saves one download of twenty falling readings, fixed at
 * 2010-03-01 09:30, into a scratch program folder. Json runs "stats --json --folder" on it with
 * extra arguments and parses the result as an object. Tests compare span, footer, totals, axis and
 * points with ComputeChartStatistics, and check the range and view options. They also cover usage
 * errors (exit 2), empty folders (exit 1), and chart images written at the requested format and
 * size, with sizes below 300x200 refused.
 */
#include "app/TFilePlaces.h"
#include "data/TChartReadings.h"
#include "data/TChartStatistics.h"
#include "data/TDownloadHistory.h"
#include "support/TDownloadBytes.h"
#include "support/TProgramRun.h"
#include "support/TTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Uses RunProgram's default timeout and environment.
TProgramRun RunCli(const QStringList& Arguments) {
    return RunProgram(QStringLiteral(TOLVIK_CLI_PATH), Arguments);
}

// Twenty days of falling oil at two prices, one of them too warm to count for the span.
QStringList FallingBytes() {
    // The same settings pairs as the decode sample without its last two, making a 5000-entry list.
    QStringList Bytes = SettingsBlock({{5, 1}, {14, 2}, {15, 1}, {16, 1}, {17, 1}, {18, 1}, {21, 3}}, 5000);
    SetWord(Bytes, 6, 150);
    SetWord(Bytes, 8, 100);
    SetWord(Bytes, 10, 250);
    SetWord(Bytes, 12, 1500);
    for (int K = 0; K < 8; ++K)
        SetWord(Bytes, 22 + 2 * K, 40 + 5 * K);
    for (int D = 1; D <= 20; ++D) {
        // Worked values: day 1 gives 400 + 19 × 25 = 875, day 19 gives 425 and day 20 gives 400.
        // Day 10 adds 300, making 950, a rise partway down. Days 1 to 7 use slot 1 and the rest
        // slot 0. The slot is packed into the high four bits of the second value, above the
        // level's high byte, and the third value holds the level's low eight bits. For 875 these
        // are 3 and 107.
        const int Level = 400 + (20 - D) * 25 + (D == 10 ? 300 : 0);
        const int Slot = D < 8 ? 1 : 0;
        // Day 20 takes 170 as its first value. The stats test expects this reading to be left out
        // as too warm.
        SetReading(Bytes, D, D == 20 ? 170 : 70 + D, (Slot << 4) | (Level >> 8), Level & 0xFF);
    }
    // 650 + 3 × 20 = 710, so everything past the twenty readings is blank.
    for (int I = 650 + 3 * 20; I < 5000; ++I)
        Bytes[I] = QString();
    return Bytes;
}

class CliChartTest : public ::testing::Test {
protected:
    // Only the file saved here lives in the scratch folder. Its download date of 1 March puts day
    // 1 on 28 February and day 19 on 10 February.
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        TFixedClock Clock(QDateTime(QDate(2010, 3, 1), QTime(9, 30)));
        TTolvikStream Download;
        Download.ByteValues = FallingBytes();
        ASSERT_TRUE(Download.SaveByteFile());
    }
    // Each call prepends the stats command, JSON output and this folder. A non-zero exit is
    // reported without stopping the test, and whatever parses (an empty object if nothing does) is
    // returned.
    QJsonObject Json(const QStringList& Arguments) {
        const TProgramRun Run = RunCli(QStringList{QStringLiteral("stats"), QStringLiteral("--json"),
                                                   QStringLiteral("--folder"), Dir.path()} +
                                       Arguments);
        EXPECT_EQ(Run.ExitCode, 0) << Run.Err.toStdString();
        return QJsonDocument::fromJson(Run.Out).object();
    }

    TScratchProgramFolder Folder;
    QTemporaryDir& Dir = Folder.Dir;
    TCleanLogs Logs;
};

TEST_F(CliChartTest, StatsJsonIsThePagesPass) {
    const QJsonObject J = Json({});
    // The same pass in this process, over the history loaded the same way.
    TDownloadHistory History;
    // Loads the folder the same way the tool does, so the expected statistics use identical days
    // and shown values.
    History.LoadDataInfo(DataFolder());
    TShownValues Shown;
    // The callback runs for each loaded stream and folds its settings into Shown.
    History.LoadAll([&](const TTolvikStream& S, const QString&, bool) { KeepShownValues(Shown, S); });
    const TDayCollectionReadings Readings(History.Days());
    const auto Span = SpanOfReadings(Readings);
    ASSERT_TRUE(Span);
    const TChartStatistics S = ComputeChartStatistics(Readings, *Span, TChartView::Litres, Shown);

    // Worked: with the download on 1 March, day 19 falls on 10 February. Day 20 (9 February) is
    // too warm, so the span starts at day 19.
    EXPECT_EQ(J[u"first"].toString(), u"2010-02-10"_qs); // day 19: day 20 is too warm
    EXPECT_EQ(J[u"last"].toString(), u"2010-02-28"_qs);
    EXPECT_EQ(J[u"span"].toString(), u"Data available for 10 February 2010 to 28 February 2010"_qs);
    EXPECT_EQ(J[u"footer"].toArray(), QJsonArray::fromStringList(S.FooterLines(Shown.ShownCurrencySymbol)));
    EXPECT_TRUE(
        J[u"footer"].toArray()[0].toString().startsWith(u"between 10 February and 28 February,2010"_qs));
    EXPECT_GT(S.Used, 0);
    EXPECT_DOUBLE_EQ(J[u"used"].toDouble(), S.Used);
    EXPECT_DOUBLE_EQ(J[u"spend"].toDouble(), S.Spend);
    // For this sample's settings, CO2 is checked as exactly 2.45 per litre used.
    EXPECT_DOUBLE_EQ(J[u"co2"].toDouble(), 2.45 * S.Used);
    EXPECT_EQ(J[u"averageTemp"].toDouble(), S.AverageTemp());
    // Nineteen points cover days 1 to 19, one per day.
    EXPECT_EQ(J[u"count"].toInt(), 19);
    const QJsonObject Axis = J[u"axis"].toObject();
    EXPECT_EQ(Axis[u"title"].toString(), u"Litres in tank"_qs);
    EXPECT_EQ(Axis[u"format"].toString(), u"#,##0.###"_qs);
    EXPECT_EQ(Axis[u"minimum"].toDouble(), 0);
    // In the litres view the axis runs from zero to the shown tank volume.
    EXPECT_EQ(Axis[u"maximum"].toDouble(), Shown.ShownTankVolume);
    const QJsonArray Points = J[u"points"].toArray();
    ASSERT_EQ(Points.size(), 19);
    for (qsizetype I = 0; I < Points.size(); ++I) {
        EXPECT_EQ(Points[I][u"value"].toDouble(), S.Points[size_t(I)].Value);
        EXPECT_EQ(Points[I][u"tempC"].toDouble(), S.Points[size_t(I)].TempC);
    }
    EXPECT_EQ(Points[0][u"date"].toString(), u"2010-02-10"_qs);
}

TEST_F(CliChartTest, StatsRangeAndViews) {
    // --from is later than --to here. The tool swaps them, so 20 to 25 February inclusive gives 6
    // points.
    const QJsonObject Swapped =
        Json({QStringLiteral("--from"), QStringLiteral("2010-02-25"), QStringLiteral("--to"),
              QStringLiteral("2010-02-20"), QStringLiteral("--view"), QStringLiteral("value")});
    EXPECT_EQ(Swapped[u"first"].toString(), u"2010-02-20"_qs);
    EXPECT_EQ(Swapped[u"last"].toString(), u"2010-02-25"_qs);
    EXPECT_EQ(Swapped[u"count"].toInt(), 6);
    EXPECT_EQ(Swapped[u"axis"][u"title"].toString(), u"Average value of oil in tank"_qs);
    // The value view sets no fixed bounds, so both axis limits come out as JSON null.
    EXPECT_TRUE(Swapped[u"axis"][u"minimum"].isNull());
    EXPECT_TRUE(Swapped[u"axis"][u"maximum"].isNull());
    const QJsonObject Co2 = Json({QStringLiteral("--view"), QStringLiteral("co2")});
    EXPECT_EQ(Co2[u"axis"][u"title"].toString(), u"CO2 (kgs)"_qs);
    // The first point has no earlier reading to fall from, so its CO2 is zero.
    EXPECT_EQ(Co2[u"points"][0][u"value"].toDouble(), 0); // no fall before the first reading
}

TEST_F(CliChartTest, BadUsageAndNoReadings) {
    // In order: --from without --to, --to without --from, an unknown view, 31 February, chart
    // without --output, an output extension it will not write, and a size with no height. Each
    // must give exit 2 even though no folder is named.
    const QStringList Bad[] = {
        {QStringLiteral("stats"), QStringLiteral("--from"), QStringLiteral("2010-02-01")},
        {QStringLiteral("stats"), QStringLiteral("--to"), QStringLiteral("2010-02-01")},
        {QStringLiteral("stats"), QStringLiteral("--view"), QStringLiteral("gallons")},
        {QStringLiteral("stats"), QStringLiteral("--from"), QStringLiteral("2010-02-31"),
         QStringLiteral("--to"), QStringLiteral("2010-03-01")},
        {QStringLiteral("chart")},
        {QStringLiteral("chart"), QStringLiteral("--output"), QStringLiteral("a.gif")},
        {QStringLiteral("chart"), QStringLiteral("--output"), QStringLiteral("a.png"),
         QStringLiteral("--size"), QStringLiteral("12x")},
    };
    for (const QStringList& Arguments : Bad)
        EXPECT_EQ(RunCli(Arguments).ExitCode, 2) << Arguments.join(u' ').toStdString();
    // A folder with no downloads is not a usage error: each command gives exit 1 with one line on
    // standard error.
    QTemporaryDir Empty;
    const QStringList NoReadings[] = {
        {QStringLiteral("stats"), QStringLiteral("--folder"), Empty.path()},
        {QStringLiteral("chart"), QStringLiteral("--folder"), Empty.path(), QStringLiteral("--output"),
         Empty.filePath(QStringLiteral("c.png"))},
    };
    for (const QStringList& Arguments : NoReadings) {
        const TProgramRun Run = RunCli(Arguments);
        EXPECT_EQ(Run.ExitCode, 1) << Arguments.join(u' ').toStdString();
        EXPECT_EQ(Run.Err.count('\n'), 1) << Run.Err.toStdString();
    }
    // A failed chart must not leave a partial image behind.
    EXPECT_FALSE(QFile::exists(Empty.filePath(QStringLiteral("c.png"))));
}

TEST_F(CliChartTest, ChartWritesThePicture) {
    const QString Png = Dir.filePath(QStringLiteral("chart.png"));
    TProgramRun Run = RunCli(
        {QStringLiteral("chart"), QStringLiteral("--folder"), Dir.path(), QStringLiteral("--output"), Png});
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err.toStdString();
    // With no --size the picture is 791x382, and its format follows the file's extension.
    EXPECT_EQ(QImageReader(Png).size(), QSize(791, 382));
    EXPECT_EQ(QImageReader(Png).format(), "png");

    const QString Bmp = Dir.filePath(QStringLiteral("chart.bmp"));
    Run = RunCli({QStringLiteral("chart"), QStringLiteral("--folder"), Dir.path(), QStringLiteral("--output"),
                  Bmp, QStringLiteral("--size"), QStringLiteral("640x360"), QStringLiteral("--view"),
                  QStringLiteral("co2")});
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err.toStdString();
    EXPECT_EQ(QImageReader(Bmp).size(), QSize(640, 360));
    EXPECT_EQ(QImageReader(Bmp).format(), "bmp");

    // A folder that is not there: a message, and nothing written.
    const QString Missing = Dir.filePath(QStringLiteral("no/such/chart.png"));
    Run = RunCli({QStringLiteral("chart"), QStringLiteral("--folder"), Dir.path(), QStringLiteral("--output"),
                  Missing});
    // An output path whose folder is missing fails with exit 1, not 2, and writes nothing.
    EXPECT_EQ(Run.ExitCode, 1);
    EXPECT_FALSE(Run.Err.isEmpty());
    EXPECT_FALSE(QFile::exists(Missing));
}

TEST_F(CliChartTest, ChartSizeIsNoSmallerThanTheWindowsChart) {
    // The cases are width 299, height 199, both under the limit, and a negative width. Each is
    // refused with exit 2 before any file is written.
    for (const char* Size : {"299x200", "300x199", "100x100", "-300x200"}) {
        const QString Png = Dir.filePath(QStringLiteral("small.png"));
        const TProgramRun Run =
            RunCli({QStringLiteral("chart"), QStringLiteral("--folder"), Dir.path(),
                    QStringLiteral("--output"), Png, QStringLiteral("--size"), QString::fromLatin1(Size)});
        EXPECT_EQ(Run.ExitCode, 2) << Size;
        EXPECT_TRUE(Run.Err.contains("smaller than the chart's smallest size, 300x200"))
            << Run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(Png)) << Size;
    }
    // Exactly 300x200 is accepted, so the lower limit is inclusive.
    const QString Png = Dir.filePath(QStringLiteral("smallest.png"));
    const TProgramRun Run =
        RunCli({QStringLiteral("chart"), QStringLiteral("--folder"), Dir.path(), QStringLiteral("--output"),
                Png, QStringLiteral("--size"), QStringLiteral("300x200")});
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err.toStdString();
    EXPECT_EQ(QImageReader(Png).size(), QSize(300, 200));
}

// A monitor set up afresh: its download has no readings, yet the chart of a range gets
// its axis and footer as any range without readings does.
TEST(CliChartFresh, ADownloadWithoutReadingsShowsAnEmptyRange) {
    // Uses its own scratch folder rather than the fixture, so the falling readings saved by the
    // fixture are absent.
    TScratchProgramFolder Folder;
    TCleanLogs Logs;
    {
        // Clock and Download are scoped so they end before the tool runs.
        TFixedClock Clock(QDateTime(QDate(2010, 3, 1), QTime(9, 30)));
        TTolvikStream Download;
        Download.ByteValues = FallingBytes();
        // Blanks everything from 650 on, so the download holds settings but no readings.
        for (qsizetype I = 650; I < Download.ByteValues.size(); ++I)
            Download.ByteValues[I] = QString();
        ASSERT_TRUE(Download.SaveByteFile());
    }
    const TProgramRun Run =
        RunCli({QStringLiteral("stats"), QStringLiteral("--json"), QStringLiteral("--folder"),
                Folder.Dir.path(), QStringLiteral("--from"), QStringLiteral("2010-02-01"),
                QStringLiteral("--to"), QStringLiteral("2010-02-28")});
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err.toStdString();
    const QJsonObject J = QJsonDocument::fromJson(Run.Out).object();
    EXPECT_EQ(J[u"count"].toInt(), 0);
    // With no readings, the footer's dates come from --from and --to.
    EXPECT_EQ(J[u"footer"][0].toString(), u"between 1 February and 28 February,2010"_qs);
    const QString Statistics = J[u"footer"][1].toString();
    // Only the two ends of the statistics line are checked, since the spend text between them
    // depends on the currency formatting.
    EXPECT_TRUE(Statistics.startsWith(u"Estimated Litres used: 0, Spend: "_qs)) << Statistics.toStdString();
    EXPECT_TRUE(Statistics.endsWith(u"0, CO2: 0, Avg. Room Temp: 0\u00B0C"_qs)) << Statistics.toStdString();
    EXPECT_EQ(J[u"axis"][u"title"].toString(), u"Litres in tank"_qs);
}

} // namespace
