/*
 * Decides once, when the program folder is set, whether written files go beside the program or to
 * the user's application data folder, and keeps that decision in one static TPlaces. Every path
 * function reads it, so SetApplicationFolder or SetFilePlaces must run first; before that, paths
 * come out as bare names. TKeptFile pairs a write path with a read fallback, so a file shipped
 * beside the program is read until the program writes its own copy.
 */
#include "app/TFilePlaces.h"

#include "app/TNativePath.h"
#include "app/TProgramLogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

struct TPlaces {
    QString ProgramFolder;
    QString UserFolder; // empty while the program folder takes the files
};

TPlaces& Places() {
    static TPlaces Value;
    return Value;
}

QString FolderText(const QString& Folder) {
    return NativeFolderText(Folder, SystemPathsUseBackslashes);
}

QString DataFolderOf(const QString& Folder) {
    return Folder + QStringLiteral("data") + (SystemPathsUseBackslashes ? u'\\' : u'/');
}

} // namespace

void NameApplication() {
    // QStandardPaths::AppDataLocation is named after these, so this must run before
    // SetApplicationFolder picks the user folder, as main does.
    QCoreApplication::setOrganizationName(QStringLiteral("Brisquay Systems"));
    QCoreApplication::setApplicationName(QStringLiteral("Tolvik Zelmo"));
}

bool FolderTakesNewFiles(const QString& Folder) {
    // Permission bits tell little on Windows (virtualised or inherited rights) and
    // nothing for root: only a real file answers.
    QTemporaryFile Probe(WithTrailingSeparator(Folder, false) + QStringLiteral(".tolvik-write-test-XXXXXX"));
    return Probe.open(); // removed again when Probe goes
}

void SetFilePlaces(const QString& ProgramFolder, bool ProgramFolderWritable, const QString& UserFolder) {
    Places().ProgramFolder = FolderText(ProgramFolder);
    // A writable program folder leaves the user folder empty, and that emptiness is what
    // UsesUserFolder tests.
    Places().UserFolder = ProgramFolderWritable ? QString() : FolderText(UserFolder);
}

void SetApplicationFolder(const QString& Folder) {
    // Only an existing folder is probed, and the system is asked for the user folder only when
    // that probe fails.
    const bool Writable = Folder.isEmpty() || !QFileInfo(Folder).isDir() || FolderTakesNewFiles(Folder);
    SetFilePlaces(Folder, Writable,
                  Writable ? QString() : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString ApplicationFolder() {
    return Places().ProgramFolder;
}

bool UsesUserFolder() {
    return !Places().UserFolder.isEmpty();
}

QString UserFolder() {
    return Places().UserFolder;
}

QString WritableFolder() {
    return UsesUserFolder() ? Places().UserFolder : Places().ProgramFolder;
}

QString DataFolder() {
    return DataFolderOf(WritableFolder());
}

QStringList DataFolders() {
    QStringList Folders{DataFolder()};
    // With no user folder, DataFolder already is the program's data folder, so it is not listed
    // twice.
    if (UsesUserFolder())
        Folders << DataFolderOf(Places().ProgramFolder);
    return Folders;
}

QString UserDataFolderLine() {
    return UsesUserFolder() ? QStringLiteral("Data folder: ") + DataFolder() : QString();
}

void LogUserDataFolder() {
    const QString Line = UserDataFolderLine();
    if (!Line.isEmpty())
        AddStatusLine(Line);
}

// Shipped files are always taken from the program folder, even while the user folder takes the
// written files.
QString ProgramFile(const QString& Name) {
    return Places().ProgramFolder + Name;
}

QString FirmwareUpdaterFileName() {
    return ProgramFile(QStringLiteral("firmware.exe"));
}

QString DriverInstallerFileName() {
    return ProgramFile(QStringLiteral("USB_Drivers.exe"));
}

TKeptFile::TKeptFile(const QString& Path) : FWritePath(Path) {}

// A fallback equal to the write path is dropped, so ReadPath never looks at the same file twice.
TKeptFile::TKeptFile(const QString& WritePath, const QString& ReadFallback, bool CreateFolder)
    : FWritePath(WritePath), FReadFallback(ReadFallback == WritePath ? QString() : ReadFallback),
      FCreateFolder(CreateFolder) {}

QString TKeptFile::ReadPath() const {
    // The write path wins whenever it exists, and also when the fallback is missing, so a file
    // never written reports the write path. Example: with the user folder in use, no config.ini
    // there and a shipped config.ini beside the program, the shipped one is read.
    if (FReadFallback.isEmpty() || QFileInfo::exists(FWritePath) || !QFileInfo::exists(FReadFallback))
        return FWritePath;
    return FReadFallback;
}

QString TKeptFile::PrepareWrite() const {
    // KeptFile asks for this only while the user folder is in use. mkpath's result is not checked,
    // so a folder that could not be made shows up when the returned path is opened.
    if (FCreateFolder)
        QDir().mkpath(QFileInfo(FWritePath).absolutePath());
    return FWritePath;
}

TKeptFile KeptFile(const QString& Name) {
    // With the program folder writable, both paths are the same, so the fallback is dropped and
    // this acts as a single-path TKeptFile.
    return TKeptFile(WritableFolder() + Name, ProgramFile(Name), UsesUserFolder());
}

TKeptFile ConfigFile() {
    return KeptFile(QStringLiteral("config.ini"));
}

TKeptFile OutdoorFile() {
    return KeptFile(QStringLiteral("outdoor.csv"));
}
