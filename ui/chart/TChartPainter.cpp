/*
 * Paints the chart model into a picture. Layout places every part first, then Paint draws back to
 * front on that geometry: background, 3D walls, series, forecast, marks, then axes, legend, title
 * and footer, restoring the painter state it found. When day slots are wide enough, the series are
 * drawn as 3D bars for each day; otherwise the oil becomes merged pixel columns and the
 * temperature a line through each column's average. In black and white, every colour passes
 * through Ink and turns grey. Mark positions and forecast polygons are worked out by free
 * functions from the model and the geometry.
 */
#include "ui/chart/TChartPainter.h"
#include "ui/chart/TChartStyle.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <utility>

using namespace ChartStyle;

// Black and white keeps the alpha but swaps the colour for its qGray value; for example, pure red
// gives grey 87.
QColor TChartPainter::Ink(const QColor& Colour) const {
    if (!FModel.Monochrome)
        return Colour;
    const int Grey = qGray(Colour.rgb());
    return QColor(Grey, Grey, Grey, Colour.alpha());
}

QColor TChartPainter::SeriesInk(TSeries Series) const {
    if (FModel.Monochrome)
        return Series == TSeries::Oil ? OilGrey : TemperatureGrey;
    return Series == TSeries::Oil ? OilColour : TemperatureColour;
}

QColor TChartPainter::BarInk(TSeries Series) const {
    // Only the coloured temperature bar uses the light red; in black and white it falls back to
    // the series grey.
    if (Series == TSeries::Temperature && !FModel.Monochrome)
        return TemperatureBarColour;
    return SeriesInk(Series);
}

TChartGeometry TChartPainter::Paint(QPainter& P, const QRect& Bounds) const {
    // Layout runs on every paint, and the same geometry is returned, so positions on the picture
    // can be mapped back to days exactly as drawn.
    const TChartGeometry G = Layout(Bounds);
    P.save();
    // The clip keeps everything inside Bounds when the chart is painted into a larger device.
    P.setClipRect(Bounds);
    PaintBackground(P, G);
    PaintWalls(P, G);
    // Without a range nothing tied to days is drawn; the walls, axes, legend and title still are.
    if (FModel.HasRange) {
        PaintSeries(P, G);
        if (ForecastShown(FModel))
            PaintForecast(P, G);
        PaintMarks(P, G);
        PaintAlertMarks(P, G);
    }
    PaintAxes(P, G);
    PaintLegend(P, G);
    PaintTitleAndFooter(P, G);
    P.restore();
    return G;
}

void TChartPainter::PaintSeries(QPainter& P, const TChartGeometry& G) const {
    // Wide slots get 3D bars for each day; thin slots switch to oil columns and a temperature line
    // instead.
    if (!G.Thin) {
        PaintBars(P, G);
        return;
    }
    if (FModel.ShowOil)
        PaintOilColumns(P, G);
    if (FModel.ShowTemperature)
        PaintTemperatureLine(P, G);
}

void TChartPainter::PaintBackground(QPainter& P, const TChartGeometry& G) const {
    if (FModel.Gradient) {
        // The gradient runs from white at the top to a pale blue-grey at the bottom, and both
        // stops pass through Ink.
        QLinearGradient Gradient(G.Bounds.topLeft(), G.Bounds.bottomLeft());
        Gradient.setColorAt(0, Ink(QColor(255, 255, 255)));
        Gradient.setColorAt(1, Ink(QColor(200, 208, 224)));
        P.fillRect(G.Bounds, Gradient);
    } else {
        P.fillRect(G.Bounds, Ink(Qt::white));
    }
}

