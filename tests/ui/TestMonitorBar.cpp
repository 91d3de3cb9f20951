#include "TUiTestSupport.h"

#include "device/TDM1.h"
#include "device/TMonitorWatch.h"
#include "support/TFakeTransport.h"
#include "ui/TTrayNotifier.h"
#include "ui/widgets/TNoticeBar.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QToolButton>

// The window notices the monitor being plugged in (discovery run again by the watch over
// the fake catalog), offers or starts the download, and shows the reminders.

namespace {

class TRecordingNotifier : public TNotifier {
public:
    void Notify(const QString& Text) override { Told << Text; }
    QStringList Told;
};

class MonitorBarTest : public TMainFormTest {
protected:
    MonitorBarTest() {
        auto Owned = std::make_unique<TFakeCatalog>();
        Catalog = Owned.get();
        Module = std::make_unique<TDM1>(std::make_unique<TFakeTransport>(), std::move(Owned));
        Watch = std::make_unique<TMonitorWatch>(*Module, *Catalog);
        Watch->Start(60000);
    }
    ~MonitorBarTest() override {
        Watch.reset();
        Module.reset();
    }
    void PlugIn() {
        Catalog->Ports = {QStringLiteral("COM7")};
        Catalog->Captions = {QStringLiteral("Silicon Labs CP210x USB to UART Bridge (COM7)")};
        ASSERT_TRUE(Watch->Poll());
    }
    void Unplug() {
        Catalog->Ports.clear();
        Catalog->Captions.clear();
        ASSERT_TRUE(Watch->Poll());
    }
    TNoticeBar* Bar() const { return Find<TNoticeBar>("barNotice"); }
    // A download of Readings days saved on 11 January 2010 at 9:00, as the data module
    // would leave it.
    void SaveNewDownload(int Readings) {
        QDir().mkpath(DataFolder());
        ASSERT_TRUE(SaveCompressedLines(DemoByteValues(TDemoSettings(), Readings),
                                        DataFolder() + QStringLiteral("b201001110900.dat")));
    }

    TFakeCatalog* Catalog = nullptr;
    std::unique_ptr<TDM1> Module;
    std::unique_ptr<TMonitorWatch> Watch;
};

TEST_F(MonitorBarTest, PlugInShowsTheBarAndItsButtonDownloadsIntoTheHistory) {
    StoreDownload(QStringLiteral("b201001051430.dat"), TDemoSettings());
    TMainForm& W = Start();
    EXPECT_TRUE(Bar()->isHidden());
    const qsizetype DaysBefore = History->Days().Count();

    PlugIn();
    EXPECT_FALSE(Bar()->isHidden());
    EXPECT_EQ(Bar()->Text(), QStringLiteral("Tolvik Zelmo connected \u2014 Download now"));
    EXPECT_EQ(W.StatusPanelText(TStatusPanel::Connection), QStringLiteral("Tolvik Found. COM Port 7"));
    EXPECT_EQ(Download.Starts, 0); // not ticked: only offered

    Find<QToolButton>("btnNoticeDownload")->click();
    EXPECT_EQ(Download.Starts, 1);
    SaveNewDownload(8);
    Download.SendEnded(true);
    // Joined without Apply: the new file's days are in the history.
    EXPECT_GT(History->Days().Count(), DaysBefore);
    EXPECT_TRUE(W.DownloadFileList().join(u'\n').contains(QStringLiteral("b201001110900.dat")));
    EXPECT_EQ(Bar()->Text(),
              QStringLiteral("Tolvik Zelmo connected \u2014 the new readings are in the history"));
    EXPECT_TRUE(Find<QToolButton>("btnNoticeDownload")->isHidden());

    Unplug();
    EXPECT_EQ(W.StatusPanelText(TStatusPanel::Connection), QStringLiteral("Tolvik Zelmo not found"));
    EXPECT_TRUE(Bar()->isHidden());
}

TEST_F(MonitorBarTest, WithTheOptionTickedPlugInDownloadsAtOnce) {
    TMainForm& W = Start();
    Find<QCheckBox>("chkAutoDownload")->setChecked(true);
    EXPECT_TRUE(ReadIniFile(ConfigFile().ReadPath())
                    .ReadInteger(QStringLiteral("Monitor"), QStringLiteral("AutoDownload"), 0));
    PlugIn();
    EXPECT_EQ(Download.Starts, 1);
    EXPECT_FALSE(Find<QProgressBar>("prgDownload")->isHidden());
    SaveNewDownload(8);
    Download.SendEnded(true);
    EXPECT_EQ(History->Days().Count(), 8);
    EXPECT_EQ(W.DownloadFileList().size(), 1);

    // Out and in again while nothing runs: once more; a failed download changes nothing.
    Unplug();
    PlugIn();
    EXPECT_EQ(Download.Starts, 2);
    Download.SendEnded(false);
    EXPECT_EQ(History->Days().Count(), 8);
    EXPECT_FALSE(Bar()->isHidden()); // still offered
}

TEST_F(MonitorBarTest, RemindersForAStaleHistoryOnlyAndTheyCanBeSwitchedOff) {
    // The fixed clock says 11 January 2010; the stored readings end on 4 January.
    StoreDownload(QStringLiteral("b201001051430.dat"), TDemoSettings());
    TRecordingNotifier Notifier;
    {
        TMainForm& W = Start();
        W.SetNotifier(&Notifier);
        EXPECT_TRUE(Bar()->isHidden()); // 7 days old: nothing due
    }
    Clock.Set(QDateTime(QDate(2010, 2, 14), QTime(9, 0)));
    TMainForm& W = Start();
    W.SetNotifier(&Notifier);
    Find<QSpinBox>("spnStaleDays")->setValue(29); // any change shows the reminders again
    EXPECT_FALSE(Bar()->isHidden());
    EXPECT_TRUE(Bar()->Text().startsWith(QStringLiteral("Your last reading is ")));
    EXPECT_TRUE(Bar()->Text().endsWith(QStringLiteral(" days old: connect the monitor to download")));
    ASSERT_EQ(Notifier.Told.size(), 1);
    EXPECT_EQ(Notifier.Told.first(), Bar()->Text());

    Find<QCheckBox>("chkStaleReminder")->setChecked(false);
    EXPECT_TRUE(Bar()->isHidden());
    EXPECT_EQ(Notifier.Told.size(), 1);
}

} // namespace
