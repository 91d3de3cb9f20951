#include "data/TMapReadings.h"
#include "ui/chart/TChartForecast.h"
#include "ui/chart/TChartPainter.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const qint64 First = DayOf(2009, 3, 1);
const QSize Size(900, 420);

// Ten days of readings falling from 1000 litres, then twenty forecast days falling 40 a
// day with a range widening 5 litres a day each side, the reserve at 300 litres.
TChartModel WithForecast(bool Shown) {
    TChartModel M;
    M.HasRange = true;
    M.Range = {First, First + 9};
    M.LeftAxis = LeftAxisSetup(TChartView::Litres, TShownValues{QString(), 0, 1200});
    M.ShowTemperature = false;
    M.LegendVisible = false;
    for (qint64 D = 0; D < 10; ++D)
        M.Points.push_back({First + D, 1000 - 20.0 * double(D), 18, 0, 45});
    M.Forecast.StartDay = First + 9;
    M.Forecast.StartLitres = 820;
    for (qint64 D = 1; D <= 20; ++D) {
        const double Litres = std::max(0.0, 820 - 40.0 * double(D));
        M.Forecast.Days.push_back(
            {First + 9 + D, Litres, std::max(0.0, Litres - 5.0 * double(D)), Litres + 5.0 * double(D)});
    }
    M.Forecast.ReserveLitres = 300;
    M.Forecast.ReorderDay = First + 22;
    M.Forecast.EmptyDay = First + 29;
    M.ShowForecast = Shown;
    return M;
}

int CountColour(const QImage& Image, const QRectF& Area, QRgb Colour) {
    int Count = 0;
    for (int Y = int(Area.top()); Y < int(Area.bottom()); ++Y)
        for (int X = int(Area.left()); X < int(Area.right()); ++X)
            Count += Image.pixel(X, Y) == Colour ? 1 : 0;
    return Count;
}

// The pixels of a column between two values of the left axis.
QRectF Column(const TChartGeometry& G, qint64 Day, double Low, double High) {
    const double X = G.Days.ToPixel(double(Day));
    return {X - 2, G.Left.ToPixel(High), 5, G.Left.ToPixel(Low) - G.Left.ToPixel(High)};
}

} // namespace

TEST(ChartForecast, TheDateAxisReachesTheLatestDayOnlyWhileShown) {
    TChartForecast F;
    F.StartDay = 100;
    F.Days = {{101, 50, 40, 60}, {102, 10, 0, 30}};
    F.EmptyDay = 104; // the latest empty day lies beyond the series' last day
    struct TCase {
        const char* Name;
        TDayRange Picked;
        bool Shown;
        qint64 Last;
    } Cases[] = {
        {"shown, up to the last reading", {50, 100}, true, 104},
        {"shown, past the last reading", {50, 110}, true, 110},
        {"not shown", {50, 100}, false, 100},
        {"shown over an earlier range", {50, 90}, true, 90},
    };
    for (const TCase& C : Cases) {
        const TDayRange R = DrawnRange(C.Picked, F, C.Shown);
        EXPECT_EQ(R.First, C.Picked.First) << C.Name;
        EXPECT_EQ(R.Last, C.Last) << C.Name;
    }
    EXPECT_EQ(DrawnRange({50, 100}, TChartForecast{}, true).Last, 100);

    // The model shows it in the litres view with the oil shown only.
    TChartModel M = WithForecast(true);
    EXPECT_EQ(DrawnRange(M).Last, First + 29);
    for (const TChartView View : {TChartView::Value, TChartView::Co2}) {
        M.View = View;
        EXPECT_FALSE(ForecastShown(M));
        EXPECT_EQ(DrawnRange(M).Last, First + 9);
    }
    M.View = TChartView::Litres;
    M.ShowOil = false;
    EXPECT_FALSE(ForecastShown(M));
    // A range ending before the last reading shows none of it, not even the reserve.
    M.ShowOil = true;
    M.Range.Last = First + 8;
    EXPECT_FALSE(ForecastShown(M));
}

