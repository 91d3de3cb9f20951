/*
 * Tests the chart page: its start and end date pickers, the status panels it fills, the chart
 * model it builds (points, range, footer, axis), and its controls. The controls are the view radio
 * buttons, series boxes, legend list, depth and colour buttons, copy, save, dragging over the
 * chart, hover tips and the forecast box. The fixture holds 28 days of readings and the shown tank
 * volume and fuel cost, and hands them to the page. The page is then set up in the order
 * SetFirstDates, InitialDateSetup, UpdateChart. Message boxes and file dialogs are recorded, so
 * saving is driven by queued answers.
 */
#include "data/TMapReadings.h"
#include "data/TOutlook.h"
#include "support/TTestSupport.h"
#include "ui/pages/TChartPage.h"
#include "ui/pages/TChartWidget.h"
#include "ui/pages/TStatusPanels.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>

namespace {

// Keeps the last text given to each panel. A panel that was never set has no key, which the tests
// check with count.
class TFakePanels : public TStatusPanels {
public:
    void SetStatusPanel(TStatusPanel Panel, const QString& Text) override { Panels[Panel] = Text; }
    std::map<TStatusPanel, QString> Panels;
};

const qint64 March1 = DayOf(2009, 3, 1);

class ChartPageTest : public ::testing::Test {
protected:
    // Day D has 1000 − 10·D litres and a temperature of 15 + D mod 5, so the last reading, day 27,
    // holds 730 litres. The tank volume is 1200 and the fuel cost 45.
    ChartPageTest() {
        Shown.ShownTankVolume = 1200;
        Shown.ShownFuelCost = 45;
        for (qint64 D = 0; D < 28; ++D)
            Readings.Add(March1 + D, 1000 - 10.0 * double(D), 15 + double(D % 5));
        Page.resize(1041, 458);
        Page.show();
    }
    TDateTime Picked(QDateTimeEdit* Picker) const { return DateTimeFromQDateTime(Picker->dateTime()); }
    // The same three calls in the same order as StartUpTakesTheSpanOfTheReadings makes step by
    // step.
    void StartUp() {
        Page.SetFirstDates();
        Page.InitialDateSetup();
        Page.UpdateChart();
    }

