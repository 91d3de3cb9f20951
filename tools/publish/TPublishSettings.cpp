/*
 * Reads the publish settings: the Unattended section of an ini file into a TPublishRequest, a
 * password from its own file, and the node id kept in the config file, which is created and saved
 * on first use. Each reader reports failure through its Problem argument.
 */
#include "tools/publish/TPublishSettings.h"

#include "tools/publish/TDiscoveryConfigs.h"

#include <QFile>
#include <QUuid>

namespace {
const QString UnattendedSection = QStringLiteral("Unattended");
const QString PublishSection = QStringLiteral("Publish");
const QString NodeIdKey = QStringLiteral("NodeId");

// A password file is a line; anything longer is not one.
constexpr qint64 MaxPasswordFileBytes = 4096;
} // namespace

TPublishRequest PublishRequestFromIni(const TMemIni& Ini) {
    // Every value is trimmed, so surrounding spaces never reach hosts, paths or topic names.
    const auto Read = [&Ini](const char* Key) {
        return Ini.ReadString(UnattendedSection, QLatin1String(Key)).trimmed();
    };
    TPublishRequest Request;
    Request.Folder = Read("Folder");
    Request.Mqtt = Read("Mqtt");
    Request.User = Read("User");
    Request.PasswordFile = Read("PasswordFile");
    // Only "1", "true" or "yes", in any case, turn TLS on; any other text, such as "on", leaves it
    // off.
    const QString Tls = Read("Tls").toLower();
    Request.Tls = Tls == QStringLiteral("1") || Tls == QStringLiteral("true") || Tls == QStringLiteral("yes");
    Request.CaFile = Read("CaFile");
    Request.DiscoveryPrefix = Read("DiscoveryPrefix");
    Request.NodeId = Read("NodeId");
    return Request;
}

std::optional<QString> ReadPasswordFile(const QString& FileName, QString& Problem) {
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly)) {
        Problem = QStringLiteral("cannot read the password file %1: %2").arg(FileName, File.errorString());
        return std::nullopt;
    }
    // Reading one byte past the limit tells a 4096-byte file from a longer one without loading the
    // whole file.
    const QByteArray Bytes = File.read(MaxPasswordFileBytes + 1);
    if (Bytes.size() > MaxPasswordFileBytes) {
        Problem = QStringLiteral("the password file %1 is not a line of text").arg(FileName);
        return std::nullopt;
    }
    QString Text = QString::fromUtf8(Bytes);
    // Only the first line is kept, and a "\r\n" ending loses both characters, so "secret\r\n"
    // gives "secret"; spaces are kept.
    const qsizetype End = Text.indexOf(u'\n');
    if (End >= 0)
        Text.truncate(End);
    if (Text.endsWith(u'\r'))
        Text.chop(1);
    return Text;
}

QString KeptNodeId(const TKeptFile& Config, QString& Problem) {
    TMemIni Ini = ReadIniFile(Config.ReadPath());
    QString Kept = Ini.ReadString(PublishSection, NodeIdKey).trimmed();
    if (IsTopicWord(Kept))
        return Kept;
    // A kept id that is not a topic word is replaced. The new id is the first 12 of the 32 hex
    // digits of a random UUID in Id128 form, which has no braces or dashes and so is a topic word.
    // It is written to the file before it is returned, so the next run finds the same id.
    QString NodeId = QUuid::createUuid().toString(QUuid::Id128).left(12);
    Ini.WriteString(PublishSection, NodeIdKey, NodeId);
    QString Why;
    if (!WriteIniFile(Ini, Config.PrepareWrite(), &Why)) {
        Problem = QStringLiteral("cannot keep the node id in %1: %2").arg(Config.WritePath(), Why);
        return {};
    }
    return NodeId;
}
