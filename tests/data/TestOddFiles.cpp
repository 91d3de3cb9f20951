// Files that are not what they seem: a FIFO, folder or device where a file is
// expected, a file too large, a zlib bomb, a cut file, an empty download.
#include "app/TFileRead.h"
#include "data/TBrand.h"
#include "data/TCompressedLines.h"
#include "data/TDownloadFiles.h"
#include "data/TDownloadHistory.h"
#include "data/TLoadedHistory.h"
#include "data/TMemIni.h"
#include "data/TOutdoorSeries.h"
#include "support/TDownloadBytes.h"
#include "support/TTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

using namespace std::chrono_literals;

// Runs Read on another thread. A reader stuck opening a FIFO is let go by opening the
// FIFO's other end, so the fault fails the test instead of hanging the suite.
QString Bounded(const QString& Path, const std::function<QString()>& Read) {
    // std::launch::async runs Read on its own thread. Done.get() below waits for that thread, so
    // the loop must free a stuck reader before returning.
    std::future<QString> Done = std::async(std::launch::async, Read);
    if (Done.wait_for(10s) != std::future_status::ready) {
        ADD_FAILURE() << "reading " << Path.toStdString() << " blocked";
        const QByteArray Native = QFile::encodeName(Path);
        // The loop retries every 50 ms until the reader returns. A non-blocking open for writing
        // fails on a FIFO while no reader has it open, and it succeeds once one is waiting.
        // Closing at once then gives that reader end of file.
        while (Done.wait_for(50ms) != std::future_status::ready) {
            const int Fd = ::open(Native.constData(), O_WRONLY | O_NONBLOCK);
            if (Fd >= 0)
                ::close(Fd);
        }
    }
    // get() passes on any exception Read threw, so a throwing reader still fails the test.
    return Done.get();
}

// Holds only lines written since the last TCleanLogs::Clear. Each case clears first so that an
// earlier case's message cannot satisfy its contains checks.
QString LogLines() {
    return (StatusLog().Lines() + DebugLog().Lines()).join(u'\n');
}

// One reader of a file the program did not create, the name it reads, and the text it
// tells the user (its log lines or its report).
struct TReader {
    const char* Name;
    const char* FileName;
    // The byte limit this reader applies, used to make files one byte over it and exactly at it.
    qint64 Cap;
    std::function<QString(const QString& Path)> Read;
};

// The mode is false for b-files and true for A-files. Any sign that something was read returns
// "(read)", which holds neither expected message, so the case fails plainly.
QString ReadDownload(const QString& Path, bool Raw) {
    const TDownloadText Text = ReadDownloadFile(Path, Raw);
    if (Text.Read || !Text.RawLines.isEmpty() || Text.ByteValues.size() > 0)
        return QStringLiteral("(read)");
    // What the history writes for it: the decoder's debug line among the rest.
    TTolvikStream Stream;
    // DecodeRead takes its text by rvalue and Text is const, so a copy is moved in. The decoder
    // must refuse it and log its own line.
    TDownloadText Moved = Text;
    EXPECT_FALSE(Stream.DecodeRead(std::move(Moved), Path));
    return LogLines();
}

const std::vector<TReader>& Readers() {
    static const std::vector<TReader> Value{
        {"b-file", "b202601010000.dat", MaxInflatedBytes,
         [](const QString& P) { return ReadDownload(P, false); }},
        {"A-file", "A202601010000.dat", MaxInflatedBytes,
         [](const QString& P) { return ReadDownload(P, true); }},
        {"brand.dat", "brand.dat", MaxInflatedBytes,
         [](const QString&) {
             // The brand reader ignores the path. Non-default values are set first, so equality
             // with DefaultBrand after LoadBrand shows that the refused file left the defaults and
             // not the earlier values.
             SetBrand({"w", "c", "n"});
             LoadBrand();
             EXPECT_EQ((TBrand{BrandWebsite(), BrandCaption(), BrandNews()}), DefaultBrand());
             return LogLines();
         }},
        {"config.ini", "config.ini", MaxIniFileBytes,
         [](const QString& P) {
             EXPECT_TRUE(ReadIniFile(P).Sections().isEmpty());
             return LogLines();
         }},
        {"kept outdoor.csv", "outdoor.csv", MaxOutdoorCsvBytes,
         [](const QString& P) {
             EXPECT_TRUE(LoadOutdoorSeries(P).empty());
             return LogLines();
         }},
        {"imported outdoor CSV", "temperatures.csv", MaxOutdoorCsvBytes,
         [](const QString& P) {
             // The import writes to a kept file beside the source. Its report text, not the log,
             // is what the user is told.
             const TOutdoorImportReport Report =
                 ImportOutdoorTemperatures(P, TKeptFile(P + QStringLiteral(".kept")));
             EXPECT_FALSE(Report.Imported);
             return Report.Text;
         }},
    };
    return Value;
}

