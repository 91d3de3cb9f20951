/*
 * Drives a block-by-block memory download over a serial transport. Start requests the first block;
 * each accepted reply is stored at its addresses and triggers the request for the next block, and
 * Completed fires once a block ends past CompleteAfterAddress. Two single-shot timers guard each
 * request: the reply timer reacts to silence, and the quiet timer ends the settling pause after a
 * rejected reply. FRunning gates the handlers, so bytes and timeouts after Completed or Failed are
 * ignored. A block is sent again until TriesPerBlock sends have failed, and then Failed reports
 * why.
 */
#include "device/TBlockTransfer.h"

#include "app/ETolvikError.h"
#include "app/TProgramLogs.h"
#include "device/TReplyBlock.h"
#include "device/TSerialTransport.h"

#include <algorithm>

namespace {
QString ReplyProblemText(TReplyProblem Problem) {
    switch (Problem) {
    case TReplyProblem::BadChecksum:
        return QStringLiteral("bad checksum");
    case TReplyProblem::BeyondLastAddress:
        return QStringLiteral("data beyond address 4999");
    case TReplyProblem::WrongBlock:
        return QStringLiteral("not the block asked for");
    case TReplyProblem::Incomplete:
        return QStringLiteral("incomplete reply");
    case TReplyProblem::Short:
        return QStringLiteral("less data than the block asked for");
    case TReplyProblem::BadHeader:
    case TReplyProblem::None:
        break;
    }
    // BadHeader and None both fall through to the malformed header text.
    return QStringLiteral("malformed header");
}

int Word(const QByteArray& Bytes, int At) {
    // Casting to unsigned first keeps bytes above 127 from making the word negative. For example,
    // 0x01 and 0x2C give 300.
    return static_cast<std::uint8_t>(Bytes.at(At)) * 256 + static_cast<std::uint8_t>(Bytes.at(At + 1));
}
} // namespace

TBlockTransfer::TBlockTransfer(TSerialTransport& Port, QObject* Parent) : QObject(Parent), FPort(Port) {
    connect(&FPort, &TSerialTransport::DataAvailable, this, &TBlockTransfer::BytesArrived);
    connect(&FPort, &TSerialTransport::LineLost, this, &TBlockTransfer::LineLost);
    FReplyTimer.setSingleShot(true);
    FQuietTimer.setSingleShot(true);
    connect(&FReplyTimer, &QTimer::timeout, this, &TBlockTransfer::ReplyTimedOut);
    connect(&FQuietTimer, &QTimer::timeout, this, [this] { RetryBlock(TProblem::Damaged); });
}

TBlockTransfer::~TBlockTransfer() {
    FPort.disconnect(this);
}

void TBlockTransfer::SendRequest(std::uint16_t StartPos, std::uint16_t EndPos, const TByteList& RequestData,
                                 bool Flag3, bool Flag1, TDateTime RequestTime) {
    FPort.Open();
    const TByteList Packet = BuildRequestPacket(StartPos, EndPos, RequestData, Flag3, Flag1, RequestTime);
    AddDebug(QStringLiteral("New comm"));
    // Whatever is still arriving belongs to an earlier request.
    FPort.FlushInput();
    FPort.FlushOutput();
    // Dropping any partial reply makes framing start at the first byte of the new reply.
    FReceived.clear();
    // Bytes are logged and written one at a time. The first failed write abandons the rest of the
    // packet and throws.
    for (const int Byte : Packet) {
        AddDebug(QString::number(Byte));
        if (!FPort.WriteByte(static_cast<char>(Byte)))
            throw ETolvikError(QStringLiteral("The request could not be written to the serial port."));
    }
}

void TBlockTransfer::Start() {
    FReplyTimer.stop();
    FQuietTimer.stop();
    FBlockNumber = 1;
    FRunning = true;
    // Resetting FReceiving makes the first accepted reply reset FBytes, so a restart does not mix
    // in bytes from an earlier transfer.
    FReceiving = false;
    FTries = 0;
    RequestBlock(0, BlockStep);
}

void TBlockTransfer::RequestBlock(int StartPos, int EndPos) {
    FRequestStart = StartPos;
    FRequestEnd = EndPos;
    FSettling = false;
    // FTries counts the sends of this block, including the first. It is reset only when a reply is
    // accepted or when Start runs.
    ++FTries;
    try {
        SendRequest(static_cast<std::uint16_t>(StartPos), static_cast<std::uint16_t>(EndPos));
    } catch (const ETolvikError& Error) {
        Fail(TProblem::CannotSend, Error.Message());
        return;
    }
    // The reply timer starts only after the whole request has been written.
    FReplyTimer.start(FReplyTimeout);
}

void TBlockTransfer::RetryBlock(TProblem Problem) {
    if (!FRunning)
        return;
    FReplyTimer.stop();
    FQuietTimer.stop();
    // Once TriesPerBlock sends have been made, the block is given up and the last try's problem is
    // reported.
    if (FTries >= TriesPerBlock) {
        Fail(Problem);
        return;
    }
    RequestBlock(FRequestStart, FRequestEnd);
}

void TBlockTransfer::ReplyTimedOut() {
    if (!FRunning)
        return;
    if (FSettling) {
        RetryBlock(TProblem::Damaged);
        return;
    }
    if (FReceived.isEmpty()) {
        RetryBlock(TProblem::NoAnswer);
        return;
    }
    // Part of a reply came, and then nothing more.
    const TReplyProblem Problem = UnfinishedReplyProblem(FReceived);
    LogReplyHeader(FReceived.size());
    AddDebug(QStringLiteral("Reply rejected: ") + ReplyProblemText(Problem));
    RetryBlock(Problem == TReplyProblem::Incomplete ? TProblem::Incomplete : TProblem::Damaged);
}

