/*
 * Tests the download files on disk. SaveByteFile names a compressed byte file after the clock's
 * minute inside the data folder. LoadByteFile and LoadRawFile read byte files and raw reply dumps
 * back and decode them, and DateFromFileName recovers the download time from a name.
 * TScratchFilePlaces and TFixedClock fix the folders and the time, TRecordingMessageSink records
 * message boxes, and TCleanLogs empties the logs. Each test can then check the file written, the
 * decoded stream, the messages and the last status line.
 */
#include "app/TFilePlaces.h"
#include "data/TCompressedLines.h"
#include "data/TDownloadFiles.h"
#include "support/TDownloadBytes.h"
#include "support/TTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DownloadFiles, SaveByteFileWritesTheNamedFileAndSaysWhere) {
    TScratchFilePlaces Folder;
    // Seconds are dropped: 14:30:59 gives "b201001051430.dat", a "b" followed by year, month, day,
    // hour and minute.
    TFixedClock Clock(QDateTime(QDate(2010, 1, 5), QTime(14, 30, 59)));
    TTolvikStream S;
    S.ByteValues = SettingsBlock({{14, 1}}, 5000);
    const std::optional<QString> Path = S.SaveByteFile();
    ASSERT_TRUE(Path.has_value());
    EXPECT_EQ(*Path, DataFolder() + QStringLiteral("b201001051430.dat"));
    EXPECT_EQ(LoadCompressedLines(*Path), S.ByteValues);

    // A second download within the same minute replaces the first.
    S.ByteValues[14] = QStringLiteral("2");
    EXPECT_EQ(S.SaveByteFile(), Path);
    EXPECT_EQ(LoadCompressedLines(*Path), S.ByteValues);
    // One file remains, because the second save overwrote the first rather than adding a name.
    EXPECT_EQ(QDir(DataFolder()).entryList(QDir::Files).size(), 1);
}

TEST(DownloadFiles, SaveByteFileReportsAFolderThatCannotBeMade) {
    TScratchFilePlaces Folder;
    // A plain file named "data" where the data folder belongs stops the folder being made, so
    // SaveByteFile returns no path.
    QFile Blocker(Folder.ProgramPath(QStringLiteral("data")));
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    TTolvikStream S;
    S.ByteValues = SettingsBlock({});
    EXPECT_FALSE(S.SaveByteFile().has_value());
}

TEST(DownloadFiles, DateFromFileName) {
    // Only the last path part is read, with either separator. After one leading character of any
    // kind come twelve digits, yyyymmddhhnn, and the extension is optional. An impossible date or
    // time, too few digits, non-digits or year 0 all give 0.
    struct TCase {
        const char* Name;
        TDateTime Expected;
    } Cases[] = {
        {"b201001051430.dat", *EncodeDateTime(2010, 1, 5, 14, 30)},
        {"/some/folder/A201001051430.dat", *EncodeDateTime(2010, 1, 5, 14, 30)},
        {"C:\\Tolvik\\data\\b201001051430.dat", *EncodeDateTime(2010, 1, 5, 14, 30)},
        {"c201001051430.dat", *EncodeDateTime(2010, 1, 5, 14, 30)}, // the first character is not examined
        {"b201013051430.dat", 0},                                   // month 13
        {"b2010010514.dat", 0},                                     // no minutes
        {"b201002301430.dat", 0},                                   // 30 February
        {"b201001052460.dat", 0},
        {"b201001050000", *EncodeDateTime(2010, 1, 5, 0, 0)},
        {"b000001051430.dat", 0},
        {"", 0},
        {"b", 0},
        {"bxxxx01051430.dat", 0},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(DateFromFileName(QString::fromUtf8(C.Name)), C.Expected) << C.Name;
}

TEST(DownloadFiles, ListFilesSortsByNameAndEntersMatchingFolders) {
    QTemporaryDir Dir;
    const QString Root = Dir.path();
    // Creates an empty file, and a failed ASSERT ends only this lambda.
    auto Touch = [&](const QString& Name) {
        QFile F(Root + u'/' + Name);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    };
    // "old.dat" is a folder whose name matches the pattern, so its files are listed; "other" does
    // not match and is not entered.
    QDir(Root).mkpath(QStringLiteral("old.dat"));
    QDir(Root).mkpath(QStringLiteral("other"));
    for (const char* Name :
         {"b201001061430.dat", "A201001051430.dat", "b201001051430.DAT", ".b200901011200.dat", "notes.txt",
          "old.dat/a200912011200.dat", "other/b200001011200.dat"})
        Touch(QString::fromUtf8(Name));
    // ListFiles appends to the list it is given, so "kept" stays first.
    QStringList List{QStringLiteral("kept")};
    ListFiles(List, Root, QStringLiteral("*.dat"));
    // The order fits sorting by file name, ignoring case and folder: ".b2009…", then old.dat's
    // "a2009…", then "A2010…". The hidden name and the upper-case ".DAT" are both found.
    EXPECT_EQ(List, (QStringList{QStringLiteral("kept"), Root + QStringLiteral("/.b200901011200.dat"),
                                 Root + QStringLiteral("/old.dat/a200912011200.dat"),
                                 Root + QStringLiteral("/A201001051430.dat"),
                                 Root + QStringLiteral("/b201001051430.DAT"),
                                 Root + QStringLiteral("/b201001061430.dat")}));
    QStringList None;
    // A folder that does not exist adds nothing.
    ListFiles(None, Root + QStringLiteral("/missing"), QStringLiteral("*.dat"));
    EXPECT_TRUE(None.isEmpty());
}

TEST(DownloadFiles, LoadByteFileDecodesAndReportsSuccess) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("b201001051500.dat"));
    // Currency entry 14 is 2, which the stream shows as the euro sign.
    QStringList Bytes = SettingsBlock({{14, 2}});
    SetReading(Bytes, 1, 100, 0, 100);
    ASSERT_TRUE(SaveCompressedLines(Bytes, Path));
    TRecordingMessageSink Sink;
    TCleanLogs Logs;
    TTolvikStream S;
    EXPECT_TRUE(S.LoadByteFile(Path));
    // The download time comes from the file name.
    EXPECT_EQ(S.DownloadTime, *EncodeDateTime(2010, 1, 5, 15, 0));
    EXPECT_EQ(S.CurrencySymbol(), QStringLiteral("\u20AC"));
    EXPECT_EQ(S.DayRecords().size(), 1u);
    EXPECT_TRUE(Sink.Messages.isEmpty());
    // The load writes two status lines, the second naming the file it loaded.
    ASSERT_EQ(StatusLog().Lines().size(), 2);
    EXPECT_TRUE(StatusLog().Lines()[1].endsWith(QStringLiteral(": Loaded data file:b201001051500.dat")));
}

