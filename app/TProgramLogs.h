#pragma once

#include "app/TLineLogs.h"

// The program's two logs. Every subsystem writes to them; the main window shows them.
TStatusLog& StatusLog();
TDebugLog& DebugLog();

void AddStatusLine(const QString& Text);
void AddDebug(const QString& Text);