void TChartPainter::PaintWalls(QPainter& P, const TChartGeometry& G) const {
    const QRectF& F = G.Front;
    const double D = G.Depth;
    P.setPen(Qt::NoPen);
    P.setRenderHint(QPainter::Antialiasing, false);
    // Back wall, white, with bands between the left axis's ticks.
    const QRectF Back = F.translated(D, -D);
    P.fillRect(Back, Ink(Qt::white));
    const std::vector<double> Ticks = G.LeftAxis.Ticks();
    // Bands fill every other gap between ticks, starting with the first pair, and their y values
    // are lifted by Depth onto the back wall.
    for (size_t I = 0; I + 1 < Ticks.size(); I += 2) {
        const double Y0 = G.Left.ToPixel(Ticks[I]) - D;
        const double Y1 = G.Left.ToPixel(Ticks[I + 1]) - D;
        P.fillRect(QRectF(Back.left(), Y1, Back.width(), Y0 - Y1), Ink(GridBandColour));
    }
    // Left and bottom walls, each a slab four pixels thick.
    const QColor WallFace(236, 236, 236);
    const QColor WallEdge(200, 200, 200);
    // Both slabs are drawn in the edge colour first; the faces drawn after them cover the parts
    // that lie on the plane's sides.
    P.setBrush(Ink(WallEdge));
    // The left slab reaches WallThickness to the left of the plane and runs back by Depth.
    P.drawPolygon(
        QPolygonF({QPointF(F.left() - WallThickness, F.top()),
                   QPointF(F.left() - WallThickness + D, F.top() - D), QPointF(F.left() + D, F.top() - D),
                   QPointF(F.left() + D, F.bottom() - D), QPointF(F.left(), F.bottom() + WallThickness),
                   QPointF(F.left() - WallThickness, F.bottom() + WallThickness)}));
    // The floor slab lies WallThickness below the front's bottom edge and runs back to the right
    // by Depth.
    P.drawPolygon(QPolygonF(
        {QPointF(F.left(), F.bottom()), QPointF(F.right(), F.bottom()),
         QPointF(F.right() + D, F.bottom() - D), QPointF(F.right() + D, F.bottom() - D + WallThickness),
         QPointF(F.right(), F.bottom() + WallThickness), QPointF(F.left(), F.bottom() + WallThickness)}));
    P.setBrush(Ink(WallFace));
    P.drawPolygon(QPolygonF({F.topLeft(), QPointF(F.left() + D, F.top() - D),
                             QPointF(F.left() + D, F.bottom() - D), F.bottomLeft()}));
    P.drawPolygon(QPolygonF({F.bottomLeft(), QPointF(F.left() + D, F.bottom() - D),
                             QPointF(F.right() + D, F.bottom() - D), F.bottomRight()}));
}

void TChartPainter::PaintBars(QPainter& P, const TChartGeometry& G) const {
    P.setRenderHint(QPainter::Antialiasing, false);
    P.setPen(Qt::NoPen);
    const double D = G.Depth;
    // The clip covers the front plane and the depth offset, so bars and their 3D sides stay inside
    // the walls' box, not over the axes.
    P.setClipRect(QRectF(G.Front.left(), G.Front.top() - D, G.Front.width() + D, G.Front.height() + D + 1),
                  Qt::IntersectClip);
    // Day by day, so that each day's bars stand in front of the sides of the day before.
    const std::vector<TSeries> Shown = ShownSeries(FModel);
    for (const TChartPoint& Point : FModel.Points)
        for (const TSeries S : Shown) {
            const bool Oil = S == TSeries::Oil;
            const TLinearScale& Scale = Oil ? G.Left : G.Right;
            const TValueAxis& Axis = Oil ? G.LeftAxis : G.RightAxis;
            // Bars grow from the axis's base value towards the point's value, with Clamp keeping
            // that value inside the axis; a value below the base grows downward from it.
            const double Base = Scale.ToPixel(BaseOf(Axis));
            const double Y = Scale.ToPixel(Clamp(SeriesValue(Point, S), Axis));
            const TBarSpan Span = Oil ? G.OilBar(Point.Day) : G.TemperatureBar(Point.Day);
            // The top and bottom are rounded so that the edges land on whole pixels, as the spans
            // already do.
            PaintBar(P,
                     QRectF(QPointF(Span.Left, std::round(std::min(Base, Y))),
                            QPointF(Span.Right, std::round(std::max(Base, Y)))),
                     D, BarInk(S));
        }
    // The clip above was intersected in place, so it is set back to the whole chart rather than
    // left narrowed.
    P.setClipRect(G.Bounds);
}

