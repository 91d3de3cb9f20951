#pragma once

#include "data/TTolvikDayRecord.h"

#include <QHash>
#include <QList>
#include <QString>

// One reading per calendar day, keyed by the day count as text ("40183"), in date
// order. The records belong to the data sets they were decoded from.
struct TDayEntry {
    QString Key;
    const TTolvikDayRecord* Record = nullptr;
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
    bool AddIfAbsent(const QString& Key, const TTolvikDayRecord* Record, const QString& Source);
    // Into date order: by day count, so also days before 1927 or after 2173 sort right.
    void Sort();
    void Clear();

private:
    void Reindex();
    QList<TDayEntry> FEntries;
    QHash<QString, qsizetype> FIndex;
};

// The program-wide history the chart and the export read.
TDayCollection& DayCollection();
