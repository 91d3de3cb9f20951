// Times downloads from the simulated monitor through a pseudo-terminal against the
// line's floor: the bytes of five requests and five replies at 115200 baud, 10 bits a
// byte. Run by hand: bench_download [runs].
#include "app/TFilePlaces.h"
#include "app/TProgramLogs.h"
#include "data/TMemIni.h"
#include "device/TDM1.h"
#include "device/TMonitorState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication App(argc, argv);
    const int Runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    QProcess Sim;
    // The simulator's path comes from the TOLVIK_SIM_PATH macro. Its first output line is taken as
    // the port path below.
    Sim.start(QStringLiteral(TOLVIK_SIM_PATH), {QStringLiteral("--quiet")});
    if (!Sim.waitForStarted(5000) || !Sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "bench_download: the simulator did not start\n");
        return 1;
    }
    const QString Path = QString::fromLocal8Bit(Sim.readLine()).trimmed();

    QTemporaryDir Folder;
    // Points the program's files at a temporary folder, where the port setting is written before
    // the module is created.
    SetApplicationFolder(Folder.path());
    TMemIni Config;
    Config.WriteString(QStringLiteral("General"), QStringLiteral("Port"), Path);
    WriteIniFile(Config, ConfigFile().PrepareWrite());
    TDM1 Module;
    Module.DataModuleCreate();
    if (!MonitorFound()) {
        std::fprintf(stderr, "bench_download: %s was not accepted as the port\n", qPrintable(Path));
        return 1;
    }

    // Four replies of 500 data bytes and one of 47, each with 15 bytes of header and checksum.
    const int WireBytes = 5 * 15 + 4 * (500 + 15) + (47 + 15);
    // 75 + 2060 + 62 = 2197 bytes, or 21970 bits, which takes about 0.191 s at 115200 baud.
    const double Floor = WireBytes * 10.0 / 115200.0;
    double Best = 1e9, Total = 0;
    int Failures = 0;
    for (int Run = 0; Run < Runs; ++Run) {
        QEventLoop Loop;
        bool Saved = false;
        // A fresh loop runs each time. Only DownloadFinished marks the run saved, so a failure
        // signal and the 20-second timeout both count as a failed run.
        QObject::connect(&Module, &TDM1::DownloadFinished, &Loop, [&] {
            Saved = true;
            Loop.quit();
        });
        QObject::connect(&Module, &TDM1::DownloadFailed, &Loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &Loop, &QEventLoop::quit);
        QElapsedTimer Time;
        Time.start();
        Module.StartDownload();
        Loop.exec();
        const double Seconds = Time.nsecsElapsed() / 1e9;
        // Drops this run's connections before the next run connects its own.
        QObject::disconnect(&Module, nullptr, &Loop, nullptr);
        if (!Saved) {
            ++Failures;
            // The status log's last line is printed as the reason.
            std::printf("run %d: failed: %s\n", Run + 1, qPrintable(StatusLog().LastLine()));
            continue;
        }
        Best = std::min(Best, Seconds);
        Total += Seconds;
        std::printf("run %d: %.3f s (%.2f x floor)\n", Run + 1, Seconds, Seconds / Floor);
    }
    Sim.terminate();
    Sim.waitForFinished(2000);
    if (Failures == Runs)
        return 1;
    // Failures is below Runs here, so the division is by at least one.
    const double Mean = Total / (Runs - Failures);
    std::printf(
        "wire floor %.3f s (%d bytes at 115200 baud); best %.3f s (%.2f x), mean %.3f s (%.2f x); goal <= "
        "1.25 x%s\n",
        Floor, WireBytes, Best, Best / Floor, Mean, Mean / Floor, Failures ? "; some runs failed" : "");
    // Exit 0 only when the mean is within 1.25 times the floor and no run failed. Exit 1 means
    // setup failed or every run failed, and exit 2 means the goal was missed or some runs failed.
    return Mean / Floor <= 1.25 && Failures == 0 ? 0 : 2;
}
