/*
 * Test doubles for the download code. TFuzzCatalog answers port queries from lists the input
 * filled. TFuzzTransport stands in for the serial line: it records each request the module writes
 * and hands it bytes only when the fuzz body calls Deliver. Both keep plain public state that the
 * bodies set directly.
 */
#pragma once

#include "device/ESerialOpenError.h"
#include "device/TSerialTransport.h"
#include "platform/TSerialCatalog.h"

#include <QList>
#include <QStringList>
#include <cstdint>

// What the system says about its ports, as the input dictates.
class TFuzzCatalog : public TSerialCatalog {
public:
    QStringList Ports;
    QStringList Captions;
    QStringList TerminalPaths;
    bool CaptionsFail = false;

    QStringList SerialPorts() const override { return Ports; }
    TDeviceCaptions ReadDeviceCaptions() const override {
        // A failing read gives no captions and a non-empty error text.
        if (CaptionsFail)
            return {{}, QStringLiteral("The device list could not be read.")};
        return {Captions, QString()};
    }
    // An exact, case-sensitive match against the input's terminal paths.
    bool IsTerminalDevice(const QString& Name) const override { return TerminalPaths.contains(Name); }
};

// A serial line the fuzz target works by hand: bytes arrive when it says so, each
// delivery with its data signal, and nothing waits for the event loop.
class TFuzzTransport : public TSerialTransport {
public:
    struct TRequest {
        int Start = 0;
        int End = 0;
    };
    QList<TRequest> Requests; // every whole request written
    bool OpenFails = false;
    bool WriteFails = false;

    void SetPortName(const QString& Name) override { FName = Name; }
    QString PortName() const override { return FName; }
    void ApplyLineSettings(const TLineSettings&) override {}
    void Open() override {
        // Opening twice is harmless. With OpenFails set it throws a Busy open error and stays
        // closed.
        if (FOpen)
            return;
        if (OpenFails)
            throw ESerialOpenError(QStringLiteral("The serial port could not be opened: busy"),
                                   TOpenFailure::Busy);
        FOpen = true;
    }
    void Close() override { FOpen = false; }
    bool IsOpen() const override { return FOpen; }
    bool WriteByte(char Byte) override {
        if (!FOpen || WriteFails)
            return false;
        FWriting.append(Byte);
        // From the 13th buffered byte on, bytes 2 and 3 give the request's big-endian length. Once
        // that many bytes are written, the words at 9 and 11 become Start and End (0x01 0x90 gives
        // 400), and the request's bytes are removed.
        if (FWriting.size() >= 13) {
            const int Length = Word(FWriting, 2);
            if (FWriting.size() >= Length) {
                Requests.append({Word(FWriting, 9), Word(FWriting, 11)});
                FWriting.remove(0, Length);
            }
        }
        return true;
    }
    qint64 BytesWaiting() const override { return FInput.size(); }
    QByteArray ReadAll() override {
        const QByteArray Bytes = FInput;
        FInput.clear();
        return Bytes;
    }
    bool FlushInput() override {
        FInput.clear();
        return true;
    }
    bool FlushOutput() override {
        FWriting.clear();
        return true;
    }

    // Bytes from the monitor; lost when the port is closed.
    void Deliver(const QByteArray& Bytes) {
        if (!FOpen)
            return;
        FInput += Bytes;
        emit DataAvailable();
    }
    void LoseLine() {
        // Closes the line before emitting LineLost. Nothing happens when it is already closed.
        if (!FOpen)
            return;
        FOpen = false;
        emit LineLost(QStringLiteral("the line hung up"));
    }

private:
    static int Word(const QByteArray& Bytes, int At) {
        return static_cast<std::uint8_t>(Bytes.at(At)) * 256 + static_cast<std::uint8_t>(Bytes.at(At + 1));
    }
    QString FName;
    QByteArray FWriting;
    QByteArray FInput;
    bool FOpen = false;
};