TEST(ChartForecast, FromTheOutlooksForecast) {
    TForecast F;
    F.Expected = {{QDate(2026, 3, 2), 90, 100, 80}, {QDate(2026, 3, 3), 40, 30, 55}};
    F.EmptyDate = QDate(2026, 3, 4);
    F.ReorderDate = QDate(2026, 3, 2);
    const qint64 March1 = DayOf(2026, 3, 1);
    const TChartForecast C = ChartForecastFrom(F, March1, 130, 0);
    ASSERT_EQ(C.Days.size(), 2u);
    EXPECT_EQ(C.StartDay, March1);
    EXPECT_EQ(C.StartLitres, 130);
    EXPECT_EQ(C.Days[0].Day, March1 + 1);
    // Low is always the smaller side, whichever way round it came.
    EXPECT_EQ(C.Days[0].Low, 80);
    EXPECT_EQ(C.Days[0].High, 100);
    EXPECT_EQ(C.Days[1].Low, 30);
    EXPECT_EQ(C.EmptyDay, March1 + 3);
    EXPECT_EQ(C.ReorderDay, March1 + 1);
    EXPECT_FALSE(C.ReserveLitres.has_value()); // no tank volume, no reserve
    EXPECT_EQ(C.LastDay(), March1 + 3);
    // The axis reaches the latest empty day however far the series went.
    F.EmptyLatest = QDate(2026, 3, 9);
    EXPECT_EQ(ChartForecastFrom(F, March1, 130, 0).LastDay(), March1 + 8);
    EXPECT_TRUE(ChartForecastFrom(TForecast{}, March1, 130, 300).IsEmpty());

    ASSERT_NE(ForecastDayAt(C, March1 + 2), nullptr);
    EXPECT_EQ(ForecastDayAt(C, March1 + 2)->Litres, 40);
    EXPECT_EQ(ForecastDayAt(C, March1), nullptr);
    EXPECT_EQ(ForecastDayAt(C, March1 + 3), nullptr);
    const QLocale English(QLocale::English, QLocale::UnitedKingdom);
    EXPECT_EQ(ForecastTipText(C.Days[1], English),
              QStringLiteral("Expected 3 March 2026: 40 litres (30 to 55)"));
    EXPECT_EQ(ForecastTipText({March1, 12.4, 12, 12.2}, English),
              QStringLiteral("Expected 1 March 2026: 12 litres"));

    const std::vector<TLossAlert> Alerts{{QDate(2026, 1, 5), TLossKind::Sudden, 250, {}, {}},
                                         {QDate(2026, 2, 20), TLossKind::Steady, 90, {}, {}}};
    EXPECT_EQ(DayNumbers(AlertDates(Alerts)), (std::vector<qint64>{DayOf(2026, 1, 5), DayOf(2026, 2, 20)}));
}

TEST(ChartForecast, TheLineStartsAtTheLastReadingAndTheBandHoldsIt) {
    const TChartModel M = WithForecast(true);
    const TChartGeometry G = TChartPainter(M).Layout(QRect(QPoint(0, 0), Size));
    const TForecastPolygons P = ForecastPolygons(M.Forecast, G);
    ASSERT_EQ(P.Line.size(), 21);
    ASSERT_EQ(P.Band.size(), 41);
    EXPECT_DOUBLE_EQ(P.Line.front().x(), G.Days.ToPixel(double(First + 9)));
    EXPECT_DOUBLE_EQ(P.Line.front().y(), G.Left.ToPixel(820));
    for (int I = 1; I < P.Line.size(); ++I) {
        // Along the band: the high side above the line, the low side below it (y grows down).
        EXPECT_LE(P.Band[I].y(), P.Line[I].y());
        EXPECT_GE(P.Band[P.Band.size() - I].y(), P.Line[I].y());
        EXPECT_DOUBLE_EQ(P.Band[I].x(), P.Line[I].x());
    }
    // The axis stretched to the empty day: it lies inside the plot.
    EXPECT_LT(G.Days.ToPixel(double(First + 29)), G.Front.right());
    EXPECT_GT(G.Days.ToPixel(double(First + 29)), G.Days.ToPixel(double(First + 9)) + 200);
}

