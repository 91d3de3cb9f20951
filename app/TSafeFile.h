#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file through a temporary file beside it that replaces the target only
// when every byte was written: a failed write leaves any existing file untouched and
// no half file behind. Where the folder takes no new file but the file itself may be
// changed, the file is written in place instead, and a failed write may cut it short.
// Only a plain file (or none) is replaced: a folder, pipe or device in its place is
// left alone and refused. False with a reason in plain words in Error when it failed.
bool WriteFileSafely(const QString& Path, const QByteArray& Bytes, QString* Error = nullptr);
