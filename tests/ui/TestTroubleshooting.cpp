/*
 * Tests the troubleshooting dialog against a scripted monitor link, a fake port catalog and fake
 * transports, all handed to it through the TTroubleshootingContext the fixture builds. Each test
 * writes or leaves out config.ini, opens the dialog, drives its widgets by object name, and then
 * checks the stored keys, the number of detection calls, the messages shown and the shared monitor
 * state. The monitor state and the program folder are global, so the fixture clears both before
 * and after every test. A few free tests call SaveSupportReport and OpenFailureText directly.
 */
#include "app/TFilePlaces.h"
#include "app/TShellLauncher.h"
#include "device/TMonitorState.h"
#include "device/TPortSettingsFile.h"
#include "support/TFakeTransport.h"
#include "support/TSmallDisk.h"
#include "support/TTestSupport.h"
#include "ui/dialogs/TCheckResultsView.h"
#include "ui/dialogs/TfrmTroubleshooting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Stands in for the data module: its detection announces what the test scripted.
class TFakeMonitorLink : public TMonitorLink {
public:
    QStringList Ports;
    // Decides whether ConnectMonitor reports a monitor. Tests may change it between clicks.
    bool FindsMonitor = false;
    QString FoundPort = QStringLiteral("COM7");
    // Counts every ConnectMonitor call, including calls that throw.
    int Connects = 0;
    int Releases = 0;
    // When set, the throw happens before any state changes, so the monitor stays as it was.
    bool Fails = false; // the device list cannot be read
    QStringList GetAllSerialPorts() const override { return Ports; }
    void ConnectMonitor() override {
        ++Connects;
        if (Fails)
            throw ETolvikError(QStringLiteral("The list of devices could not be read."));
        // Both setters run within the lifetime of Update. RedetectTellsWhatItFound expects a
        // single Changed signal when the monitor is found.
        const TMonitorStateUpdate Update;
        SetMonitorFound(FindsMonitor);
        SetMonitorPort(FindsMonitor ? FoundPort : QString());
    }
    // Always false, so the dialog never sees a download in progress.
    bool Downloading() const override { return false; }
    // Counts how often the dialog gives the port back, for example after a connection check.
    void ReleasePort() override { ++Releases; }
};

class TroubleshootingTest : public ::testing::Test {
protected:
    TroubleshootingTest() {
        SetApplicationFolder(Folder.path());
        SetMonitorFound(false);
        SetMonitorPort(QString());
        // Link and Catalog list the same two ports, so the dialog's list and detection agree.
        Link.Ports = {QStringLiteral("COM1"), QStringLiteral("COM4")};
        Catalog.Ports = Link.Ports;
    }
    ~TroubleshootingTest() override {
        // The dialog is destroyed before the folder it read from is cleared.
        Dialog.reset();
        SetApplicationFolder(QString());
        SetMonitorFound(false);
        SetMonitorPort(QString());
    }
    TfrmTroubleshooting& Open() {
        // The new dialog is built before the old one is destroyed, when the pointer is reassigned.
        // Find and List then search only the new one.
        Dialog = std::make_unique<TfrmTroubleshooting>(Context);
        return *Dialog;
    }
    void WriteConfig(const QByteArray& Text) {
        // WritePath is where Apply writes too, so the dialog reads what the test wrote.
        QFile File(ConfigFile().WritePath());
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Text);
    }
    TMemIni StoredConfig() const { return ReadIniFile(ConfigFile().WritePath()); }
    QString Stored(const char* Key) const {
        return StoredConfig().ReadString(QStringLiteral("General"), QString::fromLatin1(Key),
                                         QStringLiteral("<none>"));
    }
    template <typename T> T* Find(const char* Name) const {
        // Searches all descendants by object name and returns null when nothing matches.
        return Dialog->findChild<T*>(QString::fromLatin1(Name));
    }
    QComboBox* List(const char* Name) const { return Find<QComboBox>(Name); }
    QString CurrentPage() const { return Find<QTabWidget>("PageControl1")->currentWidget()->objectName(); }

    QTemporaryDir Folder;
    TCleanLogs Logs;
    TRecordingMessageSink Messages;
    TFakeMonitorLink Link;
    TFakeCatalog Catalog;
    // Counts calls of the window refresh callback passed in the context.
    int Updates = 0;
    // Read each time a transport is made, so a Responder set before Open or a check is the one
    // used.
    TFakeTransport::TResponder Responder;
    TTroubleshootingContext Context{Link,
                                    MonitorState(),
                                    ConfigFile,
                                    Catalog,
                                    [this] { ++Updates; },
                                    [this] {
                                        // Each connection check gets a new fake transport with a
                                        // copy of the current Responder.
                                        auto Port = std::make_unique<TFakeTransport>();
                                        Port->Responder = Responder;
                                        return Port;
                                    },
                                    nullptr,
                                    QStringLiteral("1.0"),
                                    {}};
    std::unique_ptr<TfrmTroubleshooting> Dialog;
};

} // namespace

