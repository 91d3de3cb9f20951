#include "ui/chart/TChartPainter.h"
#include "ui/chart/TChartStyle.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <cmath>

using namespace ChartStyle;

namespace {

struct TLegendEntry {
    QString Text;
    QColor Colour;
};

} // namespace

QColor TChartPainter::Ink(const QColor& Colour) const {
    if (!FModel.Monochrome)
        return Colour;
    const int Grey = qGray(Colour.rgb());
    return QColor(Grey, Grey, Grey, Colour.alpha());
}

TChartGeometry TChartPainter::Paint(QPainter& P, const QRect& Bounds) const {
    const TChartGeometry G = Layout(Bounds);
    P.save();
    P.setClipRect(Bounds);
    PaintBackground(P, G);
    PaintWalls(P, G);
    if (FModel.HasRange) {
        if (G.Thin)
            PaintColumns(P, G);
        else
            PaintBars(P, G);
        PaintMarks(P, G);
    }
    PaintAxes(P, G);
    PaintLegend(P, G);
    PaintTitleAndFooter(P, G);
    P.restore();
    return G;
}

void TChartPainter::PaintBackground(QPainter& P, const TChartGeometry& G) const {
    if (FModel.Gradient) {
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
    for (size_t I = 0; I + 1 < Ticks.size(); I += 2) {
        const double Y0 = G.Left.ToPixel(Ticks[I]) - D;
        const double Y1 = G.Left.ToPixel(Ticks[I + 1]) - D;
        P.fillRect(QRectF(Back.left(), Y1, Back.width(), Y0 - Y1), Ink(GridBandColour));
    }
    // Left and bottom walls, each a slab four pixels thick.
    const QColor WallFace(236, 236, 236);
    const QColor WallEdge(200, 200, 200);
    P.setBrush(Ink(WallEdge));
    P.drawPolygon(
        QPolygonF({QPointF(F.left() - WallThickness, F.top()),
                   QPointF(F.left() - WallThickness + D, F.top() - D), QPointF(F.left() + D, F.top() - D),
                   QPointF(F.left() + D, F.bottom() - D), QPointF(F.left(), F.bottom() + WallThickness),
                   QPointF(F.left() - WallThickness, F.bottom() + WallThickness)}));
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
    const int Shown = VisibleSeries();
    if (Shown == 0)
        return;
    P.setRenderHint(QPainter::Antialiasing, false);
    P.setPen(Qt::NoPen);
    const double D = G.Depth;
    const double Slot = G.Days.PixelsPerUnit();
    const double Width = Slot * BarFill / Shown;
    const QColor Colours[2] = {Ink(OilColour), Ink(TemperatureColour)};
    const QColor Tops[2] = {Colours[0].lighter(125), Colours[1].lighter(125)};
    const QColor Sides[2] = {Colours[0].darker(140), Colours[1].darker(140)};
    P.setClipRect(QRectF(G.Front.left(), G.Front.top() - D, G.Front.width() + D, G.Front.height() + D + 1),
                  Qt::IntersectClip);
    for (const TChartPoint& Point : FModel.Points) {
        double X = G.Days.ToPixel(double(Point.Day)) - Slot * BarFill / 2;
        for (int S = 0; S < 2; ++S) {
            if (!(S == 0 ? FModel.ShowOil : FModel.ShowTemperature))
                continue;
            const TLinearScale& Scale = S == 0 ? G.Left : G.Right;
            const TValueAxis& Axis = S == 0 ? G.LeftAxis : G.RightAxis;
            const double Y0 = Scale.ToPixel(BaseOf(Axis));
            const double Y1 = Scale.ToPixel(Clamp(S == 0 ? Point.Value : Point.TempC, Axis));
            const double Top = std::round(std::min(Y0, Y1));
            const double Bottom = std::round(std::max(Y0, Y1));
            const double Left = std::round(X);
            const double Right = std::max(Left + 1, std::round(X + Width));
            X += Width;
            if (D > 0) {
                P.setBrush(Sides[S]);
                P.drawPolygon(QPolygonF({QPointF(Right, Top), QPointF(Right + D, Top - D),
                                         QPointF(Right + D, Bottom - D), QPointF(Right, Bottom)}));
                P.setBrush(Tops[S]);
                P.drawPolygon(QPolygonF({QPointF(Left, Top), QPointF(Left + D, Top - D),
                                         QPointF(Right + D, Top - D), QPointF(Right, Top)}));
            }
            P.fillRect(QRectF(Left, Top, Right - Left, Bottom - Top), Colours[S]);
        }
    }
    P.setClipRect(G.Bounds);
}

// Many days to a pixel: every bar is still drawn, as the union of the bars that share a
// pixel column, which is exactly what drawing them one by one would leave.
void TChartPainter::PaintColumns(QPainter& P, const TChartGeometry& G) const {
    P.setRenderHint(QPainter::Antialiasing, false);
    const int Left = int(G.Front.left());
    const int Columns = std::max(1, int(G.Front.width()));
    std::vector<double> Top(size_t(Columns), 0);
    std::vector<double> Bottom(size_t(Columns), 0);
    std::vector<char> Used(size_t(Columns), 0);
    // Series 1 stands behind series 0, so both stay readable.
    for (int S = 1; S >= 0; --S) {
        if (!(S == 0 ? FModel.ShowOil : FModel.ShowTemperature))
            continue;
        const TLinearScale& Scale = S == 0 ? G.Left : G.Right;
        const TValueAxis& Axis = S == 0 ? G.LeftAxis : G.RightAxis;
        const double Base = Scale.ToPixel(BaseOf(Axis));
        std::fill(Used.begin(), Used.end(), 0);
        for (const TChartPoint& Point : FModel.Points) {
            const double Y = Scale.ToPixel(Clamp(S == 0 ? Point.Value : Point.TempC, Axis));
            const int C0 =
                std::clamp(int(std::floor(G.Days.ToPixel(double(Point.Day) - 0.5))) - Left, 0, Columns - 1);
            const int C1 =
                std::clamp(int(std::floor(G.Days.ToPixel(double(Point.Day) + 0.5))) - Left, C0 + 1, Columns);
            for (int C = C0; C < C1; ++C) {
                if (!Used[size_t(C)]) {
                    Used[size_t(C)] = 1;
                    Top[size_t(C)] = std::min(Y, Base);
                    Bottom[size_t(C)] = std::max(Y, Base);
                } else {
                    Top[size_t(C)] = std::min(Top[size_t(C)], Y);
                    Bottom[size_t(C)] = std::max(Bottom[size_t(C)], Y);
                }
            }
        }
        const double Shift = S == 1 && FModel.ShowOil ? G.Depth : 0;
        const QColor Colour = Ink(S == 0 ? OilColour : TemperatureColour);
        // Runs of equal columns become one rectangle.
        for (int C = 0; C < Columns;) {
            if (!Used[size_t(C)]) {
                ++C;
                continue;
            }
            int E = C + 1;
            while (E < Columns && Used[size_t(E)] && Top[size_t(E)] == Top[size_t(C)] &&
                   Bottom[size_t(E)] == Bottom[size_t(C)])
                ++E;
            const double T = std::round(Top[size_t(C)]);
            const double B = std::round(Bottom[size_t(C)]);
            P.fillRect(QRectF(Left + C + Shift, T - Shift, E - C, std::max(1.0, B - T)), Colour);
            C = E;
        }
    }
}

// A small pointer at the top of the chart above each marked day (a delivery).
void TChartPainter::PaintMarks(QPainter& P, const TChartGeometry& G) const {
    P.save();
    P.setRenderHint(QPainter::Antialiasing, true);
    P.setPen(Qt::NoPen);
    P.setBrush(Ink(MarkColour));
    const double Top = G.Front.top() + 1;
    for (const qint64 Day : FModel.MarkedDays) {
        if (Day < FModel.Range.First || Day > FModel.Range.Last)
            continue;
        const double X = G.Days.ToPixel(double(Day));
        P.drawPolygon(QPolygonF({QPointF(X - 6, Top), QPointF(X + 6, Top), QPointF(X, Top + 10)}));
    }
    P.restore();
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
    const double RightX = F.right() + D;
    if (FModel.ShowTemperature)
        P.drawLine(QPointF(RightX, F.top() - D), QPointF(RightX, F.bottom() - D));
    P.setRenderHint(QPainter::TextAntialiasing, true);

    double LeftLabels = 0;
    for (const double V : G.LeftAxis.Ticks()) {
        const double Y = std::round(G.Left.ToPixel(V));
        const QString Text = FormatValue(FModel.LeftAxis.Format, V);
        LeftLabels = std::max(LeftLabels, M.horizontalAdvance(Text));
        P.drawLine(QPointF(F.left() - 4, Y), QPointF(F.left(), Y));
        P.drawText(QRectF(F.left() - 206, Y - M.height() / 2, 200, M.height()),
                   Qt::AlignRight | Qt::AlignVCenter, Text);
    }
    double RightLabels = 0;
    if (FModel.ShowTemperature) {
        for (const double V : G.RightAxis.Ticks()) {
            const double Y = std::round(G.Right.ToPixel(V)) - D;
            const QString Text = FormatValue(RightAxisFormat, V);
            RightLabels = std::max(RightLabels, M.horizontalAdvance(Text));
            P.drawLine(QPointF(RightX, Y), QPointF(RightX + 4, Y));
            P.drawText(QRectF(RightX + 6, Y - M.height() / 2, 200, M.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, Text);
        }
    }
    if (FModel.HasRange) {
        const bool Years = FModel.Range.Days() > 366;
        const double Spacing =
            M.horizontalAdvance(DayLabel(40177 + 20, Years)) + 12; // "19 Jan"-wide labels and a gap
        double Widest = Spacing;
        for (const char* Sample : {"30 Sep", "28 May", "31 Dec"})
            Widest = std::max(Widest, M.horizontalAdvance(QString::fromLatin1(Sample) +
                                                          (Years ? QStringLiteral(" 2010") : QString())) +
                                          12);
        for (const qint64 Day :
             DateTicks(FModel.Range.First, FModel.Range.Last, G.Days.PixelsPerUnit(), Widest)) {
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
        P.drawText(QRectF(-F.height() / 2 - 40, -M.height() / 2, F.height() + 80, M.height()),
                   Qt::AlignCenter, Text);
        P.restore();
    };
    P.setPen(Ink(Qt::black));
    Vertical(FModel.LeftAxis.Title, F.left() - LeftLabels - 8 - M.height() / 2, F.center().y(), -90);
    if (FModel.ShowTemperature)
        Vertical(RightAxisTitle, RightX + RightLabels + 10 + M.height() / 2, F.center().y() - D, 90);
}

void TChartPainter::PaintLegend(QPainter& P, const TChartGeometry& G) const {
    if (G.LegendBox.isEmpty())
        return;
    std::vector<TLegendEntry> Entries;
    if (FModel.ShowOil)
        Entries.push_back({FModel.OilTitle, OilColour});
    if (FModel.ShowTemperature)
        Entries.push_back({FModel.TemperatureTitle, TemperatureColour});
    const QFontMetricsF M(TextFont());
    P.setFont(TextFont());
    P.setPen(Qt::NoPen);
    P.fillRect(G.LegendBox, Ink(InfoTipColour));
    const bool Row =
        FModel.LegendPosition == TLegendPosition::Top || FModel.LegendPosition == TLegendPosition::Bottom;
    QPointF At = G.LegendBox.topLeft() + QPointF(6, 4);
    for (const TLegendEntry& E : Entries) {
        const double H = M.height() + 4;
        const QRectF Symbol(At.x(), At.y() + (H - 10) / 2, 12, 10);
        P.fillRect(Symbol, Ink(E.Colour));
        P.setPen(Ink(Qt::black));
        P.drawText(QRectF(Symbol.right() + 6, At.y(), M.horizontalAdvance(E.Text) + 2, H), Qt::AlignVCenter,
                   E.Text);
        if (Row)
            At.rx() += 12 + 6 + M.horizontalAdvance(E.Text) + 14;
        else
            At.ry() += H;
    }
}

void TChartPainter::PaintTitleAndFooter(QPainter& P, const TChartGeometry& G) const {
    P.setRenderHint(QPainter::Antialiasing, false);
    P.fillRect(G.TitleBox, Ink(InfoTipColour));
    P.setPen(QPen(Ink(QColor(128, 128, 128)), 1));
    P.setBrush(Qt::NoBrush);
    P.drawRect(G.TitleBox.adjusted(0, 0, -1, -1));
    P.setPen(Ink(Qt::black));
    P.setFont(TitleFont());
    P.drawText(G.TitleBox.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, FModel.Title);
    if (!FModel.Footer.isEmpty()) {
        P.setFont(TextFont());
        P.drawText(G.FooterBox, Qt::AlignHCenter | Qt::AlignVCenter, FModel.Footer.join(u'\n'));
    }
}

QImage RenderChart(const TChartModel& Model, const QSize& Size) {
    QImage Image(Size, QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter P(&Image);
    TChartPainter(Model).Paint(P, Image.rect());
    return Image;
}
