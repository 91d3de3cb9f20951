/*
 * Tests the main window through the TMainFormTest fixture, which starts it with fakes for the
 * download, the news view and the monitor state, and captures its logs and messages. The tests
 * cover the page shown at start and the modes set by the first argument, the connection panel, and
 * the image buttons, only one of which stays down. They also cover the download progress bar and
 * how stored downloads load at start up. The rest concern the Load Data page: ticked downloads
 * rebuild the history and settings, and the Apply button and the automatic choice decide when new
 * downloads join.
 */
#include "TUiTestSupport.h"

#include "data/TBrand.h"
#include "ui/pages/TChartPage.h"
#include "ui/pages/TChartWidget.h"
#include "ui/pages/TNewsPage.h"
#include "ui/widgets/TImageButton.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The five buttons that each switch to a page; imgExport is left out because it opens the export
// wizard instead of a page.
const char* const PageButtons[] = {"imgNews", "imgDownload", "imgStatistics", "imgSettings", "imgDataInput"};

QString ActivePage(const TMainForm& Window) {
    return Window.findChild<QTabWidget*>(QStringLiteral("PagesMain"))->currentWidget()->objectName();
}

// Lists the page buttons in stDown, in PageButtons order, so one down button gives a list of one.
QStringList DownButtons(const TMainForm& Window) {
    QStringList Down;
    for (const char* Name : PageButtons)
        if (Window.findChild<TImageButton*>(QString::fromLatin1(Name))->State() == stDown)
            Down << QString::fromLatin1(Name);
    return Down;
}

} // namespace

TEST_F(TMainFormTest, StartsOnTheNewsPageWithEveryTabHidden) {
    TMainForm& W = Start();
    EXPECT_EQ(ActivePage(W), QStringLiteral("tabNews"));
    // The tab bar stays hidden; pages are only reached through the image buttons and actions.
    EXPECT_FALSE(Find<QTabWidget>("PagesMain")->tabBar()->isVisibleTo(&W));
    EXPECT_EQ(W.CurrentIcon(), Find<TImageButton>("imgNews"));
    EXPECT_EQ(DownButtons(W), QStringList{QStringLiteral("imgNews")});
    EXPECT_FALSE(Find<QAction>("actDebug")->isVisible());
    EXPECT_TRUE(Find<QToolButton>("tbDebug")->isHidden());
    EXPECT_TRUE(Find<QWidget>("pnlTop")->isHidden());
    // Without a brand file: the default brand's title and news address.
    EXPECT_EQ(W.windowTitle(), QStringLiteral("Tolvik Zelmo from Brisquay Systems"));
    // Without a brand file the news view is sent to the default brand's news address once, at
    // start up.
    auto& News = static_cast<TFakeNewsView&>(Find<TNewsPage>("tabNews")->View());
    ASSERT_EQ(News.Navigated.size(), 1);
    EXPECT_EQ(News.Navigated[0].toString(), DefaultBrand().News);
    const QStringList Pages = {"tabNews",     "tabChart",    "tabSettings", "tabDownload",
                               "tabLoadData", "tabBrisquay", "TabDebug"};
    auto* PagesMain = Find<QTabWidget>("PagesMain");
    ASSERT_EQ(PagesMain->count(), Pages.size());
    for (int I = 0; I < Pages.size(); ++I)
        EXPECT_EQ(PagesMain->widget(I)->objectName(), Pages[I]);
}

TEST_F(TMainFormTest, TheFirstArgumentChoosesTheModes) {
    struct TCase {
        QStringList Arguments;
        const char* Page;
        bool DebugButton;
    };
    // The argument is matched without surrounding spaces, case or a leading slash; only the first
    // argument counts, so debug in second place shows no debug button.
    const TCase Cases[] = {
        {{QStringLiteral("  DEBUG ")}, "tabNews", true},
        {{QStringLiteral("custom")}, "tabBrisquay", false},
        {{QStringLiteral("/CUSTOM ")}, "tabBrisquay", false},
        {{QStringLiteral("other"), QStringLiteral("debug")}, "tabNews", false},
    };
    for (const TCase& Case : Cases) {
        TMainForm& W = Start(Case.Arguments);
        const std::string Label = Case.Arguments.join(u'|').toStdString();
        EXPECT_EQ(ActivePage(W), QString::fromLatin1(Case.Page)) << Label;
        // Every one of these arguments makes actDebug visible, unlike a start with no arguments,
        // although only debug shows tbDebug.
        EXPECT_TRUE(Find<QAction>("actDebug")->isVisible()) << Label;
        EXPECT_EQ(!Find<QToolButton>("tbDebug")->isHidden(), Case.DebugButton) << Label;
        EXPECT_TRUE(Find<QWidget>("pnlTop")->isHidden()) << Label;
    }
}

