#pragma once

#include "data/TMemIni.h"
#include "platform/TPortWatch.h"
#include "platform/TSerialCatalog.h"

#include <QObject>
#include <QStringList>

class TDM1;

// What plugging in or out changes: the ports the system lists, and a port forced in
// config.ini (such as a simulator's pseudo-terminal) while the system has it.
QStringList WatchedPorts(const TSerialCatalog& Catalog, const TMemIni& Config);

// What the window does when the discovery's outcome changes.
enum class TArrivalAction {
    None,
    ShowBar,  // the monitor came: offer the download
    Download, // the monitor came and the user wants it downloaded at once
    HideBar,  // the monitor went
};
TArrivalAction ArrivalAction(bool WasFound, bool Found, bool AutoDownload, bool Downloading);

// Runs the module's discovery and connection check again whenever the watched ports
// change, so that the program-wide outcome (MonitorState()) follows plugging in and out.
// Not while a download runs: the port is in use. Nothing is shown: a port that will not
// open is told in the status log; a device list that cannot be read leaves the outcome
// as it was (the debug log says so).
class TMonitorWatch : public QObject {
    Q_OBJECT
public:
    // Catalog outlives the watch.
    TMonitorWatch(TDM1& Module, const TSerialCatalog& Catalog, QObject* Parent = nullptr);
    void Start(int IntervalMs = TPortWatch::DefaultIntervalMs);
    // One poll now (tests); true when discovery ran again.
    bool Poll();

private:
    void Rediscover();

    TDM1& FModule;
    TPortWatch FWatch;
    bool FRediscovered = false;
};
