/*
 * Checks the outlook panel, built over a temporary config.ini and outdoor.csv and fed a fixed run
 * of readings through SetHistory. The fixture fixes the clock at 13 March 2026, seeds the config
 * with a port entry and loads the settings before the panel is made. Tests then read labels by
 * object name, watch the panel's signals, open its table dialogs and answer its file dialogs with
 * replies queued on the sink. Each queued answer serves one dialog, and a dialog with no answer
 * left is treated as cancelled.
 */
#include "app/TSafeFile.h"
#include "data/TMapReadings.h"
#include "data/TMemIni.h"
#include "support/TTestSupport.h"
#include "ui/dialogs/TOutlookTableDialog.h"
#include "ui/pages/TOutlookPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// 1200 litres on 1 February, 12 litres a day, and a top-up of 400 on 20 February.
std::vector<TOutlookReading> Readings() {
    // Day 0 is 1 February with 1200 litres and each day takes 12, so Day 18 (19 February) reads
    // 984, Day 19 (20 February) reads 1372, and the last day, Day 39 (12 March), reads 1132.
    std::vector<TOutlookReading> R;
    double Litres = 1200;
    for (int Day = 0; Day < 40; ++Day) {
        R.push_back({QDate(2026, 2, 1).addDays(Day), Litres, 19.0, 55});
        // Day 18 nets the 400 delivered less the day's 12 used; this jump is the one delivery the
        // panel should find.
        Litres += Day == 18 ? 400 - 12 : -12;
    }
    return R;
}

// Pictures for a look by eye when TOLVIK_GRAB_DIR names a folder.
void GrabIfAsked(QWidget& Widget, const QString& Name) {
    // The picture is taken and checked in every run, so painting is exercised even when no folder
    // is named.
    const QImage Picture = Widget.grab().toImage();
    EXPECT_FALSE(Picture.isNull());
    if (const QString Folder = qEnvironmentVariable("TOLVIK_GRAB_DIR"); !Folder.isEmpty())
        Picture.save(Folder + u'/' + Name + QStringLiteral(".png"));
}

class OutlookPanel : public ::testing::Test {
protected:
    // The fixed clock stands one day after the last reading, so the history starts out fresh
    // rather than stale.
    OutlookPanel() : Clock(QDateTime(QDate(2026, 3, 13), QTime(10, 0))) {
        Files = {TKeptFile(Dir.filePath(QStringLiteral("config.ini"))),
                 TKeptFile(Dir.filePath(QStringLiteral("outdoor.csv")))};
        // A General/Port entry is written before loading so that a later test can check that
        // saving the outlook choices keeps other sections.
        TMemIni Port;
        Port.WriteString(QStringLiteral("General"), QStringLiteral("Port"), QStringLiteral("COM3"));
        WriteIniFile(Port, Files.ConfigFile.WritePath());
        Settings.Load(Files.ConfigFile.ReadPath());
        Panel = std::make_unique<TOutlookPanel>(Settings, Files);
    }
    // Gives an empty string both for a missing label and for a hidden one, so the isEmpty checks
    // cover either case.
    QString Text(const char* Name) const {
        const auto* Label = Panel->findChild<QLabel*>(QString::fromLatin1(Name));
        return Label && !Label->isHidden() ? Label->text() : QString();
    }

    QTemporaryDir Dir;
    TFixedClock Clock;
    TRecordingMessageSink Messages;
    TRecordingFileDialogSink FileDialogs;
    TOutlookSettings Settings;
    TOutlookFiles Files;
    std::unique_ptr<TOutlookPanel> Panel;
};