TEST_F(TMainFormTest, AMissingMonitorHidesTheFirmwarePanel) {
    TMainForm& W = Start();
    // The message goes to the connection panel and to both logs; only the status log puts the time
    // prefix before it.
    EXPECT_EQ(W.StatusPanelText(TStatusPanel::Connection), QStringLiteral("Tolvik Zelmo not found"));
    EXPECT_TRUE(StatusLog().Lines().contains(QStringLiteral("Monday 9:05: Tolvik Zelmo not found")));
    EXPECT_TRUE(DebugLog().Lines().contains(QStringLiteral("Tolvik Zelmo not found")));
    EXPECT_TRUE(Find<QWidget>("pnlFirmware")->isHidden());
    EXPECT_FALSE(Find<QAction>("actFirmware")->isEnabled());
    // With no monitor, the firmware panel, its action and its button are all unavailable.
    EXPECT_FALSE(Find<QToolButton>("btnFirmwareUpgrade")->isEnabled());
}

TEST_F(TMainFormTest, AFoundMonitorShowsItsPortAndTheFirmwarePanel) {
    SetMonitorFound(true);
    SetMonitorPort(QStringLiteral("COM4"));
    TMainForm& W = Start();
    // The port name COM4 is shown as COM Port 4, and the found line is the first line of both
    // logs.
    EXPECT_EQ(W.StatusPanelText(TStatusPanel::Connection), QStringLiteral("Tolvik Found. COM Port 4"));
    EXPECT_EQ(DebugLog().Lines().first(), QStringLiteral("Tolvik Found. COM Port 4"));
    EXPECT_EQ(StatusLog().Lines().first(), QStringLiteral("Monday 9:05: Tolvik Found. COM Port 4"));
    EXPECT_FALSE(Find<QWidget>("pnlFirmware")->isHidden());
    EXPECT_TRUE(Find<QAction>("actFirmware")->isEnabled());
    EXPECT_EQ(Find<QAction>("actFirmware")->text(), QStringLiteral("Upgrade firmware"));
}

TEST_F(TMainFormTest, NavigationLeavesExactlyOneButtonDown) {
    TMainForm& W = Start();
    const struct {
        const char* Button;
        const char* Page;
    } Steps[] = {{"imgStatistics", "tabChart"},
                 {"imgDownload", "tabDownload"},
                 {"imgSettings", "tabSettings"},
                 {"imgDataInput", "tabLoadData"},
                 {"imgNews", "tabNews"}};
    for (const auto& Step : Steps) {
        auto* Button = Find<TImageButton>(Step.Button);
        // Hovering the clicked button and then each other button checks that the pointer neither
        // lifts the down state nor pushes another button down.
        QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(10, 10));
        Hover(*Button);
        EXPECT_EQ(ActivePage(W), QString::fromLatin1(Step.Page));
        EXPECT_EQ(W.CurrentIcon(), Button);
        for (const char* Other : PageButtons)
            Hover(*Find<TImageButton>(Other));
        EXPECT_EQ(DownButtons(W), QStringList{QString::fromLatin1(Step.Button)});
    }
    // imgStatistics was pressed earlier and is up again; imgExport never goes down.
    EXPECT_EQ(Find<TImageButton>("imgStatistics")->State(), stDefault);
    EXPECT_EQ(Find<TImageButton>("imgExport")->State(), stDefault);
}

