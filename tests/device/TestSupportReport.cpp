/*
 * Tests the support report, the traffic trace behind it and the announcements of the monitor
 * state. A fixture wraps a fake transport in a tracing transport so that each request and reply of
 * a download lands in a TTrafficTrace, and the fake answers every request from a demo memory
 * image. The report, collected from the catalog, monitor state and trace, is checked as text for
 * its folders, ports, traffic in hex, config settings with their meanings, logs and loss alerts.
 * Other tests bound the trace's size and line layout and fix the proposed save file name.
 */
#include "app/TFilePlaces.h"
#include "device/TDM1.h"
#include "device/TMonitorState.h"
#include "device/TPortSettingsFile.h"
#include "device/TRequestPacket.h"
#include "device/TSupportReport.h"
#include "device/TTracingTransport.h"
#include "device/TTrafficTrace.h"
#include "support/TFakeTransport.h"
#include "support/TTestSupport.h"
#include "tools/sim/TSimImage.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Reads a 16-bit big-endian value, the way the request carries its addresses.
int Word(const QByteArray& Bytes, int At) {
    return static_cast<std::uint8_t>(Bytes.at(At)) * 256 + static_cast<std::uint8_t>(Bytes.at(At + 1));
}

// Produces upper-case hex with single spaces, the form the report's traffic lines use.
QString Hex(const QByteArray& Bytes) {
    return QString::fromLatin1(Bytes.toHex(' ').toUpper());
}

// A data module whose port is traced, over a fake monitor answering from its memory image.
class SupportReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        SetApplicationFolder(Folder.path());
        auto Fake = std::make_unique<TFakeTransport>();
        Port = Fake.get();
        // Start and end addresses come from request bytes 9 to 12, and the reply slice is handed
        // back in 100-byte chunks, so every reply arrives over several reads and must be framed
        // from pieces.
        Port->Responder = [this](const QByteArray& Request, int) {
            const int Start = Word(Request, 9), End = Word(Request, 11);
            return Chunked(BuildReply(Start, End, Image.mid(Start, End - Start)), 100);
        };
        Module = std::make_unique<TDM1>(std::make_unique<TTracingTransport>(std::move(Fake), Trace),
                                        std::make_unique<TFakeCatalog>());
        TraceDownloads(*Module, Trace);
        // The port name is set directly, so no discovery runs and the monitor state stays not
        // found.
        Module->ComPort().SetPortName(QStringLiteral("COM7"));
        Module->SetReplyTimeout(500);
    }
    void TearDown() override {
        Module.reset();
        SetApplicationFolder(QString());
    }
    // Runs the event loop until the download ends, exiting with 0 on finish, 2 on failure or 1
    // after ten seconds; only 0 counts as success.
    bool RunDownload() {
        QEventLoop Loop;
        QObject::connect(Module.get(), &TDM1::DownloadFinished, &Loop, &QEventLoop::quit);
        QObject::connect(Module.get(), &TDM1::DownloadFailed, &Loop, [&Loop] { Loop.exit(2); });
        QTimer::singleShot(10000, &Loop, [&Loop] { Loop.exit(1); });
        Module->StartDownload();
        return Loop.exec() == 0;
    }

    QTemporaryDir Folder;
    TFixedClock Clock{QDateTime(QDate(2026, 1, 5), QTime(14, 30))};
    TCleanLogs Logs;
    TRecordingMessageSink Messages;
    QByteArray Image = DemoYearImage();
    TTrafficTrace Trace;
    TFakeTransport* Port = nullptr;
    std::unique_ptr<TDM1> Module;
};
} // namespace

