#pragma once

#include "ui/dialogs/TDM1MonitorLink.h"
#include "ui/dialogs/TMonitorLink.h"

#include <functional>
#include <memory>

class QWidget;
class TDM1;
class TMonitorState;
class TSerialCatalog;
class TTrafficTrace;

// The troubleshooting dialog as the program opens it: over the data module, the
// system's serial ports and a real port for the connection check.
class TTroubleshooting {
public:
    TTroubleshooting(TDM1& Module, TMonitorState& State, const TTrafficTrace* Trace,
                     std::function<void()> UpdateDisplayBasic);
    ~TTroubleshooting();
    // The Troubleshooting button: the dialog over Owner, modal, freed when closed.
    void Launch(QWidget* Owner);
    // Where the support report takes the loss alerts' lines from.
    void SetLossAlertLines(std::function<QStringList()> Lines) { FContext.LossAlertLines = std::move(Lines); }

private:
    TDM1MonitorLink FLink;
    std::unique_ptr<TSerialCatalog> FCatalog;
    TTroubleshootingContext FContext;
};

// The program's version as the support report gives it.
QString ProgramVersion();
