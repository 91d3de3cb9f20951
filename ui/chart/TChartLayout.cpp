// Where a chart's parts go in a picture of a given size.
#include "ui/chart/TChartPainter.h"
#include "ui/chart/TChartStyle.h"

#include <cmath>

using namespace ChartStyle;

// Steps up by 2 while at 90 or below; from 91 on the value stays put, so 90 gives 92 but 91 stays
// 91.
int DeeperView(int DepthPercent) {
    return DepthPercent <= 90 ? DepthPercent + 2 : DepthPercent;
}
// At 10 or below it jumps straight to 1, otherwise it steps down by 2; for example, 12 gives 10,
// and 10 then gives 1.
int ShallowerView(int DepthPercent) {
    return DepthPercent <= 10 ? 1 : DepthPercent - 2;
}

bool TChartGeometry::DayAt(double X, qint64& Day) const {
    // The right edge is excluded, and a flat scale gives no day. Rounding to the nearest whole day
    // matches slots that span Day - 0.5 to Day + 0.5: 6.4 gives 6 and 6.5 gives 7.
    if (X < Front.left() || X >= Front.right() || Days.PixelsPerUnit() <= 0)
        return false;
    Day = static_cast<qint64>(std::floor(Days.FromPixel(X) + 0.5));
    return true;
}

TBarSpan TChartGeometry::OilBar(qint64 Day) const {
    // The pair of bars is centred on the day, so the oil starts half the combined width left of
    // the day's x. Both ends are rounded, and the bar keeps at least one pixel.
    const double X = Days.ToPixel(static_cast<double>(Day)) - (OilWidth + TemperatureWidth) / 2;
    const double From = std::round(X);
    return {From, std::max(From + 1, std::round(X + OilWidth))};
}

TBarSpan TChartGeometry::TemperatureBar(qint64 Day) const {
    const double X = Days.ToPixel(static_cast<double>(Day)) - (OilWidth + TemperatureWidth) / 2;
    // With no oil bar, the temperature takes the oil's place at the left of the pair.
    if (OilWidth <= 0) {
        const double From = std::round(X);
        return {From, std::max(From + 1, std::round(X + TemperatureWidth))};
    }
    const TBarSpan Oil = OilBar(Day);
    // The temperature starts where the oil ends and is at least one pixel wide, but it is capped
    // at the oil's width; for example, an oil bar from 10 to 16 caps it at 22.
    const double To = std::max(Oil.Right + 1, std::round(X + OilWidth + TemperatureWidth));
    return {Oil.Right, std::min(To, Oil.Right + (Oil.Right - Oil.Left))};
}