TEST(DownloadFiles, LoadRawFileDecodesADump) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("A201001051500.dat"));
    // After "DUMP:", each line gives an entry number and its value. Fifty lines give 50 byte
    // values, and entry 14 set to 1 shows as the pound sign.
    QStringList Raw{QStringLiteral("Reply"), QStringLiteral("DUMP:")};
    for (int N = 0; N < 50; ++N)
        Raw << QStringLiteral("%1,%2,").arg(N, 4, 10, QLatin1Char('0')).arg(N == 14 ? 1 : 0);
    ASSERT_TRUE(SaveCompressedLines(Raw, Path));
    TRecordingMessageSink Sink;
    TCleanLogs Logs;
    TTolvikStream S;
    EXPECT_TRUE(S.LoadRawFile(Path));
    // RawLines keeps the file's lines as they were read.
    EXPECT_EQ(S.RawLines, Raw);
    EXPECT_EQ(S.ByteValues.size(), 50);
    EXPECT_EQ(S.CurrencySymbol(), QStringLiteral("\u00A3"));
    EXPECT_TRUE(StatusLog().LastLine().endsWith(QStringLiteral(": Loaded data file:A201001051500.dat")));
}

TEST(DownloadFiles, FailedDecodeShowsTheMessageAndKeepsTheReadings) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("b201001051500.dat"));
    QStringList Bytes = SettingsBlock({});
    // "bad" in entry 5 makes decoding fail after the file itself was read.
    Bytes[5] = QStringLiteral("bad");
    SetReading(Bytes, 1, 100, 0, 100);
    ASSERT_TRUE(SaveCompressedLines(Bytes, Path));
    TRecordingMessageSink Sink;
    TCleanLogs Logs;
    TTolvikStream S;
    EXPECT_FALSE(S.LoadByteFile(Path));
    ASSERT_EQ(Sink.Messages.size(), 1);
    EXPECT_EQ(Sink.Messages[0].Kind, TMessageKind::Error);
    EXPECT_EQ(Sink.Messages[0].Text,
              QStringLiteral("There was a problem loading the following data file:\r\r") + Path);
    EXPECT_TRUE(StatusLog().LastLine().endsWith(QStringLiteral(": Error loading file:b201001051500.dat")));
    // Readings decoded before the failure stay in the stream.
    EXPECT_EQ(S.DayRecords().size(), 1u);
}

// A damaged file is a failed load, not an empty download reported as loaded.
TEST(DownloadFiles, DamagedFileIsReportedAsAnError) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("b201001051500.dat"));
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    // Text that is not a compressed stream at all.
    F.write("plain text, not a download");
    F.close();
    TRecordingMessageSink Sink;
    TCleanLogs Logs;
    TTolvikStream S;
    EXPECT_FALSE(S.LoadByteFile(Path));
    EXPECT_EQ(Sink.Messages.size(), 1);
    EXPECT_TRUE(StatusLog().LastLine().endsWith(QStringLiteral(": Error loading file:b201001051500.dat")));
    // Nothing is decoded from the damaged file, so no byte values are kept.
    EXPECT_TRUE(S.ByteValues.isEmpty());
    TTolvikStream Raw;
    // A raw file that does not exist also fails, and it shows a second message.
    EXPECT_FALSE(Raw.LoadRawFile(Dir.filePath(QStringLiteral("A201001051500.dat"))));
    EXPECT_EQ(Sink.Messages.size(), 2);
}