TEST_F(TMainFormTest, ActionsCarryTheirCaptionsAndHints) {
    Start();
    const struct {
        const char* Name;
        const char* Caption;
        const char* Hint;
    } Actions[] = {{"actNews", "News", ""},
                   {"actDownload", "Download", "Download data from Tolvik Zelmo"},
                   {"actChart", "Chart", ""},
                   {"actSettings", "Settings", ""},
                   {"actLoadData", "Load Data", ""},
                   {"actCustom", "Custom", ""},
                   {"actVisitWebsite", "Visit Website", ""},
                   {"actFirmware", "Upgrade firmware", "Upload Firmware"},
                   {"actDebug", "Debug", ""},
                   {"actUpload", "Upload", ""}};
    for (const auto& A : Actions) {
        auto* Action = Find<QAction>(A.Name);
        ASSERT_NE(Action, nullptr) << A.Name;
        EXPECT_EQ(Action->text(), QString::fromUtf8(A.Caption));
        // An empty hint means the tooltip is not checked for that action.
        if (*A.Hint) {
            EXPECT_EQ(Action->toolTip(), QString::fromUtf8(A.Hint));
        }
    }
    Find<QAction>("actCustom")->trigger();
    EXPECT_EQ(ActivePage(*Window), QStringLiteral("tabBrisquay"));
    // Custom has no image button of its own, so the news button stays current.
    EXPECT_EQ(Window->CurrentIcon(), Find<TImageButton>("imgNews"));
}

TEST_F(TMainFormTest, TheDownloadButtonStartsOverAndTheBarFollowsTheBlocks) {
    Start();
    auto* Bar = Find<QProgressBar>("prgDownload");
    Find<QToolButton>("btnDownloadAuto")->click();
    EXPECT_EQ(Download.Starts, 1);
    // Each progress step moves the bar, and the bar's maximum is 5.
    Download.SendProgress(1);
    Download.SendProgress(2);
    EXPECT_EQ(Bar->value(), 2);
    EXPECT_EQ(Bar->maximum(), 5);
    // A second press starts the download again and resets the bar to zero.
    Find<QToolButton>("btnDownloadAuto")->click();
    EXPECT_EQ(Download.Starts, 2);
    EXPECT_EQ(Bar->value(), 0);
    Download.SendProgress(5);
    Download.SendEnded(true);
    // The bar keeps its last value after the download ends.
    EXPECT_EQ(Bar->value(), 5);
}

TEST_F(TMainFormTest, TheMemosFollowTheLogs) {
    Start();
    AddDebug(QStringLiteral("head1=2"));
    AddStatusLine(QStringLiteral("Downloading"));
    // Each memo's last line is the newest log line; the status memo keeps the time prefix.
    EXPECT_EQ(Find<QPlainTextEdit>("memDebug")->toPlainText().split(u'\n').last(), QStringLiteral("head1=2"));
    EXPECT_EQ(Find<QPlainTextEdit>("memStatus")->toPlainText().split(u'\n').last(),
              QStringLiteral("Monday 9:05: Downloading"));
}

TEST_F(TMainFormTest, WithoutADataFolderStartUpEndsWithNoDataDownloaded) {
    TMainForm& W = Start();
    EXPECT_EQ(StatusLog().LastLine(), QStringLiteral("Monday 9:05: No data downloaded"));
    EXPECT_EQ(StatusLog().Lines().first(), QStringLiteral("Monday 9:05: Tolvik Zelmo not found"));
    EXPECT_EQ(Find<QListWidget>("chkLoadList")->count(), 0);
    EXPECT_TRUE(W.DownloadFileList().isEmpty());
    EXPECT_TRUE(Find<QPlainTextEdit>("memSettings")->toPlainText().isEmpty());
    // With no download loaded, the shown values fall back to the pound sign and zero volume and
    // fuel cost.
    EXPECT_EQ(Shown.ShownCurrencySymbol, QStringLiteral("£"));
    EXPECT_EQ(Shown.ShownTankVolume, 0);
    EXPECT_EQ(W.ShownFuelCost(), 0);
    EXPECT_TRUE(Messages.Messages.isEmpty());
}

