/*
 * Runs the command-line tool as a separate process and checks its decode, history and version
 * output against the same data loaded in this process. The fixture saves a synthetic download
 * through the normal save path under a fixed clock, then loads it back, so each test holds a
 * TTolvikStream to compare every JSON field with. Tests run the tool on that file or folder and
 * parse its standard output as JSON or text. Exit codes are checked throughout: 0 on success, 1
 * when a file cannot be decoded, and 2 for usage errors, which print exactly one line on standard
 * error and nothing on standard output.
 */
#include "app/TFilePlaces.h"
#include "data/TCompressedLines.h"
#include "data/TDownloadFiles.h"
#include "data/TSettingsSummary.h"
#include "support/TDownloadBytes.h"
#include "support/TProgramRun.h"
#include "support/TTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

using TRun = TProgramRun;

// Starts the tool built at TOLVIK_CLI_PATH with a timeout argument of 30000. The environment
// defaults to this process's own, so a test can override a variable such as XDG_DATA_HOME for a
// single run.
TRun RunCli(const QStringList& Arguments,
            const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment()) {
    return RunProgram(QStringLiteral(TOLVIK_CLI_PATH), Arguments, 30000, Environment);
}

// A download with every kind of setting and a few readings, some not kept.
QStringList SampleBytes() {
    // Each pair is a byte index and its value, in a list 5000 entries long. The currency pair {14,
    // 2} is the one that later makes the decode test expect the euro sign.
    QStringList Bytes =
        SettingsBlock({{5, 1}, {14, 2}, {15, 1}, {16, 1}, {17, 1}, {18, 1}, {21, 3}, {39, 4}, {40, 9}}, 5000);
    SetWord(Bytes, 6, 150);
    SetWord(Bytes, 8, 100);
    SetWord(Bytes, 10, 250);
    // Word 12 is set to 1500, which the history test reads back as the shown tank volume.
    SetWord(Bytes, 12, 1500);
    // Writes eight words at 22, 24, …, 36 with values 4000, 4011, …, 4077. The decode test expects
    // all eight back in the fuelCosts array.
    for (int K = 0; K < 8; ++K)
        SetWord(Bytes, 22 + 2 * K, 4000 + 11 * K);
    // These become six day records. The decode test expects day 2 (all zeros) and day 4 to be
    // dropped, which leaves four readings.
    const int Readings[][3] = {{102, 35, 200}, {0, 0, 0},    {101, 0x70 | 1, 17},
                               {150, 0, 5},    {41, 300, 0}, {99, 0xF5, 240}};
    for (int D = 0; D < 6; ++D)
        SetReading(Bytes, D + 1, Readings[D][0], Readings[D][1], Readings[D][2]);
    // Blanks every entry from 668 to the end, so only the settings and the six readings carry
    // data.
    for (int I = 668; I < 5000; ++I)
        Bytes[I] = QString();
    return Bytes;
}

// Uses exact equality, doubles included, so the tool's JSON numbers must round-trip to the
// in-process values. The date is checked as the ISO date of the local date-time built from
// ReadingDate, and dayCount is checked as ReadingDate's raw 64-bit value.
void ExpectReading(const QJsonObject& J, const TTolvikDayRecord& R) {
    EXPECT_EQ(J[u"dayIndex"].toInt(), R.DayIndex);
    EXPECT_EQ(J[u"dayCount"].toInteger(), static_cast<qint64>(R.ReadingDate));
    EXPECT_EQ(J[u"date"].toString(), QDateTimeFromDateTime(R.ReadingDate).date().toString(Qt::ISODate));
    EXPECT_EQ(J[u"tempF"].toDouble(), R.TempF);
    EXPECT_EQ(J[u"tempC"].toDouble(), R.TempC);
    EXPECT_EQ(J[u"fuelPrice"].toInt(), R.FuelPrice);
    EXPECT_EQ(J[u"level"].toDouble(), R.Level);
    EXPECT_EQ(J[u"litres"].toDouble(), R.Litres);
}