TEST_F(SupportReportTest, SavedReportHoldsTheTrafficConfigAndBothLogs) {
    // The config gives COM7 with Baud 1, Databits 0, Parity 2 and StopBits 0, written where the
    // config is read; the report later shows each of these with its meaning.
    ASSERT_TRUE(WriteIniFile(WithPortChoice(TMemIni(), "COM7", 1, 0, 2, 0), ConfigFile().WritePath()));
    ASSERT_TRUE(RunDownload());
    AddDebug(QStringLiteral("a debug line"));

    TFakeCatalog Catalog;
    Catalog.Ports = {QStringLiteral("COM7")};
    Catalog.Captions = {QStringLiteral("Silicon Labs CP210x USB to UART Bridge (COM7)")};
    // Saving it whole is the dialog's part (TestTroubleshooting).
    const QString Report =
        SupportReportText(CollectSupportReport(QStringLiteral("1.0"), Catalog, MonitorState(), &Trace, {}));

    EXPECT_TRUE(Report.contains("Program version: 1.0"));
    EXPECT_TRUE(
        Report.contains("Program folder: " + ApplicationFolder() + "\nData folder: " + DataFolder() + "\n"));
    EXPECT_TRUE(Report.contains("COM7 (Silicon Labs CP210x USB to UART Bridge)"));
    // Each request in hex as it went out, and the start of each reply as it came in.
    for (const auto& [Start, End] : QList<QPair<int, int>>{{0, 500}, {500, 1000}, {2000, 2047}}) {
        const QByteArray Request = ToBytes(BuildRequestPacket(Start, End));
        EXPECT_TRUE(Report.contains("  >  " + Hex(Request) + "\n")) << Start;
        const QByteArray Reply = BuildReply(Start, End, Image.mid(Start, End - Start));
        EXPECT_TRUE(Report.contains("  <  " + Hex(Reply.left(16)) + "\n")) << Start;
    }
    EXPECT_TRUE(Report.contains(
        "[General]\nPort=COM7\nBaud=1 (57600)\nDatabits=0 (8)\nParity=2 (None)\nStopBits=0 (1)\n"));
    EXPECT_FALSE(Report.contains("No download was made"));
    EXPECT_TRUE(Report.contains("Completed download...evaluating."));
    EXPECT_TRUE(Report.contains("head1=83"));
    EXPECT_TRUE(Report.contains("a debug line"));
    // The fixture named the port without running discovery, so the global state still says not
    // found.
    EXPECT_TRUE(Report.contains("Monitor found: no"));
}

TEST_F(SupportReportTest, TraceHoldsOnlyTheLastDownloadWithinItsBound) {
    for (int I = 0; I < 4; ++I)
        ASSERT_TRUE(RunDownload());
    // One download: five requests and about 2.1 KB of replies.
    qsizetype Sent = 0, Received = 0;
    for (const TTrafficTrace::TEntry& Entry : Trace.Entries()) {
        if (Entry.Direction == TTrafficTrace::TDirection::Sent)
            Sent += Entry.Bytes.size();
        if (Entry.Direction == TTrafficTrace::TDirection::Received)
            Received += Entry.Bytes.size();
    }
    // Four downloads ran, yet the sent bytes are one download's 5 requests of 15 bytes, so each
    // download replaces the trace. Received is the image's 2047 data bytes plus per-reply
    // overhead, and nothing was dropped.
    EXPECT_EQ(Sent, 5 * 15);
    EXPECT_GT(Received, 2047);
    EXPECT_LT(Received, 2300);
    EXPECT_EQ(Trace.DroppedBytes(), 0);
}

TEST(TrafficTrace, StaysWithinItsBoundKeepingTheNewest) {
    // The limits are 1000 held bytes and 50 entries, which the loop asserts after every record,
    // notes included.
    TTrafficTrace Trace(1000, 50);
    for (int I = 0; I < 500; ++I) {
        Trace.RecordReceived(QByteArray(37, char(I)));
        if (I % 7 == 0)
            Trace.RecordNote(QStringLiteral("note %1").arg(I));
        ASSERT_LE(Trace.HeldBytes(), 1000);
        ASSERT_LE(qsizetype(Trace.Entries().size()), 50);
    }
    // The oldest entries go first, so the last chunk survives and DroppedBytes counts what was
    // lost.
    EXPECT_EQ(Trace.Entries().back().Bytes, QByteArray(37, char(499)));
    EXPECT_GT(Trace.DroppedBytes(), 0);
    const QStringList Lines = Trace.HexLines();
    EXPECT_LE(Lines.join('\n').size(), 8000);

    // The default bound is a few tens of KB of text even after a flood of tiny chunks.
    TTrafficTrace Default;
    for (int I = 0; I < 100000; ++I)
        Default.RecordReceived(QByteArray(1, 'x'));
    // Even 100000 one-byte chunks must render within 64 KB of text.
    EXPECT_LE(Default.HexLines().join('\n').size(), 64 * 1024);
}

