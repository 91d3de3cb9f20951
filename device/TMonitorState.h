#pragma once

#include <QObject>
#include <QString>

// The outcome of the last port discovery, read by the main window's connection line
// and the troubleshooting dialog. Only TDM1's discovery changes it. One object for
// the program (MonitorState()); the program entry hands it to the windows.
class TMonitorState : public QObject {
    Q_OBJECT
public:
    bool Found() const { return FFound; }
    // The system's name of the monitor's port ("COM7", "ttyUSB0", "/dev/pts/3"); empty
    // before the first discovery and when the last one found none.
    QString Port() const { return FPort; }
    void SetFound(bool Found);
    void SetPort(const QString& Port);
    // "Tolvik Found. COM Port 7" (the number of a Windows name, the whole name elsewhere)
    // when the monitor was found, otherwise "Tolvik Zelmo not found".
    QString LineText() const;

signals:
    // Tells listeners (the connection line, the firmware controls) that the outcome
    // changed: once per change, and only when both values are settled.
    void Changed();

private:
    friend class TMonitorStateUpdate;
    void Announce(bool FoundBefore, const QString& PortBefore);

    bool FFound = false;
    QString FPort;
    int FUpdateDepth = 0;
    bool FFoundBefore = false;
    QString FPortBefore;
};
TMonitorState& MonitorState();

// The program's outcome, MonitorState()'s values.
bool MonitorFound();
QString MonitorPort();
void SetMonitorFound(bool Found);
void SetMonitorPort(const QString& Port);
QString ConnectionLineText();

// While one lives, the setters only record; the last one to go away announces one
// change if the outcome differs from what it was when the first began. A discovery
// sets the flag and the port in two steps and must not be heard half-way.
class TMonitorStateUpdate {
public:
    explicit TMonitorStateUpdate(TMonitorState& State = MonitorState());
    ~TMonitorStateUpdate();
    TMonitorStateUpdate(const TMonitorStateUpdate&) = delete;
    TMonitorStateUpdate& operator=(const TMonitorStateUpdate&) = delete;

private:
    TMonitorState& FState;
};