class OddFilesTest : public ::testing::Test {
protected:
    // Each reader's file name is placed in the scratch program folder, where these readers look
    // for it.
    QString Path(const char* Name) const { return Places.ProgramPath(QString::fromLatin1(Name)); }
    TScratchFilePlaces Places;
    TCleanLogs Logs;
    TRecordingMessageSink Sink;
};

// What stands where the file is expected.
struct TStandIn {
    const char* Kind;
    std::function<bool(const QString& Path)> Make;
};

const std::vector<TStandIn>& StandIns() {
    static const std::vector<TStandIn> Value{
        {"FIFO", [](const QString& P) { return ::mkfifo(QFile::encodeName(P).constData(), 0600) == 0; }},
        {"folder", [](const QString& P) { return QDir().mkdir(P); }},
        // A device never ends: read whole, it would take all the memory there is.
        {"link to /dev/zero", [](const QString& P) { return QFile::link(QStringLiteral("/dev/zero"), P); }},
    };
    return Value;
}

TEST_F(OddFilesTest, AnythingButARegularFileIsRefusedAtOnceWithAMessage) {
    for (const TStandIn& StandIn : StandIns()) {
        for (const TReader& Reader : Readers()) {
            SCOPED_TRACE(std::string(Reader.Name) + " as a " + StandIn.Kind);
            TCleanLogs::Clear();
            const QString File = Path(Reader.FileName);
            ASSERT_TRUE(StandIn.Make(File));
            const QString Told = Bounded(File, [&] { return Reader.Read(File); });
            EXPECT_TRUE(Told.contains(QStringLiteral("not a regular file"))) << Told.toStdString();
            EXPECT_TRUE(Told.contains(QString::fromLatin1(Reader.FileName))) << Told.toStdString();
            QFile::remove(File);
            QDir().rmdir(File);
        }
    }
}

TEST_F(OddFilesTest, AFileBeyondItsCapIsNotRead) {
    for (const TReader& Reader : Readers()) {
        SCOPED_TRACE(Reader.Name);
        TCleanLogs::Clear();
        const QString File = Path(Reader.FileName);
        QFile Big(File);
        // Sparse: the size alone refuses it, before a byte is read.
        ASSERT_TRUE(Big.open(QIODevice::WriteOnly) && Big.resize(Reader.Cap + 1));
        Big.close();
        const QString Told = Reader.Read(File);
        EXPECT_TRUE(Told.contains(QStringLiteral("file too large"))) << Told.toStdString();
        // Shrinking to exactly Cap must make the size message go away, which shows the cap is
        // inclusive. Zeros may still fail for other reasons, so only that one message is checked.
        ASSERT_TRUE(Big.resize(Reader.Cap));
        TCleanLogs::Clear();
        EXPECT_FALSE(Reader.Read(File).contains(QStringLiteral("file too large")));
        QFile::remove(File);
    }
}

