/*
 * A scripted serial line for tests. Bytes from WriteByte collect in FWriting until a whole request
 * is there, its length being the word in bytes 2 and 3 (high byte first). The request is then
 * recorded and handed to Responder, and the chunks it returns queue in FScheduled. DeliverNext
 * hands out one chunk per timer shot: it appends the chunk to FInput, emits DataAvailable and arms
 * the next shot, so a reply arrives over several event-loop turns. Reset raises FGeneration, so
 * shots already armed do nothing. MonitorAnswer and Chunked build such replies from a memory
 * image.
 */
#pragma once

#include "app/ETolvikError.h"
#include "device/ESerialOpenError.h"
#include "device/TReplyBlock.h"
#include "device/TSerialTransport.h"

#include <QList>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>

// A serial line with a scripted monitor behind it. Each complete request written is
// passed to Responder, whose chunks then arrive one per event-loop turn (or after
// DelayMs), each with its own data signal.
class TFakeTransport : public TSerialTransport {
public:
    // A chunk with LoseLine set also drops every chunk queued after it, and it emits LineLost only
    // if the line was still open.
    struct TChunk {
        QByteArray Bytes;
        int DelayMs = 0;
        bool LoseLine = false; // the line dies instead of delivering
    };
    using TResponder = std::function<QList<TChunk>(const QByteArray& Request, int Index)>;

    // The responder is called with the request and its count since the last Reset, starting at 1,
    // because Requests already holds the request when it is called.
    TResponder Responder;
    QList<QByteArray> Requests;
    QList<TLineSettings> AppliedSettings;
    QString Name;
    bool OpenFails = false;
    TOpenFailure OpenFailure = TOpenFailure::Busy; // why, when OpenFails
    bool WriteFails = false;
    int Opens = 0;
    int Closes = 0;
    int InputFlushes = 0;

    void SetPortName(const QString& N) override { Name = N; }
    QString PortName() const override { return Name; }
    void ApplyLineSettings(const TLineSettings& Settings) override { AppliedSettings << Settings; }
    // A second Open while open returns at once, and it neither throws nor counts.
    void Open() override {
        if (FOpen)
            return;
        if (OpenFails)
            throw ESerialOpenError(QStringLiteral("The serial port %1 could not be opened: busy").arg(Name),
                                   OpenFailure);
        FOpen = true;
        ++Opens;
    }
    void Close() override {
        if (!FOpen)
            return;
        FOpen = false;
        ++Closes;
    }
    bool IsOpen() const override { return FOpen; }
    bool WriteByte(char Byte) override {
        // A refused byte is not buffered, so a write that fails part way leaves only the bytes
        // written before it in FWriting.
        if (!FOpen || WriteFails)
            return false;
        FWriting.append(Byte);
        if (FWriting.size() >= 4) {
            // The length counts the whole request. For example, bytes 0x00 0x0D at offsets 2 and 3
            // give 13, so the request is complete once 13 bytes are buffered. Any later bytes stay
            // in FWriting as the start of the next request.
            const int Length =
                static_cast<std::uint8_t>(FWriting.at(2)) * 256 + static_cast<std::uint8_t>(FWriting.at(3));
            if (FWriting.size() >= Length) {
                const QByteArray Request = FWriting.left(Length);
                FWriting.remove(0, Length);
                Requests << Request;
                if (Responder)
                    for (const TChunk& C : Responder(Request, int(Requests.size())))
                        FScheduled.push_back(C);
                // If a chunk is already in flight, this does nothing, and the new chunks wait
                // behind it.
                DeliverNext();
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
        ++InputFlushes;
        FInput.clear();
        return true;
    }
    bool FlushOutput() override { return true; }

    // Forgets the requests and drops every reply still on its way.
    void Reset() {
        Requests.clear();
        FScheduled.clear();
        FInput.clear();
        // Clearing the flag lets the next request start delivery at once, even while an old shot
        // is still pending.
        FDelivering = false;
        // A pending shot compares its captured generation with this one and returns without
        // touching anything.
        ++FGeneration;
    }

    // Start and end address of request I (from 0).
    QPair<int, int> Range(int I) const {
        const QByteArray& R = Requests.at(I);
        const auto W = [&](int At) {
            return static_cast<std::uint8_t>(R.at(At)) * 256 + static_cast<std::uint8_t>(R.at(At + 1));
        };
        // The start address is in bytes 9 and 10 and the end address in bytes 11 and 12, each high
        // byte first. These are the same offsets MonitorAnswer reads.
        return {W(9), W(11)};
    }

private:
    void DeliverNext() {
        if (FDelivering || FScheduled.empty())
            return;
        FDelivering = true;
        const TChunk C = FScheduled.front();
        FScheduled.pop_front();
        QTimer::singleShot(C.DelayMs, this, [this, C, Generation = FGeneration] {
            if (Generation != FGeneration)
                return;
            FDelivering = false;
            if (C.LoseLine) {
                // The queued chunks are dropped even when the line is already closed.
                FScheduled.clear();
                if (FOpen) {
                    FOpen = false;
                    emit LineLost(QStringLiteral("the line hung up"));
                }
                return;
            }
            // A chunk that arrives while the port is closed is discarded, but delivery still goes
            // on to the next one.
            if (FOpen) {
                FInput += C.Bytes;
                emit DataAvailable();
            }
            DeliverNext();
        });
    }

    bool FOpen = false;
    bool FDelivering = false;
    int FGeneration = 0;
    QByteArray FWriting;
    QByteArray FInput;
    std::deque<TChunk> FScheduled;
};

// Chunks of Bytes of at most Size bytes each.
// The reply a well-behaved monitor gives to a request, from its memory image.
inline QByteArray MonitorAnswer(const QByteArray& Image, const QByteArray& Request,
                                TReplyLength Counted = TReplyLength::WholeReply) {
    const auto Word = [&Request](int At) {
        return static_cast<std::uint8_t>(Request.at(At)) * 256 +
               static_cast<std::uint8_t>(Request.at(At + 1));
    };
    const int Start = Word(9), End = Word(11);
    // The image slice is End − Start bytes from Start. For example, Start 0 and End 50 take image
    // bytes 0 to 49.
    return BuildReply(Start, End, Image.mid(Start, End - Start), Counted);
}

inline QList<TFakeTransport::TChunk> Chunked(const QByteArray& Bytes, int Size, int DelayMs = 0) {
    QList<TFakeTransport::TChunk> Chunks;
    for (qsizetype I = 0; I < Bytes.size(); I += Size)
        Chunks << TFakeTransport::TChunk{Bytes.mid(I, Size), DelayMs};
    return Chunks;
}

// The fake catalog discovery asks.
#include "platform/TSerialCatalog.h"
class TFakeCatalog : public TSerialCatalog {
public:
    QStringList Ports;
    QStringList Captions;
    QStringList TerminalPaths;
    bool CaptionsFail = false;
    // It is mutable so that the const caption query can count its calls.
    mutable int CaptionQueries = 0;
    QStringList SerialPorts() const override { return Ports; }
    TDeviceCaptions ReadDeviceCaptions() const override {
        ++CaptionQueries;
        // On failure the caption list is empty and a message is returned; on success the message
        // is empty.
        if (CaptionsFail)
            return {{}, QStringLiteral("The device list could not be read.")};
        return {Captions, QString()};
    }
    bool IsTerminalDevice(const QString& Name) const override { return TerminalPaths.contains(Name); }
};