// An installed copy whose folder cannot be written: the downloads saved in the user's
// folder are offered and loaded at the next start, and the log says where they are.
TEST_F(TMainFormTest, AReadOnlyProgramFolderNamesTheUsersDataFolderOnceAndLoadsItsDownloads) {
    // The false argument gives a program folder that cannot be written, so downloads go to the
    // user's folder.
    TScratchFilePlaces Places(false);
    StoreDownload(QStringLiteral("b201001051430.dat"), TDemoSettings());
    TMainForm& W = Start();
    // The data folder is named once, not once per step of start up.
    EXPECT_EQ(StatusLog().Lines().count(QStringLiteral("Monday 9:05: Data folder: ") + DataFolder()), 1);
    EXPECT_EQ(W.DownloadFileList(), QStringList{Places.UserPath(QStringLiteral("data/b201001051430.dat"))});
    EXPECT_TRUE(
        StatusLog().Lines().contains(QStringLiteral("Monday 9:05: Loaded data file:b201001051430.dat")));
    EXPECT_TRUE(Messages.Messages.isEmpty());
}

TEST_F(TMainFormTest, TheLoadDataChoiceEnablesTheListAndApply) {
    Start();
    auto* List = Find<QListWidget>("chkLoadList");
    auto* Apply = Find<QToolButton>("btnLoadApply");
    // At start Apply is enabled even though the automatic choice is ticked.
    EXPECT_TRUE(Find<QRadioButton>("rbLoadAuto")->isChecked());
    EXPECT_FALSE(List->isEnabled());
    EXPECT_TRUE(Apply->isEnabled());
    Find<QRadioButton>("rbLoadSelect")->click();
    EXPECT_TRUE(List->isEnabled());
    EXPECT_TRUE(Apply->isEnabled());
    Find<QRadioButton>("rbLoadAuto")->click();
    EXPECT_FALSE(List->isEnabled());
    // After a switch back to automatic, Apply stays disabled.
    EXPECT_FALSE(Apply->isEnabled());
}

TEST_F(TMainFormTest, ThreeStoredDownloadsGiveThreeSettingsBlocksAndKeepTheLastOnesValues) {
    TDemoSettings First;
    TDemoSettings Second;
    // Currency code 2 shows as the euro sign, 0 as the dollar, and the default settings as the
    // pound.
    Second.Currency = 2;
    Second.Volume = 1500;
    TDemoSettings Third;
    Third.Currency = 0;
    Third.Volume = 2500;
    Third.FuelPrice = 61;
    StoreDownload(QStringLiteral("b201001051430.dat"), First);
    StoreDownload(QStringLiteral("b201002051430.dat"), Second);
    StoreDownload(QStringLiteral("b201003051430.dat"), Third);
    TMainForm& W = Start();

    const QStringList Lines = Find<QPlainTextEdit>("memSettings")->toPlainText().split(u'\n');
    // Each download adds a settings block of 14 lines, so three give 42 lines, with blocks
    // starting at 0, 14 and 28.
    ASSERT_EQ(Lines.size(), 42);
    EXPECT_EQ(Lines[0], QString::fromUtf8("Currency: £"));
    EXPECT_EQ(Lines[14], QString::fromUtf8("Currency: €"));
    EXPECT_EQ(Lines[28], QStringLiteral("Currency: $"));
    EXPECT_EQ(Shown.ShownCurrencySymbol, QStringLiteral("$"));
    // The shown values and the chart's upper limit come from the last download only.
    EXPECT_EQ(Shown.ShownTankVolume, 2500);
    EXPECT_EQ(W.ShownFuelCost(), 61);
    EXPECT_EQ(W.ChartPage()->CurrentChart()->Model().LeftAxis.Maximum, 2500);
    EXPECT_EQ(Find<QListWidget>("chkLoadList")->count(), 3);
    // Start up ends with the no-data line even after downloads have loaded.
    EXPECT_EQ(StatusLog().LastLine(), QStringLiteral("Monday 9:05: No data downloaded"));
}

