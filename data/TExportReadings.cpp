/*
 * Copies the collection's records in its order; entries without a record are skipped and get no
 * number.
 */
#include "data/TExportReadings.h"

QList<TTolvikDayRecord> ExportReadings(const TDayCollection& Days) {
    QList<TTolvikDayRecord> Readings;
    Readings.reserve(Days.Count());
    for (const TDayEntry& Entry : Days.Entries())
        if (Entry.Record)
            Readings.append(*Entry.Record);
    return Readings;
}
