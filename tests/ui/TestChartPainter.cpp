#include "data/TMapReadings.h"
#include "ui/chart/TChartPainter.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

const qint64 First = DayOf(2009, 3, 1);

// Ten days, a reading on all but the fifth, litres against a 1200-litre tank.
TChartModel TenDays(bool WithTemperature = false) {
    TChartModel M;
    M.HasRange = true;
    M.Range = {First, First + 9};
    M.LeftAxis = LeftAxisSetup(TChartView::Litres, [] {
        TShownValues S;
        S.ShownTankVolume = 1200;
        return S;
    }());
    M.ShowTemperature = WithTemperature;
    M.LegendVisible = WithTemperature;
    for (qint64 D = 0; D < 10; ++D)
        if (D != 4)
            M.Points.push_back({First + D, 600 + 50.0 * double(D), 18, 600, 45});
    return M;
}

// The middle of series 0's bar of a day.
double BarCentre(const TChartGeometry& G, const TChartModel& M, qint64 Day) {
    const int Shown = int(M.ShowOil) + int(M.ShowTemperature);
    return G.Days.ToPixel(double(Day)) - G.Days.PixelsPerUnit() * 0.35 +
           G.Days.PixelsPerUnit() * 0.35 / Shown;
}

QRgb At(const QImage& Image, double X, double Y) {
    return Image.pixel(int(X), int(Y));
}

// The first row, from the top of the picture, where the column shows the colour.
int TopOf(const QImage& Image, int X, QRgb Colour) {
    for (int Y = 0; Y < Image.height(); ++Y)
        if (Image.pixel(X, Y) == Colour)
            return Y;
    return -1;
}

const QSize Size(900, 420);

TEST(ChartPainter, BarsLandWhereTheScaleSays) {
    for (const bool Both : {false, true}) {
        const TChartModel M = TenDays(Both);
        const QImage Image = RenderChart(M, Size);
        const TChartGeometry G = TChartPainter(M).Layout(Image.rect());
        const QRgb Bar = OilColour.rgb();
        const double X = BarCentre(G, M, First + 2); // 700 litres
        EXPECT_EQ(At(Image, X, G.Left.ToPixel(650)), Bar) << Both;
        EXPECT_EQ(At(Image, X, G.Left.ToPixel(20)), Bar) << Both;
        EXPECT_NE(At(Image, X, G.Left.ToPixel(750)), Bar) << Both;
        EXPECT_NEAR(TopOf(Image, int(X), Bar), G.Left.ToPixel(700), 1.5) << Both;
        // No reading on the fifth day: no bar.
        EXPECT_NE(At(Image, BarCentre(G, M, First + 4), G.Left.ToPixel(300)), Bar) << Both;
        if (Both) {
            const double T = G.Days.ToPixel(double(First + 2)) + G.Days.PixelsPerUnit() * 0.175;
            EXPECT_EQ(At(Image, T, G.Right.ToPixel(9)), TemperatureColour.rgb());
        }
    }
}

TEST(ChartPainter, DeeperViewMovesTheBarTop) {
    TChartModel M = TenDays();
    const QImage Shallow = RenderChart(M, Size);
    const TChartGeometry G = TChartPainter(M).Layout(Shallow.rect());
    const int X = int(BarCentre(G, M, First + 9));
    M.DepthPercent = 31;
    const QImage Deep = RenderChart(M, Size);
    const TChartGeometry GDeep = TChartPainter(M).Layout(Deep.rect());
    const int XDeep = int(BarCentre(GDeep, M, First + 9));
    const int TopShallow = TopOf(Shallow, X, OilColour.rgb());
    const int TopDeep = TopOf(Deep, XDeep, OilColour.rgb());
    ASSERT_GT(TopShallow, 0);
    EXPECT_GT(TopDeep, TopShallow + 20);
    EXPECT_GT(GDeep.Depth, G.Depth);
}

TEST(ChartPainter, MonochromeTurnsBarsGrey) {
    TChartModel M = TenDays();
    const TChartGeometry G = TChartPainter(M).Layout(QRect(QPoint(0, 0), Size));
    const double X = BarCentre(G, M, First + 3);
    const double Y = G.Left.ToPixel(300);
    EXPECT_EQ(At(RenderChart(M, Size), X, Y), OilColour.rgb());
    M.Monochrome = true;
    const QColor Grey(At(RenderChart(M, Size), X, Y));
    EXPECT_EQ(Grey.red(), Grey.green());
    EXPECT_EQ(Grey.green(), Grey.blue());
    EXPECT_NE(Grey.rgb(), QColor(Qt::white).rgb());
}

