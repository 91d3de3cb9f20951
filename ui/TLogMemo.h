#pragma once

#include <QPlainTextEdit>

class TLineLog;

// A memo that shows one of the program's logs and follows it as it changes.
class TLogMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    TLogMemo(const TLineLog& Log, QWidget* Parent = nullptr);
    QStringList Lines() const;

private:
    void Refresh();
    const TLineLog& FLog;
};
