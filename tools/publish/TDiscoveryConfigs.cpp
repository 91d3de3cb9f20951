/*
 * Describes the tank's sensors and builds the MQTT discovery configs that announce them, together
 * with the topics they share. Every topic derives from the node id. The state and availability
 * topics sit under tolvik-zelmo/NODE, and each sensor's config goes to
 * PREFIX/sensor/tolvik_zelmo_NODE/OBJECT/config. Each config's value_template reads its sensor's
 * Key from the state JSON, so the Keys here name fields of that JSON. IsTopicWord and IsTopicPath
 * check the prefix and node id that end up in these topics.
 */
#include "tools/publish/TDiscoveryConfigs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

// The table is built once on the first call and returned by reference. Its eleven entries give the
// count PublishTank reports and the order in which DiscoveryMessages sends the configs.
const std::vector<TSensorSpec>& TankSensors() {
    // Name, Unit and the class texts are read as UTF-8, which keeps the degree sign, while Key and
    // ObjectId go through QLatin1String. Entries without Precision take the struct's default.
    static const std::vector<TSensorSpec> Sensors{
        {.Key = "litres",
         .ObjectId = "oil_now",
         .Name = "Oil now",
         .Unit = "L",
         .DeviceClass = "volume_storage",
         .StateClass = "measurement",
         .Icon = "mdi:barrel",
         .Precision = 0},
        {.Key = "percentFull",
         .ObjectId = "percent_full",
         .Name = "Tank full",
         .Unit = "%",
         .StateClass = "measurement",
         .Icon = "mdi:gauge",
         .Precision = 0},
        {.Key = "dailyUse",
         .ObjectId = "daily_use",
         .Name = "Daily use",
         .Unit = "L/d",
         .StateClass = "measurement",
         .Icon = "mdi:chart-line",
         .Precision = 1},
        {.Key = "daysUntilEmpty",
         .ObjectId = "days_until_empty",
         .Name = "Days until empty",
         .Unit = "d",
         .DeviceClass = "duration",
         .StateClass = "measurement",
         .Precision = 0},
        {.Key = "emptyDate", .ObjectId = "empty_date", .Name = "Empty date", .DeviceClass = "date"},
        {.Key = "reorderDate", .ObjectId = "reorder_date", .Name = "Reorder date", .DeviceClass = "date"},
        {.Key = "lastReading", .ObjectId = "last_reading", .Name = "Last reading", .DeviceClass = "date"},
        {.Key = "temperature",
         .ObjectId = "room_temperature",
         .Name = "Room temperature",
         .Unit = "\u00B0C",
         .DeviceClass = "temperature",
         .StateClass = "measurement",
         .Precision = 1},
        {.Key = "lossAlert", .ObjectId = "loss_alert", .Name = "Loss alert", .Icon = "mdi:alert-outline"},
        {.Key = "energy",
         .ObjectId = "energy_used",
         .Name = "Oil used (energy)",
         .Unit = "kWh",
         .DeviceClass = "energy",
         .StateClass = "total_increasing",
         .Precision = 0},
        {.Key = "used",
         .ObjectId = "oil_used",
         .Name = "Oil used",
         .Unit = "L",
         .DeviceClass = "volume",
         .StateClass = "total_increasing",
         .Precision = 0},
    };
    return Sensors;
}