    TMapReadings Readings;
    TShownValues Shown;
    TFakePanels Panels;
    // Readings, Shown and Panels are declared above Page, so they are built before the page that
    // is given them.
    TChartPage Page{Readings, Shown, Panels};
    TRecordingMessageSink Messages;
};

TEST_F(ChartPageTest, StartUpTakesTheSpanOfTheReadings) {
    const TFixedClock Clock(QDateTime(QDate(2010, 6, 15), QTime(15, 30)));
    Page.SetFirstDates();
    // With no readings applied yet, the end picker takes the fixed clock's time and the start
    // picker lies 30 days before it.
    EXPECT_NEAR(Picked(Page.dtEndDate), DateTimeFromQDateTime(QDateTime(QDate(2010, 6, 15), QTime(15, 30))),
                1e-6);
    EXPECT_NEAR(Picked(Page.dtEndDate) - Picked(Page.dtStartDate), 30, 1e-6);
    Page.InitialDateSetup();
    Page.UpdateChart();
    // InitialDateSetup moves the pickers to the readings' span: day 0 to day 27.
    EXPECT_EQ(Picked(Page.dtStartDate), double(March1));
    EXPECT_EQ(Picked(Page.dtEndDate), double(March1 + 27));
    EXPECT_EQ(Panels.Panels[TStatusPanel::DataSpan],
              QStringLiteral("Data available for 1 March 2009 to 28 March 2009"));
    EXPECT_EQ(Panels.Panels[TStatusPanel::ChartNote], QString());
    const TChartModel& M = Page.CurrentChart()->Model();
    EXPECT_EQ(M.Points.size(), 28u);
    // Used 1000 − 730 = 270 litres. Spend 270 × 0.45 = 121.5. CO2 270 × 2.45 = 661.5. The
    // temperatures sum to 5 × 85 + 15 + 16 + 17 = 473, and 473 / 28 ≈ 16.9, which shows as 17.
    EXPECT_EQ(M.Footer,
              QStringList({QStringLiteral("between 1 March and 28 March,2009"),
                           QStringLiteral("Estimated Litres used: 270, Spend: \u00A3121.5, CO2: 661.5, Avg. "
                                          "Room Temp: 17\u00B0C")}));
    EXPECT_EQ(M.LeftAxis.Title, QStringLiteral("Litres in tank"));
}

TEST_F(ChartPageTest, NothingLoadedLeavesTheChartAlone) {
    TMapReadings None;
    TChartPage Empty(None, Shown, Panels);
    Empty.SetFirstDates();
    Empty.InitialDateSetup();
    Empty.UpdateChart();
    // With nothing loaded there is no footer, the axis keeps its other title and the data span
    // panel is never set.
    EXPECT_TRUE(Empty.CurrentChart()->Model().Footer.isEmpty());
    EXPECT_EQ(Empty.CurrentChart()->Model().LeftAxis.Title, QStringLiteral("Heating Oil"));
    EXPECT_EQ(Panels.Panels.count(TStatusPanel::DataSpan), 0u);
}

TEST_F(ChartPageTest, RadioButtonsAndPickersRedraw) {
    StartUp();
    Page.rbCO2->click();
    EXPECT_EQ(Page.CurrentChart()->Model().LeftAxis.Title, QStringLiteral("CO2 (kgs)"));
    Page.rbOilValue->click();
    EXPECT_EQ(Page.CurrentChart()->Model().LeftAxis.Format, QStringLiteral("\u00A3#,##0.###"));
    // Day 0 in the value view: 1000 litres × 0.45 = 450.
    EXPECT_EQ(Page.CurrentChart()->Model().Points[0].Value, 450);
    // The end before the start draws the same range.
    Page.dtEndDate->setDateTime(QDateTimeFromDateTime(double(March1 + 2)));
    Page.dtStartDate->setDateTime(QDateTimeFromDateTime(double(March1 + 5) + 0.75));
    const TChartModel& M = Page.CurrentChart()->Model();
    EXPECT_EQ(M.Range.First, March1 + 2);
    EXPECT_EQ(M.Range.Last, March1 + 6);
}

TEST_F(ChartPageTest, SeriesBoxesHideTheLegendAndItsList) {
    StartUp();
    const TChartModel& M = Page.CurrentChart()->Model();
    // Unticking a series hides the legend along with its label and list, and ticking it again
    // brings them back.
    Page.chkShowTemperature->click();
    EXPECT_FALSE(M.ShowTemperature);
    EXPECT_FALSE(M.LegendVisible);
    EXPECT_TRUE(Page.lblLegendPos->isHidden());
    EXPECT_TRUE(Page.cmbLegend->isHidden());
    Page.chkShowTemperature->click();
    EXPECT_TRUE(M.ShowTemperature);
    EXPECT_TRUE(M.LegendVisible);
    EXPECT_FALSE(Page.lblLegendPos->isHidden());
    EXPECT_FALSE(Page.cmbLegend->isHidden());
    Page.chkShowHeatingOil->click();
    EXPECT_FALSE(M.ShowOil);
    EXPECT_FALSE(M.LegendVisible);
}

TEST_F(ChartPageTest, HideKeepsTheListVisible) {
    StartUp();
    const TChartModel& M = Page.CurrentChart()->Model();
    // Hide turns the legend off but keeps the last position and leaves the list visible. Ticking a
    // series back makes the legend visible again while the list still reads Hide.
    Page.cmbLegend->setCurrentText(QStringLiteral("Top"));
    EXPECT_EQ(M.LegendPosition, TLegendPosition::Top);
    Page.cmbLegend->setCurrentText(QStringLiteral("Hide"));
    EXPECT_FALSE(M.LegendVisible);
    EXPECT_EQ(M.LegendPosition, TLegendPosition::Top);
    EXPECT_FALSE(Page.cmbLegend->isHidden());
    Page.chkShowHeatingOil->click();
    Page.chkShowHeatingOil->click();
    EXPECT_TRUE(M.LegendVisible);
    EXPECT_EQ(Page.cmbLegend->currentText(), QStringLiteral("Hide"));
}

TEST_F(ChartPageTest, DepthAndColourButtons) {
    const TChartModel& M = Page.CurrentChart()->Model();
    // The depth starts at 3 and each ToolButton7 click adds 2. Sixty more clicks from 5 would
    // reach 125, but it stops at 91. ToolButton8 takes 2 off.
    EXPECT_EQ(M.DepthPercent, 3);
    Page.ToolButton7->click();
    EXPECT_EQ(M.DepthPercent, 5);
    for (int I = 0; I < 60; ++I)
        Page.ToolButton7->click();
    EXPECT_EQ(M.DepthPercent, 91);
    Page.ToolButton8->click();
    EXPECT_EQ(M.DepthPercent, 89);
    // One button switches monochrome and gradient together.
    Page.ColorBtn->click();
    EXPECT_TRUE(M.Monochrome);
    EXPECT_TRUE(M.Gradient);
    Page.ColorBtn->click();
    EXPECT_FALSE(M.Monochrome);
    EXPECT_FALSE(M.Gradient);
}

TEST_F(ChartPageTest, CopyPutsThePictureOnTheClipboard) {
    StartUp();
    QGuiApplication::clipboard()->clear();
    Page.CopyChartBtn->click();
    // The copied image has the chart widget's own size.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), Page.CurrentChart()->size());
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Information);
    EXPECT_TRUE(Messages.Messages[0].Text.startsWith(
        QStringLiteral("The image of the chart has now being copied \r\n")));
}