// 64 KB of zlib holding some 64 MB of one byte.
QByteArray Bomb(char Byte) {
    z_stream Stream{};
    EXPECT_EQ(deflateInit(&Stream, Z_BEST_COMPRESSION), Z_OK);
    const QByteArray Chunk(1024 * 1024, Byte);
    // next_out is never reset, so output builds up across chunks. The room left after 64 KB must
    // hold what Z_FINISH flushes, or it would not return Z_STREAM_END.
    QByteArray Out(256 * 1024, Qt::Uninitialized);
    Stream.next_out = reinterpret_cast<Bytef*>(Out.data());
    Stream.avail_out = static_cast<uInt>(Out.size());
    // The loop stops on the size of the output, not on a count of input chunks. Each pass feeds
    // the same 1 MB chunk again.
    while (Stream.total_out < 64 * 1024) {
        Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Chunk.constData()));
        Stream.avail_in = static_cast<uInt>(Chunk.size());
        EXPECT_EQ(deflate(&Stream, Z_NO_FLUSH), Z_OK);
    }
    EXPECT_EQ(deflate(&Stream, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer down to the bytes deflate actually produced.
    Out.resize(static_cast<qsizetype>(Stream.total_out));
    deflateEnd(&Stream);
    return Out;
}

long PeakKilobytes() {
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    // ru_maxrss is a peak and never falls. The difference taken around a read counts only how far
    // that read pushed the peak above every earlier one.
    return Usage.ru_maxrss;
}

TEST_F(OddFilesTest, AZlibBombIsRefusedAsTooLargeInLittleMemory) {
    // Both a zero byte and a line break are tried, since a bomb of line breaks would also inflate
    // into a huge number of lines.
    for (const char Byte : {'\0', '\n'}) {
        const QByteArray Compressed = Bomb(Byte);
        ASSERT_GT(Compressed.size(), 60 * 1024);
        for (const char* Name : {"A202601010000.dat", "b202601010000.dat", "brand.dat"}) {
            SCOPED_TRACE(std::string(Name) + (Byte ? " of line breaks" : " of zeros"));
            const QString File = Path(Name);
            QFile Out(File);
            ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
            Out.write(Compressed);
            Out.close();
            const long Before = PeakKilobytes();
            // The same bomb is read raw when named as an A-file and decoded when named as a b-file
            // or brand.dat.
            const TDownloadText Text = ReadDownloadFile(File, Name[0] == 'A');
            EXPECT_FALSE(Text.Read);
            EXPECT_TRUE(Text.RawLines.isEmpty());
            EXPECT_TRUE(Text.Problem.contains(QStringLiteral("file too large")))
                << Text.Problem.toStdString();
            // The compressed-lines loader must refuse the same file as well.
            EXPECT_EQ(TryLoadCompressedLines(File), std::nullopt);
            // Only the cap's megabyte was ever asked for.
            EXPECT_LT(PeakKilobytes() - Before, 32 * 1024);
        }
    }
}

TEST_F(OddFilesTest, ACutOrForeignDownloadIsAFailedLoadThatSaysSo) {
    QStringList Bytes = SettingsBlock({{14, 1}});
    const QByteArray Good = CompressBytes(LinesToText(Bytes)).value();
    // Cutting one byte leaves the payload whole and breaks only the trailing zlib checksum. Plain
    // text is no zlib stream at all. All three must fail as "damaged" with no byte values.
    const struct {
        const char* Name;
        QByteArray Bytes;
    } Cases[] = {
        {"cut", Good.left(Good.size() / 2)},
        {"plain text", QByteArray("0\r\n1\r\n")},
        {"one byte short of the checksum", Good.left(Good.size() - 1)},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TCleanLogs::Clear();
        const QString File = Path("b202601010000.dat");
        QFile Out(File);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Out.write(Case.Bytes);
        Out.close();
        const TDownloadText Text = ReadDownloadFile(File, false);
        EXPECT_FALSE(Text.Read);
        EXPECT_EQ(Text.ByteValues.size(), 0);
        EXPECT_TRUE(Text.Problem.contains(QStringLiteral("damaged"))) << Text.Problem.toStdString();
    }
}

TEST(FileRead, ReadsARegularFileWholeAndTellsEachProblem) {
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("f.txt"));
    QFile Out(File);
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(QByteArray(5000, 'x'));
    Out.close();
    // The cap is inclusive again: 5000 bytes pass at 5000, and at 4999 they are refused with no
    // bytes kept.
    EXPECT_EQ(ReadRegularFile(File, 5000).Bytes, QByteArray(5000, 'x'));
    EXPECT_EQ(ReadRegularFile(File, 4999).Problem, TReadProblem::TooLarge);
    EXPECT_TRUE(ReadRegularFile(File, 4999).Bytes.isEmpty());
    EXPECT_EQ(ReadRegularFile(Dir.filePath(QStringLiteral("none")), 10).Problem, TReadProblem::Missing);
    EXPECT_EQ(ReadRegularFile(Dir.path(), 10).Problem, TReadProblem::NotAFile);
    // The text names the path and the problem. TReadProblem::None gives no text at all.
    EXPECT_EQ(ReadProblemText(TReadProblem::NotAFile, File),
              File + QStringLiteral(" was not read: not a regular file."));
    EXPECT_TRUE(ReadProblemText(TReadProblem::None, File).isEmpty());
}

// A b-file whose settings are currency Currency and tank volume Volume.
void WriteDownload(const QString& Path, int Currency, int Volume) {
    QStringList Bytes = SettingsBlock({{14, Currency}});
    SetWord(Bytes, 6, 120);
    SetWord(Bytes, 12, Volume);
    SetReading(Bytes, 1, 100, 0, 100);
    ASSERT_TRUE(SaveCompressedLines(Bytes, Path));
}

