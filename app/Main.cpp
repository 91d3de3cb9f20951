#include "app/TCommandLineMode.h"
#include "app/TFilePlaces.h"
#include "app/TUnhandledError.h"
#include "data/TDownloadHistory.h"
#include "data/TLossAlertTable.h"
#include "data/TSettingsSummary.h"
#include "device/TDM1.h"
#include "device/TMonitorState.h"
#include "device/TMonitorWatch.h"
#include "device/TSystemSerialTransport.h"
#include "device/TTracingTransport.h"
#include "device/TTrafficTrace.h"
#include "ui/TDM1Link.h"
#include "ui/TGuiFileDialogSink.h"
#include "ui/TGuiMessageSink.h"
#include "ui/TMainForm.h"
#include "ui/TTolvikApplication.h"
#include "ui/TTrayNotifier.h"
#include "ui/dialogs/TTroubleshooting.h"
#include "ui/pages/TDeferredNewsView.h"
#include "ui/pages/TOutlookPanel.h"
#ifdef TOLVIK_TEXT_NEWS
#include "ui/textnews/TTextNewsView.h"
using TProgramNewsView = TTextNewsView;
#else
#include "ui/webnews/TWebNewsView.h"
using TProgramNewsView = TWebNewsView;
#endif

int main(int argc, char* argv[]) {
    // Read before the application object removes the toolkit's own options.
    const TCommandLineMode Mode = CommandLineModeFromRaw(argc, argv);
    // The news page's web engine needs this before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TTolvikApplication App(argc, argv);
    // The names pick the user's own folder, used when the program's cannot be written.
    NameApplication();
    SetApplicationFolder(QCoreApplication::applicationDirPath());
    TGuiMessageSink Sink;
    SetMessageSink(&Sink);
    TGuiFileDialogSink Dialogs;
    SetFileDialogSink(&Dialogs);

    // The data module first: its connection check decides the window's connection line.
    // The trace of the line's traffic outlives the module, for the support report.
    TTrafficTrace Trace;
    TDM1 Module(std::make_unique<TTracingTransport>(CreateSystemSerialTransport(), Trace));
    TraceDownloads(Module, Trace);
    RunGuarded([&] { DataModuleCreate(Module); });
    TDM1Link Download(Module);

    // The merged history and the values of the download shown last, for the whole run.
    TDownloadHistory History;
    TShownValues Shown;
    // The news page's browser starts when the news opens, after the window's first paint.
    TMainForm Window(Download, History, Shown, MonitorState(), std::make_unique<TDeferredNewsView>([] {
                         return std::make_unique<TProgramNewsView>();
                     }));
    TTroubleshooting Troubleshooting(Module, MonitorState(), &Trace,
                                     [&Window] { Window.UpdateDisplayBasic(); });
    Troubleshooting.SetLossAlertLines(
        [&Window] { return LossAlertLines(Window.OutlookPanel()->Outlook().Alerts()); });
    Window.SetTroubleshooterOpener([&] { Troubleshooting.Launch(&Window); });
    // Reminders also go to the desktop's notifications, where it has a tray.
    TTrayNotifier Tray(&Window);
    Window.SetNotifier(&Tray);
    // The window shows first; the stored downloads load once it has painted.
    RunGuarded([&] { Window.FormCreateBeforeShow(Mode); });
    Window.show();
    Window.LoadAfterFirstPaint();
    // Plugging the monitor in or out while the window runs re-runs discovery.
    const std::unique_ptr<TSerialCatalog> WatchedCatalog = CreateSystemSerialCatalog();
    TMonitorWatch Watch(Module, *WatchedCatalog);
    Watch.Start();
    const int Result = App.exec();
    SetMessageSink(nullptr);
    SetFileDialogSink(nullptr);
    return Result;
}
