#include "app/TCommandLineMode.h"
#include "app/TFilePlaces.h"
#include "app/TUnhandledError.h"
#include "data/TDownloadHistory.h"
#include "data/TSettingsSummary.h"
#include "device/TDM1.h"
#include "device/TMonitorState.h"
#include "device/TSystemSerialTransport.h"
#include "device/TTracingTransport.h"
#include "device/TTrafficTrace.h"
#include "ui/TDM1Link.h"
#include "ui/TGuiFileDialogSink.h"
#include "ui/TGuiMessageSink.h"
#include "ui/TMainForm.h"
#include "ui/TTolvikApplication.h"
#include "ui/dialogs/TTroubleshooting.h"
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
    TMainForm Window(Download, History, Shown, MonitorState(), std::make_unique<TProgramNewsView>());
    TTroubleshooting Troubleshooting(Module, MonitorState(), &Trace,
                                     [&Window] { Window.UpdateDisplayBasic(); });
    Window.SetTroubleshooterOpener([&] { Troubleshooting.Launch(&Window); });
    RunGuarded([&] { Window.FormCreate(Mode); });
    Window.show();
    const int Result = App.exec();
    SetMessageSink(nullptr);
    SetFileDialogSink(nullptr);
    return Result;
}
