#pragma once

#include "tools/cli/TCliPrint.h"
#include "tools/cli/TCliSyntax.h"

#include <QString>
#include <QStringList>

class TDownloadHistory;
struct TLoadedHistory;

// The tool's subcommands. Each takes the arguments after its name and returns the
// exit status: 0 success, 1 a file could not be decoded (or the command failed),
// 2 bad usage.
struct TCliCommand {
    const char* Name;
    int (*Run)(const QStringList& Arguments);
    const TCliSyntax* Syntax;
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
// The tank's state and its discovery configs to an MQTT broker.
int RunPublish(const QStringList& Arguments);

// Each command's options and operands.
extern const TCliSyntax DecodeSyntax;
extern const TCliSyntax HistorySyntax;
extern const TCliSyntax DownloadSyntax;
extern const TCliSyntax PortsSyntax;
extern const TCliSyntax ExportSyntax;
extern const TCliSyntax StatsSyntax;
extern const TCliSyntax ChartSyntax;
extern const TCliSyntax ForecastSyntax;
extern const TCliSyntax PublishSyntax;

// The opening every command shares: its arguments parsed by its syntax ("--help"
// answered), and --folder taken as the program folder. The command goes on only when
// Ok(); otherwise it returns Status(), the message already written.
class TCliStart {
public:
    TCliStart(const QString& Command, const TCliSyntax& Syntax, const QStringList& Arguments);
    bool Ok() const { return FStatus < 0; }
    int Status() const { return FStatus; }
    const TCliArguments& Arguments() const { return FArguments; }

    // The stored downloads of the data folders listed and loaded as the program loads
    // them, into History, with the logs emptied first.
    // A download passed over as empty or damaged is named on the error output.
    TLoadedHistory LoadHistory(TDownloadHistory& History) const;
    // The status of a command that did its work: 1 when a download was passed over, so
    // a script notices that the output lacks its readings.
    int Done() const { return FPassedOver ? 1 : 0; }

private:
    TCliArguments FArguments;
    int FStatus = -1;
    mutable bool FPassedOver = false;
};
