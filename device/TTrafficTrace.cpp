/*
 * Keeps a bounded, time-stamped log of traffic and notes for one download. Record merges closely
 * spaced sent bytes, adds to the held count and calls Trim, which discards from the oldest end
 * until both the byte limit and the entry limit hold. Begin and the constructor share Restart, so
 * the clock, start time and counters reset together. HexLines renders the held entries.
 */
#include "device/TTrafficTrace.h"

#include "app/TDateTimeText.h"

namespace {
// A request goes out byte by byte; bytes written this close together are one entry.
constexpr qint64 SameWriteMs = 50;
constexpr int BytesPerLine = 16;

QString TimeText(qint64 Ms) {
    // 12345 ms gives "+   12.345 s", and 7 ms gives "+    0.007 s".
    return QStringLiteral("+%1.%2 s").arg(Ms / 1000, 5).arg(Ms % 1000, 3, 10, QLatin1Char('0'));
}
} // namespace

TTrafficTrace::TTrafficTrace(qsizetype MaxBytes, qsizetype MaxEntries)
    : FMaxBytes(MaxBytes), FMaxEntries(MaxEntries) {
    Restart();
}

void TTrafficTrace::Begin() {
    Restart();
    FDownloadBegun = true;
}

void TTrafficTrace::Restart() {
    FEntries.clear();
    FHeldBytes = 0;
    FDroppedBytes = 0;
    FClock.start();
    FStarted = TClock::Now();
}

void TTrafficTrace::RecordSent(const QByteArray& Bytes) {
    Record(TDirection::Sent, Bytes);
}

void TTrafficTrace::RecordReceived(const QByteArray& Bytes) {
    Record(TDirection::Received, Bytes);
}

void TTrafficTrace::RecordNote(const QString& Text) {
    Record(TDirection::Note, Text.toUtf8());
}

void TTrafficTrace::Record(TDirection Direction, const QByteArray& Bytes) {
    if (Bytes.isEmpty())
        return;
    const qint64 Now = FClock.elapsed();
    // Merging compares against the time of the entry's first byte. Bytes sent 60 ms after an entry
    // began therefore start a new entry, even if writing was steady.
    if (Direction == TDirection::Sent && !FEntries.empty() && FEntries.back().Direction == Direction &&
        Now - FEntries.back().Ms <= SameWriteMs)
        FEntries.back().Bytes += Bytes;
    else
        FEntries.push_back({Now, Direction, Bytes});
    FHeldBytes += Bytes.size();
    Trim();
}

void TTrafficTrace::Trim() {
    while (FHeldBytes > FMaxBytes || qsizetype(FEntries.size()) > FMaxEntries) {
        TEntry& Oldest = FEntries.front();
        const qsizetype Excess = FHeldBytes - FMaxBytes;
        // Partial trimming applies only when the entry count is within bounds and the excess is
        // smaller than the oldest entry. Notes are always dropped whole. With 16384 allowed, 16390
        // held and a 100-byte oldest entry, 6 bytes go.
        if (qsizetype(FEntries.size()) <= FMaxEntries && Excess < Oldest.Bytes.size() &&
            Oldest.Direction != TDirection::Note) {
            // Only part of the oldest entry has to go: keep its newest bytes.
            Oldest.Bytes.remove(0, Excess);
            FHeldBytes -= Excess;
            FDroppedBytes += Excess;
            continue;
        }
        FHeldBytes -= Oldest.Bytes.size();
        FDroppedBytes += Oldest.Bytes.size();
        FEntries.pop_front();
    }
}

QStringList TTrafficTrace::HexLines() const {
    QStringList Lines;
    for (const TEntry& Entry : FEntries) {
        const QString Time = TimeText(Entry.Ms);
        if (Entry.Direction == TDirection::Note) {
            Lines << Time + QStringLiteral("  -  ") + QString::fromUtf8(Entry.Bytes);
            continue;
        }
        const QString Arrow = Entry.Direction == TDirection::Sent ? QStringLiteral(">") : QStringLiteral("<");
        const QString Blank(Time.size(), QLatin1Char(' '));
        for (qsizetype At = 0; At < Entry.Bytes.size(); At += BytesPerLine) {
            const QByteArray Hex = Entry.Bytes.mid(At, BytesPerLine).toHex(' ').toUpper();
            Lines << (At == 0 ? Time : Blank) + QStringLiteral("  ") + Arrow + QStringLiteral("  ") +
                         QString::fromLatin1(Hex);
        }
    }
    return Lines;
}