// As the program starts: the window shows before the downloads load, and they load after
// its first paint, ending as a whole start-up does.
TEST_F(TMainFormTest, ShowsFirstAndLoadsTheDownloadsAfterItsFirstPaint) {
    StoreDownload(QStringLiteral("b201001051430.dat"), TDemoSettings());
    StoreDownload(QStringLiteral("b201002051430.dat"), TDemoSettings());
    History = std::make_unique<TDownloadHistory>();
    Window = std::make_unique<TMainForm>(Download, *History, Shown, MonitorState(),
                                         std::make_unique<TFakeNewsView>());
    QSignalSpy Finished(Window.get(), &TMainForm::StartFinished);
    // Before the window shows, nothing is loaded: the list is empty and the chart has no points.
    Window->FormCreateBeforeShow(EvaluateCommandLine({}));
    EXPECT_EQ(Find<QListWidget>("chkLoadList")->count(), 0);
    EXPECT_TRUE(Window->ChartPage()->CurrentChart()->Model().Points.empty());
    Window->show();
    Window->LoadAfterFirstPaint();
    // Loading happens after the window is shown and painted, and the test waits up to five seconds
    // for StartFinished.
    ASSERT_TRUE(Finished.wait(5000));
    EXPECT_EQ(Finished.count(), 1);
    EXPECT_EQ(Find<QListWidget>("chkLoadList")->count(), 2);
    EXPECT_FALSE(Window->ChartPage()->CurrentChart()->Model().Points.empty());
    EXPECT_EQ(StatusLog().LastLine(), QStringLiteral("Monday 9:05: No data downloaded"));
    // Later paints load nothing again.
    Window->repaint();
    QApplication::processEvents();
    EXPECT_EQ(Finished.count(), 1);
}

TEST_F(TMainFormTest, ADownloadWithFailedVolumeBytesDoesNotStopTheOthers) {
    StoreDownload(QStringLiteral("b201001051430.dat"), TDemoSettings());
    // Settings bytes 12 and 13 are not numbers: the volume reads as negative.
    QStringList Broken = DemoByteValues(TDemoSettings());
    // Replacing two values with text makes this download's volume unreadable, while the files
    // either side stay good.
    Broken[12] = QStringLiteral("x");
    Broken[13] = QStringLiteral("y");
    ASSERT_TRUE(SaveCompressedLines(Broken, DataFolder() + QStringLiteral("b201002051430.dat")));
    StoreDownload(QStringLiteral("b201003051430.dat"), TDemoSettings());
    TMainForm& W = Start();

    // The broken download still adds its settings block, making 42 lines from three files.
    EXPECT_EQ(Find<QPlainTextEdit>("memSettings")->toPlainText().split(u'\n').size(), 42);
    // The tank volume comes from the last good download, 1000.
    EXPECT_EQ(Shown.ShownTankVolume, 1000);
    // The chart axis stays in order despite the broken volume.
    EXPECT_GE(W.ChartPage()->CurrentChart()->Model().LeftAxis.Maximum,
              W.ChartPage()->CurrentChart()->Model().LeftAxis.Minimum);
    // The broken file raises one message and one status line naming it.
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_TRUE(Messages.Messages[0].Text.startsWith(
        QStringLiteral("There was a problem loading the following data file:\r\r")));
    EXPECT_TRUE(
        StatusLog().Lines().contains(QStringLiteral("Monday 9:05: Error loading file:b201002051430.dat")));
}

TEST_F(TMainFormTest, HoveringAControlWithAStatusTipKeepsThePanels) {
    SetMonitorFound(true);
    SetMonitorPort(QStringLiteral("COM4"));
    TMainForm& W = Start();
    W.show();
    auto* Firmware = Find<QToolButton>("btnFirmwareUpgrade");
    QStatusTipEvent Tip(QStringLiteral("Upload Firmware"));
    // A status tip would normally take over the status bar; here the connection panel keeps its
    // text and stays visible.
    QCoreApplication::sendEvent(Firmware, &Tip);
    EXPECT_EQ(W.StatusPanelText(TStatusPanel::Connection), QStringLiteral("Tolvik Found. COM Port 4"));
    EXPECT_TRUE(Find<QLabel>("StatusPanel0")->isVisible());
}

