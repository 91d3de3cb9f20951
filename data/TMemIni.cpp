/*
 * Holds ini-style sections and keys in memory, in the order they were first written, with names
 * matched regardless of case. Each section and each section's keys keep a case-folded index into a
 * list, so ToLines writes them back in order with their first spelling. LinesToMemIni parses text
 * lines into a store. ReadIniFile does the same from a file, giving an empty store and a status
 * line on a problem. WriteIniFile writes ToLines back through WriteFileSafely.
 */
#include "data/TMemIni.h"

#include "app/TFileRead.h"
#include "app/TNumberText.h"
#include "app/TProgramLogs.h"
#include "app/TSafeFile.h"
#include "data/TCompressedLines.h"
#include <QFile>
#include <new>

namespace {

// Code points up to 32 count as blank, so tabs, line ends and other controls are cut at both ends
// too; inner ones stay.
QString TrimBlanksAndControls(const QString& Text) {
    qsizetype Start = 0;
    qsizetype End = Text.size();
    while (Start < End && Text[Start].unicode() <= 32)
        ++Start;
    while (End > Start && Text[End - 1].unicode() <= 32)
        --End;
    return Text.mid(Start, End - Start);
}

} // namespace

const TMemIni::TSection* TMemIni::Find(const QString& Section) const {
    const auto At = FSectionIndex.constFind(Section.toCaseFolded());
    // The pointer is into FSections and may move when a section is added.
    return At == FSectionIndex.constEnd() ? nullptr : &FSections[*At];
}

TMemIni::TSection& TMemIni::FindOrAdd(const QString& Section) {
    const QString Folded = Section.toCaseFolded();
    const auto At = FSectionIndex.constFind(Folded);
    if (At != FSectionIndex.constEnd())
        return FSections[*At];
    // The index gets the position before the append makes it real. The first spelling of the name
    // is kept, and later writes in another case reach the same section.
    FSectionIndex.insert(Folded, FSections.size());
    FSections.append(TSection{Section, {}, {}});
    return FSections.last();
}

const QPair<QString, QString>* TMemIni::FindKey(const TSection& Section, const QString& Key) {
    const auto At = Section.KeyIndex.constFind(Key.toCaseFolded());
    return At == Section.KeyIndex.constEnd() ? nullptr : &Section.Values[*At];
}

QString TMemIni::ReadString(const QString& Section, const QString& Key, const QString& Default) const {
    if (const TSection* S = Find(Section))
        if (const auto* Pair = FindKey(*S, Key))
            return Pair->second;
    return Default;
}

int TMemIni::ReadInteger(const QString& Section, const QString& Key, int Default) const {
    return StrToIntDef(ReadString(Section, Key), Default);
}

void TMemIni::WriteString(const QString& Section, const QString& Key, const QString& Value) {
    TSection& S = FindOrAdd(Section);
    const QString Folded = Key.toCaseFolded();
    const auto At = S.KeyIndex.constFind(Folded);
    if (At != S.KeyIndex.constEnd()) {
        // An existing key keeps its first spelling and its place; only the value changes.
        S.Values[*At].second = Value;
        return;
    }
    S.KeyIndex.insert(Folded, S.Values.size());
    S.Values.append({Key, Value});
}

void TMemIni::WriteInteger(const QString& Section, const QString& Key, int Value) {
    WriteString(Section, Key, QString::number(Value));
}

bool TMemIni::SectionExists(const QString& Section) const {
    return Find(Section) != nullptr;
}

bool TMemIni::ValueExists(const QString& Section, const QString& Key) const {
    const TSection* S = Find(Section);
    return S && FindKey(*S, Key);
}

QStringList TMemIni::Sections() const {
    QStringList Names;
    for (const TSection& S : FSections)
        Names.append(S.Name);
    return Names;
}

QStringList TMemIni::Keys(const QString& Section) const {
    QStringList Names;
    if (const TSection* S = Find(Section))
        for (const auto& Pair : S->Values)
            Names.append(Pair.first);
    return Names;
}

QStringList TMemIni::ToLines() const {
    QStringList Lines;
    for (const TSection& S : FSections) {
        // Keys written under no section are kept under the empty name and written as "[]", which
        // LinesToMemIni reads back as that same section.
        Lines.append(QStringLiteral("[%1]").arg(S.Name));
        for (const auto& Pair : S.Values)
            Lines.append(Pair.first + u'=' + Pair.second);
    }
    return Lines;
}

TMemIni LinesToMemIni(const QStringList& Lines, TSectionNames Names, TKeyBlanks Blanks) {
    TMemIni Ini;
    QString Section;
    for (const QString& Raw : Lines) {
        const QString Line = TrimBlanksAndControls(Raw);
        if (Line.isEmpty())
            continue;
        // A lone "[" both starts and ends with a bracket. The size check sends it on to the key
        // test, which drops it for having no '='.
        if (Line.startsWith(u'[') && Line.endsWith(u']') && Line.size() >= 2) {
            Section = TrimBlanksAndControls(Line.mid(1, Line.size() - 2));
            // LowerCased lowers only the section name, with toLower rather than case folding; keys
            // keep their case.
            if (Names == TSectionNames::LowerCased)
                Section = Section.toLower();
            continue;
        }
        const qsizetype Equals = Line.indexOf(u'=');
        // A line with no '=', or with nothing before it, is dropped. Only the first '=' splits, so
        // a value may hold more.
        if (Equals <= 0)
            continue;
        QString Key = Line.left(Equals);
        QString Value = Line.mid(Equals + 1);
        // Untrimmed, blanks around the '=' stay part of the key and the value, and a key of blanks
        // only is kept.
        if (Blanks == TKeyBlanks::Trimmed) {
            Key = TrimBlanksAndControls(Key);
            Value = TrimBlanksAndControls(Value);
            if (Key.isEmpty())
                continue;
        }
        // A repeated key overwrites the earlier value in place.
        Ini.WriteString(Section, Key, Value);
    }
    return Ini;
}

TMemIni ReadIniFile(const QString& FileName) {
    const TFileRead File = ReadRegularFile(FileName, MaxIniFileBytes);
    if (File.Problem != TReadProblem::None) {
        // A missing file gets no status line; it reads as an empty store like any other problem.
        if (File.Problem != TReadProblem::Missing)
            AddStatusLine(ReadProblemText(File.Problem, FileName));
        return TMemIni();
    }
    // Running out of memory while parsing gives an empty store and a status line instead of a
    // thrown error.
    try {
        return LinesToMemIni(TextToLines(File.Bytes), TSectionNames::AsWritten, TKeyBlanks::Trimmed);
    } catch (const std::bad_alloc&) {
        AddStatusLine(ReadProblemText(TReadProblem::OutOfMemory, FileName));
        return TMemIni();
    }
}

bool WriteIniFile(const TMemIni& Ini, const QString& FileName, QString* Problem) {
    return WriteFileSafely(FileName, LinesToText(Ini.ToLines()), Problem);
}
