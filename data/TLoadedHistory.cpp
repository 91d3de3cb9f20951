/*
 * Rebuilds the download history and gathers what the window shows. Both forms of LoadHistory share
 * Gather. Gather counts the listed downloads and hands History.LoadAll a callback run for each
 * loaded download. The callback adds every download's settings lines. Only for a decoded download
 * with settings does it take the shown values and tank volume, so the last good download wins.
 */
#include "data/TLoadedHistory.h"

#include "app/TProgramLogs.h"
#include "data/TDownloadFiles.h"
#include "data/TDownloadHistory.h"

namespace {

bool ShowsSettings(const TTolvikStream& Stream, bool Decoded) {
    return Decoded && Stream.HasSettings();
}

QString NotShownLine(const QString& Path) {
    return QStringLiteral("Settings not taken from empty or damaged file:") + FileNameOnly(Path);
}

TLoadedHistory Gather(TDownloadHistory& History, const QStringList* Chosen) {
    TLoadedHistory Result;
    Result.Listed = static_cast<int>(History.DownloadFileList().size());
    const auto Shown = [&Result](const TTolvikStream& Stream, const QString& Path, bool Decoded) {
        // Loaded counts the passed-over files too.
        ++Result.Loaded;
        Result.SettingsLines << SettingsSummaryLines(Stream);
        // An empty or damaged file has no settings of its own: its defaults ("$", no
        // tank) would replace the real ones of the downloads before it.
        if (!ShowsSettings(Stream, Decoded)) {
            AddStatusLine(NotShownLine(Path));
            Result.PassedOver << Path;
            return;
        }
        KeepShownValues(Result.Shown, Stream);
        Result.HasTankVolume = true;
        Result.TankVolume = Stream.TankVolume();
    };
    // A null Chosen loads every listed download; AllDecoded is whatever LoadAll returns.
    Result.AllDecoded = Chosen ? History.LoadAll(*Chosen, Shown) : History.LoadAll(Shown);
    return Result;
}

} // namespace

TLoadedHistory LoadHistory(TDownloadHistory& History) {
    return Gather(History, nullptr);
}

TLoadedHistory LoadHistory(TDownloadHistory& History, const QStringList& Chosen) {
    return Gather(History, &Chosen);
}

QString LoadedHistoryText(const TLoadedHistory& History) {
    return QStringLiteral("Loaded %1 of %2 downloads").arg(History.Loaded).arg(History.Listed);
}
