#include "app/TFilePlaces.h"
#include "data/TCompressedLines.h"
#include "device/TDM1.h"
#include "device/TMonitorState.h"
#include "support/TDownloadBytes.h"
#include "support/TSimProcess.h"
#include "support/TTestSupport.h"
#include "tools/sim/TSimImage.h"

#include <QDir>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <list>
#include <string>
#include <vector>

// Downloads through a real pseudo-terminal from the simulated monitor.
namespace {
class SimulatorLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        SetApplicationFolder(Folder.path());
    }
    void TearDown() override {
        Module.reset();
        SetApplicationFolder(QString());
        SetMonitorFound(false);
        SetMonitorPort(QString());
    }
    // Forces the simulator's line through config.ini, as a user would, and connects.
    void Connect(const QString& Path) {
        TMemIni Config;
        Config.WriteString("General", "Port", Path);
        ASSERT_TRUE(WriteIniFile(Config, ApplicationFolder() + "config.ini"));
        Module = std::make_unique<TDM1>();
        Module->SetReplyTimeout(1000);
        Module->SetQuietTime(100);
        Module->DataModuleCreate();
        ASSERT_TRUE(MonitorFound());
        ASSERT_EQ(MonitorPort(), Path);
        ASSERT_TRUE(Messages.Messages.isEmpty());
    }
    // The download's outcome: the saved file, or the failure's status line.
    struct TOutcome {
        QString File;
        QString Failure;
    };
    TOutcome Download() {
        TOutcome Outcome;
        QEventLoop Loop;
        QObject::connect(Module.get(), &TDM1::DownloadFinished, &Loop, [&](const QString& File) {
            Outcome.File = File;
            Loop.quit();
        });
        QObject::connect(Module.get(), &TDM1::DownloadFailed, &Loop, [&](const QString& Reason) {
            Outcome.Failure = Reason;
            Loop.quit();
        });
        QTimer::singleShot(20000, &Loop, [&] {
            Outcome.Failure = QStringLiteral("hang");
            Loop.quit();
        });
        Module->StartDownload();
        if (Module->Downloading())
            Loop.exec();
        return Outcome;
    }
    void ExpectFileHolds(const QString& File, const QByteArray& Image) {
        const QStringList Lines = LoadCompressedLines(File);
        const QStringList Expected = ByteValuesOf(Image, 2047, 5000);
        ASSERT_EQ(Lines.size(), 5000);
        for (int I = 0; I < 5000; ++I)
            ASSERT_EQ(Lines[I], Expected[I]) << "address " << I;
    }
    QStringList ByteFiles() const { return QDir(DataFolder()).entryList({"b*.dat"}, QDir::Files); }

    QTemporaryDir Folder;
    TFixedClock Clock{QDateTime(QDate(2026, 1, 5), QTime(14, 30))};
    TCleanLogs Logs;
    TRecordingMessageSink Messages;
    std::unique_ptr<TDM1> Module;
};
} // namespace

struct TFaultCase {
    const char* Name;
    QStringList Arguments;
    const char* Failure; // empty: the download must give the image
};

void PrintTo(const TFaultCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class SimulatorFaultTest : public SimulatorLineTest, public ::testing::WithParamInterface<TFaultCase> {};

// Each fault ends in the same correct file (after a retry) or in a clean failure without one.
TEST_P(SimulatorFaultTest, EndsInTheRightFileOrNone) {
    const TFaultCase& C = GetParam();
    TSimProcess Sim(C.Arguments);
    ASSERT_TRUE(Sim.Path.startsWith("/dev/"));
    ASSERT_NO_FATAL_FAILURE(Connect(Sim.Path));
    const TOutcome Outcome = Download();
    if (QByteArray(C.Failure).isEmpty()) {
        ASSERT_TRUE(Outcome.Failure.isEmpty()) << Outcome.Failure.toStdString();
        ASSERT_EQ(ByteFiles(), QStringList{"b202601051430.dat"});
        EXPECT_EQ(Outcome.File, DataFolder() + "b202601051430.dat");
        ExpectFileHolds(Outcome.File, DemoYearImage());
    } else {
        EXPECT_EQ(Outcome.Failure, QString::fromLatin1(C.Failure));
        EXPECT_TRUE(ByteFiles().isEmpty());
        EXPECT_FALSE(Module->Downloading());
    }
}

// Every case against a monitor whose length fields count the whole reply, and again
// against one whose length fields count only the data.
std::vector<TFaultCase> BothLengthMeanings(const std::vector<TFaultCase>& Cases) {
    static std::list<std::string> Names; // the cases point at their names
    std::vector<TFaultCase> Both = Cases;
    for (TFaultCase C : Cases) {
        Names.push_back(std::string(C.Name) + "DataLengths");
        C.Name = Names.back().c_str();
        C.Arguments << "--data-lengths";
        Both.push_back(C);
    }
    return Both;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SimulatorFaultTest,
    ::testing::ValuesIn(BothLengthMeanings(
        {TFaultCase{"Clean", {}, ""}, TFaultCase{"DamagedBlock", {"--damage", "2"}, ""},
         TFaultCase{"DroppedBlock", {"--drop", "3"}, ""}, TFaultCase{"NoiseFirst", {"--noise", "1"}, ""},
         TFaultCase{"NoiseAndDamage", {"--noise", "5", "--damage", "4"}, ""},
         TFaultCase{
             "AlwaysDamaged", {"--damage", "2x3"}, "Download failed: the Tolvik Zelmo sent damaged data."},
         TFaultCase{
             "HangUp", {"--hangup", "2"}, "Download failed: the connection to the Tolvik Zelmo was lost."},
         TFaultCase{"Silent", {"--silent"}, "Download failed: the Tolvik Zelmo did not answer."}})),
    [](const ::testing::TestParamInfo<TFaultCase>& Info) { return std::string(Info.param.Name); });

TEST_F(SimulatorLineTest, AnImageFromAByteFile) {
    // Every byte value at some address, so that nothing is lost or shifted on the way.
    QByteArray Image(SimImageSize, '\0');
    for (int I = 0; I < SimImageSize; ++I)
        Image[I] = static_cast<char>((I * 37 + I / 256) & 0xFF);
    const QStringList Values = ByteValuesOf(Image);
    const QString Source = Folder.path() + "/source.dat";
    ASSERT_TRUE(SaveCompressedLines(Values, Source));
    TSimProcess Sim({"--image", Source});
    ASSERT_NO_FATAL_FAILURE(Connect(Sim.Path));
    const TOutcome Outcome = Download();
    ASSERT_TRUE(Outcome.Failure.isEmpty()) << Outcome.Failure.toStdString();
    ExpectFileHolds(Outcome.File, Image);

    // A second download from the same line replaces the file of the same minute.
    const TOutcome Again = Download();
    ASSERT_TRUE(Again.Failure.isEmpty()) << Again.Failure.toStdString();
    EXPECT_EQ(Again.File, Outcome.File);
    EXPECT_EQ(ByteFiles().size(), 1);
}
