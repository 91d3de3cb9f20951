#pragma once

#include "data/TChartStatistics.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

enum class TLegendPosition { Right, Left, Top, Bottom };

// Everything the chart draws, in natural units: days, litres or money, degrees.
struct TChartModel {
    QString Title = QStringLiteral("Tolvik Zelmo data log");
    QStringList Footer;
    bool HasRange = false; // without one the date axis is empty
    TChartView View = TChartView::Litres;
    QString CurrencySymbol = QStringLiteral("\u00A3");
    TDayRange Range;
    std::vector<TChartPoint> Points; // series 0 draws Value, series 1 TempC
    std::vector<qint64> MarkedDays;  // deliveries, marked above their day
    QString Series0Title = QStringLiteral("Heating Oil");
    QString Series1Title = RightAxisTitle;
    TLeftAxisSetup LeftAxis = InitialLeftAxis(TShownValues());
    bool ShowSeries0 = true;
    bool ShowSeries1 = true;
    bool LegendVisible = true;
    TLegendPosition LegendPosition = TLegendPosition::Right;
    int DepthPercent = 3;
    bool Monochrome = false;
    bool Gradient = false;
};

// The series' colours: series 0 the palette's first colour, series 1 red.
inline const QColor Series0Colour(40, 104, 176);
inline const QColor Series1Colour(Qt::red);
inline const QColor GridBandColour(233, 233, 233);
inline const QColor AxisLineColour(64, 64, 64);
inline const QColor MarkColour(230, 140, 20);

// The 3D depth steps of the two depth buttons.
int DeeperView(int DepthPercent);    // +2 while at most 90
int ShallowerView(int DepthPercent); // 1 from 10 down, else -2

// The chart's size in the program's window, the size pictures default to.
inline constexpr int DefaultChartWidth = 1041;
inline constexpr int DefaultChartHeight = 357;

// Takes over a statistics pass: the range, the bars, the left axis for its view and the
// footer lines.
void ApplyStatistics(TChartModel& Model, const TChartStatistics& Statistics, const TShownValues& Shown);
