#include "app/TProgramLogs.h"

TStatusLog& StatusLog() {
    static TStatusLog Log;
    return Log;
}

TDebugLog& DebugLog() {
    static TDebugLog Log;
    return Log;
}

void AddStatusLine(const QString& Text) { StatusLog().AddStatusLine(Text); }

void AddDebug(const QString& Text) { DebugLog().AddDebug(Text); }
