// Painting a ten-year chart against the floor of painting one plain rectangle per day
// into the same picture, and the statistics pass over the same range.
#include "tests/data/TMapReadings.h"
#include "ui/chart/TChartPainter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <functional>

namespace {

// Ten years of days, one reading each.
constexpr int Days = 3650;

double MillisecondsPerRun(int Runs, const std::function<void()>& Work) {
    // The warm-up run is not timed; the result is milliseconds averaged over Runs timed calls.
    Work(); // warm up fonts and caches
    QElapsedTimer Timer;
    Timer.start();
    for (int I = 0; I < Runs; ++I)
        Work();
    return double(Timer.nsecsElapsed()) / 1e6 / Runs;
}

} // namespace

int main(int argc, char** argv) {
    // When neither a display nor a platform is chosen, the offscreen platform lets the benchmark
    // run headless.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    // An argument that is not a number gives atoi 0, which becomes one run; with no argument there
    // are 50 runs.
    const int Runs = argc > 1 ? std::max(1, atoi(argv[1])) : 50;

    const qint64 First = DayOf(2010, 1, 1);
    TMapReadings Readings;
    // The second value stays between 271 and 1270, never above the shown tank volume of 1270. The
    // third value cycles through 12 to 24.
    for (qint64 D = 0; D < Days; ++D)
        Readings.Add(First + D, 1270 - double((D * 7) % 1000), 12 + double(D % 13), 45);
    TShownValues Shown;
    Shown.ShownTankVolume = 1270;
    Shown.ShownFuelCost = 45;
    const TDayRange Range{First, First + Days - 1};

    TChartStatistics Statistics;
    const double StatsMs = MillisecondsPerRun(
        Runs, [&] { Statistics = ComputeChartStatistics(Readings, Range, TChartView::Litres, Shown); });
    TChartModel Model;
    // The model is built once, outside the timings, so the chart timing covers painting alone.
    ApplyStatistics(Model, Statistics, Shown);

    QImage Image(DefaultChartWidth, DefaultChartHeight, QImage::Format_RGB32);
    const double ChartMs = MillisecondsPerRun(Runs, [&] {
        QPainter P(&Image);
        TChartPainter(Model).Paint(P, Image.rect());
    });
    const double FloorMs = MillisecondsPerRun(Runs, [&] {
        QPainter P(&Image);
        P.fillRect(Image.rect(), Qt::white);
        const double Width = double(Image.width()) / Days;
        // Each day's rectangle is at least one pixel wide and its top cycles over 200 pixels, so
        // the floor draws as many shapes as the chart has days.
        for (int D = 0; D < Days; ++D)
            P.fillRect(QRectF(D * Width, 50 + D % 200, std::max(1.0, Width), 200), Qt::blue);
    });
    std::printf("chart of %d days at %dx%d: %.3f ms a picture\n", Days, DefaultChartWidth, DefaultChartHeight,
                ChartMs);
    std::printf("floor (%d plain rectangles): %.3f ms\n", Days, FloorMs);
    // The goal is only printed; the exit code is 0 whatever the ratio.
    std::printf("ratio: %.2f (goal: at most 3)\n", ChartMs / FloorMs);
    std::printf("statistics over %d days: %.3f ms\n", Days, StatsMs);
    return 0;
}
