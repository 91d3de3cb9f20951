/*
 * Exercises the tool's export command and compares its output bytes with
 * ExportFileBytes(ExportLines(...)) built in this process from the same folder. RunExport sets
 * LC_ALL, so number and date text follow the locale, and it can cap file size with a shell ulimit
 * to force write failures. The fixture saves downloads under fixed clocks and loads them as the
 * program does through TDownloadHistory. Expected bytes are then built from TExportChoices set to
 * match the command-line flags. Tests cover field order, delimiters, ranges given either way
 * round, decimal commas read back by Python's csv module, the currency of the last download,
 * failed writes that leave existing files untouched, usage errors, and writing into a folder that
 * takes no new files.
 */
#include "app/TFilePlaces.h"
#include "app/TNumberText.h"
#include "data/TDownloadHistory.h"
#include "data/TExportLines.h"
#include "data/TExportReadings.h"
#include "support/TDownloadBytes.h"
#include "support/TExportSupport.h"
#include "support/TProgramRun.h"
#include "support/TTestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The path of the built tool, shared by every run in this file.
const QString Cli = QStringLiteral(TOLVIK_CLI_PATH);

// Runs the tool with the given locale (as LC_ALL) and, when Limit is set, a shell's
// file size limit of Limit blocks (0: no file may grow at all).
TProgramRun RunExport(const QStringList& Arguments, const QString& Locale = QStringLiteral("en_GB.UTF-8"),
                      int Limit = -1) {
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("LC_ALL"), Locale);
    const QStringList Full = QStringList{QStringLiteral("export")} + Arguments;
    // With no limit the tool runs directly.
    if (Limit < 0)
        return RunProgram(Cli, Full, 30000, Env);
    // The tool runs under /bin/sh. trap '' XFSZ ignores the file-size signal, so writing past the
    // limit fails with an error instead of killing the process. ulimit -f sets the limit, and exec
    // "$0" "$@" replaces the shell with the tool, which becomes $0 while Full supplies its
    // arguments.
    return RunProgram(QStringLiteral("/bin/sh"),
                      QStringList{QStringLiteral("-c"),
                                  QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" \"$@\"").arg(Limit),
                                  Cli} +
                          Full,
                      30000, Env);
}

// A download with a tank, a currency and eight readings with fractional temperatures.
QStringList DownloadBytes(int Currency) {
    // The list is 700 entries long, and the currency byte at 14 comes from the caller.
    QStringList Bytes =
        SettingsBlock({{5, 1}, {14, Currency}, {15, 0}, {16, 0}, {17, 1}, {18, 1}, {21, 0}}, 700);
    SetWord(Bytes, 6, 150);
    SetWord(Bytes, 8, 100);
    SetWord(Bytes, 10, 250);
    SetWord(Bytes, 12, 1500);
    // Only the first fuel-cost word is set.
    SetWord(Bytes, 22, 4437);
    for (int D = 1; D <= 8; ++D)
        SetReading(Bytes, D, 95 + D, 0, 40 + 13 * D);
    // Blanks everything from 674 to the end, past the eight readings.
    for (int I = 650 + 3 * 8; I < Bytes.size(); ++I)
        Bytes[I] = QString();
    return Bytes;
}

class CliExportTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    void SaveDownload(const QDateTime& Time, int Currency) {
        TFixedClock Clock(Time);
        TTolvikStream Download;
        Download.ByteValues = DownloadBytes(Currency);
        ASSERT_TRUE(Download.SaveByteFile().has_value());
    }
    // The history of the folder as the program loads it.
    QList<TTolvikDayRecord> Loaded(QString* Currency = nullptr) {
        TDayCollection Days;
        TDownloadHistory History(Days);
        History.LoadDataInfo(DataFolder());
        History.LoadAll([&](const TTolvikStream& S, const QString&, bool) {
            if (Currency)
                *Currency = S.CurrencySymbol();
        });
        return ExportReadings(Days);
    }
    QByteArray Expected(const TExportChoices& C,
                        const QLocale& Locale = QLocale(QLocale::English, QLocale::UnitedKingdom)) {
        QString Currency;
        const QList<TTolvikDayRecord> Readings = Loaded(&Currency);
        // Expected bytes come from the same line builder and file encoder as the export, using the
        // given locale.
        return ExportFileBytes(ExportLines(Readings, C, Currency, Locale));
    }
    // Every run points --folder at the fixture's scratch folder.
    QStringList Args(QStringList More) const {
        return QStringList{QStringLiteral("--folder"), Dir.path()} + More;
    }
    QString Target(const char* Name = "out.csv") const { return Dir.filePath(QString::fromLatin1(Name)); }

    TScratchProgramFolder Folder;
    QTemporaryDir& Dir = Folder.Dir;
    TCleanLogs Logs;
};

// The file read back as a spreadsheet would, by Python's csv module.
QList<QStringList> ReadCsv(const QString& Path, const QString& Delimiter) {
    QProcess P;
    P.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import csv, json, sys\n"
                        "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                        "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2], strict=True))))\n"),
         Path, Delimiter});
    P.waitForFinished(30000);
    QList<QStringList> Rows;
    for (const QJsonValue& Row : QJsonDocument::fromJson(P.readAllStandardOutput()).array()) {
        QStringList Cells;
        for (const QJsonValue& Cell : Row.toArray())
            Cells << Cell.toString();
        Rows << Cells;
    }
    return Rows;
}

QString DecimalComma(double Value) {
    return QString::number(Value, 'g', 15).replace(u'.', u',');
}

} // namespace

TEST_F(CliExportTest, DefaultsGoToStandardOutputAsTheWizardWritesThem) {
    SaveDownload(QDateTime(QDate(2010, 3, 10), QTime(9, 30)), 1);
    const TProgramRun Run = RunExport(Args({}));
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err.toStdString();
    EXPECT_EQ(Run.Out, Expected(TExportChoices()));
    // By default the fields are reading number, date and oil volume. Reading 1 is the oldest: with
    // the download on 10 March, the eighth day back is 2/3/2010 in en_GB d/m/yyyy form.
    EXPECT_TRUE(Run.Out.startsWith("Reading No.,Estimated Date,Oil Volume\r\n1,2/3/2010,"));
    EXPECT_TRUE(Run.Out.endsWith("\r\n"));
    // Nine CRLFs means the header plus eight rows. The matching count of '\n' shows there are no
    // bare line feeds.
    EXPECT_EQ(Run.Out.count("\r\n"), 9);
    EXPECT_EQ(Run.Out.count('\n'), 9);
}

TEST_F(CliExportTest, EveryOptionReachesTheFile) {
    SaveDownload(QDateTime(QDate(2010, 3, 10), QTime(9, 30)), 2);
    TExportChoices C;
    C.Value = C.Temperature = true;
    C.Fahrenheit = true;
    C.Delimiter = TExportDelimiter::Pipe;
    C.HeaderRow = false;
    // The command line gives the range as 5:2. The expected choices hold it as 2 to 5, so a
    // reversed range is reordered.
    C.Range = TExportRange::ByReadingNumber;
    C.FromReading = 2;
    C.ToReading = 5;
    const TProgramRun Run =
        RunExport(Args({u"--fields"_qs, u"temperature,value,volume,date,reading"_qs, u"--temperature"_qs,
                        u"f"_qs, u"--delimiter"_qs, u"pipe"_qs, u"--no-header"_qs, u"--readings"_qs,
                        u"5:2"_qs, u"--output"_qs, Target()}));
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err.toStdString();
    EXPECT_TRUE(Run.Out.isEmpty());
    const QByteArray Bytes = FileBytes(Target());
    EXPECT_EQ(Bytes, Expected(C));
    // The rows start with reading and date even though --fields lists them last. Columns keep a
    // fixed order whatever order the fields are named in.
    EXPECT_TRUE(Bytes.startsWith("2|3/3/2010|")) << Bytes.toStdString();
    // Four rows (readings 2 to 5) each hold one value cell after a pipe.
    EXPECT_EQ(Bytes.count("|\x80"), 4); // the euro sign in Windows-1252

    // Tab, with the fields in another order, and reading numbers kept within 1..N.
    C = TExportChoices();
    C.ReadingNo = C.OilVolume = false;
    C.Temperature = true;
    C.Delimiter = TExportDelimiter::Tab;
    const TProgramRun Tab = RunExport(Args({u"--fields"_qs, u"temperature,date"_qs, u"--delimiter"_qs,
                                            u"tab"_qs, u"--readings"_qs, u"0:99"_qs}));
    ASSERT_EQ(Tab.ExitCode, 0) << Tab.Err.toStdString();
    EXPECT_EQ(Tab.Out, Expected(C));
    EXPECT_TRUE(Tab.Out.startsWith("Estimated Date\tRoom Temperature (C)\r\n"));
}

