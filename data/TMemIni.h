#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// An INI object held in memory: named sections of key/value texts, in the order they
// were first written. Section and key lookups ignore letter case.
class TMemIni {
public:
    QString ReadString(const QString& Section, const QString& Key, const QString& Default = QString()) const;
    // The value as a whole number, or Default when it is missing or not a number.
    int ReadInteger(const QString& Section, const QString& Key, int Default) const;
    void WriteString(const QString& Section, const QString& Key, const QString& Value);
    void WriteInteger(const QString& Section, const QString& Key, int Value);

    bool SectionExists(const QString& Section) const;
    bool ValueExists(const QString& Section, const QString& Key) const;
    QStringList Sections() const;
    QStringList Keys(const QString& Section) const;

    // "[Section]" then "Key=Value" lines, sections and keys in their order.
    QStringList ToLines() const;

private:
    // Sections and keys keep their order for writing; the indexes, by case-folded
    // name, find the first of a name at once (a linear search made big files quadratic).
    struct TSection {
        QString Name;
        QList<QPair<QString, QString>> Values;
        QHash<QString, qsizetype> KeyIndex;
    };
    const TSection* Find(const QString& Section) const;
    TSection& FindOrAdd(const QString& Section);
    static const QPair<QString, QString>* FindKey(const TSection& Section, const QString& Key);
    QList<TSection> FSections;
    QHash<QString, qsizetype> FSectionIndex;
};

enum class TSectionNames { LowerCased, AsWritten };
// Whether blanks around a key and its value are part of them (the compressed files'
// rule) or not (as Windows reads INI files that people edit).
enum class TKeyBlanks { Kept, Trimmed };

// Builds an INI object from lines: blanks and control characters trimmed, empty lines
// skipped, "[name]" opens a section (name trimmed; lower-cased unless AsWritten),
// otherwise the line splits at its first "=" (each side trimmed again only when
// Trimmed; a line without "=" or without a key is skipped), the last value of a key
// wins, and lines before any header land in the section with the empty name.
TMemIni LinesToMemIni(const QStringList& Lines, TSectionNames Names = TSectionNames::LowerCased,
                      TKeyBlanks Blanks = TKeyBlanks::Kept);

// Plain-text INI files (config.ini), edited by hand as often as by the program:
// Windows-1252 with CR LF; "Port = COM4" is Port=COM4. A missing or unreadable file
// reads as an INI without keys; one that is there but not read (not a regular file,
// beyond MaxIniFileBytes) also writes a status line saying why.
TMemIni ReadIniFile(const QString& FileName);
// config.ini holds five keys (a hand-edited one a few more): a megabyte is no such file.
constexpr qint64 MaxIniFileBytes = qint64{1024} * 1024;
// Replaces the file only once the new one is complete (WriteFileSafely); false when it
// could not be written, with the reason in plain words in Problem.
bool WriteIniFile(const TMemIni& Ini, const QString& FileName, QString* Problem = nullptr);
