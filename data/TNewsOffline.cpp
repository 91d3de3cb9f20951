#include "data/TNewsOffline.h"

#include "app/TFilePlaces.h"

#include <QFile>

QString NewsOfflinePath() {
    return ProgramFile(NewsOfflineFile);
}

QString NormalisedNewsAddress(const QString& Address) {
    QString Text = Address.trimmed().toUpper();
    while (Text.endsWith(u'/'))
        Text.chop(1);
    return Text.trimmed();
}

bool NewsAddressReached(bool Loaded, const QString& ShownAddress, const QString& NewsAddress) {
    return Loaded && NormalisedNewsAddress(ShownAddress) == NormalisedNewsAddress(NewsAddress);
}

std::optional<QByteArray> ReadOfflinePage(const QString& FileName) {
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly) || File.size() > MaxOfflinePageBytes)
        return std::nullopt;
    QByteArray Bytes = File.read(MaxOfflinePageBytes + 1);
    if (Bytes.size() > MaxOfflinePageBytes || File.error() != QFileDevice::NoError)
        return std::nullopt;
    // Read as lines (CR LF, CR or LF) and joined without them.
    Bytes.replace("\r", "");
    Bytes.replace("\n", "");
    return Bytes;
}