// Holds a scratch program folder for each test. SetUp fails the test early if its temporary
// directory could not be made.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    // Saves the sample as the download would, and loads it back here.
    QString SaveSample(const QDateTime& Time, TTolvikStream& Loaded) {
        // While Clock is alive the save takes Time as "now". That is why the decode test can
        // expect downloadTime to equal the time passed in here.
        TFixedClock Clock(Time);
        TTolvikStream Download;
        Download.ByteValues = SampleBytes();
        // The checks here use EXPECT, so a failed save is reported but the method still returns,
        // with an empty path.
        const std::optional<QString> Path = Download.SaveByteFile();
        EXPECT_TRUE(Path.has_value());
        TCleanLogs LoadLogs;
        EXPECT_TRUE(Loaded.LoadByteFile(*Path));
        return Path.value_or(QString());
    }

    // Members are built in declaration order. Dir is a reference into Folder, so Folder must stay
    // declared before it.
    TScratchProgramFolder Folder;
    QTemporaryDir& Dir = Folder.Dir;
    TCleanLogs Logs;
};

} // namespace

TEST_F(CliTest, DecodeJsonReproducesTheSavedDataSet) {
    TTolvikStream S;
    const QString Path = SaveSample(QDateTime(QDate(2010, 1, 5), QTime(9, 30)), S);
    // One file given to decode yields a JSON array holding one object for that file.
    const TRun Run = RunCli({QStringLiteral("decode"), QStringLiteral("--json"), Path});
    // Standard error is printed on failure so the tool's own message shows in the test log.
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err.toStdString();
    QJsonParseError Error;
    const QJsonDocument Doc = QJsonDocument::fromJson(Run.Out, &Error);
    ASSERT_EQ(Error.error, QJsonParseError::NoError) << Run.Out.toStdString();
    ASSERT_TRUE(Doc.isArray());
    ASSERT_EQ(Doc.array().size(), 1);
    const QJsonObject J = Doc.array()[0].toObject();
    EXPECT_EQ(J[u"file"].toString(), Path);
    EXPECT_EQ(J[u"downloadTime"].toString(), u"2010-01-05T09:30:00"_qs);
    EXPECT_TRUE(J[u"decoded"].toBool());

    const QJsonObject Settings = J[u"settings"].toObject();
    EXPECT_EQ(Settings[u"currencySymbol"].toString(), S.CurrencySymbol());
    EXPECT_EQ(Settings[u"units"].toString(), S.UnitsText());
    EXPECT_EQ(Settings[u"currentFuelCost"].toInt(), S.CurrentFuelCost());
    EXPECT_EQ(Settings[u"liquidType"].toString(), S.LiquidTypeText());
    EXPECT_EQ(Settings[u"co2PerLitre"].toDouble(), S.Co2PerLitre());
    EXPECT_EQ(Settings[u"tankType"].toString(), S.TankTypeLetter());
    EXPECT_EQ(Settings[u"tankTypeText"].toString(), S.TankTypeText());
    EXPECT_EQ(Settings[u"tankHeight"].toInt(), S.TankHeight());
    EXPECT_EQ(Settings[u"tankWidth"].toInt(), S.TankWidth());
    EXPECT_EQ(Settings[u"tankLength"].toInt(), S.TankLength());
    EXPECT_EQ(Settings[u"tankVolume"].toInt(), S.TankVolume());
    EXPECT_EQ(Settings[u"sensorOffset"].toInt(), S.SensorOffset());
    EXPECT_EQ(Settings[u"outletHeight"].toInt(), S.OutletHeight());
    EXPECT_EQ(Settings[u"buzzerEnabled"].toBool(), S.BuzzerEnabled());
    EXPECT_EQ(Settings[u"setupComplete"].toBool(), S.SetupComplete());
    EXPECT_EQ(Settings[u"readingStartSlot"].toInt(), S.ReadingStartSlot());
    const QJsonArray Costs = Settings[u"fuelCosts"].toArray();
    ASSERT_EQ(Costs.size(), 8);
    for (int K = 0; K < 8; ++K)
        EXPECT_EQ(Costs[K].toInt(), S.FuelCost(K));
    // Checks the loaded stream itself, so the field comparisons above cannot pass just by agreeing
    // on a wrong currency.
    EXPECT_EQ(S.CurrencySymbol(), u"\u20AC"_qs);

    QStringList Summary;
    for (const QJsonValue& V : J[u"summary"].toArray())
        Summary << V.toString();
    // The summary must match SettingsSummaryLines line for line and in the same order.
    EXPECT_EQ(Summary, SettingsSummaryLines(S));

    const QJsonArray Readings = J[u"readings"].toArray();
    // Requiring the same count as the loaded records lets the loop below pair the readings by
    // index.
    ASSERT_EQ(Readings.size(), static_cast<qsizetype>(S.DayRecords().size()));
    ASSERT_EQ(Readings.size(), 4); // day 2 empty, day 4 too warm
    for (qsizetype I = 0; I < Readings.size(); ++I)
        ExpectReading(Readings[I].toObject(), *S.DayRecords()[static_cast<size_t>(I)].Record);

    // Exactly two status lines are expected: the six records found, then the file's bare name
    // without its folder.
    EXPECT_EQ(J[u"status"].toArray(),
              (QJsonArray{u"6 records added"_qs, u"Loaded data file:"_qs + FileNameOnly(Path)}));
    // A clean decode leaves debug empty. The failure test below shows it filled with the byte
    // error.
    EXPECT_TRUE(J[u"debug"].toArray().isEmpty());
}

