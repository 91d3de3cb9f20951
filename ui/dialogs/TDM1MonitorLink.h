#pragma once

#include "ui/dialogs/TMonitorLink.h"

class TDM1;

// The troubleshooting dialog's view of the program's data module.
class TDM1MonitorLink : public TMonitorLink {
public:
    explicit TDM1MonitorLink(TDM1& Module) : FModule(Module) {}
    QStringList GetAllSerialPorts() const override;
    void ConnectMonitor() override;
    bool Downloading() const override;
    void ReleasePort() override;

private:
    TDM1& FModule;
};
