// The window's start-up with many stored downloads against a start without any:
// bench_startup DIR, where DIR/data holds the downloads (bench_history --write DIR N).
// Both starts build the window and run every start-up step, offscreen, in one process.
#include "app/TCommandLineMode.h"
#include "app/TFilePlaces.h"
#include "app/TProgramLogs.h"
#include "data/TDownloadHistory.h"
#include "data/TSettingsSummary.h"
#include "device/TMonitorState.h"
#include "support/TFakeNewsView.h"
#include "ui/TMainForm.h"
#include "ui/pages/TDownloadLink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

class TIdleDownload : public TDownloadLink {
public:
    void StartDownload() override {}
};

// Seconds from creating the window to its first paint with everything loaded.
double StartSeconds(const QString& Folder) {
    SetApplicationFolder(Folder);
    TIdleDownload Download;
    QElapsedTimer Timer;
    Timer.start();
    // A fresh run: its own history and shown values, as main() makes them.
    TDownloadHistory History;
    TShownValues Shown;
    TMainForm Window(Download, History, Shown, MonitorState(), std::make_unique<TFakeNewsView>());
    Window.FormCreate(EvaluateCommandLine({}));
    Window.show();
    QApplication::processEvents();
    return double(Timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication App(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_startup DIR   (DIR/data holds the downloads)\n");
        return 2;
    }
    QTemporaryDir Empty;
    StartSeconds(Empty.path()); // warms fonts, pictures and styles for both runs
    const double Without = StartSeconds(Empty.path());
    const double With = StartSeconds(QString::fromLocal8Bit(argv[1]));
    std::printf("start without downloads: %.3f s\n", Without);
    std::printf("start with the downloads in %s/data: %.3f s (%.2fx)\n", argv[1], With, With / Without);
    return 0;
}
