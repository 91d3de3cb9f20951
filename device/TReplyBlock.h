#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

// A reply from the monitor is laid out like a request: a 13-byte header (byte 0,
// byte 1, a length in bytes 2-3, bytes 4-8, start address in 9-10, end address in
// 11-12), the data bytes, and the CRC-16/XMODEM of everything before it. Monitors
// differ in what the length counts: the whole reply, or only its data bytes.
constexpr int ReplyHeaderSize = 13;
constexpr int ReplyMinimumLength = ReplyHeaderSize + 2;
// The longest reply accepted: more than any block the download asks for.
constexpr int ReplyMaximumLength = ReplyHeaderSize + 2048 + 2;

// What the length field of a reply counts.
enum class TReplyLength { WholeReply, DataOnly };
// Addresses the collected bytes can hold: 0 to 4999.
constexpr int DownloadAddressCount = 5000;

struct TReplyBlock {
    int Head1 = 0;  // byte 0
    int Length = 0; // bytes 2-3, as sent
    int StartAddress = 0;
    int EndAddress = 0;
    QByteArray Data;
};

enum class TFrameState {
    Incomplete, // wait for more bytes
    Complete,   // the first Length bytes of the buffer are one reply
    Malformed,  // the length field cannot be a reply's: nothing sensible to wait for
    Damaged     // every reply the length field can mean has arrived, none with a good checksum
};

struct TFrame {
    TFrameState State = TFrameState::Incomplete;
    int Length = 0; // the reply's length when Complete
};

// Decides whether the buffer starts with one whole reply, by its length field read
// first as the whole reply's length, then as the data's; the checksum tells which.
TFrame FrameReply(const QByteArray& Buffer);

enum class TReplyProblem { None, BadChecksum, BadHeader, BeyondLastAddress, WrongBlock, Incomplete, Short };

// Why the start of a reply that stopped arriving cannot be used: BadChecksum when the
// reply the length field counts as whole has arrived (and failed its checksum),
// Incomplete otherwise. Buffer holds at least one byte.
TReplyProblem UnfinishedReplyProblem(const QByteArray& Buffer);

struct TReplyCheck {
    TReplyProblem Problem = TReplyProblem::None;
    TReplyBlock Block;
};

// Checks one whole reply (as FrameReply delimited it) that answers the request
// starting at ExpectedStart: checksum, header, and where its data would be stored.
// With RequestedEnd, the reply is Short when its data stops before the addresses it
// must cover: up to its own end address (where the next request starts), but no
// further than the request asked for. A monitor may end a block early when it says
// so in its end address, and may report an end beyond the request for the last one.
TReplyCheck CheckReply(const QByteArray& Reply, int ExpectedStart, int RequestedEnd = -1);

// A reply as the monitor sends it; used by the simulated monitor and the tests.
QByteArray BuildReply(int StartAddress, int EndAddress, const QByteArray& Data,
                      TReplyLength Length = TReplyLength::WholeReply, int Head1 = 0x53, int Head2 = 0x49);
