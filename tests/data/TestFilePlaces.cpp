/*
 * Checks where the program puts the files it writes: beside the program while that folder takes
 * new files, otherwise in a per-user folder, with shipped files still read from beside the
 * program. Each test builds a TScratchFilePlaces, whose false argument stands for a program folder
 * that refuses new files. It then asks the place functions for folders and paths, or writes
 * through the program's own writers. WriteEveryKind produces one file of each kind so a test can
 * list which folder received them. The fixture clears the brand after each test, since loading or
 * saving one leaves it set for the next.
 */
#include "app/TFilePlaces.h"
#include "app/TProgramLogs.h"
#include "app/TSafeFile.h"
#include "data/TBrand.h"
#include "data/TCompressedLines.h"
#include "data/TDownloadHistory.h"
#include "data/TLoadedHistory.h"
#include "data/TMemIni.h"
#include "data/TOutdoorSeries.h"
#include "data/TOutlookSettings.h"
#include "support/TDownloadBytes.h"
#include "support/TTestSupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString General = QStringLiteral("General");

// Download bytes complete enough that the history loader later decodes them without messages; used
// both as the fresh download and as the shipped older one.
QStringList DownloadBytes() {
    QStringList Bytes = SettingsBlock({{14, 1}});
    SetWord(Bytes, 6, 120);
    SetWord(Bytes, 12, 1000);
    SetReading(Bytes, 1, 20, 0, 100);
    return Bytes;
}

// Hidden entries are listed too, so a probe or temporary file left behind would show; sorting by
// name makes the result comparable with the literal lists below.
QStringList FilesIn(const QString& Folder) {
    return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Writes one file of each kind the program writes: a download, the outlook choices in
// config.ini, brand.dat and the imported outdoor temperatures.
void WriteEveryKind(const TScratchFilePlaces& Places) {
    // The fixed clock names the download: 5 January 2026, 14:30 gives b202601051430.dat, the name
    // the tests expect in the data folder.
    TFixedClock Clock(QDateTime(QDate(2026, 1, 5), QTime(14, 30)));
    TTolvikStream Stream;
    Stream.ByteValues = DownloadBytes();
    ASSERT_TRUE(Stream.SaveByteFile().has_value());
    TOutlookSettings Outlook;
    Outlook.SetReservePercent(40);
    ASSERT_TRUE(Outlook.Save(ConfigFile()));
    ASSERT_TRUE(SaveBrand({"https://acme.example", "Acme Oil", "https://acme.example/news/"}));
    // The import source goes beside the program and is removed afterwards, so only the imported
    // copy, outdoor.csv, stays in the folder listings.
    const QString Source = Places.ProgramPath(QStringLiteral("temperatures.csv"));
    ASSERT_TRUE(WriteFileSafely(Source, "2026-01-05,4.5\n"));
    ASSERT_TRUE(ImportOutdoorTemperatures(Source, OutdoorFile()).Imported);
    QFile::remove(Source);
}

class FilePlaces : public ::testing::Test {
protected:
    // SetBrand({}) undoes any brand a test loaded or saved.
    ~FilePlaces() override { SetBrand({}); }
    TCleanLogs Logs;
    TRecordingMessageSink Messages;
};

} // namespace

TEST_F(FilePlaces, AWritableProgramFolderKeepsEverythingBesideIt) {
    TScratchFilePlaces Places;
    // Setting the folder runs the probe, which creates a file there to learn whether the folder
    // takes new files.
    SetApplicationFolder(Places.Program.path()); // the real probe
    EXPECT_FALSE(UsesUserFolder());
    EXPECT_TRUE(FilesIn(Places.Program.path()).isEmpty()); // the probe's file is gone again
    const QString Program = ApplicationFolder();
    EXPECT_EQ(Program, Places.Program.path() + u'/');
    EXPECT_EQ(WritableFolder(), Program);
    EXPECT_EQ(DataFolders(), QStringList{Program + QStringLiteral("data/")});
    // No line about a user data folder while the program folder is used.
    EXPECT_TRUE(UserDataFolderLine().isEmpty());

    WriteEveryKind(Places);
    EXPECT_EQ(FilesIn(Places.Program.path()),
              (QStringList{"brand.dat", "config.ini", "data", "outdoor.csv"}));
    EXPECT_EQ(FilesIn(DataFolder()), QStringList{"b202601051430.dat"});
    // The per-user folder is not created when nothing goes there.
    EXPECT_FALSE(QFileInfo::exists(Places.User.filePath(QStringLiteral("Tolvik Zelmo"))));
}

