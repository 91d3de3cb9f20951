/*
 * Checks how errors from the data module reach the user through the links that drive it. Each test
 * gets a fixture that points the application folder at a fresh temporary directory and builds a
 * TDM1 over a fake port and a fake device catalog. The fixture keeps raw pointers to both fakes,
 * so a test can make opening or writing fail, script the monitor's answers, or break the device
 * list. Boxes are caught by a recording message sink, and the status log is read back.
 */
#include "app/ETolvikError.h"
#include "app/TFilePlaces.h"
#include "device/TDM1.h"
#include "device/TMonitorState.h"
#include "support/TFakeTransport.h"
#include "support/TTestSupport.h"
#include "tools/sim/TSimImage.h"
#include "ui/TDM1Link.h"
#include "ui/dialogs/TDM1MonitorLink.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// The data module shows nothing itself; the window's links to it show its errors in
// boxes with the texts the user has always seen.
namespace {
class DeviceBoxesTest : public ::testing::Test {
protected:
    // The module takes ownership of the fakes, so their raw pointers are taken before the move.
    // The reply and quiet times are kept short, so a download that gets no answer fails within
    // milliseconds.
    DeviceBoxesTest() {
        SetApplicationFolder(Folder.path());
        auto P = std::make_unique<TFakeTransport>();
        auto C = std::make_unique<TFakeCatalog>();
        Port = P.get();
        Catalog = C.get();
        Module = std::make_unique<TDM1>(std::move(P), std::move(C));
        Module->ComPort().SetPortName(QStringLiteral("COM7"));
        Module->SetReplyTimeout(20);
        Module->SetQuietTime(5);
    }
    // The module is destroyed first, while the temporary application folder is still set. Then the
    // process-wide settings that tests change are cleared, so no test sees another's folder,
    // monitor flag or port.
    ~DeviceBoxesTest() override {
        Module.reset();
        SetApplicationFolder(QString());
        SetMonitorFound(false);
        SetMonitorPort(QString());
    }

    QTemporaryDir Folder;
    TCleanLogs Logs;
    TRecordingMessageSink Messages;
    TFakeTransport* Port = nullptr;
    TFakeCatalog* Catalog = nullptr;
    std::unique_ptr<TDM1> Module;
};
} // namespace

TEST_F(DeviceBoxesTest, ADownloadEndedByThePortIsShownInABox) {
    struct TCase {
        const char* What;
        bool OpenFails;
        bool WriteFails;
        const char* Text;
    };
    const TCase Cases[] = {
        {"port cannot open", true, false, "The serial port COM7 could not be opened: busy"},
        {"port cannot be written", false, true, "The request could not be written to the serial port."},
    };
    // Each case clears the recorded boxes and builds a new link, so the checks count only that
    // case's boxes and Ended signals.
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        Messages.Messages.clear();
        Port->OpenFails = C.OpenFails;
        Port->WriteFails = C.WriteFails;
        TDM1Link Link(*Module);
        QSignalSpy Ended(&Link, &TDownloadLink::Ended);
        Link.StartDownload();
        ASSERT_EQ(Messages.Messages.size(), 1);
        EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Error);
        EXPECT_EQ(Messages.Messages[0].Text, QString::fromLatin1(C.Text));
        ASSERT_EQ(Ended.size(), 1);
        // A failed download ends with false in Ended's first argument, once, with exactly one
        // error box.
        EXPECT_EQ(Ended[0][0].toBool(), false);
        EXPECT_TRUE(StatusLog().LastLine().endsWith(QStringLiteral("Download failed: ") + C.Text));
        // The port is closed again so that the next case's open starts from a closed port.
        Port->Close();
    }
}

