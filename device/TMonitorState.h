#pragma once

#include <QString>

// The outcome of the last port discovery, read by the main window's connection line
// and the troubleshooting dialog. Only TDM1's discovery changes them.
bool MonitorFound();
// The system's name of the monitor's port ("COM7", "ttyUSB0", "/dev/pts/3"); empty
// before the first discovery and when the last one found none.
QString MonitorPort();
void SetMonitorFound(bool Found);
void SetMonitorPort(const QString& Port);

// "Tolvik Found. COM Port 7" (the number of a Windows name, the whole name elsewhere)
// when the monitor was found, otherwise "Tolvik Zelmo not found".
QString ConnectionLineText();
