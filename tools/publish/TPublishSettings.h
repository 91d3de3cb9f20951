#pragma once

#include "app/TFilePlaces.h"
#include "data/TMemIni.h"

#include <QString>
#include <optional>

// What publishing is told: from the unattended settings file (section "Unattended"),
// then the command line over it. Texts are empty when not given.
struct TPublishRequest {
    QString Folder;
    QString Mqtt; // HOST or HOST:PORT
    QString User;
    QString PasswordFile;
    bool Tls = false;
    QString CaFile;
    QString DiscoveryPrefix;
    QString NodeId;
};

// Keys Folder, Mqtt, User, PasswordFile, Tls (1, true or yes), CaFile, DiscoveryPrefix,
// NodeId; a missing key leaves the field empty.
TPublishRequest PublishRequestFromIni(const TMemIni& Ini);

// The password: the file's first line without its line break. Nothing when the file
// cannot be read (Problem says why).
std::optional<QString> ReadPasswordFile(const QString& FileName, QString& Problem);

// This installation's node id, kept in config.ini (section "Publish", key "NodeId"):
// the kept one, or a new random one written there first. Empty when a new one could not
// be kept (Problem says why): a node id that changes makes a new device each time.
QString KeptNodeId(const TKeptFile& Config, QString& Problem);