TEST_F(TMainFormTest, F12ShowsTheDebugPageOnlyInTheDebugMode) {
    for (const bool Debug : {true, false}) {
        TMainForm& W = Start(Debug ? QStringList{QStringLiteral("debug")} : QStringList{});
        W.show();
        W.activateWindow();
        // The key click needs an active window, so the test waits for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&W));
        QTest::keyClick(&W, Qt::Key_F12);
        // F12 shows the debug page only in debug mode; in both cases the news button stays
        // current.
        EXPECT_EQ(ActivePage(W), QString::fromLatin1(Debug ? "TabDebug" : "tabNews"));
        EXPECT_EQ(W.CurrentIcon(), Find<TImageButton>("imgNews"));
    }
}

TEST_F(TMainFormTest, TheExportPictureWarnsWithoutReadingsAndOpensTheWizardWithThem) {
    Start();
    // With no readings, the export button only warns and opens no wizard.
    QTest::mouseClick(Find<TImageButton>("imgExport"), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_TRUE(Messages.Messages[0].Text.startsWith(QStringLiteral("No data could be found to export.")));

    StoreDownload(QStringLiteral("b201001051430.dat"), TDemoSettings());
    // Start builds a fresh window, which loads the download stored just before.
    Start();
    QString Opened;
    // The timer runs inside the wizard's modal loop, records its name and closes it.
    QTimer::singleShot(0, [&] {
        if (QWidget* Modal = QApplication::activeModalWidget()) {
            Opened = Modal->objectName();
            Modal->close();
        }
    });
    QTest::mouseClick(Find<TImageButton>("imgExport"), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(Opened, QStringLiteral("frmExport"));
    // The count stays at one, so opening the wizard raised no new message.
    EXPECT_EQ(Messages.Messages.size(), 1);
}

TEST_F(TMainFormTest, TheConnectionLineFollowsADiscoveryOnce) {
    TMainForm& W = Start();
    const qsizetype Before = DebugLog().Lines().size();
    {
        TMonitorStateUpdate Discovery;
        SetMonitorFound(true);
        SetMonitorPort(QStringLiteral("COM4"));
    }
    EXPECT_EQ(W.StatusPanelText(TStatusPanel::Connection), QStringLiteral("Tolvik Found. COM Port 4"));
    EXPECT_FALSE(Find<QWidget>("pnlFirmware")->isHidden());
    EXPECT_EQ(DebugLog().Lines().size(), Before + 1);
}

namespace {

// The day keys of the history, each with the file its reading came from.
QStringList HistoryDays(const TDownloadHistory& History) {
    QStringList Days;
    for (const TDayEntry& E : History.Days().Entries())
        Days << E.Key + u'@' + QFileInfo(E.Source).fileName();
    return Days;
}

} // namespace

TEST_F(TMainFormTest, ApplyRebuildsTheHistoryFromTheTickedDownloads) {
    TDemoSettings Euro;
    Euro.Currency = 2;
    TDemoSettings Dollar;
    Dollar.Currency = 0;
    Dollar.Volume = 2500;
    StoreDownload(QStringLiteral("b201001051430.dat"), Euro);
    // This download shares two days with the first, and the history keeps the first file as the
    // source of shared days.
    StoreDownload(QStringLiteral("b201001061430.dat"), TDemoSettings()); // two days shared with the first
    StoreDownload(QStringLiteral("b201003051430.dat"), Dollar);
    TMainForm& W = Start();
    const QStringList All = HistoryDays(*History);
    // The three downloads give seven distinct days.
    ASSERT_EQ(All.size(), 7);

    W.actLoadDataExecute();
    auto* List = Find<QListWidget>("chkLoadList");
    Find<QRadioButton>("rbLoadSelect")->click();
    List->item(0)->setCheckState(Qt::Unchecked);
    W.actSettingsExecute(); // the ticks survive a visit elsewhere
    W.actLoadDataExecute();
    // The unticked state survives a visit to another page and back.
    EXPECT_EQ(List->item(0)->checkState(), Qt::Unchecked);
    Find<QToolButton>("btnLoadApply")->click();

    // The first file's own day is gone; the days it shared now come from the second.
    const QStringList Kept = HistoryDays(*History);
    ASSERT_EQ(Kept.size(), 6);
    EXPECT_FALSE(Kept.contains(All[0]));
    EXPECT_TRUE(Kept[0].endsWith(QStringLiteral("@b201001061430.dat")));
    EXPECT_TRUE(Kept[1].endsWith(QStringLiteral("@b201001061430.dat")));
    // Two downloads give two 14-line settings blocks, and the last one's dollar currency is shown.
    EXPECT_EQ(Find<QPlainTextEdit>("memSettings")->toPlainText().split(u'\n').size(), 28);
    EXPECT_EQ(Shown.ShownCurrencySymbol, QStringLiteral("$"));
    EXPECT_EQ(StatusLog().LastLine(), QStringLiteral("Monday 9:05: Loaded 2 of 3 downloads"));
    EXPECT_FALSE(W.StatusPanelText(TStatusPanel::DataSpan).isEmpty());

    // Ticking it again restores the first history exactly.
    List->item(0)->setCheckState(Qt::Checked);
    Find<QToolButton>("btnLoadApply")->click();
    // Ticking the file again restores the same days with the same sources, in the same order.
    EXPECT_EQ(HistoryDays(*History), All);
}

TEST_F(TMainFormTest, ApplyWithNothingTickedEmptiesTheHistoryAndTheChart) {
    StoreDownload(QStringLiteral("b201001051430.dat"), TDemoSettings());
    TMainForm& W = Start();
    ASSERT_FALSE(W.StatusPanelText(TStatusPanel::DataSpan).isEmpty());
    W.actLoadDataExecute();
    Find<QRadioButton>("rbLoadSelect")->click();
    Find<QListWidget>("chkLoadList")->item(0)->setCheckState(Qt::Unchecked);
    Find<QToolButton>("btnLoadApply")->click();

    // With nothing ticked, everything returns to the empty start: no days, no settings, default
    // currency and volume, no data span and no chart points.
    EXPECT_TRUE(History->Days().IsEmpty());
    EXPECT_TRUE(Find<QPlainTextEdit>("memSettings")->toPlainText().isEmpty());
    EXPECT_EQ(Shown.ShownCurrencySymbol, QStringLiteral("£"));
    EXPECT_EQ(Shown.ShownTankVolume, 0);
    EXPECT_TRUE(W.StatusPanelText(TStatusPanel::DataSpan).isEmpty());
    EXPECT_TRUE(W.ChartPage()->CurrentChart()->Model().Points.empty());
    EXPECT_EQ(StatusLog().LastLine(), QStringLiteral("Monday 9:05: Loaded 0 of 1 downloads"));
    EXPECT_TRUE(Messages.Messages.isEmpty());
}

TEST_F(TMainFormTest, ADownloadStoredWhileRunningArrivesTickedAndJoinsOnApply) {
    StoreDownload(QStringLiteral("b201001051430.dat"), TDemoSettings());
    TMainForm& W = Start();
    W.actLoadDataExecute();
    Find<QRadioButton>("rbLoadSelect")->click();
    auto* List = Find<QListWidget>("chkLoadList");
    List->item(0)->setCheckState(Qt::Unchecked);

    StoreDownload(QStringLiteral("b201003051430.dat"), TDemoSettings());
    // The list picks up the new file only on the next visit to the Load Data page.
    EXPECT_EQ(List->count(), 1); // not before the next visit
    W.actNewsExecute();
    W.actLoadDataExecute();
    ASSERT_EQ(List->count(), 2);
    EXPECT_EQ(List->item(0)->checkState(), Qt::Unchecked);
    // The new download arrives ticked, while the old one keeps its untick.
    EXPECT_EQ(List->item(1)->checkState(), Qt::Checked);
    Find<QToolButton>("btnLoadApply")->click();
    const QStringList Days = HistoryDays(*History);
    ASSERT_EQ(Days.size(), 3);
    // Only the newly stored download is ticked, so its three days all come from it.
    for (const QString& Day : Days)
        EXPECT_TRUE(Day.endsWith(QStringLiteral("@b201003051430.dat"))) << Day.toStdString();
}

TEST_F(TMainFormTest, ReturningToTheAutomaticChoiceBringsBackEveryDownload) {
    StoreDownload(QStringLiteral("b201001051430.dat"), TDemoSettings());
    StoreDownload(QStringLiteral("b201003051430.dat"), TDemoSettings());
    TMainForm& W = Start();
    const QStringList All = HistoryDays(*History);
    auto* Loaded = Find<QLabel>("lblLoaded");
    // lblLoaded counts the downloads in use out of those stored.
    EXPECT_EQ(Loaded->text(), QStringLiteral("Loaded 2 of 2 downloads"));

    W.actLoadDataExecute();
    Find<QRadioButton>("rbLoadSelect")->click();
    Find<QListWidget>("chkLoadList")->item(1)->setCheckState(Qt::Unchecked);
    Find<QToolButton>("btnLoadApply")->click();
    ASSERT_EQ(HistoryDays(*History).size(), 3);
    EXPECT_EQ(Loaded->text(), QStringLiteral("Loaded 1 of 2 downloads"));

    // Going back to the automatic choice applies every download at once, without Apply.
    Find<QRadioButton>("rbLoadAuto")->click();
    EXPECT_FALSE(Find<QToolButton>("btnLoadApply")->isEnabled());
    EXPECT_EQ(HistoryDays(*History), All);
    EXPECT_EQ(Loaded->text(), QStringLiteral("Loaded 2 of 2 downloads"));
    EXPECT_EQ(Find<QPlainTextEdit>("memSettings")->toPlainText().split(u'\n').size(), 28);
    EXPECT_EQ(StatusLog().LastLine(), QStringLiteral("Monday 9:05: Loaded 2 of 2 downloads"));
    // The individual ticks stay for the next time they are chosen.
    EXPECT_EQ(Find<QListWidget>("chkLoadList")->item(1)->checkState(), Qt::Unchecked);
}

// A download stored while the program runs joins when the Load Data page is opened and
// Apply pressed; in the automatic choice once Apply is disabled, opening the page is enough.
TEST_F(TMainFormTest, ADownloadStoredWhileRunningJoinsUnderEitherChoice) {
    enum class TChoice { AutomaticAtStart, AutomaticAgain, Individual };
    for (const TChoice Choice : {TChoice::AutomaticAtStart, TChoice::AutomaticAgain, TChoice::Individual}) {
        // Each pass uses its own scratch folder, so downloads stored in earlier passes do not
        // carry over.
        const QTemporaryDir Scratch;
        SetApplicationFolder(Scratch.path());
        StoreDownload(QStringLiteral("b201001051430.dat"), TDemoSettings());
        TMainForm& W = Start();
        // AutomaticAtStart leaves the page untouched, so Apply is still enabled; AutomaticAgain
        // switches to selection and back, which disables Apply.
        if (Choice != TChoice::AutomaticAtStart) {
            W.actLoadDataExecute();
            Find<QRadioButton>("rbLoadSelect")->click();
            if (Choice == TChoice::AutomaticAgain)
                Find<QRadioButton>("rbLoadAuto")->click();
            W.actNewsExecute();
        }
        StoreDownload(QStringLiteral("b201003051430.dat"), TDemoSettings());
        W.actLoadDataExecute();
        auto* Apply = Find<QToolButton>("btnLoadApply");
        // Apply is clicked only where it is enabled; in the AutomaticAgain pass, opening the page
        // alone must bring the new download in.
        if (Apply->isEnabled())
            Apply->click();

        const std::string Label = std::to_string(static_cast<int>(Choice));
        const QStringList Days = HistoryDays(*History);
        // Both downloads contribute, six days in all, and the newest day comes from the new file.
        EXPECT_EQ(Days.size(), 6) << Label;
        EXPECT_TRUE(Days.last().endsWith(QStringLiteral("@b201003051430.dat"))) << Label;
        EXPECT_EQ(Find<QLabel>("lblLoaded")->text(), QStringLiteral("Loaded 2 of 2 downloads")) << Label;
        EXPECT_EQ(Find<QPlainTextEdit>("memSettings")->toPlainText().split(u'\n').size(), 28) << Label;
    }
}