// One bar: its front, and in depth its top and right side.
void TChartPainter::PaintBar(QPainter& P, const QRectF& Front, double D, const QColor& Colour) {
    // At zero depth only the flat front is drawn. The side is darker and the top lighter than the
    // front, and the front is filled last so it covers their seams.
    if (D > 0) {
        P.setBrush(Colour.darker(140));
        P.drawPolygon(QPolygonF({Front.topRight(), Front.topRight() + QPointF(D, -D),
                                 Front.bottomRight() + QPointF(D, -D), Front.bottomRight()}));
        P.setBrush(Colour.lighter(125));
        P.drawPolygon(QPolygonF({Front.topLeft(), Front.topLeft() + QPointF(D, -D),
                                 Front.topRight() + QPointF(D, -D), Front.topRight()}));
    }
    P.fillRect(Front, Colour);
}

namespace {

// The oil's bars of the days that share a pixel column of the plot.
struct TOilColumn {
    bool Used = false;
    double Top = 0;
    double Bottom = 0;
};

// The temperatures of the days that share a pixel column of the plot.
struct TTemperatureColumn {
    int Count = 0;
    double Sum = 0;
    qint64 FirstDay = 0;
    qint64 LastDay = 0;
};

// Days further apart than this have no line between them: the readings stopped.
constexpr qint64 LongestLineGap = 7;

// The pixel columns, counted from the plot's left edge, that a day's slot covers.
std::pair<int, int> ColumnsOf(const TChartGeometry& G, qint64 Day, int Columns) {
    // Columns count from the plot's left edge, truncated to a whole pixel.
    const int Left = static_cast<int>(G.Front.left());
    const double Middle = static_cast<double>(Day);
    // C0 is clamped inside the columns and C1 to at least C0 + 1, so every day covers one column
    // or more even when many days share a pixel; for example, a slot from x 10.2 to 10.7 with the
    // plot's left at 0 gives 10 to 11.
    const int C0 =
        std::clamp(static_cast<int>(std::floor(G.Days.ToPixel(Middle - 0.5))) - Left, 0, Columns - 1);
    const int C1 =
        std::clamp(static_cast<int>(std::floor(G.Days.ToPixel(Middle + 0.5))) - Left, C0 + 1, Columns);
    return {C0, C1};
}

int ColumnCount(const TChartGeometry& G) {
    // There is at least one column, so a collapsed plot still has a vector to index.
    return std::max(1, static_cast<int>(G.Front.width()));
}

std::vector<TOilColumn> OilColumns(const TChartModel& M, const TChartGeometry& G) {
    std::vector<TOilColumn> Columns(static_cast<size_t>(ColumnCount(G)));
    const double Base = G.Left.ToPixel(BaseOf(G.LeftAxis));
    for (const TChartPoint& Point : M.Points) {
        const double Y = G.Left.ToPixel(Clamp(Point.Value, G.LeftAxis));
        const auto [C0, C1] = ColumnsOf(G, Point.Day, ColumnCount(G));
        for (int C = C0; C < C1; ++C) {
            TOilColumn& Column = Columns[static_cast<size_t>(C)];
            // A column's first day sets its span from the bar to the base; later days widen it to
            // cover their values. For example, base 300 with bars reaching 200 and 150 gives 150
            // to 300.
            Column.Top = Column.Used ? std::min(Column.Top, Y) : std::min(Y, Base);
            Column.Bottom = Column.Used ? std::max(Column.Bottom, Y) : std::max(Y, Base);
            Column.Used = true;
        }
    }
    return Columns;
}

std::vector<TTemperatureColumn> TemperatureColumns(const TChartModel& M, const TChartGeometry& G) {
    std::vector<TTemperatureColumn> Columns(static_cast<size_t>(ColumnCount(G)));
    for (const TChartPoint& Point : M.Points) {
        const auto [C0, C1] = ColumnsOf(G, Point.Day, ColumnCount(G));
        // A day wider than a column counts in its middle one.
        TTemperatureColumn& Column = Columns[static_cast<size_t>((C0 + C1 - 1) / 2)];
        // The first and last day counted in a column let the line measure gaps in days rather than
        // in pixels.
        if (Column.Count == 0)
            Column.FirstDay = Point.Day;
        Column.LastDay = Point.Day;
        Column.Sum += Point.TempC;
        ++Column.Count;
    }
    return Columns;
}

} // namespace

