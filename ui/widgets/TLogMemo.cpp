#include "ui/widgets/TLogMemo.h"

#include "app/TLineLogs.h"

#include <QScrollBar>

TLogMemo::TLogMemo(const TLineLog& Log, QWidget* Parent) : QPlainTextEdit(Parent), FMaxLines(Log.MaxLines()) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // As many lines as the log keeps, so a long session cannot grow the memo without end.
    setMaximumBlockCount(FMaxLines);
    setPlainText(Log.Lines().join(u'\n'));
    connect(&Log, &TLineLog::LineAdded, this, &TLogMemo::Queue);
    connect(&Log, &TLineLog::Changed, this, &TLogMemo::Flush);
    connect(&Log, &TLineLog::Cleared, this, &TLogMemo::Clear);
}

QStringList TLogMemo::Lines() const {
    const QString Text = toPlainText();
    return Text.isEmpty() ? QStringList() : Text.split(u'\n');
}

void TLogMemo::Queue(const QString& Line) {
    FPending.append(Line);
    // Lines that would be trimmed at once are never laid out.
    if (FPending.size() > 2 * qsizetype{FMaxLines})
        FPending.erase(FPending.begin(), FPending.end() - FMaxLines);
}

void TLogMemo::Flush() {
    if (FPending.isEmpty())
        return;
    if (FPending.size() > FMaxLines)
        FPending.erase(FPending.begin(), FPending.end() - FMaxLines);
    const QString Text = FPending.join(u'\n');
    FPending.clear();
    if (document()->isEmpty())
        setPlainText(Text);
    else
        appendPlainText(Text);
    // The newest line is the one the user is waiting for.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TLogMemo::Clear() {
    FPending.clear();
    clear();
}