TEST_F(OutlookPanel, ShowsTheOutlookOfItsHistory) {
    EXPECT_EQ(Text("lblOilNow"), QStringLiteral("No readings yet: download to see the outlook"));
    QSignalSpy Marks(Panel.get(), &TOutlookPanel::DeliveryDatesChanged);
    // 2500 is the tank size, so 1132 litres is 45 % of the tank; the 55 comes back as a price of
    // 0.55 per litre in the deliveries table.
    Panel->SetHistory(Readings(), 2500, 55, QStringLiteral("\u00A3"));
    // The delivery dates signal fires once for the deliveries found, and not again while they stay
    // the same.
    ASSERT_EQ(Marks.count(), 1);
    EXPECT_EQ(Marks[0][0].value<QList<QDate>>(), QList<QDate>{QDate(2026, 2, 20)});
    EXPECT_EQ(Panel->DeliveryDates(), QList<QDate>{QDate(2026, 2, 20)});

    // Last reading 12 March: 1200 - 39 x 12 + 400 = 1132 litres.
    EXPECT_EQ(Text("lblOilNow"), QStringLiteral("1132 litres (45 % of the tank)"));
    EXPECT_EQ(Text("lblOilDate"), QStringLiteral("Reading of 12 March 2026"));
    EXPECT_TRUE(Text("lblDailyUse").startsWith(QStringLiteral("Net use 11.6 litres a day over 30 days")));
    EXPECT_TRUE(Text("lblEmpty").startsWith(QStringLiteral("Empty around ")));
    EXPECT_TRUE(Text("lblOrder").startsWith(QStringLiteral("Order by ")));
    EXPECT_TRUE(Text("lblOrder").endsWith(QStringLiteral("to keep 25 % in reserve")));
    EXPECT_EQ(Text("lblLastDelivery"), QStringLiteral("Last delivery: 400 litres on 20 February 2026"));
    EXPECT_TRUE(Text("lblStale").isEmpty());
    EXPECT_TRUE(Text("lblDegreeDays").isEmpty());

    // Seven weeks later without a download: the reorder date has passed as well.
    Clock.Set(QDateTime(QDate(2026, 5, 1), QTime(10, 0)));
    // With the clock at 1 May, 50 days after the last reading, the stale line appears and the
    // reorder date has passed; the deliveries are unchanged, so no new signal is sent.
    Panel->SetHistory(Readings(), 2500, 55, QStringLiteral("\u00A3"));
    EXPECT_EQ(Text("lblStale"), QStringLiteral("Based on readings up to 12 March 2026: download to update"));
    EXPECT_EQ(Marks.count(), 1); // the same deliveries
    EXPECT_EQ(Text("lblOrder"), QStringLiteral("Order now"));
    Panel->resize(Panel->sizeHint());
    GrabIfAsked(*Panel, QStringLiteral("outlook-panel-stale"));

    // The energy figures follow the shown download's liquid.
    const double Kerosene = Panel->Outlook().Total().KWh;
    Panel->SetLiquid(TLiquidType::GasOil);
    Panel->SetHistory(Readings(), 2500, 55, QStringLiteral("\u00A3"));
    // Switching the liquid and setting the history again rescales the energy total by 10.7 / 10.35
    // against the kerosene figure.
    EXPECT_NEAR(Panel->Outlook().Total().KWh, Kerosene / 10.35 * 10.7, 1e-6);
}

TEST_F(OutlookPanel, StatesTheBasisAndSendsTheForecastToTheChart) {
    QSignalSpy Forecasts(Panel.get(), &TOutlookPanel::ForecastChanged);
    QSignalSpy Alerts(Panel.get(), &TOutlookPanel::AlertDatesChanged);
    Panel->SetHistory(Readings(), 2500, 55, QStringLiteral("\u00A3"));
    EXPECT_TRUE(Text("lblBasis").startsWith(QStringLiteral("Forecast from ")))
        << Text("lblBasis").toStdString();
    // No loss found: no alert line.
    EXPECT_TRUE(Text("lblLatestAlert").isEmpty());
    ASSERT_EQ(Forecasts.count(), 1);
    const auto Forecast = Forecasts[0][0].value<TChartForecast>();
    ASSERT_FALSE(Forecast.IsEmpty());
    // The forecast starts from the last reading, 12 March at 1132 litres, and its first projected
    // day is the clock's day, 13 March.
    EXPECT_EQ(Forecast.StartDay, DayOf(2026, 3, 12));
    EXPECT_NEAR(Forecast.StartLitres, 1132, 1e-9);
    EXPECT_EQ(Forecast.Days.front().Day, DayOf(2026, 3, 13));
    EXPECT_NEAR(*Forecast.ReserveLitres, 625, 1e-9); // 25 % of 2500
    ASSERT_TRUE(Forecast.EmptyDay.has_value());
    // The projection runs at least up to the day the tank is expected to empty.
    EXPECT_GE(Forecast.LastDay(), *Forecast.EmptyDay);
    ASSERT_EQ(Alerts.count(), 1);
    // With no loss found, the alert dates are still sent once, as an empty list.
    EXPECT_TRUE(Alerts[0][0].value<QList<QDate>>().isEmpty());

    // The list on demand, beside the deliveries': it does not block.
    auto* Button = Panel->findChild<QPushButton*>(QStringLiteral("btnLossAlerts"));
    ASSERT_NE(Button, nullptr);
    EXPECT_EQ(Button->text(), QStringLiteral("Loss alerts..."));
    // ShowLossAlerts returns an already visible dialog without waiting; with no rows it shows a
    // label starting "No loss found".
    TOutlookTableDialog* Dialog = Panel->ShowLossAlerts();
    ASSERT_NE(Dialog, nullptr);
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Loss alerts"));
    auto* Grid = Dialog->findChild<QTableWidget*>(QStringLiteral("grdTable"));
    ASSERT_EQ(Grid->columnCount(), 5);
    EXPECT_EQ(Grid->horizontalHeaderItem(1)->text(), QStringLiteral("Kind"));
    EXPECT_EQ(Grid->rowCount(), 0);
    auto* Nothing = Dialog->findChild<QLabel*>(QStringLiteral("lblEmpty"));
    ASSERT_NE(Nothing, nullptr);
    EXPECT_TRUE(Nothing->text().startsWith(QStringLiteral("No loss found"))) << Nothing->text().toStdString();
    Dialog->close();
}

