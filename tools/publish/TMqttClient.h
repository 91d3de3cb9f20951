#pragma once

#include "tools/publish/TDiscoveryConfigs.h"

#include <QString>
#include <optional>
#include <vector>

// "HOST" or "HOST:PORT"; a bracketed IPv6 address "[::1]:1883". Port 0 stands for
// the default of the transport (1883, or 8883 with TLS).
struct TBrokerAddress {
    QString Host;
    int Port = 0;
};
std::optional<TBrokerAddress> ParseBrokerAddress(const QString& Text);

struct TMqttSettings {
    TBrokerAddress Broker;
    QString User;     // empty: none
    QString Password; // read from a file, never from the command line
    bool Tls = false;
    QString CaFile;   // empty with Tls: the system's certificates
    QString ClientId; // empty: the library makes one
    int TimeoutMs = 15000;
};

// "HOST:PORT" with the port that is used.
QString BrokerText(const TMqttSettings& Settings);

// Connects, publishes every message retained with QoS 1 in order, and returns only
// once the broker has confirmed each of them (or failed). Will is what the broker
// publishes, retained, if the connection drops on the way. Empty on success,
// otherwise what went wrong, in plain words.
QString PublishConfirmed(const TMqttSettings& Settings, const std::vector<TMqttMessage>& Messages,
                         const TMqttMessage& Will);