namespace {

constexpr double LegendGap = 8;

QRectF TitleBoxOf(const TChartModel& M, const QRect& Bounds) {
    const QFontMetricsF Metrics(TitleFont());
    return {static_cast<double>(Bounds.left() + Margin), static_cast<double>(Bounds.top() + 4),
            Metrics.horizontalAdvance(M.Title) + 10, Metrics.height() + 4};
}

QRectF FooterBoxOf(const TChartModel& M, const QRect& Bounds) {
    // The footer's height is one line spacing per footer line plus 4, or 0 with no footer, so an
    // empty footer takes no room above the bottom margin.
    const double Height =
        M.Footer.isEmpty() ? 0 : static_cast<double>(M.Footer.size()) * TextMetrics().lineSpacing() + 4;
    return {static_cast<double>(Bounds.left() + Margin), Bounds.bottom() + 1 - 4 - Height,
            static_cast<double>(Bounds.width() - 2 * Margin), Height};
}

// A legend standing at the left or right: one entry under the other.
QRectF SideLegend(const TChartModel& M, QRectF& Content) {
    const QFontMetricsF Metrics = TextMetrics();
    double Widest = 0;
    const std::vector<TSeries> Series = ShownSeries(M);
    for (const TSeries S : Series)
        Widest = std::max(Widest, Metrics.horizontalAdvance(SeriesTitle(M, S)));
    // The width holds the symbol, a 6-pixel gap, the widest title and 16 pixels of padding; the
    // height is one entry per shown series plus 8.
    const QSizeF Size(LegendSymbolWidth + 6 + Widest + 16,
                      static_cast<double>(Series.size()) * LegendEntryHeight() + 8);
    if (M.LegendPosition == TLegendPosition::Left) {
        const QRectF Box(QPointF(Content.left(), Content.top() + 4), Size);
        // The legend's side is cut off Content, so everything laid out after it uses what remains.
        Content.setLeft(Box.right() + LegendGap);
        return Box;
    }
    const QRectF Box(QPointF(Content.right() - Size.width(), Content.top() + 4), Size);
    Content.setRight(Box.left() - LegendGap);
    return Box;
}

// A legend standing above or below: the entries in one row.
QRectF RowLegend(const TChartModel& M, QRectF& Content) {
    double Row = 0;
    for (const TSeries S : ShownSeries(M))
        Row += LegendRowAdvance(SeriesTitle(M, S));
    const QSizeF Size(Row + 4, LegendEntryHeight() + 8);
    // The row is centred across the content's width.
    const double X = Content.center().x() - Size.width() / 2;
    if (M.LegendPosition == TLegendPosition::Top) {
        const QRectF Box(QPointF(X, Content.top()), Size);
        Content.setTop(Box.bottom() + 6);
        return Box;
    }
    const QRectF Box(QPointF(X, Content.bottom() - Size.height()), Size);
    Content.setBottom(Box.top() - 6);
    return Box;
}

// The legend takes its room from the side it stands on.
QRectF PlaceLegend(const TChartModel& M, QRectF& Content) {
    // A hidden legend, or one with no shown series, gives an empty box and leaves Content whole;
    // the painter skips the legend on that empty box.
    if (!M.LegendVisible || ShownSeries(M).empty())
        return {};
    const bool Side = M.LegendPosition == TLegendPosition::Left || M.LegendPosition == TLegendPosition::Right;
    return Side ? SideLegend(M, Content) : RowLegend(M, Content);
}

struct TValueSpan {
    double Low = 0;
    double High = 0;
};

// The lowest and highest value a series draws, 0 included; nothing for a hidden series.
TValueSpan SpanOf(const TChartModel& M, TSeries Series) {
    // Both ends start at 0, so the axis always takes in 0; for example, values from 120 to 450
    // give 0 to 450.
    TValueSpan Span;
    if (!IsShown(M, Series))
        return Span;
    for (const TChartPoint& P : M.Points) {
        const double V = SeriesValue(P, Series);
        Span.Low = std::min(Span.Low, V);
        Span.High = std::max(Span.High, V);
    }
    // The forecast's litres never rise above the last reading, but its range may.
    if (Series == TSeries::Oil && ForecastShown(M))
        for (const TChartForecastDay& Day : M.Forecast.Days)
            Span.High = std::max(Span.High, Day.High);
    return Span;
}

// The value axes: the left one as the view sets it, the right one always automatic.
void PlaceValueAxes(const TChartModel& M, int MaxTicks, TChartGeometry& G) {
    const TLeftAxisSetup& L = M.LeftAxis;
    const TValueSpan Oil = SpanOf(M, TSeries::Oil);
    const TValueSpan Temperature = SpanOf(M, TSeries::Temperature);
    // The oil's span feeds only the automatic left axis; a fixed left axis ignores the data and
    // uses the view's own minimum and maximum.
    G.LeftAxis = L.Automatic ? AutomaticValueAxis(Oil.Low, Oil.High, MaxTicks)
                             : FixedValueAxis(L.Minimum, L.Maximum, MaxTicks);
    G.RightAxis = AutomaticValueAxis(Temperature.Low, Temperature.High, MaxTicks);
}

// The front plane between the axes' labels and titles, in whole pixels.
QRectF FrontOf(const TChartModel& M, const TChartGeometry& G, const QRectF& Content, double Height) {
    const QFontMetricsF Metrics = TextMetrics();
    const double TitleSpace = Metrics.height() + 6;
    const double LeftSpace = LabelsWidth(Metrics, G.LeftAxis, M.LeftAxis.Format) + 8 + TitleSpace;
    const double RightSpace = LabelsWidth(Metrics, G.RightAxis, RightAxisFormat) + 8 + TitleSpace;
    // The width is floored at 10 pixels, so a very small picture still gets a plot. The depth is
    // subtracted because the back wall sticks out to the right by that much.
    const double Width = std::max(10.0, Content.width() - LeftSpace - RightSpace - G.Depth);
    // The front is lowered by Depth so that the back wall, raised by Depth, still fits inside
    // Content.
    return {std::round(Content.left() + LeftSpace), std::round(Content.top() + G.Depth), std::round(Width),
            std::round(Height)};
}

// A day's slot shared by the bars: the oil's is the wider when both are shown.
void PlaceBars(const TChartModel& M, TChartGeometry& G) {
    // Each slot fills BarFill of a day's width; with both series shown the oil gets OilShare of
    // it, and the temperature takes the rest.
    const double Fill = G.Days.PixelsPerUnit() * BarFill;
    const bool Both = M.ShowOil && M.ShowTemperature;
    G.OilWidth = M.ShowOil ? Fill * (Both ? OilShare : 1) : 0;
    G.TemperatureWidth = M.ShowTemperature ? Fill - G.OilWidth : 0;
    // Thinness is judged on the oil's width when the oil is shown, and on the temperature's
    // otherwise.
    G.Thin = (M.ShowOil ? G.OilWidth : G.TemperatureWidth) < ThinBar;
}

} // namespace

