#pragma once

#include "app/TFilePlaces.h"
#include "device/TConnectionCheck.h"

#include <QString>
#include <QStringList>
#include <functional>

class TMonitorState;
class TSerialCatalog;
class TTrafficTrace;

// What the troubleshooting dialog needs of the data module. The program passes the
// data module itself (TDM1MonitorLink); the dialog tests pass a fake.
class TMonitorLink {
public:
    virtual ~TMonitorLink() = default;
    virtual QStringList GetAllSerialPorts() const = 0;
    // Discovery and the open test; publishes the outcome in the monitor state and
    // shows the connection problem, if any. May throw.
    virtual void ConnectMonitor() = 0;
    // True while a download uses the port.
    virtual bool Downloading() const = 0;
    // Closes the module's port so that the connection check can open it; the next
    // request opens it again.
    virtual void ReleasePort() = 0;
};

// Everything the dialog is given when it opens.
struct TTroubleshootingContext {
    TMonitorLink& Monitor;
    // The outcome of the last discovery, which ConnectMonitor updates.
    TMonitorState& State;
    // config.ini: the forced port and its line settings.
    std::function<TKeptFile()> SettingsFile;
    // The ports and devices the connection check and the support report describe.
    const TSerialCatalog& Catalog;
    // The main window's UpdateDisplayBasic.
    std::function<void()> UpdateDisplayBasic;
    // A fresh, closed port for the connection check.
    TConnectionCheck::TTransportFactory NewTransport;
    // The last download's traffic; none leaves it out of the support report.
    const TTrafficTrace* Trace = nullptr;
    QString ProgramVersion;
    // The outlook's loss alerts as plain lines, for the support report; none leaves them out.
    std::function<QStringList()> LossAlertLines;
};
