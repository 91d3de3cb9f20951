#pragma once

#include <QString>
#include <QStringList>

// The reply text of a download (an A-file) as the monitor writes it: header lines, a
// "DUMP:" marker, then "0012,57," lines where an address's value may also start the
// next line.

// The non-empty trimmed lines after the marker line; none without a marker.
QStringList FindDumpLines(const QStringList& RawLines);

// Joins each address to its value: for n = 0, 1, 2, ... the first "nnnn," followed by
// CR LF, then the first followed by CR, then the first at all become "nnnn=", until 21
// numbers in a row are not found. Linear in the size of the text.
QStringList JoinDumpLines(const QStringList& DumpLines);

// The byte values of addresses 0 to 10000 from joined lines ("nnnn=value,"), until 20
// addresses in a row are missed; gaps are empty entries.
QStringList ExtractDumpBytes(const QStringList& DumpLines);

// Trims blanks and control characters from both ends.
QString TrimControl(const QString& Text);

// Splits at CR LF, CR or LF; a final line without a break is still a line.
QStringList SplitTextLines(const QString& Text);
