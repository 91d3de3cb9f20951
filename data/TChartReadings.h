#pragma once

#include "data/TTolvikDayRecord.h"

#include <QtGlobal>
#include <functional>

class TDayCollection;
class TDownloadHistory;

// The readings the chart and its statistics look at: one reading per day number, and
// a walk over all of them in date order.
class TChartReadings {
public:
    virtual ~TChartReadings() = default;
    // The reading of a day, or nullptr.
    virtual const TTolvikDayRecord* Find(qint64 Day) const = 0;
    virtual void ForEach(const std::function<void(const TTolvikDayRecord&)>& Visit) const = 0;
    // False until a download was loaded; a download without readings (a monitor set up
    // afresh) counts, so the chart still shows its range, axis and footer.
    virtual bool HasReadings() const = 0;
};

// The history's readings as the chart sees them; neither the collection nor the history
// is owned. Built on a collection alone, a download counts as loaded once it brought a
// reading.
class TDayCollectionReadings : public TChartReadings {
public:
    explicit TDayCollectionReadings(const TDayCollection& Days) : FDays(Days) {}
    explicit TDayCollectionReadings(const TDownloadHistory& History);
    const TTolvikDayRecord* Find(qint64 Day) const override;
    void ForEach(const std::function<void(const TTolvikDayRecord&)>& Visit) const override;
    bool HasReadings() const override;

private:
    const TDayCollection& FDays;
    const TDownloadHistory* FHistory = nullptr;
};
