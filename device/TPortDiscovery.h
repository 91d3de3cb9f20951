#pragma once

#include "data/TMemIni.h"
#include "device/TLineSettings.h"
#include "device/TPortSettingsFile.h"
#include "platform/TSerialCatalog.h"

#include <QString>
#include <optional>

// The line settings the troubleshooting dialog stores in config.ini as list indexes;
// an index out of range gives no setting.
std::optional<qint32> BaudRateFromIndex(int Index);
std::optional<QSerialPort::DataBits> DataBitsFromIndex(int Index);
std::optional<QSerialPort::Parity> ParityFromIndex(int Index);
std::optional<QSerialPort::StopBits> StopBitsFromIndex(int Index);

// "Baud", "Databits", "Parity", "StopBits" of section "General"; a missing key or one
// that is not a whole number counts as index 0.
TLineSettings LineSettingsFromConfig(const TMemIni& Config);

struct TPortDiscovery {
    QString Port;       // the system's name of the port ("COM7", "ttyUSB0", "/dev/pts/3"); empty for none
    bool Found = false; // MonitorFound after this discovery
    bool Forced = false;
    TLineSettings Settings; // applied to the port only when Forced
};

// The port forced through config.ini, when the system has it: "COM4", "4" and "com4"
// all name COM4; elsewhere a listed name or a terminal device path is taken as it is.
std::optional<QString> ForcedPort(const QString& ConfigPort, const TSerialCatalog& Catalog);

// The port in a device caption that names the bridge chip: "(COMn)" gives "COMn";
// a caption ending in a listed port's name in brackets gives that name.
std::optional<QString> CaptionPort(const QString& Caption, const QStringList& ListedPorts);

// The forced port when the system has it, otherwise the first bridge-chip device.
// Throws ETolvikError when the device list cannot be read.
TPortDiscovery DiscoverPort(const TMemIni& Config, const TSerialCatalog& Catalog);

// The connection line's port text: the number of a Windows name ("COM7" gives "7"),
// otherwise the whole name.
QString ConnectionPortText(const QString& Port);

// The troubleshooting dialog's port list and what it shows chosen when it opens: the
// ports listed now, plus a stored device path the list lacks but the system has (a
// terminal that discovery would take as forced), so that it shows as the forced port.
struct TPortListChoice {
    QStringList Ports;
    TPortSettingsChoice Choice;
    int PortIndex = -1; // the entry of Ports to select; -1 for none
};
TPortListChoice ChoosePortInList(const TMemIni& Config, const QStringList& Listed,
                                 const TSerialCatalog& Catalog);
