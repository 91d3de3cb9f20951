#pragma once

#include "app/TDateTimeText.h"

#include <QString>
#include <memory>
#include <vector>

// One daily reading of the monitor.
struct TTolvikDayRecord {
    int DayIndex = 0;          // days back from the download, 1 for the most recent
    TDateTime ReadingDate = 0; // estimated date: the download day less DayIndex
    double TempF = 0;          // temperature code less 40
    double TempC = 0;          // TempF / 1.8 to one decimal, as the monitor's makers define it
    int FuelPrice = 0;         // hundredths of the currency unit per litre, the price in force that day
    double Level = 0;          // centimetres from the top
    double Litres = 0;
};

// The day count of a reading date written as the history keys it ("40183").
QString DayCountText(TDateTime Date);

// A data set's readings, most recent first, each with its date text. The records are
// owned here and never move, so the history may keep pointers to them.
struct TDayRecordEntry {
    QString DateText;
    std::unique_ptr<TTolvikDayRecord> Record;
};
using TDayRecords = std::vector<TDayRecordEntry>;
