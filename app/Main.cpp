#include "app/TApplicationFolder.h"
#include "app/TCommandLineMode.h"
#include "app/TUnhandledError.h"
#include "device/TDM1.h"
#include "ui/TDM1Link.h"
#include "ui/TGuiFileDialogSink.h"
#include "ui/TGuiMessageSink.h"
#include "ui/TMainForm.h"
#include "ui/TTolvikApplication.h"

int main(int argc, char* argv[]) {
    // The news page's web engine needs this before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TTolvikApplication App(argc, argv);
    SetApplicationFolder(QCoreApplication::applicationDirPath());
    App.setApplicationName(QStringLiteral("Tolvik Zelmo"));
    TGuiMessageSink Sink;
    SetMessageSink(&Sink);
    TGuiFileDialogSink Dialogs;
    SetFileDialogSink(&Dialogs);

    // The data module first: its connection check decides the window's connection line.
    TDM1 Module;
    RunGuarded([&] { Module.DataModuleCreate(); });
    TDM1Link Download(Module);

    TMainForm Window(Download);
    RunGuarded([&] { Window.FormCreate(EvaluateCommandLine(App.arguments().mid(1))); });
    Window.show();
    const int Result = App.exec();
    SetMessageSink(nullptr);
    SetFileDialogSink(nullptr);
    return Result;
}
