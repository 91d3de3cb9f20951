/*
 * Tests TDownloadHistory, which lists a folder's download files, loads the chosen ones and merges
 * their day records into a TDayCollection keyed by day-count text. It also tests TReadAhead, which
 * reads files ahead of decoding, and ChosenAfterRefresh, which carries ticks across a new listing.
 * LoadDataInfo must run first, because it sets the list that LoadAll walks. LoadAll decodes files
 * in list order, calls the optional callback for each, adds a day only if no earlier file gave it,
 * and reuses unchanged files on a later call. A download at 15:00 puts day 1 on the download day,
 * so a four-day file covers that day and the three before.
 */
#include "data/TCompressedLines.h"
#include "data/TDownloadChoice.h"
#include "data/TDownloadFiles.h"
#include "data/TDownloadHistory.h"
#include "data/TReadAhead.h"
#include "support/TDownloadBytes.h"
#include "support/TTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A b-file whose readings of days 1..Days all carry the temperature code Code.
void WriteByteFile(const QString& Path, int Days, int Code, int Currency = 1) {
    // Entry 14 picks the currency. Words 6 and 12 set the tank that LoadedStreams later reports
    // with a volume of 1000.
    QStringList Bytes = SettingsBlock({{14, Currency}});
    SetWord(Bytes, 6, 120);
    SetWord(Bytes, 12, 1000);
    for (int D = 1; D <= Days; ++D)
        SetReading(Bytes, D, Code, 0, 100);
    ASSERT_TRUE(SaveCompressedLines(Bytes, Path));
}

void WriteRawFile(const QString& Path, int Days, int Code) {
    QStringList Raw{QStringLiteral("DUMP:")};
    QStringList Bytes = SettingsBlock({});
    SetWord(Bytes, 6, 120);
    SetWord(Bytes, 12, 1000);
    for (int D = 1; D <= Days; ++D)
        SetReading(Bytes, D, Code, 0, 100);
    // Each entry becomes a "NNNN,value," line with a four-digit entry number, and empty entries
    // are written as 0 so every line carries a value.
    for (qsizetype I = 0; I < Bytes.size(); ++I)
        Raw << QStringLiteral("%1,%2,")
                   .arg(I, 4, 10, QLatin1Char('0'))
                   .arg(Bytes[I].isEmpty() ? u"0"_qs : Bytes[I]);
    ASSERT_TRUE(SaveCompressedLines(Raw, Path));
}

struct THistoryFolder {
    // The folder and its files are deleted with the struct.
    QTemporaryDir Dir;
    QString Path(const QString& Name) const { return Dir.filePath(Name); }
};

} // namespace

TEST(DownloadHistory, ItemTexts) {
    // Day name, ordinal (1st, 22nd, 23rd, 11th, 31st) and a 12-hour clock: 00:05 shows as 12:05 AM
    // and noon as 12:00 PM.
    EXPECT_EQ(DownloadItemText(*EncodeDateTime(2010, 1, 5, 15, 30)),
              QStringLiteral("Tuesday, 5th January, 2010 03:30 PM"));
    EXPECT_EQ(DownloadItemText(*EncodeDateTime(2010, 3, 1, 0, 5)),
              QStringLiteral("Monday, 1st March, 2010 12:05 AM"));
    EXPECT_EQ(DownloadItemText(*EncodeDateTime(2010, 3, 22, 12, 0)),
              QStringLiteral("Monday, 22nd March, 2010 12:00 PM"));
    EXPECT_EQ(DownloadItemText(*EncodeDateTime(2010, 3, 23, 9, 0)),
              QStringLiteral("Tuesday, 23rd March, 2010 09:00 AM"));
    EXPECT_EQ(DownloadItemText(*EncodeDateTime(2010, 3, 11, 9, 0)),
              QStringLiteral("Thursday, 11th March, 2010 09:00 AM"));
    EXPECT_EQ(DownloadItemText(*EncodeDateTime(2010, 3, 31, 9, 0)),
              QStringLiteral("Wednesday, 31st March, 2010 09:00 AM"));
}

