/*
 * Tests TConnectionCheck, which reports four steps in order: listing the serial ports, finding the
 * bridge device, opening a port, and asking the monitor for data. The fixture gives the check a
 * fake device catalog and a factory that builds a TFakeTransport from its current fields. Tests
 * can therefore change open failures or the responder between runs, and Made shows the last port
 * built. Run starts the check and waits in an event loop for Finished. The later tests cover port
 * listing text and how open failures are classified, the last one on a real pseudo terminal.
 */
#include "device/TConnectionCheck.h"
#include "device/TPortListing.h"
#include "device/TQtSerialTransport.h"
#include "device/TRequestPacket.h"
#include "support/TFakeTransport.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <pty.h>
#include <unistd.h>
#endif

namespace {
// The caption names its port in parentheses at the end, which is how captions are matched to
// ports.
const QString BridgeCom7 = QStringLiteral("Silicon Labs CP210x USB to UART Bridge (COM7)");

// Runs a check over the fake catalog and a fake port made by the check itself.
class ConnectionCheckTest : public ::testing::Test {
protected:
    ConnectionCheckTest()
        : Check(Catalog, [this] {
              auto Port = std::make_unique<TFakeTransport>();
              Port->OpenFails = OpenFails;
              Port->OpenFailure = Failure;
              Port->Responder = Responder;
              Made = Port.get();
              return Port;
          }) {
        // The reply timeout is in milliseconds, and a silent monitor is reported as no reply
        // within 0.2 seconds.
        Check.SetReplyTimeout(200);
    }
    QList<TCheckStep> Run(const TCheckTarget& Target = {}) {
        QEventLoop Loop;
        QObject::connect(&Check, &TConnectionCheck::Finished, &Loop, &QEventLoop::quit);
        // If Finished never comes, the timer ends the loop with code 1 after five seconds, so a
        // hung check fails instead of blocking the suite.
        QTimer::singleShot(5000, &Loop, [&Loop] { Loop.exit(1); });
        Check.Start(Target);
        // When Start finishes without waiting, Finished has already fired before the loop exists,
        // so the loop is not entered. The connection and the timer both belong to this Loop and go
        // with it, so repeated runs do not pile up handlers.
        if (Check.Running()) {
            EXPECT_EQ(Loop.exec(), 0) << "the check did not end";
        }
        return Check.Steps();
    }
    static TCheckTarget Detected(const char* Port) {
        TCheckTarget Target;
        Target.DetectedPort = QString::fromLatin1(Port);
        return Target;
    }

    TFakeCatalog Catalog;
    bool OpenFails = false;
    TOpenFailure Failure = TOpenFailure::Busy;
    TFakeTransport::TResponder Responder;
    TFakeTransport* Made = nullptr;
    TConnectionCheck Check;
};

QList<TVerdict> Verdicts(const QList<TCheckStep>& Steps) {
    QList<TVerdict> V;
    for (const TCheckStep& Step : Steps)
        V << Step.Verdict;
    return V;
}
} // namespace

TEST_F(ConnectionCheckTest, NoPortsAtAll) {
    const QList<TCheckStep> Steps = Run();
    // With no ports, both discovery steps fail and the open and request steps are skipped. A null
    // Made shows the factory was never called.
    ASSERT_EQ(Steps.size(), 4);
    EXPECT_EQ(Verdicts(Steps),
              (QList<TVerdict>{TVerdict::Failed, TVerdict::Failed, TVerdict::Skipped, TVerdict::Skipped}));
    EXPECT_TRUE(Steps[0].Detail.contains("no serial ports"));
    EXPECT_TRUE(Steps[2].Detail.contains("no port to try"));
    EXPECT_EQ(Made, nullptr); // nothing was opened
}

TEST_F(ConnectionCheckTest, ListsPortsWithDescriptionsAndFindsTheBridge) {
    Catalog.Ports = {QStringLiteral("COM1"), QStringLiteral("COM7")};
    // There are three captions for two ports. The USB Input Device names no port, so it does not
    // appear. Each description is the caption without its trailing port name.
    Catalog.Captions = {QStringLiteral("Communications Port (COM1)"), QStringLiteral("USB Input Device"),
                        BridgeCom7};
    const QList<TCheckStep> Steps = Run();
    ASSERT_GE(Steps.size(), 3);
    EXPECT_EQ(Steps[0].Verdict, TVerdict::Passed);
    EXPECT_EQ(Steps[0].Detail, "2 serial ports: COM1 (Communications Port), COM7 (Silicon Labs CP210x USB to "
                               "UART Bridge).");
    EXPECT_EQ(Steps[1].Verdict, TVerdict::Passed);
    EXPECT_TRUE(Steps[1].Detail.contains(BridgeCom7));
    // Not detected and nothing chosen: the bridge's own port is tried.
    EXPECT_EQ(Steps[2].Title, "Opening COM7");
    EXPECT_EQ(Steps[2].Verdict, TVerdict::Passed);
}