TEST_F(TroubleshootingTest, LaidOutAsADialogWithHiddenTabs) {
    TfrmTroubleshooting& D = Open();
    EXPECT_EQ(D.windowTitle(), "Troubleshooting");
    EXPECT_EQ(D.size(), QSize(662, 623));
    EXPECT_TRUE(D.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(D.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    auto* Pages = Find<QTabWidget>("PageControl1");
    // The tab bar is hidden, so only the dialog's code switches pages.
    EXPECT_FALSE(Pages->tabBar()->isVisibleTo(&D));
    ASSERT_EQ(Pages->count(), 2);
    EXPECT_EQ(Pages->widget(0)->objectName(), "tabNoConnection");
    EXPECT_EQ(Pages->widget(1)->objectName(), "TabSheet2");
    EXPECT_EQ(Find<QLabel>("Image1")->size(), QSize(235, 216));
    EXPECT_FALSE(Find<QLabel>("Image1")->pixmap().isNull());
    EXPECT_EQ(Find<QToolButton>("btnReinstalldrivers")->text(), "Reinstall drivers");
    EXPECT_EQ(Find<QToolButton>("btnRedectTolvik")->text(), "Redetect Tolvik Zelmo");
    EXPECT_EQ(Find<QToolButton>("btnClose")->text(), "Close");
    // Each page has its own button with the same object name, so other tests look for it on the
    // current page.
    for (QWidget* Page : {Pages->widget(0), Pages->widget(1)})
        EXPECT_EQ(Page->findChild<QPushButton*>("btnCheckConnection")->text(), "Check connection");
    EXPECT_EQ(List("cmbSerialPort")->count(), 2);
}

TEST_F(TroubleshootingTest, WithoutConfigNothingIsChosen) {
    Open();
    EXPECT_EQ(CurrentPage(), "tabNoConnection");
    // With no config, no port is chosen and each setting list shows its first default.
    EXPECT_EQ(List("cmbSerialPort")->currentIndex(), -1);
    EXPECT_FALSE(Find<QCheckBox>("chkForceSerial")->isChecked());
    EXPECT_EQ(List("cmbBaud")->currentText(), "115200");
    EXPECT_EQ(List("cmbDatabits")->currentText(), "8");
    EXPECT_EQ(List("cmbParity")->currentText(), "None");
    EXPECT_EQ(List("cmbStopBits")->currentText(), "1");
    EXPECT_TRUE(Find<QLabel>("lblPortError")->isHidden());
}

TEST_F(TroubleshootingTest, StoredPortThatIsGoneIsNamedInRed) {
    // The stored Baud=3 and Parity=0 are not applied because the port is missing. cmbBaud stays at
    // index 0 (115200, as with no config) and cmbParity at index 2 (None).
    WriteConfig("[General]\r\nPort=COM9\r\nBaud=3\r\nParity=0\r\n");
    Open();
    EXPECT_FALSE(Find<QLabel>("lblPortError")->isHidden());
    EXPECT_EQ(Find<QLabel>("lblPortError")->text(), "The port previously specified could not be found:COM9");
    EXPECT_FALSE(Find<QCheckBox>("chkForceSerial")->isChecked());
    EXPECT_EQ(List("cmbSerialPort")->currentIndex(), -1);
    EXPECT_EQ(List("cmbBaud")->currentIndex(), 0);
    EXPECT_EQ(List("cmbParity")->currentIndex(), 2);
}

TEST_F(TroubleshootingTest, StoredPortThatIsThereIsChosenWithItsSettings) {
    // com4 matches COM4 regardless of case, and Baud index 1 shows 57600. The unreadable
    // Databits=x falls back to 8, and the found port ticks the force box.
    WriteConfig("[General]\r\nPort=com4\r\nBaud=1\r\nDatabits=x\r\n");
    Open();
    EXPECT_EQ(List("cmbSerialPort")->currentText(), "COM4");
    EXPECT_EQ(List("cmbBaud")->currentText(), "57600");
    EXPECT_EQ(List("cmbDatabits")->currentText(), "8");
    EXPECT_EQ(List("cmbParity")->currentText(), "None");
    EXPECT_EQ(List("cmbStopBits")->currentText(), "1");
    EXPECT_TRUE(Find<QCheckBox>("chkForceSerial")->isChecked());
    EXPECT_TRUE(Find<QLabel>("lblPortError")->isHidden());
}

TEST_F(TroubleshootingTest, AStoredTerminalDevicePathThatExistsIsChosen) {
    WriteConfig("[General]\r\nPort=/dev/pts/7\r\n");
    // The path comes only from the catalog's terminal paths, not from Ports, and is still
    // accepted.
    Catalog.TerminalPaths = {QStringLiteral("/dev/pts/7")};
    Open();
    EXPECT_EQ(List("cmbSerialPort")->currentText(), "/dev/pts/7");
    EXPECT_TRUE(Find<QCheckBox>("chkForceSerial")->isChecked());
    EXPECT_TRUE(Find<QLabel>("lblPortError")->isHidden());
}

TEST_F(TroubleshootingTest, PositionBeyondItsListSelectsNothingAndApplyStoresMinusOne) {
    // Baud index 9 and StopBits index -3 are outside their lists, so neither list selects
    // anything. Apply stores -1 for both, and the missing Parity is stored as its shown index 2.
    WriteConfig("[General]\r\nPort=COM4\r\nBaud=9\r\nStopBits=-3\r\n");
    Open();
    EXPECT_EQ(List("cmbBaud")->currentIndex(), -1);
    EXPECT_EQ(List("cmbStopBits")->currentIndex(), -1);
    Find<QPushButton>("btnApply")->click();
    EXPECT_EQ(Stored("Port"), "COM4");
    EXPECT_EQ(Stored("Baud"), "-1");
    EXPECT_EQ(Stored("StopBits"), "-1");
    EXPECT_EQ(Stored("Parity"), "2");
}

TEST_F(TroubleshootingTest, ApplyWritesAllFiveKeysThenDetects) {
    struct TCase {
        bool Ticked;
        int Port; // position in the port list, -1 for none
        const char* ExpectedPort;
    };
    // Port is stored only when the box is ticked and a port is chosen: (true, 1) gives COM4,
    // (true, -1) gives "", and (false, 1) gives "".
    const TCase Cases[] = {{true, 1, "COM4"}, {true, -1, ""}, {false, 1, ""}};
    for (const TCase& C : Cases) {
        // A fresh file each round makes the key order come from Apply alone.
        QFile::remove(ConfigFile().WritePath());
        Link.Connects = 0;
        Open();
        Find<QCheckBox>("chkForceSerial")->setChecked(C.Ticked);
        List("cmbSerialPort")->setCurrentIndex(C.Port);
        List("cmbBaud")->setCurrentIndex(4);
        List("cmbDatabits")->setCurrentIndex(1);
        List("cmbParity")->setCurrentIndex(0);
        List("cmbStopBits")->setCurrentIndex(2);
        Find<QPushButton>("btnApply")->click();
        EXPECT_EQ(StoredConfig().Keys("General"),
                  (QStringList{"Port", "Baud", "Databits", "Parity", "StopBits"}));
        EXPECT_EQ(Stored("Port"), QString::fromLatin1(C.ExpectedPort));
        EXPECT_EQ(Stored("Baud"), "4");
        EXPECT_EQ(Stored("Databits"), "1");
        EXPECT_EQ(Stored("Parity"), "0");
        EXPECT_EQ(Stored("StopBits"), "2");
        // One detection per Apply. No monitor is found, so the page stays on tabNoConnection.
        EXPECT_EQ(Link.Connects, 1);
        EXPECT_EQ(CurrentPage(), "tabNoConnection");
    }
    // The file as detection reads it.
    QFile File(ConfigFile().WritePath());
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    // The last case's file: CRLF line ends and an empty Port value.
    EXPECT_EQ(File.readAll(), "[General]\r\nPort=\r\nBaud=4\r\nDatabits=1\r\nParity=0\r\nStopBits=2\r\n");
}

TEST_F(TroubleshootingTest, ApplyKeepsOtherKeysOfTheFile) {
    // Keys Apply does not manage, and other sections, survive the rewrite.
    WriteConfig("[General]\r\nPort=COM4\r\nNote=kept\r\n[Other]\r\nA=1\r\n");
    Open();
    Find<QPushButton>("btnApply")->click();
    EXPECT_EQ(Stored("Note"), "kept");
    EXPECT_EQ(StoredConfig().ReadString("Other", "A"), "1");
}

// An installed copy: the shipped config.ini is shown and the user's own copy, started
// from it, is written.
TEST_F(TroubleshootingTest, WithTheProgramFolderReadOnlyApplyWritesTheUsersCopy) {
    TScratchFilePlaces Places(false);
    const QByteArray Shipped = "[General]\r\nPort=COM4\r\nNote=kept\r\n";
    QFile ShippedFile(Places.ProgramPath(QStringLiteral("config.ini")));
    ASSERT_TRUE(ShippedFile.open(QIODevice::WriteOnly));
    ShippedFile.write(Shipped);
    ShippedFile.close();
    Open();
    EXPECT_TRUE(Find<QCheckBox>("chkForceSerial")->isChecked());
    Find<QPushButton>("btnApply")->click();
    // The write path moves to the user's copy while the shipped file stays byte for byte.
    EXPECT_EQ(ConfigFile().WritePath(), Places.UserPath(QStringLiteral("config.ini")));
    EXPECT_EQ(Stored("Port"), "COM4");
    EXPECT_EQ(Stored("Note"), "kept");
    ASSERT_TRUE(ShippedFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(ShippedFile.readAll(), Shipped);
    EXPECT_TRUE(Messages.Messages.isEmpty());
}

TEST_F(TroubleshootingTest, ApplyRefreshesTheWindowOncePerChange) {
    int Announced = 0;
    const auto Listener =
        QObject::connect(&MonitorState(), &TMonitorState::Changed, [&Announced] { ++Announced; });
    Open();
    // Nothing changes: the dialog refreshes the window itself.
    Find<QPushButton>("btnApply")->click();
    // With no change, exactly one refresh happens, from either the signal or the callback.
    EXPECT_EQ(Announced + Updates, 1);
    // The monitor appears: the window's listener refreshes it, and the dialog does not again.
    Link.FindsMonitor = true;
    Find<QPushButton>("btnApply")->click();
    // When the monitor appears, the Changed listener hears it once and the callback is not called
    // a second time.
    EXPECT_EQ(Announced, 1);
    EXPECT_EQ(Updates, 1);
    QObject::disconnect(Listener);
}

TEST_F(TroubleshootingTest, UnwritableConfigIsReportedAndNothingElseHappens) {
    // A folder at the file's path makes the write fail.
    ASSERT_TRUE(QDir().mkpath(ConfigFile().WritePath())); // a folder in the file's place
    Open();
    Find<QCheckBox>("chkForceSerial")->setChecked(true);
    List("cmbSerialPort")->setCurrentIndex(1);
    Find<QPushButton>("btnApply")->click();
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(Messages.Messages[0].Text.contains(ConfigFile().WritePath()));
    // After a failed save, Apply stops: no detection and no refresh.
    EXPECT_EQ(Link.Connects, 0);
    EXPECT_EQ(Updates, 0);
}

// A full disk: the reason in plain words, the old config.ini whole, no detection.
TEST_F(TroubleshootingTest, ApplyOnAFullDiskSaysWhyAndKeepsTheOldFile) {
    TSmallDisk Disk;
    // Mounting the small disk needs root, so the test is skipped without it.
    if (!Disk.Mounted())
        GTEST_SKIP() << "a small disk needs root";
    // The program folder moves onto the small disk, so ConfigFile's path is there as well.
    SetApplicationFolder(Disk.Path());
    WriteConfig("[General]\r\nPort=COM1\r\n");
    QFile Config(ConfigFile().WritePath());
    ASSERT_TRUE(Config.open(QIODevice::ReadOnly));
    const QByteArray Old = Config.readAll();
    Config.close();
    Open();
    // The disk is filled only after Open, so the dialog can still read the old file.
    ASSERT_TRUE(Disk.Fill());
    Find<QCheckBox>("chkForceSerial")->setChecked(true);
    List("cmbSerialPort")->setCurrentIndex(1);
    Find<QPushButton>("btnApply")->click();
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(Messages.Messages[0].Text.startsWith("Could not save config.ini: the disk is full.\r"))
        << Messages.Messages[0].Text.toStdString();
    ASSERT_TRUE(Config.open(QIODevice::ReadOnly));
    EXPECT_EQ(Config.readAll(), Old);
    EXPECT_EQ(Link.Connects, 0);
    // The dialog goes before the local Disk is destroyed at the end of the test body.
    Dialog.reset();
}

TEST_F(TroubleshootingTest, PageFollowsTheOutcomeAtCreationOnly) {
    SetMonitorFound(true);
    SetMonitorPort(QStringLiteral("COM7"));
    Open();
    // The page is chosen from the monitor state when the dialog is created.
    EXPECT_EQ(CurrentPage(), "TabSheet2");

    SetMonitorFound(false);
    SetMonitorPort(QString());
    Open();
    EXPECT_EQ(CurrentPage(), "tabNoConnection");
    Link.FindsMonitor = true;
    Find<QToolButton>("btnRedectTolvik")->click();
    EXPECT_TRUE(MonitorFound());
    // A successful redetect updates the state but leaves the page unchanged.
    EXPECT_EQ(CurrentPage(), "tabNoConnection");
}

TEST_F(TroubleshootingTest, RedetectTellsWhatItFound) {
    Open();
    // The spy starts after Open, so only the redetect clicks are counted.
    QSignalSpy Changes(&MonitorState(), &TMonitorState::Changed);
    Find<QToolButton>("btnRedectTolvik")->click();
    Link.FindsMonitor = true;
    Find<QToolButton>("btnRedectTolvik")->click();
    ASSERT_EQ(Messages.Messages.size(), 2);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Warning);
    EXPECT_EQ(Messages.Messages[0].Text, "Unfortunately the Tolvik Zelmo could still not be found.\r\rTry "
                                         "connecting it to another USB port.");
    EXPECT_EQ(Messages.Messages[1].Kind, TMessageKind::Information);
    EXPECT_EQ(Messages.Messages[1].Text, "Your Tolvik Zelmo has now been detected.\r\rYou can now close this "
                                         "troubleshooter and download data.");
    // The window's connection line hears of the monitor that was found.
    EXPECT_EQ(Changes.size(), 1);
    EXPECT_EQ(Link.Connects, 2);
    EXPECT_EQ(Updates, 0);
}

TEST_F(TroubleshootingTest, FailedDetectionIsShownAndTheDialogGoesOn) {
    Link.Fails = true;
    Open();
    Find<QToolButton>("btnRedectTolvik")->click();
    Find<QPushButton>("btnApply")->click();
    // Both detection paths show the thrown text as an error and the dialog stays open.
    ASSERT_EQ(Messages.Messages.size(), 2);
    for (const auto& Message : Messages.Messages) {
        EXPECT_EQ(Message.Kind, TMessageKind::Error);
        EXPECT_EQ(Message.Text, "The list of devices could not be read.");
    }
    EXPECT_EQ(Updates, 0);
    // Apply wrote the file before detection failed, so Port exists with an empty value.
    EXPECT_EQ(Stored("Port"), "");
}

TEST_F(TroubleshootingTest, ReinstallOpensTheInstallerOrTheDriverPage) {
    QStringList Opened;
    const TShellExecutorOverride Shell([&Opened](const QString& FileName, const QString&) {
        Opened << FileName;
        return 42;
    });
    Open();
    // With no installer in the folder, the driver page opens. Once the file exists, the installer
    // opens instead.
    Find<QToolButton>("btnReinstalldrivers")->click();
    QFile Installer(ApplicationFolder() + "USB_Drivers.exe");
    ASSERT_TRUE(Installer.open(QIODevice::WriteOnly));
    Installer.close();
    Find<QToolButton>("btnReinstalldrivers")->click();
    EXPECT_EQ(Opened, (QStringList{DriverDownloadPage(), ApplicationFolder() + "USB_Drivers.exe"}));
    EXPECT_TRUE(DriverDownloadPage().startsWith("https://"));
    EXPECT_TRUE(Messages.Messages.isEmpty());
}

TEST_F(TroubleshootingTest, CheckConnectionShowsEachStepWithoutTouchingTheSettings) {
    Catalog.Captions = {QStringLiteral("Silicon Labs CP210x USB to UART Bridge (COM4)")};
    // Every request gets one 500-byte reply chunk, with 5 as the chunk's second field. The check
    // finishes well within the 5000 ms wait.
    Responder = [](const QByteArray&, int) {
        return QList<TFakeTransport::TChunk>{{BuildReply(0, 500, QByteArray(500, 'x')), 5}};
    };
    Open();
    auto* Page = Find<QTabWidget>("PageControl1")->currentWidget();
    auto* Button = Page->findChild<QPushButton*>("btnCheckConnection");
    auto* Results = Page->findChild<TCheckResultsView*>("memCheckResults");
    Button->click();
    // The button is disabled while the check runs.
    EXPECT_FALSE(Button->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Button->isEnabled(); }, 5000));
    const QString Shown = Results->toPlainText();
    EXPECT_TRUE(Shown.contains("Serial ports")) << Shown.toStdString();
    EXPECT_TRUE(Shown.contains("Opening COM4"));
    EXPECT_TRUE(Shown.contains("answered the first request in"));
    // The check gives the link's port back once. It does not detect, write config.ini or change
    // the monitor state.
    EXPECT_EQ(Link.Releases, 1);
    EXPECT_EQ(Link.Connects, 0);
    EXPECT_FALSE(QFile::exists(ConfigFile().WritePath()));
    EXPECT_FALSE(MonitorFound());
}

