/*
 * Wraps another transport and records a note or the bytes in a TTrafficTrace for each open, close,
 * open failure, lost line, write and read. Every other call and both signals pass through
 * unchanged. TraceDownloads ties a data module's progress to the trace so that each download
 * restarts it.
 */
#include "device/TTracingTransport.h"

#include "app/ETolvikError.h"
#include "device/TDM1.h"

TTracingTransport::TTracingTransport(std::unique_ptr<TSerialTransport> Inner, TTrafficTrace& Trace,
                                     QObject* Parent)
    : TSerialTransport(Parent), FInner(std::move(Inner)), FTrace(Trace) {
    connect(FInner.get(), &TSerialTransport::DataAvailable, this, &TSerialTransport::DataAvailable);
    connect(FInner.get(), &TSerialTransport::LineLost, this, [this](const QString& Reason) {
        FTrace.RecordNote(QStringLiteral("line lost: ") + Reason);
        emit LineLost(Reason);
    });
}

void TTracingTransport::Open() {
    // An already open port returns early, so no second "opened" note is logged.
    if (FInner->IsOpen())
        return;
    try {
        FInner->Open();
    } catch (const ETolvikError& Error) {
        FTrace.RecordNote(Error.Message());
        // The failure is noted, then rethrown unchanged to the caller.
        throw;
    }
    FTrace.RecordNote(QStringLiteral("opened ") + FInner->PortName());
}

void TTracingTransport::Close() {
    if (FInner->IsOpen())
        FTrace.RecordNote(QStringLiteral("closed ") + FInner->PortName());
    FInner->Close();
}

bool TTracingTransport::WriteByte(char Byte) {
    const bool Written = FInner->WriteByte(Byte);
    // Only bytes the inner port accepted are traced.
    if (Written)
        FTrace.RecordSent(QByteArray(1, Byte));
    return Written;
}

QByteArray TTracingTransport::ReadAll() {
    QByteArray Bytes = FInner->ReadAll();
    FTrace.RecordReceived(Bytes);
    return Bytes;
}

void TraceDownloads(TDM1& Module, TTrafficTrace& Trace) {
    // A download announces block 0 before its first request goes out.
    QObject::connect(&Module, &TDM1::DownloadProgress, &Module, [&Trace](int Block, int) {
        if (Block == 0)
            Trace.Begin();
    });
}