TEST_F(ConnectionCheckTest, BridgeProblemsAreTold) {
    Catalog.Ports = {QStringLiteral("COM3")};
    Catalog.Captions = {QStringLiteral("USB Serial Port (COM3)")};
    // The same check is run three times. It fails step 1 when no caption is a bridge, when the
    // bridge caption names no port, and when the captions cannot be read.
    EXPECT_EQ(Run()[1].Verdict, TVerdict::Failed);
    EXPECT_TRUE(Check.Steps()[1].Detail.contains("None of the devices"));

    Catalog.Captions = {QStringLiteral("CP210x USB to UART Bridge")};
    EXPECT_TRUE(Run()[1].Detail.contains("has no serial port"));

    Catalog.CaptionsFail = true;
    EXPECT_TRUE(Run()[1].Detail.contains("The device list could not be read."));
}

TEST_F(ConnectionCheckTest, OpenFailuresAreExplainedByKind) {
    Catalog.Ports = {QStringLiteral("ttyUSB0")};
    OpenFails = true;
    struct TCase {
        TOpenFailure Kind;
        const char* Expected;
    };
    const TCase Cases[] = {
        {TOpenFailure::NoPermission, "dialout"},
        {TOpenFailure::Busy, "in use by another program"},
        {TOpenFailure::NotFound, "is not there any more"},
        {TOpenFailure::Other, "could not be opened: busy"},
    };
    for (const TCase& C : Cases) {
        Failure = C.Kind;
        const QList<TCheckStep> Steps = Run(Detected("ttyUSB0"));
        // When the open fails, the request step is skipped, and the fourth step is still reported.
        ASSERT_EQ(Steps.size(), 4);
        EXPECT_EQ(Steps[2].Verdict, TVerdict::Failed) << C.Expected;
        EXPECT_TRUE(Steps[2].Detail.contains(QString::fromLatin1(C.Expected)))
            << Steps[2].Detail.toStdString();
        EXPECT_EQ(Steps[3].Verdict, TVerdict::Skipped);
    }
    // The permission text builds a usermod command from the group and user it is given.
    const QString Permission = OpenFailureText("ttyUSB0", TOpenFailure::NoPermission, "uucp", "anna", "");
    EXPECT_TRUE(Permission.contains("sudo usermod -a -G uucp anna"));
    EXPECT_TRUE(Permission.contains("log out and back in"));
}

TEST_F(ConnectionCheckTest, MonitorThatAnswersGivesTheReplyTime) {
    Catalog.Ports = {QStringLiteral("COM7")};
    Responder = [](const QByteArray& Request, int) {
        // A whole first block, the second half after a pause.
        const QByteArray Reply = BuildReply(0, 500, QByteArray(500, '\x11'));
        Q_UNUSED(Request);
        return QList<TFakeTransport::TChunk>{{Reply.left(200), 20}, {Reply.mid(200), 30}};
    };
    const QList<TCheckStep> Steps = Run(Detected("COM7"));
    ASSERT_EQ(Steps.size(), 4);
    EXPECT_EQ(Steps[3].Verdict, TVerdict::Passed) << Steps[3].Detail.toStdString();
    const QRegularExpression Ms(QStringLiteral("in (\\d+) ms"));
    const auto Match = Ms.match(Steps[3].Detail);
    ASSERT_TRUE(Match.hasMatch()) << Steps[3].Detail.toStdString();
    EXPECT_GE(Match.captured(1).toInt(), 50);
    // The first request went out, and the port is closed again.
    ASSERT_NE(Made, nullptr);
    // Exactly one request went out, for the first block, and the port is closed again after the
    // check.
    EXPECT_EQ(Made->Requests, QList<QByteArray>{ToBytes(BuildRequestPacket(0, 500))});
    EXPECT_FALSE(Made->IsOpen());
}

