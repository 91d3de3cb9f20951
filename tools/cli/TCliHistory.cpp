/*
 * Implements the history command. TCliStart parses the arguments and handles --folder, then the
 * stored downloads are loaded into a TDownloadHistory. The command prints the data files, every
 * day reading with the file it came from, and the shown currency, fuel cost and tank volume.
 * Output is either indented JSON or tab-separated text, and the JSON form also carries the status
 * and debug log lines written while loading.
 */
#include "app/TFilePlaces.h"
#include "app/TProgramLogs.h"
#include "data/TDownloadHistory.h"
#include "data/TLoadedHistory.h"
#include "data/TSettingsSummary.h"
#include "tools/cli/TCliCommands.h"
#include "tools/cli/TCliOutput.h"

#include <QJsonDocument>

// Only --json and --folder are accepted. Any operand is refused with this text followed by the
// first operand.
const TCliSyntax HistorySyntax{.Options = {JsonOption, FolderOption},
                               .NoOperands = "history takes no files: "};

int RunHistory(const QStringList& Arguments) {
    const TCliStart Start(QStringLiteral("history"), HistorySyntax, Arguments);
    // Bad usage or --help ends the command here, with the status the constructor chose.
    if (!Start.Ok())
        return Start.Status();

    TDownloadHistory History;
    // Loading clears the status and debug logs first, so the logs printed below hold only what
    // this load wrote. Each damaged download is also reported on stderr.
    const TLoadedHistory Loaded = Start.LoadHistory(History);
    const TShownValues& Shown = Loaded.Shown;
    const bool AllDecoded = Loaded.AllDecoded;
    const TDayCollection& Days = History.Days();

    if (Start.Arguments().Json()) {
        QJsonArray Readings;
        // Each entry pairs a record with its source, which is added as a "source" field after the
        // reading's own fields.
        for (const TDayEntry& Entry : Days.Entries()) {
            QJsonObject Reading = ReadingJson(*Entry.Record);
            Reading.insert(QStringLiteral("source"), Entry.Source);
            Readings.append(Reading);
        }
        const QJsonObject Result{
            {QStringLiteral("files"), LinesJson(History.DownloadFileList())},
            {QStringLiteral("readings"), Readings},
            {QStringLiteral("shown"),
             QJsonObject{{QStringLiteral("currencySymbol"), Shown.ShownCurrencySymbol},
                         {QStringLiteral("fuelCost"), Shown.ShownFuelCost},
                         {QStringLiteral("tankVolume"), Shown.ShownTankVolume}}},
            {QStringLiteral("status"), LinesJson(StatusMessages())},
            {QStringLiteral("debug"), LinesJson(DebugLog().Lines())},
        };
        PrintOut(QString::fromUtf8(QJsonDocument(Result).toJson(QJsonDocument::Indented)));
    } else {
        QString Text = QStringLiteral("Data folder: ") + DataFolder() + u'\n';
        Text += QStringLiteral("Files: %1\n").arg(History.DownloadFileList().size());
        for (const QString& Path : History.DownloadFileList())
            Text += Path + u'\n';
        Text += QStringLiteral("Readings: %1\n").arg(Days.Count());
        Text += ReadingsHeaderText(true) + u'\n';
        for (const TDayEntry& Entry : Days.Entries())
            Text += ReadingText(*Entry.Record, Entry.Source) + u'\n';
        Text += QStringLiteral("Shown: currency %1, fuel cost %2, tank volume %3\n")
                    .arg(Shown.ShownCurrencySymbol)
                    .arg(Shown.ShownFuelCost)
                    .arg(Shown.ShownTankVolume);
        PrintOut(Text);
    }
    // A history that did not fully decode exits with 1, even though the readings that did decode
    // were printed.
    return AllDecoded ? Start.Done() : 1;
}
