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

namespace {
// Takes "--port NAME" out of the arguments; false when the name is missing.
bool TakePortOption(QStringList& Arguments, QString& Port) {
    const qsizetype At = Arguments.indexOf(QStringLiteral("--port"));
    if (At < 0)
        return true;
    if (At + 1 >= Arguments.size() || Arguments[At + 1].startsWith(QStringLiteral("--")))
        return false;
    Port = Arguments[At + 1];
    Arguments.remove(At, 2);
    return !Arguments.contains(QStringLiteral("--port"));
}
} // namespace

int RunDownload(const QStringList& Given) {
    QStringList Arguments = Given;
    QString Port;
    if (!TakePortOption(Arguments, Port))
        return UsageError(QStringLiteral("--port needs one port name"));
    TCliOptions Options;
    QString Error;
    if (!ParseCliOptions(Arguments, true, Options, Error) || !ApplyFolderOption(Options, Error))
        return UsageError(Error);
    if (!Options.Operands.isEmpty())
        return UsageError(QStringLiteral("download takes no operands"));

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
    const double Seconds = Time.nsecsElapsed() / 1e9;

    if (Options.Json) {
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