bool IsTopicWord(const QString& Text) {
    // The whole string must be ASCII letters, digits, _ or -. Empty fails, because + needs at
    // least one character, and "node 1" fails on the space.
    static const QRegularExpression Word(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return Word.match(Text).hasMatch();
}

bool IsTopicPath(const QString& Text) {
    // Splitting keeps empty levels, so "", "a//b", "/a" and "a/" fail, while "ha/test" passes.
    const QStringList Levels = Text.split(u'/');
    return std::all_of(Levels.begin(), Levels.end(), IsTopicWord);
}

namespace {

QString BaseTopic(const TPublishNames& Names) {
    // Topics use "tolvik-zelmo/" while ids use "tolvik_zelmo_"; e.g. node garage gives
    // tolvik-zelmo/garage/state and device id tolvik_zelmo_garage.
    return QStringLiteral("tolvik-zelmo/") + Names.NodeId;
}

QString DeviceId(const TPublishNames& Names) {
    return QStringLiteral("tolvik_zelmo_") + Names.NodeId;
}

QJsonObject DeviceBlock(const TPublishNames& Names) {
    return QJsonObject{{QStringLiteral("identifiers"), QJsonArray{DeviceId(Names)}},
                       {QStringLiteral("name"), QStringLiteral("Tolvik Zelmo")},
                       {QStringLiteral("manufacturer"), QStringLiteral("Tolvik")},
                       {QStringLiteral("model"), QStringLiteral("Zelmo")},
                       {QStringLiteral("sw_version"), Names.Version}};
}

void InsertText(QJsonObject& Config, const char* Key, const char* Value) {
    // Empty texts are skipped, so unset fields leave their key out of the config instead of
    // sending an empty value.
    if (*Value != '\0')
        Config.insert(QLatin1String(Key), QString::fromUtf8(Value));
}

QJsonObject SensorConfig(const TPublishNames& Names, const TSensorSpec& Sensor) {
    // unique_id and object_id both end in ObjectId; e.g. oil_now on node garage gives unique_id
    // tolvik_zelmo_garage_oil_now.
    QJsonObject Config{
        {QStringLiteral("name"), QString::fromUtf8(Sensor.Name)},
        {QStringLiteral("unique_id"), DeviceId(Names) + u'_' + QLatin1String(Sensor.ObjectId)},
        {QStringLiteral("object_id"), QStringLiteral("tolvik_zelmo_") + QLatin1String(Sensor.ObjectId)},
        {QStringLiteral("state_topic"), StateTopic(Names)},
        {QStringLiteral("value_template"),
         QStringLiteral("{{ value_json.%1 }}").arg(QLatin1String(Sensor.Key))},
        {QStringLiteral("availability_topic"), AvailabilityTopic(Names)},
        {QStringLiteral("payload_available"), QLatin1String(Online)},
        {QStringLiteral("payload_not_available"), QLatin1String(Offline)},
        {QStringLiteral("device"), DeviceBlock(Names)},
    };
    InsertText(Config, "unit_of_measurement", Sensor.Unit);
    InsertText(Config, "device_class", Sensor.DeviceClass);
    InsertText(Config, "state_class", Sensor.StateClass);
    InsertText(Config, "icon", Sensor.Icon);
    // A negative Precision leaves suggested_display_precision out of the config.
    if (Sensor.Precision >= 0)
        Config.insert(QStringLiteral("suggested_display_precision"), Sensor.Precision);
    return Config;
}

} // namespace

QString StateTopic(const TPublishNames& Names) {
    return BaseTopic(Names) + QStringLiteral("/state");
}

QString AvailabilityTopic(const TPublishNames& Names) {
    return BaseTopic(Names) + QStringLiteral("/availability");
}

QString ConfigTopic(const TPublishNames& Names, const TSensorSpec& Sensor) {
    // For example, prefix homeassistant, node garage and sensor oil_now give
    // homeassistant/sensor/tolvik_zelmo_garage/oil_now/config.
    return Names.DiscoveryPrefix + QStringLiteral("/sensor/") + DeviceId(Names) + u'/' +
           QLatin1String(Sensor.ObjectId) + QStringLiteral("/config");
}

std::vector<TMqttMessage> DiscoveryMessages(const TPublishNames& Names) {
    std::vector<TMqttMessage> Messages;
    // One compact JSON config per sensor, in TankSensors order.
    for (const TSensorSpec& Sensor : TankSensors())
        Messages.push_back({ConfigTopic(Names, Sensor),
                            QJsonDocument(SensorConfig(Names, Sensor)).toJson(QJsonDocument::Compact)});
    return Messages;
}
