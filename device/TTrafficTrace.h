#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <deque>

// The bytes of the last download in both directions, with times, for a support
// report. Bounded: once full it keeps the newest traffic and counts what it dropped.
class TTrafficTrace {
public:
    enum class TDirection { Sent, Received, Note };
    struct TEntry {
        qint64 Ms = 0; // since Begin
        TDirection Direction = TDirection::Note;
        QByteArray Bytes; // a note's text for notes
    };

    static constexpr qsizetype DefaultMaxBytes = qsizetype{16} * 1024;
    static constexpr qsizetype DefaultMaxEntries = 1024;
    explicit TTrafficTrace(qsizetype MaxBytes = DefaultMaxBytes, qsizetype MaxEntries = DefaultMaxEntries);

    // A new download: forgets the previous one's traffic and restarts the clock.
    void Begin();
    void RecordSent(const QByteArray& Bytes);
    void RecordReceived(const QByteArray& Bytes);
    void RecordNote(const QString& Text);

    const std::deque<TEntry>& Entries() const { return FEntries; }
    qsizetype HeldBytes() const { return FHeldBytes; }
    qsizetype DroppedBytes() const { return FDroppedBytes; }
    QDateTime Started() const { return FStarted; }
    // False until the first Begin: what is held is then only the start-up's traffic.
    bool DownloadBegun() const { return FDownloadBegun; }

    // "+   12.345 s  >  53 49 00 0F ..." at most 16 bytes a line; ">" sent, "<" received.
    QStringList HexLines() const;

private:
    void Restart();
    void Record(TDirection Direction, const QByteArray& Bytes);
    void Trim();

    qsizetype FMaxBytes;
    qsizetype FMaxEntries;
    std::deque<TEntry> FEntries;
    qsizetype FHeldBytes = 0;
    qsizetype FDroppedBytes = 0;
    QElapsedTimer FClock;
    QDateTime FStarted;
    bool FDownloadBegun = false;
};