TEST_F(OddFilesTest, AnEmptyOrUnreadableDownloadNeverTakesOverTheShownSettings) {
    const QString Data = Places.ProgramPath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(Data));
    const auto In = [&Data](const char* Name) { return Data + u'/' + QString::fromLatin1(Name); };
    // Two good downloads dated 1 and 2 January. Each case then adds a bad one dated 3 January as
    // the newest.
    WriteDownload(In("b202601010000.dat"), 1, 1000);
    WriteDownload(In("b202601020000.dat"), 2, 2500);
    const struct {
        const char* Name;
        std::function<bool(const QString&)> Make;
        bool Message; // the load's error box: a file read but empty decodes
    } Newer[] = {
        {"zero length", [](const QString& P) { return QFile(P).open(QIODevice::WriteOnly); }, false},
        {"not zlib",
         [](const QString& P) {
             QFile F(P);
             return F.open(QIODevice::WriteOnly) && F.write("junk") == 4;
         },
         true},
        {"empty stream", [](const QString& P) { return SaveCompressedLines({}, P); }, false},
        {"FIFO", [](const QString& P) { return ::mkfifo(QFile::encodeName(P).constData(), 0600) == 0; },
         true},
    };
    for (const auto& Case : Newer) {
        SCOPED_TRACE(Case.Name);
        TCleanLogs::Clear();
        Sink.Messages.clear();
        const QString Bad = In("b202601030000.dat");
        ASSERT_TRUE(Case.Make(Bad));
        TDownloadHistory History;
        History.LoadDataInfo(Data);
        // All three files are listed, so the bad one is the newest candidate for settings.
        ASSERT_EQ(History.DownloadFileList().size(), 3);
        // The newest good download's currency and tank volume, not the defaults ("$", 0).
        const QString Shown = Bounded(Bad, [&] {
            const TLoadedHistory Result = LoadHistory(History);
            return QStringLiteral("%1 %2 %3 of %4")
                .arg(Result.Shown.ShownCurrencySymbol)
                .arg(Result.Shown.ShownTankVolume)
                .arg(Result.HasTankVolume ? Result.TankVolume : -1)
                .arg(Result.Loaded);
        });
        // Currency 2 and volume 2500 come from the 2 January file. Loaded is expected to be 3 in
        // every case.
        EXPECT_EQ(Shown, QStringLiteral("\u20AC 2500 2500 of 3"));
        EXPECT_TRUE(StatusLog().LastLine().endsWith(
            QStringLiteral("Settings not taken from empty or damaged file:b202601030000.dat")))
            << LogLines().toStdString();
        // Only the not-zlib and FIFO cases raise the error box. A zero-length file and an empty
        // stream decode to nothing without one.
        EXPECT_EQ(Sink.Messages.size(), Case.Message ? 1 : 0);
        QFile::remove(Bad);
    }
}

// The indexes find what the ordered lists held, in any letter case.
TEST(MemIniIndex, LooksUpAsTheOrderedListsDid) {
    TMemIni Ini;
    Ini.WriteString(QStringLiteral("Straße"), QStringLiteral("ΣKey"), QStringLiteral("1"));
    Ini.WriteString(QStringLiteral("STRASSE"), QStringLiteral("k"), QStringLiteral("2"));
    Ini.WriteString(QStringLiteral("straße"), QStringLiteral("σkey"), QStringLiteral("3"));
    Ini.WriteString(QStringLiteral("Ärger"), QStringLiteral("A"), QStringLiteral("4"));
    Ini.WriteString(QStringLiteral("ärger"), QStringLiteral("a"), QStringLiteral("5"));
    // "straße" joins "Straße", but "STRASSE" is a separate section, so case matching does not turn
    // ß into SS. The first spelling written names the section.
    EXPECT_EQ(Ini.Sections(),
              QStringList({QStringLiteral("Straße"), QStringLiteral("STRASSE"), QStringLiteral("Ärger")}));
    // "σkey" in "straße" overwrote "ΣKey", so the section holds one key, under its first spelling,
    // with the last value, 3.
    EXPECT_EQ(Ini.Keys(QStringLiteral("STRAßE")), QStringList({QStringLiteral("ΣKey")}));
    EXPECT_EQ(Ini.ReadString(QStringLiteral("straße"), QStringLiteral("ΣKEY")), QStringLiteral("3"));
    EXPECT_EQ(Ini.ReadString(QStringLiteral("ÄRGER"), QStringLiteral("a")), QStringLiteral("5"));
    // "K" is found in the STRASSE section, while "ΣKey" lives only in Straße, so the lookup does
    // not cross between the two.
    EXPECT_TRUE(Ini.ValueExists(QStringLiteral("strasse"), QStringLiteral("K")));
    EXPECT_FALSE(Ini.ValueExists(QStringLiteral("strasse"), QStringLiteral("ΣKey")));
    // Written output keeps each section's and key's first spelling in insertion order, with the
    // latest values.
    EXPECT_EQ(Ini.ToLines(),
              QStringList({QStringLiteral("[Straße]"), QStringLiteral("ΣKey=3"), QStringLiteral("[STRASSE]"),
                           QStringLiteral("k=2"), QStringLiteral("[Ärger]"), QStringLiteral("A=5")}));
    // A copy must look up with any letter case just like the original.
    const TMemIni Copy = Ini;
    EXPECT_EQ(Copy.ReadString(QStringLiteral("ärger"), QStringLiteral("A")), QStringLiteral("5"));
}

} // namespace
