/*
 * Builds monitor request packets as int lists, one byte per element, and turns them into raw bytes
 * for writing. BuildRequestPacket lays out the nine-byte header and sets flag bits in byte 5 as
 * each option applies. It then appends the two 16-bit addresses, high byte first, and any data.
 * AppendChecksum runs the bitwise CRC over all of that and adds the result. ToBytes is the last
 * step before the bytes go out.
 */
#include "device/TRequestPacket.h"

#include <algorithm>
#include <cmath>

int SetBit(int Value, int Bit) {
    return static_cast<int>(static_cast<unsigned>(Value) | (1u << (Bit & 31)));
}

namespace {
std::uint16_t CrcStep(std::uint16_t Crc, std::uint8_t Byte) {
    Crc ^= static_cast<std::uint16_t>(Byte) << 8;
    for (int I = 0; I < 8; ++I)
        Crc = (Crc & 0x8000) ? static_cast<std::uint16_t>((Crc << 1) ^ 0x1021)
                             : static_cast<std::uint16_t>(Crc << 1);
    return Crc;
}
} // namespace

std::uint16_t Crc16Xmodem(const QByteArray& Bytes) {
    std::uint16_t Crc = 0;
    for (const char C : Bytes)
        Crc = CrcStep(Crc, static_cast<std::uint8_t>(C));
    return Crc;
}

std::uint16_t Crc16Xmodem(const TByteList& Bytes) {
    std::uint16_t Crc = 0;
    for (const int B : Bytes)
        Crc = CrcStep(Crc, static_cast<std::uint8_t>(B & 0xFF));
    return Crc;
}

void AppendChecksum(TByteList& Bytes) {
    const std::uint16_t Crc = Crc16Xmodem(Bytes);
    Bytes << (Crc >> 8) << (Crc & 0xFF);
}

TByteList BuildRequestPacket(std::uint16_t StartPos, std::uint16_t EndPos, const TByteList& RequestData,
                             bool Flag3, bool Flag1, TDateTime RequestTime) {
    const int N = static_cast<int>(RequestData.size());
    // 15 covers the nine header bytes, the four address bytes and the two CRC bytes. Five data
    // bytes make 20, stored as 0 then 20.
    const int Length = 15 + N;
    TByteList Bytes{0x53, 0x49, (Length >> 8) & 0xFF, Length & 0xFF, 1, 0, 0, 0, 0};
    if (RequestTime > 0) {
        Bytes[5] = SetBit(Bytes[5], 0);
        // The time of day to the millisecond, then whole seconds as a clock shows them.
        const double Fraction = RequestTime - std::floor(RequestTime);
        // The clamp keeps a time that rounds up to the next midnight at 23:59:59. Half a day, 0.5,
        // gives 43200000 ms and so 12:00:00.
        const long long Milliseconds = std::min(std::llround(Fraction * 86400000.0), 86399999LL);
        const int Seconds = static_cast<int>(Milliseconds / 1000);
        Bytes[6] = Seconds / 3600;
        Bytes[7] = (Seconds / 60) % 60;
        Bytes[8] = Seconds % 60;
    }
    if (Flag1)
        Bytes[5] = SetBit(Bytes[5], 1);
    if (Flag3)
        Bytes[5] = SetBit(Bytes[5], 3);
    Bytes << (StartPos >> 8) << (StartPos & 0xFF) << (EndPos >> 8) << (EndPos & 0xFF);
    if (N > 0) {
        // Bit 2 marks attached data. With a time and data, byte 5 ends as 1 + 4 = 5.
        Bytes[5] = SetBit(Bytes[5], 2);
        for (const int B : RequestData)
            Bytes << (B & 0xFF);
    }
    AppendChecksum(Bytes);
    return Bytes;
}

QByteArray ToBytes(const TByteList& Bytes) {
    QByteArray Result;
    Result.reserve(Bytes.size());
    for (const int B : Bytes)
        Result.append(static_cast<char>(B & 0xFF));
    return Result;
}