TEST_F(FilePlaces, AReadOnlyProgramFolderSendsWrittenFilesToTheUserFolder) {
    TScratchFilePlaces Places(false);
    // Shipped beside the program: a dealer's port setting and an older download.
    TMemIni Shipped;
    Shipped.WriteString(General, QStringLiteral("Port"), QStringLiteral("COM4"));
    ASSERT_TRUE(WriteIniFile(Shipped, Places.ProgramPath(QStringLiteral("config.ini"))));
    ASSERT_TRUE(QDir().mkpath(Places.ProgramPath(QStringLiteral("data"))));
    ASSERT_TRUE(
        SaveCompressedLines(DownloadBytes(), Places.ProgramPath(QStringLiteral("data/b202512011200.dat"))));
    // Taken before anything is written, to prove later that the program folder is left as shipped.
    const QStringList ProgramBefore = FilesIn(Places.Program.path());

    EXPECT_TRUE(UsesUserFolder());
    EXPECT_EQ(WritableFolder(), Places.UserPath(QString()));
    EXPECT_EQ(DataFolder(), Places.UserPath(QStringLiteral("data/")));
    EXPECT_EQ(UserDataFolderLine(), QStringLiteral("Data folder: ") + DataFolder());
    WriteEveryKind(Places);

    EXPECT_EQ(FilesIn(Places.Program.path()), ProgramBefore);
    EXPECT_EQ(FilesIn(Places.UserPath(QString())),
              (QStringList{"brand.dat", "config.ini", "data", "outdoor.csv"}));
    EXPECT_EQ(FilesIn(DataFolder()), QStringList{"b202601051430.dat"});
    // The user's config.ini started from the shipped one.
    const TMemIni Config = ReadIniFile(ConfigFile().ReadPath());
    EXPECT_EQ(ConfigFile().ReadPath(), Places.UserPath(QStringLiteral("config.ini")));
    EXPECT_EQ(Config.ReadString(General, QStringLiteral("Port")), QStringLiteral("COM4"));
    EXPECT_EQ(Config.ReadInteger(QStringLiteral("Outlook"), QStringLiteral("ReservePercent"), 0), 40);
    EXPECT_EQ(LoadOutdoorSeries(OutdoorFile().ReadPath()).size(), 1u);

    // The next start offers and loads the downloads of both data folders, by date.
    TDayCollection Days;
    TDownloadHistory History(Days);
    // Downloads from both folders come back oldest first: the shipped one of 1 December 2025
    // before the new one of 5 January 2026.
    const QList<TDownloadItem> Items = History.LoadDataInfo();
    ASSERT_EQ(Items.size(), 2);
    EXPECT_EQ(Items[0].Path, Places.ProgramPath(QStringLiteral("data/b202512011200.dat")));
    EXPECT_EQ(Items[1].Path, Places.UserPath(QStringLiteral("data/b202601051430.dat")));
    const TLoadedHistory Loaded = LoadHistory(History);
    EXPECT_EQ(Loaded.Loaded, 2);
    EXPECT_TRUE(Loaded.AllDecoded);
    EXPECT_TRUE(Messages.Messages.isEmpty());
}