TEST_F(TroubleshootingTest, SaveSupportReportWritesTheChosenFile) {
    WriteConfig("[General]\r\nPort=COM4\r\n");
    AddStatusLine(QStringLiteral("a status line"));
    TRecordingFileDialogSink Dialogs;
    const QString Target = Folder.filePath("support.txt");
    // The queued answer is what the file dialog returns for this save.
    Dialogs.Answers.push_back({Target, 0});
    Context.LossAlertLines = [] { return QStringList{QStringLiteral("2026-03-03 sudden-loss 230 litres")}; };
    Open();
    Find<QToolButton>("btnSaveReport")->click();
    QFile File(Target);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QString Report = QString::fromUtf8(File.readAll());
    EXPECT_TRUE(Report.contains("Port=COM4"));
    EXPECT_TRUE(Report.contains("== Loss alerts ==\n2026-03-03 sudden-loss 230 litres\n"))
        << Report.toStdString();
    EXPECT_TRUE(Report.contains("a status line"));
    EXPECT_TRUE(Report.contains("COM1"));
    // Either line is accepted for the download section, depending on whether a trace exists.
    EXPECT_TRUE(Report.contains("No download was made in this session.") ||
                Report.contains("Started: (no trace)"));
    // Proposed in the user's documents, and the saved file is named afterwards.
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].DefaultExtension, "txt");
    // The proposed name starts in the user's documents folder with the report's fixed prefix.
    EXPECT_TRUE(Dialogs.Requests[0].FileName.startsWith(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
        "/Tolvik Zelmo support report "));
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Information);
    EXPECT_TRUE(Messages.Messages[0].Text.contains(QDir::toNativeSeparators(Target)));
}