TEST_F(CliExportTest, DateRangeEitherWayRound) {
    SaveDownload(QDateTime(QDate(2010, 3, 10), QTime(9, 30)), 1);
    // 3 to 5 March are readings 2 to 4, so three rows plus the header.
    const TProgramRun Forwards = RunExport(Args({u"--dates"_qs, u"2010-03-03:2010-03-05"_qs}));
    const TProgramRun Backwards = RunExport(Args({u"--dates"_qs, u"2010-03-05:2010-03-03"_qs}));
    ASSERT_EQ(Forwards.ExitCode, 0) << Forwards.Err.toStdString();
    EXPECT_EQ(Forwards.Out, Backwards.Out);
    const QList<QStringList> Rows = [&] {
        QList<QStringList> R;
        for (const QByteArray& Line : Forwards.Out.split('\n'))
            if (!Line.isEmpty())
                R << QString::fromLatin1(Line.chopped(1)).split(u',');
        return R;
    }();
    ASSERT_EQ(Rows.size(), 4);
    EXPECT_EQ(Rows[1].mid(0, 2), (QStringList{u"2"_qs, u"3/3/2010"_qs}));
    EXPECT_EQ(Rows[3].mid(0, 2), (QStringList{u"4"_qs, u"5/3/2010"_qs}));

    // No reading in range: the header alone.
    const TProgramRun None = RunExport(Args({u"--dates"_qs, u"2011-01-01:2011-01-31"_qs}));
    EXPECT_EQ(None.ExitCode, 0);
    // An empty date range still exits 0 and writes only the header.
    EXPECT_EQ(None.Out, QByteArray("Reading No.,Estimated Date,Oil Volume\r\n"));
}

TEST_F(CliExportTest, DecimalCommasAreQuotedAndColumnsLineUp) {
    SaveDownload(QDateTime(QDate(2010, 3, 10), QTime(9, 30)), 1);
    // Under a German locale, values written with a decimal comma are quoted so they do not split
    // into extra columns.
    const TProgramRun Run = RunExport(
        Args({u"--fields"_qs, u"reading,date,volume,value,temperature"_qs, u"--output"_qs, Target()}),
        QStringLiteral("de_DE.UTF-8"));
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err.toStdString();
    const QLocale German(QLocale::German, QLocale::Germany);
    TExportChoices C;
    C.Value = C.Temperature = true;
    EXPECT_EQ(FileBytes(Target()), Expected(C, German));
    // Currency 1 gives the pound sign, byte A3 in Windows-1252. It opens a quoted value cell.
    EXPECT_TRUE(FileBytes(Target()).contains(",\"\xA3")) << FileBytes(Target()).toStdString();

    const QList<TTolvikDayRecord> Readings = Loaded();
    const QList<QStringList> Rows = ReadCsv(Target(), QStringLiteral(","));
    ASSERT_EQ(Rows.size(), Readings.size() + 1);
    EXPECT_EQ(Rows[0], (QStringList{u"Reading No."_qs, u"Estimated Date"_qs, u"Oil Volume"_qs,
                                    u"Value of Oil"_qs, u"Room Temperature (C)"_qs}));
    for (qsizetype I = 0; I < Readings.size(); ++I) {
        const TTolvikDayRecord& R = Readings[I];
        SCOPED_TRACE(I);
        ASSERT_EQ(Rows[I + 1].size(), 5);
        EXPECT_EQ(Rows[I + 1][0], QString::number(I + 1));
        EXPECT_EQ(Rows[I + 1][1], ExportDateText(R.ReadingDate, German));
        // Worked: a value is FuelPrice × Litres, rounded half to even, divided by 100 and written
        // with a decimal comma after the pound sign.
        EXPECT_EQ(Rows[I + 1][3], u"\u00A3"_qs + DecimalComma(RoundHalfEven(R.FuelPrice * R.Litres) / 100));
        EXPECT_EQ(Rows[I + 1][4], DecimalComma(R.TempC));
    }
}

