/*
 * Tests how the monitor's serial port is found and set up: taking a port from device captions,
 * honouring a port forced in the config, turning config indices into serial line settings, and the
 * text of the connection line. A fixture runs the data module's connection check over a fake
 * transport and catalog, checking the global found state, how often the port is opened and the
 * message handed back. The last test covers the port list of the troubleshooting dialog and which
 * entry it preselects.
 */
#include "app/TFilePlaces.h"
#include "device/TDM1.h"
#include "device/TMonitorState.h"
#include "device/TPortDiscovery.h"
#include "support/TFakeTransport.h"
#include "support/TTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString BridgeCom7 = QStringLiteral("Silicon Labs CP210x USB to UART Bridge (COM7)");

// Builds an in-memory ini with every key in the General section, the section the discovery code
// reads.
TMemIni Config(std::initializer_list<std::pair<const char*, const char*>> Keys) {
    TMemIni Ini;
    for (const auto& [Key, Value] : Keys)
        Ini.WriteString(QStringLiteral("General"), QString::fromLatin1(Key), QString::fromLatin1(Value));
    return Ini;
}
} // namespace

TEST(PortDiscovery, CaptionRules) {
    const QStringList Linux{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
    struct TCase {
        const char* Caption;
        const char* Port; // empty: not taken
    };
    // A caption qualifies by its bridge wording, matched regardless of case, and must end in a
    // parenthesised port. A COM name needs a positive number and is upper-cased, while any other
    // name must be among the listed ports. So COM7 needs no entry in Linux, ttyUSB9 is refused,
    // and ttyS0 is refused because its caption does not qualify.
    const TCase Cases[] = {
        {"Silicon Labs CP210x USB to UART Bridge (COM7)", "COM7"},
        {"SILICON LABS thing (COM12)", "COM12"},
        {"generic usb to uart bridge (com3)", "COM3"},
        {"USB Serial Port (COM3)", ""},
        {"CP210x USB to UART Bridge", ""},
        {"Silicon Labs CP210x USB to UART Bridge (COMx)", ""},
        {"Silicon Labs CP210x USB to UART Bridge (COM-1)", ""},
        {"CP2102 USB to UART Bridge Controller Silicon Labs (ttyUSB0)", "ttyUSB0"},
        {"CP2102 USB to UART Bridge Controller (ttyUSB9)", ""}, // not a listed port
        {"Some modem (ttyS0)", ""},
    };
    for (const TCase& C : Cases) {
        const auto Port = CaptionPort(QString::fromLatin1(C.Caption), Linux);
        // value_or turns no port into an empty string, which is how the table marks a refused
        // caption.
        EXPECT_EQ(Port.value_or(QString()), QString::fromLatin1(C.Port)) << C.Caption;
    }
}

TEST(PortDiscovery, SearchTakesTheFirstWorkingBridge) {
    TFakeCatalog Catalog;
    // With no captions at all the result is not found and carries an empty port.
    EXPECT_FALSE(DiscoverPort(TMemIni(), Catalog).Found);
    EXPECT_TRUE(DiscoverPort(TMemIni(), Catalog).Port.isEmpty());

    // The first caption is not a bridge and the second has no usable number, so the search settles
    // on COM7 and never reaches COM8 after it.
    Catalog.Captions = {QStringLiteral("USB Serial Port (COM3)"),
                        QStringLiteral("Silicon Labs CP210x USB to UART Bridge (COMx)"), BridgeCom7,
                        QStringLiteral("Silicon Labs CP210x USB to UART Bridge (COM8)")};
    const TPortDiscovery Found = DiscoverPort(TMemIni(), Catalog);
    EXPECT_TRUE(Found.Found);
    EXPECT_FALSE(Found.Forced);
    EXPECT_EQ(Found.Port, "COM7");

    // COM0 is refused like COMx, so nothing is found.
    Catalog.Captions = {QStringLiteral("Silicon Labs CP210x USB to UART Bridge (COM0)")};
    EXPECT_FALSE(DiscoverPort(TMemIni(), Catalog).Found);

    Catalog.CaptionsFail = true;
    // A device list that cannot be read throws rather than reporting not found.
    EXPECT_THROW(DiscoverPort(TMemIni(), Catalog), ETolvikError);
}

TEST(PortDiscovery, ForcedPort) {
    TFakeCatalog Catalog;
    Catalog.Ports = {QStringLiteral("COM1"), QStringLiteral("COM4"), QStringLiteral("ttyUSB0")};
    Catalog.Captions = {BridgeCom7};
    Catalog.TerminalPaths = {QStringLiteral("/dev/pts/3")};
    struct TCase {
        const char* Forced;
        const char* Port;
        bool Forced_;
    };
    // A forced value is trimmed, and com4 and a bare 4 both become COM4. It must then be among the
    // catalog's ports or terminal paths. Otherwise the search runs and finds COM7 with Forced
    // false, as for COM9, USB, /dev/pts/9 and an empty value.
    const TCase Cases[] = {
        {"COM4", "COM4", true},        {"4", "COM4", true},
        {"com4", "COM4", true},        {" COM4 ", "COM4", true},
        {"COM9", "COM7", false},       {"USB", "COM7", false},
        {"ttyUSB0", "ttyUSB0", true},  {"/dev/pts/3", "/dev/pts/3", true},
        {"/dev/pts/9", "COM7", false}, {"", "COM7", false},
    };
    for (const TCase& C : Cases) {
        // The counter is cleared on each round so that the check below sees only this call's
        // queries.
        Catalog.CaptionQueries = 0;
        const TPortDiscovery D = DiscoverPort(Config({{"Port", C.Forced}}), Catalog);
        EXPECT_EQ(D.Port, QString::fromLatin1(C.Port)) << C.Forced;
        EXPECT_TRUE(D.Found) << C.Forced;
        EXPECT_EQ(D.Forced, C.Forced_) << C.Forced;
        // A forced port is taken without searching the devices.
        EXPECT_EQ(Catalog.CaptionQueries, C.Forced_ ? 0 : 1) << C.Forced;
    }
}

TEST(PortDiscovery, LineSettingsOfAForcedPort) {
    // Each value is an index into a fixed table: Baud 4 is 9600, Databits 1 is seven bits, Parity
    // 2 is no parity and StopBits 2 is two stop bits.
    const TLineSettings Chosen = LineSettingsFromConfig(
        Config({{"Port", "COM4"}, {"Baud", "4"}, {"Databits", "1"}, {"Parity", "2"}, {"StopBits", "2"}}));
    EXPECT_EQ(Chosen.BaudRate, 9600);
    EXPECT_EQ(Chosen.DataBits, QSerialPort::Data7);
    EXPECT_EQ(Chosen.Parity, QSerialPort::NoParity);
    EXPECT_EQ(Chosen.StopBits, QSerialPort::TwoStop);

    // Out of range leaves a setting alone; missing or not a number is index 0 (even parity).
    const TLineSettings Odd =
        LineSettingsFromConfig(Config({{"Baud", "7"}, {"Databits", "x"}, {"StopBits", "-1"}}));
    EXPECT_FALSE(Odd.BaudRate.has_value());
    EXPECT_EQ(Odd.DataBits, QSerialPort::Data8);
    EXPECT_EQ(Odd.Parity, QSerialPort::EvenParity);
    EXPECT_FALSE(Odd.StopBits.has_value());

    const QList<std::pair<int, qint32>> Bauds{{0, 115200}, {1, 57600}, {2, 38400}, {3, 19200}, {4, 9600}};
    for (const auto& [Index, Rate] : Bauds)
        EXPECT_EQ(BaudRateFromIndex(Index), Rate);
    // Parity runs Even, Odd, None, Mark, Space, so index 5 is out of range; Databits has only
    // indices 0 and 1, for eight and seven bits.
    EXPECT_EQ(ParityFromIndex(1), QSerialPort::OddParity);
    EXPECT_EQ(ParityFromIndex(3), QSerialPort::MarkParity);
    EXPECT_EQ(ParityFromIndex(4), QSerialPort::SpaceParity);
    EXPECT_EQ(StopBitsFromIndex(1), QSerialPort::OneAndHalfStop);
    EXPECT_FALSE(ParityFromIndex(5).has_value());
    EXPECT_FALSE(DataBitsFromIndex(2).has_value());
}

TEST(PortDiscovery, ConnectionLinePortText) {
    // A COM prefix is dropped in any letter case, leaving the number; other port names are shown
    // whole.
    EXPECT_EQ(ConnectionPortText("COM7"), "7");
    EXPECT_EQ(ConnectionPortText("com12"), "12");
    EXPECT_EQ(ConnectionPortText("ttyUSB0"), "ttyUSB0");
    EXPECT_EQ(ConnectionPortText("/dev/pts/3"), "/dev/pts/3");
}

// The data module's connection check over a fake catalog and port.
class ConnectMonitorTest : public ::testing::Test {
protected:
    // The module takes ownership of the transport and the catalog, so raw pointers to both are
    // kept before the move for the tests to steer the fakes and read their counters. The global
    // folder and monitor state are reset so that every test starts from not found.
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        SetApplicationFolder(Folder.path());
        SetMonitorFound(false);
        SetMonitorPort(QString());
        auto P = std::make_unique<TFakeTransport>();
        auto C = std::make_unique<TFakeCatalog>();
        Port = P.get();
        Catalog = C.get();
        Module = std::make_unique<TDM1>(std::move(P), std::move(C));
    }
    void TearDown() override {
        // Resetting the module first destroys what Port and Catalog point to; the globals are then
        // cleared so the next test starts from not found.
        Module.reset();
        SetApplicationFolder(QString());
        SetMonitorFound(false);
        SetMonitorPort(QString());
    }
    QTemporaryDir Folder;
    TRecordingMessageSink Messages;
    TCleanLogs Logs;
    TFakeTransport* Port = nullptr;
    TFakeCatalog* Catalog = nullptr;
    std::unique_ptr<TDM1> Module;
};

