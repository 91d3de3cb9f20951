/*
 * Keeps the program-wide discovery outcome in step with the hardware. Each change of the list
 * WatchedPorts builds makes Rediscover run the module's ConnectMonitor again. The list's lambda
 * rereads config.ini each time it is called, so a newly forced port counts as a change too.
 * ArrivalAction maps old and new outcomes to the window's response.
 */
#include "device/TMonitorWatch.h"

#include "app/ETolvikError.h"
#include "app/TFilePlaces.h"
#include "app/TProgramLogs.h"
#include "device/TDM1.h"
#include "device/TPortDiscovery.h"

// The prefix keeps a forced port distinct from the same name in the system's list.
QStringList WatchedPorts(const TSerialCatalog& Catalog, const TMemIni& Config) {
    QStringList Ports = Catalog.SerialPorts();
    if (const auto Forced =
            ForcedPort(Config.ReadString(QStringLiteral("General"), QStringLiteral("Port")), Catalog))
        Ports << QStringLiteral("forced:") + *Forced;
    return Ports;
}

// Example: not found before, found now, auto-download on and no download running gives Download;
// the same while downloading gives ShowBar.
TArrivalAction ArrivalAction(bool WasFound, bool Found, bool AutoDownload, bool Downloading) {
    if (WasFound == Found)
        return TArrivalAction::None;
    if (!Found)
        return TArrivalAction::HideBar;
    return AutoDownload && !Downloading ? TArrivalAction::Download : TArrivalAction::ShowBar;
}

TMonitorWatch::TMonitorWatch(TDM1& Module, const TSerialCatalog& Catalog, QObject* Parent)
    : QObject(Parent), FModule(Module),
      FWatch([&Catalog] { return WatchedPorts(Catalog, ReadIniFile(ConfigFile().ReadPath())); }) {
    connect(&FWatch, &TPortWatch::Changed, this, &TMonitorWatch::Rediscover);
}

void TMonitorWatch::Start(int IntervalMs) {
    FWatch.Start(IntervalMs);
}

bool TMonitorWatch::Poll() {
    // Cleared first so the result tells only of a Rediscover that completed during this poll.
    FRediscovered = false;
    FWatch.Poll();
    return FRediscovered;
}

void TMonitorWatch::Rediscover() {
    if (FModule.Downloading())
        return;
    try {
        // As at start: the port found is opened once; a problem is only logged.
        if (const std::optional<QString> Problem = FModule.ConnectMonitor())
            AddStatusLine(*Problem);
        // Set even when the port would not open; a thrown discovery failure leaves it false.
        FRediscovered = true;
    } catch (const ETolvikError& Error) {
        AddDebug(QStringLiteral("Port change: discovery failed: ") + Error.Message());
    }
}
