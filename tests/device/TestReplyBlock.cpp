/*
 * Tests the framing and checking of monitor replies, whose header holds a two-byte length that
 * counts either the whole reply or only its data bytes, followed by the data and a closing
 * checksum. FrameReply decides from a growing buffer whether a reply is incomplete, complete,
 * damaged or malformed, trying both readings of the length. UnfinishedReplyProblem names the
 * problem of a buffer that stopped growing. CheckReply validates a framed reply against the block
 * that was asked for, and BuildReply makes replies with either kind of length field.
 */
#include "device/TReplyBlock.h"

#include <gtest/gtest.h>

namespace {
QByteArray Data(int Size, int Seed = 1) {
    QByteArray Bytes(Size, '\0');
    for (int I = 0; I < Size; ++I)
        Bytes[I] = static_cast<char>((I * 7 + Seed) & 0xFF);
    return Bytes;
}
} // namespace

TEST(ReplyFraming, LengthFieldCountsTheWholeReply) {
    const QByteArray Reply = BuildReply(500, 1000, Data(500));
    // The reply is 500 data bytes plus 15 bytes of header and checksum; bytes 2 and 3 hold the
    // length, high byte first.
    ASSERT_EQ(Reply.size(), 515);
    EXPECT_EQ(static_cast<std::uint8_t>(Reply[2]) * 256 + static_cast<std::uint8_t>(Reply[3]), 515);

    // Any prefix is incomplete; the whole reply, alone or with more behind it, is one frame.
    for (const int Size : {0, 1, 3, 4, 19, 20, 514}) {
        EXPECT_EQ(FrameReply(Reply.left(Size)).State, TFrameState::Incomplete) << Size;
    }
    for (const QByteArray& Buffer : {Reply, Reply + BuildReply(1000, 1500, Data(500))}) {
        const TFrame Frame = FrameReply(Buffer);
        EXPECT_EQ(Frame.State, TFrameState::Complete);
        EXPECT_EQ(Frame.Length, 515);
    }
    // A reply with no data bytes is complete at 15 bytes.
    EXPECT_EQ(FrameReply(BuildReply(0, 500, {})).State, TFrameState::Complete);
}

TEST(ReplyFraming, LengthFieldCountingOnlyTheDataFramesToo) {
    // 500 data bytes, the field 500: the first 500 bytes are no reply, all 515 are.
    const QByteArray Reply = BuildReply(500, 1000, Data(500), TReplyLength::DataOnly);
    ASSERT_EQ(Reply.size(), 515);
    EXPECT_EQ(static_cast<std::uint8_t>(Reply[2]) * 256 + static_cast<std::uint8_t>(Reply[3]), 500);
    // Any cut short of 515 bytes stays incomplete, because the 500-byte reading fails its checksum
    // and the 515-byte reading is not yet all in.
    for (const int Size : {4, 499, 500, 514})
        EXPECT_EQ(FrameReply(Reply.left(Size)).State, TFrameState::Incomplete) << Size;
    for (const QByteArray& Buffer : {Reply, Reply + QByteArray(20, '\0')}) {
        const TFrame Frame = FrameReply(Buffer);
        EXPECT_EQ(Frame.State, TFrameState::Complete);
        EXPECT_EQ(Frame.Length, 515);
    }
    // CheckReply accepts the data-counted form too, and Length reports the field as read, 500, not
    // the size of the reply.
    const TReplyCheck Check = CheckReply(Reply, 500);
    ASSERT_EQ(Check.Problem, TReplyProblem::None);
    EXPECT_EQ(Check.Block.Length, 500);
    EXPECT_EQ(Check.Block.Data, Data(500));
    // Counts below a whole reply's smallest length can only be data counts.
    for (const int Size : {0, 1, 14}) {
        // Fields of 0, 1 and 14 are below 15, the size of a reply with no data, so only the
        // data-count reading applies.
        const QByteArray Small = BuildReply(2000, 2047, Data(Size), TReplyLength::DataOnly);
        EXPECT_EQ(FrameReply(Small.left(Small.size() - 1)).State, TFrameState::Incomplete) << Size;
        EXPECT_EQ(FrameReply(Small).State, TFrameState::Complete) << Size;
        EXPECT_EQ(CheckReply(Small, 2000).Block.Data, Data(Size)) << Size;
    }
}

TEST(ReplyFraming, AReplyFailingBothReadingsIsDamaged) {
    for (const TReplyLength Counted : {TReplyLength::WholeReply, TReplyLength::DataOnly}) {
        QByteArray Reply = BuildReply(500, 1000, Data(500), Counted);
        // Flipping one bit of a data byte breaks the checksum under both readings.
        Reply[100] = static_cast<char>(Reply[100] ^ 1);
        // A whole reply that fails may still be the start of a data-counted one.
        EXPECT_EQ(FrameReply(Reply).State,
                  Counted == TReplyLength::WholeReply ? TFrameState::Incomplete : TFrameState::Damaged);
        // With 15 more bytes the data-counted reading of a 515 field (530 bytes) is also in and
        // fails, so even the whole-reply form is now damaged.
        EXPECT_EQ(FrameReply(Reply + QByteArray(15, 'x')).State, TFrameState::Damaged);
        EXPECT_EQ(CheckReply(Reply, 500).Problem, TReplyProblem::BadChecksum);
    }
}