TEST_F(ChartPageTest, SaveWritesBitmapOrPngAndCancelSaysSo) {
    StartUp();
    QTemporaryDir Dir;
    TRecordingFileDialogSink Dialogs;
    // No answer is queued, so the dialog counts as cancelled and the page says the chart was not
    // saved.
    Page.SaveChartBtn->click();
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Title, QStringLiteral("Save Chart"));
    EXPECT_EQ(Dialogs.Requests[0].Filters,
              QStringList({QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("PNG images (*.png)")}));
    EXPECT_EQ(Dialogs.Requests[0].FileName, QStringLiteral("chart"));
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Text, QStringLiteral("Chart was not saved."));

    const struct {
        QString Name;
        int Filter;
        QString Written;
        QByteArray Format;
    } Cases[] = {{QStringLiteral("a"), 0, QStringLiteral("a.bmp"), "bmp"},
                 {QStringLiteral("b"), 1, QStringLiteral("b.png"), "png"},
                 {QStringLiteral("c.png"), 0, QStringLiteral("c.png"), "png"}};
    // A name without an extension gets the chosen filter's extension. A name ending in .png is
    // written as PNG even with the bitmap filter chosen. Success adds no message, so the count
    // stays at the one from the cancel.
    for (const auto& C : Cases) {
        Dialogs.Answers.push_back({Dir.filePath(C.Name), C.Filter});
        Page.SaveChartBtn->click();
        QImageReader Reader(Dir.filePath(C.Written));
        EXPECT_EQ(Reader.format(), C.Format) << C.Written.toStdString();
        EXPECT_EQ(Reader.size(), Page.CurrentChart()->size());
    }
    EXPECT_EQ(Messages.Messages.size(), 1);
    // A folder that is not there: an error, and nothing written.
    Dialogs.Answers.push_back({Dir.filePath(QStringLiteral("missing/d.bmp")), 0});
    Page.SaveChartBtn->click();
    ASSERT_EQ(Messages.Messages.size(), 2);
    EXPECT_EQ(Messages.Messages[1].Kind, TMessageKind::Error);
}