TEST_F(DeviceBoxesTest, ADownloadThatCannotBeSavedOffersToSaveItAgain) {
    const QByteArray Image = DemoYearImage();
    // Each request is answered from the demo year image, split into 500-byte pieces, so the link
    // has to put the reply together from several reads.
    Port->Responder = [&Image](const QByteArray& Request, int) {
        return Chunked(MonitorAnswer(Image, Request), 500);
    };
    // A plain file with the data folder's name stops the downloaded data from being saved.
    QFile Blocker(ApplicationFolder() + "data"); // a file where the data folder should be
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    TDM1Link Link(*Module);
    QSignalSpy Ended(&Link, &TDownloadLink::Ended);
    // The first Yes finds the folder still blocked; the user then clears it.
    Messages.Answers = {TMessageAnswer::Yes, TMessageAnswer::Yes};
    int Asked = 0;
    // Runs as each box is shown. When the second box appears the blocking file is removed, so the
    // Yes given to that box leads to a save that works.
    Messages.OnShow = [&] {
        if (++Asked == 2)
            QFile::remove(ApplicationFolder() + "data");
    };
    Link.StartDownload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Ended.isEmpty(); }, 5000));
    ASSERT_EQ(Messages.Messages.size(), 2);
    EXPECT_EQ(Messages.Messages[0].Title, QStringLiteral("Download not stored"));
    EXPECT_TRUE(
        Messages.Messages[0].Text.startsWith("Download not stored: the data file could not be saved in "))
        << Messages.Messages[0].Text.toStdString();
    EXPECT_TRUE(Messages.Messages[1].Text.startsWith("The download could still not be saved: "));
    ASSERT_EQ(Ended.size(), 1);
    EXPECT_TRUE(Ended[0][0].toBool());
    // After the successful retry, exactly one data file matching b*.dat exists in the data folder.
    EXPECT_EQ(QDir(DataFolder()).entryList({QStringLiteral("b*.dat")}).size(), 1);
}

// No responder is set, so the monitor never answers. The test expects no box, only a failure line
// in the status log.
TEST_F(DeviceBoxesTest, ASilentMonitorIsToldInTheStatusLogOnly) {
    TDM1Link Link(*Module);
    QSignalSpy Ended(&Link, &TDownloadLink::Ended);
    Link.StartDownload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Ended.isEmpty(); }, 5000));
    EXPECT_TRUE(Messages.Messages.isEmpty());
    EXPECT_TRUE(StatusLog().LastLine().endsWith("Download failed: the Tolvik Zelmo did not answer."));
}

TEST_F(DeviceBoxesTest, TheConnectionCheckShowsItsProblemAtStartAndFromTheDialog) {
    const QString Problem =
        QStringLiteral("There was a problem trying to connect to your Tolvik Zelmo.\r\rPlease "
                       "check the Troubleshooting section of this program.");
    // The catalog lists a bridge on COM7, which is the module's port, and that port cannot be
    // opened.
    Catalog->Captions = {QStringLiteral("Silicon Labs CP210x USB to UART Bridge (COM7)")};
    Port->OpenFails = true;
    DataModuleCreate(*Module);
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Error);
    EXPECT_EQ(Messages.Messages[0].Text, Problem);
    EXPECT_TRUE(MonitorFound());

    TDM1MonitorLink Link(*Module);
    Link.ConnectMonitor();
    ASSERT_EQ(Messages.Messages.size(), 2);
    EXPECT_EQ(Messages.Messages[1].Text, Problem);

    // A device list that cannot be read: shown at start; from the dialog it goes on.
    Catalog->CaptionsFail = true;
    DataModuleCreate(*Module);
    ASSERT_EQ(Messages.Messages.size(), 3);
    EXPECT_EQ(Messages.Messages[2].Text, "The device list could not be read.");
    // From the dialog, the unreadable device list is not shown in a box: ConnectMonitor throws
    // ETolvikError instead.
    EXPECT_THROW(Link.ConnectMonitor(), ETolvikError);

    Catalog->CaptionsFail = false;
    Port->OpenFails = false;
    DataModuleCreate(*Module);
    Link.ConnectMonitor();
    // Once the catalog and the port both work, neither the start-up check nor the dialog adds a
    // box.
    EXPECT_EQ(Messages.Messages.size(), 3);
}
