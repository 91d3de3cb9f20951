#include "device/TReplyBlock.h"

#include "device/TRequestPacket.h"

namespace {
int Byte(const QByteArray& Bytes, int Index) {
    return static_cast<std::uint8_t>(Bytes.at(Index));
}
int Word(const QByteArray& Bytes, int Index) {
    return Byte(Bytes, Index) * 256 + Byte(Bytes, Index + 1);
}
} // namespace

TFrame FrameReply(const QByteArray& Buffer) {
    if (Buffer.size() < 4)
        return {};
    const int Length = Word(Buffer, 2);
    if (Length < ReplyMinimumLength || Length > ReplyMaximumLength)
        return {TFrameState::Malformed, 0};
    if (Buffer.size() < Length)
        return {};
    return {TFrameState::Complete, Length};
}

TReplyCheck CheckReply(const QByteArray& Reply, int ExpectedStart) {
    TReplyCheck Check;
    if (Reply.size() < ReplyMinimumLength || Word(Reply, 2) != Reply.size()) {
        Check.Problem = TReplyProblem::BadHeader;
        return Check;
    }
    const int Length = static_cast<int>(Reply.size());
    const std::uint16_t Sent = static_cast<std::uint16_t>(Word(Reply, Length - 2));
    if (Crc16Xmodem(Reply.left(Length - 2)) != Sent) {
        Check.Problem = TReplyProblem::BadChecksum;
        return Check;
    }
    TReplyBlock& Block = Check.Block;
    Block.Head1 = Byte(Reply, 0);
    Block.Length = Length;
    Block.StartAddress = Word(Reply, 9);
    Block.EndAddress = Word(Reply, 11);
    Block.Data = Reply.mid(ReplyHeaderSize, Length - ReplyMinimumLength);
    if (Block.StartAddress != ExpectedStart) {
        // A late answer to an earlier request: its bytes belong elsewhere.
        Check.Problem = TReplyProblem::WrongBlock;
    } else if (Block.EndAddress <= Block.StartAddress) {
        // The next request would not move on.
        Check.Problem = TReplyProblem::BadHeader;
    } else if (Block.StartAddress + Block.Data.size() > DownloadAddressCount) {
        Check.Problem = TReplyProblem::BeyondLastAddress;
    }
    return Check;
}

QByteArray BuildReply(int StartAddress, int EndAddress, const QByteArray& Data, int Head1, int Head2) {
    const int Length = static_cast<int>(ReplyMinimumLength + Data.size());
    TByteList Bytes{Head1 & 0xFF,
                    Head2 & 0xFF,
                    (Length >> 8) & 0xFF,
                    Length & 0xFF,
                    1,
                    0,
                    0,
                    0,
                    0,
                    (StartAddress >> 8) & 0xFF,
                    StartAddress & 0xFF,
                    (EndAddress >> 8) & 0xFF,
                    EndAddress & 0xFF};
    for (const char C : Data)
        Bytes << static_cast<std::uint8_t>(C);
    AppendChecksum(Bytes);
    return ToBytes(Bytes);
}
