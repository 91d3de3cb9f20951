#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// A download's memory by address: entry i is the text of the byte at address i, or
// empty when unknown. Plain byte values ("0" to "255") take two bytes each and unknown
// addresses at the end take nothing; any other text (an A-file's odd spellings, a
// damaged file's lines) is kept as it was, so every entry reads, reports and saves
// exactly as written.
class TByteValues {
public:
    TByteValues() = default;
    TByteValues(const QStringList& Lines); // NOLINT: assigned from line lists everywhere
    TByteValues& operator=(const QStringList& Lines);

    // Entries parsed straight from a file's text: lines end at CR LF, CR or LF, a final
    // line without a break is still a line; bytes are Windows-1252.
    static TByteValues FromText(const QByteArray& Text);
    // The file's text: every entry followed by CR LF.
    QByteArray ToText() const;
    QStringList ToLines() const;

    qsizetype size() const { return FSize; }
    bool isEmpty() const { return FSize == 0; }
    void clear();
    void append(const QString& Text);
    void append(const QStringList& Texts);
    TByteValues& operator<<(const QString& Text) {
        append(Text);
        return *this;
    }

    // The entry's text; empty for an unknown address.
    QString Text(qsizetype Address) const;
    bool IsEmptyAt(qsizetype Address) const { return CodeAt(Address) == EmptyCode; }
    // The byte value of a plain entry ("0" to "255" as written by the program).
    std::optional<int> PlainByte(qsizetype Address) const;
    void Set(qsizetype Address, const QString& Text);

    // Write access by index, as to a list of texts.
    class TEntryRef {
    public:
        TEntryRef& operator=(const QString& Text) {
            FValues.Set(FAddress, Text);
            return *this;
        }
        operator QString() const { return FValues.Text(FAddress); }
        bool isEmpty() const { return FValues.IsEmptyAt(FAddress); }
        friend bool operator==(const TEntryRef& A, const QString& B) { return QString(A) == B; }

    private:
        friend class TByteValues;
        TEntryRef(TByteValues& Values, qsizetype Address) : FValues(Values), FAddress(Address) {}
        TByteValues& FValues;
        qsizetype FAddress;
    };
    TEntryRef operator[](qsizetype Address) { return TEntryRef(*this, Address); }
    QString operator[](qsizetype Address) const { return Text(Address); }

    friend bool operator==(const TByteValues& A, const TByteValues& B);
    friend bool operator==(const TByteValues& A, const QStringList& B) { return A == TByteValues(B); }

private:
    static constexpr std::uint16_t EmptyCode = 0xFFFF;
    static constexpr std::uint16_t OtherCode = 0xFFFE; // the text is in FOther
    // Reads one line from P (not at a line break) up to its end: the byte's code when the
    // line is "0" to "255" without leading zeros, OtherCode for any other text.
    static std::uint16_t ReadLineCode(const char*& P, const char* End);

    std::uint16_t CodeAt(qsizetype Address) const {
        return Address >= 0 && Address < static_cast<qsizetype>(FCodes.size())
                   ? FCodes[static_cast<size_t>(Address)]
                   : EmptyCode;
    }
    void Put(qsizetype Address, std::uint16_t Code);

    // One code per address up to the last known one; later addresses are unknown.
    std::vector<std::uint16_t> FCodes;
    QHash<qsizetype, QString> FOther;
    qsizetype FSize = 0;
};
