/*
 * Shows the chart a download history's day collection, turning day numbers into the collection's
 * text keys and passing over entries that hold no record.
 */
#include "data/TChartReadings.h"

#include "data/TDayCollection.h"
#include "data/TDownloadHistory.h"

TDayCollectionReadings::TDayCollectionReadings(const TDownloadHistory& History)
    : FDays(History.Days()), FHistory(&History) {}

// The only place the chart touches the history's storage.
const TTolvikDayRecord* TDayCollectionReadings::Find(qint64 Day) const {
    return FDays.Find(DayCountText(static_cast<TDateTime>(Day)));
}

void TDayCollectionReadings::ForEach(const std::function<void(const TTolvikDayRecord&)>& Visit) const {
    for (const TDayEntry& Entry : FDays.Entries())
        if (Entry.Record)
            Visit(*Entry.Record);
}

bool TDayCollectionReadings::HasReadings() const {
    // Built from a history, a loaded download counts even with no days stored; built from a
    // collection alone, FHistory is null and only stored days count.
    return !FDays.IsEmpty() || (FHistory && !FHistory->LoadedStreams().empty());
}
