#pragma once

#include <QStringList>
#include <memory>

// The captions of the working Plug-and-Play devices, or why they could not be read.
struct TDeviceCaptions {
    QStringList Captions;
    QString Problem; // empty when the list was read
};

// What the operating system says about serial ports; port discovery applies its
// rules to this. One implementation per system, and fakes in the tests.
class TSerialCatalog {
public:
    virtual ~TSerialCatalog() = default;
    // Names of the serial ports the system lists now ("COM3", "ttyUSB0"), in its order.
    virtual QStringList SerialPorts() const = 0;
    // Captions of the working Plug-and-Play devices, in the system's order, e.g.
    // "Silicon Labs CP210x USB to UART Bridge (COM7)"; a Problem when the device list
    // cannot be read at all.
    virtual TDeviceCaptions ReadDeviceCaptions() const = 0;
    // True when Name is the path of an existing terminal device that the system does
    // not list (a pseudo-terminal such as "/dev/pts/3"). Systems without such paths
    // keep the default.
    virtual bool IsTerminalDevice(const QString& Name) const {
        (void)Name;
        return false;
    }
};

std::unique_ptr<TSerialCatalog> CreateSystemSerialCatalog();
