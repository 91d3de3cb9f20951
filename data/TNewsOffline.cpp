/*
 * Locates the offline news page, compares the browser's address with the news address after
 * normalising both, and reads the offline page into memory with all its line breaks removed.
 */
#include "data/TNewsOffline.h"

#include "app/TFilePlaces.h"
#include "app/TFileRead.h"

QString NewsOfflinePath() {
    return ProgramFile(NewsOfflineFile);
}

QString NormalisedNewsAddress(const QString& Address) {
    QString Text = Address.trimmed().toUpper();
    // Only slashes at the very end are removed: "A/ /" becomes "A/ ", and the final trim gives
    // "A/".
    while (Text.endsWith(u'/'))
        Text.chop(1);
    return Text.trimmed();
}

bool NewsAddressReached(bool Loaded, const QString& ShownAddress, const QString& NewsAddress) {
    return Loaded && NormalisedNewsAddress(ShownAddress) == NormalisedNewsAddress(NewsAddress);
}

std::optional<QByteArray> ReadOfflinePage(const QString& FileName) {
    TFileRead File = ReadRegularFile(FileName, MaxOfflinePageBytes);
    // Any read problem, including a file larger than MaxOfflinePageBytes, gives nothing, and no
    // status line is written.
    if (File.Problem != TReadProblem::None)
        return std::nullopt;
    QByteArray Bytes = std::move(File.Bytes);
    // Read as lines (CR LF, CR or LF) and joined without them.
    Bytes.replace("\r", "");
    Bytes.replace("\n", "");
    return Bytes;
}
