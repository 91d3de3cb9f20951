/*
 * Reads a whole regular file into memory under a size limit and reports the outcome as a
 * TReadProblem, which the two text functions turn into a reason and a full sentence. The path is
 * checked before it is opened, the read loop grows the buffer as bytes arrive, and on any failure
 * the bytes are emptied.
 */
#include "app/TFileRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <new>

namespace {

// Reads File to its end into Bytes, stopping once more than MaxBytes came.
TReadProblem ReadToEnd(QFile& File, qint64 Expected, qint64 MaxBytes, QByteArray& Bytes) {
    // One byte more than allowed tells a file that grew since it was measured.
    Bytes.resize(static_cast<qsizetype>(std::min(Expected, MaxBytes) + 1));
    qint64 Used = 0;
    for (;;) {
        if (Used == Bytes.size()) {
            if (Used > MaxBytes)
                break;
            // Doubling, capped at MaxBytes + 1, stops a file that grew after it was measured from
            // being read without limit. Example: Expected 10, MaxBytes 100 gives buffers of 11,
            // 22, 44, 88 and 101; filling all 101 bytes ends with TooLarge.
            Bytes.resize(static_cast<qsizetype>(std::min(Used * 2, MaxBytes + 1)));
        }
        const qint64 Read = File.read(Bytes.data() + Used, Bytes.size() - Used);
        if (Read < 0)
            return TReadProblem::Unreadable;
        // Zero bytes means the end of the file, so a file that shrank after it was measured simply
        // ends early.
        if (Read == 0)
            break;
        Used += Read;
    }
    if (Used > MaxBytes)
        return TReadProblem::TooLarge;
    Bytes.resize(static_cast<qsizetype>(Used));
    return TReadProblem::None;
}

} // namespace

TReadProblem ReadRegularFileInto(const QString& Path, qint64 MaxBytes, QByteArray& Bytes) {
    Bytes.resize(0);
    const QFileInfo Info(Path);
    if (!Info.exists())
        return TReadProblem::Missing;
    // Asked before opening: opening a FIFO would not come back.
    if (!Info.isFile())
        return TReadProblem::NotAFile;
    if (Info.size() > MaxBytes)
        return TReadProblem::TooLarge;
    QFile File(Path);
    // A file that disappeared between the check and the open reports Missing rather than
    // Unreadable.
    if (!File.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return File.exists() ? TReadProblem::Unreadable : TReadProblem::Missing;
    // A bad_alloc from resizing the buffer is caught, so a huge file gives OutOfMemory instead of
    // an exception leaving this function.
    TReadProblem Problem = TReadProblem::OutOfMemory;
    try {
        Problem = ReadToEnd(File, Info.size(), MaxBytes, Bytes);
    } catch (const std::bad_alloc&) {
        Problem = TReadProblem::OutOfMemory;
    }
    // Assigning an empty array drops the partly filled buffer as well as its length.
    if (Problem != TReadProblem::None)
        Bytes = QByteArray();
    return Problem;
}

TFileRead ReadRegularFile(const QString& Path, qint64 MaxBytes) {
    TFileRead Result;
    Result.Problem = ReadRegularFileInto(Path, MaxBytes, Result.Bytes);
    return Result;
}

QString ReadProblemReason(TReadProblem Problem) {
    switch (Problem) {
    case TReadProblem::None:
        return QString();
    case TReadProblem::Missing:
        return QStringLiteral("no such file");
    case TReadProblem::NotAFile:
        return QStringLiteral("not a regular file");
    case TReadProblem::TooLarge:
        return QStringLiteral("file too large");
    case TReadProblem::Unreadable:
        return QStringLiteral("the file could not be opened or read");
    case TReadProblem::Damaged:
        return QStringLiteral("the file is damaged");
    case TReadProblem::OutOfMemory:
        return QStringLiteral("out of memory");
    }
    // Reached only for a value outside the enumeration.
    return QString();
}

QString ReadProblemText(TReadProblem Problem, const QString& Path) {
    if (Problem == TReadProblem::None)
        return QString();
    // Example: Missing gives "<path> was not read: no such file." with the path in the system's
    // own separators.
    return QStringLiteral("%1 was not read: %2.")
        .arg(QDir::toNativeSeparators(Path), ReadProblemReason(Problem));
}
