/*
 * Tests the tool's publish command against a mosquitto broker that the support code starts for
 * each test, with a user tank who publishes and a user reader who reads back. SetUp writes a
 * 40-day download, a right and a wrong password file, and starts the broker. Publish always logs
 * in as tank, Retained subscribes as reader and collects the retained messages under a topic
 * filter, and Forecast gives the forecast --json figures that the published state is compared to.
 * The tests cover the discovery configs and state, refused connections that leave nothing
 * published, TLS, a node id kept in config.ini, publishing after a failed download, and usage
 * errors.
 */
#include "data/TCompressedLines.h"
#include "support/TDownloadBytes.h"
#include "support/TMosquittoBroker.h"
#include "support/TProgramRun.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// tolvik-zelmo-cli publish against a real mosquitto broker started for each test.

namespace {

TProgramRun RunCli(const QStringList& Arguments) {
    return RunProgram(QStringLiteral(TOLVIK_CLI_PATH), Arguments);
}

// A download of a 2000-litre upright tank taken on Day: 40 days of 10 litres a day down
// from 1500 litres, the room at 19 degrees Fahrenheit-coded 100.
void SaveHistory(const QString& Folder, const QDate& Day) {
    QStringList Bytes = SettingsBlock({{14, 1}, {17, 1}, {18, 1}}, 5000);
    SetWord(Bytes, 6, 200);
    SetWord(Bytes, 8, 100);
    SetWord(Bytes, 10, 100);
    SetWord(Bytes, 12, 2000);
    SetWord(Bytes, 22, 50);
    for (int D = 1; D <= 40; ++D) {
        // Day minus D holds 1100 + 10 D litres, so 1110 on 4 March and 1500 on 24 January. These
        // are stored as 1920 minus the litres in millimetres, split into high and low byte.
        const int Millimetres = 1920 - (1100 + 10 * D);
        SetReading(Bytes, D, 100, Millimetres >> 8, Millimetres & 255);
    }
    QDir().mkpath(Folder + QStringLiteral("/data"));
    ASSERT_TRUE(SaveCompressedLines(Bytes, Folder + QStringLiteral("/data/b") +
                                               Day.toString(QStringLiteral("yyyyMMdd")) +
                                               QStringLiteral("0900.dat")));
}

void WriteFile(const QString& Path, const QByteArray& Bytes) {
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    ASSERT_EQ(File.write(Bytes), Bytes.size());
}

QJsonObject JsonOf(const QByteArray& Bytes) {
    // A parse error or a non-object is reported but does not stop the test; the returned object is
    // then empty.
    QJsonParseError Error{};
    const QJsonDocument Document = QJsonDocument::fromJson(Bytes, &Error);
    EXPECT_EQ(Error.error, QJsonParseError::NoError) << Bytes.toStdString();
    EXPECT_TRUE(Document.isObject());
    return Document.object();
}

class CliPublish : public ::testing::Test {
protected:
    void SetUp() override {
        // The broker program has to be found on the system; without it, each test of the fixture
        // is skipped.
        if (TMosquittoBroker::Program().isEmpty())
            GTEST_SKIP() << "mosquitto is not installed (scripts/install-deps.sh installs it)";
        ASSERT_TRUE(Dir.isValid());
        SaveHistory(Dir.path(), QDate(2026, 3, 5));
        // The file ends with a newline the broker's password lacks, and the password holds a
        // space; the publishing tests expect the login to succeed, so the newline must not count
        // as part of the password.
        WriteFile(PasswordFile(), "s3cret pass\n");
        WriteFile(Dir.filePath(QStringLiteral("wrong-password")), "guess\n");
        // Start returns an empty string on success, or else text saying what went wrong, which
        // fails the test.
        const QString Problem = Broker.Start({{QStringLiteral("tank"), QStringLiteral("s3cret pass")},
                                              {QStringLiteral("reader"), QStringLiteral("look")}});
        ASSERT_TRUE(Problem.isEmpty()) << Problem.toStdString();
    }