void TBlockTransfer::LineLost(const QString& Reason) {
    if (!FRunning)
        return;
    // Bytes are logged only when a reply was still being framed; during settling they were already
    // discarded.
    if (!FSettling && !FReceived.isEmpty()) {
        LogReplyHeader(FReceived.size());
        AddDebug(QStringLiteral("Reply cut short: the line was lost"));
    }
    Fail(TProblem::LineLost, Reason);
}

void TBlockTransfer::LogReplyHeader(qint64 Count) {
    if (FReceived.isEmpty())
        return;
    DebugLog().AppendUnbounded(QStringLiteral("head1=") +
                               QString::number(static_cast<std::uint8_t>(FReceived.at(0))));
    if (FReceived.size() >= 4)
        AddDebug(QStringLiteral("Datalength:") + QString::number(Word(FReceived, 2)));
    AddDebug(QStringLiteral("Count:") + QString::number(Count));
}

void TBlockTransfer::BytesArrived() {
    const QByteArray Bytes = FPort.ReadAll();
    if (!FRunning)
        return; // nobody asked for these
    // While settling, each arrival restarts the quiet timer, so the retry waits until FQuietTime
    // passes with no bytes.
    if (FSettling) {
        FQuietTimer.start(FQuietTime);
        return;
    }
    FReceived += Bytes;
    ReadReply(FReceived.size());
}

void TBlockTransfer::RejectReply(const QString& Why) {
    AddDebug(QStringLiteral("Reply rejected: ") + Why);
    // Let the rest of a damaged reply pass before asking again, so that it cannot be
    // taken for the beginning of the next one.
    FSettling = true;
    FReceived.clear();
    FQuietTimer.start(FQuietTime);
}

void TBlockTransfer::ReadReply(qint64 Count) {
    if (!FRunning || FSettling)
        return;
    const TFrame Frame = FrameReply(FReceived);
    // An incomplete frame waits for more bytes. The still-running reply timer covers a reply that
    // stops partway.
    if (Frame.State == TFrameState::Incomplete)
        return;
    LogReplyHeader(Count);
    if (Frame.State != TFrameState::Complete) {
        RejectReply(ReplyProblemText(Frame.State == TFrameState::Damaged ? TReplyProblem::BadChecksum
                                                                         : TReplyProblem::BadHeader));
        return;
    }
    const QByteArray Reply = FReceived.left(Frame.Length);
    // Bytes beyond the frame stay in FReceived.
    FReceived.remove(0, Frame.Length);
    BeginReceiving();
    AcceptReply(Reply);
}

void TBlockTransfer::BeginReceiving() {
    if (FReceiving)
        return;
    // The first reply of a transfer: the bytes of an earlier one go.
    AddStatusLine(QStringLiteral("Downloading"));
    // Every address starts at -1, so any address not covered by an accepted block stays marked
    // unknown.
    FBytes = TAddressBytes(DownloadAddressCount, -1);
    FReceiving = true;
}

void TBlockTransfer::AcceptReply(const QByteArray& Reply) {
    const TReplyCheck Check = CheckReply(Reply, FRequestStart, FRequestEnd);
    if (Check.Problem != TReplyProblem::None) {
        RejectReply(ReplyProblemText(Check.Problem));
        return;
    }
    FReplyTimer.stop();
    StoreBlock(Check.Block.Data, Check.Block.StartAddress);
    ++FBlockNumber;
    FTries = 0;
    // FBlockNumber - 1 is the number of blocks stored. The min caps the reported progress at
    // DownloadBlocks.
    emit BlockStored(std::min(FBlockNumber - 1, int(DownloadBlocks)), DownloadBlocks);
    const int EndAddress = Check.Block.EndAddress;
    // A block ending at or before CompleteAfterAddress is followed by a request that starts where
    // it ended, clamped to LastAddress.
    if (EndAddress <= CompleteAfterAddress) {
        RequestBlock(EndAddress, std::min(EndAddress + BlockStep, int(LastAddress)));
        return;
    }
    // The reply timer was already stopped above; stopping the quiet timer as well leaves nothing
    // to fire after completion.
    FQuietTimer.stop();
    FRunning = false;
    emit Completed(FBytes);
}

void TBlockTransfer::StoreBlock(const QByteArray& Data, int StartAddress) {
    for (qsizetype I = 0; I < Data.size(); ++I)
        FBytes[StartAddress + I] = static_cast<std::uint8_t>(Data.at(I));
}

void TBlockTransfer::Fail(TProblem Problem, const QString& Detail) {
    FReplyTimer.stop();
    FQuietTimer.stop();
    FRunning = false;
    FSettling = false;
    FReceived.clear();
    QString Reason;
    switch (Problem) {
    case TProblem::NoAnswer:
        Reason = QStringLiteral("Download failed: the Tolvik Zelmo did not answer.");
        break;
    case TProblem::Damaged:
        Reason = QStringLiteral("Download failed: the Tolvik Zelmo sent damaged data.");
        break;
    case TProblem::Incomplete:
        Reason = QStringLiteral("Download failed: the Tolvik Zelmo sent an incomplete reply.");
        break;
    case TProblem::LineLost:
        Reason = QStringLiteral("Download failed: the connection to the Tolvik Zelmo was lost.");
        if (!Detail.isEmpty())
            AddDebug(Detail);
        break;
    case TProblem::CannotSend:
        Reason = QStringLiteral("Download failed: ") + Detail;
        break;
    }
    AddStatusLine(Reason);
    // Only CannotSend passes its detail on. The line-lost detail goes only to the debug log.
    emit Failed(Reason, Problem == TProblem::CannotSend ? Detail : QString());
}
