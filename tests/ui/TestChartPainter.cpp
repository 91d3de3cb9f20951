#include "data/TMapReadings.h"
#include "ui/chart/TChartPainter.h"
#include "ui/chart/TChartStyle.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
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

// The middle of the oil's bar of a day.
double BarCentre(const TChartGeometry& G, const TChartModel&, qint64 Day) {
    return (G.OilBar(Day).Left + G.OilBar(Day).Right) / 2;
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
            const double T = (G.TemperatureBar(First + 2).Left + G.TemperatureBar(First + 2).Right) / 2;
            EXPECT_GT(T, X);
            EXPECT_EQ(At(Image, T, G.Right.ToPixel(9)), TemperatureBarColour.rgb());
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

// Months or years of daily readings, the oil between 300 and 1199 litres of a
// 1200-litre tank, the room between 6 and 18 degrees with the seasons.
TChartModel Years(qint64 Days) {
    TChartModel M;
    M.HasRange = true;
    M.Range = {First, First + Days - 1};
    M.LeftAxis = LeftAxisSetup(TChartView::Litres, TShownValues{QString(), 0, 1200});
    for (qint64 D = 0; D < Days; ++D)
        M.Points.push_back(
            {First + D, 300 + double((D * 37) % 900), 12 + 6 * std::sin(double(D) / 58.1), 0, 0});
    return M;
}

int CountColour(const QImage& Image, const QRectF& Area, QRgb Colour) {
    int Count = 0;
    for (int Y = int(Area.top()); Y < int(Area.bottom()); ++Y)
        for (int X = int(Area.left()); X < int(Area.right()); ++X)
            Count += Image.pixel(X, Y) == Colour ? 1 : 0;
    return Count;
}

// Over long ranges the temperature is a line in front of the oil: it must not wall the
// oil in, and the oil's shape stays whole below it.
TEST(ChartPainter, TheOilStaysReadableOverYears) {
    for (const qint64 Days : {180, 365, 3650}) {
        const TChartModel M = Years(Days);
        const QImage Image = RenderChart(M, Size);
        const TChartGeometry G = TChartPainter(M).Layout(Image.rect());
        ASSERT_TRUE(G.Thin) << Days;
        const int Red = CountColour(Image, G.Front, TemperatureColour.rgb());
        const int Blue = CountColour(Image, G.Front, OilColour.rgb());
        // A line two pixels wide following the seasons, never a filled area: nothing red
        // below the coldest day nor above the warmest.
        EXPECT_LT(Red, int(G.Front.width()) * 10) << Days;
        const double Warmest = G.Right.ToPixel(18) - 3;
        const double Coldest = G.Right.ToPixel(6) + 3;
        EXPECT_EQ(CountColour(Image,
                              QRectF(G.Front.left(), Coldest, G.Front.width(), G.Front.bottom() - Coldest),
                              TemperatureColour.rgb()),
                  0)
            << Days;
        EXPECT_EQ(CountColour(Image,
                              QRectF(G.Front.left(), G.Front.top(), G.Front.width(), Warmest - G.Front.top()),
                              TemperatureColour.rgb()),
                  0)
            << Days;
        EXPECT_GT(Blue, int(G.Front.width() * G.Front.height() * 0.25)) << Days;
        // The oil's lowest 300 litres are whole in every column.
        const int Y = int(G.Left.ToPixel(150));
        for (int X = int(G.Front.left()) + 1; X < int(G.Front.right()) - 1; ++X)
            ASSERT_EQ(Image.pixel(X, Y), OilColour.rgb()) << Days << " " << X;
        // The line stands where the room's temperatures are.
        const int LineTop = TopOf(Image, int(G.Front.center().x()), TemperatureColour.rgb());
        EXPECT_GE(LineTop, G.Right.ToPixel(18) - 3) << Days;
        EXPECT_LE(LineTop, G.Right.ToPixel(6) + 3) << Days;
    }
}

// Where bars stand apart, the oil's is never the narrower one.
TEST(ChartPainter, OilBarsAreAtLeastAsWideAsTemperatureBars) {
    int Checked = 0;
    for (const qint64 Days : {7, 31, 62, 90})
        for (const int Width : {600, 900, 1400}) {
            const TChartModel M = Years(Days);
            const QImage Image = RenderChart(M, QSize(Width, 420));
            const TChartGeometry G = TChartPainter(M).Layout(Image.rect());
            if (G.Thin) // a line over columns: the test above
                continue;
            ++Checked;
            const int Y = int(G.Front.bottom()) - 2;
            for (qint64 D = M.Range.First; D <= M.Range.Last; ++D) {
                const TBarSpan Oil = G.OilBar(D);
                const TBarSpan Room = G.TemperatureBar(D);
                int OilPixels = 0;
                int RoomPixels = 0;
                for (int X = int(Oil.Left) - 2; X < int(Room.Right) + 2; ++X) {
                    OilPixels += Image.pixel(X, Y) == OilColour.rgb() ? 1 : 0;
                    RoomPixels += Image.pixel(X, Y) == TemperatureBarColour.rgb() ? 1 : 0;
                }
                ASSERT_GT(RoomPixels, 0) << Days << " " << Width << " " << D;
                ASSERT_GE(OilPixels, RoomPixels) << Days << " " << Width << " " << D;
            }
        }
    EXPECT_GE(Checked, 10);
}

// In black and white the two series, and their legend symbols, keep greys far apart.
TEST(ChartPainter, BlackAndWhiteKeepsTheSeriesApart) {
    for (const qint64 Days : {10, 3650}) {
        TChartModel M = Days == 10 ? TenDays(true) : Years(Days);
        M.LegendVisible = true;
        M.Monochrome = true;
        const QImage Image = RenderChart(M, Size);
        const TChartGeometry G = TChartPainter(M).Layout(Image.rect());
        const auto Grey = [&](double X, double Y) { return qGray(Image.pixel(int(X), int(Y))); };
        const double EntryHeight = QFontMetricsF(ChartStyle::TextFont()).height() + 4;
        const double SymbolX = G.LegendBox.left() + 6 + 6;
        const double SymbolY = G.LegendBox.top() + 4 + EntryHeight / 2;
        const int OilSymbol = Grey(SymbolX, SymbolY);
        const int RoomSymbol = Grey(SymbolX, SymbolY + EntryHeight);
        EXPECT_GE(std::abs(OilSymbol - RoomSymbol), 100) << Days;
        // The series themselves are drawn in the greys of their symbols.
        const double OilX = BarCentre(G, M, First + 2);
        EXPECT_EQ(Grey(OilX, G.Left.ToPixel(100)), OilSymbol) << Days;
        if (!G.Thin)
            EXPECT_EQ(Grey((G.TemperatureBar(First + 2).Left + G.TemperatureBar(First + 2).Right) / 2,
                           G.Right.ToPixel(2)),
                      RoomSymbol);
        else
            EXPECT_GT(CountColour(Image, G.Front, QColor(RoomSymbol, RoomSymbol, RoomSymbol).rgb()),
                      int(G.Front.width()) / 2);
    }
}

// Deliveries over ten years: pointers that would overlap are drawn once, so they never
// pile into a band, and every delivery keeps a pointer near it.
TEST(ChartPainter, DeliveryPointersDoNotPileUp) {
    TChartModel M = Years(3650);
    for (qint64 D = 5; D < 3650; D += 20)
        M.MarkedDays.push_back(First + D);
    const QImage Image = RenderChart(M, Size);
    const TChartGeometry G = TChartPainter(M).Layout(Image.rect());
    const std::vector<double> At = MarkPositions(M, G);
    ASSERT_GT(At.size(), 10u);
    for (size_t I = 1; I < At.size(); ++I)
        ASSERT_GE(At[I] - At[I - 1], 2 * ChartStyle::MarkHalfWidth) << I;
    for (const qint64 Day : M.MarkedDays) {
        const double X = G.Days.ToPixel(double(Day));
        const auto Near = std::find_if(At.begin(), At.end(), [&](double P) { return std::abs(P - X) <= 16; });
        ASSERT_NE(Near, At.end()) << Day;
    }
    // Along the row through the pointers, marked runs stay short, with gaps between.
    const int Y = int(G.Front.top()) + 3;
    int Run = 0;
    int Longest = 0;
    for (int X = int(G.Front.left()); X < int(G.Front.right()); ++X) {
        Run = Image.pixel(X, Y) == MarkColour.rgb() ? Run + 1 : 0;
        Longest = std::max(Longest, Run);
    }
    EXPECT_GT(Longest, 0);
    EXPECT_LE(Longest, int(2 * ChartStyle::MarkHalfWidth));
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
