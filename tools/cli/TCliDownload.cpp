#include "app/TProgramLogs.h"
#include "device/TDM1.h"
#include "device/TMonitorState.h"
#include "tools/cli/TCliCommands.h"
#include "tools/cli/TCliOutput.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

const TCliSyntax DownloadSyntax{
    .Options = {{.Name = "port",
                 .ValueName = "NAME",
                 .Help = "downloads from port NAME instead of the one discovery finds",
                 .Missing = "--port needs one port name"},
                FolderOption,
                JsonOption},
    .NoOperands = "download takes no operands: "};

int RunDownload(const QStringList& Arguments) {
    const TCliStart Start(QStringLiteral("download"), DownloadSyntax, Arguments);
    if (!Start.Ok())
        return Start.Status();
    const QStringList Ports = Start.Arguments().Values("port");
    if (Ports.size() > 1 || (!Ports.isEmpty() && Ports.first().startsWith(QStringLiteral("--"))))
        return UsageError(QStringLiteral("--port needs one port name"));
    const QString Port = Ports.value(0);

    QElapsedTimer Time;
    Time.start();
    TDM1 Module;
    if (Port.isEmpty()) {
        Module.DataModuleCreate();
    } else {
        SetMonitorFound(true);
        SetMonitorPort(Port);
        Module.ComPort().SetPortName(Port);
    }
    AddStatusLine(ConnectionLineText());

    QString Saved;
    if (MonitorFound()) {
        QEventLoop Loop;
        QObject::connect(&Module, &TDM1::DownloadFinished, &Loop, [&](const QString& File) {
            Saved = File;
            Loop.quit();
        });
        QObject::connect(&Module, &TDM1::DownloadFailed, &Loop, &QEventLoop::quit);
        Module.StartDownload();
        if (Module.Downloading())
            Loop.exec();
    }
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
    return Saved.isEmpty() ? 1 : 0;
}