// Download times in these cases are taken from the file name rather than the save clock: the
// source is saved at 2010-01-05 09:30, yet a copy named b201003280130.dat must report
// 2010-03-28T01:30:00. That local time does not exist in London, and it must still be printed
// unchanged.
TEST_F(CliTest, JsonDatesDoNotDependOnTheClockChanges) {
    // Downloads at 01:30 on the morning London's clocks go forward, and on the day
    // after Sao Paulo's midnight was skipped.
    struct TCase {
        const char* Zone;
        const char* File;
        const char* DownloadTime;
        const char* FirstDate;
    };
    const TCase Cases[] = {
        {"Europe/London", "b201003280130.dat", "2010-03-28T01:30:00", "2010-03-27"},
        {"America/Sao_Paulo", "b201010181000.dat", "2010-10-18T10:00:00", "2010-10-17"},
    };
    TTolvikStream S;
    const QString Saved = SaveSample(QDateTime(QDate(2010, 1, 5), QTime(9, 30)), S);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Zone);
        // Each copy goes into Dir under a name carrying the case's download time.
        const QString Path = Dir.filePath(QString::fromLatin1(C.File));
        ASSERT_TRUE(QFile::copy(Saved, Path));
        // The override lives in the loop body, so each zone ends before the next case starts.
        TTimeZoneOverride Zone(C.Zone);
        const TRun Run = RunCli({QStringLiteral("decode"), QStringLiteral("--json"), Path});
        ASSERT_EQ(Run.ExitCode, 0) << Run.Err.toStdString();
        const QJsonObject J = QJsonDocument::fromJson(Run.Out).array()[0].toObject();
        EXPECT_EQ(J[u"downloadTime"].toString(), QString::fromLatin1(C.DownloadTime));
        const QJsonObject First = J[u"readings"].toArray()[0].toObject();
        EXPECT_EQ(First[u"dayIndex"].toInt(), 1);
        // Day 1 falls on the day before the download. In Sao Paulo that day, 2010-10-17, is the
        // one whose midnight was skipped.
        EXPECT_EQ(First[u"date"].toString(), QString::fromLatin1(C.FirstDate));
    }
}

