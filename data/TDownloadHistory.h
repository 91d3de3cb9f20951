#pragma once

#include "app/TApplicationFolder.h"
#include "data/TDayCollection.h"
#include "data/TTolvikStream.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// One stored download offered on the Load Data page.
struct TDownloadItem {
    QString Path;
    QString Text; // "Tuesday, 5th January, 2010 03:30 PM"
};

// The list text of a download time.
QString DownloadItemText(TDateTime Time);

// The stored downloads: listing them, loading them in list order and merging their
// readings into a day collection. Owns every data set it loaded for its own lifetime,
// because the day collection points at their readings.
class TDownloadHistory {
public:
    explicit TDownloadHistory(TDayCollection& Days = DayCollection());
    TDownloadHistory(const TDownloadHistory&) = delete;
    TDownloadHistory& operator=(const TDownloadHistory&) = delete;

    // Lists the "*.dat" files below Folder whose names hold a valid time, sorted by
    // file name; replaces DownloadFileList with their paths.
    QList<TDownloadItem> LoadDataInfo(const QString& Folder = DataFolder());
    const QStringList& DownloadFileList() const { return FDownloadFileList; }

    // Called after each data set is loaded and merged, in load order.
    using TLoadedHandler =
        std::function<void(const TTolvikStream& Stream, const QString& Path, bool Decoded)>;
    // Loads the listed files ("a"/"A" as reply text, "b"/"B" as byte values, any other
    // first letter not at all) and merges each. Ticked[i] false leaves path i out; a
    // shorter or empty Ticked loads the rest. True when every loaded file decoded.
    bool LoadAll(const TLoadedHandler& OnLoaded = {}, const QList<bool>& Ticked = {});

    // Adds the data set's readings for days not held yet (the first-loaded reading
    // wins a day), then sorts the collection.
    void AddStreamToDayCollections(const TTolvikStream& Stream, const QString& Source = QString());

    const std::vector<std::unique_ptr<TTolvikStream>>& LoadedStreams() const { return FStreams; }
    TDayCollection& Days() { return FDays; }

private:
    TDayCollection& FDays;
    QStringList FDownloadFileList;
    std::vector<std::unique_ptr<TTolvikStream>> FStreams;
};

// The program's history, alive for the whole run.
TDownloadHistory& DownloadHistory();