TEST_F(OutlookPanel, ChoicesAreKeptInConfigIni) {
    Panel->SetHistory(Readings(), 2500, 55, QStringLiteral("\u00A3"));
    auto* edReserve = Panel->findChild<QSpinBox*>(QStringLiteral("edReserve"));
    ASSERT_NE(edReserve, nullptr);
    // 50 % of 2500 is 1250 litres, more than the 1132 left, so the order line changes to order
    // now.
    edReserve->setValue(50); // 1250 litres: more than is left
    EXPECT_EQ(Text("lblOrder"), QStringLiteral("Order now"));
    Panel->findChild<QSpinBox*>(QStringLiteral("edWindow"))->setValue(14);

    // Read back from disk: the fixture's port entry survives beside the two outlook keys, and the
    // daily use line follows the 14-day window.
    const TMemIni Ini = ReadIniFile(Files.ConfigFile.ReadPath());
    EXPECT_EQ(Ini.ReadString(QStringLiteral("General"), QStringLiteral("Port")), QStringLiteral("COM3"));
    EXPECT_EQ(Ini.ReadInteger(QStringLiteral("Outlook"), QStringLiteral("ReservePercent"), 0), 50);
    EXPECT_EQ(Ini.ReadInteger(QStringLiteral("Outlook"), QStringLiteral("WindowDays"), 0), 14);
    EXPECT_TRUE(Text("lblDailyUse").contains(QStringLiteral("over 14 days")));
    EXPECT_TRUE(Messages.Messages.isEmpty());
}

TEST_F(OutlookPanel, DeliveriesCopyAndSaveAsCsv) {
    Panel->SetHistory(Readings(), 2500, 55, QStringLiteral("\u00A3"));
    TOutlookTableDialog* Dialog = Panel->ShowDeliveries();
    ASSERT_NE(Dialog, nullptr);
    auto* Grid = Dialog->findChild<QTableWidget*>(QStringLiteral("grdTable"));
    // The single delivery found is listed under its ISO date.
    ASSERT_EQ(Grid->rowCount(), 1);
    EXPECT_EQ(Grid->item(0, 0)->text(), QStringLiteral("2026-02-20"));

    Dialog->findChild<QPushButton*>(QStringLiteral("btnCopy"))->click();
    // Copy puts a tab-separated table with its header row on the clipboard; Save writes the same
    // table comma-separated with CRLF line ends.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Date\tBefore (litres)")));

    const QString Path = Dir.filePath(QStringLiteral("deliveries.csv"));
    FileDialogs.Answers.push_back({Path, 0});
    Dialog->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    ASSERT_EQ(FileDialogs.Requests.size(), 1);
    EXPECT_EQ(FileDialogs.Requests[0].DefaultExtension, QStringLiteral("csv"));
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Csv = File.readAll();
    EXPECT_TRUE(
        Csv.startsWith("Date,Before (litres),After (litres),Delivered (litres),Price (\xA3 per litre)"));
    // The delivery row: 984 litres before, 1372 after, 400 delivered, at 0.55 per litre.
    EXPECT_TRUE(Csv.contains("\r\n2026-02-20,984,1372,400,0.55,"));

    // Cancelled: nothing written, no message.
    Dialog->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    EXPECT_TRUE(Messages.Messages.isEmpty());

    // A folder that is not there: a clear message and no file.
    const QString Nowhere = Dir.filePath(QStringLiteral("missing/deliveries.csv"));
    FileDialogs.Answers.push_back({Nowhere, 0});
    // SaveTable reports failure, shows one error message naming the path and leaves no file
    // behind.
    EXPECT_FALSE(Dialog->SaveTable());
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(Messages.Messages[0].Text.contains(Nowhere));
    EXPECT_FALSE(QFile::exists(Nowhere));
    Dialog->close();
}