TEST_F(ConnectMonitorTest, NothingFound) {
    // With no captions the search finds nothing, so the port is never opened and no message is
    // produced.
    Module->DataModuleCreate();
    EXPECT_FALSE(MonitorFound());
    EXPECT_TRUE(MonitorPort().isEmpty());
    EXPECT_EQ(ConnectionLineText(), "Tolvik Zelmo not found");
    EXPECT_EQ(Port->Opens, 0);
    EXPECT_TRUE(Messages.Messages.isEmpty());
}

TEST_F(ConnectMonitorTest, FoundPortIsOpenedAndClosedOnce) {
    Catalog->Captions = {BridgeCom7};
    Module->DataModuleCreate();
    EXPECT_TRUE(MonitorFound());
    EXPECT_EQ(MonitorPort(), "COM7");
    EXPECT_EQ(ConnectionLineText(), "Tolvik Found. COM Port 7");
    EXPECT_EQ(Port->Name, "COM7");
    // A found port is opened once to check it and closed again; line settings are applied only to
    // a port forced from the config.
    EXPECT_EQ(Port->Opens, 1);
    EXPECT_EQ(Port->Closes, 1);
    EXPECT_FALSE(Port->IsOpen());
    EXPECT_TRUE(Port->AppliedSettings.isEmpty()); // found by search: line settings untouched
    EXPECT_TRUE(Messages.Messages.isEmpty());
}

