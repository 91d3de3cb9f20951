/*
 * Holds whether the monitor was found and on which port as one shared state, and emits Changed
 * only when either value differs from before. A TMonitorStateUpdate defers this: nested updates
 * count depth, and only the outermost one records the starting values and compares against them
 * when it ends, so a batch of changes gives at most one Changed.
 */
#include "device/TMonitorState.h"

#include "device/TPortDiscovery.h"

void TMonitorState::Announce(bool FoundBefore, const QString& PortBefore) {
    if (FUpdateDepth > 0)
        return;
    // A change that is undone before the outermost update ends gives no signal.
    if (FoundBefore != FFound || PortBefore != FPort)
        emit Changed();
}

void TMonitorState::SetFound(bool Found) {
    const bool Before = FFound;
    FFound = Found;
    Announce(Before, FPort);
}

void TMonitorState::SetPort(const QString& Port) {
    const QString Before = FPort;
    FPort = Port;
    Announce(FFound, Before);
}

QString TMonitorState::LineText() const {
    if (FFound)
        return QStringLiteral("Tolvik Found. COM Port ") + ConnectionPortText(FPort);
    return QStringLiteral("Tolvik Zelmo not found");
}

TMonitorState& MonitorState() {
    static TMonitorState State;
    return State;
}

bool MonitorFound() {
    return MonitorState().Found();
}
QString MonitorPort() {
    return MonitorState().Port();
}
void SetMonitorFound(bool Found) {
    MonitorState().SetFound(Found);
}
void SetMonitorPort(const QString& Port) {
    MonitorState().SetPort(Port);
}
QString ConnectionLineText() {
    return MonitorState().LineText();
}

TMonitorStateUpdate::TMonitorStateUpdate(TMonitorState& State) : FState(State) {
    // Only the outermost update records the starting values that its end compares against.
    if (FState.FUpdateDepth++ == 0) {
        FState.FFoundBefore = FState.FFound;
        FState.FPortBefore = FState.FPort;
    }
}

TMonitorStateUpdate::~TMonitorStateUpdate() {
    if (--FState.FUpdateDepth == 0)
        FState.Announce(FState.FFoundBefore, FState.FPortBefore);
}
