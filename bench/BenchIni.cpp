// Reads a plain INI file of N short keys (default up to 100000, which still fits under
// the file cap), all in one section and then in sections of 1000, and looks every key
// up again in other letter case: the time to read it, and to look up, in milliseconds.
// Run by hand: bench_ini [N...]
#include "data/TMemIni.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

QString KeyName(int I) {
    return QStringLiteral("K%1").arg(I);
}

void Measure(int Keys, int PerSection) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("big.ini"));
    QByteArray Text;
    for (int I = 0; I < Keys; ++I) {
        if (I % PerSection == 0)
            Text += QStringLiteral("[S%1]\r\n").arg(I / PerSection).toLatin1();
        Text += (KeyName(I) + QStringLiteral("=%1\r\n").arg(I % 10)).toLatin1();
    }
    QFile File(Path);
    if (!File.open(QIODevice::WriteOnly) || File.write(Text) != Text.size()) {
        std::printf("could not write %s\n", qPrintable(Path));
        return;
    }
    File.close();

    QElapsedTimer Clock;
    Clock.start();
    const TMemIni Ini = ReadIniFile(Path);
    const qint64 ReadMs = Clock.elapsed();
    Clock.restart();
    int Found = 0;
    for (int I = 0; I < Keys; ++I)
        Found += Ini.ValueExists(QStringLiteral("s%1").arg(I / PerSection), KeyName(I).toLower()) ? 1 : 0;
    const qint64 LookupMs = Clock.elapsed();
    if (Text.size() > MaxIniFileBytes)
        std::printf("(beyond the file cap: the file is refused)\n");
    std::printf("%7d keys, %6d a section (%6lld KB): read %6lld ms, every key looked up %6lld ms%s\n", Keys,
                PerSection, static_cast<long long>(Text.size() / 1024), static_cast<long long>(ReadMs),
                static_cast<long long>(LookupMs), Found == Keys ? "" : "  (KEYS MISSING)");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication App(argc, argv);
    QList<int> Counts;
    for (const QString& A : App.arguments().mid(1))
        Counts << std::max(1, A.toInt());
    if (Counts.isEmpty())
        Counts = {1000, 10000, 100000};
    for (const int PerSection : {0, 1000})
        for (const int N : Counts)
            Measure(N, PerSection > 0 ? PerSection : N);
    return 0;
}
