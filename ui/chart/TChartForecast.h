#pragma once

#include "data/TChartStatistics.h"
#include "data/TForecast.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

class TOutlook;

// One coming day as the chart draws it: litres left, and the range they fall in.
struct TChartForecastDay {
    qint64 Day = 0;
    double Litres = 0;
    double Low = 0;
    double High = 0;
};

// The run-out forecast in the chart's units: day numbers and litres. The line starts at
// the last reading, so that it joins the bars.
struct TChartForecast {
    qint64 StartDay = 0;
    double StartLitres = 0;
    std::vector<TChartForecastDay> Days; // the days after StartDay, in date order
    std::optional<double> ReserveLitres;
    std::optional<qint64> ReorderDay;
    std::optional<qint64> EmptyDay;
    std::optional<qint64> LatestEmptyDay; // the slow side of the empty date's range
    bool IsEmpty() const { return Days.empty(); }
    // The latest day drawn: the last forecast day, or a later empty or reorder day.
    qint64 LastDay() const;
};

// The forecast an outlook made, ready for the chart; empty without one.
TChartForecast ChartForecastFrom(const TForecast& Forecast, qint64 StartDay, double StartLitres,
                                 double ReserveLitres);
TChartForecast ChartForecastOf(const TOutlook& Outlook);

// The days of the loss alerts, for their marks.
QList<QDate> AlertDates(const std::vector<TLossAlert>& Alerts);
std::vector<qint64> DayNumbers(const QList<QDate>& Dates);

// The date range the chart draws: the picked range, carried on to the forecast's last
// day while it is shown and the picked range reaches the last reading.
TDayRange DrawnRange(const TDayRange& Picked, const TChartForecast& Forecast, bool Shown);

// The forecast day of a day number, or nothing.
const TChartForecastDay* ForecastDayAt(const TChartForecast& Forecast, qint64 Day);

// What hovering the forecast tells: "Expected 12 March 2027: 450 litres (400 to 520)".
QString ForecastTipText(const TChartForecastDay& Day, const QLocale& Locale = QLocale());
