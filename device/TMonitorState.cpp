#include "device/TMonitorState.h"

#include "device/TPortDiscovery.h"

namespace {
bool GMonitorFound = false;
QString GMonitorPort;
int GUpdateDepth = 0;
bool GFoundBefore = false;
QString GPortBefore;

void Announce(bool FoundBefore, const QString& PortBefore) {
    if (GUpdateDepth > 0)
        return;
    if (FoundBefore != GMonitorFound || PortBefore != GMonitorPort)
        emit MonitorState().Changed();
}
} // namespace

bool MonitorFound() {
    return GMonitorFound;
}
QString MonitorPort() {
    return GMonitorPort;
}
void SetMonitorFound(bool Found) {
    const bool Before = GMonitorFound;
    GMonitorFound = Found;
    Announce(Before, GMonitorPort);
}
void SetMonitorPort(const QString& Port) {
    const QString Before = GMonitorPort;
    GMonitorPort = Port;
    Announce(GMonitorFound, Before);
}

QString ConnectionLineText() {
    if (GMonitorFound)
        return QStringLiteral("Tolvik Found. COM Port ") + ConnectionPortText(GMonitorPort);
    return QStringLiteral("Tolvik Zelmo not found");
}

TMonitorState& MonitorState() {
    static TMonitorState State;
    return State;
}

TMonitorStateUpdate::TMonitorStateUpdate() {
    if (GUpdateDepth++ == 0) {
        GFoundBefore = GMonitorFound;
        GPortBefore = GMonitorPort;
    }
}

TMonitorStateUpdate::~TMonitorStateUpdate() {
    if (--GUpdateDepth == 0)
        Announce(GFoundBefore, GPortBefore);
}
