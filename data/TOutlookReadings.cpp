/*
 * Copies the day collection's records into plain outlook readings in the collection's order,
 * turning each record's day count into a calendar date.
 */
#include "data/TOutlookReadings.h"

#include <cmath>

QDate DateFromDayCount(double DayCount) {
    // floor drops the time of day, so 45000.75 is day 45000. A negative count moves back before 30
    // December 1899: -0.5 gives 29 December.
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(DayCount)));
}

std::vector<TOutlookReading> OutlookReadings(const TDayCollection& Days) {
    std::vector<TOutlookReading> Readings;
    Readings.reserve(static_cast<size_t>(Days.Count()));
    for (const TDayEntry& Entry : Days.Entries()) {
        // Entries without a record are skipped, so the result can be shorter than the reserved
        // size.
        if (!Entry.Record)
            continue;
        const TTolvikDayRecord& R = *Entry.Record;
        Readings.push_back({DateFromDayCount(R.ReadingDate), R.Litres, R.TempC, R.FuelPrice});
    }
    return Readings;
}
