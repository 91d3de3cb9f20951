#pragma once

#include "app/TDateTimeText.h"
#include "data/TByteValues.h"

#include <QString>
#include <QStringList>

// The download files in the data folder: "b" + yyyymmddhhnn + ".dat" holds a download's
// byte values, "A" + yyyymmddhhnn + ".dat" the reply text of an older download.

// The download time in a file name (the first character is not examined), or 0 when
// the name holds no valid date and time.
TDateTime DateFromFileName(const QString& FileName);

// The b-file name (without folder) for a download saved at Time.
QString ByteFileName(const QDateTime& Time);

// The file name without its folder ("/" or "\" separated).
QString FileNameOnly(const QString& Path);

// Appends the files below Folder matching Mask (hidden ones too), entering the
// sub-folders whose names match; the result is sorted by file name ignoring letter
// case, so A-files come before b-files, each in time order, on every system.
void ListFiles(QStringList& List, const QString& Folder, const QString& Mask);
// The same over several folders, all their files sorted together; a folder met twice
// is listed once.
void ListFiles(QStringList& List, const QStringList& Folders, const QString& Mask);

// A download file read and parsed but not decoded yet. Reading touches no log, message
// box or other shared state, so it may run on any thread.
struct TDownloadText {
    bool Raw = false;    // an A-file's reply text, else a b-file's byte values
    bool Read = false;   // the file was read and inflated
    bool Failed = false; // reading stopped on an error (out of memory)
    TByteValues ByteValues;
    QStringList RawLines;
    // Why the file was not read ("... was not read: not a regular file."); empty when
    // it was, or when it is missing.
    QString Problem;
};
TDownloadText ReadDownloadFile(const QString& FileName, bool Raw);

// Reports a loaded file as the history and the download expect it: a status line, and
// a message box when it did not decode. Gives back Decoded.
bool ReportLoad(bool Decoded, const QString& FileName);
