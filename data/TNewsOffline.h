#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The news page's fallback: when the first page the browser completes is not the news
// address, the offline page beside the program is shown in its place.

inline const QString NewsOfflineFile = QStringLiteral("newsv1.htm");

// newsv1.htm in the program folder.
QString NewsOfflinePath();

// Trimmed, upper-cased, every trailing "/" removed, trimmed again.
QString NormalisedNewsAddress(const QString& Address);

// True when the first completed page is the news address: it loaded, and the address
// it ended on is the news address by NormalisedNewsAddress (a redirect is not).
bool NewsAddressReached(bool Loaded, const QString& ShownAddress, const QString& NewsAddress);

// The offline page's bytes with every line break removed, so that the last word of a
// line runs into the first of the next. Nothing when the file is missing, unreadable
// or too large for the browser to be handed in memory.
std::optional<QByteArray> ReadOfflinePage(const QString& FileName);

// The browser takes a page in memory as one address of at most 2 MB.
constexpr qint64 MaxOfflinePageBytes = qint64{1024} * 1024;
