#include "device/TMonitorState.h"

#include "device/TPortDiscovery.h"

namespace {
bool GMonitorFound = false;
QString GMonitorPort;
} // namespace

bool MonitorFound() {
    return GMonitorFound;
}
QString MonitorPort() {
    return GMonitorPort;
}
void SetMonitorFound(bool Found) {
    GMonitorFound = Found;
}
void SetMonitorPort(const QString& Port) {
    GMonitorPort = Port;
}

QString ConnectionLineText() {
    if (GMonitorFound)
        return QStringLiteral("Tolvik Found. COM Port ") + ConnectionPortText(GMonitorPort);
    return QStringLiteral("Tolvik Zelmo not found");
}