TEST(TrafficTrace, HexLinesShowDirectionAndSixteenBytesALine) {
    TTrafficTrace Trace;
    Trace.RecordSent(QByteArray::fromHex("5349000F"));
    // Consecutive chunks in one direction share lines, so the 4 and 1 sent bytes make one line of
    // 5.
    Trace.RecordSent(QByteArray::fromHex("01"));
    Trace.RecordReceived(QByteArray(20, '\xAB'));
    const QStringList Lines = Trace.HexLines();
    ASSERT_EQ(Lines.size(), 3);
    EXPECT_TRUE(Lines[0].endsWith("  >  53 49 00 0F 01"));
    EXPECT_TRUE(Lines[1].endsWith("  <  " + QString("AB ").repeated(15) + "AB"));
    // The 20 received bytes wrap after 16, and the continuation line begins with spaces.
    EXPECT_TRUE(Lines[2].endsWith("  <  AB AB AB AB"));
    EXPECT_TRUE(Lines[2].startsWith("          "));
}

// With the program folder read-only the report tells where the files went, and which
// config.ini was read (the shipped one, until the program writes its own).
TEST(SupportReport, NamesTheProgramFolderAndTheUsersDataFolder) {
    // The shipped config is written into the program folder; the report must name that path and
    // show its contents.
    TScratchFilePlaces Places(false);
    const QString Shipped = Places.ProgramPath(QStringLiteral("config.ini"));
    ASSERT_TRUE(WriteIniFile(WithPortChoice(TMemIni(), "COM7", 1, 0, 2, 0), Shipped));
    const TFakeCatalog Catalog;
    const QString Text =
        SupportReportText(CollectSupportReport(QStringLiteral("1.0"), Catalog, MonitorState(), nullptr, {}));
    // Both folder lines end in a slash: the program path has one added, and the data folder is the
    // user path of data/.
    EXPECT_TRUE(Text.contains("Program folder: " + Places.Program.path() + "/\n"));
    EXPECT_TRUE(Text.contains("Data folder: " + Places.UserPath(QStringLiteral("data/")) + "\n"));
    EXPECT_TRUE(Text.contains("== config.ini ==\n" + Shipped + "\n[General]\nPort=COM7\n"))
        << Text.toStdString();
}

// The outlook's loss alerts come as plain lines; without any the section says so.
TEST(SupportReport, ListsTheLossAlertsItIsHanded) {
    TSupportReport Report;
    // An empty report still prints the section, with (none) in it.
    EXPECT_TRUE(SupportReportText(Report).contains("== Loss alerts ==\n(none)\n"));
    Report.LossAlertLines = {
        QStringLiteral("2026-01-05 sudden-loss 250 litres"),
        QStringLiteral("2026-02-20 steady-loss 90 litres from 2026-02-01 to 2026-02-20")};
    const QString Text = SupportReportText(Report);
    EXPECT_TRUE(
        Text.contains("== Loss alerts ==\n2026-01-05 sudden-loss 250 litres\n2026-02-20 steady-loss 90 "
                      "litres from 2026-02-01 to 2026-02-20\n\n== Status log"))
        << Text.toStdString();
}

// The discovery outcome is announced once per change, complete.
TEST(MonitorState, OneAnnouncementPerChange) {
    TRecordingMessageSink Messages;
    QTemporaryDir Folder;
    SetApplicationFolder(Folder.path());
    SetMonitorFound(false);
    SetMonitorPort(QString());
    auto Catalog = std::make_unique<TFakeCatalog>();
    TFakeCatalog* C = Catalog.get();
    TDM1 Module(std::make_unique<TFakeTransport>(), std::move(Catalog));
    QStringList Seen;
    // The connection is kept so it can be dropped before the local Seen goes out of scope, because
    // MonitorState is global.
    const auto Listener =
        QObject::connect(&MonitorState(), &TMonitorState::Changed, [&Seen] { Seen << ConnectionLineText(); });

    // Nothing is found again, so nothing changes and nothing is announced.
    Module.ConnectMonitor(); // nothing found, as before
    EXPECT_TRUE(Seen.isEmpty());
    C->Captions = {QStringLiteral("Silicon Labs CP210x USB to UART Bridge (COM7)")};
    Module.ConnectMonitor();
    EXPECT_EQ(Seen, QStringList{"Tolvik Found. COM Port 7"}); // never the half-way "found, no port"
    // Repeating a discovery with the same outcome announces nothing.
    Module.ConnectMonitor();
    EXPECT_EQ(Seen.size(), 1);
    C->Captions.clear();
    Module.ConnectMonitor();
    EXPECT_EQ(Seen, (QStringList{"Tolvik Found. COM Port 7", "Tolvik Zelmo not found"}));

    // Outside a discovery every setter is heard at once.
    SetMonitorFound(true);
    EXPECT_EQ(Seen.size(), 3);
    // Disconnecting first keeps the resetting setters below out of Seen.
    QObject::disconnect(Listener);
    SetMonitorFound(false);
    SetMonitorPort(QString());
    SetApplicationFolder(QString());
}

