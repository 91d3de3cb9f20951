#include "data/TLoadedHistory.h"

#include "data/TDownloadHistory.h"

TLoadedHistory LoadHistory(TDownloadHistory& History, const QList<bool>& Ticked) {
    TLoadedHistory Result;
    Result.Listed = static_cast<int>(History.DownloadFileList().size());
    Result.AllDecoded = History.LoadAll(
        [&Result](const TTolvikStream& Stream, const QString&, bool) {
            ++Result.Loaded;
            Result.SettingsLines << SettingsSummaryLines(Stream);
            KeepShownValues(Result.Shown, Stream);
            Result.HasTankVolume = true;
            Result.TankVolume = Stream.TankVolume();
        },
        Ticked);
    return Result;
}

QString LoadedHistoryText(const TLoadedHistory& History) {
    return QStringLiteral("Loaded %1 of %2 downloads").arg(History.Loaded).arg(History.Listed);
}
