#pragma once

#include "device/ESerialOpenError.h"
#include "device/TSerialTransport.h"

#include <QSerialPort>

// The transport over a real serial port: 115200 8N1 without flow control until other
// line settings are applied; DTR and RTS raised while open.
class TQtSerialTransport : public TSerialTransport {
    Q_OBJECT
public:
    explicit TQtSerialTransport(QObject* Parent = nullptr);
    ~TQtSerialTransport() override;

    void SetPortName(const QString& Name) override;
    QString PortName() const override;
    void ApplyLineSettings(const TLineSettings& Settings) override;
    void Open() override;
    void Close() override;
    bool IsOpen() const override;
    bool WriteByte(char Byte) override;
    qint64 BytesWaiting() const override;
    QByteArray ReadAll() override;
    bool FlushInput() override;
    bool FlushOutput() override;

private:
    void PortError(QSerialPort::SerialPortError Error);
    QSerialPort* FPort;
    QString FName;
    bool FOpening = false;
};

// The kind of a failed open from Qt's error and whether the device's permissions shut
// this user out.
TOpenFailure ClassifyOpenFailure(QSerialPort::SerialPortError Error, bool AccessDenied);