TEST_F(CliExportTest, TheLastDownloadsCurrencyIsShown) {
    SaveDownload(QDateTime(QDate(2010, 3, 10), QTime(9, 30)), 2);
    SaveDownload(QDateTime(QDate(2010, 3, 12), QTime(9, 30)), 1);
    const TProgramRun Run = RunExport(Args({u"--fields"_qs, u"value"_qs, u"--no-header"_qs}));
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err.toStdString();
    EXPECT_EQ(Run.Out.count("\xA3"), 10); // eight days each, two of them new in the later download
    // The earlier euro download's days are shown in pounds too, because the last download's
    // currency applies to every row.
    EXPECT_FALSE(Run.Out.contains("\x80"));
}

TEST_F(CliExportTest, NoReadingsAndUnwritableFiles) {
    // With no downloads saved yet, the export fails with exit 1 and the exact message, and creates
    // no file.
    const TProgramRun Empty = RunExport(Args({u"--output"_qs, Target()}));
    EXPECT_EQ(Empty.ExitCode, 1);
    EXPECT_EQ(Empty.Err, QByteArray("tolvik-zelmo-cli: No data could be found to export.\n"));
    EXPECT_FALSE(QFile::exists(Target()));

    SaveDownload(QDateTime(QDate(2010, 3, 10), QTime(9, 30)), 1);
    const QByteArray Old("keep me\r\n");
    ASSERT_TRUE(WriteBytes(Target(), Old));
    // A limit of 0 blocks all file growth. The write must fail without changing the old file or
    // leaving any other file, hidden or not, in the folder.
    const TProgramRun Full = RunExport(Args({u"--output"_qs, Target()}), QStringLiteral("en_GB.UTF-8"), 0);
    EXPECT_EQ(Full.ExitCode, 1);
    EXPECT_TRUE(Full.Err.startsWith("tolvik-zelmo-cli: Cannot write file ")) << Full.Err.toStdString();
    EXPECT_EQ(Full.Err.count('\n'), 1);
    EXPECT_EQ(FileBytes(Target()), Old);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"out.csv"_qs});

    // An output folder that does not exist gives exit 1 and a single error line.
    const TProgramRun Missing = RunExport(Args({u"--output"_qs, Dir.filePath(u"no/such/out.csv"_qs)}));
    EXPECT_EQ(Missing.ExitCode, 1);
    EXPECT_EQ(Missing.Err.count('\n'), 1);
}

