// Where a chart's parts go in a picture of a given size.
#include "ui/chart/TChartPainter.h"
#include "ui/chart/TChartStyle.h"

#include <cmath>

using namespace ChartStyle;

int DeeperView(int DepthPercent) {
    return DepthPercent <= 90 ? DepthPercent + 2 : DepthPercent;
}
int ShallowerView(int DepthPercent) {
    return DepthPercent <= 10 ? 1 : DepthPercent - 2;
}

bool TChartGeometry::DayAt(double X, qint64& Day) const {
    if (X < Front.left() || X >= Front.right() || Days.PixelsPerUnit() <= 0)
        return false;
    Day = static_cast<qint64>(std::floor(Days.FromPixel(X) + 0.5));
    return true;
}

int TChartPainter::VisibleSeries() const {
    return int(FModel.ShowOil) + int(FModel.ShowTemperature);
}

TChartGeometry TChartPainter::Layout(const QRect& Bounds) const {
    TChartGeometry G;
    G.Bounds = Bounds;
    const QFontMetricsF TitleMetrics(TitleFont());
    const QFontMetricsF M(TextFont());
    const double Line = M.height();

    G.TitleBox = QRectF(Bounds.left() + Margin, Bounds.top() + 4,
                        TitleMetrics.horizontalAdvance(FModel.Title) + 10, TitleMetrics.height() + 4);
    const double FooterHeight = FModel.Footer.isEmpty() ? 0 : FModel.Footer.size() * M.lineSpacing() + 4;
    G.FooterBox = QRectF(Bounds.left() + Margin, Bounds.bottom() + 1 - 4 - FooterHeight,
                         Bounds.width() - 2 * Margin, FooterHeight);
    QRectF Content(Bounds.left() + Margin + 2, G.TitleBox.bottom() + 8, Bounds.width() - 2 * Margin - 4,
                   G.FooterBox.top() - G.TitleBox.bottom() - 12);

    // The legend takes its room from the side it stands on.
    QStringList Entries;
    if (FModel.ShowOil)
        Entries << FModel.OilTitle;
    if (FModel.ShowTemperature)
        Entries << FModel.TemperatureTitle;
    if (FModel.LegendVisible && !Entries.isEmpty()) {
        const double Symbol = 12;
        double Widest = 0;
        double Row = 0;
        for (const QString& E : Entries) {
            Widest = std::max(Widest, M.horizontalAdvance(E));
            Row += Symbol + 6 + M.horizontalAdvance(E) + 14;
        }
        const double EntryHeight = Line + 4;
        switch (FModel.LegendPosition) {
        case TLegendPosition::Right:
        case TLegendPosition::Left: {
            const QSizeF Size(Symbol + 6 + Widest + 16, Entries.size() * EntryHeight + 8);
            const double X = FModel.LegendPosition == TLegendPosition::Right ? Content.right() - Size.width()
                                                                             : Content.left();
            G.LegendBox = QRectF(QPointF(X, Content.top() + 4), Size);
            if (FModel.LegendPosition == TLegendPosition::Right)
                Content.setRight(G.LegendBox.left() - 8);
            else
                Content.setLeft(G.LegendBox.right() + 8);
            break;
        }
        case TLegendPosition::Top:
        case TLegendPosition::Bottom: {
            const QSizeF Size(Row + 4, EntryHeight + 8);
            const double X = Content.center().x() - Size.width() / 2;
            if (FModel.LegendPosition == TLegendPosition::Top) {
                G.LegendBox = QRectF(QPointF(X, Content.top()), Size);
                Content.setTop(G.LegendBox.bottom() + 6);
            } else {
                G.LegendBox = QRectF(QPointF(X, Content.bottom() - Size.height()), Size);
                Content.setBottom(G.LegendBox.top() - 6);
            }
            break;
        }
        }
    }

    G.Depth = int(std::lround(std::max(0.0, std::min(Content.width(), Content.height())) *
                              FModel.DepthPercent / 200.0));
    const double BottomSpace = Line + 10;
    const double FrontHeight = std::max(10.0, Content.height() - BottomSpace - G.Depth);
    const int MaxTicks = std::max(2, int(FrontHeight / 36));

    // Value axes: the left one as the view sets it, the right one always automatic.
    double Low0 = 0, High0 = 0, Low1 = 0, High1 = 0;
    for (const TChartPoint& P : FModel.Points) {
        Low0 = std::min(Low0, P.Value);
        High0 = std::max(High0, P.Value);
        Low1 = std::min(Low1, P.TempC);
        High1 = std::max(High1, P.TempC);
    }
    const TLeftAxisSetup& L = FModel.LeftAxis;
    G.LeftAxis = L.Automatic
                     ? AutomaticValueAxis(FModel.ShowOil ? Low0 : 0, FModel.ShowOil ? High0 : 0, MaxTicks)
                     : FixedValueAxis(L.Minimum, L.Maximum, MaxTicks);
    G.RightAxis =
        AutomaticValueAxis(FModel.ShowTemperature ? Low1 : 0, FModel.ShowTemperature ? High1 : 0, MaxTicks);

    const double TitleSpace = Line + 6;
    const double LeftSpace = LabelsWidth(M, G.LeftAxis, L.Format) + 8 + TitleSpace;
    const double RightSpace = LabelsWidth(M, G.RightAxis, RightAxisFormat) + 8 + TitleSpace;
    G.Front = QRectF(Content.left() + LeftSpace, Content.top() + G.Depth,
                     std::max(10.0, Content.width() - LeftSpace - RightSpace - G.Depth), FrontHeight);
    G.Front = QRectF(std::round(G.Front.left()), std::round(G.Front.top()), std::round(G.Front.width()),
                     std::round(G.Front.height()));

    const TDayRange R = FModel.HasRange ? FModel.Range : TDayRange{0, 0};
    G.Days = TLinearScale(double(R.First) - 0.5, double(R.Last) + 0.5, G.Front.left(), G.Front.right());
    G.Left = TLinearScale(G.LeftAxis.Minimum, G.LeftAxis.Maximum, G.Front.bottom(), G.Front.top());
    G.Right = TLinearScale(G.RightAxis.Minimum, G.RightAxis.Maximum, G.Front.bottom(), G.Front.top());
    const double Slot = G.Days.PixelsPerUnit();
    G.Thin = Slot * BarFill / std::max(1, VisibleSeries()) < ThinBar;
    return G;
}
