#pragma once

#include "app/TFileRead.h"
#include "data/TMemIni.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

// The container of every file the program writes for itself: one zlib stream of
// Windows-1252 text, every line followed by CR LF.

// Writes the lines compressed at level 9 through WriteFileSafely: the file is replaced
// only once the new one is complete, so a failed save leaves the previous file as it
// was. False on failure, with the reason in plain words in Problem.
bool SaveCompressedLines(const QStringList& Lines, const QString& FileName, QString* Problem = nullptr);

// The file's lines; an empty list when the file is missing, unreadable, not a
// complete zlib stream, or would inflate beyond MaxInflatedBytes.
QStringList LoadCompressedLines(const QString& FileName);

// As LoadCompressedLines, but nothing when the file is missing or damaged.
std::optional<QStringList> TryLoadCompressedLines(const QString& FileName);
// The file's inflated text, not yet split into lines; nothing when missing or damaged.
std::optional<QByteArray> TryLoadCompressedText(const QString& FileName);
// The same into buffers the caller keeps between files, so that loading many files
// allocates nothing per file; Compressed is working room. Only a regular file is read
// (TFileRead.h); Damaged when it is not a complete zlib stream. Text is empty unless None.
TReadProblem LoadCompressedTextInto(const QString& FileName, QByteArray& Text, QByteArray& Compressed);
// Writes text already in the container's form (lines ending in CR LF), as SaveCompressedLines.
bool SaveCompressedText(const QByteArray& Text, const QString& FileName, QString* Problem = nullptr);

// The file read as an INI object (LinesToMemIni); throws ETolvikError, its message
// saying why (ReadProblemText), when the file is missing, not a file or damaged.
TMemIni LoadCompressedIni(const QString& FileName);

// Pieces of the container, also used for plain-text files.
QByteArray LinesToText(const QStringList& Lines);
QStringList TextToLines(const QByteArray& Text);
std::optional<QByteArray> CompressBytes(const QByteArray& Bytes);
std::optional<QByteArray> InflateBytes(const QByteArray& Compressed);
// Inflates into Out, reusing its room; false (and Out empty) for a damaged stream.
bool InflateInto(const QByteArray& Compressed, QByteArray& Out);
// The same telling why: Damaged, TooLarge beyond MaxInflatedBytes, or OutOfMemory.
TReadProblem InflateCapped(const QByteArray& Compressed, QByteArray& Out);

// The biggest of these files is a download: about 10 KB of text, 5,000 addresses at
// most (some 50 KB as reply text). A hundred times that still loads at once; beyond it
// the file is not one of ours, and a few KB of zlib could otherwise ask for gigabytes.
// Also the cap on the compressed file, which is smaller than its text.
constexpr qsizetype MaxInflatedBytes = qsizetype{1024} * 1024;
