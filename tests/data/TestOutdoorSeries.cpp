/*
 * Tests reading outdoor mean temperatures from CSV into a date-keyed series, and how that series
 * is kept in a file and read back. It also covers heating degree days below a base temperature and
 * the Outlook settings kept in their own section of config.ini. Last, it checks the import that
 * merges a source CSV into the kept file and writes a text report.
 */
#include "app/TSafeFile.h"
#include "data/TMemIni.h"
#include "data/TOutdoorSeries.h"
#include "data/TOutlookSettings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(OutdoorCsv, HeaderBlankAndBadLinesAreHandled) {
    const TOutdoorImport Import = ParseOutdoorCsv("date,mean temperature\r\n"
                                                  "2026-01-01,4.5\r\n"
                                                  "\r\n"
                                                  "2026-01-02;3,25\r\n"
                                                  "yesterday,7\r\n"
                                                  "2026-01-03,-1\n"
                                                  "2026-01-04,warm\n");
    EXPECT_EQ(Import.Series.size(), 3u);
    EXPECT_DOUBLE_EQ(Import.Series.at(QDate(2026, 1, 1)), 4.5);
    EXPECT_DOUBLE_EQ(Import.Series.at(QDate(2026, 1, 2)), 3.25);
    EXPECT_DOUBLE_EQ(Import.Series.at(QDate(2026, 1, 3)), -1);
    ASSERT_EQ(Import.Problems.size(), 2);
    EXPECT_TRUE(Import.Problems[0].startsWith(QStringLiteral("Line 5: ")))
        << Import.Problems[0].toStdString();
    EXPECT_TRUE(Import.Problems[1].startsWith(QStringLiteral("Line 7: ")));
}

TEST(OutdoorCsv, AFirstLineWithADateIsNoHeader) {
    // A date in the first line makes it data, so its bad value is reported rather than skipped as
    // a header.
    const TOutdoorImport Import = ParseOutdoorCsv("2026-01-01,x\n2026-01-02,1\n");
    EXPECT_EQ(Import.Series.size(), 1u);
    EXPECT_EQ(Import.Problems.size(), 1);
}

TEST(OutdoorCsv, KeptFileReadsBack) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("outdoor.csv"));
    const TOutdoorSeries Series{{QDate(2026, 2, 1), -3.5}, {QDate(2026, 2, 2), 0.1}};
    ASSERT_TRUE(WriteFileSafely(Path, OutdoorCsv(Series)));
    // The series written by OutdoorCsv reads back equal. A missing file gives an empty series, not
    // an error.
    EXPECT_EQ(LoadOutdoorSeries(Path), Series);
    EXPECT_TRUE(LoadOutdoorSeries(Dir.filePath(QStringLiteral("missing.csv"))).empty());
}

TEST(OutdoorCsv, DegreeDaysBelowTheBaseOnly) {
    // The base is 15.5: the mean at or above it gives 0, and -4.5 gives 15.5 - (-4.5) = 20.
    EXPECT_DOUBLE_EQ(HeatingDegreeDays(15.5), 0);
    EXPECT_DOUBLE_EQ(HeatingDegreeDays(20), 0);
    EXPECT_DOUBLE_EQ(HeatingDegreeDays(-4.5), 20);
}

TEST(OutlookSettings, KeptInItsOwnSectionOfConfigIni) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("config.ini"));
    TMemIni Port;
    Port.WriteString(QStringLiteral("General"), QStringLiteral("Port"), QStringLiteral("COM4"));
    ASSERT_TRUE(WriteIniFile(Port, Path));

    TOutlookSettings Settings;
    Settings.Load(Path);
    // Without an Outlook section the defaults are a 25 % reserve and a 30-day window.
    EXPECT_EQ(Settings.ReservePercent(), 25);
    EXPECT_EQ(Settings.WindowDays(), 30);
    QSignalSpy Changed(&Settings, &TOutlookSettings::Changed);
    // Setting the same value twice signals Changed only once. Clamping 1000 to MaxWindowDays is
    // still a change, so there are two signals in all.
    Settings.SetReservePercent(20);
    Settings.SetReservePercent(20);
    Settings.SetWindowDays(1000); // kept within range
    EXPECT_EQ(Changed.count(), 2);
    EXPECT_EQ(Settings.WindowDays(), TOutlookSettings::MaxWindowDays);
    // Saving adds the Outlook section, and General/Port, written earlier, must survive the
    // rewrite.
    ASSERT_TRUE(Settings.Save(TKeptFile(Path)));

    const TMemIni Written = ReadIniFile(Path);
    EXPECT_EQ(Written.ReadString(QStringLiteral("General"), QStringLiteral("Port")), QStringLiteral("COM4"));
    EXPECT_EQ(Written.ReadInteger(QStringLiteral("Outlook"), QStringLiteral("ReservePercent"), 0), 20);
    TOutlookSettings Again;
    Again.Load(Path);
    EXPECT_EQ(Again.ReservePercent(), 20);
    EXPECT_EQ(Again.WindowDays(), TOutlookSettings::MaxWindowDays);
}

} // namespace

namespace {

TEST(OutdoorImport, MergesIntoTheKeptFileAndReports) {
    QTemporaryDir Dir;
    const QString Kept = Dir.filePath(QStringLiteral("outdoor.csv"));
    ASSERT_TRUE(WriteFileSafely(Kept, OutdoorCsv({{QDate(2026, 1, 1), 1}, {QDate(2026, 1, 2), 2}})));
    const QString Source = Dir.filePath(QStringLiteral("new.csv"));
    ASSERT_TRUE(WriteFileSafely(Source, "date,mean\n2026-01-02,5\n\nbad line\n2026-01-03,6\n"));

    // Kept has 1 and 2 January and the source gives 2 and 3 January. The source's value 5 replaces
    // the kept 2, and the result holds three days.
    const TOutdoorImportReport Report = ImportOutdoorTemperatures(Source, TKeptFile(Kept));
    EXPECT_TRUE(Report.Imported);
    EXPECT_TRUE(Report.Text.startsWith(
        QStringLiteral("Read 2 days of outdoor temperatures, 2026-01-02 to 2026-01-03")))
        << Report.Text.toStdString();
    EXPECT_TRUE(Report.Text.contains(QStringLiteral("Line 4: ")));
    EXPECT_EQ(LoadOutdoorSeries(Kept),
              (TOutdoorSeries{{QDate(2026, 1, 1), 1}, {QDate(2026, 1, 2), 5}, {QDate(2026, 1, 3), 6}}));
}

TEST(OutdoorImport, NothingUsableLeavesTheKeptFileAlone) {
    QTemporaryDir Dir;
    const QString Kept = Dir.filePath(QStringLiteral("outdoor.csv"));
    const QString Source = Dir.filePath(QStringLiteral("new.csv"));
    ASSERT_TRUE(WriteFileSafely(Source, "just,words\nmore,words\n"));
    const TOutdoorImportReport Report = ImportOutdoorTemperatures(Source, TKeptFile(Kept));
    EXPECT_FALSE(Report.Imported);
    EXPECT_TRUE(Report.Text.contains(QStringLiteral("No outdoor temperatures")));
    // With no usable row the kept file is never created. A missing source is likewise not
    // imported.
    EXPECT_FALSE(QFile::exists(Kept));
    EXPECT_FALSE(
        ImportOutdoorTemperatures(Dir.filePath(QStringLiteral("missing.csv")), TKeptFile(Kept)).Imported);
}

} // namespace
