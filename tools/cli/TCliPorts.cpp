/*
 * Implements the ports command. It lists the system's serial ports and device captions, runs port
 * discovery against config.ini and reports the outcome as JSON or text, without opening any port.
 * Discovery's found flag and port are stored with SetMonitorFound and SetMonitorPort before
 * ConnectionLineText is called for either output form. A problem from captions or discovery is
 * shown inside the listing and also sets the exit status.
 */
#include "app/ETolvikError.h"
#include "app/TFilePlaces.h"
#include "data/TMemIni.h"
#include "device/TDeviceCaptions.h"
#include "device/TMonitorState.h"
#include "device/TPortDiscovery.h"
#include "tools/cli/TCliCommands.h"
#include "tools/cli/TCliOutput.h"

#include <QJsonDocument>
#include <QJsonObject>

const TCliSyntax PortsSyntax{.Options = {JsonOption, FolderOption},
                             .NoOperands = "ports takes no operands: "};

// The system's serial ports, the devices discovery looks at, and what discovery makes of
// them with config.ini; the port is not opened.
int RunPorts(const QStringList& Arguments) {
    const TCliStart Start(QStringLiteral("ports"), PortsSyntax, Arguments);
    if (!Start.Ok())
        return Start.Status();

    const std::unique_ptr<TSerialCatalog> Catalog = CreateSystemSerialCatalog();
    const TMemIni Config = ReadIniFile(ConfigFile().ReadPath());
    const QStringList Ports = Catalog->SerialPorts();
    QStringList Captions;
    TPortDiscovery Discovery;
    QString Problem;
    // An error from either call is kept as Problem, so the listing still prints. Whatever was not
    // reached keeps its default value.
    try {
        Captions = DeviceCaptions(*Catalog);
        Discovery = DiscoverPort(Config, *Catalog);
    } catch (const ETolvikError& E) {
        Problem = E.Message();
    }
    // The monitor state is set even after an error, from a default-constructed discovery if
    // DiscoverPort threw.
    SetMonitorFound(Discovery.Found);
    SetMonitorPort(Discovery.Port);
    // The General/Port entry of config.ini is shown as the forced port; an empty value counts as
    // none.
    const QString Forced = Config.ReadString(QStringLiteral("General"), QStringLiteral("Port"));

    if (Start.Arguments().Json()) {
        // An empty forced port, port or error becomes JSON null instead of an empty string.
        QJsonObject Result{
            {QStringLiteral("ports"), LinesJson(Ports)},
            {QStringLiteral("devices"), LinesJson(Captions)},
            {QStringLiteral("forcedPort"), Forced.isEmpty() ? QJsonValue() : QJsonValue(Forced)},
            {QStringLiteral("found"), Discovery.Found},
            {QStringLiteral("port"), Discovery.Port.isEmpty() ? QJsonValue() : QJsonValue(Discovery.Port)},
            {QStringLiteral("forced"), Discovery.Forced},
            {QStringLiteral("connection"), ConnectionLineText()},
            {QStringLiteral("error"), Problem.isEmpty() ? QJsonValue() : QJsonValue(Problem)},
        };
        PrintOut(QString::fromUtf8(QJsonDocument(Result).toJson(QJsonDocument::Indented)));
    } else {
        QString Text = QStringLiteral("Serial ports:\n");
        for (const QString& P : Ports)
            Text += QStringLiteral("  ") + P + u'\n';
        Text += QStringLiteral("Devices:\n");
        for (const QString& C : Captions)
            Text += QStringLiteral("  ") + C + u'\n';
        Text +=
            QStringLiteral("Forced port: ") + (Forced.isEmpty() ? QStringLiteral("none") : Forced) + u'\n';
        if (!Problem.isEmpty())
            Text += QStringLiteral("Error: ") + Problem + u'\n';
        Text += ConnectionLineText() +
                (Discovery.Forced ? QStringLiteral(" (forced in config.ini)") : QString()) + u'\n';
        PrintOut(Text);
    }
    // The exit status is 1 only when captions or discovery threw; a port that was simply not found
    // still gives 0.
    return Problem.isEmpty() ? 0 : 1;
}
