#pragma once

#include "data/TDayCollection.h"

#include <QDate>
#include <vector>

// One reading as the outlook sees it: plain values, no ties to the data sets.
struct TOutlookReading {
    QDate Date;
    double Litres = 0;
    double TempC = 0;
    int FuelPrice = 0; // hundredths of the currency unit per litre
};

// The history's readings in date order. The only place that walks the day collection
// for the outlook, so a change of how the collection holds its readings ends here.
std::vector<TOutlookReading> OutlookReadings(const TDayCollection& Days);

// The calendar date of a whole day count (days since 30 December 1899).
QDate DateFromDayCount(double DayCount);
