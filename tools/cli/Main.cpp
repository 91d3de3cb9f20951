#include "app/TFilePlaces.h"
#include "app/TVersion.h"
#include "tools/cli/TCliCommands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstring>
#include <memory>

namespace {

// One line per command; a new command is one line here and its declarations in TCliCommands.h.
const TCliCommand Commands[] = {
    {"decode", RunDecode, &DecodeSyntax},       {"history", RunHistory, &HistorySyntax},
    {"download", RunDownload, &DownloadSyntax}, {"ports", RunPorts, &PortsSyntax},
    {"export", RunExport, &ExportSyntax},       {"stats", RunStats, &StatsSyntax},
    {"chart", RunChart, &ChartSyntax},          {"forecast", RunForecast, &ForecastSyntax},
#ifdef TOLVIK_PUBLISH
    {"publish", RunPublish, &PublishSyntax},
#endif
};

QString UsageList() {
    QString Text = QStringLiteral("usage:\n");
    for (const TCliCommand& C : Commands)
        Text += QStringLiteral("  tolvik-zelmo-cli %1 %2\n").arg(QLatin1String(C.Name), UsageText(*C.Syntax));
    return Text + QStringLiteral("  tolvik-zelmo-cli --version\n");
}

int RunTool(QStringList Arguments) {
    if (Arguments.isEmpty())
        return UsageError(QStringLiteral("no command given (try --help)"));
    const QString Name = Arguments.takeFirst();
    if (Name == QStringLiteral("--help") || Name == QStringLiteral("help")) {
        PrintOut(UsageList());
        return 0;
    }
    if (Name == QStringLiteral("--version")) {
        PrintOut(QStringLiteral("tolvik-zelmo-cli %1\n").arg(QLatin1String(TolvikVersion)));
        return 0;
    }
    for (const TCliCommand& C : Commands)
        if (Name == QLatin1String(C.Name))
            return C.Run(Arguments);
    return UsageError(QStringLiteral("unknown command: ") + Name + QStringLiteral(" (try --help)"));
}

} // namespace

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
    return FinishOutput(RunTool(QCoreApplication::arguments().mid(1)));
}
