#pragma once

#include "data/TMemIni.h"
#include "platform/TSerialCatalog.h"

#include <QSerialPort>
#include <QString>
#include <optional>

// Line settings for the port; a setting left empty stays as the port has it.
struct TLineSettings {
    std::optional<qint32> BaudRate;
    std::optional<QSerialPort::DataBits> DataBits;
    std::optional<QSerialPort::Parity> Parity;
    std::optional<QSerialPort::StopBits> StopBits;
};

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