TEST(ChartForecast, PaintedBeyondTheBarsOnlyWhenTicked) {
    for (const bool Monochrome : {false, true}) {
        TChartModel M = WithForecast(true);
        M.Monochrome = Monochrome;
        const QImage Image = RenderChart(M, Size);
        // Pictures for a look by eye when TOLVIK_GRAB_DIR names a folder.
        if (const QString Folder = qEnvironmentVariable("TOLVIK_GRAB_DIR"); !Folder.isEmpty())
            Image.save(Folder +
                       (Monochrome ? QStringLiteral("/forecast-mono.png") : QStringLiteral("/forecast.png")));
        const TChartGeometry G = TChartPainter(M).Layout(Image.rect());
        const QRgb Line = (Monochrome ? OilGrey : OilColour).rgb();
        // The dashed line crosses the columns of a few forecast days at their litres.
        int Crossed = 0;
        for (qint64 D = 11; D <= 18; ++D)
            Crossed += CountColour(Image,
                                   Column(G, First + D, 820 - 40.0 * double(D - 9) - 25,
                                          820 - 40.0 * double(D - 9) + 25),
                                   Line) > 0;
        EXPECT_GE(Crossed, 5) << Monochrome;
        // The band is neither the wall's white nor the line: its own ink, or a hatching.
        const QRectF Band = Column(G, First + 25, 0, 140);
        const int White = CountColour(Image, Band, Qt::white);
        EXPECT_LT(White, int(Band.width() * Band.height() * 0.9)) << Monochrome;
        // The reserve's dash-dot line runs across the readings' days as well.
        const double Reserve = G.Left.ToPixel(300);
        EXPECT_NE(Image.pixel(int(G.Days.ToPixel(double(First + 2))), int(std::round(Reserve))),
                  Image.pixel(int(G.Days.ToPixel(double(First + 2))), int(std::round(Reserve)) + 4))
            << Monochrome;
    }
    // Unticked, the chart ends at the range and nothing is drawn beyond the bars.
    const TChartModel Off = WithForecast(false);
    const QImage Image = RenderChart(Off, Size);
    const TChartGeometry G = TChartPainter(Off).Layout(Image.rect());
    EXPECT_NEAR(G.Days.ToPixel(double(First + 9) + 0.5), G.Front.right(), 1e-6);
}

TEST(ChartForecast, OrderAndEmptyDaysAreMarkedAndLabelled) {
    const TChartModel M = WithForecast(true);
    const QImage Image = RenderChart(M, Size);
    const TChartGeometry G = TChartPainter(M).Layout(Image.rect());
    // The empty day's upright line, low in the plot where no label stands.
    const int EmptyX = int(std::round(G.Days.ToPixel(double(First + 29))));
    const int Y = int(G.Front.bottom() - 30);
    EXPECT_EQ(Image.pixel(EmptyX, Y), AlertColour.rgb());
    // The reorder day's dotted line: some of its pixels are dark green, not all.
    const int OrderX = int(std::round(G.Days.ToPixel(double(First + 22))));
    const int Green =
        CountColour(Image, QRectF(OrderX, G.Front.top() + 60, 1, 80), QColor(23, 119, 68).rgb());
    EXPECT_GT(Green, 20);
    EXPECT_LT(Green, 80);
}

// Over years a day is less than a pixel: the empty day, the last one drawn, is still marked.
TEST(ChartForecast, TheEmptyDayIsMarkedOverYears) {
    TChartModel M = WithForecast(true);
    M.Range.First = First - 800;
    const QImage Image = RenderChart(M, Size);
    const TChartGeometry G = TChartPainter(M).Layout(Image.rect());
    ASSERT_LT(G.Days.PixelsPerUnit(), 1);
    EXPECT_GT(
        CountColour(Image, QRectF(G.Front.right() - 2, G.Front.bottom() - 40, 2, 20), AlertColour.rgb()), 0);
}

TEST(ChartForecast, AlertsAreMarkedAtTheirDayWithinTheRange) {
    TChartModel M = WithForecast(false);
    M.AlertDays = {First + 4, First + 40};
    const QImage Image = RenderChart(M, Size);
    const TChartGeometry G = TChartPainter(M).Layout(Image.rect());
    EXPECT_EQ(Image.pixel(int(G.Days.ToPixel(double(First + 4))), int(G.Front.top() + 18)),
              AlertColour.rgb());
    EXPECT_EQ(MarkPositions(M.AlertDays, M, G).size(), 1u);
    EXPECT_NE(Image.pixel(int(G.Days.ToPixel(double(First + 7))), int(G.Front.top() + 18)),
              AlertColour.rgb());
}
