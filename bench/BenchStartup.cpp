// Start-up until the window is visible, as a user meets it: each start is its own
// process, timed from its launch to the first paint of its window (offscreen).
//   bench_startup DIR [RUNS]   where DIR/data holds the downloads (bench_history --write DIR N)
// runs a bare Qt Widgets window, the program's window without downloads and with those
// of DIR, RUNS times each (5 unless told), and reports the medians and their ratios, and
// when the program's runs had loaded and shown their downloads (after the first paint).
#include "app/TCommandLineMode.h"
#include "app/TFilePlaces.h"
#include "data/TDownloadHistory.h"
#include "data/TSettingsSummary.h"
#include "device/TMonitorState.h"
#include "support/TFakeNewsView.h"
#include "ui/TMainForm.h"
#include "ui/pages/TDownloadLink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

class TIdleDownload : public TDownloadLink {
public:
    void StartDownload() override {}
};

// Says "visible" on standard output at the window's first paint, and ends a bare run.
class TFirstPaint : public QObject {
public:
    explicit TFirstPaint(bool Quit) : FQuit(Quit) {}
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint && !FSaid) {
            FSaid = true;
            std::fputs("visible\n", stdout);
            std::fflush(stdout);
            if (FQuit)
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    bool FQuit;
    bool FSaid = false;
};

int RunBare() {
    QMainWindow Window;
    Window.setCentralWidget(new QLabel(QStringLiteral("Tolvik Zelmo"), &Window));
    Window.resize(1041, 575);
    TFirstPaint Paint(true);
    Window.installEventFilter(&Paint);
    Window.show();
    return QApplication::exec();
}

// The program's window as main() builds it, over the downloads of Folder/data.
int RunProgram(const QString& Folder) {
    SetApplicationFolder(Folder);
    TIdleDownload Download;
    TDownloadHistory History;
    TShownValues Shown;
    TMainForm Window(Download, History, Shown, MonitorState(), std::make_unique<TFakeNewsView>());
    TFirstPaint Paint(false);
    Window.installEventFilter(&Paint);
    // As main() starts it: the downloads load after the first paint.
    Window.FormCreateBeforeShow(EvaluateCommandLine({}));
    Window.show();
    Window.LoadAfterFirstPaint();
    QObject::connect(&Window, &TMainForm::StartFinished, [] {
        std::fputs("loaded\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return QApplication::exec();
}

// Seconds from launching this program with Arguments to its "visible", and to its
// "loaded" when it says so.
struct TRunTimes {
    double Visible = 0;
    double Loaded = 0;
};

double WaitFor(QProcess& Child, const QElapsedTimer& Timer, QByteArray& Said, const char* Word) {
    while (!Said.contains(Word)) {
        if (!Child.waitForReadyRead(120000)) {
            std::fprintf(stderr, "bench_startup: a run never said \"%s\"\n", Word);
            std::exit(1);
        }
        Said += Child.readAllStandardOutput();
    }
    return double(Timer.nsecsElapsed()) / 1e9;
}

TRunTimes TimedRun(const QStringList& Arguments) {
    QProcess Child;
    Child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer Timer;
    Timer.start();
    Child.start(QCoreApplication::applicationFilePath(), Arguments);
    QByteArray Said;
    TRunTimes Times;
    Times.Visible = WaitFor(Child, Timer, Said, "visible");
    Times.Loaded = Arguments.value(0) == QStringLiteral("--bare") ? Times.Visible
                                                                  : WaitFor(Child, Timer, Said, "loaded");
    Child.waitForFinished(60000);
    return Times;
}

double MedianOf(std::vector<double> Seconds) {
    std::sort(Seconds.begin(), Seconds.end());
    return Seconds[Seconds.size() / 2];
}

TRunTimes Median(int Runs, const QStringList& Arguments) {
    std::vector<double> Visible;
    std::vector<double> Loaded;
    for (int I = 0; I < Runs; ++I) {
        const TRunTimes Times = TimedRun(Arguments);
        Visible.push_back(Times.Visible);
        Loaded.push_back(Times.Loaded);
    }
    return {MedianOf(Visible), MedianOf(Loaded)};
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication App(argc, argv);
    const QStringList Arguments = App.arguments().mid(1);
    if (Arguments.value(0) == QStringLiteral("--bare"))
        return RunBare();
    if (Arguments.value(0) == QStringLiteral("--program") && Arguments.size() == 2)
        return RunProgram(Arguments[1]);
    if (Arguments.size() != 1 && Arguments.size() != 2) {
        std::fprintf(stderr, "usage: bench_startup DIR [RUNS]   (DIR/data holds the downloads)\n");
        return 2;
    }
    const int Runs = Arguments.size() == 2 ? std::max(1, Arguments[1].toInt()) : 5;
    QTemporaryDir Empty;
    Median(1, {QStringLiteral("--program"), Empty.path()}); // the disk cache warmed for every run
    const double Bare = Median(Runs, {QStringLiteral("--bare")}).Visible;
    const TRunTimes Without = Median(Runs, {QStringLiteral("--program"), Empty.path()});
    const TRunTimes With = Median(Runs, {QStringLiteral("--program"), Arguments[0]});
    std::printf("bare Qt Widgets window visible: %.3f s (median of %d)\n", Bare, Runs);
    std::printf("visible without downloads: %.3f s (%.2fx the bare window); loaded %.3f s\n", Without.Visible,
                Without.Visible / Bare, Without.Loaded);
    std::printf("visible with the downloads in %s/data: %.3f s (%.2fx the start without); loaded %.3f s\n",
                qPrintable(Arguments[0]), With.Visible, With.Visible / Without.Visible, With.Loaded);
    return 0;
}
