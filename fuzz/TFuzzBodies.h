#pragma once

#include <QByteArray>

// One function per fuzz target: the libFuzzer entry points and the regression test
// that replays stored inputs run exactly the same code. Each returns normally for any
// input; a broken invariant aborts. Each gives back how many parts of the input got
// past the checks in front of the code it is after (downloads decoded, replies
// accepted, ...), so that a corpus can be judged by how deep it reaches.

// Silences the message boxes the decoders may raise; call once before the bodies.
void InstallQuietFuzzSinks();

// The first byte picks the mode. Odd: the rest is the text inside a download file,
// compressed as the program writes it, then loaded. Even: the rest is a download
// file's bytes as they are, inflated when they form a zlib stream, otherwise taken as
// text already inflated. Either way read as byte values and decoded. Counts a
// download that decoded with readings.
int FuzzCompressedLines(const QByteArray& Data);
// An A-file's inflated reply text, decoded. Counts a download that decoded with readings.
int FuzzDumpText(const QByteArray& Data);
// Bytes arriving from the port in chunks, framed and checked as the download does.
// The first byte picks the mode: odd puts the right checksum into each reply the
// length fields delimit (lengths read as counting the whole reply, or only its data
// when bit 1 is set); even keeps the bytes as they are. The second byte gives the
// expected start address / 20, the third the chunking. Counts accepted replies.
int FuzzReplyFraming(const QByteArray& Data);
// INI text read as config.ini (hand-edited) and as brand.dat's inflated lines.
int FuzzIniText(const QByteArray& Data);
// A download file's name. Counts names that held a time.
int FuzzDownloadFileName(const QByteArray& Data);
// A user's outdoor temperature file. Counts days read.
int FuzzOutdoorCsv(const QByteArray& Data);

// Port discovery over config.ini's text and what the system lists: a flags byte
// (bit 0: the device list cannot be read), then config.ini, the device captions, the
// listed ports and the terminal device paths, separated by NUL bytes, one a line.
// Counts found ports.
int FuzzPortDiscovery(const QByteArray& Data);
// The download state machine over a line the input plays: a script of operations
// (a right answer to the last request in chunks, raw bytes, a damaged answer, time
// passing, the line lost, the Download button again, writes failing). Counts
// finished downloads.
int FuzzDownload(const QByteArray& Data);
// One to four downloads built from the input merged into the history, then the
// chart statistics, the outlook and the export over it. Counts merged readings.
int FuzzHistoryMerge(const QByteArray& Data);
