#pragma once

#include "device/TRequestPacket.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class TSerialTransport;

// The bytes of one download by address, 0 to 4999; -1 where no block put a byte.
using TAddressBytes = QList<int>;

// Copies the monitor's memory over the serial line, one block per request: frames each
// reply by its length field, checks it, asks again after a damaged or missing reply
// (up to TriesPerBlock times a block) and asks for the next block until the monitor
// reports the end. Writes the status and debug log lines of the transfer; shows
// nothing and saves nothing. Runs on the caller's thread through the port's signals.
class TBlockTransfer : public QObject {
    Q_OBJECT
public:
    explicit TBlockTransfer(TSerialTransport& Port, QObject* Parent = nullptr);
    ~TBlockTransfer() override;

    // How long a block may take to arrive, and how long the line must be quiet after
    // a damaged reply before the block is asked for again (milliseconds). A reply whose
    // checksum fails when its length is read as the whole reply's may still grow into
    // one whose length counted only its data: it is judged damaged at the time-out.
    void SetReplyTimeout(int Milliseconds) { FReplyTimeout = Milliseconds; }
    void SetQuietTime(int Milliseconds) { FQuietTime = Milliseconds; }

    // Asks for the first block; a running transfer starts over.
    void Start();
    bool Running() const { return FRunning; }
    // Number of the next reply block: 1 at the start, one more for each block stored.
    int BlockNumber() const { return FBlockNumber; }

    // Opens the port if needed and writes one request byte by byte, echoing it to the
    // debug log. Throws ETolvikError when the port cannot be opened or written.
    void SendRequest(std::uint16_t StartPos, std::uint16_t EndPos, const TByteList& RequestData = {},
                     bool Flag3 = false, bool Flag1 = false, TDateTime RequestTime = 0);
    // Reads one reply block out of the received bytes (Count of them) and asks for the
    // next block or completes the transfer.
    void ReadReply(qint64 Count);

    static constexpr int DownloadBlocks = 5;
    static constexpr int TriesPerBlock = 3;
    static constexpr int BlockStep = 500;
    static constexpr int LastAddress = 2047;
    static constexpr int CompleteAfterAddress = 2000;

signals:
    // Block of Blocks has been stored (Block counts at most Blocks).
    void BlockStored(int Block, int Blocks);
    // The monitor reported its end; Bytes holds every block stored.
    void Completed(const TAddressBytes& Bytes);
    // The transfer ended early. Reason is the status line written; Alert, when not
    // empty, is what the user should be told at once (the port failed).
    void Failed(const QString& Reason, const QString& Alert);

private:
    enum class TProblem { NoAnswer, Damaged, Incomplete, LineLost, CannotSend };
    void BytesArrived();
    void LineLost(const QString& Reason);
    void ReplyTimedOut();
    // The lines support reads for the reply in FReceived, written once it is judged;
    // Count is the number of its bytes that had arrived.
    void LogReplyHeader(qint64 Count);
    void RequestBlock(int StartPos, int EndPos);
    void RetryBlock(TProblem Problem);
    void RejectReply(const QString& Why);
    void BeginReceiving();
    void AcceptReply(const QByteArray& Reply);
    void StoreBlock(const QByteArray& Data, int StartAddress);
    void Fail(TProblem Problem, const QString& Detail = QString());

    TSerialTransport& FPort;
    QByteArray FReceived;
    TAddressBytes FBytes;
    QTimer FReplyTimer;
    QTimer FQuietTimer;
    int FReplyTimeout = 3000;
    int FQuietTime = 100;
    bool FRunning = false;
    bool FSettling = false;  // discarding the rest of a damaged reply
    bool FReceiving = false; // a reply of this transfer has come
    int FBlockNumber = 0;
    int FRequestStart = 0;
    int FRequestEnd = 0;
    int FTries = 0;
};
