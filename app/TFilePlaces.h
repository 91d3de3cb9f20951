#pragma once

#include <QString>
#include <QStringList>

// Where the program's files are; every file path is named here.
//
// The program folder holds the program and what ships beside it: the offline news
// page, the installers, a dealer's brand.dat. What the program writes (the data
// folder's downloads, config.ini, brand.dat, outdoor.csv) goes there too as long as
// the folder can be written, as a portable copy's can. An installed copy's folder
// often cannot: then those files go to the user's own folder, which is also read
// first. Which of the two applies is decided once, when the program folder is set.
//
// Folders are in the system's own style and end in a separator (a backslash on
// Windows).

// The organisation and application names the system's per-user folders are named
// after; the program and the command-line tool set the same ones so they share a folder.
void NameApplication();

// Sets the program folder and decides whether it can be written by creating and
// removing a file there. A folder that does not exist is kept as the place to write
// (writing there fails and says so), as is an empty text.
void SetApplicationFolder(const QString& Folder);
// Sets the program folder with the decision already made, and the user folder
// (tests: no file is created and the user's real folder is never used).
void SetFilePlaces(const QString& ProgramFolder, bool ProgramFolderWritable, const QString& UserFolder);
// True when a file can be created (and was removed again) in Folder.
bool FolderTakesNewFiles(const QString& Folder);

QString ApplicationFolder();
// True when the program folder cannot be written and the user folder takes the files.
bool UsesUserFolder();
// The user's application data folder; empty while the program folder is used.
QString UserFolder();
// Where the files the program writes go: the user folder or the program folder.
QString WritableFolder();

// The data folder new downloads are saved in.
QString DataFolder();
// Every data folder whose downloads are offered: the one downloads are saved in, then
// the program's own when it is another.
QStringList DataFolders();
// "Data folder: <folder>" when downloads are saved in the user folder; empty otherwise.
QString UserDataFolderLine();
// Writes that line to the status log when there is one.
void LogUserDataFolder();

// A file shipped beside the program.
QString ProgramFile(const QString& Name);
QString FirmwareUpdaterFileName();
QString DriverInstallerFileName();

// A file the program reads and rewrites. It is read from the copy in the writable place
// when there is one, otherwise from the copy beside the program (a dealer's brand.dat,
// a shipped config.ini), so a shipped file applies until the program writes its own.
class TKeptFile {
public:
    TKeptFile() = default;
    // One path, read and written.
    explicit TKeptFile(const QString& Path);
    // WritePath, falling back to ReadFallback for reading while WritePath is missing;
    // CreateFolder makes WritePath's folder on the first write.
    TKeptFile(const QString& WritePath, const QString& ReadFallback, bool CreateFolder);

    bool IsEmpty() const { return FWritePath.isEmpty(); }
    // The copy to read (it may not exist).
    QString ReadPath() const;
    // Where the file is written; for messages.
    const QString& WritePath() const { return FWritePath; }
    // WritePath, its folder created first when it is the user's.
    QString PrepareWrite() const;

private:
    QString FWritePath;
    QString FReadFallback;
    bool FCreateFolder = false;
};

// A file kept in the writable place, read beside the program until it is written.
TKeptFile KeptFile(const QString& Name);
// The port and outlook settings, and the imported outdoor temperatures.
TKeptFile ConfigFile();
TKeptFile OutdoorFile();
