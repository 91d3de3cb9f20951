#include "ui/TLogMemo.h"

#include "app/TLineLogs.h"

#include <QScrollBar>

TLogMemo::TLogMemo(const TLineLog& Log, QWidget* Parent) : QPlainTextEdit(Parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // As many lines as the log keeps, so a long session cannot grow the memo without end.
    setMaximumBlockCount(Log.MaxLines());
    setPlainText(Log.Lines().join(u'\n'));
    connect(&Log, &TLineLog::LineAdded, this, &TLogMemo::AddLine);
    connect(&Log, &TLineLog::Cleared, this, &QPlainTextEdit::clear);
}

QStringList TLogMemo::Lines() const {
    const QString Text = toPlainText();
    return Text.isEmpty() ? QStringList() : Text.split(u'\n');
}

void TLogMemo::AddLine(const QString& Line) {
    if (document()->isEmpty())
        setPlainText(Line);
    else
        appendPlainText(Line);
    // The newest line is the one the user is waiting for.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}
