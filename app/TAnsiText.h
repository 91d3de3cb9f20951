#pragma once

#include <QByteArray>
#include <QString>

// The program's files come from Windows and hold Windows-1252 text; they are read
// and written the same way on every system. Characters outside the code page are
// written as '?'.
QString AnsiToString(const QByteArray& Bytes);
QByteArray StringToAnsi(const QString& Text);
