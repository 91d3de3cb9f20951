#pragma once

#include <QPlainTextEdit>

class TLineLog;

// A memo that shows one of the program's logs and follows it as it grows. The user may
// edit its text: a new line is appended below whatever is there, never rewriting it.
class TLogMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    TLogMemo(const TLineLog& Log, QWidget* Parent = nullptr);
    QStringList Lines() const;

private:
    void AddLine(const QString& Line);
};
