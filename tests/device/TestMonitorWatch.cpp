/*
 * Checks the watchers that notice serial ports coming and going: a port list poller that reports
 * only real differences, the table that decides what an arriving or leaving monitor triggers, the
 * set of ports to watch including a configured terminal, and a monitor watch that reruns discovery
 * on each change. The monitor watch writes its outcome into the program-wide found state that
 * MonitorState holds, so the last test resets that state and the application folder around itself.
 */
#include "app/TFilePlaces.h"
#include "data/TMemIni.h"
#include "device/TDM1.h"
#include "device/TMonitorState.h"
#include "device/TMonitorWatch.h"
#include "platform/TPortWatch.h"
#include "support/TFakeTransport.h"
#include "support/TTestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PortWatch, ChangedOnlyWhenTheListDiffers) {
    QStringList Ports{QStringLiteral("ttyS0")};
    // The lambda captures Ports by reference, so editing the list below changes what the next Poll
    // sees.
    TPortWatch Watch([&Ports] { return Ports; });
    QSignalSpy Changed(&Watch, &TPortWatch::Changed);
    Watch.Start(60000);
    // Start takes the baseline, so the first Poll over an unchanged list returns false; each Poll
    // that returns true also emits Changed, hence a count of 2 for one addition and one removal.
    EXPECT_FALSE(Watch.Poll());
    Ports << QStringLiteral("ttyUSB0");
    EXPECT_TRUE(Watch.Poll());
    EXPECT_FALSE(Watch.Poll());
    Ports.removeLast();
    EXPECT_TRUE(Watch.Poll());
    EXPECT_EQ(Changed.count(), 2);
}

TEST(MonitorWatch, ArrivalActions) {
    const struct {
        // A download starts only when the monitor is newly found, auto download is on and no
        // download runs; a new arrival during a download only shows the bar.
        bool WasFound, Found, Auto, Downloading;
        TArrivalAction Action;
    } Cases[] = {
        {false, true, false, false, TArrivalAction::ShowBar},
        {false, true, true, false, TArrivalAction::Download},
        {false, true, true, true, TArrivalAction::ShowBar},
        {true, false, true, false, TArrivalAction::HideBar},
        {true, true, true, false, TArrivalAction::None},
        {false, false, true, false, TArrivalAction::None},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ArrivalAction(C.WasFound, C.Found, C.Auto, C.Downloading), C.Action)
            << C.WasFound << C.Found << C.Auto << C.Downloading;
}

TEST(MonitorWatch, AForcedTerminalCountsWhileItExists) {
    TFakeCatalog Catalog;
    Catalog.Ports = {QStringLiteral("ttyS0")};
    TMemIni Config;
    Config.WriteString(QStringLiteral("General"), QStringLiteral("Port"), QStringLiteral("/dev/pts/7"));
    EXPECT_EQ(WatchedPorts(Catalog, Config), QStringList{QStringLiteral("ttyS0")});
    // The forced /dev/pts/7 joins the watched list only once the catalog reports it among its
    // terminal paths.
    Catalog.TerminalPaths = {QStringLiteral("/dev/pts/7")};
    EXPECT_EQ(WatchedPorts(Catalog, Config).size(), 2);
}

// Plugging in and out through the catalog: discovery runs again and the program-wide
// outcome follows; a failing device list leaves it as it was.
TEST(MonitorWatch, PluggingFollowsTheOutcome) {
    QTemporaryDir Folder;
    SetApplicationFolder(Folder.path());
    TCleanLogs Logs;
    // MonitorFound and MonitorPort are global, so they are reset before the watch starts.
    SetMonitorFound(false);
    SetMonitorPort(QString());
    auto Owned = std::make_unique<TFakeCatalog>();
    TFakeCatalog& Catalog = *Owned;
    TDM1 Module(std::make_unique<TFakeTransport>(), std::move(Owned));
    TMonitorWatch Watch(Module, Catalog);
    Watch.Start(60000);
    QSignalSpy Changed(&MonitorState(), &TMonitorState::Changed);

    EXPECT_FALSE(Watch.Poll());
    Catalog.Ports = {QStringLiteral("COM7")};
    Catalog.Captions = {QStringLiteral("Silicon Labs CP210x USB to UART Bridge (COM7)")};
    EXPECT_TRUE(Watch.Poll());
    EXPECT_TRUE(MonitorFound());
    EXPECT_EQ(MonitorPort(), QStringLiteral("COM7"));
    EXPECT_EQ(Changed.count(), 1);

    Catalog.Ports.clear();
    Catalog.Captions.clear();
    EXPECT_TRUE(Watch.Poll());
    EXPECT_FALSE(MonitorFound());

    Catalog.Ports = {QStringLiteral("COM7")};
    Catalog.CaptionsFail = true;
    // The port list did change, yet with the device list failing Poll reports no change and the
    // earlier not-found state stays; the failure only reaches the debug log.
    EXPECT_FALSE(Watch.Poll());
    EXPECT_FALSE(MonitorFound());
    EXPECT_TRUE(DebugLog().Lines().join(u'\n').contains(QStringLiteral("Port change: discovery failed")));
    SetApplicationFolder(QString());
}

} // namespace