TEST(DownloadHistory, ListsOnlyNamesWithAValidTime) {
    THistoryFolder F;
    // Month 13, a name without minutes and the .txt file are left out. The three left are listed
    // in name order, A before b before c, not in time order.
    for (const char* Name : {"b201001061430.dat", "A201001051430.dat", "b201013051430.dat", "b2010010514.dat",
                             "c201001051430.dat", "b201001051430.txt"}) {
        QFile File(F.Path(QString::fromUtf8(Name)));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    }
    TDayCollection Days;
    TDownloadHistory History(Days);
    const QList<TDownloadItem> Items = History.LoadDataInfo(F.Dir.path());
    ASSERT_EQ(Items.size(), 3);
    EXPECT_EQ(Items[0].Path, F.Path(QStringLiteral("A201001051430.dat")));
    EXPECT_EQ(Items[0].Text, QStringLiteral("Tuesday, 5th January, 2010 02:30 PM"));
    EXPECT_EQ(Items[1].Path, F.Path(QStringLiteral("b201001061430.dat")));
    EXPECT_EQ(Items[2].Path, F.Path(QStringLiteral("c201001051430.dat")));
    EXPECT_EQ(History.DownloadFileList(), (QStringList{Items[0].Path, Items[1].Path, Items[2].Path}));

    // A fresh listing replaces the old one; a missing folder lists nothing.
    EXPECT_TRUE(History.LoadDataInfo(F.Path(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(History.DownloadFileList().isEmpty());
    TRecordingMessageSink Sink;
    // With nothing listed, LoadAll succeeds and adds no day.
    EXPECT_TRUE(History.LoadAll());
    EXPECT_TRUE(Days.IsEmpty());
}

TEST(DownloadHistory, OverlappingDownloadsMergeWithTheFirstListedWinning) {
    THistoryFolder F;
    // Afternoon downloads round to the next day: the A-file of 5 January covers 2..5 January,
    // the b-file of 6 January covers 3..6 January.
    WriteRawFile(F.Path(QStringLiteral("A201001051430.dat")), 4, 100);
    WriteByteFile(F.Path(QStringLiteral("b201001061430.dat")), 4, 110, 2);
    // The c-file is listed, but LoadAll neither reports nor keeps it below.
    WriteByteFile(F.Path(QStringLiteral("c201001071430.dat")), 4, 120);
    TDayCollection Days;
    TDownloadHistory History(Days);
    History.LoadDataInfo(F.Dir.path());
    ASSERT_EQ(History.DownloadFileList().size(), 3);
    TRecordingMessageSink Sink;
    TCleanLogs Logs;
    QStringList Loaded;
    // The callback receives each stream, its path, and whether it decoded.
    EXPECT_TRUE(History.LoadAll([&](const TTolvikStream& S, const QString& Path, bool Decoded) {
        EXPECT_TRUE(Decoded);
        Loaded << FileNameOnly(Path) + u' ' + S.CurrencySymbol();
    }));
    // The A-file, written from a block with no currency set, shows "$", and the b-file with
    // currency 2 shows the euro sign.
    EXPECT_EQ(Loaded, (QStringList{QStringLiteral("A201001051430.dat $"),
                                   QStringLiteral("b201001061430.dat \u20AC")}));
    EXPECT_TRUE(Sink.Messages.isEmpty());
    EXPECT_EQ(History.LoadedStreams().size(), 2u);

    // 2 to 6 January make five days: the A-file gives 2..5, and the b-file adds only 6, because
    // 3..5 were taken.
    ASSERT_EQ(Days.Count(), 5);
    const TDateTime First = *EncodeDateTime(2010, 1, 2);
    for (qsizetype I = 0; I < Days.Count(); ++I) {
        const TDayEntry& E = Days.Entries()[I];
        EXPECT_EQ(E.Key, DayCountText(First + I));
        EXPECT_EQ(E.Record->ReadingDate, First + I);
        // 2..5 January come from the A-file (60 F), 6 January from the b-file (70 F).
        EXPECT_EQ(E.Record->TempF, I < 4 ? 60 : 70) << I;
        EXPECT_EQ(FileNameOnly(E.Source), I < 4 ? u"A201001051430.dat"_qs : u"b201001061430.dat"_qs);
    }
    EXPECT_EQ(Days.Find(DayCountText(First + 4))->TempF, 70);
    // Find looks up day-count text, and "1" is no day held.
    EXPECT_EQ(Days.Find(QStringLiteral("1")), nullptr);
}

TEST(DownloadHistory, TicksLeaveDownloadsOutAndFailedDecodesAreStillMerged) {
    THistoryFolder F;
    WriteByteFile(F.Path(QStringLiteral("b201001051430.dat")), 2, 100);
    QStringList Bad = SettingsBlock({});
    // "?" in entry 14 makes this file fail to decode, yet its one reading still reaches the
    // collection.
    Bad[14] = QStringLiteral("?");
    SetReading(Bad, 1, 90, 0, 10);
    ASSERT_TRUE(SaveCompressedLines(Bad, F.Path(QStringLiteral("b201002051430.dat"))));
    WriteByteFile(F.Path(QStringLiteral("b201003051430.dat")), 2, 100);
    TDayCollection Days;
    TDownloadHistory History(Days);
    History.LoadDataInfo(F.Dir.path());
    TRecordingMessageSink Sink;
    TCleanLogs Logs;
    int Calls = 0;
    // mid(1) leaves out the first file, so the callback runs twice and the failed decode makes
    // LoadAll return false. The three days are one from the damaged file and two from the last.
    EXPECT_FALSE(History.LoadAll(History.DownloadFileList().mid(1),
                                 [&](const TTolvikStream&, const QString&, bool) { ++Calls; }));
    EXPECT_EQ(Calls, 2);
    EXPECT_EQ(Sink.Messages.size(), 1);
    EXPECT_EQ(Days.Count(), 3);
}

// A data set kept for the run holds its bytes, settings and readings, not the reply text
// it was decoded from.
TEST(DownloadHistory, KeptDataSetsDropTheirReplyText) {
    THistoryFolder F;
    WriteRawFile(F.Path(QStringLiteral("A201001051430.dat")), 4, 100);
    WriteRawFile(F.Path(QStringLiteral("A201001061430.dat")), 4, 100);
    // Built without a collection, yet LoadedStreams still holds each kept stream.
    TDownloadHistory History;
    History.LoadDataInfo(F.Dir.path());
    TRecordingMessageSink Sink;
    TCleanLogs Logs;
    int Seen = 0;
    EXPECT_TRUE(History.LoadAll([&](const TTolvikStream& S, const QString&, bool) {
        ++Seen;
        // RawLines and DumpLines are already empty when the callback sees the stream.
        EXPECT_TRUE(S.RawLines.isEmpty());
        EXPECT_TRUE(S.DumpLines.isEmpty());
    }));
    EXPECT_EQ(Seen, 2);
    for (const TTolvikStream* S : History.LoadedStreams()) {
        EXPECT_TRUE(S->RawLines.isEmpty() && S->DumpLines.isEmpty());
        EXPECT_GE(S->ByteValues.size(), 654);
        EXPECT_EQ(S->TankVolume(), 1000);
        EXPECT_EQ(S->DayRecords().size(), 4u);
    }
}

// Downloads at 09:30 and 15:00 of one day give their first readings different dates.
TEST(DownloadHistory, SameDayDownloadsBothMerge) {
    THistoryFolder F;
    // Rounding puts day 1 of the 09:30 download on 4 January and of the 15:00 download on 5
    // January, so the files share no day.
    WriteByteFile(F.Path(QStringLiteral("b201001050930.dat")), 1, 100);
    WriteByteFile(F.Path(QStringLiteral("b201001051500.dat")), 1, 110);
    TDayCollection Days;
    TDownloadHistory History(Days);
    History.LoadDataInfo(F.Dir.path());
    TCleanLogs Logs;
    History.LoadAll();
    ASSERT_EQ(Days.Count(), 2);
    EXPECT_EQ(Days.Entries()[0].Record->ReadingDate, *EncodeDateTime(2010, 1, 4));
    EXPECT_EQ(Days.Entries()[1].Record->ReadingDate, *EncodeDateTime(2010, 1, 5));
}

TEST(DayCollection, SortsByDayCountAlsoOutsideFiveDigits) {
    TDayCollection Days;
    TTolvikDayRecord R;
    // Keys are negative, four-digit and six-digit counts, and sorting is by number, whereas text
    // order would put "100000" before "40182".
    for (const char* Key : {"40183", "9999", "-3", "100000", "-20", "40182"})
        EXPECT_TRUE(Days.AddIfAbsent(QString::fromUtf8(Key), &R, QString()));
    // A key already held is refused, and the first record stays.
    EXPECT_FALSE(Days.AddIfAbsent(QStringLiteral("40183"), nullptr, QString()));
    Days.Sort();
    QStringList Keys;
    for (const TDayEntry& E : Days.Entries())
        Keys << E.Key;
    EXPECT_EQ(Keys, (QStringList{u"-20"_qs, u"-3"_qs, u"9999"_qs, u"40182"_qs, u"40183"_qs, u"100000"_qs}));
    EXPECT_EQ(Days.Find(QStringLiteral("40183")), &R);
}

namespace {

// A day of the collection as text, for comparing whole histories.
QStringList HistoryRows(const TDayCollection& Days) {
    QStringList Rows;
    // Key, °F, litres and source file name, so two collections match only if every day came from
    // the same file with the same values.
    for (const TDayEntry& E : Days.Entries())
        Rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(E.Key)
                    .arg(E.Record->TempF)
                    .arg(E.Record->Litres)
                    .arg(FileNameOnly(E.Source));
    return Rows;
}

// Three downloads at 15:00 (their day 1 is the download day): 5 January covers 2..5,
// 7 January 4..7, 9 January 8..9.
struct TRebuildFolder : THistoryFolder {
    // Codes 100, 110 and 120 give 60, 70 and 80 °F, which shows which file each day came from.
    TRebuildFolder() {
        WriteByteFile(Path(QStringLiteral("b201001051500.dat")), 4, 100);
        WriteByteFile(Path(QStringLiteral("b201001071500.dat")), 4, 110);
        WriteByteFile(Path(QStringLiteral("b201001091500.dat")), 2, 120);
    }
};

QString DayKey(int Day) {
    return DayCountText(*EncodeDateTime(2010, 1, Day));
}

} // namespace

TEST(DownloadHistoryRebuild, UntickingRemovesOnlyTheDaysNoOtherDownloadCovers) {
    TRebuildFolder F;
    TDayCollection Days;
    TDownloadHistory History(Days);
    History.LoadDataInfo(F.Dir.path());
    TCleanLogs Logs;
    // The three files cover 2..9 January, eight days.
    ASSERT_TRUE(History.LoadAll());
    ASSERT_EQ(Days.Count(), 8);
    EXPECT_EQ(Days.Find(DayKey(4))->TempF, 60); // the first download wins the shared days

    // Chosen in another order, and with a path no longer listed: list order, listed only.
    const QStringList Chosen = {F.Path(QStringLiteral("b201001091500.dat")),
                                F.Path(QStringLiteral("b201001111500.dat")),
                                F.Path(QStringLiteral("b201001071500.dat"))};
    QStringList Loaded;
    // b201001111500.dat is not listed and is skipped, and the other two load in list order, 7
    // January before 9 January.
    ASSERT_TRUE(History.LoadAll(
        Chosen, [&](const TTolvikStream&, const QString& Path, bool) { Loaded << FileNameOnly(Path); }));
    EXPECT_EQ(Loaded, (QStringList{u"b201001071500.dat"_qs, u"b201001091500.dat"_qs}));
    // 2 and 3 January were covered only by 5 January's file and go, while 4 and 5 January stay,
    // now from the 7 January file.
    ASSERT_EQ(Days.Count(), 6);
    EXPECT_EQ(Days.Find(DayKey(3)), nullptr);
    EXPECT_EQ(Days.Find(DayKey(4))->TempF, 70); // now the first ticked download's
    EXPECT_EQ(Days.Entries().first().Key, DayKey(4));
    EXPECT_EQ(Days.Entries().last().Key, DayKey(9));
    EXPECT_EQ(History.LoadedStreams().size(), 2u);

    // Ticking it again restores the first history exactly.
    TDayCollection Fresh;
    TDownloadHistory Reference(Fresh);
    Reference.LoadDataInfo(F.Dir.path());
    Reference.LoadAll();
    // LoadAll without a list goes back to every listed file.
    ASSERT_TRUE(History.LoadAll());
    EXPECT_EQ(HistoryRows(Days), HistoryRows(Fresh));
}

TEST(DownloadHistoryRebuild, NothingTickedGivesAnEmptyHistory) {
    TRebuildFolder F;
    TDayCollection Days;
    TDownloadHistory History(Days);
    History.LoadDataInfo(F.Dir.path());
    TCleanLogs Logs;
    History.LoadAll();
    int Calls = 0;
    // An empty choice empties the collection and drops every kept stream without calling the
    // callback.
    EXPECT_TRUE(History.LoadAll(QStringList(), [&](const TTolvikStream&, const QString&, bool) { ++Calls; }));
    EXPECT_EQ(Calls, 0);
    EXPECT_TRUE(Days.IsEmpty());
    EXPECT_TRUE(History.LoadedStreams().empty());
}

TEST(DownloadHistoryRebuild, AFileAddedLaterJoinsAfterANewListing) {
    TRebuildFolder F;
    TDayCollection Days;
    TDownloadHistory History(Days);
    History.LoadDataInfo(F.Dir.path());
    TCleanLogs Logs;
    History.LoadAll();
    // A file written after the listing is not seen until LoadDataInfo runs again.
    WriteByteFile(F.Path(QStringLiteral("b201001111500.dat")), 3, 130);
    History.LoadAll();
    EXPECT_EQ(Days.Find(DayKey(11)), nullptr); // not listed yet

    // In name order the new file comes last.
    const QList<TDownloadItem> Items = History.LoadDataInfo(F.Dir.path());
    ASSERT_EQ(Items.size(), 4);
    EXPECT_EQ(FileNameOnly(Items.last().Path), u"b201001111500.dat"_qs);
    History.LoadAll();
    ASSERT_NE(Days.Find(DayKey(11)), nullptr);
    // Code 130 gives 90 °F. The 11 January file covers 9..11, but day 9 stays with the earlier
    // file, and 2..11 makes ten days.
    EXPECT_EQ(Days.Find(DayKey(11))->TempF, 90);
    EXPECT_EQ(Days.Find(DayKey(9))->TempF, 80); // listed earlier, so still the winner
    EXPECT_EQ(Days.Count(), 10);
}

TEST(DownloadHistoryRebuild, ReloadingGivesTheSameHistoryAndReadsOnlyChangedFiles) {
    TRebuildFolder F;
    TDayCollection Days;
    TDownloadHistory History(Days);
    History.LoadDataInfo(F.Dir.path());
    TCleanLogs Logs;
    // The fixed clock sets the status line time stamps, and moving it by a minute later makes a
    // new line distinguishable.
    TFixedClock Clock(QDateTime(QDate(2010, 2, 1), QTime(9, 0)));
    History.LoadAll();
    const QStringList First = HistoryRows(Days);
    const QStringList FirstStatus = StatusLog().Lines();
    ASSERT_EQ(First.size(), 8);

    Clock.Set(QDateTime(QDate(2010, 2, 1), QTime(9, 1)));
    QList<bool> Decoded;
    // On the second call the callback still runs for every file and reports it decoded, although
    // nothing is read again.
    EXPECT_TRUE(History.LoadAll([&](const TTolvikStream&, const QString&, bool Ok) { Decoded << Ok; }));
    EXPECT_EQ(Decoded, (QList<bool>{true, true, true}));
    EXPECT_EQ(HistoryRows(Days), First);
    EXPECT_EQ(StatusLog().Lines(), FirstStatus); // reused: nothing read or reported again

    // A rewritten file is read again (its size differs).
    WriteByteFile(F.Path(QStringLiteral("b201001051500.dat")), 1, 105);
    History.LoadAll();
    EXPECT_EQ(Days.Find(DayKey(5))->TempF, 65);
    EXPECT_EQ(Days.Find(DayKey(4))->TempF, 70);
    // The line carries the moved clock, Monday 1 February 2010 at 9:01.
    EXPECT_EQ(StatusLog().LastLine(), QStringLiteral("Monday 9:01: Loaded data file:b201001051500.dat"));
}

TEST(DownloadHistoryRebuild, HeldReadingsOutliveTheirDataSet) {
    TRebuildFolder F;
    TDayCollection Days;
    TDownloadHistory History(Days);
    History.LoadDataInfo(F.Dir.path());
    TCleanLogs Logs;
    History.LoadAll();
    // The entry is copied before the data set behind it is freed.
    const TDayEntry Held = *Days.FindEntry(DayKey(2));
    History.LoadAll(History.DownloadFileList().mid(1)); // frees the data set of 5 January
    ASSERT_EQ(Days.Find(DayKey(2)), nullptr);
    // The copied entry still reads its record after LoadAll dropped that stream.
    EXPECT_EQ(Held.Record->TempF, 60);
    EXPECT_EQ(Held.Record->ReadingDate, *EncodeDateTime(2010, 1, 2));
}

// Many files are read ahead of their decoding; what the history, the logs and the
// message boxes show is still what loading the files one by one, in list order, gives.
TEST(DownloadHistory, ReadingAheadKeepsListOrderAndEveryReport) {
    THistoryFolder F;
    // Sixty files at 09:30, one per day from 1 January, with 3 to 7 days and codes cycling from 90
    // to 109 so neighbouring files differ.
    for (int I = 0; I < 60; ++I)
        WriteByteFile(F.Path(ByteFileName(QDateTime(QDate(2010, 1, 1).addDays(I), QTime(9, 30)))), 3 + I % 5,
                      90 + I % 20);
    // A damaged file and one that is not compressed at all, in the middle of the list.
    QStringList Bad = SettingsBlock({});
    Bad[14] = QStringLiteral("?");
    // The 09:31 names sort right after the 09:30 file of their day, putting both bad files inside
    // the list.
    ASSERT_TRUE(SaveCompressedLines(Bad, F.Path(QStringLiteral("b201001150931.dat"))));
    QFile Plain(F.Path(QStringLiteral("b201002100931.dat")));
    ASSERT_TRUE(Plain.open(QIODevice::WriteOnly));
    Plain.write("not a download");
    Plain.close();

    TDayCollection Days;
    TDownloadHistory History(Days);
    History.LoadDataInfo(F.Dir.path());
    // 60 good files plus the 2 bad ones.
    ASSERT_EQ(History.DownloadFileList().size(), 62);
    TFixedClock Clock(QDateTime(QDate(2010, 4, 1), QTime(9, 0)));

    // One by one, as a single download is loaded.
    QStringList ExpectedDays;
    QStringList ExpectedOrder;
    QStringList ExpectedStatus;
    QStringList ExpectedDebug;
    int ExpectedMessages = 0;
    {
        TRecordingMessageSink Sink;
        TCleanLogs Logs;
        TDayCollection OneByOne;
        TDownloadHistory Single(OneByOne);
        std::vector<std::unique_ptr<TTolvikStream>> Streams;
        for (const QString& Path : History.DownloadFileList()) {
            Streams.push_back(std::make_unique<TTolvikStream>());
            const bool Decoded = Streams.back()->LoadByteFile(Path);
            Single.AddStreamToDayCollections(*Streams.back(), Path);
            ExpectedOrder << FileNameOnly(Path) + (Decoded ? u" ok"_qs : u" failed"_qs);
        }
        ExpectedDays = HistoryRows(OneByOne);
        ExpectedStatus = StatusLog().Lines();
        ExpectedDebug = DebugLog().Lines();
        ExpectedMessages = static_cast<int>(Sink.Messages.size());
    }

    TRecordingMessageSink Sink;
    TCleanLogs Logs;
    QStringList Order;
    // False, because two of the files fail.
    EXPECT_FALSE(History.LoadAll([&](const TTolvikStream&, const QString& Path, bool Decoded) {
        Order << FileNameOnly(Path) + (Decoded ? u" ok"_qs : u" failed"_qs);
    }));
    EXPECT_EQ(Order, ExpectedOrder);
    EXPECT_EQ(HistoryRows(Days), ExpectedDays);
    EXPECT_EQ(StatusLog().Lines(), ExpectedStatus);
    EXPECT_EQ(DebugLog().Lines(), ExpectedDebug);
    EXPECT_EQ(Sink.Messages.size(), ExpectedMessages);
    // Exactly the damaged file and the plain one show a message.
    EXPECT_EQ(ExpectedMessages, 2);
}

// Reading ahead stops when its reader is dropped part way (the worker may be waiting for
// room or in the middle of a file).
TEST(DownloadHistory, ReadingAheadStopsWhenDroppedEarly) {
    THistoryFolder F;
    std::vector<TReadAhead::TFile> Files;
    for (int I = 0; I < 3; ++I) {
        // Three files named 09:30 to 09:32, then repeated 200 times in the list.
        const QString Path = F.Path(QStringLiteral("b20100101093%1.dat").arg(I));
        WriteByteFile(Path, 2, 100 + I);
        Files.push_back({Path, false});
    }
    // Far more files than are ever held ahead.
    for (int I = 0; I < 200; ++I)
        Files.push_back(Files[static_cast<size_t>(I % 3)]);
    // The reader is dropped after taking none, one, two or 150 downloads, and each drop must
    // return even if its worker is waiting or mid-file.
    for (const int Taken : {0, 1, 2, 150}) {
        TReadAhead Reader(Files);
        for (int I = 0; I < Taken; ++I) {
            TDecodedDownload Download = Reader.Next();
            EXPECT_TRUE(Download.Decoded);
            ASSERT_EQ(Download.Stream->DayRecords().size(), 2u);
            // Codes 100 + I % 3 give 60 + I % 3 °F, which confirms downloads arrive in list order.
            EXPECT_EQ(Download.Stream->DayRecords().Record(0).TempF, 60 + I % 3); // in list order
            EXPECT_EQ(Download.Lines.size(), 1u);                                 // held, not written
        }
    }
}

TEST(DownloadChoice, TicksFollowThePathsAcrossARefresh) {
    struct TCase {
        const char* What;
        QStringList Before;
        QStringList ChosenBefore;
        QStringList Listed;
        QStringList Chosen;
    };
    const QString A = QStringLiteral("/d/b201001051430.dat");
    const QString B = QStringLiteral("/d/b201002051430.dat");
    const QString C = QStringLiteral("/d/b201003051430.dat");
    const QString Renamed = QStringLiteral("/d/b201002051431.dat");
    // The result keeps the new list's order. A path is ticked if it was ticked before or was
    // absent from the old list, and a path gone from the new list is dropped.
    const TCase Cases[] = {
        {"first listing: all chosen", {}, {}, {A, B}, {A, B}},
        {"unchanged list keeps its ticks", {A, B, C}, {A, C}, {A, B, C}, {A, C}},
        {"a new file arrives chosen", {A, B}, {A}, {A, B, C}, {A, C}},
        {"a removed file is dropped", {A, B, C}, {B, C}, {A, C}, {C}},
        {"a renamed file is new, so chosen", {A, B}, {A}, {A, Renamed}, {A, Renamed}},
        {"nothing chosen stays so", {A, B}, {}, {B, A}, {}},
        {"order follows the new list", {A, B, C}, {A, B, C}, {C, A, B}, {C, A, B}},
        {"empty new list", {A}, {A}, {}, {}},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(ChosenAfterRefresh(Case.Listed, Case.Before, Case.ChosenBefore), Case.Chosen) << Case.What;
}
