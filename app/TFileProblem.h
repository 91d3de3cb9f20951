#pragma once

#include <QString>

// A failed file operation in plain words ("the disk is full", "permission denied") from
// the system's error number; when the number says nothing known, from the text the
// system gave for it. Empty when neither is a known problem.
QString FileProblemText(int ErrorNumber, const QString& SystemText = QString());

// FileProblemText, or SystemText itself when that is empty.
QString FileProblemOr(int ErrorNumber, const QString& SystemText);

// Why a pipe or a device is not written as a file.
QString NotAPlainFileText();

// What the user is told when a file was not saved: "Could not save brand.dat: the disk
// is full." The file by its name only; without a Problem the sentence ends at the name.
QString NotSavedMessage(const QString& Path, const QString& Problem);
