#include "app/TAnsiText.h"

namespace {

// Code points of bytes 0x80 to 0x9F; 0 marks the five bytes Windows leaves undefined
// (they map to the C1 control of the same value, as Windows itself does).
const char16_t High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QString AnsiToString(const QByteArray& Bytes) {
    QString Result;
    Result.reserve(Bytes.size());
    for (char C : Bytes) {
        const unsigned char B = static_cast<unsigned char>(C);
        if (B >= 0x80 && B <= 0x9F && High[B - 0x80] != 0)
            Result.append(QChar(High[B - 0x80]));
        else
            Result.append(QChar(B));
    }
    return Result;
}

QByteArray StringToAnsi(const QString& Text) {
    QByteArray Result;
    Result.reserve(Text.size());
    for (QChar Ch : Text) {
        const char16_t U = Ch.unicode();
        if (U < 0x80 || (U >= 0xA0 && U <= 0xFF)) {
            Result.append(static_cast<char>(U));
            continue;
        }
        char Byte = '?';
        for (int I = 0; I < 32; ++I) {
            if (High[I] == U || (High[I] == 0 && U == 0x80 + I)) {
                Byte = static_cast<char>(0x80 + I);
                break;
            }
        }
        Result.append(Byte);
    }
    return Result;
}
