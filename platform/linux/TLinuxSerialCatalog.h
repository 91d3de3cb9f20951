#pragma once

#include "platform/TSerialCatalog.h"

class QSerialPortInfo;

// The serial ports Qt finds on this system. A port's caption is its description and
// manufacturer followed by its name in brackets, e.g.
// "CP2102 USB to UART Bridge Controller Silicon Labs (ttyUSB0)".
class TLinuxSerialCatalog : public TSerialCatalog {
public:
    QStringList SerialPorts() const override;
    TDeviceCaptions ReadDeviceCaptions() const override;
    bool IsTerminalDevice(const QString& Name) const override;
};

QString PortCaption(const QString& Description, const QString& Manufacturer, const QString& PortName);