TEST(ChartPainter, TenYearsBecomeAdjacentColumns) {
    TChartModel M;
    M.HasRange = true;
    M.Range = {First, First + 3649};
    M.LeftAxis = LeftAxisSetup(TChartView::Litres, TShownValues{QString(), 0, 1200});
    for (qint64 D = 0; D < 3650; ++D)
        M.Points.push_back({First + D, 300 + double((D * 37) % 900), 18, 0, 0});
    M.ShowTemperature = false;
    const QImage Image = RenderChart(M, Size);
    const TChartGeometry G = TChartPainter(M).Layout(Image.rect());
    EXPECT_TRUE(G.Thin);
    // Every pixel column of the plot holds a bar at least 300 litres high.
    const int Y = int(G.Left.ToPixel(150));
    for (int X = int(G.Front.left()) + 1; X < int(G.Front.right()) - 1; ++X)
        ASSERT_EQ(Image.pixel(X, Y), OilColour.rgb()) << X;
    // The tallest bar (1199 litres on day 827) is not lost among its neighbours.
    EXPECT_NEAR(TopOf(Image, int(G.Days.ToPixel(double(First + 827))), OilColour.rgb()), G.Left.ToPixel(1199),
                1);
}

TEST(ChartPainter, MarkedDaysGetAPointerAboveTheirDayOnly) {
    TChartModel M = TenDays();
    M.MarkedDays = {First + 3, First + 40}; // the second lies outside the range
    const QImage Image = RenderChart(M, Size);
    const TChartGeometry G = TChartPainter(M).Layout(Image.rect());
    const double X = G.Days.ToPixel(double(First + 3));
    EXPECT_EQ(At(Image, X, G.Front.top() + 3), MarkColour.rgb());
    EXPECT_NE(At(Image, G.Days.ToPixel(double(First + 6)), G.Front.top() + 3), MarkColour.rgb());
}

TEST(ChartScale, RoundSteps) {
    const struct {
        double Span;
        int Ticks;
        double Step;
    } Cases[] = {{1270, 8, 200}, {1000, 10, 100}, {23.5, 6, 5}, {0.3, 3, 0.1}, {0, 5, 1}};
    for (const auto& C : Cases)
        EXPECT_DOUBLE_EQ(RoundStep(C.Span, C.Ticks), C.Step) << C.Span;
    const TValueAxis A = AutomaticValueAxis(-3.2, 21.7, 6);
    EXPECT_EQ(A.Minimum, -5);
    EXPECT_EQ(A.Maximum, 25);
    EXPECT_EQ(A.Ticks(), (std::vector<double>{-5, 0, 5, 10, 15, 20, 25}));
    const TValueAxis Fixed = FixedValueAxis(0, 1270, 8);
    EXPECT_EQ(Fixed.Maximum, 1270);
    EXPECT_EQ(Fixed.Ticks().back(), 1200);
}

TEST(ChartScale, DateLabelsNeverCrowd) {
    for (const qint64 Days : {10, 45, 120, 400, 1500, 3650, 20000, 3600000})
        for (const double Width : {300.0, 900.0, 2500.0}) {
            const double PerDay = Width / double(Days);
            const std::vector<qint64> Ticks = DateTicks(First, First + Days - 1, PerDay, 50);
            EXPECT_GE(Ticks.size(), 1u) << Days << " " << Width;
            for (size_t I = 1; I < Ticks.size(); ++I)
                ASSERT_GE(double(Ticks[I] - Ticks[I - 1]) * PerDay, 50) << Days << " " << Width;
        }
}

TEST(ChartScale, DepthSteps) {
    std::vector<int> Up{3};
    for (int I = 0; I < 50; ++I)
        Up.push_back(DeeperView(Up.back()));
    EXPECT_EQ(Up[1], 5);
    EXPECT_EQ(Up[44], 91);
    EXPECT_EQ(Up.back(), 91);
    EXPECT_EQ(ShallowerView(3), 1);
    EXPECT_EQ(ShallowerView(11), 9);
    EXPECT_EQ(ShallowerView(9), 1);
    EXPECT_EQ(ShallowerView(1), 1);
}

} // namespace
