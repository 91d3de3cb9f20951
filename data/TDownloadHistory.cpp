/*
 * Lists the dated download files of the data folders and rebuilds the history from them in list
 * order, merging each data set's readings into the day collection. LoadDataInfo fills
 * FDownloadFileList, which LoadAll walks, so a listing must come before any load. LoadListed keeps
 * earlier decoded data sets whose path, size and modification time are unchanged, and passes the
 * other files to a read-ahead reader in the same order. Each day is merged once: the first data
 * set in list order that carries a day keeps it, and the collection is sorted once at the end.
 */
#include "data/TDownloadHistory.h"

#include "app/TProgramLogs.h"
#include "data/TDownloadFiles.h"
#include "data/TReadAhead.h"

#include <QHash>
#include <filesystem>
#include <system_error>
#include <unordered_set>

namespace {

// Days 11, 12 and 13 fall to the default, so 12 gives "12th" while 22 gives "22nd".
QString OrdinalSuffix(int Day) {
    switch (Day) {
    case 1:
    case 21:
    case 31:
        return QStringLiteral("st");
    case 2:
    case 22:
        return QStringLiteral("nd");
    case 3:
    case 23:
        return QStringLiteral("rd");
    default:
        return QStringLiteral("th");
    }
}

} // namespace

// The suffix is added between two format calls because the format itself has no ordinal; day 22
// gives "..., 22nd ...".
QString DownloadItemText(TDateTime Time) {
    const QDateTime Value = QDateTimeFromDateTime(Time);
    return FormatDateTime(QStringLiteral("dddd, d"), Value) + OrdinalSuffix(Value.date().day()) +
           FormatDateTime(QStringLiteral(" mmmm, yyyy hh:nn AM/PM"), Value);
}

// FDays binds to FOwnDays, which is declared before FDays and so is already constructed when the
// reference is taken.
TDownloadHistory::TDownloadHistory() : FDays(FOwnDays) {}

TDownloadHistory::TDownloadHistory(TDayCollection& Days) : FDays(Days) {}

QList<TDownloadItem> TDownloadHistory::LoadDataInfo(const QStringList& Folders) {
    FDownloadFileList.clear();
    QStringList Paths;
    ListFiles(Paths, Folders, QStringLiteral("*.dat"));
    QList<TDownloadItem> Items;
    for (const QString& Path : Paths) {
        const TDateTime Time = DateFromFileName(Path);
        // Any time not above zero, including the 0 for a name without a valid date, keeps the file
        // out of both the offered items and the list LoadAll reads.
        if (!(Time > 0))
            continue;
        Items.append({Path, DownloadItemText(Time)});
        FDownloadFileList.append(Path);
    }
    return Items;
}

// Any error gives the default stamp (size -1, time 0); the ticks are only compared for equality,
// never converted.
TDownloadHistory::TFileStamp TDownloadHistory::StampOf(const QString& Path) {
    // The file system's own clock: no conversion to local time for every file.
    const std::filesystem::path File(Path.toStdU16String());
    std::error_code Error;
    const std::uintmax_t Size = std::filesystem::file_size(File, Error);
    if (Error)
        return {};
    const std::filesystem::file_time_type Modified = std::filesystem::last_write_time(File, Error);
    if (Error)
        return {};
    return {static_cast<qint64>(Size), static_cast<qint64>(Modified.time_since_epoch().count())};
}

bool TDownloadHistory::LoadAll(const TLoadedHandler& OnLoaded) {
    return LoadListed(nullptr, OnLoaded);
}

bool TDownloadHistory::LoadAll(const QStringList& Chosen, const TLoadedHandler& OnLoaded) {
    // The set makes each membership test constant time, and duplicate paths in Chosen collapse.
    const QSet<QString> ChosenSet(Chosen.cbegin(), Chosen.cend());
    return LoadListed(&ChosenSet, OnLoaded);
}

