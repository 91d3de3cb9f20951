/*
 * Holds the two program-wide logs and a per-thread redirect that diverts their lines into a
 * caller's list.
 */
#include "app/TProgramLogs.h"

TStatusLog& StatusLog() {
    static TStatusLog Log;
    return Log;
}

TDebugLog& DebugLog() {
    static TDebugLog Log;
    return Log;
}

namespace {
thread_local TCapturedLines* Capturing = nullptr;
} // namespace

void AddStatusLine(const QString& Text) {
    if (Capturing)
        Capturing->push_back({false, Text});
    else
        StatusLog().AddStatusLine(Text);
}

void AddDebug(const QString& Text) {
    if (Capturing)
        Capturing->push_back({true, Text});
    else
        DebugLog().AddDebug(Text);
}

// Keeping the previous target lets captures nest, and each capture restores the one before it when
// it ends.
TLogCapture::TLogCapture(TCapturedLines& Lines) : FPrevious(Capturing) {
    Capturing = &Lines;
}

TLogCapture::~TLogCapture() {
    Capturing = FPrevious;
}

void ReplayLines(const TCapturedLines& Lines) {
    // Replay goes through AddDebug and AddStatusLine, so a capture live on this thread catches
    // these lines too. Status lines are stamped and deduplicated at replay time.
    for (const TCapturedLine& Line : Lines) {
        if (Line.Debug)
            AddDebug(Line.Text);
        else
            AddStatusLine(Line.Text);
    }
}