    QString PasswordFile() const { return Dir.filePath(QStringLiteral("password")); }
    QString Address(int Port) const { return QStringLiteral("127.0.0.1:%1").arg(Port); }

    TProgramRun Publish(const QStringList& More) {
        return RunCli(QStringList{QStringLiteral("publish"), QStringLiteral("--folder"), Dir.path(),
                                  QStringLiteral("--user"), QStringLiteral("tank")} +
                      More);
    }

    // Reads as reader on the broker's plain port and maps each retained topic to its payload; the
    // filter # takes every topic.
    std::map<QString, QByteArray> Retained(const QString& Filter = QStringLiteral("#")) {
        return RetainedMessages(Broker.Port(), Filter, QStringLiteral("reader"), QStringLiteral("look"));
    }

    QJsonObject Forecast() {
        const TProgramRun R = RunCli(
            {QStringLiteral("forecast"), QStringLiteral("--json"), QStringLiteral("--folder"), Dir.path()});
        EXPECT_EQ(R.ExitCode, 0) << R.Err.toStdString();
        return JsonOf(R.Out);
    }

    QTemporaryDir Dir;
    TMosquittoBroker Broker;
};

// What each sensor must say to be shown right (and, for the two totals, to sit on
// the energy dashboard): unit, device class, state class.
struct TExpectedSensor {
    const char* ObjectId;
    const char* Unit;
    const char* DeviceClass;
    const char* StateClass;
};
// An empty text means the config must not hold that key at all. ExpectText checks this, and the
// two total_increasing entries are the running totals of energy and oil.
const TExpectedSensor ExpectedSensors[] = {
    {"oil_now", "L", "volume_storage", "measurement"},
    {"percent_full", "%", "", "measurement"},
    {"daily_use", "L/d", "", "measurement"},
    {"days_until_empty", "d", "duration", "measurement"},
    {"empty_date", "", "date", ""},
    {"reorder_date", "", "date", ""},
    {"last_reading", "", "date", ""},
    {"room_temperature", "\u00B0C", "temperature", "measurement"},
    {"loss_alert", "", "", ""},
    {"energy_used", "kWh", "energy", "total_increasing"},
    {"oil_used", "L", "volume", "total_increasing"},
};

void ExpectText(const QJsonObject& Config, const char* Key, const char* Expected, const QString& Topic) {
    if (*Expected)
        EXPECT_EQ(Config[QLatin1String(Key)].toString(), QString::fromUtf8(Expected)) << Topic.toStdString();
    else
        EXPECT_FALSE(Config.contains(QLatin1String(Key))) << Key << " in " << Topic.toStdString();
}

TEST_F(CliPublish, DiscoveryConfigsAndStatesRetained) {
    const TProgramRun R =
        Publish({QStringLiteral("--mqtt"), Address(Broker.Port()), QStringLiteral("--password-file"),
                 PasswordFile(), QStringLiteral("--node-id"), QStringLiteral("cellar")});
    ASSERT_EQ(R.ExitCode, 0) << R.Err.toStdString() << Broker.Log().toStdString();
    // The run names the node it published under.
    EXPECT_TRUE(R.Out.contains("as node cellar")) << R.Out.toStdString();

    // A subscriber arriving afterwards gets everything: it was all retained.
    const std::map<QString, QByteArray> Messages = Retained();
    const QString StateTopic = QStringLiteral("tolvik-zelmo/cellar/state");
    const QString AvailabilityTopic = QStringLiteral("tolvik-zelmo/cellar/availability");
    // One config per sensor, plus the state and availability topics, 13 in all, so no other topic
    // is retained.
    ASSERT_EQ(Messages.size(), std::size(ExpectedSensors) + 2);
    EXPECT_EQ(Messages.at(AvailabilityTopic), "online");
    const QJsonObject State = JsonOf(Messages.at(StateTopic));

    QSet<QString> UniqueIds;
    for (const TExpectedSensor& Expected : ExpectedSensors) {
        // Config topics are the discovery prefix, then sensor, then tolvik_zelmo_ with the node
        // id, then the object id.
        const QString Topic = QStringLiteral("homeassistant/sensor/tolvik_zelmo_cellar/%1/config")
                                  .arg(QLatin1String(Expected.ObjectId));
        ASSERT_TRUE(Messages.count(Topic)) << Topic.toStdString();
        const QJsonObject Config = JsonOf(Messages.at(Topic));
        UniqueIds.insert(Config[u"unique_id"].toString());
        EXPECT_FALSE(Config[u"name"].toString().isEmpty());
        EXPECT_EQ(Config[u"state_topic"].toString(), StateTopic);
        EXPECT_EQ(Config[u"availability_topic"].toString(), AvailabilityTopic);
        EXPECT_EQ(Config[u"payload_available"].toString(), QStringLiteral("online"));
        const QJsonObject Device = Config[u"device"].toObject();
        EXPECT_EQ(Device[u"name"].toString(), QStringLiteral("Tolvik Zelmo"));
        EXPECT_EQ(Device[u"identifiers"].toArray(), QJsonArray{QStringLiteral("tolvik_zelmo_cellar")});
        EXPECT_FALSE(Device[u"sw_version"].toString().isEmpty());
        ExpectText(Config, "unit_of_measurement", Expected.Unit, Topic);
        ExpectText(Config, "device_class", Expected.DeviceClass, Topic);
        ExpectText(Config, "state_class", Expected.StateClass, Topic);
        // The template reads a key the state holds.
        const QString Template = Config[u"value_template"].toString();
        ASSERT_TRUE(Template.startsWith(QStringLiteral("{{ value_json."))) << Template.toStdString();
        // The template is {{ value_json.KEY }}: the key sits after the 14-character prefix and
        // before the 3-character suffix, so {{ value_json.litres }} gives litres.
        const QString Key = Template.mid(14).chopped(3);
        EXPECT_TRUE(State.contains(Key)) << Key.toStdString();
    }
    // Eleven distinct unique ids for eleven sensors: no two configs share one.
    EXPECT_EQ(UniqueIds.size(), std::ssize(ExpectedSensors));

    // The states say what forecast --json says.
    const QJsonObject F = Forecast();
    const QJsonObject Last = F[u"lastReading"].toObject();
    // State values are compared with tolerances rather than exactly: 0.05 litres, and 0.005 litres
    // a day for the daily use.
    EXPECT_NEAR(State[u"litres"].toDouble(), Last[u"litres"].toDouble(), 0.05);
    EXPECT_NEAR(State[u"percentFull"].toDouble(),
                100 * Last[u"litres"].toDouble() / F[u"tankVolume"].toDouble(), 0.05);
    EXPECT_NEAR(State[u"dailyUse"].toDouble(), F[u"dailyUse"].toDouble(), 0.005);
    EXPECT_EQ(State[u"daysUntilEmpty"], F[u"daysUntilEmpty"]);
    EXPECT_EQ(State[u"emptyDate"], F[u"emptyDate"]);
    EXPECT_EQ(State[u"reorderDate"], F[u"reorderDate"]);
    EXPECT_EQ(State[u"lastReading"], Last[u"date"]);
    // The expected total sums the months' use with any negative month counted as zero; energy is
    // summed the same way below.
    double Used = 0;
    for (const QJsonValue& Month : F[u"months"].toArray())
        Used += std::max(0.0, Month[u"used"].toDouble());
    EXPECT_NEAR(State[u"used"].toDouble(), Used, 0.05);
    EXPECT_GT(Used, 0);
    double KWh = 0;
    for (const QJsonValue& Month : F[u"months"].toArray())
        KWh += std::max(0.0, Month[u"kWh"].toDouble());
    EXPECT_NEAR(State[u"energy"].toDouble(), KWh, 0.05);
    EXPECT_GT(KWh, 0);
    // The made-up history: 1110 litres on 4 March, 10 a day.
    EXPECT_EQ(Last[u"date"].toString(), QStringLiteral("2026-03-04"));
    // D = 1 is 4 March, with 1100 + 10 litres.
    EXPECT_NEAR(State[u"litres"].toDouble(), 1110, 0.05);
    EXPECT_NEAR(State[u"dailyUse"].toDouble(), 10, 0.005);
}

TEST_F(CliPublish, RefusedOrUnreachableBrokerFailsAndPublishesNothing) {
    // With no password file, tank connects without one and is refused. A free port has nothing
    // listening, and without --cafile the TLS port's certificate is not one the system trusts.
    const struct {
        const char* What;
        QStringList Arguments;
        const char* Said;
    } Cases[] = {
        {"wrong password",
         {QStringLiteral("--mqtt"), Address(Broker.Port()), QStringLiteral("--password-file"),
          Dir.filePath(QStringLiteral("wrong-password"))},
         "refused the connection"},
        {"no password", {QStringLiteral("--mqtt"), Address(Broker.Port())}, "refused the connection"},
        {"nothing listening",
         {QStringLiteral("--mqtt"), Address(TMosquittoBroker::FreePort()), QStringLiteral("--password-file"),
          PasswordFile()},
         "cannot reach the MQTT broker"},
        {"TLS with a certificate the system does not trust",
         {QStringLiteral("--mqtt"), Address(Broker.TlsPort()), QStringLiteral("--tls"),
          QStringLiteral("--password-file"), PasswordFile()},
         "MQTT broker"},
        {"no such password file",
         {QStringLiteral("--mqtt"), Address(Broker.Port()), QStringLiteral("--password-file"),
          Dir.filePath(QStringLiteral("missing"))},
         "cannot read the password file"},
    };
    // Each case must end with status 1 and its message, and print nothing to standard output.
    for (const auto& Case : Cases) {
        const TProgramRun R = Publish(Case.Arguments);
        EXPECT_EQ(R.ExitCode, 1) << Case.What << ": " << R.Err.toStdString();
        EXPECT_TRUE(R.Err.contains(Case.Said)) << Case.What << ": " << R.Err.toStdString();
        EXPECT_TRUE(R.Out.isEmpty()) << Case.What << ": " << R.Out.toStdString();
    }
    // After all five runs, the broker holds no retained message, not even availability.
    EXPECT_TRUE(Retained().empty());
}

TEST_F(CliPublish, OverTlsWithItsCertificate) {
    // --cafile supplies the broker's certificate authority, so the TLS connection is accepted.
    const TProgramRun R =
        Publish({QStringLiteral("--mqtt"), QStringLiteral("localhost:%1").arg(Broker.TlsPort()),
                 QStringLiteral("--tls"), QStringLiteral("--cafile"), Broker.CaFile(),
                 QStringLiteral("--password-file"), PasswordFile(), QStringLiteral("--discovery-prefix"),
                 QStringLiteral("ha/test")});
    ASSERT_EQ(R.ExitCode, 0) << R.Err.toStdString() << Broker.Log().toStdString();
    // With --discovery-prefix ha/test, all eleven configs sit under ha/test/sensor/, and the state
    // and availability topics fall outside that filter.
    EXPECT_EQ(Retained(QStringLiteral("ha/test/sensor/#")).size(), std::size(ExpectedSensors));
}

TEST_F(CliPublish, NodeIdKeptAcrossRuns) {
    const QStringList Arguments{QStringLiteral("--mqtt"), Address(Broker.Port()),
                                QStringLiteral("--password-file"), PasswordFile()};
    // With no --node-id, the first run picks an id and the second must publish under the same one.
    ASSERT_EQ(Publish(Arguments).ExitCode, 0);
    ASSERT_EQ(Publish(Arguments).ExitCode, 0);
    // Both runs published under one device: the configs of one node only.
    QSet<QString> Nodes;
    for (const auto& [Topic, Payload] : Retained(QStringLiteral("homeassistant/#")))
        Nodes.insert(Topic.section(u'/', 2, 2));
    ASSERT_EQ(Nodes.size(), 1);
    QFile Config(Dir.filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(Config.open(QIODevice::ReadOnly));
    // mid(13) drops tolvik_zelmo_, leaving the node id, which must be stored as NodeId in the
    // folder's config.ini.
    EXPECT_TRUE(Config.readAll().contains(("NodeId=" + Nodes.values().first().mid(13)).toUtf8()));
}

TEST_F(CliPublish, DownloadPublishesFromTheSettingsFile) {
    // The unattended service's way: everything from one file. No monitor here, so the
    // download fails (exit 1) and the stored history is published all the same.
    const QString Settings = Dir.filePath(QStringLiteral("unattended.ini"));
    // The [Unattended] section gives the folder, broker, user, password file and node id that the
    // other tests pass as options.
    WriteFile(Settings,
              QStringLiteral("[Unattended]\nFolder=%1\nMqtt=%2\nUser=tank\nPasswordFile=%3\nNodeId=shed\n")
                  .arg(Dir.path(), Address(Broker.Port()), PasswordFile())
                  .toUtf8());
    // --port names a path that does not exist, so the download from the monitor fails.
    const TProgramRun R =
        RunCli({QStringLiteral("download"), QStringLiteral("--publish"), QStringLiteral("--settings"),
                Settings, QStringLiteral("--port"), Dir.filePath(QStringLiteral("no-such-port"))});
    EXPECT_EQ(R.ExitCode, 1) << R.Out.toStdString() << R.Err.toStdString();
    EXPECT_TRUE(R.Out.contains("as node shed")) << R.Out.toStdString();
    // The state topic of node shed holds the stored history's last reading.
    const std::map<QString, QByteArray> State = Retained(QStringLiteral("tolvik-zelmo/shed/state"));
    ASSERT_EQ(State.size(), 1u);
    EXPECT_EQ(JsonOf(State.begin()->second)[u"lastReading"].toString(), QStringLiteral("2026-03-04"));
}

TEST(CliPublishUsage, BadOptionsAreUsageErrors) {
    // None of these cases needs a broker: each is a usage error with status 2. They are a missing
    // --mqtt, a port above 65535, a node id with a slash, a prefix with the # wildcard, --cafile
    // without --tls, and --password, which is not an option, since the password comes only from a
    // file.
    const struct {
        QStringList Arguments;
        const char* Said;
    } Cases[] = {
        {{}, "publishing needs --mqtt"},
        {{QStringLiteral("--mqtt"), QStringLiteral("host:99999")}, "--mqtt needs HOST or HOST:PORT"},
        {{QStringLiteral("--mqtt"), QStringLiteral("host"), QStringLiteral("--node-id"),
          QStringLiteral("a/b")},
         "--node-id needs"},
        {{QStringLiteral("--mqtt"), QStringLiteral("host"), QStringLiteral("--discovery-prefix"),
          QStringLiteral("ha/#")},
         "--discovery-prefix needs"},
        {{QStringLiteral("--mqtt"), QStringLiteral("host"), QStringLiteral("--cafile"),
          QStringLiteral("x.crt")},
         "--cafile is for --tls"},
        {{QStringLiteral("--mqtt"), QStringLiteral("host"), QStringLiteral("--password"),
          QStringLiteral("x")},
         "unknown option: --password"},
    };
    for (const auto& Case : Cases) {
        const TProgramRun R = RunCli(QStringList{QStringLiteral("publish")} + Case.Arguments);
        EXPECT_EQ(R.ExitCode, 2) << Case.Said;
        EXPECT_TRUE(R.Err.contains(Case.Said)) << R.Err.toStdString();
    }
}

} // namespace