TEST(SupportReportSaving, WritesTheTextWholeWhereTheUserChose) {
    TRecordingMessageSink Messages;
    TRecordingFileDialogSink Dialogs;
    QTemporaryDir Folder;
    const QString Saved = Folder.filePath(QStringLiteral("report.txt"));
    Dialogs.Answers.push_back({Saved, 0});
    const QString Text = QStringLiteral("Tolvik Zelmo support report\n\u00e9 and more\n");
    // The text, including a non-ASCII character, must come back unchanged when read as UTF-8.
    ASSERT_TRUE(SaveSupportReport(Text));
    QFile File(Saved);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(File.readAll()), Text);
}

TEST(SupportReportSaving, SaveFailureNamesTheFileAndCancelSavesNothing) {
    TRecordingMessageSink Messages;
    TRecordingFileDialogSink Dialogs;
    // With no queued answer the dialog counts as cancelled: it returns false and shows no message.
    EXPECT_FALSE(SaveSupportReport("text")); // cancelled
    EXPECT_TRUE(Messages.Messages.isEmpty());

    QTemporaryDir Folder;
    const QString Blocked = Folder.filePath("report.txt");
    // A folder at the chosen path makes the save fail. The error names that path.
    ASSERT_TRUE(QDir().mkpath(Blocked)); // a folder where the file should go
    Dialogs.Answers.push_back({Blocked, 0});
    EXPECT_FALSE(SaveSupportReport("text"));
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(Messages.Messages[0].Text.contains(Blocked));
}

