#pragma once

#include "app/TDateTimeText.h"

#include <QByteArray>
#include <QList>
#include <cstdint>

// The bytes of one request to the monitor: "SI", total length, 1, flags, time of day,
// start and end address, data, CRC-16/XMODEM of everything before it.
using TByteList = QList<int>;

// Value with bit Bit (taken modulo 32) set.
int SetBit(int Value, int Bit);
// CRC-16/XMODEM: polynomial 0x1021, start 0, not reflected, no final XOR.
std::uint16_t Crc16Xmodem(const QByteArray& Bytes);
std::uint16_t Crc16Xmodem(const TByteList& Bytes);
// Appends the checksum of every byte in the list, high byte first.
void AppendChecksum(TByteList& Bytes);

TByteList BuildRequestPacket(std::uint16_t StartPos, std::uint16_t EndPos, const TByteList& RequestData = {},
                             bool Flag3 = false, bool Flag1 = false, TDateTime RequestTime = 0);

QByteArray ToBytes(const TByteList& Bytes);