TEST_F(ChartPageTest, DraggingSetsTheRangeAndAllDataResetsIt) {
    StartUp();
    TChartWidget* Chart = Page.CurrentChart();
    const TChartGeometry G = Chart->Geometry();
    const auto XOf = [&](qint64 Day) { return int(G.Days.ToPixel(double(Day))); };
    const int Y = int(G.Front.center().y());
    const auto Send = [&](QEvent::Type Type, int X, Qt::MouseButtons Buttons) {
        QMouseEvent E(Type, QPointF(X, Y), Chart->mapToGlobal(QPointF(X, Y)), Qt::LeftButton, Buttons,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(Chart, &E);
    };
    // Press on day 20, drag through day 12, release on day 10. The range runs from the earlier to
    // the later day, 10 to 20, which holds 11 daily points.
    Send(QEvent::MouseButtonPress, XOf(March1 + 20), Qt::LeftButton);
    Send(QEvent::MouseMove, XOf(March1 + 12), Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, XOf(March1 + 10), Qt::NoButton);
    EXPECT_EQ(Picked(Page.dtStartDate), double(March1 + 10));
    EXPECT_EQ(Picked(Page.dtEndDate), double(March1 + 20));
    EXPECT_EQ(Chart->Model().Points.size(), 11u);
    // All data puts the range back to the readings' full span.
    Page.AllDataBtn->click();
    EXPECT_EQ(Chart->Model().Range.First, March1);
    EXPECT_EQ(Chart->Model().Range.Last, March1 + 27);
}

TEST_F(ChartPageTest, HoverTellsAboutTheDay) {
    StartUp();
    TChartWidget* Chart = Page.CurrentChart();
    const TChartGeometry G = Chart->Geometry();
    // Day 2 holds 1000 − 20 = 980 litres and 15 + 2 = 17°C, and the cost of 45 shows as 0.45 per
    // litre.
    const QString Tip =
        Chart->TipAt(QPoint(int(G.Days.ToPixel(double(March1 + 2))), int(G.Front.center().y())));
    EXPECT_EQ(Tip, QStringLiteral(
                       "Tuesday, 3 March 2009\nOil: 980 litres\nRoom temperature: 17\u00B0C\nFuel price: "
                       "\u00A30.45 per litre"));
    // A point outside the plot gives no tip.
    EXPECT_EQ(Chart->TipAt(QPoint(2, 2)), QString());
    // The value view tells the price its bars were worked out with, also after another
    // download's price was shown.
    Page.rbOilValue->click();
    // The shown cost changes after the value view was drawn, yet the tip keeps the 0.45 the bars
    // used: 1000 × 0.45 = 450.
    Shown.ShownFuelCost = 60;
    const TChartGeometry GV = Chart->Geometry();
    const QString ValueTip =
        Chart->TipAt(QPoint(int(GV.Days.ToPixel(double(March1))), int(GV.Front.center().y())));
    EXPECT_TRUE(
        ValueTip.contains(QStringLiteral("\nOil: 1,000 litres\nValue: \u00A3450 at \u00A30.45 per litre\n")))
        << ValueTip.toStdString();
}

// The outlook's forecast drawn beyond the readings while ticked, and told by hovering.
TEST_F(ChartPageTest, ShowForecastStretchesTheChartAndTellsTheExpectedLitres) {
    StartUp();
    // The same 28 days for the outlook, with a tank of 1200 and a cost of 45.
    std::vector<TOutlookReading> History;
    for (qint64 D = 0; D < 28; ++D)
        History.push_back({DateFromDateTime(double(March1 + D)), 1000 - 10.0 * double(D), 15, 45});
    const TOutlook Outlook(History, 1200, 45);
    Page.SetForecast(ChartForecastOf(Outlook));
    // The alert's date becomes day 9, the tenth day of the readings.
    Page.SetAlertDays({QDate(2009, 3, 10)});
    TChartWidget* Chart = Page.CurrentChart();
    EXPECT_EQ(Chart->Model().AlertDays, std::vector<qint64>{March1 + 9});
    // Before the box is ticked, the axis ends half a day after the last reading, at the plot's
    // right edge.
    EXPECT_EQ(Chart->Geometry().Days.ToPixel(double(March1 + 27) + 0.5), Chart->Geometry().Front.right());

    ASSERT_NE(Page.chkShowForecast, nullptr);
    EXPECT_EQ(Page.chkShowForecast->text(), QStringLiteral("Show forecast"));
    EXPECT_FALSE(Page.chkShowForecast->isChecked());
    Page.chkShowForecast->click();
    ASSERT_TRUE(Chart->Model().ShowForecast);
    // 730 litres left at 10 a day: empty about 73 days after the last reading.
    const TChartGeometry G = Chart->Geometry();
    const qint64 Last = ChartForecastOf(Outlook).LastDay();
    // 730 litres at 10 a day runs out about 73 days after day 27.
    EXPECT_NEAR(double(Last), double(March1 + 27 + 73), 1);
    EXPECT_EQ(DrawnRange(Chart->Model()).Last, Last);
    EXPECT_NEAR(G.Days.ToPixel(double(Last) + 0.5), G.Front.right(), 1e-6);
    const int Y = int(G.Left.ToPixel(400));
    // Thirty days after the last reading: 730 − 30 × 10 = 430 litres.
    EXPECT_TRUE(Chart->TipAt(QPoint(int(G.Days.ToPixel(double(March1 + 27 + 30))), Y))
                    .startsWith(QStringLiteral("Expected 27 April 2009: 430 litres")));
    // The readings' own tips stay as they were.
    EXPECT_TRUE(Chart->TipAt(QPoint(int(G.Days.ToPixel(double(March1 + 2))), Y)).contains("980 litres"));

    // In the value view the forecast is not drawn, and the axis ends at the range.
    Page.rbOilValue->click();
    // The box is still ticked, yet the value view draws no forecast, so the right edge belongs to
    // the last reading's day.
    EXPECT_EQ(DrawnRange(Chart->Model()).Last, March1 + 27);
    EXPECT_TRUE(Chart->TipAt(QPoint(int(Chart->Geometry().Front.right() - 2), Y)).contains("28 March 2009"));
    Page.rbOilLitres->click();
    Page.chkShowForecast->click();
    EXPECT_FALSE(Chart->Model().ShowForecast);
    EXPECT_EQ(DrawnRange(Chart->Model()).Last, March1 + 27);
}

// A monitor set up afresh: loaded, yet without readings. The range still gets its axis
// and the footer of a range without readings.
TEST_F(ChartPageTest, ADownloadWithoutReadingsShowsAnEmptyRange) {
    // Loaded with no readings: the range, the zero footer and the axis maximum from the tank
    // volume are still set, and the data span panel is not.
    TMapReadings Fresh;
    Fresh.Loaded = true;
    TChartPage Page2(Fresh, Shown, Panels);
    Page2.SetFirstDates();
    Page2.InitialDateSetup();
    Page2.UpdateChart();
    const TChartModel& M = Page2.CurrentChart()->Model();
    EXPECT_TRUE(M.HasRange);
    EXPECT_TRUE(M.Points.empty());
    ASSERT_EQ(M.Footer.size(), 2);
    EXPECT_EQ(M.Footer[1],
              QStringLiteral("Estimated Litres used: 0, Spend: \u00A30, CO2: 0, Avg. Room Temp: 0\u00B0C"));
    EXPECT_EQ(M.LeftAxis.Title, QStringLiteral("Litres in tank"));
    EXPECT_EQ(M.LeftAxis.Maximum, 1200);
    EXPECT_EQ(Panels.Panels.count(TStatusPanel::DataSpan), 0u);
}

// The file's first bytes, not its name, say what it is.
QByteArray MagicOf(const QString& Path) {
    // Reads the first 4 bytes, or returns an empty array when the file cannot be opened.
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.read(4) : QByteArray();
}

TEST_F(ChartPageTest, APictureIsWhatItsNameSays) {
    StartUp();
    QTemporaryDir Dir;
    TRecordingFileDialogSink Dialogs;
    const struct {
        QString Name;
        int Filter;
        QString Written;
        QByteArray Magic;
    } Cases[] = {{QStringLiteral("plain"), 1, QStringLiteral("plain.png"), QByteArray("\x89PNG", 4)},
                 {QStringLiteral("plain"), 0, QStringLiteral("plain.bmp"), QByteArray("BM")},
                 {QStringLiteral("my.chart"), 1, QStringLiteral("my.chart.png"), QByteArray("\x89PNG", 4)},
                 {QStringLiteral("shot.BMP"), 1, QStringLiteral("shot.BMP"), QByteArray("BM")}};
    // A .BMP name in any letter case keeps its name and is written as a bitmap whatever the
    // filter. An unknown extension such as .chart gets the chosen filter's extension appended.
    for (const auto& C : Cases) {
        Dialogs.Answers.push_back({Dir.filePath(C.Name), C.Filter});
        Page.SaveChartBtn->click();
        EXPECT_TRUE(MagicOf(Dir.filePath(C.Written)).startsWith(C.Magic)) << C.Written.toStdString();
    }
    // A dialog adds a default extension whatever the filter: none is asked for.
    EXPECT_TRUE(Dialogs.Requests[0].DefaultExtension.isEmpty());
    EXPECT_TRUE(Messages.Messages.isEmpty());
}

} // namespace
