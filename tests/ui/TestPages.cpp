// Each page and the banner built alone, without a main window.
#include "TUiTestSupport.h"

#include "app/TProgramLogs.h"
#include "ui/TBanner.h"
#include "ui/pages/TDebugPage.h"
#include "ui/pages/TDownloadPage.h"
#include "ui/pages/TLoadDataPage.h"
#include "ui/pages/TSettingsPage.h"
#include "ui/widgets/TImageButton.h"
#include "ui/widgets/TLogMemo.h"

#include <QAction>
#include <QEnterEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Looks up a descendant of the given type by object name, searching the whole tree below the
// parent.
template <typename T> T* Child(const QWidget& Parent, const char* Name) {
    return Parent.findChild<T*>(QString::fromLatin1(Name));
}

} // namespace

TEST(Banner, KeepsTheCurrentPagesButtonDownAndReportsClicks) {
    TBanner Banner;
    QSignalSpy Clicks(&Banner, &TBanner::ButtonClicked);
    TImageButton* Chart = Banner.Button(TBanner::Statistics);
    // A left click inside the Statistics button emits ButtonClicked once, carrying that button's
    // enum value.
    QTest::mouseClick(Chart, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(Clicks.size(), 1);
    EXPECT_EQ(Clicks[0][0].value<TBanner::TButton>(), TBanner::Statistics);

    // UpdateIcons makes Chart the current button; hovering each button, Chart included, leaves it
    // down and every other button in its default state.
    Banner.UpdateIcons(Chart);
    for (TBanner::TButton B : {TBanner::News, TBanner::Download, TBanner::Statistics, TBanner::Settings})
        Hover(*Banner.Button(B));
    EXPECT_EQ(Banner.CurrentIcon(), Chart);
    EXPECT_EQ(Chart->State(), stDown);
    EXPECT_EQ(Banner.Button(TBanner::News)->State(), stDefault);
    EXPECT_EQ(Banner.Button(TBanner::Export)->State(), stDefault);
}

TEST(DownloadPage, StartsDownloadsFollowsTheBlocksAndFallsIdleWhenOneFails) {
    TCleanLogs Logs;
    TFakeDownload Download;
    // The text given here becomes the start button's tooltip, which must be back in place after a
    // failed download.
    TDownloadPage Page(Download, QStringLiteral("Download data from Tolvik Zelmo"));
    auto* Bar = Child<QProgressBar>(Page, "prgDownload");
    auto* Start = Child<QToolButton>(Page, "btnDownloadAuto");
    EXPECT_TRUE(Bar->isHidden());
    Start->click();
    EXPECT_EQ(Download.Starts, 1);
    EXPECT_FALSE(Bar->isHidden());
    // Each progress report sets the bar's value to the count sent.
    Download.SendProgress(3);
    EXPECT_EQ(Bar->value(), 3);
    // A port that could not be opened: no block arrived, the download ended unsaved.
    Start->click();
    // An unsaved end hides the bar, resets its value to 0 and restores the tooltip.
    Download.SendEnded(false);
    EXPECT_TRUE(Bar->isHidden());
    EXPECT_EQ(Bar->value(), 0);
    EXPECT_EQ(Start->toolTip(), QStringLiteral("Download data from Tolvik Zelmo"));
}

TEST(DownloadPage, TheTroubleshootingButtonWaitsForItsDialog) {
    TFakeDownload Download;
    TDownloadPage Page(Download, QString());
    auto* Button = Child<QToolButton>(Page, "btnLaunchTroubleshooter");
    // The button stays disabled until an opener is set; a click then calls that opener once.
    EXPECT_FALSE(Button->isEnabled());
    int Opened = 0;
    Page.SetTroubleshooterOpener([&] { ++Opened; });
    EXPECT_TRUE(Button->isEnabled());
    Button->click();
    EXPECT_EQ(Opened, 1);
}

TEST(LogMemo, NewLinesGoBelowWhatTheUserTyped) {
    TCleanLogs Logs;
    // With the clock fixed on Monday 11 January 2010 at 9:05, each log line is shown with the
    // prefix "Monday 9:05: ".
    TFixedClock Clock(QDateTime(QDate(2010, 1, 11), QTime(9, 5)));
    TLogMemo Memo(StatusLog());
    AddStatusLine(QStringLiteral("First"));
    // Typed into the memo directly, not added to the log.
    Memo.appendPlainText(QStringLiteral("Monday 9:05: Second"));
    // The duplicate check looks at the log's lines, not at what the user typed.
    AddStatusLine(QStringLiteral("Second"));
    EXPECT_EQ(Memo.Lines(),
              (QStringList{QStringLiteral("Monday 9:05: First"), QStringLiteral("Monday 9:05: Second"),
                           QStringLiteral("Monday 9:05: Second")}));
    // Clearing the log empties the memo as well, the typed line included.
    StatusLog().Clear();
    EXPECT_TRUE(Memo.Lines().isEmpty());
}

TEST(DebugPage, ShowsTheDebugLogAsItGrows) {
    TCleanLogs Logs;
    TDebugPage Page;
    AddDebug(QStringLiteral("head1=2"));
    // The page's text follows the debug log without any refresh call.
    EXPECT_EQ(Child<QPlainTextEdit>(Page, "memDebug")->toPlainText(), QStringLiteral("head1=2"));
}

TEST(SettingsPage, ShowsTheFirmwareOnlyWhenAskedAndTheSettingsInOneGo) {
    QAction Firmware(QStringLiteral("Upgrade firmware"));
    TSettingsPage Page(Firmware);
    Page.SetFirmwareShown(false);
    EXPECT_TRUE(Child<QWidget>(Page, "pnlFirmware")->isHidden());
    EXPECT_EQ(Child<QToolButton>(Page, "btnFirmwareUpgrade")->defaultAction(), &Firmware);
    // The lines are set as one list and read back in order; an empty list clears them.
    Page.SetSettingsLines({QStringLiteral("Currency: $"), QStringLiteral("Units: Metric")});
    EXPECT_EQ(Page.SettingsLines(),
              (QStringList{QStringLiteral("Currency: $"), QStringLiteral("Units: Metric")}));
    Page.SetSettingsLines({});
    EXPECT_TRUE(Page.SettingsLines().isEmpty());
}

TEST(LoadDataPage, KeepsTicksAcrossVisitsAndNewDownloadsArriveTicked) {
    const QString One = QStringLiteral("/d/b201001051430.dat");
    const QString Two = QStringLiteral("/d/b201002051430.dat");
    const QString Three = QStringLiteral("/d/b201003051430.dat");
    const QString Four = QStringLiteral("/d/b201004051430.dat");
    QList<TDownloadItem> Files = {
        {One, QStringLiteral("one")}, {Two, QStringLiteral("two")}, {Three, QStringLiteral("three")}};
    int Listings = 0;
    TLoadDataPage Page([&] {
        ++Listings;
        return Files;
    });
    auto* List = Child<QListWidget>(Page, "chkLoadList");
    // The first listing adds items, so it returns true; in the automatic choice every item starts
    // ticked and all are chosen.
    EXPECT_TRUE(Page.LoadDataInfo());
    ASSERT_EQ(List->count(), 3);
    EXPECT_EQ(Page.ChosenPaths(), (QStringList{One, Two, Three}));

    Child<QRadioButton>(Page, "rbLoadSelect")->click();
    List->item(1)->setCheckState(Qt::Unchecked);
    QListWidgetItem* Before = List->item(0);
    // With the same paths listed, LoadDataInfo returns false and keeps the items themselves, so
    // ticks made in the select choice survive.
    EXPECT_FALSE(Page.LoadDataInfo()); // nothing came or went: the very same items stay
    EXPECT_EQ(List->item(0), Before);
    EXPECT_EQ(Page.ChosenPaths(), (QStringList{One, Three}));

    Files.removeAt(0);
    Files.append({Four, QStringLiteral("four")});
    // One path went and one came, so true is returned; Two keeps its untick, the new Four arrives
    // ticked and One drops out of the choice.
    EXPECT_TRUE(Page.LoadDataInfo());
    ASSERT_EQ(List->count(), 3);
    EXPECT_EQ(List->item(0)->text(), QStringLiteral("two"));
    EXPECT_EQ(List->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(Page.ChosenPaths(), (QStringList{Three, Four}));
    // The lister ran once for each LoadDataInfo call, three in all.
    EXPECT_EQ(Listings, 3);

    // The automatic choice loads every listed download, whatever the ticks say.
    Child<QRadioButton>(Page, "rbLoadAuto")->click();
    EXPECT_EQ(Page.ChosenPaths(), (QStringList{Two, Three, Four}));
    // TickedPaths still reports the ticks, while ChosenPaths ignores them in the automatic choice.
    EXPECT_EQ(Page.TickedPaths(), (QStringList{Three, Four}));
}

TEST(LoadDataPage, ApplyAsksForTheHistory) {
    TLoadDataPage Page([] { return QList<TDownloadItem>(); });
    QSignalSpy Applied(&Page, &TLoadDataPage::ApplyRequested);
    Child<QToolButton>(Page, "btnLoadApply")->click();
    EXPECT_EQ(Applied.size(), 1);
}

// Apply is disabled in the automatic choice: going back to it asks at once, and only then.
TEST(LoadDataPage, ReturningToTheAutomaticChoiceAsksForTheHistory) {
    TLoadDataPage Page([] { return QList<TDownloadItem>(); });
    QSignalSpy Applied(&Page, &TLoadDataPage::ApplyRequested);
    // Clicking the already chosen automatic button emits nothing; only switching back to it from
    // select asks for the history, and then just once.
    Child<QRadioButton>(Page, "rbLoadAuto")->click(); // chosen already
    Child<QRadioButton>(Page, "rbLoadSelect")->click();
    EXPECT_EQ(Applied.size(), 0);
    Child<QRadioButton>(Page, "rbLoadAuto")->click();
    EXPECT_EQ(Applied.size(), 1);
    EXPECT_FALSE(Child<QToolButton>(Page, "btnLoadApply")->isEnabled());
}

TEST(LoadDataPage, ShowsWhatTheLastLoadBroughtUntilTheListChanges) {
    QList<TDownloadItem> Files = {{QStringLiteral("/d/b201001051430.dat"), QStringLiteral("one")}};
    TLoadDataPage Page([&] { return Files; });
    Page.LoadDataInfo();
    Page.ShowLoaded(QStringLiteral("Loaded 1 of 1 downloads"));
    auto* Label = Child<QLabel>(Page, "lblLoaded");
    EXPECT_EQ(Label->text(), QStringLiteral("Loaded 1 of 1 downloads"));
    Page.LoadDataInfo();
    // A listing that brings the same files keeps the loaded text.
    EXPECT_EQ(Page.LoadedText(), QStringLiteral("Loaded 1 of 1 downloads"));
    Files.append({QStringLiteral("/d/b201002051430.dat"), QStringLiteral("two")});
    Page.LoadDataInfo();
    // A listing with a new file clears the loaded text.
    EXPECT_TRUE(Page.LoadedText().isEmpty());
}