TEST_F(TroubleshootingTest, ApplyAndRedetectWaitWhileTheCheckHoldsThePort) {
    Catalog.Captions = {QStringLiteral("Silicon Labs CP210x USB to UART Bridge (COM4)")};
    Responder = [](const QByteArray&, int) {
        // The chunk's second field is 300 instead of 5, which keeps the check holding the port
        // while the test clicks.
        return QList<TFakeTransport::TChunk>{{BuildReply(0, 500, QByteArray(500, 'x')), 300}};
    };
    TfrmTroubleshooting& D = Open();
    auto* Apply = Find<QPushButton>("btnApply");
    auto* Redetect = Find<QToolButton>("btnRedectTolvik");
    ASSERT_TRUE(Apply->isEnabled());
    ASSERT_TRUE(Redetect->isEnabled());
    Find<QTabWidget>("PageControl1")->currentWidget()->findChild<QPushButton*>("btnCheckConnection")->click();
    EXPECT_FALSE(Apply->isEnabled());
    EXPECT_FALSE(Redetect->isEnabled());
    // Even when reached another way, neither detects over the held port.
    D.btnApplyClick();
    D.btnRedectTolvikClick();
    EXPECT_EQ(Link.Connects, 0);
    EXPECT_TRUE(Messages.Messages.isEmpty());
    EXPECT_FALSE(QFile::exists(ConfigFile().WritePath()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Apply->isEnabled(); }, 5000));
    EXPECT_TRUE(Redetect->isEnabled());
    Apply->click();
    // Once the check ends, Apply works again and detects once.
    EXPECT_EQ(Link.Connects, 1);
}