TEST_F(FilePlaces, ADealersBrandAppliesUntilTheUserWritesOne) {
    TScratchFilePlaces Places(false);
    const QString Dealer = Places.ProgramPath(QStringLiteral("brand.dat"));
    ASSERT_TRUE(SaveCompressedLines(
        BrandFileLines({"https://dealer.example", "Dealer Oil", "https://dealer.example/"}), Dealer));
    // With no user brand.dat yet, LoadBrand takes the dealer's file beside the program.
    LoadBrand();
    EXPECT_EQ(BrandCaption(), QStringLiteral("Dealer Oil"));

    ASSERT_TRUE(SaveBrand({"https://acme.example", "Acme Oil", "https://acme.example/news/"}));
    LoadBrand();
    EXPECT_EQ(BrandCaption(), QStringLiteral("Acme Oil"));
    // Saving the user's brand leaves the dealer's file untouched.
    EXPECT_EQ(BrandFromIni(LoadCompressedIni(Dealer)).Caption, QStringLiteral("Dealer Oil"));
    // The message gives the user path with the platform's separators.
    EXPECT_TRUE(BrandNotWrittenMessage().contains(QDir::toNativeSeparators(Places.UserPath("brand.dat"))));
}

TEST_F(FilePlaces, ShippedFilesStayBesideTheProgramAndNoKnownUserFolderMovesNothing) {
    TScratchFilePlaces Places(false);
    // Files shipped with the program resolve beside it even when written files go elsewhere.
    EXPECT_EQ(FirmwareUpdaterFileName(), Places.ProgramPath(QStringLiteral("firmware.exe")));
    EXPECT_EQ(DriverInstallerFileName(), Places.ProgramPath(QStringLiteral("USB_Drivers.exe")));
    EXPECT_EQ(ProgramFile(QStringLiteral("newsv1.htm")), Places.ProgramPath(QStringLiteral("newsv1.htm")));

    // No per-user folder known (no home folder): the program folder stays the place.
    SetFilePlaces(Places.Program.path(), false, QString());
    EXPECT_FALSE(UsesUserFolder());
    EXPECT_EQ(DataFolder(), Places.ProgramPath(QStringLiteral("data/")));
}

TEST_F(FilePlaces, TheStatusLogNamesTheUserDataFolderOnlyWhenItIsUsed) {
    // 11 January 2010 was a Monday, hence the Monday 9:05 prefix of the logged line.
    TFixedClock Clock(QDateTime(QDate(2010, 1, 11), QTime(9, 5)));
    for (const bool Writable : {true, false}) {
        TScratchFilePlaces Places(Writable);
        StatusLog().Clear();
        LogUserDataFolder();
        EXPECT_EQ(StatusLog().Lines(), Writable ? QStringList()
                                                : QStringList{QStringLiteral("Monday 9:05: Data folder: ") +
                                                              Places.UserPath(QStringLiteral("data/"))});
    }
}

// The decision made at start, on folders as they are.
TEST_F(FilePlaces, TheProbeDecidesByCreatingAFile) {
    // Test mode points QStandardPaths at test locations, so a fallback to the user folder never
    // touches the real one.
    QStandardPaths::setTestModeEnabled(true); // never the user's real folder
    QTemporaryDir Root;
    const QString ReadOnly = Root.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkpath(ReadOnly));
    // Read and execute bits only: nobody may create files in the folder.
    ASSERT_TRUE(QFile::setPermissions(ReadOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                    QFileDevice::ReadOther | QFileDevice::ExeOther));
    // Asked first because a superuser can still write there; the read-only case then expects
    // whatever the system actually does.
    const bool Refused = !FolderTakesNewFiles(ReadOnly);
    struct TCase {
        QString Folder;
        bool UsesUser;
    } const Cases[] = {
        {Root.path(), false},
        {Root.filePath(QStringLiteral("missing")), false}, // writing there fails and says so
        {QString(), false},
        {ReadOnly, Refused},
    };
    for (const TCase& C : Cases) {
        SetApplicationFolder(C.Folder);
        EXPECT_EQ(UsesUserFolder(), C.UsesUser) << C.Folder.toStdString();
    }
    // The probe left nothing behind in any of the folders it tried.
    EXPECT_EQ(FilesIn(Root.path()), QStringList{"read-only"});
    SetApplicationFolder(QString());
    // Write permission is restored so QTemporaryDir can remove the folder.
    QFile::setPermissions(ReadOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QStandardPaths::setTestModeEnabled(false);
    // The skip comes after the cleanup, so permissions and test mode are restored either way.
    if (!Refused)
        GTEST_SKIP()
            << "a read-only folder still takes files for this user (root); the forced cases cover it";
}
