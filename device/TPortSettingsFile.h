#pragma once

#include "data/TMemIni.h"

#include <QString>
#include <QStringList>

// The troubleshooting dialog's port settings as config.ini stores them: the forced
// port's name and the positions chosen in the four line-setting lists.
struct TPortSettingsChoice {
    bool Forced = false; // "use this serial port" ticked
    QString Port;        // the port list's own spelling; empty: nothing selected
    // Positions in the lists (115200..9600, 8/7, Even..Space, 1/1.5/2); -1: no selection.
    int Baud = 0;
    int Databits = 0;
    int Parity = 2;
    int StopBits = 0;
    QString MissingPort; // a stored port the system does not list now
};

// The lists' lengths: a stored position outside them selects nothing.
constexpr int BaudChoices = 5;
constexpr int DatabitsChoices = 2;
constexpr int ParityChoices = 5;
constexpr int StopBitsChoices = 3;

// What the dialog shows for config.ini and the ports listed now. No stored port, or
// one not listed, leaves the initial choices (only MissingPort tells of the latter);
// a listed one is selected and ticked, with the four positions read with the defaults
// 0, 0, 2 and 0 for a missing or non-numeric value.
TPortSettingsChoice InitialPortChoice(const TMemIni& Config, const QStringList& Ports);

// The red line under the check box for a stored port that is not listed.
QString PortErrorText(const QString& Port);

// Config with the five keys of section "General" set; other keys are kept.
TMemIni WithPortChoice(TMemIni Config, const QString& PortText, int Baud, int Databits, int Parity,
                       int StopBits);

// What a stored position of config.ini means: "57600" for Baud=1, "None" for Parity=2.
// Empty for the port and any other key; a value outside its list is said to be so.
QString PortSettingMeaning(const QString& Key, const QString& Value);