TEST_F(ConnectMonitorTest, BusyPortShowsTheConnectionMessageAndStaysFound) {
    Catalog->Captions = {BridgeCom7};
    // OpenFails makes the check fail after the search has found COM7.
    Port->OpenFails = true;
    // The message is handed on for the window to show.
    const std::optional<QString> Problem = Module->ConnectMonitor();
    ASSERT_TRUE(Problem.has_value());
    EXPECT_EQ(
        *Problem,
        "There was a problem trying to connect to your Tolvik Zelmo.\r\rPlease check the Troubleshooting "
        "section of this program.");
    // Nothing went to the message sink, and the failed open undoes neither the found state nor the
    // port.
    EXPECT_TRUE(Messages.Messages.isEmpty());
    EXPECT_TRUE(MonitorFound());
    EXPECT_EQ(MonitorPort(), "COM7");
}

TEST_F(ConnectMonitorTest, ForcedPortFromConfigAppliesItsLineSettings) {
    Catalog->Ports = {QStringLiteral("COM4")};
    Catalog->Captions = {BridgeCom7};
    // The config goes where the module reads it, in the application folder set by SetUp; com4 is
    // normalised to COM4 and the search is skipped.
    ASSERT_TRUE(WriteIniFile(
        Config({{"Port", "com4"}, {"Baud", "1"}, {"Databits", "0"}, {"Parity", "2"}, {"StopBits", "0"}}),
        ApplicationFolder() + "config.ini"));
    Module->ConnectMonitor();
    EXPECT_EQ(MonitorPort(), "COM4");
    EXPECT_EQ(Catalog->CaptionQueries, 0);
    ASSERT_EQ(Port->AppliedSettings.size(), 1);
    // Baud index 1 gives 57600 and Parity index 2 gives no parity, applied to the port exactly
    // once.
    EXPECT_EQ(Port->AppliedSettings[0].BaudRate, 57600);
    EXPECT_EQ(Port->AppliedSettings[0].Parity, QSerialPort::NoParity);
    EXPECT_EQ(ConnectionLineText(), "Tolvik Found. COM Port 4");
}

