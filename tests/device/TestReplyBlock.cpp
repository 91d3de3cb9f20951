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

TEST(ReplyFraming, ImpossibleLengthsAreMalformed) {
    for (const char* Header : {"534900000000", "5349000e0000", "534908120000", "ffffffff"}) {
        EXPECT_EQ(FrameReply(QByteArray::fromHex(Header)).State, TFrameState::Malformed) << Header;
    }
}

TEST(ReplyFraming, CheckedReplies) {
    const QByteArray Good = BuildReply(500, 1000, Data(500));
    const TReplyCheck Ok = CheckReply(Good, 500);
    ASSERT_EQ(Ok.Problem, TReplyProblem::None);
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
    BadCrc[514] = static_cast<char>(BadCrc[514] ^ 0x80);
    const TCase Cases[] = {
        {"damaged data", Damaged, 500, TReplyProblem::BadChecksum},
        {"damaged checksum", BadCrc, 500, TReplyProblem::BadChecksum},
        {"cut short", Good.left(514), 500, TReplyProblem::BadHeader},
        {"another block", Good, 0, TReplyProblem::WrongBlock},
        {"end not after start", BuildReply(500, 500, Data(10)), 500, TReplyProblem::BadHeader},
        {"beyond address 4999", BuildReply(4000, 4500, Data(1001)), 4000, TReplyProblem::BeyondLastAddress},
        {"up to address 4999", BuildReply(4000, 4500, Data(1000)), 4000, TReplyProblem::None},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(CheckReply(C.Reply, C.ExpectedStart).Problem, C.Problem) << C.What;
}