TEST_F(TroubleshootingTest, AWorkingForcedPortIsNoBridgeProblem) {
    WriteConfig("[General]\r\nPort=COM4\r\n");
    // A caption of a different kind on the forced port. A working answer there must not be
    // reported as a problem.
    Catalog.Captions = {QStringLiteral("USB Serial Port (COM4)")}; // not a bridge of the usual kind
    Responder = [](const QByteArray&, int) {
        return QList<TFakeTransport::TChunk>{{BuildReply(0, 500, QByteArray(500, 'x')), 5}};
    };
    Open();
    auto* Page = Find<QTabWidget>("PageControl1")->currentWidget();
    Page->findChild<QPushButton*>("btnCheckConnection")->click();
    auto* Button = Page->findChild<QPushButton*>("btnCheckConnection");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Button->isEnabled(); }, 5000));
    const QString Shown = Page->findChild<TCheckResultsView*>("memCheckResults")->toPlainText();
    EXPECT_TRUE(Shown.contains("answered the first request in")) << Shown.toStdString();
    EXPECT_FALSE(Shown.contains("Problem")) << Shown.toStdString();
    EXPECT_FALSE(Shown.contains("None of the devices"));
}

TEST_F(TroubleshootingTest, EditingThePortOrItsSettingsClearsTheResults) {
    Responder = [](const QByteArray&, int) {
        return QList<TFakeTransport::TChunk>{{BuildReply(0, 500, QByteArray(500, 'x')), 5}};
    };
    // Each edit runs after a completed check and must empty the results. The dialog argument is
    // not used.
    const std::function<void(TfrmTroubleshooting&)> Edits[] = {
        [this](TfrmTroubleshooting&) { List("cmbBaud")->setCurrentIndex(1); },
        [this](TfrmTroubleshooting&) { List("cmbParity")->setCurrentIndex(0); },
        [this](TfrmTroubleshooting&) { List("cmbSerialPort")->setCurrentIndex(0); },
        [this](TfrmTroubleshooting&) { Find<QCheckBox>("chkForceSerial")->setChecked(true); },
    };
    for (const auto& Edit : Edits) {
        TfrmTroubleshooting& D = Open();
        auto* Page = Find<QTabWidget>("PageControl1")->currentWidget();
        auto* Button = Page->findChild<QPushButton*>("btnCheckConnection");
        auto* Results = Page->findChild<TCheckResultsView*>("memCheckResults");
        Button->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Button->isEnabled(); }, 5000));
        ASSERT_FALSE(Results->toPlainText().isEmpty());
        Edit(D);
        EXPECT_TRUE(Results->toPlainText().isEmpty());
    }
}

