#pragma once

#include "device/TSerialTransport.h"
#include "device/TTrafficTrace.h"

#include <memory>

class TDM1;

// A transport that records what passes through another one in a traffic trace:
// bytes written and read, and when the port opened, closed or failed.
class TTracingTransport : public TSerialTransport {
    Q_OBJECT
public:
    TTracingTransport(std::unique_ptr<TSerialTransport> Inner, TTrafficTrace& Trace,
                      QObject* Parent = nullptr);

    void SetPortName(const QString& Name) override { FInner->SetPortName(Name); }
    QString PortName() const override { return FInner->PortName(); }
    void ApplyLineSettings(const TLineSettings& Settings) override { FInner->ApplyLineSettings(Settings); }
    void Open() override;
    void Close() override;
    bool IsOpen() const override { return FInner->IsOpen(); }
    bool WriteByte(char Byte) override;
    qint64 BytesWaiting() const override { return FInner->BytesWaiting(); }
    QByteArray ReadAll() override;
    bool FlushInput() override { return FInner->FlushInput(); }
    bool FlushOutput() override { return FInner->FlushOutput(); }

private:
    std::unique_ptr<TSerialTransport> FInner;
    TTrafficTrace& FTrace;
};

// Each download of the module starts a fresh trace.
void TraceDownloads(TDM1& Module, TTrafficTrace& Trace);
