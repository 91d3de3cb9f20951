#pragma once

#include "device/TSerialTransport.h"

#include <QTimer>
#include <memory>

class TWinComPort;

// The transport over a COM port on Windows, through the platform layer's plain Win32
// calls: reads never wait, and a timer polls the port while it is open. QSerialPort
// waits for data with comm events and overlapped reads, which Wine cannot give a COM port
// mapped to a pseudo-terminal; this one is tested there, against the simulated monitor.
class TWinSerialTransport : public TSerialTransport {
    Q_OBJECT
public:
    explicit TWinSerialTransport(QObject* Parent = nullptr);
    ~TWinSerialTransport() override;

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

    // How often the port is looked at while open: a 515-byte block takes 45 ms at
    // 115200 baud, so a reply is collected in a few looks.
    static constexpr int PollMilliseconds = 5;

private:
    // Collects what has arrived; Notify tells the data module when there was some.
    void Poll(bool Notify);
    void LoseLine(const QString& What);

    std::unique_ptr<TWinComPort> FPort;
    QString FName;
    TLineSettings FSettings;
    QByteArray FReceived;
    QTimer FPoll;
};
