#include "data/TByteValues.h"

#include "app/TAnsiText.h"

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

TByteValues TByteValues::FromText(const QByteArray& Text) {
    TByteValues Values;
    // The codes are gathered in room kept between files and copied once at their final
    // size: a long history of downloads leaves no growing or shrinking behind.
    thread_local std::vector<std::uint16_t> Codes;
    Codes.clear();
    const char* Data = Text.constData();
    const qsizetype Size = Text.size();
    qsizetype Start = 0;
    qsizetype Known = 0; // addresses up to the last known one
    auto Line = [&](qsizetype End) {
        const qsizetype Length = End - Start;
        std::uint16_t Code = EmptyCode;
        if (Length > 0) {
            const int Value = PlainValue(Data + Start, Length);
            if (Value >= 0) {
                Code = static_cast<std::uint16_t>(Value);
            } else {
                Code = OtherCode;
                Values.FOther.insert(static_cast<qsizetype>(Codes.size()),
                                     AnsiToString(Text.mid(Start, Length)));
            }
        }
        Codes.push_back(Code);
        if (Code != EmptyCode)
            Known = static_cast<qsizetype>(Codes.size());
    };
    for (qsizetype I = 0; I < Size; ++I) {
        const char C = Data[I];
        if (C != '\r' && C != '\n')
            continue;
        Line(I);
        if (C == '\r' && I + 1 < Size && Data[I + 1] == '\n')
            ++I;
        Start = I + 1;
    }
    if (Start < Size)
        Line(Size);
    Values.FCodes.assign(Codes.begin(), Codes.begin() + Known);
    Values.FSize = static_cast<qsizetype>(Codes.size());
    // An odd huge file does not keep its room.
    constexpr size_t KeptCodes = 64 * 1024;
    if (Codes.capacity() > KeptCodes)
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
