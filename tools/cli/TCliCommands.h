#pragma once

#include <QString>
#include <QStringList>

// The tool's subcommands. Each takes the arguments after its name and returns the
// exit status: 0 success, 1 a file could not be decoded (or the command failed),
// 2 bad usage.
struct TCliCommand {
    const char* Name;
    int (*Run)(const QStringList& Arguments);
    const char* Usage; // the arguments, as shown after the command's name
};

int RunDecode(const QStringList& Arguments);
int RunHistory(const QStringList& Arguments);
// The device link: a download from the monitor, and the port discovery's view.
int RunDownload(const QStringList& Arguments);
int RunPorts(const QStringList& Arguments);
// The readings as delimited text, as the export wizard writes them.
int RunExport(const QStringList& Arguments);
// The chart's statistics and its picture (the latter needs a QGuiApplication).
int RunStats(const QStringList& Arguments);
int RunChart(const QStringList& Arguments);
// The oil outlook: deliveries, daily use, empty and reorder dates, use by month.
int RunForecast(const QStringList& Arguments);

// Writes "tolvik-zelmo-cli: Message" to stderr and returns 2.
int UsageError(const QString& Message);

// What most commands accept: --json, --folder DIR, and plain operands.
struct TCliOptions {
    bool Json = false;
    QString Folder; // empty when not given
    QStringList Operands;
};

// Parses Arguments; on a bad option fills Error and returns false.
bool ParseCliOptions(const QStringList& Arguments, bool AllowFolder, TCliOptions& Options, QString& Error);

// Sets the application folder from --folder; false (with Error) when it is no folder.
bool ApplyFolderOption(const TCliOptions& Options, QString& Error);

// The stored downloads of DataFolder listed and loaded as the program loads them, into
// History, with the logs emptied first.
class TDownloadHistory;
struct TLoadedHistory;
TLoadedHistory LoadStoredHistory(TDownloadHistory& History);

// Writes UTF-8 text to stdout.
void PrintOut(const QString& Text);
