#pragma once

#include "app/TDateTimeText.h"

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