// Many days to a pixel: every oil bar is still drawn, as the union of the bars that
// share a pixel column, which is exactly what drawing them one by one would leave.
void TChartPainter::PaintOilColumns(QPainter& P, const TChartGeometry& G) const {
    P.setRenderHint(QPainter::Antialiasing, false);
    const int Left = static_cast<int>(G.Front.left());
    const std::vector<TOilColumn> Columns = OilColumns(FModel, G);
    const QColor Colour = SeriesInk(TSeries::Oil);
    // A run only grows over used columns, so unused columns are stepped over one by one and never
    // drawn.
    const auto Same = [](const TOilColumn& A, const TOilColumn& B) {
        return B.Used && A.Top == B.Top && A.Bottom == B.Bottom;
    };
    // Runs of equal columns become one rectangle.
    for (size_t C = 0; C < Columns.size();) {
        size_t E = C + 1;
        while (E < Columns.size() && Same(Columns[C], Columns[E]))
            ++E;
        if (Columns[C].Used) {
            const double T = std::round(Columns[C].Top);
            const double B = std::round(Columns[C].Bottom);
            P.fillRect(
                QRectF(Left + static_cast<double>(C), T, static_cast<double>(E - C), std::max(1.0, B - T)),
                Colour);
        }
        C = E;
    }
}

