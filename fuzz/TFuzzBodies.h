#pragma once

#include <QByteArray>

// One function per fuzz target: the libFuzzer entry points and the regression test
// that replays stored inputs run exactly the same code. Each returns normally for any
// input; a broken invariant aborts.

// Silences the message boxes the decoders may raise; call once before the bodies.
void InstallQuietFuzzSinks();

// A download file's bytes: inflated when they form a zlib stream, otherwise taken as
// text already inflated, then read as byte values and decoded.
void FuzzCompressedLines(const QByteArray& Data);
// An A-file's inflated reply text, decoded.
void FuzzDumpText(const QByteArray& Data);
// Bytes arriving from the port in chunks whose sizes the first bytes choose, framed
// and checked as the download does.
void FuzzReplyFraming(const QByteArray& Data);
// INI text read as config.ini (hand-edited) and as brand.dat's inflated lines.
void FuzzIniText(const QByteArray& Data);
// A download file's name.
void FuzzDownloadFileName(const QByteArray& Data);
// A user's outdoor temperature file.
void FuzzOutdoorCsv(const QByteArray& Data);