TEST_F(ConnectionCheckTest, ChosenPortIsTriedWithTheChosenSettings) {
    Catalog.Ports = {QStringLiteral("COM4"), QStringLiteral("COM7")};
    TCheckTarget Target = Detected("COM7");
    // A chosen port wins over the detected one, and its settings are applied once, before use.
    Target.ChosenPort = QStringLiteral("COM4");
    Target.ChosenSettings.BaudRate = 9600;
    const QList<TCheckStep> Steps = Run(Target);
    EXPECT_EQ(Steps[2].Title, "Opening COM4");
    ASSERT_EQ(Made->AppliedSettings.size(), 1);
    EXPECT_EQ(Made->AppliedSettings[0].BaudRate, 9600);
}

TEST_F(ConnectionCheckTest, SilentAndGarbledMonitors) {
    Catalog.Ports = {QStringLiteral("COM7")};
    // The default responder sends nothing, so the request step fails after the timeout. The port
    // is still closed.
    const QList<TCheckStep> Silent = Run(Detected("COM7"));
    EXPECT_EQ(Silent[3].Verdict, TVerdict::Failed);
    EXPECT_TRUE(Silent[3].Detail.startsWith("No reply within 0.2 seconds")) << Silent[3].Detail.toStdString();
    EXPECT_FALSE(Made->IsOpen());

    Responder = [](const QByteArray&, int) {
        QByteArray Reply = BuildReply(0, 500, QByteArray(500, '\x11'));
        // A reply whose checksum fails gives a warning rather than a failure.
        Reply[20] = '\x12'; // the checksum no longer fits
        return QList<TFakeTransport::TChunk>{{Reply, 0}};
    };
    const QList<TCheckStep> Damaged = Run(Detected("COM7"));
    EXPECT_EQ(Damaged[3].Verdict, TVerdict::Warning);
    EXPECT_TRUE(Damaged[3].Detail.contains("damaged"));
}

TEST(PortListing, DescriptionsComeFromTheCaptionsEndingInThePortName) {
    TFakeCatalog Catalog;
    Catalog.Ports = {QStringLiteral("COM1"), QStringLiteral("ttyUSB0")};
    Catalog.Captions = {QStringLiteral("CP2102 USB to UART Bridge Controller (ttyUSB0)")};
    const QList<TListedPort> Ports = ListedPorts(Catalog);
    ASSERT_EQ(Ports.size(), 2);
    EXPECT_EQ(ListedPortText(Ports[0]), "COM1");
    EXPECT_EQ(ListedPortText(Ports[1]), "ttyUSB0 (CP2102 USB to UART Bridge Controller)");
    Catalog.CaptionsFail = true;
    // When the captions cannot be read, the port is still listed, but its description is empty.
    EXPECT_EQ(ListedPorts(Catalog)[1].Description, "");
}

TEST(OpenFailure, KindFromQtsErrorAndTheDevicesPermissions) {
    // A permission error counts as no permission only when the second argument is true. Otherwise
    // it counts as busy.
    EXPECT_EQ(ClassifyOpenFailure(QSerialPort::PermissionError, true), TOpenFailure::NoPermission);
    EXPECT_EQ(ClassifyOpenFailure(QSerialPort::PermissionError, false), TOpenFailure::Busy);
    EXPECT_EQ(ClassifyOpenFailure(QSerialPort::DeviceNotFoundError, false), TOpenFailure::NotFound);
    EXPECT_EQ(ClassifyOpenFailure(QSerialPort::OpenError, false), TOpenFailure::Other);
}

#ifndef _WIN32
TEST(OpenFailure, RealPortHeldElsewhereIsBusyAndAMissingOneNotFound) {
    int Master = -1, Slave = -1;
    char Name[256] = {};
    // openpty gives a real terminal device. First keeps it open, so a second open of the same name
    // must report busy.
    ASSERT_EQ(openpty(&Master, &Slave, Name, nullptr, nullptr), 0);
    TQtSerialTransport First, Second, Missing;
    First.SetPortName(QString::fromLocal8Bit(Name));
    Second.SetPortName(QString::fromLocal8Bit(Name));
    Missing.SetPortName(QStringLiteral("/dev/no-such-port"));
    First.Open();
    // If Open does not throw, the result is Other, which fails both expectations below.
    const auto KindOf = [](TQtSerialTransport& Port) {
        try {
            Port.Open();
        } catch (const ESerialOpenError& Error) {
            return Error.Kind();
        }
        return TOpenFailure::Other;
    };
    EXPECT_EQ(KindOf(Second), TOpenFailure::Busy);
    EXPECT_EQ(KindOf(Missing), TOpenFailure::NotFound);
    First.Close();
    ::close(Slave);
    ::close(Master);
}
#endif
