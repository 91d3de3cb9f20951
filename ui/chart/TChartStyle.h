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
inline constexpr double BarFill = 0.7;  // of a day's slot; the rest is the gap between days
inline constexpr double OilShare = 0.6; // of the filled slot, when the temperature is shown too
inline constexpr double ThinBar = 2;    // pixels: thinner oil bars are drawn as adjacent columns
inline constexpr double LegendSymbolWidth = 12;
inline constexpr double TemperatureLineWidth = 2;
inline constexpr double MarkHalfWidth = 6;
inline constexpr int WallThickness = 4;
inline const QColor InfoTipColour(255, 255, 225);
inline const QString RightAxisFormat = QStringLiteral("#,##0.###");
inline const QString DateLabelFormat = QStringLiteral("d mmm");

inline QFont TextFont() {
    QFont F;
    F.setPixelSize(11);
    return F;
}

inline QFontMetricsF TextMetrics() {
    return QFontMetricsF(TextFont());
}

inline double LegendEntryHeight() {
    return TextMetrics().height() + 4;
}

// How far an entry of a legend in a row reaches: symbol, gap, text and the gap after.
inline double LegendRowAdvance(const QString& Text) {
    return LegendSymbolWidth + 6 + TextMetrics().horizontalAdvance(Text) + 14;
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
