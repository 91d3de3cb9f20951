/*
 * Keeps each log's lines in a list and a case-folded count table side by side, so every path that
 * adds or drops a line updates both. Trim runs before Append, which lets a log reach one line over
 * its bound. Change notices go through Notify, and a live TLineLogBatch turns them into one
 * deferred Changed.
 */
#include "app/TLineLogs.h"

#include "app/TDateTimeText.h"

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
    // Only the last batch to end sends the held-back Changed, and only when something changed
    // meanwhile.
    if (--FLog.FHeld == 0 && FLog.FPending) {
        FLog.FPending = false;
        emit FLog.Changed();
    }
}

void TLineLog::Trim() {
    while (FLines.size() > FMaxLinesBeforeAdd) {
        // When a count reaches zero its key is removed, so HoldsIgnoringCase stops finding that
        // text.
        const auto Found = FKeys.find(FLines.first().toCaseFolded());
        if (Found != FKeys.end() && --*Found == 0)
            FKeys.erase(Found);
        FLines.removeFirst();
    }
}

void TLineLog::Append(const QString& Line) {
    FLines.append(Line);
    ++FKeys[Line.toCaseFolded()];
    emit LineAdded(Line);
    Notify();
}

bool TLineLog::HoldsIgnoringCase(const QString& Line) const {
    return FKeys.contains(Line.toCaseFolded());
}

QString TStatusLog::Stamp(const QDateTime& Now) {
    const QTime Time = Now.time();
    const int Minute = Time.hour() * 60 + Time.minute();
    const QLocale Locale;
    // Recomputed only when the day, the minute of the day or the default locale differs from the
    // cached stamp's, so most lines reuse the formatted text.
    if (Now.date() != FStampDate || Minute != FStampMinute || Locale != FStampLocale) {
        FStamp = FormatDateTime(QStringLiteral("dddd h:nn"), Now, Locale);
        FStampDate = Now.date();
        FStampMinute = Minute;
        FStampLocale = Locale;
    }
    return FStamp;
}

void TStatusLog::AddStatusLine(const QString& Text) {
    // Trimming first means a line dropped just now no longer counts as held, so its text may be
    // added again.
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
