#include "app/TLineLogs.h"

#include "app/TDateTimeText.h"

TLineLog::TLineLog(int MaxLinesBeforeAdd, QObject* Parent)
    : QObject(Parent), FMaxLinesBeforeAdd(MaxLinesBeforeAdd) {}

void TLineLog::Clear() {
    FLines.clear();
    emit Cleared();
    emit Changed();
}

void TLineLog::Trim() {
    while (FLines.size() > FMaxLinesBeforeAdd)
        FLines.removeFirst();
}

void TLineLog::Append(const QString& Line) {
    FLines.append(Line);
    emit LineAdded(Line);
    emit Changed();
}

void TStatusLog::AddStatusLine(const QString& Text) {
    Trim();
    const QString Line = FormatDateTime(QStringLiteral("dddd h:nn"), TClock::Now()) + QStringLiteral(": ") + Text;
    for (const QString& Existing : Lines())
        if (Existing.compare(Line, Qt::CaseInsensitive) == 0)
            return;
    Append(Line);
}

void TDebugLog::AddDebug(const QString& Text) {
    Trim();
    Append(Text);
}
