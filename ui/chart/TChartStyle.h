#pragma once

// What the chart's layout and its drawing share: sizes, fonts, formats.
#include "app/TDateTimeText.h"
#include "data/TValueFormat.h"
#include "ui/chart/TChartScale.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <algorithm>

namespace ChartStyle {

inline constexpr int Margin = 6;
inline constexpr double BarFill = 0.7; // of a day's slot; the rest is the gap between days
inline constexpr double ThinBar = 2;   // pixels: thinner bars are drawn as adjacent columns
inline constexpr int WallThickness = 4;
inline const QColor InfoTipColour(255, 255, 225);
inline const QString RightAxisFormat = QStringLiteral("#,##0.###");
inline const QString DateLabelFormat = QStringLiteral("d mmm");

inline QFont TextFont() {
    QFont F;
    F.setPixelSize(11);
    return F;
}

inline QFont TitleFont() {
    QFont F;
    F.setPixelSize(13);
    F.setBold(true);
    return F;
}

// Over more than a year the labels carry the year, or every "1 Jan" would look alike.
inline QString DayLabel(qint64 Day, bool WithYear = false) {
    return FormatDateTime(WithYear ? DateLabelFormat + QStringLiteral(" yyyy") : DateLabelFormat,
                          static_cast<TDateTime>(Day));
}

inline double Clamp(double Value, const TValueAxis& Axis) {
    return std::clamp(Value, Axis.Minimum, Axis.Maximum);
}

// The value bars stand on: 0, or the nearer end of an axis that does not hold 0.
inline double BaseOf(const TValueAxis& Axis) {
    return Clamp(0, Axis);
}

inline double LabelsWidth(const QFontMetricsF& M, const TValueAxis& Axis, const QString& Format) {
    double W = 0;
    for (const double V : Axis.Ticks())
        W = std::max(W, M.horizontalAdvance(FormatValue(Format, V)));
    return W;
}

} // namespace ChartStyle
