#include "app/TLineLogs.h"

#include "app/TDateTimeText.h"

#include <QHashFunctions>

namespace {

// Equal for lines that are equal ignoring letter case: their length and their ASCII
// characters without case (digits, blanks, punctuation). Letters and all other
// characters count alike, because case folding maps some of them onto each other.
size_t CaselessKey(const QString& Line) {
    size_t Key = qHash(Line.size());
    for (const QChar C : Line) {
        const char16_t U = C.unicode();
        const bool Caseless = U < 0x80 && !((U >= u'a' && U <= u'z') || (U >= u'A' && U <= u'Z'));
        Key = Key * 31 + (Caseless ? U : 0xFFFF);
    }
    return Key;
}

} // namespace

TLineLog::TLineLog(int MaxLinesBeforeAdd, QObject* Parent)
    : QObject(Parent), FMaxLinesBeforeAdd(MaxLinesBeforeAdd) {}

void TLineLog::Clear() {
    FLines.clear();
    FKeys.clear();
    emit Cleared();
    Notify();
}

void TLineLog::Notify() {
    if (FHeld > 0)
        FPending = true;
    else
        emit Changed();
}

TLineLogBatch::~TLineLogBatch() {
    if (--FLog.FHeld == 0 && FLog.FPending) {
        FLog.FPending = false;
        emit FLog.Changed();
    }
}

void TLineLog::Trim() {
    while (FLines.size() > FMaxLinesBeforeAdd) {
        const auto Found = FKeys.find(CaselessKey(FLines.first()));
        if (Found != FKeys.end() && --*Found == 0)
            FKeys.erase(Found);
        FLines.removeFirst();
    }
}

void TLineLog::Append(const QString& Line) {
    FLines.append(Line);
    ++FKeys[CaselessKey(Line)];
    emit LineAdded(Line);
    Notify();
}

bool TLineLog::HoldsIgnoringCase(const QString& Line) const {
    if (!FKeys.contains(CaselessKey(Line)))
        return false;
    for (const QString& Existing : FLines)
        if (Existing.compare(Line, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TStatusLog::Stamp(const QDateTime& Now) {
    const QTime Time = Now.time();
    const int Minute = Time.hour() * 60 + Time.minute();
    const QLocale Locale;
    if (Now.date() != FStampDate || Minute != FStampMinute || Locale != FStampLocale) {
        FStamp = FormatDateTime(QStringLiteral("dddd h:nn"), Now, Locale);
        FStampDate = Now.date();
        FStampMinute = Minute;
        FStampLocale = Locale;
    }
    return FStamp;
}

void TStatusLog::AddStatusLine(const QString& Text) {
    Trim();
    const QString Line = Stamp(TClock::Now()) + QStringLiteral(": ") + Text;
    if (HoldsIgnoringCase(Line))
        return;
    Append(Line);
}

void TDebugLog::AddDebug(const QString& Text) {
    Trim();
    Append(Text);
}
