#pragma once

#include <QString>

// A failed file operation in plain words ("the disk is full", "permission denied") from
// the system's error number; when the number says nothing known, from the text the
// system gave for it. Empty when neither is a known problem.
QString FileProblemText(int ErrorNumber, const QString& SystemText = QString());

// FileProblemText, or SystemText itself when that is empty.
QString FileProblemOr(int ErrorNumber, const QString& SystemText);
