#include "data/TLoadedHistory.h"

#include "data/TDownloadHistory.h"

namespace {

TLoadedHistory Gather(TDownloadHistory& History, const QStringList* Chosen) {
    TLoadedHistory Result;
    Result.Listed = static_cast<int>(History.DownloadFileList().size());
    const auto Shown = [&Result](const TTolvikStream& Stream, const QString&, bool) {
        ++Result.Loaded;
        Result.SettingsLines << SettingsSummaryLines(Stream);
        KeepShownValues(Result.Shown, Stream);
        Result.HasTankVolume = true;
        Result.TankVolume = Stream.TankVolume();
    };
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
