/*
 * Downloads the readings from the monitor once, over the port named by --port or the one discovery
 * finds. It prints the status lines, or JSON with the saved file, the logs and the elapsed
 * seconds. The download runs asynchronously: a local event loop waits until the module signals
 * that it finished or failed. The exit status is 1 when no file was saved. Builds with
 * TOLVIK_PUBLISH add --publish, which is prepared before the download and published after it.
 */
#include "app/TProgramLogs.h"
#include "device/TDM1.h"
#include "device/TMonitorState.h"
#include "tools/cli/TCliCommands.h"
#include "tools/cli/TCliOutput.h"
#include "tools/cli/TCliPublish.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <algorithm>

namespace {

std::vector<TCliOption> DownloadOptions() {
    // The common options; publish builds append --publish and the options from WithPublishOptions.
    std::vector<TCliOption> Options{{.Name = "port",
                                     .ValueName = "NAME",
                                     .Help = "downloads from port NAME instead of the one discovery finds",
                                     .Missing = "--port needs one port name"},
                                    FolderOption,
                                    JsonOption};
#ifdef TOLVIK_PUBLISH
    Options.push_back(
        {.Name = "publish", .Help = "then publishes the tank to the MQTT broker, as publish does"});
    Options = WithPublishOptions(std::move(Options));
#endif
    return Options;
}

} // namespace

const TCliSyntax DownloadSyntax{.Options = DownloadOptions(), .NoOperands = "download takes no operands: "};

int RunDownload(const QStringList& Arguments) {
    const TCliStart Start(QStringLiteral("download"), DownloadSyntax, Arguments);
    if (!Start.Ok())
        return Start.Status();
    const QStringList Ports = Start.Arguments().Values("port");
    // A repeated --port gives more than one value, and a value starting with "--" is another
    // option taken as the port name; both are bad usage.
    if (Ports.size() > 1 || (!Ports.isEmpty() && Ports.first().startsWith(QStringLiteral("--"))))
        return UsageError(QStringLiteral("--port needs one port name"));
    const QString Port = Ports.value(0);
#ifdef TOLVIK_PUBLISH
    // Checked first: the settings file may name the folder the download is saved in.
    std::optional<TPublishRequest> Publish;
    if (Start.Arguments().Has("publish")) {
        int Status = 0;
        Publish = PreparePublish(Start.Arguments(), Status);
        if (!Publish)
            return Status;
    }
#endif

    QElapsedTimer Time;
    Time.start();
    TDM1 Module;
    // Without --port the port comes from discovery. With one, the monitor is marked found on that
    // port, and discovery is skipped.
    if (Port.isEmpty()) {
        Module.DataModuleCreate();
    } else {
        SetMonitorFound(true);
        SetMonitorPort(Port);
        Module.ComPort().SetPortName(Port);
    }
    AddStatusLine(ConnectionLineText());

    QString Saved;
    // When no monitor was found, no download is tried, Saved stays empty and the status is 1.
    if (MonitorFound()) {
        QEventLoop Loop;
        QObject::connect(&Module, &TDM1::DownloadFinished, &Loop, [&](const QString& File) {
            Saved = File;
            Loop.quit();
        });
        QObject::connect(&Module, &TDM1::DownloadFailed, &Loop, &QEventLoop::quit);
        Module.StartDownload();
        // The loop is entered only while a download is under way, so a start that failed at once
        // does not wait for a signal.
        if (Module.Downloading())
            Loop.exec();
    }
    // Nanoseconds to seconds: 2500000000 gives 2.5. The time covers discovery as well as the
    // download.
    const double Seconds = static_cast<double>(Time.nsecsElapsed()) / 1e9;

    if (Start.Arguments().Json()) {
        const QJsonObject Result{
            {QStringLiteral("saved"), Saved.isEmpty() ? QJsonValue() : QJsonValue(Saved)},
            {QStringLiteral("status"), LinesJson(StatusMessages())},
            {QStringLiteral("debug"), LinesJson(DebugLog().Lines())},
            {QStringLiteral("seconds"), Seconds},
        };
        PrintOut(QString::fromUtf8(QJsonDocument(Result).toJson(QJsonDocument::Indented)));
    } else {
        PrintOut(StatusMessages().join(u'\n') + u'\n');
    }
    int Status = Saved.isEmpty() ? 1 : 0;
#ifdef TOLVIK_PUBLISH
    // The stored history is published also when this download failed: its last
    // reading's date tells the home-automation system how old it is.
    if (Publish)
        Status = std::max(Status, PublishTank(*Publish, !Start.Arguments().Json()));
#endif
    return Status;
}
