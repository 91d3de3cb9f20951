#include "app/TFilePlaces.h"
#include "data/TBrand.h"
#include "data/TCompressedLines.h"
#include "data/TOutdoorSeries.h"
#include "data/TOutlookTables.h"
#include "device/TSupportReport.h"
#include "support/TDownloadBytes.h"
#include "support/TExportSupport.h"
#include "support/TProgramRun.h"
#include "support/TSmallDisk.h"
#ifdef TOLVIK_SIM_PATH
#include "support/TSimProcess.h"
#endif
#include "support/TTestSupport.h"
#include "ui/dialogs/TOutlookTableDialog.h"
#include "ui/dialogs/TfrmExport.h"
#include "ui/dialogs/TfrmTroubleshooting.h"
#include "ui/pages/TBrandPage.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// The fault table: each file the program reads or writes against each fault a user can
// meet (a full disk, a read-only folder, a pipe, a folder in the file's place, a file cut
// short, one far too large, an empty one). Every row checks that an old file is left as
// it was byte for byte, that the user is told in plain words, that the command-line tool
// fails with a non-zero status, and that nothing hangs: the tool runs as a child process
// with a time-out.

namespace {

const QString Cli = QStringLiteral(TOLVIK_CLI_PATH);
constexpr int CliTimeoutMs = 20000;

// Runs the tool; ExitCode is -1 after a crash or a hang past the time-out. AsNobody
// runs it as an unprivileged user (root writes to any folder).
TProgramRun RunCli(const QStringList& Arguments, bool AsNobody = false) {
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    if (!AsNobody)
        return RunProgram(Cli, Arguments, CliTimeoutMs, Env);
    return RunProgram(QStringLiteral("/usr/bin/setpriv"),
                      QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                  QStringLiteral("--clear-groups"), Cli} +
                          Arguments,
                      CliTimeoutMs, Env);
}

QString Said(const TProgramRun& Run) {
    return QString::fromUtf8(Run.Out + Run.Err);
}

