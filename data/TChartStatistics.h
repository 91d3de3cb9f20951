#pragma once

#include "app/TDateTimeText.h"
#include "data/TSettingsSummary.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TChartReadings;

// What the left axis and the bars show.
enum class TChartView { Litres, Value, Co2 };

// Kilograms of CO2 per litre burnt, whatever the liquid.
inline constexpr double Co2PerLitre = 2.45;

// A range of whole days, both included.
struct TDayRange {
    qint64 First = 0;
    qint64 Last = 0;
    qint64 Days() const { return Last - First + 1; }
};

// The range two picker values stand for: each rounded to a whole day (a time after noon
// is the next day, exactly noon the even day), the earlier one first.
TDayRange DayRangeFromPickers(TDateTime Start, TDateTime End);

// The first and last stored reading, passing over implausibly warm ones; nothing when
// there is none.
std::optional<TDayRange> SpanOfReadings(const TChartReadings& Readings);
// "Data available for 3 January 2009 to 28 March 2009".
QString SpanText(const TDayRange& Span, const QLocale& Locale = QLocale());

// The left axis for a kind of value: title, value format, and either automatic or
// fixed bounds.
struct TLeftAxisSetup {
    QString Title;
    QString Format;
    bool Automatic = true;
    double Minimum = 0;
    double Maximum = 0;
};
TLeftAxisSetup LeftAxisSetup(TChartView View, const TShownValues& Shown);
// The left axis before the first update, and after a download was shown: fixed from 0 to
// the tank volume, never below 0.
TLeftAxisSetup InitialLeftAxis(const TShownValues& Shown);
inline const QString RightAxisTitle = QStringLiteral("Room Temperature (\u00B0C)");

// One day with a reading: the bar's value and the reading behind it.
struct TChartPoint {
    qint64 Day = 0;
    double Value = 0; // litres, money or kg of CO2, as the view asks
    double TempC = 0;
    double Litres = 0;
    int FuelPrice = 0; // hundredths of the currency unit per litre
};

// The chart's data and statistics for a range.
struct TChartStatistics {
    TDayRange Range;
    TChartView View = TChartView::Litres;
    std::vector<TChartPoint> Points; // in date order
    double Used = 0;                 // litres, every fall between successive readings
    double Spend = 0;                // each fall at the later reading's price
    double TempSum = 0;
    int Count = 0;
    double ValuePrice = 0; // the fuel cost the value view's bars were worked out with
    double Co2() const { return Co2PerLitre * Used; }
    // Whole degrees; 0 without readings.
    double AverageTemp() const;
    // "between 1 March and 31 March,2009" and the statistics line.
    QStringList FooterLines(const QString& CurrencySymbol, const QLocale& Locale = QLocale()) const;
};

// Walks the range day by day over the readings.
TChartStatistics ComputeChartStatistics(const TChartReadings& Readings, const TDayRange& Range,
                                        TChartView View, const TShownValues& Shown);

QString ChartViewName(TChartView View); // "litres", "value", "co2"
std::optional<TChartView> ChartViewFromName(const QString& Name);

// What hovering a bar tells: the day, the litres as the litres axis writes them, the
// bar's value (in the value view with the price it was worked out with), the room
// temperature and the fuel price in force that day.
QString PointTipText(const TChartPoint& Point, TChartView View, const QString& CurrencySymbol,
                     double ValuePrice, const QLocale& Locale = QLocale());