TChartGeometry TChartPainter::Layout(const QRect& Bounds) const {
    TChartGeometry G;
    G.Bounds = Bounds;
    G.TitleBox = TitleBoxOf(FModel, Bounds);
    G.FooterBox = FooterBoxOf(FModel, Bounds);
    // Content is the area between title and footer, inset from the margins. The legend takes its
    // share of it before anything else is placed.
    QRectF Content(Bounds.left() + Margin + 2, G.TitleBox.bottom() + 8, Bounds.width() - 2 * Margin - 4,
                   G.FooterBox.top() - G.TitleBox.bottom() - 12);
    G.LegendBox = PlaceLegend(FModel, Content);

    // The depth is DepthPercent/200 of Content's shorter side; for example, 3 percent of a
    // 400-pixel side gives 6 pixels.
    G.Depth = static_cast<int>(std::lround(std::max(0.0, std::min(Content.width(), Content.height())) *
                                           FModel.DepthPercent / 200.0));
    const double BottomSpace = TextMetrics().height() + 10;
    const double FrontHeight = std::max(10.0, Content.height() - BottomSpace - G.Depth);
    // This allows about one tick per 36 pixels of plot height, with at least 2; 300 pixels gives
    // 8. The axes must be settled before FrontOf, which measures their label widths.
    PlaceValueAxes(FModel, std::max(2, static_cast<int>(FrontHeight / 36)), G);
    G.Front = FrontOf(FModel, G, Content, FrontHeight);

    // Without a range the date axis spans day 0 alone.
    const TDayRange R = FModel.HasRange ? DrawnRange(FModel) : TDayRange{0, 0};
    // Half a day is added at both ends so that the first and last days get whole slots.
    G.Days = TLinearScale(static_cast<double>(R.First) - 0.5, static_cast<double>(R.Last) + 0.5,
                          G.Front.left(), G.Front.right());
    G.Left = TLinearScale(G.LeftAxis.Minimum, G.LeftAxis.Maximum, G.Front.bottom(), G.Front.top());
    G.Right = TLinearScale(G.RightAxis.Minimum, G.RightAxis.Maximum, G.Front.bottom(), G.Front.top());
    // Bars are sized last, since their widths come from the day scale's pixels per day.
    PlaceBars(FModel, G);
    return G;
}
