/*
 * Passes the troubleshooting dialog's requests straight to the data module, and shows any problem
 * ConnectMonitor reports as an error message.
 */
#include "ui/dialogs/TDM1MonitorLink.h"

#include "app/TMessageBox.h"
#include "device/TDM1.h"

QStringList TDM1MonitorLink::GetAllSerialPorts() const {
    return FModule.GetAllSerialPorts();
}

void TDM1MonitorLink::ConnectMonitor() {
    if (const std::optional<QString> Problem = FModule.ConnectMonitor())
        ShowMessageBox(TMessageKind::Error, *Problem);
}

bool TDM1MonitorLink::Downloading() const {
    return FModule.Downloading();
}

void TDM1MonitorLink::ReleasePort() {
    FModule.ComPort().Close();
}
