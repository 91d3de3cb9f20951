/*
 * Lists serial ports through QSerialPortInfo and builds each caption with PortCaption. Terminal
 * devices that are not listed are recognised by opening them and asking isatty.
 */
#include "platform/linux/TLinuxSerialCatalog.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <fcntl.h>
#include <unistd.h>

QString PortCaption(const QString& Description, const QString& Manufacturer, const QString& PortName) {
    QStringList Parts;
    if (!Description.trimmed().isEmpty())
        Parts << Description.trimmed();
    // The manufacturer is left out when the description already contains it, ignoring case:
    // "Silicon Labs CP2102" with "silicon labs" gives "Silicon Labs CP2102 (ttyUSB0)". When both
    // are blank, the caption is just "(ttyUSB0)".
    if (!Manufacturer.trimmed().isEmpty() &&
        !Description.contains(Manufacturer.trimmed(), Qt::CaseInsensitive))
        Parts << Manufacturer.trimmed();
    Parts << QStringLiteral("(") + PortName + QStringLiteral(")");
    return Parts.join(QLatin1Char(' '));
}

QStringList TLinuxSerialCatalog::SerialPorts() const {
    QStringList Names;
    for (const QSerialPortInfo& Info : QSerialPortInfo::availablePorts())
        Names << Info.portName();
    return Names;
}

TDeviceCaptions TLinuxSerialCatalog::ReadDeviceCaptions() const {
    TDeviceCaptions Result;
    for (const QSerialPortInfo& Info : QSerialPortInfo::availablePorts())
        Result.Captions << PortCaption(Info.description(), Info.manufacturer(), Info.portName());
    return Result;
}

bool TLinuxSerialCatalog::IsTerminalDevice(const QString& Name) const {
    if (!Name.startsWith(QLatin1Char('/')))
        return false;
    const QFileInfo Info(Name);
    // Only existing nodes that are neither folders nor regular files go on to be opened, so a
    // plain file is never reported as a terminal.
    if (!Info.exists() || Info.isDir() || Info.isFile())
        return false;
    // Opening without becoming the controlling terminal and without waiting for a carrier.
    const int Fd = ::open(QFile::encodeName(Name).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (Fd < 0)
        return false;
    // The descriptor is closed before returning, whatever isatty answered.
    const bool Terminal = ::isatty(Fd) == 1;
    ::close(Fd);
    return Terminal;
}

std::unique_ptr<TSerialCatalog> CreateSystemSerialCatalog() {
    return std::make_unique<TLinuxSerialCatalog>();
}
