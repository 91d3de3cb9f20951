#pragma once

#include "data/TChartStatistics.h"
#include "ui/chart/TChartForecast.h"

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
    double ValuePrice = 0; // the fuel cost the value view's bars were worked out with
    TDayRange Range;
    std::vector<TChartPoint> Points; // the oil draws Value, the temperature TempC
    std::vector<qint64> MarkedDays;  // deliveries, marked above their day
    std::vector<qint64> AlertDays;   // loss alerts, marked below the top at their day
    bool ShowForecast = false;       // drawn in the litres view only
    TChartForecast Forecast;
    QString OilTitle = QStringLiteral("Heating Oil");
    QString TemperatureTitle = RightAxisTitle;
    TLeftAxisSetup LeftAxis = InitialLeftAxis(TShownValues());
    bool ShowOil = true;
    bool ShowTemperature = true;
    bool LegendVisible = true;
    TLegendPosition LegendPosition = TLegendPosition::Right;
    int DepthPercent = 3;
    bool Monochrome = false;
    bool Gradient = false;
};

// The two series the chart draws.
enum class TSeries { Oil, Temperature };
bool IsShown(const TChartModel& Model, TSeries Series);
std::vector<TSeries> ShownSeries(const TChartModel& Model); // the oil first
QString SeriesTitle(const TChartModel& Model, TSeries Series);
double SeriesValue(const TChartPoint& Point, TSeries Series);

// The series' colours: the oil the palette's first colour, the temperature red. Their
// greys would be nearly alike, so black and white has greys of its own, far apart.
inline const QColor OilColour(40, 104, 176);
inline const QColor TemperatureColour(Qt::red);
// Temperature bars beside the oil's are drawn light, so that the oil is what the eye
// reads first; the temperature's line over thin columns keeps the full red.
inline const QColor TemperatureBarColour(255, 160, 160);
inline const QColor OilGrey(64, 64, 64);
inline const QColor TemperatureGrey(190, 190, 190);
inline const QColor GridBandColour(233, 233, 233);
inline const QColor AxisLineColour(64, 64, 64);
inline const QColor MarkColour(230, 140, 20);
inline const QColor AlertColour(179, 38, 30);
// The forecast: a dashed line in the oil's colour over a light band for its range.
inline const QColor ForecastBandColour(40, 104, 176, 60);
inline const QColor ReserveColour(120, 120, 120);

// The forecast is drawn: ticked, in the litres view with the oil shown, there is one, and
// the range reaches the last reading it starts from.
bool ForecastShown(const TChartModel& Model);
// The days the date axis spans: the range, carried on over a shown forecast.
TDayRange DrawnRange(const TChartModel& Model);

// The 3D depth steps of the two depth buttons.
int DeeperView(int DepthPercent);    // +2 while at most 90
int ShallowerView(int DepthPercent); // 1 from 10 down, else -2

// The chart's size in the program's window at its first size (1041 by 575, the outlook
// beside the chart), the size pictures default to.
inline constexpr int DefaultChartWidth = 791;
inline constexpr int DefaultChartHeight = 382;
// The smallest chart the layout is made for: the window's chart never shrinks below it.
inline constexpr int MinimumChartWidth = 300;
inline constexpr int MinimumChartHeight = 200;

// Takes over a statistics pass: the range, the bars, the left axis for its view and the
// footer lines.
void ApplyStatistics(TChartModel& Model, const TChartStatistics& Statistics, const TShownValues& Shown);
