/*
 * Checks, without a broker, what the publish tool would send and read: broker address parsing and
 * its default ports, the rules for MQTT topic words, the discovery configs against the tank state
 * JSON, the tank state built from an outlook, and the files it reads or keeps. The discovery test
 * ties each sensor config's template key back to the keys of TankStateJson, so a state value
 * without a sensor, or a sensor without a value, fails it. The file tests share a fixture that
 * writes bytes into a fresh temporary folder.
 */
#include "app/TFilePlaces.h"
#include "tools/publish/TDiscoveryConfigs.h"
#include "tools/publish/TMqttClient.h"
#include "tools/publish/TPublishSettings.h"
#include "tools/publish/TTankState.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// What publishing sends, built without a broker.

namespace {

// Port 0 in a parsed address means none was given, and a bracketed host is IPv6 and comes back
// without its brackets. Refused are an empty host or port, port 0 or above 65535, a non-numeric
// port, an unclosed bracket, text after the closing bracket, and whitespace.
TEST(PublishPayloads, BrokerAddresses) {
    const struct {
        const char* Text;
        bool Valid;
        const char* Host;
        int Port;
    } Cases[] = {
        {"broker", true, "broker", 0},
        {"broker.lan:1884", true, "broker.lan", 1884},
        {"[::1]:8883", true, "::1", 8883},
        {"[fe80::1]", true, "fe80::1", 0},
        {"", false, "", 0},
        {":1883", false, "", 0},
        {"broker:", false, "", 0},
        {"broker:0", false, "", 0},
        {"broker:65536", false, "", 0},
        {"broker:http", false, "", 0},
        {"[::1", false, "", 0},
        {"[::1]x", false, "", 0},
        {"two words", false, "", 0},
    };
    for (const auto& Case : Cases) {
        const std::optional<TBrokerAddress> A = ParseBrokerAddress(QString::fromUtf8(Case.Text));
        // ASSERT stops the test on a wrong verdict, so the field checks below only run on
        // addresses meant to parse.
        ASSERT_EQ(A.has_value(), Case.Valid) << Case.Text;
        if (!A)
            continue;
        EXPECT_EQ(A->Host, QString::fromUtf8(Case.Host)) << Case.Text;
        EXPECT_EQ(A->Port, Case.Port) << Case.Text;
    }
    // With no port given, BrokerText supplies 8883 when TLS is on and 1883 when it is off, and
    // puts an IPv6 host back in brackets so the port stays separable.
    TMqttSettings Settings;
    Settings.Broker = {QStringLiteral("::1"), 0};
    Settings.Tls = true;
    EXPECT_EQ(BrokerText(Settings), QStringLiteral("[::1]:8883"));
    Settings.Tls = false;
    EXPECT_EQ(BrokerText(Settings), QStringLiteral("[::1]:1883"));
}

// A topic word takes ASCII letters, digits, underscore and hyphen, and refuses non-ASCII, spaces,
// the wildcards + and #, and slash. A path is words joined by single slashes, so a leading,
// trailing or doubled slash fails.
TEST(PublishPayloads, TopicWords) {
    EXPECT_TRUE(IsTopicWord(QStringLiteral("a1_B-2")));
    EXPECT_TRUE(IsTopicPath(QStringLiteral("homeassistant")));
    EXPECT_TRUE(IsTopicPath(QStringLiteral("ha/test")));
    for (const char* Bad : {"", "a b", "a+", "a#", "a/b", "ä"})
        EXPECT_FALSE(IsTopicWord(QString::fromUtf8(Bad))) << Bad;
    for (const char* Bad : {"", "/ha", "ha/", "ha//x", "ha/+", "#"})
        EXPECT_FALSE(IsTopicPath(QString::fromUtf8(Bad))) << Bad;
}

// Every config lands under the prefix and the node, and the configs and the state
// payload agree on the keys: no sensor reads a key the state lacks, no value goes unshown.
TEST(PublishPayloads, ConfigsMatchTheStateKeys) {
    const TPublishNames Names{.DiscoveryPrefix = QStringLiteral("ha/x"),
                              .NodeId = QStringLiteral("n1"),
                              .Version = QStringLiteral("9.9")};
    const std::vector<TMqttMessage> Messages = DiscoveryMessages(Names);
    ASSERT_EQ(Messages.size(), TankSensors().size());
    QSet<QString> Topics;
    QSet<QString> Keys;
    for (const TMqttMessage& M : Messages) {
        EXPECT_TRUE(M.Topic.startsWith(QStringLiteral("ha/x/sensor/tolvik_zelmo_n1/")))
            << M.Topic.toStdString();
        EXPECT_TRUE(M.Topic.endsWith(QStringLiteral("/config")));
        Topics.insert(M.Topic);
        const QJsonObject Config = QJsonDocument::fromJson(M.Payload).object();
        EXPECT_EQ(Config[u"device"][u"sw_version"].toString(), QStringLiteral("9.9"));
        EXPECT_EQ(Config[u"state_topic"].toString(), QStringLiteral("tolvik-zelmo/n1/state"));
        // Cuts a fixed 14-character head and 3-character tail off the template, leaving the state
        // key that sensor reads; a template of another shape gives a wrong key and fails the set
        // comparison below.
        Keys.insert(Config[u"value_template"].toString().mid(14).chopped(3));
    }
    // Equal sizes mean no two sensors share a config topic.
    EXPECT_EQ(Topics.size(), std::ssize(Messages));
    // A default state still yields every key, the unknown ones as null, so its key set is the full
    // list.
    const QStringList StateKeys = TankStateJson({}).keys();
    EXPECT_EQ(Keys, QSet<QString>(StateKeys.begin(), StateKeys.end()));
}

// Builds a reading on a date with the given litres and temperature, the fourth field fixed at 100.
TOutlookReading Reading(const QDate& Date, double Litres, double TempC = 18) {
    return {Date, Litres, TempC, 100};
}

TEST(PublishPayloads, TankStateFromTheOutlook) {
    // 2000-litre tank; 7 litres a day for 30 days, then 3 days of sensor noise upwards.
    std::vector<TOutlookReading> Readings;
    const QDate Start(2026, 1, 1);
    for (int D = 0; D <= 30; ++D)
        Readings.push_back(Reading(Start.addDays(D), 1500 - 7.0 * D));
    for (int D = 31; D <= 33; ++D)
        Readings.push_back(Reading(Start.addDays(D), 1290 + 2.0 * (D - 30), 20.26));
    const TOutlook Outlook(Readings, 2000, 1.0);
    const TTankState State = TankStateOf(Outlook);
    // The last reading, 33 days after the start, is 1290 + 2 × 3 = 1296 litres, and 1296 / 2000 is
    // 64.8 percent.
    EXPECT_DOUBLE_EQ(State.Litres, 1296);
    EXPECT_DOUBLE_EQ(*State.PercentFull, 64.8);
    EXPECT_EQ(State.LastReading, QDate(2026, 2, 3));
    // 20.26 °C comes back as 20.3, rounded to one decimal.
    EXPECT_DOUBLE_EQ(State.TemperatureC, 20.3);
    EXPECT_EQ(State.EmptyDate, Outlook.EmptyDate());
    EXPECT_EQ(State.ReorderDate, Outlook.ReorderDate());
    EXPECT_EQ(State.DaysUntilEmpty, Outlook.DaysUntilEmpty());
    // January: 210 used; February: 6 litres gained, which counts nothing, not minus 6.
    EXPECT_DOUBLE_EQ(State.UsedLitres, 210);
    ASSERT_TRUE(State.DailyUse);
    EXPECT_NEAR(*State.DailyUse, *Outlook.DailyUse(), 0.005);
    // DailyUse is rounded to whole hundredths: times 100 it is already an integer.
    EXPECT_DOUBLE_EQ(*State.DailyUse * 100, std::round(*State.DailyUse * 100));

    const QJsonObject Json = TankStateJson(State);
    EXPECT_EQ(Json[u"lastReading"].toString(), QStringLiteral("2026-02-03"));
    // Kerosene: 10.35 kWh a litre; a clean history has no loss alert.
    EXPECT_NEAR(Json[u"energy"].toDouble(), 210 * 10.35, 0.05);
    EXPECT_TRUE(Json[u"lossAlert"].isNull());
}

TEST(PublishPayloads, UnknownValuesAreNull) {
    // One reading: no daily use, so no empty or reorder date; no tank volume, no percent.
    const TOutlook Outlook({Reading(QDate(2026, 1, 1), 800)}, 0, 0);
    // Each unknown optional is written as a JSON null key; a missing key would read as undefined,
    // not null, and fail the check.
    const QJsonObject Json = TankStateJson(TankStateOf(Outlook));
    for (const char* Key : {"percentFull", "dailyUse", "daysUntilEmpty", "emptyDate", "reorderDate"})
        EXPECT_TRUE(Json[QLatin1String(Key)].isNull()) << Key;
    EXPECT_DOUBLE_EQ(Json[u"litres"].toDouble(), 800);
}

// Each test gets its own temporary folder. Write puts bytes into a named file there and returns
// its full path, and a failed open fails the check but not the test.
class PublishFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    QString Write(const char* Name, const QByteArray& Bytes) {
        QFile File(Dir.filePath(QLatin1String(Name)));
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Bytes);
        return File.fileName();
    }
    QTemporaryDir Dir;
};

