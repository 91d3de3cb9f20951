#pragma once

#include "ui/chart/TChartScale.h"

#include <QRect>
#include <QRectF>

// Where one day's bar of a series stands along the date axis, in whole pixels.
struct TBarSpan {
    double Left = 0;
    double Right = 0;
};

// Where a chart's parts landed in a picture of a given size.
struct TChartGeometry {
    QRect Bounds;
    QRectF TitleBox;
    QRectF LegendBox;
    QRectF FooterBox;
    QRectF Front;      // the front plane of the plot: bars stand on its bottom edge
    int Depth = 0;     // pixels the back wall lies up and to the right of the front
    TLinearScale Days; // day number to x; a day's slot is Day - 0.5 .. Day + 0.5
    TLinearScale Left; // left-axis value to y on the front plane
    TLinearScale Right;
    TValueAxis LeftAxis;
    TValueAxis RightAxis;
    // Parts of a day's slot: the oil's bar first, then the temperature's beside it.
    double OilWidth = 0;
    double TemperatureWidth = 0;
    // Bars too thin to draw apart: the oil drawn as adjacent columns, the temperature as
    // a line in front of them.
    bool Thin = false;
    // The day under an x position, or false when it lies outside the plot.
    bool DayAt(double X, qint64& Day) const;
    // The oil's bar of a day, and the temperature's: never wider than the oil's.
    TBarSpan OilBar(qint64 Day) const;
    TBarSpan TemperatureBar(qint64 Day) const;
};