// The outdoor series comes with the history; a kept file the panel was not handed is not read.
TEST_F(OutlookPanel, UsesTheOutdoorSeriesItIsHanded) {
    // 40 days at 5.5 degrees, on the same dates as the readings.
    TOutdoorSeries Series;
    for (int Day = 0; Day < 40; ++Day)
        Series[QDate(2026, 2, 1).addDays(Day)] = 5.5;
    // The series is also written to the kept outdoor file, yet the call without it shows no
    // degree-day line, so the panel does not read that file by itself.
    ASSERT_TRUE(WriteFileSafely(Files.OutdoorFile.WritePath(), OutdoorCsv(Series)));
    Panel->SetHistory(Readings(), 2500, 55, QStringLiteral("\u00A3"));
    EXPECT_TRUE(Text("lblDegreeDays").isEmpty());

    // Handed the series, the panel shows a litres-per-degree-day figure and the months table grows
    // to seven columns.
    Panel->SetHistory(Readings(), 2500, 55, QStringLiteral("\u00A3"), Series);
    EXPECT_TRUE(Text("lblDegreeDays").contains(QStringLiteral("litres per degree day (300 degree days")));
    EXPECT_EQ(Panel->ShowMonths()->findChild<QTableWidget*>(QStringLiteral("grdTable"))->columnCount(),
              7); // with degree days and kWh
}

TEST_F(OutlookPanel, ImportsOutdoorTemperatures) {
    Panel->SetHistory(Readings(), 2500, 55, QStringLiteral("\u00A3"));
    const QString Source = Dir.filePath(QStringLiteral("weather.csv"));
    QByteArray Csv = "date,mean\r\n";
    for (int Day = 0; Day < 40; ++Day)
        Csv += QDate(2026, 2, 1).addDays(Day).toString(Qt::ISODate).toLatin1() + ",5.5\r\n";
    Csv += "not a line\r\n";
    ASSERT_TRUE(WriteFileSafely(Source, Csv));
    FileDialogs.OpenAnswers.push_back(Source);
    // The import reads the chosen file, reports one information message with the days read and the
    // rejected line, writes the outdoor file and refreshes the degree-day line.
    Panel->findChild<QPushButton*>(QStringLiteral("btnImportOutdoor"))->click();

    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Information);
    EXPECT_TRUE(Messages.Messages[0].Text.contains(QStringLiteral("Read 40 days")));
    EXPECT_TRUE(Messages.Messages[0].Text.contains(QStringLiteral("Line 42")));
    EXPECT_TRUE(QFile::exists(Files.OutdoorFile.WritePath()));
    EXPECT_TRUE(Text("lblDegreeDays").contains(QStringLiteral("litres per degree day")));

    TOutlookTableDialog* Months = Panel->ShowMonths();
    EXPECT_EQ(Months->findChild<QTableWidget*>(QStringLiteral("grdTable"))->columnCount(),
              7); // with degree days and kWh

    // Cancelling the open dialog does nothing.
    Panel->ImportOutdoorTemperatures();
    EXPECT_EQ(Messages.Messages.size(), 1);

    Panel->resize(Panel->sizeHint());
    GrabIfAsked(*Panel, QStringLiteral("outlook-panel"));
    GrabIfAsked(*Months, QStringLiteral("outlook-months"));
}

} // namespace