TEST_F(TroubleshootingTest, ALongDevicePathIsShownWhole) {
    const QString Path = QStringLiteral(
        "/dev/serial/by-id/usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_Controller_0001-if00-port0");
    Link.Ports = {QStringLiteral("/dev/ttyS0"), Path};
    Catalog.Ports = Link.Ports;
    TfrmTroubleshooting& D = Open();
    D.show();
    QComboBox* Box = List("cmbSerialPort");
    Box->setCurrentIndex(1);
    QStyleOptionComboBox Option;
    Option.initFrom(Box);
    const QRect Field =
        Box->style()->subControlRect(QStyle::CC_ComboBox, &Option, QStyle::SC_ComboBoxEditField, Box);
    // The edit field is at least as wide as the full path, while the dialog keeps its fixed size.
    EXPECT_GE(Field.width(), Box->fontMetrics().horizontalAdvance(Path));
    EXPECT_EQ(D.size(), QSize(662, 623));
}

TEST(TroubleshootingAdvice, NamesOnlyButtonsOnBothPages) {
    // The check's results show on either page; Redetect is on one of them only.
    for (const TOpenFailure Kind :
         {TOpenFailure::NoPermission, TOpenFailure::Busy, TOpenFailure::NotFound, TOpenFailure::Other}) {
        // The same text can appear on a page without those buttons, so it names neither.
        const QString Text = OpenFailureText("COM4", Kind, "dialout", "ann", "system text");
        EXPECT_FALSE(Text.contains("Redetect")) << Text.toStdString();
        EXPECT_FALSE(Text.contains("Reinstall")) << Text.toStdString();
    }
}