TEST_F(CliTest, DecodeFailuresAndUsageErrors) {
    QStringList Bytes = SampleBytes();
    // A non-numeric value at byte 12 must fail the decode. The debug output names both the byte
    // index and the bad value.
    Bytes[12] = QStringLiteral("x");
    QDir().mkpath(DataFolder());
    // The file is written directly with SaveCompressedLines, bypassing the stream's save, so an
    // undecodable value can reach disk.
    const QString Bad = DataFolder() + QStringLiteral("b201001051430.dat");
    ASSERT_TRUE(SaveCompressedLines(Bytes, Bad));
    const TRun Run = RunCli({QStringLiteral("decode"), QStringLiteral("--json"), Bad});
    EXPECT_EQ(Run.ExitCode, 1);
    const QJsonObject J = QJsonDocument::fromJson(Run.Out).array()[0].toObject();
    EXPECT_FALSE(J[u"decoded"].toBool());
    EXPECT_EQ(J[u"debug"].toArray(), QJsonArray{u"There was a problem reading byte 12 value:x"_qs});
    EXPECT_EQ(J[u"status"].toArray().last().toString(), u"Error loading file:b201001051430.dat"_qs);
    // Besides the JSON on standard output, a human-readable error also goes to standard error.
    EXPECT_TRUE(Run.Err.contains("There was a problem loading the following data file:"));

    // In order, the cases are: no arguments, an unknown command, decode without a file, an unknown
    // option, a file that was never created, --folder without a value, and a folder that does not
    // exist. A missing file counts as a usage error (exit 2), not a load failure (exit 1).
    const QStringList Usage[] = {
        {},
        {QStringLiteral("nothing")},
        {QStringLiteral("decode")},
        {QStringLiteral("decode"), QStringLiteral("--fast"), Bad},
        {QStringLiteral("decode"), Dir.filePath(QStringLiteral("b201001051431.dat"))},
        {QStringLiteral("history"), QStringLiteral("--folder")},
        {QStringLiteral("history"), QStringLiteral("--folder"), Dir.filePath(u"none"_qs)}};
    for (const QStringList& Arguments : Usage) {
        const TRun U = RunCli(Arguments);
        EXPECT_EQ(U.ExitCode, 2) << Arguments.join(u' ').toStdString();
        EXPECT_EQ(U.Err.count('\n'), 1) << U.Err.toStdString();
        EXPECT_TRUE(U.Out.isEmpty());
    }
}