TEST_F(CliExportTest, BadUsage) {
    SaveDownload(QDateTime(QDate(2010, 3, 10), QTime(9, 30)), 1);
    const struct {
        QStringList Arguments;
        const char* Message;
    } Cases[] = {
        {{u"--fields"_qs, u""_qs}, "choose at least one field"},
        {{u"--fields"_qs, u","_qs}, "choose at least one field"},
        {{u"--fields"_qs, u"reading,price"_qs}, "unknown field: price"},
        {{u"--temperature"_qs, u"k"_qs}, "--temperature"},
        {{u"--delimiter"_qs, u"semicolon"_qs}, "--delimiter"},
        {{u"--dates"_qs, u"2010-03-01:2010-03-05"_qs, u"--readings"_qs, u"1:2"_qs}, "not both"},
        {{u"--dates"_qs, u"2010-02-30:2010-03-05"_qs}, "--dates"},
        {{u"--dates"_qs, u"1/3/2010:5/3/2010"_qs}, "--dates"},
        {{u"--readings"_qs, u"1-3"_qs}, "--readings"},
        {{u"--readings"_qs, u"a:3"_qs}, "--readings"},
        {{u"--output"_qs}, "--output"},
        {{u"--json"_qs}, "unknown option"},
        {{u"file.csv"_qs}, "no operands"},
    };
    // Each bad case must give exit 2, a message containing its key text, and no output on standard
    // output.
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Arguments.join(u' ').toStdString());
        const TProgramRun Run = RunExport(Args(C.Arguments));
        EXPECT_EQ(Run.ExitCode, 2);
        EXPECT_TRUE(Run.Err.contains(C.Message)) << Run.Err.toStdString();
        EXPECT_TRUE(Run.Out.isEmpty());
    }
}

// Where the user may change the file but not make one in its folder, the file is written
// in place; a new file there is refused in plain words. Root makes files anywhere, so
// then the tool runs as an unprivileged user.
TEST_F(CliExportTest, AFileInAFolderThatTakesNoNewFilesIsWrittenInPlace) {
    SaveDownload(QDateTime(QDate(2010, 3, 10), QTime(9, 30)), 1);
    QTemporaryDir Out;
    QTemporaryDir Home;
    const QString File = Out.filePath(u"out.csv"_qs);
    ASSERT_TRUE(WriteBytes(File, "old\r\n"));
    QStringList Command{Cli};
    // Write bits do not bind root. Running as root therefore switches to uid and gid 65534, with
    // the folders at 0755 so that user can read them but not create files, and the file at 0666 so
    // it can still be changed. Otherwise the output folder is simply made 0555.
    if (geteuid() == 0) {
        if (!QFile::exists(u"/usr/bin/setpriv"_qs))
            GTEST_SKIP() << "no setpriv to run the tool as another user";
        Command = QStringList{u"/usr/bin/setpriv"_qs, u"--reuid=65534"_qs, u"--regid=65534"_qs,
                              u"--clear-groups"_qs, Cli};
        for (const QString& Place : {Dir.path(), DataFolder(), Out.path()})
            ASSERT_EQ(chmod(QFile::encodeName(Place).constData(), 0755), 0);
        ASSERT_EQ(chmod(QFile::encodeName(File).constData(), 0666), 0);
    } else {
        ASSERT_EQ(chmod(QFile::encodeName(Out.path()).constData(), 0555), 0);
    }
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(u"LC_ALL"_qs, u"en_GB.UTF-8"_qs);
    Env.insert(u"XDG_DATA_HOME"_qs, Home.path());
    // Runs the command with the export arguments, the locale, and a private XDG_DATA_HOME.
    const auto Run = [&](const QString& Target) {
        return RunProgram(Command.first(),
                          Command.mid(1) + QStringList{u"export"_qs} + Args({u"--output"_qs, Target}), 30000,
                          Env);
    };
    const TProgramRun InPlace = Run(File);
    const TProgramRun New = Run(Out.filePath(u"new.csv"_qs));
    // Owner write is given back so QTemporaryDir can remove the folder. This happens before any
    // assertion, which could end the test.
    chmod(QFile::encodeName(Out.path()).constData(), 0700);

    ASSERT_EQ(InPlace.ExitCode, 0) << InPlace.Err.toStdString();
    EXPECT_EQ(FileBytes(File), Expected(TExportChoices()));
    EXPECT_EQ(New.ExitCode, 1);
    // Creating a new file in that folder must fail with a message ending in ". permission denied",
    // and out.csv must remain the only file there.
    EXPECT_TRUE(New.Err.endsWith(". permission denied\n")) << New.Err.toStdString();
    EXPECT_EQ(QDir(Out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"out.csv"_qs});
}
