#pragma once

#include "app/TFilePlaces.h"
#include "data/TDayCollection.h"
#include "data/TTolvikStream.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

// One stored download offered on the Load Data page.
struct TDownloadItem {
    QString Path;
    QString Text; // "Tuesday, 5th January, 2010 03:30 PM"
};

// The list text of a download time.
QString DownloadItemText(TDateTime Time);

// The stored downloads: listing them, loading the ticked ones in list order and merging
// their readings into a day collection. Owns the data sets of the current history; the
// day collection shares ownership of the readings it holds, so a rebuild can drop data
// sets without leaving it pointing at freed readings.
class TDownloadHistory {
public:
    // Merges into a day collection of its own, or into Days, which outlives the history.
    TDownloadHistory();
    explicit TDownloadHistory(TDayCollection& Days);
    TDownloadHistory(const TDownloadHistory&) = delete;
    TDownloadHistory& operator=(const TDownloadHistory&) = delete;

    // Lists the "*.dat" files below Folders whose names hold a valid time, sorted by
    // file name; replaces DownloadFileList with their paths. The history itself stays.
    QList<TDownloadItem> LoadDataInfo(const QStringList& Folders = DataFolders());
    QList<TDownloadItem> LoadDataInfo(const QString& Folder) { return LoadDataInfo(QStringList{Folder}); }
    const QStringList& DownloadFileList() const { return FDownloadFileList; }

    // Called for each data set of the new history, in list order, after it was merged
    // (the collection is put into date order once all are merged).
    using TLoadedHandler =
        std::function<void(const TTolvikStream& Stream, const QString& Path, bool Decoded)>;
    // Replaces the history with every download of the current list, in list order
    // ("a"/"A" as reply text, "b"/"B" as byte values, any other first letter not at all):
    // empties the day collection and merges each data set, the first-loaded reading
    // winning a day, then puts the collection into date order. A data set that decoded
    // last time from a file of the same path, size and modification time is reused
    // without reading the file or writing its status lines again. True when every data
    // set of the new history decoded.
    bool LoadAll(const TLoadedHandler& OnLoaded = {});
    // The same with only the listed downloads whose paths are among Chosen (still in
    // list order: a chosen path no longer listed is left out).
    bool LoadAll(const QStringList& Chosen, const TLoadedHandler& OnLoaded = {});

    // Adds the data set's readings for days not held yet (the first-loaded reading
    // wins a day), then sorts the collection.
    void AddStreamToDayCollections(const TTolvikStream& Stream, const QString& Source = QString());

    // The data sets of the current history, in load order.
    std::vector<const TTolvikStream*> LoadedStreams() const;
    TDayCollection& Days() { return FDays; }
    const TDayCollection& Days() const { return FDays; }

private:
    struct TFileStamp {
        qint64 Size = -1;
        qint64 Modified = 0; // ticks of the file system's clock
        bool operator==(const TFileStamp&) const = default;
    };
    struct TLoadedDownload {
        QString Path;
        TFileStamp Stamp;
        std::unique_ptr<TTolvikStream> Stream;
        bool Decoded = false;
    };
    static TFileStamp StampOf(const QString& Path);
    bool LoadListed(const QSet<QString>* Chosen, const TLoadedHandler& OnLoaded);
    // Adds the days of Loaded not yet Held (day counts) to the collection.
    void MergeNewDays(const TLoadedDownload& Loaded, std::unordered_set<qint64>& Held);

    TDayCollection FOwnDays;
    TDayCollection& FDays;
    QStringList FDownloadFileList;
    std::vector<TLoadedDownload> FLoaded;
};
