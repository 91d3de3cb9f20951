#pragma once

#include "device/TLineSettings.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// The serial line as the data module uses it. The port name and line settings are
// set while the port is closed.
class TSerialTransport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TSerialTransport() override = default;

    virtual void SetPortName(const QString& Name) = 0;
    virtual QString PortName() const = 0;
    virtual void ApplyLineSettings(const TLineSettings& Settings) = 0;
    // Opening an open port does nothing. Throws ETolvikError when the port cannot be opened
    // (ESerialOpenError from the real port, telling why).
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // False when the byte could not be queued.
    virtual bool WriteByte(char Byte) = 0;
    virtual qint64 BytesWaiting() const = 0;
    virtual QByteArray ReadAll() = 0;
    // Discard unread received bytes / unsent bytes; false when that failed.
    virtual bool FlushInput() = 0;
    virtual bool FlushOutput() = 0;

signals:
    // Received bytes are waiting.
    void DataAvailable();
    // The line is gone (unplugged, hung up, unreadable); the port is already closed.
    void LineLost(const QString& Reason);
};
