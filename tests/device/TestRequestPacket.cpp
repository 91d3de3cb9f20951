/*
 * Tests the request packets sent to the monitor: the CRC-16/XMODEM checksum appended to them, bit
 * setting, the exact bytes of plain download requests, and where data, flags and a time of day go
 * in a packet. The last two tests send a request through the data module over a fake transport and
 * check what is opened, flushed, written and logged.
 */
#include "app/TProgramLogs.h"
#include "device/TDM1.h"
#include "device/TRequestPacket.h"
#include "support/TFakeTransport.h"
#include "support/TTestSupport.h"

#include <gtest/gtest.h>

namespace {
QByteArray Hex(const char* Text) {
    return QByteArray::fromHex(Text);
}
} // namespace

TEST(RequestPacket, ChecksumIsXmodem) {
    // 123456789 is the usual check input for CRC-16/XMODEM; AppendChecksum places the result after
    // the bytes, high byte first.
    EXPECT_EQ(Crc16Xmodem(QByteArray("123456789")), 0x31C3);
    TByteList Bytes{0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39};
    AppendChecksum(Bytes);
    EXPECT_EQ(Bytes.mid(9), (TByteList{0x31, 0xC3}));
}

TEST(RequestPacket, SetBitTakesBitModulo32) {
    EXPECT_EQ(SetBit(0, 0), 1);
    EXPECT_EQ(SetBit(1, 3), 9);
    // The bit number wraps modulo 32, so bit 33 sets bit 1, giving 2.
    EXPECT_EQ(SetBit(0, 33), 2);
}

TEST(RequestPacket, DownloadRequestsAreExact) {
    struct TCase {
        int Start, End;
        const char* Bytes;
    };
    // A plain request is 15 bytes: the start and end addresses sit big-endian in bytes 9 to 12,
    // and the last two bytes are the checksum.
    const TCase Cases[] = {
        {0, 500, "5349000F0100000000000001F46764"},
        {500, 1000, "5349000F010000000001F403E89B9D"},
        {2000, 2047, "5349000F010000000007D007FF4810"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(ToBytes(BuildRequestPacket(C.Start, C.End)), Hex(C.Bytes)) << C.Start << "-" << C.End;
}

TEST(RequestPacket, DataFlagsAndTime) {
    // Three data bytes: length 18, bit 2, data at 13-15, checksum over 0-15.
    const TByteList Data = BuildRequestPacket(0, 500, {7, 8, 9});
    ASSERT_EQ(Data.size(), 18);
    EXPECT_EQ(Data[2], 0);
    EXPECT_EQ(Data[3], 18);
    // Byte 5 holds the flags: data sets bit 2 (value 4), a time sets bit 0, the first boolean bit
    // 3 and the second bit 1, so 0x0F has all four.
    EXPECT_EQ(Data[5], 4);
    EXPECT_EQ(Data.mid(13, 3), (TByteList{7, 8, 9}));
    const std::uint16_t Crc = Crc16Xmodem(Data.mid(0, 16));
    EXPECT_EQ(Data[16], Crc >> 8);
    EXPECT_EQ(Data[17], Crc & 0xFF);

    // Present but empty data is no data.
    EXPECT_EQ(BuildRequestPacket(0, 500, TByteList{}), BuildRequestPacket(0, 500));

    const TDateTime Time = *EncodeDateTime(2010, 1, 5, 14, 30, 15);
    const TByteList All = BuildRequestPacket(0, 500, {1}, true, true, Time);
    EXPECT_EQ(All[5], 0x0F);
    // Hour, minute and second go in bytes 6 to 8.
    EXPECT_EQ(All.mid(6, 3), (TByteList{14, 30, 15}));
    // Parts of a second do not carry into the next second.
    const TDateTime AlmostMidnight = *EncodeDateTime(2010, 1, 5, 23, 59, 59) + 0.7 / 86400.0;
    EXPECT_EQ(BuildRequestPacket(0, 500, {}, false, false, AlmostMidnight).mid(6, 3),
              (TByteList{23, 59, 59}));
    EXPECT_EQ(BuildRequestPacket(0, 500, {}, true, true)[5], 0x0A);
    EXPECT_EQ(BuildRequestPacket(0, 500, {}, true, false)[5], 0x08);

    // Midnight sends a time of 0:00:00 all the same; 0 or less sends none.
    const TByteList Midnight = BuildRequestPacket(0, 500, {}, false, false, *EncodeDateTime(2010, 1, 5));
    EXPECT_EQ(Midnight[5], 1);
    EXPECT_EQ(Midnight.mid(6, 3), (TByteList{0, 0, 0}));
    for (const TDateTime None : {0.0, -1.5}) {
        const TByteList P = BuildRequestPacket(0, 500, {}, false, false, None);
        EXPECT_EQ(P[5], 0);
        EXPECT_EQ(P.mid(6, 3), (TByteList{0, 0, 0}));
    }
}

TEST(RequestPacket, SendingEchoesEveryByteAfterFlushing) {
    TCleanLogs Logs;
    auto Owned = std::make_unique<TFakeTransport>();
    TFakeTransport& Port = *Owned;
    TDM1 Module(std::move(Owned), std::make_unique<TFakeCatalog>());
    // The module opens the closed port, flushes pending input and writes the request, then logs
    // New comm and each request byte in decimal.
    Module.SendReceiveDataFromUnit(0, 500);
    EXPECT_EQ(Port.Opens, 1);
    EXPECT_TRUE(Port.IsOpen()); // the port stays open for the reply
    EXPECT_EQ(Port.InputFlushes, 1);
    ASSERT_EQ(Port.Requests.size(), 1);
    EXPECT_EQ(Port.Requests[0], Hex("5349000F0100000000000001F46764"));
    const QStringList Expected{"New comm", "83", "73", "0", "15", "1",   "0",   "0",
                               "0",        "0",  "0",  "0", "1",  "244", "103", "100"};
    EXPECT_EQ(DebugLog().Lines(), Expected);

    Module.SendReceiveDataFromUnit(500, 1000);
    EXPECT_EQ(Port.Opens, 1); // already open
}

TEST(RequestPacket, SendingOnAPortThatCannotOpenSendsNothing) {
    TCleanLogs Logs;
    auto Owned = std::make_unique<TFakeTransport>();
    TFakeTransport& Port = *Owned;
    Port.OpenFails = true;
    TDM1 Module(std::move(Owned), std::make_unique<TFakeCatalog>());
    // A port that will not open throws before anything is written or logged.
    EXPECT_THROW(Module.SendReceiveDataFromUnit(0, 500), ETolvikError);
    EXPECT_TRUE(Port.Requests.isEmpty());
    EXPECT_TRUE(DebugLog().Lines().isEmpty());
}
