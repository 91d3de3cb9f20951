#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// One message to publish, retained.
struct TMqttMessage {
    QString Topic;
    QByteArray Payload;
};

// What names this installation's topics.
struct TPublishNames {
    QString DiscoveryPrefix = QStringLiteral("homeassistant");
    QString NodeId;  // this installation's, letters, digits, "_" and "-"
    QString Version; // the program's, for the device block
};

// One sensor of the tank: its key in the state payload and what the home-automation
// system needs to show it. Empty texts are left out of the config.
struct TSensorSpec {
    const char* Key;
    const char* ObjectId;
    const char* Name;
    const char* Unit = "";
    const char* DeviceClass = "";
    const char* StateClass = "";
    const char* Icon = "";
    int Precision = -1; // suggested decimals; -1 for none
};

const std::vector<TSensorSpec>& TankSensors();

// True for a node id: letters, digits, "_" and "-".
bool IsTopicWord(const QString& Text);
// True for a discovery prefix: topic levels of such words ("homeassistant", "ha/test").
bool IsTopicPath(const QString& Text);

QString StateTopic(const TPublishNames& Names);
QString AvailabilityTopic(const TPublishNames& Names);
QString ConfigTopic(const TPublishNames& Names, const TSensorSpec& Sensor);

// The availability payloads.
inline constexpr const char* Online = "online";
inline constexpr const char* Offline = "offline";

// One discovery config per sensor, in the table's order.
std::vector<TMqttMessage> DiscoveryMessages(const TPublishNames& Names);
