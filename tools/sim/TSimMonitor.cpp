/*
 * Plays the monitor's side of the link. Receive buffers bytes that arrive in any pieces, slides
 * past anything that is not a whole request with a matching checksum, and passes each request's
 * addresses to Answer. Answer serves that range of the image through BuildReply and applies the
 * faults set for the request's number in FRequests.
 */
#include "tools/sim/TSimMonitor.h"

#include "device/TReplyBlock.h"
#include "device/TRequestPacket.h"

#include <algorithm>
#include <cstdint>

namespace {
int Byte(const QByteArray& Bytes, int Index) {
    return static_cast<std::uint8_t>(Bytes.at(Index));
}
// Big-endian: the bytes 0x02 then 0x8A read as 2 * 256 + 138 = 650.
int Word(const QByteArray& Bytes, int Index) {
    return Byte(Bytes, Index) * 256 + Byte(Bytes, Index + 1);
}
constexpr int MaximumRequest = 15 + 255;
} // namespace

TSimMonitor::TSimMonitor(const QByteArray& Image, const TSimFaults& Faults, TReplyLength Lengths)
    : FImage(Image), FFaults(Faults), FLengths(Lengths) {}

QByteArray TSimMonitor::NoiseBytes() {
    return QByteArray::fromHex("ff00000a5a13");
}

QList<TSimAnswer> TSimMonitor::Receive(const QByteArray& Bytes) {
    FPending += Bytes;
    QList<TSimAnswer> Answers;
    while (FPending.size() >= 4) {
        if (FPending.at(0) != 'S' || FPending.at(1) != 'I') {
            FPending.remove(0, 1);
            continue;
        }
        const int Length = Word(FPending, 2);
        // A length outside 15 to 270 cannot be a request. Only one byte is dropped, so a request
        // that starts later in the buffer is still found.
        if (Length < 15 || Length > MaximumRequest) {
            FPending.remove(0, 1);
            continue;
        }
        if (FPending.size() < Length)
            break;
        const QByteArray Request = FPending.left(Length);
        // The checksum covers every byte except its own last two.
        if (Crc16Xmodem(Request.left(Length - 2)) != Word(Request, Length - 2)) {
            FPending.remove(0, 1);
            continue;
        }
        FPending.remove(0, Length);
        ++FRequests;
        const TSimAnswer A = Answer(Word(Request, 9), Word(Request, 11));
        if (!A.Bytes.isEmpty() || A.HangUpAfter)
            Answers << A;
        // Requests still buffered after a hang-up stay unanswered.
        if (A.HangUpAfter)
            break;
    }
    return Answers;
}

TSimAnswer TSimMonitor::Answer(int StartAddress, int EndAddress) {
    TSimAnswer A;
    if (FFaults.Silent || FFaults.Drop.Covers(FRequests))
        return A;
    // With 2048 bytes, a request for 2000 to 2100 serves 48 bytes and a reversed 100 to 50 serves
    // none, while BuildReply still gets the addresses as asked.
    const int From = std::min(StartAddress, int(FImage.size()));
    const int To = std::clamp(EndAddress, From, int(FImage.size()));
    QByteArray Reply = BuildReply(StartAddress, EndAddress, FImage.mid(From, To - From), FLengths);
    if (FFaults.Damage.Covers(FRequests))
        Reply[ReplyHeaderSize + (Reply.size() - ReplyMinimumLength) / 2] ^= char(0x5A);
    if (FFaults.Noise.Covers(FRequests))
        Reply.prepend(NoiseBytes());
    if (FFaults.HangUpAt == FRequests) {
        Reply.truncate(Reply.size() / 2);
        A.HangUpAfter = true;
    }
    A.Bytes = Reply;
    return A;
}
