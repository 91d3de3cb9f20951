#pragma once

#include "data/TTolvikStream.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

// Byte values of a download: Count entries, all empty except the ones given.
inline QStringList BytesWith(std::initializer_list<std::pair<int, int>> Values, int Count = 654) {
    QStringList Bytes(Count);
    for (const auto& [Address, Value] : Values) {
        while (Bytes.size() <= Address)
            Bytes.append(QString());
        Bytes[Address] = QString::number(Value);
    }
    return Bytes;
}

// A monitor's memory image as a download's byte values: its first Kept bytes (all when
// negative), then empty entries up to Count in all.
inline QStringList ByteValuesOf(const QByteArray& Image, qsizetype Kept = -1, qsizetype Count = -1) {
    if (Kept < 0 || Kept > Image.size())
        Kept = Image.size();
    QStringList Bytes;
    for (qsizetype I = 0; I < Kept; ++I)
        Bytes << QString::number(static_cast<unsigned char>(Image.at(I)));
    while (Bytes.size() < Count)
        Bytes.append(QString());
    return Bytes;
}

// A complete settings block of zeros with the given bytes, and Count entries in all.
inline QStringList SettingsBlock(std::initializer_list<std::pair<int, int>> Values, int Count = 654) {
    QStringList Bytes(Count);
    for (int I = 0; I < 50; ++I)
        Bytes[I] = QStringLiteral("0");
    for (const auto& [Address, Value] : Values) {
        while (Bytes.size() <= Address)
            Bytes.append(QString());
        Bytes[Address] = QString::number(Value);
    }
    return Bytes;
}

// Bytes: a QStringList or a data set's ByteValues.
template <typename TBytes> void SetWord(TBytes& Bytes, int Address, int Value) {
    Bytes[Address] = QString::number(Value / 256);
    Bytes[Address + 1] = QString::number(Value % 256);
}

// The reading of day Day (start slot 0) as its three bytes.
template <typename TBytes> void SetReading(TBytes& Bytes, int Day, int First, int Second, int Third) {
    const int P = 650 + 3 * (Day - 1);
    while (Bytes.size() < P + 4)
        Bytes.append(QString());
    Bytes[P] = QString::number(First);
    Bytes[P + 1] = QString::number(Second);
    Bytes[P + 2] = QString::number(Third);
}