// Without a download the trace holds only the start-up's opening and closing.
TEST_F(SupportReportTest, WithoutADownloadTheTrafficSectionSaysSo) {
    // No message comes back, because nothing is found and the catalog can be read.
    ASSERT_FALSE(Module->ConnectMonitor().has_value());
    Module->ComPort().Open();
    // Opening and closing outside a download leave the traffic section saying that no download was
    // made.
    Module->ComPort().Close();
    const TFakeCatalog Catalog;
    const QString Text =
        SupportReportText(CollectSupportReport(QStringLiteral("1.0"), Catalog, MonitorState(), &Trace, {}));
    const QString Traffic = Text.mid(Text.indexOf("== Traffic"));
    EXPECT_EQ(Traffic, "== Traffic of the last download (> sent, < received) ==\n"
                       "No download was made in this session.\n");
    ASSERT_TRUE(RunDownload());
    const QString After =
        SupportReportText(CollectSupportReport(QStringLiteral("1.0"), Catalog, MonitorState(), &Trace, {}));
    EXPECT_FALSE(After.contains("No download was made"));
    // After one download the section shows the first request's header bytes.
    EXPECT_TRUE(After.contains("  >  53 49 00 0F"));
}

TEST(SupportReport, DevicesWithoutASerialPortAreListed) {
    TFakeCatalog Catalog;
    Catalog.Ports = {QStringLiteral("COM7")};
    // Only the first caption has a parenthesised port, so the other two are listed by caption
    // under their own heading.
    Catalog.Captions = {QStringLiteral("Silicon Labs CP210x USB to UART Bridge (COM7)"),
                        QStringLiteral("CP2102 USB to UART Bridge Controller"),
                        QStringLiteral("USB Keyboard")};
    const QString Text =
        SupportReportText(CollectSupportReport(QStringLiteral("1.0"), Catalog, MonitorState(), nullptr, {}));
    EXPECT_TRUE(Text.contains("COM7 (Silicon Labs CP210x USB to UART Bridge)\n"
                              "Devices without a serial port:\n"
                              "  CP2102 USB to UART Bridge Controller\n"
                              "  USB Keyboard\n"))
        << Text.toStdString();
}

TEST(SupportReport, ConfigPositionsAreShownWithTheirMeaning) {
    struct TCase {
        const char* Key;
        const char* Value;
        const char* Meaning;
    };
    // Keys are matched regardless of case and values are trimmed. Port and unknown keys carry no
    // meaning, out-of-range indices are flagged, and a value that is not a number reads as index
    // 0, Even.
    const TCase Cases[] = {
        {"Baud", "0", "115200"},
        {"Baud", "4", "9600"},
        {"baud", " 1 ", "57600"},
        {"Databits", "1", "7"},
        {"Parity", "0", "Even"},
        {"Parity", "4", "Space"},
        {"StopBits", "1", "1.5"},
        {"StopBits", "2", "2"},
        {"Port", "COM4", ""},
        {"Other", "1", ""},
        {"Baud", "9", "out of range: the port keeps its setting"},
        {"Baud", "-1", "out of range: the port keeps its setting"},
        {"Parity", "x", "not a number: read as Even"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(PortSettingMeaning(C.Key, C.Value), QString::fromLatin1(C.Meaning))
            << C.Key << "=" << C.Value;
}

TEST(SupportReport, TheSaveQuestionProposesANamedFileInTheFolderGiven) {
    // The proposed name joins the given folder, a fixed title and the time as year-month-day
    // followed by hours and minutes, with the txt extension.
    const TSaveFileRequest Request = SupportReportSaveRequest(QStringLiteral("/home/ann/Documents"),
                                                              QDateTime(QDate(2026, 1, 5), QTime(14, 30)));
    EXPECT_EQ(Request.FileName, "/home/ann/Documents/Tolvik Zelmo support report 2026-01-05 1430.txt");
    EXPECT_EQ(Request.DefaultExtension, "txt");
}
