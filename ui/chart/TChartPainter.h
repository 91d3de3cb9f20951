#pragma once

#include "ui/chart/TChartGeometry.h"
#include "ui/chart/TChartModel.h"

#include <QImage>
#include <QPolygonF>
#include <QSize>

class QPainter;

// Lays out and draws a chart model into any paint device: the widget, a picture for the
// clipboard or a file, a benchmark's image.
class TChartPainter {
public:
    explicit TChartPainter(const TChartModel& Model) : FModel(Model) {}
    TChartGeometry Layout(const QRect& Bounds) const;
    TChartGeometry Paint(QPainter& Painter, const QRect& Bounds) const;

private:
    QColor Ink(const QColor& Colour) const;
    QColor SeriesInk(TSeries Series) const;
    // The colour of a series' bars: the temperature's are lighter in colour.
    QColor BarInk(TSeries Series) const;
    void PaintBackground(QPainter& P, const TChartGeometry& G) const;
    void PaintWalls(QPainter& P, const TChartGeometry& G) const;
    void PaintAxes(QPainter& P, const TChartGeometry& G) const;
    void PaintSeries(QPainter& P, const TChartGeometry& G) const;
    void PaintBars(QPainter& P, const TChartGeometry& G) const;
    static void PaintBar(QPainter& P, const QRectF& Front, double D, const QColor& Colour);
    void PaintOilColumns(QPainter& P, const TChartGeometry& G) const;
    void PaintTemperatureLine(QPainter& P, const TChartGeometry& G) const;
    void PaintLegend(QPainter& P, const TChartGeometry& G) const;
    void PaintMarks(QPainter& P, const TChartGeometry& G) const;
    void PaintAlertMarks(QPainter& P, const TChartGeometry& G) const;
    void PaintForecast(QPainter& P, const TChartGeometry& G) const;
    void PaintForecastDay(QPainter& P, const TChartGeometry& G, qint64 Day, const QString& Label,
                          Qt::PenStyle Style) const;
    void PaintTitleAndFooter(QPainter& P, const TChartGeometry& G) const;

    const TChartModel& FModel;
};

// Where the pointers of the marked days stand along the date axis: one for days that
// would overlap.
std::vector<double> MarkPositions(const TChartModel& Model, const TChartGeometry& G);
// The same for other marked days (the loss alerts).
std::vector<double> MarkPositions(const std::vector<qint64>& MarkedDays, const TChartModel& Model,
                                  const TChartGeometry& G);

// The forecast's expected litres and its range as points of the plot: the line starts at
// the last reading; the band runs along the high side and back along the low side.
struct TForecastPolygons {
    QPolygonF Line;
    QPolygonF Band;
};
TForecastPolygons ForecastPolygons(const TChartForecast& Forecast, const TChartGeometry& G);

// The chart as a picture of the given size.
QImage RenderChart(const TChartModel& Model, const QSize& Size);