TEST_F(PublishFiles, PasswordIsTheFirstLine) {
    QString Problem;
    // Only the first line is the password: its CRLF is dropped and its inner space kept. A file
    // without a newline is taken whole.
    EXPECT_EQ(ReadPasswordFile(Write("a", "p w\r\nsecond\n"), Problem), QStringLiteral("p w"));
    EXPECT_EQ(ReadPasswordFile(Write("b", "nonewline"), Problem), QStringLiteral("nonewline"));
    // A missing file gives no value and puts a reason in Problem.
    EXPECT_FALSE(ReadPasswordFile(Dir.filePath(QStringLiteral("missing")), Problem));
    EXPECT_TRUE(Problem.contains(QStringLiteral("cannot read the password file"))) << Problem.toStdString();
    // A 5000-byte file is refused rather than read as a password.
    EXPECT_FALSE(ReadPasswordFile(Write("c", QByteArray(5000, 'x')), Problem));
}

TEST_F(PublishFiles, NodeIdMadeOnceAndKept) {
    // The file already holds other settings, to show that they survive when the id is written.
    const QString Path = Write("config.ini", "[Outlook]\r\nReservePercent=30\r\n");
    QString Problem;
    // The first call makes a 12-character topic word and stores it under Publish/NodeId; the
    // second call reads it back instead of making another.
    const QString First = KeptNodeId(TKeptFile(Path), Problem);
    EXPECT_TRUE(IsTopicWord(First)) << First.toStdString();
    EXPECT_EQ(First.size(), 12);
    EXPECT_EQ(KeptNodeId(TKeptFile(Path), Problem), First);
    const TMemIni Ini = ReadIniFile(Path);
    EXPECT_EQ(Ini.ReadString(QStringLiteral("Publish"), QStringLiteral("NodeId")), First);
    EXPECT_EQ(Ini.ReadInteger(QStringLiteral("Outlook"), QStringLiteral("ReservePercent"), 0), 30);

    // A folder that cannot take the file: no id, rather than a new one every run.
    const QString Blocked = Dir.filePath(QStringLiteral("file/config.ini"));
    // A plain file named "file" makes the folder of the target path impossible to create.
    Write("file", "not a folder");
    EXPECT_TRUE(KeptNodeId(TKeptFile(Blocked), Problem).isEmpty());
    EXPECT_TRUE(Problem.contains(QStringLiteral("cannot keep the node id"))) << Problem.toStdString();
}

TEST_F(PublishFiles, UnattendedSettings) {
    // The section is found as lowercase [unattended], the spaces around = are trimmed, and Tls
    // accepts yes.
    const TPublishRequest R = PublishRequestFromIni(ReadIniFile(Write(
        "u.ini", "[unattended]\r\nFolder = /var/lib/t\r\nMqtt=b:1\r\nTls=yes\r\nPasswordFile=/etc/p\r\n")));
    EXPECT_EQ(R.Folder, QStringLiteral("/var/lib/t"));
    EXPECT_EQ(R.Mqtt, QStringLiteral("b:1"));
    EXPECT_EQ(R.PasswordFile, QStringLiteral("/etc/p"));
    EXPECT_TRUE(R.Tls);
    // A key not in the file comes back empty.
    EXPECT_TRUE(R.User.isEmpty());
    // Tls=0 reads as false.
    EXPECT_FALSE(PublishRequestFromIni(ReadIniFile(Write("v.ini", "[Unattended]\r\nTls=0\r\n"))).Tls);
}

} // namespace
