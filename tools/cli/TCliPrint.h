#pragma once

#include <QByteArray>
#include <QString>

// Standard output and standard error of the tool. Output that cannot be written is
// remembered, so that a command never ends in success without its output.

// Writes UTF-8 text to stdout.
void PrintOut(const QString& Text);
// Writes bytes to stdout as they are (no CR LF translation on Windows).
void PrintBytes(const QByteArray& Bytes);

// Writes "tolvik-zelmo-cli: Message" to stderr and returns 2 (bad usage) or 1 (failure).
int UsageError(const QString& Message);
int Failure(const QString& Message);

// Flushes stdout; Status, or 1 with a message when anything could not be written.
int FinishOutput(int Status);