TEST_F(TroubleshootingTest, BothPagesRenderWithThePicture) {
    // TOLVIK_GRAB_DIR keeps the pictures for a look.
    const QString Keep = qEnvironmentVariable("TOLVIK_GRAB_DIR");
    for (const bool Found : {false, true}) {
        SetMonitorFound(Found);
        SetMonitorPort(Found ? QStringLiteral("COM4") : QString());
        WriteConfig(Found ? "[General]\r\nPort=COM4\r\nBaud=1\r\n" : "[General]\r\nPort=COM9\r\n");
        TfrmTroubleshooting& D = Open();
        // COM9 is missing from the port list, so the check runs and its results are in the shot.
        if (!Found) // with the results of a check that finds no bridge
            D.findChild<QPushButton*>(QStringLiteral("btnCheckConnection"))->click();
        const QImage Shot = D.grab().toImage();
        // The grabbed image is the fixed dialog size scaled by the screen's device pixel ratio.
        EXPECT_EQ(Shot.size(), QSize(662, 623) * Shot.devicePixelRatio());
        if (!Keep.isEmpty())
            Shot.save(Keep + (Found ? "/found.png" : "/notfound.png"));
    }
    // The picture is drawn, not left blank: it holds the key's orange.
    const QImage Picture = Find<QLabel>("Image1")->pixmap().toImage();
    bool Orange = false;
    // Sampling every second pixel in both directions is enough to find the colour.
    for (int Y = 0; Y < Picture.height() && !Orange; Y += 2)
        for (int X = 0; X < Picture.width() && !Orange; X += 2)
            Orange = Picture.pixelColor(X, Y) == QColor(0xF5, 0xA6, 0x23);
    EXPECT_TRUE(Orange);
}
