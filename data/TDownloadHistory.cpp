#include "data/TDownloadHistory.h"

#include "data/TDownloadFiles.h"

namespace {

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

QString DownloadItemText(TDateTime Time) {
    const QDateTime Value = QDateTimeFromDateTime(Time);
    return FormatDateTime(QStringLiteral("dddd, d"), Value) + OrdinalSuffix(Value.date().day()) +
           FormatDateTime(QStringLiteral(" mmmm, yyyy hh:nn AM/PM"), Value);
}

TDownloadHistory::TDownloadHistory(TDayCollection& Days) : FDays(Days) {}

QList<TDownloadItem> TDownloadHistory::LoadDataInfo(const QString& Folder) {
    FDownloadFileList.clear();
    QStringList Paths;
    ListFiles(Paths, Folder, QStringLiteral("*.dat"));
    QList<TDownloadItem> Items;
    for (const QString& Path : Paths) {
        const TDateTime Time = DateFromFileName(Path);
        if (!(Time > 0))
            continue;
        Items.append({Path, DownloadItemText(Time)});
        FDownloadFileList.append(Path);
    }
    return Items;
}

bool TDownloadHistory::LoadAll(const TLoadedHandler& OnLoaded, const QList<bool>& Ticked) {
    bool AllDecoded = true;
    for (qsizetype I = 0; I < FDownloadFileList.size(); ++I) {
        if (I < Ticked.size() && !Ticked[I])
            continue;
        const QString& Path = FDownloadFileList[I];
        const QString Name = FileNameOnly(Path);
        const QChar First = Name.isEmpty() ? QChar() : Name[0].toLower();
        if (First != u'a' && First != u'b')
            continue;
        auto Stream = std::make_unique<TTolvikStream>();
        const bool Decoded = First == u'a' ? Stream->LoadRawFile(Path) : Stream->LoadByteFile(Path);
        AllDecoded = AllDecoded && Decoded;
        const TTolvikStream& Loaded = *Stream;
        FStreams.push_back(std::move(Stream));
        AddStreamToDayCollections(Loaded, Path);
        if (OnLoaded)
            OnLoaded(Loaded, Path, Decoded);
    }
    return AllDecoded;
}

void TDownloadHistory::AddStreamToDayCollections(const TTolvikStream& Stream, const QString& Source) {
    for (const TDayRecordEntry& Entry : Stream.DayRecords())
        FDays.AddIfAbsent(DayCountText(Entry.Record->ReadingDate), Entry.Record.get(), Source);
    FDays.Sort();
}

TDownloadHistory& DownloadHistory() {
    static TDownloadHistory History;
    return History;
}