// The temperature in front of thin oil columns: a line through each column's average, so
// that it never hides the oil's shape.
void TChartPainter::PaintTemperatureLine(QPainter& P, const TChartGeometry& G) const {
    // The +0.5 puts the line's points on pixel centres.
    const double Left = G.Front.left() + 0.5;
    const std::vector<TTemperatureColumn> Columns = TemperatureColumns(FModel, G);
    P.save();
    P.setClipRect(G.Front.adjusted(0, -1, 0, 1), Qt::IntersectClip);
    P.setRenderHint(QPainter::Antialiasing, true);
    P.setPen(QPen(SeriesInk(TSeries::Temperature), TemperatureLineWidth, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    QPolygonF Line;
    qint64 LastDay = 0;
    // A run of one point gets a second point one pixel to the right, so drawPolyline still leaves
    // a visible dot.
    const auto Flush = [&] {
        if (Line.size() == 1)
            Line << Line.front() + QPointF(1, 0);
        P.drawPolyline(Line);
        Line.clear();
    };
    for (size_t C = 0; C < Columns.size(); ++C) {
        const TTemperatureColumn& Column = Columns[C];
        if (Column.Count == 0)
            continue;
        // A new line starts when a column's first day is more than LongestLineGap days after the
        // previous column's last day; for example, 10 followed by 18 is a gap of 8, which breaks
        // the line.
        if (!Line.isEmpty() && Column.FirstDay - LastDay > LongestLineGap)
            Flush();
        const double Mean = Column.Sum / Column.Count;
        // Each column's point is the mean of its days' temperatures, clamped to the right axis.
        Line << QPointF(Left + static_cast<double>(C), G.Right.ToPixel(Clamp(Mean, G.RightAxis)));
        LastDay = Column.LastDay;
    }
    if (!Line.isEmpty())
        Flush();
    P.restore();
}

// A small pointer at the top of the chart above each marked day (a delivery). Pointers
// that would overlap are drawn once: over years the deliveries would pile into a band.
void TChartPainter::PaintMarks(QPainter& P, const TChartGeometry& G) const {
    P.save();
    P.setRenderHint(QPainter::Antialiasing, true);
    P.setPen(Qt::NoPen);
    P.setBrush(Ink(MarkColour));
    // Pointers hang 10 pixels down from just under the plot's top.
    const double Top = G.Front.top() + 1;
    for (const double X : MarkPositions(FModel, G))
        P.drawPolygon(QPolygonF(
            {QPointF(X - MarkHalfWidth, Top), QPointF(X + MarkHalfWidth, Top), QPointF(X, Top + 10)}));
    P.restore();
}

std::vector<double> MarkPositions(const TChartModel& Model, const TChartGeometry& G) {
    return MarkPositions(Model.MarkedDays, Model, G);
}

std::vector<double> MarkPositions(const std::vector<qint64>& MarkedDays, const TChartModel& Model,
                                  const TChartGeometry& G) {
    // Only days inside the drawn range get marks, and that range may include the forecast's
    // extension.
    const TDayRange Drawn = DrawnRange(Model);
    std::vector<qint64> Days;
    for (const qint64 Day : MarkedDays)
        if (Day >= Drawn.First && Day <= Drawn.Last)
            Days.push_back(Day);
    // Sorting lets the overlap test compare each mark only with the last one kept.
    std::sort(Days.begin(), Days.end());
    std::vector<double> Positions;
    for (const qint64 Day : Days) {
        const double X = G.Days.ToPixel(static_cast<double>(Day));
        // A mark is kept only when it lies at least two half-widths plus 2 pixels right of the
        // last kept one, so later marks in a crowd are dropped; if MarkHalfWidth were 4, a mark
        // would need to be 10 pixels on.
        if (Positions.empty() || X - Positions.back() >= 2 * MarkHalfWidth + 2)
            Positions.push_back(X);
    }
    return Positions;
}

void TChartPainter::PaintAxes(QPainter& P, const TChartGeometry& G) const {
    const QRectF& F = G.Front;
    const double D = G.Depth;
    const QFontMetricsF M(TextFont());
    P.setFont(TextFont());
    P.setRenderHint(QPainter::Antialiasing, false);
    P.setPen(QPen(Ink(AxisLineColour), 1));
    P.drawLine(QPointF(F.left(), F.top()), QPointF(F.left(), F.bottom()));
    P.drawLine(QPointF(F.left(), F.bottom()), QPointF(F.right(), F.bottom()));
    // The right axis stands at the back wall's right edge.
    const double RightX = F.right() + D;
    if (FModel.ShowTemperature)
        P.drawLine(QPointF(RightX, F.top() - D), QPointF(RightX, F.bottom() - D));
    P.setRenderHint(QPainter::TextAntialiasing, true);

    double LeftLabels = 0;
    for (const double V : G.LeftAxis.Ticks()) {
        const double Y = std::round(G.Left.ToPixel(V));
        const QString Text = FormatValue(FModel.LeftAxis.Format, V);
        // The widest left label is kept, so the axis title can be placed just beyond it.
        LeftLabels = std::max(LeftLabels, M.horizontalAdvance(Text));
        P.drawLine(QPointF(F.left() - 4, Y), QPointF(F.left(), Y));
        // Labels are right-aligned in a 200-pixel box that ends 6 pixels left of the axis.
        P.drawText(QRectF(F.left() - 206, Y - M.height() / 2, 200, M.height()),
                   Qt::AlignRight | Qt::AlignVCenter, Text);
    }
    double RightLabels = 0;
    if (FModel.ShowTemperature) {
        for (const double V : G.RightAxis.Ticks()) {
            // Right-axis ticks are lifted by Depth, onto the back wall where that axis stands.
            const double Y = std::round(G.Right.ToPixel(V)) - D;
            const QString Text = FormatValue(RightAxisFormat, V);
            RightLabels = std::max(RightLabels, M.horizontalAdvance(Text));
            P.drawLine(QPointF(RightX, Y), QPointF(RightX + 4, Y));
            P.drawText(QRectF(RightX + 6, Y - M.height() / 2, 200, M.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, Text);
        }
    }
    if (FModel.HasRange) {
        const TDayRange Drawn = DrawnRange(FModel);
        // Ranges longer than 366 days add the year to each date label.
        const bool Years = Drawn.Days() > 366;
        const double Spacing =
            M.horizontalAdvance(DayLabel(40177 + 20, Years)) + 12; // "19 Jan"-wide labels and a gap
        // Widest becomes the largest of that spacing and of sample labels with long month names,
        // each plus 12 pixels, so DateTicks picks a step that keeps labels apart.
        double Widest = Spacing;
        for (const char* Sample : {"30 Sep", "28 May", "31 Dec"})
            Widest = std::max(Widest, M.horizontalAdvance(QString::fromLatin1(Sample) +
                                                          (Years ? QStringLiteral(" 2010") : QString())) +
                                          12);
        for (const qint64 Day : DateTicks(Drawn.First, Drawn.Last, G.Days.PixelsPerUnit(), Widest)) {
            const double X = std::round(G.Days.ToPixel(double(Day)));
            P.drawLine(QPointF(X, F.bottom() + WallThickness), QPointF(X, F.bottom() + WallThickness + 3));
            P.drawText(QRectF(X - 100, F.bottom() + WallThickness + 3, 200, M.height()),
                       Qt::AlignHCenter | Qt::AlignTop, DayLabel(Day, Years));
        }
    }
    // Titles run along their axes.
    const auto Vertical = [&](const QString& Text, double X, double CentreY, int Angle) {
        P.save();
        P.translate(X, CentreY);
        P.rotate(Angle);
        // After rotation the text box is centred on the origin and is the plot's height plus 80
        // long, so a title may run a little past the plot's ends.
        P.drawText(QRectF(-F.height() / 2 - 40, -M.height() / 2, F.height() + 80, M.height()),
                   Qt::AlignCenter, Text);
        P.restore();
    };
    P.setPen(Ink(Qt::black));
    // The left title stands beyond the widest tick label, rotated to read from bottom to top.
    Vertical(FModel.LeftAxis.Title, F.left() - LeftLabels - 8 - M.height() / 2, F.center().y(), -90);
    if (FModel.ShowTemperature)
        Vertical(RightAxisTitle, RightX + RightLabels + 10 + M.height() / 2, F.center().y() - D, 90);
}

void TChartPainter::PaintLegend(QPainter& P, const TChartGeometry& G) const {
    // An empty box means the legend is hidden or has no series.
    if (G.LegendBox.isEmpty())
        return;
    const QFontMetricsF M = TextMetrics();
    P.setFont(TextFont());
    P.setPen(Qt::NoPen);
    P.fillRect(G.LegendBox, Ink(InfoTipColour));
    const bool Row =
        FModel.LegendPosition == TLegendPosition::Top || FModel.LegendPosition == TLegendPosition::Bottom;
    // Entries start inset 6 pixels from the left and 4 from the top.
    QPointF At = G.LegendBox.topLeft() + QPointF(6, 4);
    const double H = LegendEntryHeight();
    for (const TSeries S : ShownSeries(FModel)) {
        const QString Text = SeriesTitle(FModel, S);
        const QRectF Symbol(At.x(), At.y() + (H - 10) / 2, LegendSymbolWidth, 10);
        // The symbol is drawn as the series is: a line for the temperature over thin columns.
        if (G.Thin && S == TSeries::Temperature)
            P.fillRect(QRectF(Symbol.left(), std::round(Symbol.center().y() - TemperatureLineWidth / 2),
                              Symbol.width(), TemperatureLineWidth),
                       SeriesInk(S));
        else
            P.fillRect(Symbol, BarInk(S));
        P.setPen(Ink(Qt::black));
        P.drawText(QRectF(Symbol.right() + 6, At.y(), M.horizontalAdvance(Text) + 2, H), Qt::AlignVCenter,
                   Text);
        // A row legend moves right by each entry's advance; a side legend moves down one entry
        // height.
        if (Row)
            At.rx() += LegendRowAdvance(Text);
        else
            At.ry() += H;
    }
}

void TChartPainter::PaintTitleAndFooter(QPainter& P, const TChartGeometry& G) const {
    P.setRenderHint(QPainter::Antialiasing, false);
    P.fillRect(G.TitleBox, Ink(InfoTipColour));
    P.setPen(QPen(Ink(QColor(128, 128, 128)), 1));
    P.setBrush(Qt::NoBrush);
    // The outline is shrunk by one pixel so that its right and bottom edges fall inside the filled
    // box.
    P.drawRect(G.TitleBox.adjusted(0, 0, -1, -1));
    P.setPen(Ink(Qt::black));
    P.setFont(TitleFont());
    P.drawText(G.TitleBox.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, FModel.Title);
    if (!FModel.Footer.isEmpty()) {
        P.setFont(TextFont());
        // The footer lines are joined by newlines and centred together in the footer box.
        P.drawText(G.FooterBox, Qt::AlignHCenter | Qt::AlignVCenter, FModel.Footer.join(u'\n'));
    }
}

QImage RenderChart(const TChartModel& Model, const QSize& Size) {
    // The image is filled white, and then the chart is painted over its whole rect.
    QImage Image(Size, QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter P(&Image);
    TChartPainter(Model).Paint(P, Image.rect());
    return Image;
}

// The line runs from the last reading through each day's litres. The band goes out along the highs
// and back along the lows in reverse, closing as one polygon; days 1 to 3 give start, H1, H2, H3,
// L3, L2, L1.
TForecastPolygons ForecastPolygons(const TChartForecast& Forecast, const TChartGeometry& G) {
    TForecastPolygons Polygons;
    if (Forecast.IsEmpty())
        return Polygons;
    const auto Point = [&](qint64 Day, double Litres) {
        // Litres are clamped to the left axis, so points beyond it sit on the plot's top or bottom
        // edge.
        return QPointF(G.Days.ToPixel(static_cast<double>(Day)), G.Left.ToPixel(Clamp(Litres, G.LeftAxis)));
    };
    const QPointF Start = Point(Forecast.StartDay, Forecast.StartLitres);
    Polygons.Line << Start;
    Polygons.Band << Start;
    for (const TChartForecastDay& Day : Forecast.Days) {
        Polygons.Line << Point(Day.Day, Day.Litres);
        Polygons.Band << Point(Day.Day, Day.High);
    }
    for (auto Day = Forecast.Days.rbegin(); Day != Forecast.Days.rend(); ++Day)
        Polygons.Band << Point(Day->Day, Day->Low);
    return Polygons;
}

// Beyond the last reading: the range as a light band (hatched in black and white), the
// expected litres as a dashed line, the reserve as a dash-dot line across the plot, and
// the reorder and empty days as labelled upright lines.
void TChartPainter::PaintForecast(QPainter& P, const TChartGeometry& G) const {
    const TChartForecast& F = FModel.Forecast;
    const TForecastPolygons Polygons = ForecastPolygons(F, G);
    P.save();
    P.setClipRect(G.Front.adjusted(0, -1, 0, 1), Qt::IntersectClip);
    P.setRenderHint(QPainter::Antialiasing, true);
    P.setPen(Qt::NoPen);
    // In black and white the band is hatched instead of tinted.
    P.setBrush(FModel.Monochrome ? QBrush(QColor(110, 110, 110), Qt::BDiagPattern)
                                 : QBrush(ForecastBandColour));
    P.drawPolygon(Polygons.Band);
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(SeriesInk(TSeries::Oil), 2, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin));
    P.drawPolyline(Polygons.Line);
    P.setFont(TextFont());
    // The reserve line is drawn only when it is within the left axis's maximum, and its label sits
    // just above the line at the plot's right end.
    if (F.ReserveLitres && *F.ReserveLitres <= G.LeftAxis.Maximum) {
        // The +0.5 centres the one-pixel line on a pixel row.
        const double Y = std::round(G.Left.ToPixel(*F.ReserveLitres)) + 0.5;
        P.setPen(QPen(Ink(ReserveColour), 1, Qt::DashDotLine));
        P.drawLine(QPointF(G.Front.left(), Y), QPointF(G.Front.right(), Y));
        const QString Text = QStringLiteral("Reserve");
        const double Width = TextMetrics().horizontalAdvance(Text) + 6;
        const QRectF Box(G.Front.right() - Width - 4, Y - TextMetrics().height() - 1, Width,
                         TextMetrics().height());
        P.fillRect(Box, Ink(QColor(255, 255, 255, 210)));
        P.drawText(Box, Qt::AlignCenter, Text);
    }
    if (F.ReorderDay)
        PaintForecastDay(P, G, *F.ReorderDay, QStringLiteral("Order"), Qt::DotLine);
    if (F.EmptyDay)
        PaintForecastDay(P, G, *F.EmptyDay, QStringLiteral("Empty"), Qt::SolidLine);
    P.restore();
}

// An upright line at a day with its label and date near the top, on the side with room.
void TChartPainter::PaintForecastDay(QPainter& P, const TChartGeometry& G, qint64 Day, const QString& Label,
                                     Qt::PenStyle Style) const {
    const TDayRange Drawn = DrawnRange(FModel);
    // Days outside the drawn range get no line.
    if (Day < Drawn.First || Day > Drawn.Last)
        return;
    // Over years a day is less than a pixel wide: the last one still stands inside the plot.
    const double X =
        std::min(std::round(G.Days.ToPixel(static_cast<double>(Day))), G.Front.right() - 1) + 0.5;
    const bool Reorder = Style == Qt::DotLine;
    P.setPen(QPen(Ink(Reorder ? QColor(23, 119, 68) : AlertColour), 1, Style));
    P.drawLine(QPointF(X, G.Front.top()), QPointF(X, G.Front.bottom()));
    const QFontMetricsF M = TextMetrics();
    const QString Text = Label + u' ' + DayLabel(Day);
    const double Width = M.horizontalAdvance(Text) + 6;
    // The order label stands higher, so that the two never cover each other.
    const double Y = G.Front.top() + (Reorder ? 14 : 16 + M.height());
    // The label flips to the line's left when it would otherwise cross the plot's right edge.
    const bool Left = X + Width > G.Front.right();
    const QRectF Box(Left ? X - Width - 2 : X + 3, Y, Width, M.height());
    P.fillRect(Box, Ink(QColor(255, 255, 255, 210)));
    P.drawText(Box, Qt::AlignCenter, Text);
}

// A small diamond below the delivery pointers at each loss alert's day.
void TChartPainter::PaintAlertMarks(QPainter& P, const TChartGeometry& G) const {
    // Alerts share MarkPositions with deliveries, so crowded alerts are thinned the same way.
    const std::vector<double> Positions = MarkPositions(FModel.AlertDays, FModel, G);
    if (Positions.empty())
        return;
    P.save();
    P.setRenderHint(QPainter::Antialiasing, true);
    P.setPen(QPen(Ink(Qt::black), 1));
    P.setBrush(Ink(AlertColour));
    // Diamonds are centred 18 pixels below the plot's top, under the delivery pointers, which
    // reach 11 pixels down.
    const double Middle = G.Front.top() + 18;
    for (const double X : Positions)
        P.drawPolygon(QPolygonF({QPointF(X, Middle - MarkHalfWidth), QPointF(X + MarkHalfWidth, Middle),
                                 QPointF(X, Middle + MarkHalfWidth), QPointF(X - MarkHalfWidth, Middle)}));
    P.restore();
}
