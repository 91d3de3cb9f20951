#include "data/TMemIni.h"

#include "app/TNumberText.h"
#include "app/TSafeFile.h"
#include "data/TCompressedLines.h"

#include <QFile>

namespace {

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
    for (const TSection& S : FSections)
        if (S.Name.compare(Section, Qt::CaseInsensitive) == 0)
            return &S;
    return nullptr;
}

TMemIni::TSection& TMemIni::FindOrAdd(const QString& Section) {
    for (TSection& S : FSections)
        if (S.Name.compare(Section, Qt::CaseInsensitive) == 0)
            return S;
    FSections.append(TSection{Section, {}});
    return FSections.last();
}

QString TMemIni::ReadString(const QString& Section, const QString& Key, const QString& Default) const {
    if (const TSection* S = Find(Section))
        for (const auto& Pair : S->Values)
            if (Pair.first.compare(Key, Qt::CaseInsensitive) == 0)
                return Pair.second;
    return Default;
}

int TMemIni::ReadInteger(const QString& Section, const QString& Key, int Default) const {
    return StrToIntDef(ReadString(Section, Key), Default);
}

void TMemIni::WriteString(const QString& Section, const QString& Key, const QString& Value) {
    TSection& S = FindOrAdd(Section);
    for (auto& Pair : S.Values) {
        if (Pair.first.compare(Key, Qt::CaseInsensitive) == 0) {
            Pair.second = Value;
            return;
        }
    }
    S.Values.append({Key, Value});
}

void TMemIni::WriteInteger(const QString& Section, const QString& Key, int Value) {
    WriteString(Section, Key, QString::number(Value));
}

bool TMemIni::SectionExists(const QString& Section) const {
    return Find(Section) != nullptr;
}

bool TMemIni::ValueExists(const QString& Section, const QString& Key) const {
    if (const TSection* S = Find(Section))
        for (const auto& Pair : S->Values)
            if (Pair.first.compare(Key, Qt::CaseInsensitive) == 0)
                return true;
    return false;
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
        if (Line.startsWith(u'[') && Line.endsWith(u']') && Line.size() >= 2) {
            Section = TrimBlanksAndControls(Line.mid(1, Line.size() - 2));
            if (Names == TSectionNames::LowerCased)
                Section = Section.toLower();
            continue;
        }
        const qsizetype Equals = Line.indexOf(u'=');
        if (Equals <= 0)
            continue;
        QString Key = Line.left(Equals);
        QString Value = Line.mid(Equals + 1);
        if (Blanks == TKeyBlanks::Trimmed) {
            Key = TrimBlanksAndControls(Key);
            Value = TrimBlanksAndControls(Value);
            if (Key.isEmpty())
                continue;
        }
        Ini.WriteString(Section, Key, Value);
    }
    return Ini;
}

TMemIni ReadIniFile(const QString& FileName) {
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return TMemIni();
    return LinesToMemIni(TextToLines(File.readAll()), TSectionNames::AsWritten, TKeyBlanks::Trimmed);
}

bool WriteIniFile(const TMemIni& Ini, const QString& FileName, QString* Problem) {
    return WriteFileSafely(FileName, LinesToText(Ini.ToLines()), Problem);
}
