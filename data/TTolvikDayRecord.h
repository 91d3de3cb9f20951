#pragma once

#include "app/TDateTimeText.h"

#include <QString>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

// One daily reading of the monitor.
// The two whole numbers come first so that a record packs into 48 bytes: a long
// history holds over a million of them.
struct TTolvikDayRecord {
    int DayIndex = 0;          // days back from the download, 1 for the most recent
    int FuelPrice = 0;         // hundredths of the currency unit per litre, the price in force that day
    TDateTime ReadingDate = 0; // estimated date: the download day less DayIndex
    double TempF = 0;          // temperature code less 40
    double TempC = 0;          // CelsiusFromFahrenheit(TempF)
    double Level = 0;          // centimetres from the top
    double Litres = 0;
};

// Degrees Celsius of a Fahrenheit temperature, to one decimal: 62 °F is 16.7 °C.
double CelsiusFromFahrenheit(double TempF);
// Whether a reading's temperature is a real room temperature. Readings were always
// judged by TempF / 1.8 (without the 32 degrees): the rule stays so that every stored
// download keeps exactly the days it had.
bool IsPlausibleTemperature(double TempF);

// The day count of a reading date written as the history keys it ("40183").
QString DayCountText(TDateTime Date);

// One of a data set's readings with its date text. The record is shared with the data
// set: it stays valid as long as anyone holds it, also after the data set is gone.
struct TDayRecordEntry {
    QString DateText;
    std::shared_ptr<const TTolvikDayRecord> Record;
};

// A data set's readings, most recent first, held side by side in one block. Clearing
// starts a new block, so readings already handed out never change.
class TDayRecords {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TDayRecordEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TDayRecordEntry;
        const_iterator(const TDayRecords* Records, size_t Index) : FRecords(Records), FIndex(Index) {}
        TDayRecordEntry operator*() const { return (*FRecords)[FIndex]; }
        const_iterator& operator++() {
            ++FIndex;
            return *this;
        }
        bool operator==(const const_iterator& Other) const = default;

    private:
        const TDayRecords* FRecords;
        size_t FIndex;
    };

    size_t size() const { return FBlock ? FBlock->size() : 0; }
    bool empty() const { return size() == 0; }
    TDayRecordEntry operator[](size_t Index) const {
        return {DayCountText(Record(Index).ReadingDate), Shared(Index)};
    }
    TDayRecordEntry at(size_t Index) const;
    TDayRecordEntry front() const { return (*this)[0]; }
    TDayRecordEntry back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    const TTolvikDayRecord& Record(size_t Index) const { return (*FBlock)[Index]; }
    // The reading, sharing ownership of the block.
    std::shared_ptr<const TTolvikDayRecord> Shared(size_t Index) const {
        return std::shared_ptr<const TTolvikDayRecord>(FBlock, &(*FBlock)[Index]);
    }

    void clear() { FBlock.reset(); }
    void Append(const TTolvikDayRecord& Record);
    // Gives back the room kept for readings that did not come.
    void Shrink();

private:
    std::shared_ptr<std::vector<TTolvikDayRecord>> FBlock;
};
