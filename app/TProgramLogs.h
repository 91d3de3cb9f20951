#pragma once

#include "app/TLineLogs.h"

#include <vector>

// The program's two logs. Every subsystem writes to them; the main window shows them.
TStatusLog& StatusLog();
TDebugLog& DebugLog();

void AddStatusLine(const QString& Text);
void AddDebug(const QString& Text);

// A line held back from the program's logs (see TLogCapture).
struct TCapturedLine {
    bool Debug = false;
    QString Text;
};
using TCapturedLines = std::vector<TCapturedLine>;

// While one lives, AddStatusLine and AddDebug on its thread go to Lines instead of the
// logs: work done on a helper thread has its lines written later, by ReplayLines on the
// thread that owns the logs, in the order they would have been written.
class TLogCapture {
public:
    explicit TLogCapture(TCapturedLines& Lines);
    ~TLogCapture();
    TLogCapture(const TLogCapture&) = delete;
    TLogCapture& operator=(const TLogCapture&) = delete;

private:
    TCapturedLines* FPrevious;
};

void ReplayLines(const TCapturedLines& Lines);
