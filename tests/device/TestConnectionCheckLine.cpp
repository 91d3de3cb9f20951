/*
 * Drives the connection check against a simulated monitor process over a real line, once answering
 * and once started with --silent, and checks that a failed open reports the device path unchanged.
 * CheckPort gives the check an empty catalog so only the chosen port is tried, runs an event loop
 * until Finished or a 10 s guard, and returns the recorded steps.
 */
#include "app/ETolvikError.h"
#include "device/TConnectionCheck.h"
#include "device/TQtSerialTransport.h"
#include "support/TSimProcess.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The system catalog knows nothing of pseudo-terminals: the ports come from the test.
class TNoDevices : public TSerialCatalog {
public:
    QStringList SerialPorts() const override { return {}; }
    TDeviceCaptions ReadDeviceCaptions() const override { return {}; }
};

QList<TCheckStep> CheckPort(const QString& Path) {
    TNoDevices Catalog;
    TConnectionCheck Check(Catalog, [] { return std::make_unique<TQtSerialTransport>(); });
    // One second here is what the silent case's expected detail, "No reply within 1 second.",
    // depends on.
    Check.SetReplyTimeout(1000);
    QEventLoop Loop;
    QObject::connect(&Check, &TConnectionCheck::Finished, &Loop, &QEventLoop::quit);
    // The guard exits with 1, so a check that never finishes fails the expectation below instead
    // of hanging the test.
    QTimer::singleShot(10000, &Loop, [&Loop] { Loop.exit(1); });
    TCheckTarget Target;
    Target.ChosenPort = Path;
    Check.Start(Target);
    // If Start already ended, Finished fired before the loop ran, and exec would only return at
    // the guard.
    if (Check.Running()) {
        EXPECT_EQ(Loop.exec(), 0) << "the check did not end";
    }
    return Check.Steps();
}
} // namespace

// The check over a real line to the simulated monitor, answering and silent.
TEST(ConnectionCheckLine, SimulatedMonitorAnswersOrStaysSilent) {
    {
        TSimProcess Sim({});
        ASSERT_TRUE(Sim.Running());
        const QList<TCheckStep> Steps = CheckPort(Sim.Path);
        ASSERT_EQ(Steps.size(), 4);
        EXPECT_EQ(Steps[2].Verdict, TVerdict::Passed) << Steps[2].Detail.toStdString();
        EXPECT_EQ(Steps[3].Verdict, TVerdict::Passed) << Steps[3].Detail.toStdString();
        EXPECT_TRUE(Steps[3].Detail.contains(" ms."));
    }
    {
        TSimProcess Sim({QStringLiteral("--silent")});
        ASSERT_TRUE(Sim.Running());
        const QList<TCheckStep> Steps = CheckPort(Sim.Path);
        ASSERT_EQ(Steps.size(), 4);
        EXPECT_EQ(Steps[3].Verdict, TVerdict::Failed);
        EXPECT_TRUE(Steps[3].Detail.startsWith("No reply within 1 second.")) << Steps[3].Detail.toStdString();
    }
}

TEST(QtSerialTransport, AFailedOpenNamesTheDevicePathAsGiven) {
    TQtSerialTransport Port;
    Port.SetPortName(QStringLiteral("/dev/pts/no-such-terminal"));
    EXPECT_EQ(Port.PortName(), QStringLiteral("/dev/pts/no-such-terminal"));
    try {
        Port.Open();
        FAIL() << "a missing device opened";
    } catch (const ETolvikError& Error) {
        EXPECT_TRUE(Error.Message().contains(QStringLiteral("/dev/pts/no-such-terminal")))
            << Error.Message().toStdString();
    }
}
