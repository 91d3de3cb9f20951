#include "data/TByteValues.h"

#include "app/TAnsiText.h"
#include "app/TThreadScratch.h"

#include <algorithm>

namespace {

// "0" to "255" without sign, blanks or leading zeros: the value, else -1.
int PlainValue(const char* Text, qsizetype Size) {
    if (Size < 1 || Size > 3 || (Size > 1 && Text[0] == '0'))
        return -1;
    int Value = 0;
    for (qsizetype I = 0; I < Size; ++I) {
        const char C = Text[I];
        if (C < '0' || C > '9')
            return -1;
        Value = Value * 10 + (C - '0');
    }
    return Value <= 255 ? Value : -1;
}

int PlainValue(const QString& Text) {
    const qsizetype Size = Text.size();
    if (Size < 1 || Size > 3)
        return -1;
    char Ascii[3];
    for (qsizetype I = 0; I < Size; ++I) {
        const char16_t C = Text[I].unicode();
        if (C > 0x7F)
            return -1;
        Ascii[I] = static_cast<char>(C);
    }
    return PlainValue(Ascii, Size);
}

} // namespace

TByteValues::TByteValues(const QStringList& Lines) {
    append(Lines);
}

TByteValues& TByteValues::operator=(const QStringList& Lines) {
    clear();
    append(Lines);
    return *this;
}

std::uint16_t TByteValues::ReadLineCode(const char*& P, const char* End) {
    const char* const Start = P;
    unsigned Value = 0;
    while (P < End && static_cast<unsigned char>(*P - '0') < 10) {
        Value = Value * 10 + static_cast<unsigned>(*P - '0');
        ++P;
    }
    if (P < End && *P != '\r' && *P != '\n') {
        while (P < End && *P != '\r' && *P != '\n')
            ++P;
        return OtherCode;
    }
    const qsizetype Digits = P - Start;
    // Longer runs never reach the value test.
    const bool Plain = Digits <= 3 && !(Digits > 1 && *Start == '0') && Value <= 255;
    return Plain ? static_cast<std::uint16_t>(Value) : OtherCode;
}

TByteValues TByteValues::FromText(const QByteArray& Text) {
    TByteValues Values;
    // The codes are gathered in room kept between files and copied once at their final
    // size: a long history of downloads leaves no growing or shrinking behind. A text
    // has at most one line more than it has bytes.
    TOLVIK_THREAD_SCRATCH std::vector<std::uint16_t> Codes;
    const char* const Data = Text.constData();
    const char* const End = Data + Text.size();
    if (Codes.size() < static_cast<size_t>(Text.size()) + 1)
        Codes.resize(static_cast<size_t>(Text.size()) + 1);
    std::uint16_t* const First = Codes.data();
    std::uint16_t* Out = First;
    std::uint16_t* Known = First; // just past the last known address
    const char* P = Data;
    // One pass: a line of digits is read as it is scanned, anything else is kept as text.
    while (P < End) {
        // Unknown addresses come in long runs of empty lines: they cost almost nothing.
        while (End - P >= 2 && P[0] == '\r' && P[1] == '\n') {
            *Out++ = EmptyCode;
            P += 2;
        }
        if (P == End)
            break;
        if (*P == '\r' || *P == '\n') {
            *Out++ = EmptyCode;
            P += (*P == '\r' && P + 1 < End && P[1] == '\n') ? 2 : 1;
            continue;
        }
        const char* const Start = P;
        const std::uint16_t Code = ReadLineCode(P, End);
        if (Code == OtherCode)
            Values.FOther.insert(static_cast<qsizetype>(Out - First),
                                 AnsiToString(QByteArray(Start, static_cast<qsizetype>(P - Start))));
        *Out++ = Code;
        if (Code != EmptyCode)
            Known = Out;
        // The line break: CR LF, CR or LF; a last line without one is still a line.
        if (P < End)
            P += (*P == '\r' && P + 1 < End && P[1] == '\n') ? 2 : 1;
    }
    Values.FCodes.assign(First, Known);
    Values.FSize = static_cast<qsizetype>(Out - First);
    // An odd huge file does not keep its room.
    constexpr size_t KeptCodes = size_t{64} * 1024;
    if (Codes.size() > KeptCodes)
        std::vector<std::uint16_t>().swap(Codes);
    return Values;
}

QByteArray TByteValues::ToText() const {
    QByteArray Text;
    Text.reserve(FSize * 2 + static_cast<qsizetype>(FCodes.size()) * 3);
    for (qsizetype I = 0; I < FSize; ++I) {
        const std::uint16_t Code = CodeAt(I);
        if (Code == OtherCode)
            Text += StringToAnsi(FOther.value(I));
        else if (Code != EmptyCode)
            Text += QByteArray::number(Code);
        Text += "\r\n";
    }
    return Text;
}

QStringList TByteValues::ToLines() const {
    QStringList Lines;
    Lines.reserve(FSize);
    for (qsizetype I = 0; I < FSize; ++I)
        Lines.append(Text(I));
    return Lines;
}

void TByteValues::clear() {
    FCodes.clear();
    FOther.clear();
    FSize = 0;
}

void TByteValues::append(const QString& Text) {
    Set(FSize, Text);
}

void TByteValues::append(const QStringList& Texts) {
    for (const QString& Text : Texts)
        append(Text);
}

QString TByteValues::Text(qsizetype Address) const {
    const std::uint16_t Code = CodeAt(Address);
    if (Code == EmptyCode)
        return QString();
    if (Code == OtherCode)
        return FOther.value(Address);
    return QString::number(Code);
}

std::optional<int> TByteValues::PlainByte(qsizetype Address) const {
    const std::uint16_t Code = CodeAt(Address);
    if (Code == EmptyCode || Code == OtherCode)
        return std::nullopt;
    return Code;
}

void TByteValues::Set(qsizetype Address, const QString& Text) {
    if (Address < 0)
        return;
    if (CodeAt(Address) == OtherCode)
        FOther.remove(Address);
    if (Text.isEmpty()) {
        if (Address < static_cast<qsizetype>(FCodes.size()))
            FCodes[static_cast<size_t>(Address)] = EmptyCode;
        FSize = std::max(FSize, Address + 1);
        return;
    }
    const int Value = PlainValue(Text);
    if (Value >= 0) {
        Put(Address, static_cast<std::uint16_t>(Value));
    } else {
        Put(Address, OtherCode);
        FOther.insert(Address, Text);
    }
}

void TByteValues::Put(qsizetype Address, std::uint16_t Code) {
    const qsizetype Held = static_cast<qsizetype>(FCodes.size());
    if (Address > Held)
        FCodes.resize(static_cast<size_t>(Address), EmptyCode);
    if (Address >= Held)
        FCodes.push_back(Code);
    else
        FCodes[static_cast<size_t>(Address)] = Code;
    FSize = std::max(FSize, Address + 1);
}

bool operator==(const TByteValues& A, const TByteValues& B) {
    if (A.FSize != B.FSize)
        return false;
    for (qsizetype I = 0; I < A.FSize; ++I) {
        const std::uint16_t Code = A.CodeAt(I);
        if (Code != B.CodeAt(I))
            return false;
        if (Code == TByteValues::OtherCode && A.FOther.value(I) != B.FOther.value(I))
            return false;
    }
    return true;
}
