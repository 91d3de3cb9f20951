#pragma once

#include <QByteArray>
#include <cstdint>

// Reads a fuzzer's input front to back as the choices and bytes a target needs; past
// the end every read gives zeros, so any input drives a whole run.
class TFuzzInput {
public:
    explicit TFuzzInput(const QByteArray& Data) : FData(Data) {}

    bool AtEnd() const { return FAt >= FData.size(); }
    qsizetype Left() const { return AtEnd() ? 0 : FData.size() - FAt; }
    int Byte() { return AtEnd() ? 0 : static_cast<std::uint8_t>(FData.at(FAt++)); }
    int Word() {
        const int High = Byte();
        return High * 256 + Byte();
    }
    // Up to Count bytes, fewer at the end.
    QByteArray Bytes(qsizetype Count) {
        const QByteArray Part = FData.mid(FAt, Count);
        FAt += Part.size();
        return Part;
    }
    // Exactly Count bytes, padded with zeros at the end.
    QByteArray PaddedBytes(qsizetype Count) {
        QByteArray Part = Bytes(Count);
        Part.append(Count - Part.size(), '\0');
        return Part;
    }
    // The bytes up to the next Separator (dropped), or the rest.
    QByteArray Field(char Separator) {
        const qsizetype End = FData.indexOf(Separator, FAt);
        const QByteArray Part = Bytes(End < 0 ? Left() : End - FAt);
        if (End >= 0)
            ++FAt;
        return Part;
    }
    QByteArray Rest() { return Bytes(Left()); }

private:
    QByteArray FData;
    qsizetype FAt = 0;
};