TEST(ReplyFraming, AReplyThatStoppedArrivingIsDamagedOnceItsWholeReadingIsIn) {
    const QByteArray Whole = BuildReply(500, 1000, Data(500));
    QByteArray Changed = Whole;
    Changed[100] = static_cast<char>(Changed[100] ^ 1);
    const QByteArray DataCounted = BuildReply(500, 1000, Data(500), TReplyLength::DataOnly);
    // Whole.left(514) lacks part of its only possible reading, Changed is all in but fails its
    // checksum, and DataCounted.left(499) is short even of its 500-byte reading.
    const std::pair<QByteArray, TReplyProblem> Cases[] = {
        {Whole.left(1), TReplyProblem::Incomplete},         {Whole.left(13), TReplyProblem::Incomplete},
        {Whole.left(514), TReplyProblem::Incomplete},       {Changed, TReplyProblem::BadChecksum},
        {DataCounted.left(499), TReplyProblem::Incomplete},
    };
    for (const auto& [Buffer, Problem] : Cases)
        EXPECT_EQ(UnfinishedReplyProblem(Buffer), Problem) << Buffer.size();
}

TEST(ReplyFraming, ImpossibleLengthsAreMalformed) {
    // Too long for a whole reply and for a count of data bytes alike.
    for (const char* Header : {"534908100000", "534908120000", "ffffffff"}) {
        // Fields of 0x0810 and 0xFFFF are too large under either reading, while 0x080F is still
        // possible and only waits for more bytes.
        EXPECT_EQ(FrameReply(QByteArray::fromHex(Header)).State, TFrameState::Malformed) << Header;
    }
    EXPECT_EQ(FrameReply(QByteArray::fromHex("5349080f0000")).State, TFrameState::Incomplete);
}

TEST(ReplyFraming, CheckedReplies) {
    const QByteArray Good = BuildReply(500, 1000, Data(500));
    const TReplyCheck Ok = CheckReply(Good, 500);
    ASSERT_EQ(Ok.Problem, TReplyProblem::None);
    // Head1 is the first header byte, and Length is the field as read, here the whole 515.
    EXPECT_EQ(Ok.Block.Head1, 0x53);
    EXPECT_EQ(Ok.Block.Length, 515);
    EXPECT_EQ(Ok.Block.StartAddress, 500);
    EXPECT_EQ(Ok.Block.EndAddress, 1000);
    EXPECT_EQ(Ok.Block.Data, Data(500));

    struct TCase {
        const char* What;
        QByteArray Reply;
        int ExpectedStart;
        TReplyProblem Problem;
    };
    QByteArray Damaged = Good;
    Damaged[200] = static_cast<char>(Damaged[200] ^ 1);
    QByteArray BadCrc = Good;
    // Byte 514 is the last one, the low byte of the checksum.
    BadCrc[514] = static_cast<char>(BadCrc[514] ^ 0x80);
    const TCase Cases[] = {
        {"damaged data", Damaged, 500, TReplyProblem::BadChecksum},
        {"damaged checksum", BadCrc, 500, TReplyProblem::BadChecksum},
        {"cut short", Good.left(514), 500, TReplyProblem::BadHeader},
        {"data-counted, cut short", BuildReply(500, 1000, Data(500), TReplyLength::DataOnly).left(514), 500,
         TReplyProblem::BadHeader},
        {"another block", Good, 0, TReplyProblem::WrongBlock},
        {"end not after start", BuildReply(500, 500, Data(10)), 500, TReplyProblem::BadHeader},
        {"beyond address 4999", BuildReply(4000, 4500, Data(1001)), 4000, TReplyProblem::BeyondLastAddress},
        {"up to address 4999", BuildReply(4000, 4500, Data(1000)), 4000, TReplyProblem::None},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(CheckReply(C.Reply, C.ExpectedStart).Problem, C.Problem) << C.What;
}

// A reply must cover the addresses up to where the next request starts, as far as its
// own request reached; a monitor that ends a block early says so in its end address.
TEST(ReplyFraming, RepliesShortOfTheirBlock) {
    struct TCase {
        const char* What;
        int Start, End, DataSize, RequestedEnd;
        TReplyProblem Problem;
    };
    // The data must reach the smaller of the reply's own end and the requested end: 500 to 900
    // needs 400 bytes, and 2000 to 2100 with a request up to 2047 needs 47. A requested end of -1
    // skips this check, and data beyond the end still passes.
    const TCase Cases[] = {
        {"the whole block", 500, 1000, 500, 1000, TReplyProblem::None},
        {"one byte short", 500, 1000, 499, 1000, TReplyProblem::Short},
        {"half a block", 500, 1000, 250, 1000, TReplyProblem::Short},
        {"no data at all", 500, 1000, 0, 1000, TReplyProblem::Short},
        {"ends early and says so", 500, 900, 400, 1000, TReplyProblem::None},
        {"says 900, stops at 850", 500, 900, 350, 1000, TReplyProblem::Short},
        {"last block, end beyond the request", 2000, 2100, 47, 2047, TReplyProblem::None},
        {"last block, end as asked", 2000, 2047, 47, 2047, TReplyProblem::None},
        {"last block short", 2000, 2047, 40, 2047, TReplyProblem::Short},
        {"more than asked", 500, 1000, 520, 1000, TReplyProblem::None},
        {"no request given", 500, 1000, 10, -1, TReplyProblem::None},
    };
    for (const TCase& C : Cases)
        for (const TReplyLength Counted : {TReplyLength::WholeReply, TReplyLength::DataOnly})
            EXPECT_EQ(
                CheckReply(BuildReply(C.Start, C.End, Data(C.DataSize), Counted), C.Start, C.RequestedEnd)
                    .Problem,
                C.Problem)
                << C.What;
}