bool TDownloadHistory::LoadListed(const QSet<QString>* Chosen, const TLoadedHandler& OnLoaded) {
    // Only decoded data sets are indexed, so a file that failed is read again even when unchanged.
    QHash<QString, qsizetype> Previous;
    for (qsizetype I = 0; I < static_cast<qsizetype>(FLoaded.size()); ++I)
        if (FLoaded[static_cast<size_t>(I)].Decoded)
            Previous.insert(FLoaded[static_cast<size_t>(I)].Path, I);
    // The logs' listeners redraw once at the end, not for every file's lines.
    const TLineLogBatch StatusBatch(StatusLog());
    const TLineLogBatch DebugBatch(DebugLog());
    // Old holds the previous data sets while kept ones are moved out of it; the rest are freed
    // when the function returns.
    std::vector<TLoadedDownload> Old = std::move(FLoaded);
    FLoaded.clear();
    FDays.Clear();

    // What the new history holds, in list order: a data set kept from last time, or a
    // file to read. Stamps are taken before any file is read, so a file written
    // meanwhile is read again next time.
    struct TPart {
        TLoadedDownload Download;
        bool Kept = false;
    };
    std::vector<TPart> Parts;
    std::vector<TReadAhead::TFile> ToRead;
    for (const QString& Path : FDownloadFileList) {
        if (Chosen && !Chosen->contains(Path))
            continue;
        const QString Name = FileNameOnly(Path);
        // An empty name gives a null QChar, which is neither letter, so that path is skipped.
        const QChar Kind = Name.isEmpty() ? QChar() : Name[0].toLower();
        if (Kind != u'a' && Kind != u'b')
            continue;
        TPart Part;
        const TFileStamp Stamp = StampOf(Path);
        const auto Reusable = Previous.constFind(Path);
        if (Reusable != Previous.constEnd() && Old[static_cast<size_t>(*Reusable)].Stream &&
            Old[static_cast<size_t>(*Reusable)].Stamp == Stamp) {
            Part.Download = std::move(Old[static_cast<size_t>(*Reusable)]);
            Part.Kept = true;
        } else {
            Part.Download.Path = Path;
            Part.Download.Stamp = Stamp;
            // ToRead follows the order of the parts that are not kept, so each Reader.Next() below
            // answers the part it is called for.
            ToRead.push_back({Path, Kind == u'a'});
        }
        Parts.push_back(std::move(Part));
    }

    TReadAhead Reader(std::move(ToRead));
    // Day counts held so far: a reading is looked at by number, and only a new day
    // costs a key text.
    std::unordered_set<qint64> Held;
    bool AllDecoded = true;
    for (TPart& Part : Parts) {
        if (!Part.Kept) {
            TDecodedDownload Read = Reader.Next();
            // Report writes the status lines for a freshly read file; kept parts skip it and write
            // nothing again.
            Part.Download.Decoded = Read.Report(Part.Download.Path);
            Part.Download.Stream = std::move(Read.Stream);
        }
        FLoaded.push_back(std::move(Part.Download));
        // The reference stays valid for this iteration because the next push_back happens only on
        // the next one.
        const TLoadedDownload& Loaded = FLoaded.back();
        AllDecoded = AllDecoded && Loaded.Decoded;
        MergeNewDays(Loaded, Held);
        if (OnLoaded)
            OnLoaded(*Loaded.Stream, Loaded.Path, Loaded.Decoded);
    }
    // Sorting once after all merges; OnLoaded has therefore seen the collection before it was put
    // into date order.
    FDays.Sort();
    return AllDecoded;
}

void TDownloadHistory::MergeNewDays(const TLoadedDownload& Loaded, std::unordered_set<qint64>& Held) {
    const TDayRecords& Records = Loaded.Stream->DayRecords();
    for (size_t R = 0; R < Records.size(); ++R) {
        const TDateTime Date = Records.Record(R).ReadingDate;
        // The key is the day count cut to a whole number, so 40000.25 and 40000.75 share key 40000
        // and only the first reaches AddIfAbsent and DayCountText.
        if (Held.insert(static_cast<qint64>(Date)).second)
            FDays.AddIfAbsent(DayCountText(Date), Records.Shared(R), Loaded.Path);
    }
}

// Without a Held set, every reading goes to AddIfAbsent, which keeps the first reading of a day,
// and the collection is sorted after each call.
void TDownloadHistory::AddStreamToDayCollections(const TTolvikStream& Stream, const QString& Source) {
    const TDayRecords& Records = Stream.DayRecords();
    for (size_t R = 0; R < Records.size(); ++R)
        FDays.AddIfAbsent(DayCountText(Records.Record(R).ReadingDate), Records.Shared(R), Source);
    FDays.Sort();
}

// Only the unique_ptr moves when a data set is reused, so its pointer stays valid across a reload
// that keeps it; a dropped data set's pointer does not.
std::vector<const TTolvikStream*> TDownloadHistory::LoadedStreams() const {
    std::vector<const TTolvikStream*> Streams;
    for (const TLoadedDownload& Loaded : FLoaded)
        Streams.push_back(Loaded.Stream.get());
    return Streams;
}