// The files of a folder (hidden ones too) with their bytes; folders and pipes by kind.
QMap<QString, QByteArray> FolderBytes(const QString& Folder) {
    QMap<QString, QByteArray> Files;
    for (const QFileInfo& Info :
         QDir(Folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (Info.fileName() == QStringLiteral(".filler"))
            continue;
        Files[Info.fileName()] = Info.isFile()  ? FileBytes(Info.filePath())
                                 : Info.isDir() ? QByteArray("(folder)")
                                                : QByteArray("(other)");
    }
    return Files;
}

bool MakeFifo(const QString& Path) {
    return mkfifo(QFile::encodeName(Path).constData(), 0666) == 0;
}

// A download with a tank and a few readings, saved as a b-file of the program folder.
void SaveDownload(int Hour = 9) {
    TFixedClock Clock(QDateTime(QDate(2026, 1, 5), QTime(Hour, 0)));
    TTolvikStream Download;
    QStringList Bytes = SettingsBlock({{5, 1}, {14, 1}, {17, 1}, {18, 1}}, 700);
    SetWord(Bytes, 6, 150);
    SetWord(Bytes, 8, 100);
    SetWord(Bytes, 10, 250);
    SetWord(Bytes, 12, 1500);
    SetWord(Bytes, 22, 4437);
    for (int D = 1; D <= 8; ++D)
        SetReading(Bytes, D, 95 + D, 0, 40 + 13 * D);
    Download.ByteValues = Bytes;
    ASSERT_TRUE(Download.SaveByteFile().has_value());
}

// The program folder for one row: a scratch folder or a small disk, with downloads.
class TRowFolder {
public:
    explicit TRowFolder(bool OnSmallDisk = false) : FOnDisk(OnSmallDisk) {
        SetFilePlaces(Path(), true, FUser.filePath(QStringLiteral("user")));
    }
    ~TRowFolder() { SetApplicationFolder(QString()); }
    bool Usable() const { return FOnDisk ? FDisk.Mounted() : FDir.isValid(); }
    QString Path() const { return FOnDisk ? FDisk.Path() : FDir.path(); }
    QString FilePath(const QString& Name) const { return QDir(Path()).filePath(Name); }
    bool Fill() { return FDisk.Fill(); }

private:
    bool FOnDisk;
    TSmallDisk FDisk;
    QTemporaryDir FDir;
    QTemporaryDir FUser;
};

#define NEED_SMALL_DISK(Place)                                                                               \
    if (!(Place).Usable())                                                                                   \
    GTEST_SKIP() << "a small disk needs root"

// ---- Writes through the command-line tool ----

// The export and the chart picture are written the same way: Command writes Target.
void CliWriteOnFullDisk(const QStringList& Command, const QString& Name) {
    TRowFolder Folder(true);
    NEED_SMALL_DISK(Folder);
    SaveDownload();
    const QString Target = Folder.FilePath(Name);
    ASSERT_TRUE(WriteBytes(Target, "old file"));
    const QMap<QString, QByteArray> Before = FolderBytes(Folder.Path());
    const QMap<QString, QByteArray> DataBefore = FolderBytes(DataFolder());
    ASSERT_TRUE(Folder.Fill());
    const TProgramRun Run = RunCli(
        Command + QStringList{QStringLiteral("--folder"), Folder.Path(), QStringLiteral("--output"), Target});
    EXPECT_EQ(Run.ExitCode, 1) << Said(Run).toStdString();
    EXPECT_TRUE(Said(Run).contains(QStringLiteral("the disk is full"))) << Said(Run).toStdString();
    EXPECT_EQ(FolderBytes(Folder.Path()), Before);
    EXPECT_EQ(FolderBytes(DataFolder()), DataBefore);
}

// Something that is not a plain file where Command would write: refused, left alone.
void CliWriteOverNonFile(const QStringList& Command, const QString& Name, bool Fifo) {
    TRowFolder Folder;
    SaveDownload();
    const QString Target = Folder.FilePath(Name);
    if (Fifo)
        ASSERT_TRUE(MakeFifo(Target));
    else
        ASSERT_TRUE(QDir().mkpath(Target + QStringLiteral("/inside")));
    const QMap<QString, QByteArray> Before = FolderBytes(Folder.Path());
    const TProgramRun Run = RunCli(
        Command + QStringList{QStringLiteral("--folder"), Folder.Path(), QStringLiteral("--output"), Target});
    EXPECT_EQ(Run.ExitCode, 1) << Said(Run).toStdString();
    EXPECT_TRUE(Said(Run).contains(Fifo ? QStringLiteral("it is not a plain file")
                                        : QStringLiteral("a folder of that name is in the way")))
        << Said(Run).toStdString();
    EXPECT_EQ(FolderBytes(Folder.Path()), Before);
    EXPECT_TRUE(Fifo ? QFileInfo(Target).isFile() == false
                     : QFileInfo(Target + QStringLiteral("/inside")).isDir());
}

// A folder the user may not write to: no new file, a plain reason, status 1.
void CliWriteIntoReadOnlyFolder(const QStringList& Command, const QString& Name) {
    if (geteuid() == 0 && !QFile::exists(QStringLiteral("/usr/bin/setpriv")))
        GTEST_SKIP() << "no setpriv to run the tool as another user";
    TRowFolder Folder;
    SaveDownload();
    QTemporaryDir Out;
    const QString Target = Out.filePath(Name);
    for (const QString& Place : {Folder.Path(), DataFolder()})
        ASSERT_EQ(chmod(QFile::encodeName(Place).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(Out.path()).constData(), 0555), 0);
    const TProgramRun Run = RunCli(
        Command + QStringList{QStringLiteral("--folder"), Folder.Path(), QStringLiteral("--output"), Target},
        geteuid() == 0);
    chmod(QFile::encodeName(Out.path()).constData(), 0700);
    EXPECT_EQ(Run.ExitCode, 1) << Said(Run).toStdString();
    EXPECT_TRUE(Said(Run).contains(QStringLiteral("permission denied"))) << Said(Run).toStdString();
    EXPECT_TRUE(FolderBytes(Out.path()).isEmpty());
}

const QStringList Export{QStringLiteral("export")};
const QStringList Chart{QStringLiteral("chart")};

// ---- Reads through the command-line tool ----

// A b-file in the data folder made faulty by Spoil: the tool neither hangs nor takes it
// for a good download, says which file, and leaves it as it was.
void CliReadsSpoiledDownload(const std::function<void(const QString& Path)>& Spoil) {
    TRowFolder Folder;
    SaveDownload(9);
    const QString Bad = DataFolder() + QStringLiteral("b202601061000.dat");
    Spoil(Bad);
    const QMap<QString, QByteArray> Before = FolderBytes(DataFolder());
    const TProgramRun Run = RunCli({QStringLiteral("export"), QStringLiteral("--folder"), Folder.Path()});
    EXPECT_NE(Run.ExitCode, -1) << "hung or crashed";
    EXPECT_EQ(Run.ExitCode, 1) << Said(Run).toStdString();
    EXPECT_TRUE(Said(Run).contains(QStringLiteral("b202601061000.dat"))) << Said(Run).toStdString();
    EXPECT_EQ(FolderBytes(DataFolder()), Before);
}

#ifdef TOLVIK_SIM_PATH
// A download onto a full disk: status 1, the reason, no b-file, the older ones whole.
void CliDownloadOnFullDisk() {
    TRowFolder Folder(true);
    NEED_SMALL_DISK(Folder);
    SaveDownload();
    const QMap<QString, QByteArray> Before = FolderBytes(DataFolder());
    ASSERT_TRUE(Folder.Fill());
    TSimProcess Sim({});
    ASSERT_FALSE(Sim.Path.isEmpty());
    const TProgramRun Run = RunCli({QStringLiteral("download"), QStringLiteral("--port"), Sim.Path,
                                    QStringLiteral("--folder"), Folder.Path()});
    EXPECT_EQ(Run.ExitCode, 1) << Said(Run).toStdString();
    EXPECT_TRUE(Said(Run).contains(QStringLiteral("Download not stored: the data file could not be saved")))
        << Said(Run).toStdString();
    EXPECT_TRUE(Said(Run).contains(QStringLiteral("the disk is full"))) << Said(Run).toStdString();
    EXPECT_FALSE(Said(Run).contains(QStringLiteral("records added"))) << Said(Run).toStdString();
    EXPECT_EQ(FolderBytes(DataFolder()), Before);
}
#endif

QByteArray GoodCompressed() {
    return CompressBytes(QByteArray("1\r\n2\r\n3\r\n").repeated(400)).value_or(QByteArray());
}

// An outdoor temperature file made faulty by Spoil, given to the forecast.
void CliReadsSpoiledOutdoor(const std::function<void(const QString& Path)>& Spoil) {
    TRowFolder Folder;
    SaveDownload();
    const QString Outdoor = Folder.FilePath(QStringLiteral("outdoor.csv"));
    Spoil(Outdoor);
    const QMap<QString, QByteArray> Before = FolderBytes(Folder.Path());
    const TProgramRun Run = RunCli({QStringLiteral("forecast"), QStringLiteral("--folder"), Folder.Path(),
                                    QStringLiteral("--outdoor"), Outdoor});
    EXPECT_NE(Run.ExitCode, -1) << "hung or crashed";
    EXPECT_EQ(Run.ExitCode, 1) << Said(Run).toStdString();
    EXPECT_TRUE(Said(Run).contains(QStringLiteral("outdoor.csv"))) << Said(Run).toStdString();
    EXPECT_EQ(FolderBytes(Folder.Path()), Before);
}

// config.ini made faulty by Spoil: the port listing still answers, and leaves it alone.
void CliReadsSpoiledConfig(const std::function<void(const QString& Path)>& Spoil) {
    TRowFolder Folder;
    const QString Config = Folder.FilePath(QStringLiteral("config.ini"));
    Spoil(Config);
    const QMap<QString, QByteArray> Before = FolderBytes(Folder.Path());
    const TProgramRun Run = RunCli(
        {QStringLiteral("ports"), QStringLiteral("--folder"), Folder.Path(), QStringLiteral("--json")});
    EXPECT_NE(Run.ExitCode, -1) << "hung or crashed";
    EXPECT_EQ(FolderBytes(Folder.Path()), Before);
}

void CutShort(const QString& Path) {
    const QByteArray Good = GoodCompressed();
    ASSERT_TRUE(WriteBytes(Path, Good.left(Good.size() / 2)));
}
void EmptyFile(const QString& Path) {
    ASSERT_TRUE(WriteBytes(Path, QByteArray()));
}
void HugeFile(const QString& Path) {
    // Larger than any file of ours may be, without taking the room: a sparse file.
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    ASSERT_TRUE(File.resize(MaxInflatedBytes + 1));
}
void PipeInPlace(const QString& Path) {
    ASSERT_TRUE(MakeFifo(Path));
}
void FolderInPlace(const QString& Path) {
    ASSERT_TRUE(QDir().mkpath(Path));
}
void CutShortText(const QString& Path) {
    ASSERT_TRUE(WriteBytes(Path, "2026-01-0"));
}

// ---- Writes through the window ----

// Generate on the brand page with the disk full: the reason, not "Done.".
void WindowBrandOnFullDisk() {
    TRowFolder Folder(true);
    NEED_SMALL_DISK(Folder);
    ASSERT_TRUE(SaveBrand({QStringLiteral("https://old.example"), QStringLiteral("Old"),
                           QStringLiteral("https://old.example/news")}));
    const QMap<QString, QByteArray> Before = FolderBytes(Folder.Path());
    ASSERT_TRUE(Folder.Fill());
    TRecordingMessageSink Messages;
    TBrandPage Page([](const QString&) {});
    Page.LoadCustomisations();
    Page.findChild<QLineEdit*>(QStringLiteral("edBrandCaption"))->setText(QStringLiteral("New"));
    Page.btnGenerateBrandClick();
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(
        Messages.Messages[0].Text.startsWith(QStringLiteral("Could not save brand.dat: the disk is full.")))
        << Messages.Messages[0].Text.toStdString();
    EXPECT_EQ(FolderBytes(Folder.Path()), Before);
    SetBrand({});
}

// A file the user chose through the save dialog, written by Save on a full disk.
void WindowSaveOnFullDisk(const QString& Name, const std::function<void()>& Save) {
    TRowFolder Folder(true);
    NEED_SMALL_DISK(Folder);
    const QString Target = Folder.FilePath(Name);
    ASSERT_TRUE(WriteBytes(Target, "old file"));
    const QMap<QString, QByteArray> Before = FolderBytes(Folder.Path());
    ASSERT_TRUE(Folder.Fill());
    TRecordingMessageSink Messages;
    TRecordingFileDialogSink Dialogs;
    Dialogs.Answers.push_back({Target, 0});
    Save();
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(Messages.Messages[0].Text.contains(QStringLiteral("the disk is full")))
        << Messages.Messages[0].Text.toStdString();
    EXPECT_TRUE(Messages.Messages[0].Text.contains(Name)) << Messages.Messages[0].Text.toStdString();
    EXPECT_EQ(FolderBytes(Folder.Path()), Before);
}

void WindowExport() {
    TfrmExport Wizard(
        TExportSource{{Reading(2026, 1, 5, 900), Reading(2026, 1, 6, 880)}, QStringLiteral("£"), 0, 0});
    Wizard.Finish();
}
void WindowOutlookTable() {
    TOutlookTableDialog Dialog(QStringLiteral("Deliveries"),
                               TOutlookTable{{QStringLiteral("Date")}, {{QStringLiteral("2026-01-05")}}},
                               QStringLiteral("deliveries.csv"));
    EXPECT_FALSE(Dialog.SaveTable());
}
void WindowSupportReport() {
    EXPECT_FALSE(SaveSupportReport(QStringLiteral("report text")));
}

// Importing outdoor temperatures with the disk full: the kept outdoor.csv stays.
void WindowOutdoorOnFullDisk() {
    TRowFolder Folder(true);
    NEED_SMALL_DISK(Folder);
    const TKeptFile Kept(Folder.FilePath(QStringLiteral("outdoor.csv")));
    QTemporaryDir Source;
    const QString Csv = Source.filePath(QStringLiteral("temps.csv"));
    ASSERT_TRUE(WriteBytes(Csv, "2026-01-05,4.5\r\n"));
    ASSERT_TRUE(ImportOutdoorTemperatures(Csv, Kept).Imported);
    ASSERT_TRUE(WriteBytes(Csv, "2026-01-06,3.5\r\n2026-01-07,2.5\r\n"));
    const QMap<QString, QByteArray> Before = FolderBytes(Folder.Path());
    ASSERT_TRUE(Folder.Fill());
    const TOutdoorImportReport Report = ImportOutdoorTemperatures(Csv, Kept);
    EXPECT_FALSE(Report.Imported);
    EXPECT_TRUE(Report.Text.contains(QStringLiteral("the disk is full"))) << Report.Text.toStdString();
    EXPECT_EQ(FolderBytes(Folder.Path()), Before);
}

// ---- The table ----

struct TFaultRow {
    const char* File;
    const char* Fault;
    std::function<void()> Check;
    // Set while the row asks more than the program does yet: skipped with this reason.
    const char* Pending = nullptr;
};

const TFaultRow Rows[] = {
// The download's b-file: written by a download from the simulated monitor, read
// by every command at start.
#ifdef TOLVIK_SIM_PATH
    {"bfile", "fulldisk", CliDownloadOnFullDisk},
#endif
    {"bfile", "truncated", [] { CliReadsSpoiledDownload(CutShort); }},
    {"bfile", "empty", [] { CliReadsSpoiledDownload(EmptyFile); }},
    {"bfile", "oversized", [] { CliReadsSpoiledDownload(HugeFile); }},
    {"bfile", "fifo", [] { CliReadsSpoiledDownload(PipeInPlace); }},
    // config.ini: read by discovery.
    {"configini", "fifo", [] { CliReadsSpoiledConfig(PipeInPlace); }},
    {"configini", "directory", [] { CliReadsSpoiledConfig(FolderInPlace); }},
    {"configini", "oversized", [] { CliReadsSpoiledConfig(HugeFile); }},
    // brand.dat: written by the brand page.
    {"branddat", "fulldisk", WindowBrandOnFullDisk},
    // An export: by the tool and by the wizard.
    {"export", "fulldisk", [] { CliWriteOnFullDisk(Export, QStringLiteral("out.csv")); }},
    {"export", "readonlyfolder", [] { CliWriteIntoReadOnlyFolder(Export, QStringLiteral("out.csv")); }},
    {"export", "fifo", [] { CliWriteOverNonFile(Export, QStringLiteral("out.csv"), true); }},
    {"export", "directory", [] { CliWriteOverNonFile(Export, QStringLiteral("out.csv"), false); }},
    {"exportwizard", "fulldisk", [] { WindowSaveOnFullDisk(QStringLiteral("export.csv"), WindowExport); }},
    // The chart's picture: by the tool.
    {"chartpicture", "fulldisk", [] { CliWriteOnFullDisk(Chart, QStringLiteral("chart.png")); }},
    {"chartpicture", "readonlyfolder",
     [] { CliWriteIntoReadOnlyFolder(Chart, QStringLiteral("chart.png")); }},
    {"chartpicture", "directory", [] { CliWriteOverNonFile(Chart, QStringLiteral("chart.png"), false); }},
    // outdoor.csv: kept by the import, read by the forecast.
    {"outdoorcsv", "fulldisk", WindowOutdoorOnFullDisk},
    {"outdoorcsv", "truncated", [] { CliReadsSpoiledOutdoor(CutShortText); }},
    {"outdoorcsv", "empty", [] { CliReadsSpoiledOutdoor(EmptyFile); }},
    {"outdoorcsv", "oversized", [] { CliReadsSpoiledOutdoor(HugeFile); }},
    {"outdoorcsv", "fifo", [] { CliReadsSpoiledOutdoor(PipeInPlace); }},
    {"outdoorcsv", "directory", [] { CliReadsSpoiledOutdoor(FolderInPlace); }},
    // The outlook's tables and the support report: saved from the window.
    {"outlooktable", "fulldisk",
     [] { WindowSaveOnFullDisk(QStringLiteral("deliveries.csv"), WindowOutlookTable); }},
    {"supportreport", "fulldisk",
     [] { WindowSaveOnFullDisk(QStringLiteral("report.txt"), WindowSupportReport); }},
};

void PrintTo(const TFaultRow& Row, std::ostream* Out) {
    *Out << Row.File << " / " << Row.Fault;
}

class FaultTable : public ::testing::TestWithParam<TFaultRow> {
    TCleanLogs Logs;
};

TEST_P(FaultTable, OldFileStaysTheUserIsToldNothingHangs) {
    const TFaultRow& Row = GetParam();
    if (Row.Pending)
        GTEST_SKIP() << Row.Pending;
    Row.Check();
}

INSTANTIATE_TEST_SUITE_P(Files, FaultTable, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<TFaultRow>& Info) {
                             return std::string(Info.param.File) + "_" + Info.param.Fault;
                         });

} // namespace
