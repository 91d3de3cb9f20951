// Loads N stored downloads (b-files of a year of readings each, one download a day) and
// merges them, against the floor of reading and inflating the same files, and reports
// how much the resident set grew against the files' uncompressed size.
// Run by hand: bench_history [N...] (default 120 1000 3650), or
// bench_history --write DIR N to leave N such files in DIR/data for the other programs,
// bench_history --load DIR to measure the files in DIR/data.
#include "app/TDateTimeText.h"
#include "app/TProgramLogs.h"
#include "data/TCompressedLines.h"
#include "data/TDownloadFiles.h"
#include "data/TDownloadHistory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <zlib.h>

namespace {

constexpr int AddressCount = 5000; // what a download writes
constexpr int KnownAddresses = 2048;
constexpr int Days = 365;

// The room temperature code, slot and level (millimetres) of calendar day T.
struct TDay {
    int Code;
    int Slot;
    int Level;
};

TDay DayReading(int T) {
    const double Season = std::cos(2 * M_PI * T / 365.0);
    const int Code = 40 + static_cast<int>(std::lround(66 - 4 * Season + 2 * std::sin(T * 1.7)));
    // A tank that empties over about 80 days and is refilled.
    const int Phase = T % 80;
    const int Level = 150 + Phase * 12 + (T * 7919 % 13);
    return {Code, (T / 80) % 2, Level};
}

// The byte values of a download made on day Today (counted from the first download).
QStringList DownloadBytes(int Today) {
    QStringList Bytes(AddressCount);
    auto Put = [&](int Address, int Value) { Bytes[Address] = QString::number(Value & 0xFF); };
    for (int A = 0; A < KnownAddresses; ++A)
        Put(A, 255);
    for (int A = 0; A < 50; ++A)
        Put(A, 0);
    Put(5, 1);
    Put(6, 0), Put(7, 140);
    Put(8, 0), Put(9, 100);
    Put(10, 0), Put(11, 220);
    Put(12, 9), Put(13, 196); // 2500 litres
    Put(14, 1), Put(17, 1), Put(18, 1);
    const int StartSlot = Today % 7;
    Put(19, StartSlot >> 8), Put(20, StartSlot);
    Put(21, 1);
    Put(22, 0), Put(23, 58), Put(24, 0), Put(25, 67);
    Put(39, 3), Put(40, 6);
    for (int D = 1; D <= Days; ++D) {
        const TDay R = DayReading(Today + 3650 - D);
        const int P = 650 + 3 * (StartSlot + D - 1);
        Put(P, R.Code);
        Put(P + 1, (R.Slot << 4) | (R.Level >> 8));
        Put(P + 2, R.Level);
    }
    return Bytes;
}

// Writes N b-files, one a day at 09:30 from 1 January 2010 on; their uncompressed size.
qint64 WriteDownloads(const QString& Folder, int N) {
    QDir().mkpath(Folder);
    const QDateTime First(QDate(2010, 1, 1), QTime(9, 30));
    qint64 Text = 0;
    for (int I = 0; I < N; ++I) {
        const QStringList Bytes = DownloadBytes(I);
        Text += LinesToText(Bytes).size();
        SaveCompressedLines(Bytes, Folder + u'/' + ByteFileName(First.addDays(I)));
    }
    return Text;
}

long StatusKb(const char* Field) {
    std::ifstream In("/proc/self/status");
    std::string Line;
    const std::string Key = std::string(Field) + ":";
    while (std::getline(In, Line))
        if (Line.rfind(Key, 0) == 0)
            return std::stol(Line.substr(Key.size()));
    return -1;
}

// Starts a new peak of the resident set (Linux).
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Wall-clock and processor seconds of a pass. The machine may be shared: the
// processor time is the steadier measure.
struct TSpan {
    double Wall = 0;
    double Cpu = 0;
};

double CpuSeconds() {
    timespec T{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) / 1e9;
}

class TStopwatch {
public:
    TStopwatch() : FCpu(CpuSeconds()) { FWall.start(); }
    TSpan Elapsed() const { return {FWall.nsecsElapsed() / 1e9, CpuSeconds() - FCpu}; }

private:
    QElapsedTimer FWall;
    double FCpu;
};

// Reads and inflates every file: the floor of any load.
TSpan InflateOnly(const QStringList& Paths) {
    const TStopwatch Timer;
    std::vector<unsigned char> Out(256 * 1024);
    qint64 Total = 0;
    for (const QString& Path : Paths) {
        QFile File(Path);
        if (!File.open(QIODevice::ReadOnly))
            continue;
        const QByteArray In = File.readAll();
        uLongf Size = static_cast<uLongf>(Out.size());
        if (uncompress(Out.data(), &Size, reinterpret_cast<const Bytef*>(In.constData()),
                       static_cast<uLong>(In.size())) == Z_OK)
            Total += static_cast<qint64>(Size);
    }
    const TSpan Span = Timer.Elapsed();
    if (Total == 0)
        std::fprintf(stderr, "bench_history: nothing inflated\n");
    return Span;
}

// Measures the downloads in Folder (Text: their uncompressed size).
void Measure(const QString& Folder, qint64 Text) {
    TDayCollection Days;
    TDownloadHistory History(Days);
    History.LoadDataInfo(Folder);
    const QStringList Paths = History.DownloadFileList();
    const int N = static_cast<int>(Paths.size());
    // Once untimed so both timed passes find the files in the page cache.
    InflateOnly(Paths);
    const TSpan Floor = InflateOnly(Paths);

    StatusLog().Clear();
    DebugLog().Clear();
    ResetPeak();
    const long Before = StatusKb("VmRSS");
    const TStopwatch Timer;
    int Loaded = 0;
    const bool AllDecoded = History.LoadAll([&](const TTolvikStream&, const QString&, bool) { ++Loaded; });
    const TSpan Load = Timer.Elapsed();
    const long Peak = StatusKb("VmHWM");
    const double Growth = (Peak - Before) * 1024.0;

    std::printf(
        "%6d files, %5.1f MB text: load+merge %6.3f s cpu (%6.3f s wall), inflate-only %6.3f s cpu "
        "(%6.3f s wall): time ratio %4.2f cpu (%4.2f wall); peak growth %6.1f MB: memory ratio %4.2f; "
        "%lld days%s\n",
        N, Text / 1e6, Load.Cpu, Load.Wall, Floor.Cpu, Floor.Wall, Load.Cpu / Floor.Cpu,
        Load.Wall / Floor.Wall, Growth / 1e6, Growth / static_cast<double>(Text),
        static_cast<long long>(Days.Count()), AllDecoded && Loaded == N ? "" : "  (FAILED)");
    std::fflush(stdout);
}

void RunOne(int N) {
    QTemporaryDir Dir;
    const QString Folder = Dir.filePath(QStringLiteral("data"));
    Measure(Folder, WriteDownloads(Folder, N));
}

qint64 TextSize(const QString& Folder) {
    qint64 Text = 0;
    for (const QFileInfo& File : QDir(Folder).entryInfoList(QDir::Files))
        Text += TryLoadCompressedText(File.filePath()).value_or(QByteArray()).size();
    return Text;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication App(argc, argv);
    const QStringList Arguments = App.arguments().mid(1);
    if (Arguments.size() == 3 && Arguments[0] == QStringLiteral("--write")) {
        const QString Folder = Arguments[1] + QStringLiteral("/data");
        const qint64 Text = WriteDownloads(Folder, Arguments[2].toInt());
        std::printf("%s: %s files, %.1f MB uncompressed\n", qPrintable(Folder), qPrintable(Arguments[2]),
                    Text / 1e6);
        return 0;
    }
    if (Arguments.size() == 2 && Arguments[0] == QStringLiteral("--load")) {
        const QString Folder = Arguments[1] + QStringLiteral("/data");
        Measure(Folder, TextSize(Folder));
        return 0;
    }
    QList<int> Sizes;
    for (const QString& A : Arguments)
        Sizes << std::max(1, A.toInt());
    if (Sizes.isEmpty())
        Sizes = {120, 1000, 3650};
    for (const int N : Sizes)
        RunOne(N);
    return 0;
}
