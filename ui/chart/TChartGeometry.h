#pragma once

#include "ui/chart/TChartScale.h"

#include <QRect>
#include <QRectF>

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
    bool Thin = false; // bars too thin to draw apart: drawn as adjacent columns
    // The day under an x position, or false when it lies outside the plot.
    bool DayAt(double X, qint64& Day) const;
};
