/*
 * Converts and judges reading temperatures, writes a reading date as its day count, and grows the
 * block behind TDayRecords. When entries handed out still share that block, it copies the block
 * before growing, so their readings keep their values.
 */
#include "data/TTolvikDayRecord.h"

#include "app/TNumberText.h"

#include <stdexcept>

namespace {
constexpr size_t MaxDays = 365;
} // namespace

double CelsiusFromFahrenheit(double TempF) {
    // Adding 0.0 turns a rounded -0 into 0. For example, 62 °F gives 166.67 tenths, which rounds
    // to 167, so the result is 16.7.
    return RoundHalfEven((TempF - 32) / 1.8 * 10) / 10 + 0.0;
}

bool IsPlausibleTemperature(double TempF) {
    const double Judged = RoundHalfEven(TempF / 1.8 * 10) / 10;
    // For example, 100 °F judges as 55.6 and is kept, 110 °F judges as 61.1 and is dropped, and 0
    // °F is always dropped.
    return Judged <= 60 && Judged >= -60 && TempF != 0;
}

QString DayCountText(TDateTime Date) {
    return QString::number(static_cast<qint64>(Date));
}

TDayRecordEntry TDayRecords::at(size_t Index) const {
    if (Index >= size())
        throw std::out_of_range("TDayRecords::at");
    return (*this)[Index];
}

void TDayRecords::Append(const TTolvikDayRecord& Record) {
    if (!FBlock) {
        FBlock = std::make_shared<std::vector<TTolvikDayRecord>>();
        FBlock->reserve(MaxDays);
    } else if (FBlock.use_count() > 1) {
        // Readings handed out must not move: grow a copy instead.
        FBlock = std::make_shared<std::vector<TTolvikDayRecord>>(*FBlock);
    }
    FBlock->push_back(Record);
}

void TDayRecords::Shrink() {
    if (FBlock && FBlock.use_count() == 1)
        FBlock->shrink_to_fit();
}
