#pragma once

#include "data/TTolvikDayRecord.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

// One reading per calendar day, keyed by the day count as text ("40183"), in date
// order. Each entry shares ownership of its reading with the data set it came from.
struct TDayEntry {
    QString Key;
    std::shared_ptr<const TTolvikDayRecord> Record;
    QString Source; // the download file the reading came from
};

class TDayCollection {
public:
    const QList<TDayEntry>& Entries() const { return FEntries; }
    qsizetype Count() const { return FEntries.size(); }
    bool IsEmpty() const { return FEntries.isEmpty(); }
    // The reading of a day, or nullptr.
    const TTolvikDayRecord* Find(const QString& Key) const;
    const TDayEntry* FindEntry(const QString& Key) const;
    // Appends the reading unless the day is held already; true when appended.
    bool AddIfAbsent(const QString& Key, std::shared_ptr<const TTolvikDayRecord> Record,
                     const QString& Source);
    // The same for a reading the caller keeps alive for as long as the collection holds it.
    bool AddIfAbsent(const QString& Key, const TTolvikDayRecord* Record, const QString& Source);
    // Into date order: by day count, so also days before 1927 or after 2173 sort right.
    void Sort();
    void Clear();

private:
    void Reindex();
    QList<TDayEntry> FEntries;
    QHash<QString, qsizetype> FIndex;
};
