#pragma once

#include <QPlainTextEdit>
#include <QStringList>

class TLineLog;

// A memo that shows one of the program's logs and follows it as it grows. The user may
// edit its text: a new line is appended below whatever is there, never rewriting it.
class TLogMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    TLogMemo(const TLineLog& Log, QWidget* Parent = nullptr);
    QStringList Lines() const;

private:
    void Queue(const QString& Line);
    void Flush();
    void Clear();

    // Lines added since the log last announced a change: a long run of additions
    // (thousands of downloads loading) reaches the memo in one append.
    QStringList FPending;
    int FMaxLines;
};
