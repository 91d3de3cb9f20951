/*
 * Holds chart readings in memory for tests. Records maps a day number to its record, so Find is a
 * lookup and ForEach visits days in rising order. Add fills a record for one day and replaces any
 * earlier record for that day. DayOf turns a calendar date into such a day number.
 */
#pragma once

#include "data/TChartReadings.h"

#include <QDate>
#include <map>

// Readings held by day number, for tests of the chart's logic.
class TMapReadings : public TChartReadings {
public:
    const TTolvikDayRecord* Find(qint64 Day) const override {
        const auto Found = Records.find(Day);
        return Found == Records.end() ? nullptr : &Found->second;
    }
    void ForEach(const std::function<void(const TTolvikDayRecord&)>& Visit) const override {
        for (const auto& [Day, Record] : Records)
            Visit(Record);
    }
    // Loaded alone makes this true even with no records.
    bool HasReadings() const override { return Loaded || !Records.empty(); }

    TMapReadings& Add(qint64 Day, double Litres, double TempC = 18, int FuelPrice = 45) {
        TTolvikDayRecord R;
        R.DayIndex = 1;
        R.ReadingDate = double(Day);
        R.TempC = TempC;
        R.TempF = TempC * 1.8;
        R.FuelPrice = FuelPrice;
        R.Litres = Litres;
        Records[Day] = R;
        return *this;
    }
    std::map<qint64, TTolvikDayRecord> Records;
    bool Loaded = false; // a download without readings was loaded
};

inline qint64 DayOf(int Year, int Month, int Day) {
    return QDate(1899, 12, 30).daysTo(QDate(Year, Month, Day));
}
