#include "device/TReplyBlock.h"

#include "device/TRequestPacket.h"

#include <QList>
#include <algorithm>

namespace {
int Byte(const QByteArray& Bytes, int Index) {
    return static_cast<std::uint8_t>(Bytes.at(Index));
}
int Word(const QByteArray& Bytes, int Index) {
    return Byte(Bytes, Index) * 256 + Byte(Bytes, Index + 1);
}

// The reply lengths a length field can stand for, shortest first: the field itself
// when it can be a whole reply's length, and the field plus header and checksum when
// it can be a count of data bytes.
QList<int> ReplyLengths(int Field) {
    QList<int> Lengths;
    if (Field >= ReplyMinimumLength && Field <= ReplyMaximumLength)
        Lengths << Field;
    if (Field >= 0 && Field + ReplyMinimumLength <= ReplyMaximumLength)
        Lengths << Field + ReplyMinimumLength;
    return Lengths;
}

// The first Length bytes end in the checksum of the bytes before it.
bool HasGoodChecksum(const QByteArray& Bytes, int Length) {
    const QByteArray Reply = Bytes.left(Length);
    return Crc16Xmodem(Reply.left(Length - 2)) == static_cast<std::uint16_t>(Word(Reply, Length - 2));
}
} // namespace

TFrame FrameReply(const QByteArray& Buffer) {
    if (Buffer.size() < 4)
        return {};
    const int Field = Word(Buffer, 2);
    if (Field > ReplyMaximumLength)
        return {TFrameState::Malformed, 0};
    // The shorter reading first: a reply is judged as soon as its bytes are in.
    for (const int Length : ReplyLengths(Field)) {
        if (Buffer.size() < Length)
            return {};
        if (HasGoodChecksum(Buffer, Length))
            return {TFrameState::Complete, Length};
    }
    return {TFrameState::Damaged, 0};
}

TReplyProblem UnfinishedReplyProblem(const QByteArray& Buffer) {
    if (Buffer.size() >= 4) {
        const int Field = Word(Buffer, 2);
        if (Field >= ReplyMinimumLength && Buffer.size() >= Field)
            return TReplyProblem::BadChecksum;
    }
    return TReplyProblem::Incomplete;
}

TReplyCheck CheckReply(const QByteArray& Reply, int ExpectedStart, int RequestedEnd) {
    TReplyCheck Check;
    if (Reply.size() < ReplyMinimumLength || !ReplyLengths(Word(Reply, 2)).contains(Reply.size())) {
        Check.Problem = TReplyProblem::BadHeader;
        return Check;
    }
    const int Length = static_cast<int>(Reply.size());
    if (!HasGoodChecksum(Reply, Length)) {
        Check.Problem = TReplyProblem::BadChecksum;
        return Check;
    }
    TReplyBlock& Block = Check.Block;
    Block.Head1 = Byte(Reply, 0);
    Block.Length = Word(Reply, 2);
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
    } else if (RequestedEnd >= 0 &&
               Block.StartAddress + Block.Data.size() < std::min(Block.EndAddress, RequestedEnd)) {
        // The addresses between its data and the next request would stay empty.
        Check.Problem = TReplyProblem::Short;
    }
    return Check;
}

QByteArray BuildReply(int StartAddress, int EndAddress, const QByteArray& Data, TReplyLength Counted,
                      int Head1, int Head2) {
    const int Length =
        static_cast<int>(Data.size()) + (Counted == TReplyLength::WholeReply ? ReplyMinimumLength : 0);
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
