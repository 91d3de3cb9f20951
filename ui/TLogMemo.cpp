#include "ui/TLogMemo.h"

#include "app/TLineLogs.h"

#include <QScrollBar>

TLogMemo::TLogMemo(const TLineLog& Log, QWidget* Parent) : QPlainTextEdit(Parent), FLog(Log) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(&Log, &TLineLog::Changed, this, &TLogMemo::Refresh);
    Refresh();
}

QStringList TLogMemo::Lines() const {
    const QString Text = toPlainText();
    return Text.isEmpty() ? QStringList() : Text.split(u'\n');
}

void TLogMemo::Refresh() {
    setPlainText(FLog.Lines().join(u'\n'));
    // The newest line is the one the user is waiting for.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}