// A folder that cannot be written: the tool reads and names the user's data folder, as
// the program does, and lists the downloads of both.
TEST_F(CliTest, HistoryOfAReadOnlyFolderAlsoListsTheUsersDownloads) {
    TTolvikStream Loaded;
    const QString Beside = SaveSample(QDateTime(QDate(2010, 1, 5), QTime(15, 0)), Loaded);
    QTemporaryDir Home;
    // The tool is expected to find the user's data folder under XDG_DATA_HOME, which is set for
    // the run below.
    const QString UserData = Home.filePath(QStringLiteral("Brisquay Systems/Tolvik Zelmo/data/"));
    ASSERT_TRUE(QDir().mkpath(UserData));
    // A second copy of the sample, named for 2010-01-07 15:00, is placed in the user's folder.
    ASSERT_TRUE(QFile::copy(Beside, UserData + QStringLiteral("b201001071500.dat")));
    // The old permissions are kept so they can be restored; otherwise QTemporaryDir could not
    // remove the folder afterwards.
    const QFileDevice::Permissions Rights = QFile::permissions(Dir.path());
    ASSERT_TRUE(QFile::setPermissions(Dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Write permission bits do not stop root, so the test can only run when the folder really
    // refuses new files.
    if (FolderTakesNewFiles(Dir.path())) {
        QFile::setPermissions(Dir.path(), Rights);
        GTEST_SKIP() << "a read-only folder still takes files for this user (root)";
    }
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QStringLiteral("XDG_DATA_HOME"), Home.path());
    const TRun Run = RunCli({QStringLiteral("history"), QStringLiteral("--folder"), Dir.path()}, Environment);
    // Permissions are restored before any assertion, so a failing ASSERT cannot leave the folder
    // unremovable.
    QFile::setPermissions(Dir.path(), Rights);
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err.toStdString();
    const QString Out = QString::fromUtf8(Run.Out);
    // The output must name the user's folder, count 2 files, and list the file beside the folder
    // before the user's file.
    EXPECT_TRUE(Out.startsWith(QStringLiteral("Data folder: ") + UserData + QStringLiteral("\nFiles: 2\n") +
                               Beside + u'\n' + UserData + QStringLiteral("b201001071500.dat\n")))
        << Run.Out.toStdString();
}

TEST_F(CliTest, VersionIsTheProjectVersion) {
    const TRun Run = RunCli({QStringLiteral("--version")});
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err.toStdString();
    // TOLVIK_PROJECT_VERSION is a string literal joined at compile time, so the tool must print
    // exactly that text and a newline.
    EXPECT_EQ(Run.Out, QByteArray("tolvik-zelmo-cli " TOLVIK_PROJECT_VERSION "\n"));
    EXPECT_TRUE(Run.Err.isEmpty());
    const TRun Help = RunCli({QStringLiteral("--help")});
    EXPECT_TRUE(Help.Out.contains("  tolvik-zelmo-cli --version\n"));
}

TEST_F(CliTest, HistoryJsonMergesTheFolder) {
    TTolvikStream First;
    TTolvikStream Second;
    const QString PathA = SaveSample(QDateTime(QDate(2010, 1, 5), QTime(15, 0)), First);
    const QString PathB = SaveSample(QDateTime(QDate(2010, 1, 7), QTime(15, 0)), Second);
    const TRun Run =
        RunCli({QStringLiteral("history"), QStringLiteral("--json"), QStringLiteral("--folder"), Dir.path()});
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err.toStdString();
    const QJsonObject J = QJsonDocument::fromJson(Run.Out).object();
    EXPECT_EQ(J[u"files"].toArray(), (QJsonArray{PathA, PathB}));
    const QJsonObject Shown = J[u"shown"].toObject();
    EXPECT_EQ(Shown[u"currencySymbol"].toString(), u"\u20AC"_qs);
    // The fuel cost comes from the second (later) download, even though its values were saved from
    // the same bytes as the first.
    EXPECT_EQ(Shown[u"fuelCost"].toDouble(), Second.CurrentFuelCost());
    EXPECT_EQ(Shown[u"tankVolume"].toInt(), 1500);

    // First-listed wins each day it covers; the later download adds its newer days.
    std::map<qint64, std::pair<const TTolvikDayRecord*, QString>> Days;
    // emplace leaves an existing key untouched. Visiting First and then Second therefore lets the
    // earlier download keep each shared day, while the later one adds only its newer days. The map
    // also orders the days by ReadingDate, which is the order the tool's readings are checked in.
    for (const auto& [Stream, Path] : {std::pair{&First, PathA}, std::pair{&Second, PathB}})
        for (const TDayRecordEntry& E : Stream->DayRecords())
            Days.emplace(static_cast<qint64>(E.Record->ReadingDate), std::pair{E.Record.get(), Path});
    const QJsonArray Readings = J[u"readings"].toArray();
    ASSERT_EQ(Readings.size(), static_cast<qsizetype>(Days.size()));
    qsizetype I = 0;
    for (const auto& [Day, Entry] : Days) {
        const QJsonObject R = Readings[I++].toObject();
        ExpectReading(R, *Entry.first);
        // source must name the file that supplied that particular day.
        EXPECT_EQ(R[u"source"].toString(), Entry.second);
    }
}
