#pragma once

#include <QByteArray>
#include <QString>

// Reading a file the program did not create itself. Anything may stand where the file
// is expected: a FIFO blocks whoever opens it until a writer comes, a device never
// ends, a folder has no bytes. So only a regular file is opened, and never more of it
// than a cap the caller sizes to the biggest real file of its kind.

enum class TReadProblem {
    None,
    Missing,     // no such file
    NotAFile,    // a folder, FIFO, device or socket
    TooLarge,    // beyond the caller's cap, by its size or by what was read
    Unreadable,  // the system refused to open or read it
    Damaged,     // read, but its contents are not what they should be (set by callers)
    OutOfMemory, // the memory for its contents could not be had
};

struct TFileRead {
    QByteArray Bytes; // empty unless Problem is None
    TReadProblem Problem = TReadProblem::None;
};

// The whole file when it is a regular file of at most MaxBytes.
TFileRead ReadRegularFile(const QString& Path, qint64 MaxBytes);
// The same into Bytes, whose room the caller keeps between files; Bytes is empty
// unless the answer is None.
TReadProblem ReadRegularFileInto(const QString& Path, qint64 MaxBytes, QByteArray& Bytes);

// "not a regular file", "file too large" and the like; empty for None.
QString ReadProblemReason(TReadProblem Problem);
// "<path> was not read: not a regular file."; empty for None.
QString ReadProblemText(TReadProblem Problem, const QString& Path);
