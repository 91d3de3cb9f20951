#pragma once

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
// allocates nothing per file; Compressed is working room. False when missing or damaged.
bool LoadCompressedTextInto(const QString& FileName, QByteArray& Text, QByteArray& Compressed);
// Writes text already in the container's form (lines ending in CR LF), as SaveCompressedLines.
bool SaveCompressedText(const QByteArray& Text, const QString& FileName, QString* Problem = nullptr);

// The file read as an INI object (LinesToMemIni); throws ETolvikError when the file
// is missing or damaged.
TMemIni LoadCompressedIni(const QString& FileName);

// Pieces of the container, also used for plain-text files.
QByteArray LinesToText(const QStringList& Lines);
QStringList TextToLines(const QByteArray& Text);
std::optional<QByteArray> CompressBytes(const QByteArray& Bytes);
std::optional<QByteArray> InflateBytes(const QByteArray& Compressed);
// Inflates into Out, reusing its room; false (and Out empty) for a damaged stream.
bool InflateInto(const QByteArray& Compressed, QByteArray& Out);

// A download is a few tens of kilobytes; anything near this is not one of our files.
constexpr qsizetype MaxInflatedBytes = 64 * 1024 * 1024;