TEST_F(ConnectMonitorTest, AHandEditedConfigForcesItsPort) {
    Catalog->Ports = {QStringLiteral("COM4")};
    Catalog->Captions = {BridgeCom7};
    QFile File(ApplicationFolder() + "config.ini");
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    // Hand-written text with CRLF line ends and spaces around keys and values must read the same
    // as a generated file.
    File.write("[General]\r\nPort = COM4\r\n Baud = 1 \r\n");
    File.close();
    Module->ConnectMonitor();
    EXPECT_EQ(MonitorPort(), "COM4");
    EXPECT_EQ(Catalog->CaptionQueries, 0);
    ASSERT_EQ(Port->AppliedSettings.size(), 1);
    EXPECT_EQ(Port->AppliedSettings[0].BaudRate, 57600);
}

TEST_F(ConnectMonitorTest, UnreadableDeviceListIsShownAndChangesNothing) {
    SetMonitorFound(true);
    SetMonitorPort(QStringLiteral("COM5"));
    Catalog->CaptionsFail = true;
    // ConnectMonitor throws on an unreadable device list, while DataModuleCreate catches the error
    // and returns its text for the window; either way the earlier found state on COM5 stays.
    EXPECT_THROW(Module->ConnectMonitor(), ETolvikError);
    EXPECT_EQ(Module->DataModuleCreate(), std::optional<QString>("The device list could not be read."));
    EXPECT_TRUE(Messages.Messages.isEmpty());
    EXPECT_TRUE(MonitorFound());
    EXPECT_EQ(MonitorPort(), "COM5");
}

// The troubleshooting dialog's port list and the port it shows chosen when it opens.
TEST(PortChoice, TheStoredPortIsChosenWhenTheSystemHasIt) {
    TFakeCatalog Catalog;
    // The catalog knows terminal paths that Listed lacks, so these can still be chosen.
    Catalog.TerminalPaths = {QStringLiteral("/dev/pts/3"),
                             QStringLiteral("/dev/serial/by-id/usb-Silicon_Labs_CP2102-if00-port0")};
    const QStringList Listed{QStringLiteral("COM1"), QStringLiteral("COM4")};
    struct TCase {
        const char* What;
        const char* Stored;
        QStringList Ports;
        int Index;
        const char* Missing;
    };
    // The stored port is matched against Listed regardless of case. A known terminal path missing
    // from Listed is appended and chosen at its new index 2. A stored port found nowhere gives
    // index -1 and is reported in MissingPort.
    const TCase Cases[] = {
        {"nothing stored", "", Listed, -1, ""},
        {"a listed port", "COM4", Listed, 1, ""},
        {"a listed port in other letters", "com4", Listed, 1, ""},
        {"a port that is gone", "COM9", Listed, -1, "COM9"},
        {"a terminal the list lacks", "/dev/pts/3", Listed + QStringList{"/dev/pts/3"}, 2, ""},
        {"a long device path", "/dev/serial/by-id/usb-Silicon_Labs_CP2102-if00-port0",
         Listed + QStringList{"/dev/serial/by-id/usb-Silicon_Labs_CP2102-if00-port0"}, 2, ""},
        {"a terminal that is gone", "/dev/pts/9", Listed, -1, "/dev/pts/9"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        // Baud 1 and an unreadable Parity are stored with every port to check what the choice
        // carries once a port is chosen.
        const TPortListChoice List =
            ChoosePortInList(Config({{"Port", C.Stored}, {"Baud", "1"}, {"Parity", "x"}}), Listed, Catalog);
        EXPECT_EQ(List.Ports, C.Ports);
        EXPECT_EQ(List.PortIndex, C.Index);
        // Forced is true exactly when a port could be chosen.
        EXPECT_EQ(List.Choice.Forced, C.Index >= 0);
        EXPECT_EQ(List.Choice.MissingPort, QString::fromLatin1(C.Missing));
        if (C.Index >= 0) {
            EXPECT_EQ(List.Choice.Baud, 1);
            EXPECT_EQ(List.Choice.Parity, 2); // the dialog's default for a value that is no number
        }
    }
}
