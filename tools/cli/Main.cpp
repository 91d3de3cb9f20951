#include "app/TFilePlaces.h"
#include "app/TProgramLogs.h"
#include "app/TVersion.h"
#include "data/TDownloadHistory.h"
#include "data/TLoadedHistory.h"
#include "tools/cli/TCliCommands.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// One line per command; a new command is one line here and one declaration in TCliCommands.h.
const TCliCommand Commands[] = {
    {"decode", RunDecode, "[--json] FILE..."},
    {"history", RunHistory, "[--json] [--folder DIR]"},
    {"download", RunDownload, "[--port NAME] [--folder DIR] [--json]"},
    {"ports", RunPorts, "[--json] [--folder DIR]"},
    {"export", RunExport,
     "[--folder DIR] [--fields LIST] [--temperature c|f] [--delimiter comma|tab|pipe] [--no-header] "
     "[--dates FROM:TO | --readings N:M] [--output FILE]"},
    {"stats", RunStats,
     "[--folder DIR] [--from YYYY-MM-DD --to YYYY-MM-DD] [--view litres|value|co2] [--json]"},
    {"chart", RunChart,
     "--output FILE.png|FILE.bmp [--folder DIR] [--from YYYY-MM-DD --to YYYY-MM-DD] [--view "
     "litres|value|co2] "
     "[--size WxH]"},
    {"forecast", RunForecast, "[--folder DIR] [--reserve PERCENT] [--window DAYS] [--outdoor FILE] [--json]"},
};

void PrintUsage() {
    std::printf("usage:\n");
    for (const TCliCommand& C : Commands)
        std::printf("  tolvik-zelmo-cli %s %s\n", C.Name, C.Usage);
    std::printf("  tolvik-zelmo-cli --version\n");
}

} // namespace

int UsageError(const QString& Message) {
    std::fprintf(stderr, "tolvik-zelmo-cli: %s\n", Message.toUtf8().constData());
    return 2;
}

void PrintOut(const QString& Text) {
    const QByteArray Bytes = Text.toUtf8();
    std::fwrite(Bytes.constData(), 1, static_cast<size_t>(Bytes.size()), stdout);
    std::fflush(stdout);
}

bool ParseCliOptions(const QStringList& Arguments, bool AllowFolder, TCliOptions& Options, QString& Error) {
    bool OptionsEnded = false;
    for (qsizetype I = 0; I < Arguments.size(); ++I) {
        const QString& A = Arguments[I];
        if (OptionsEnded || !A.startsWith(QStringLiteral("--"))) {
            Options.Operands << A;
        } else if (A == QStringLiteral("--")) {
            OptionsEnded = true;
        } else if (A == QStringLiteral("--json")) {
            Options.Json = true;
        } else if (AllowFolder && A == QStringLiteral("--folder")) {
            if (I + 1 >= Arguments.size()) {
                Error = QStringLiteral("--folder needs a folder");
                return false;
            }
            Options.Folder = Arguments[++I];
        } else {
            Error = QStringLiteral("unknown option: ") + A;
            return false;
        }
    }
    return true;
}

bool ApplyFolderOption(const TCliOptions& Options, QString& Error) {
    if (Options.Folder.isEmpty())
        return true;
    if (!QFileInfo(Options.Folder).isDir()) {
        Error = QStringLiteral("no such folder: ") + Options.Folder;
        return false;
    }
    SetApplicationFolder(QFileInfo(Options.Folder).absoluteFilePath());
    return true;
}

TLoadedHistory LoadStoredHistory(TDownloadHistory& History) {
    StatusLog().Clear();
    DebugLog().Clear();
    History.LoadDataInfo(DataFolders());
    return LoadHistory(History);
}

int main(int argc, char** argv) {
    // Drawing the chart needs fonts, so that command runs a GUI application, offscreen
    // unless a display is there.
    const bool Drawing = argc > 1 && std::strcmp(argv[1], "chart") == 0;
    if (Drawing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> App(Drawing ? new QGuiApplication(argc, argv)
                                                  : new QCoreApplication(argc, argv));
    // As the program: every file is named from the folder the tool lies in, and the
    // user's own folder is the program's.
    NameApplication();
    SetApplicationFolder(QCoreApplication::applicationDirPath());
    QStringList Arguments = QCoreApplication::arguments().mid(1);
    if (Arguments.isEmpty())
        return UsageError(QStringLiteral("no command given (try --help)"));
    const QString Name = Arguments.takeFirst();
    if (Name == QStringLiteral("--help") || Name == QStringLiteral("help")) {
        PrintUsage();
        return 0;
    }
    if (Name == QStringLiteral("--version")) {
        std::printf("tolvik-zelmo-cli %s\n", TolvikVersion);
        return 0;
    }
    for (const TCliCommand& C : Commands)
        if (Name == QLatin1String(C.Name))
            return C.Run(Arguments);
    return UsageError(QStringLiteral("unknown command: ") + Name + QStringLiteral(" (try --help)"));
}
