/*
 * TCliStart parses a command's arguments, answers --help and applies --folder, keeping an exit
 * status for anything that ends the command early. Its LoadHistory then reads the stored downloads
 * and notes whether any were passed over.
 */
#include "app/TFilePlaces.h"
#include "app/TProgramLogs.h"
#include "data/TDownloadHistory.h"
#include "data/TLoadedHistory.h"
#include "tools/cli/TCliCommands.h"

#include <QFileInfo>

TCliStart::TCliStart(const QString& Command, const TCliSyntax& Syntax, const QStringList& Arguments)
    : FArguments(Syntax) {
    QString Error;
    if (!FArguments.Parse(Arguments, Error)) {
        // UsageError prints the problem and gives 2; the program folder is left as it was.
        FStatus = UsageError(Error);
        return;
    }
    if (FArguments.WantsHelp()) {
        PrintOut(HelpText(Command, Syntax));
        FStatus = 0;
        return;
    }
    const QString Folder = FArguments.Value(FolderOption.Name);
    // Without --folder, the program folder and FStatus keep their earlier values.
    if (Folder.isEmpty())
        return;
    if (!QFileInfo(Folder).isDir()) {
        FStatus = UsageError(QStringLiteral("no such folder: ") + Folder);
        return;
    }
    SetApplicationFolder(QFileInfo(Folder).absoluteFilePath());
}

TLoadedHistory TCliStart::LoadHistory(TDownloadHistory& History) const {
    StatusLog().Clear();
    DebugLog().Clear();
    History.LoadDataInfo(DataFolders());
    TLoadedHistory Loaded = ::LoadHistory(History);
    for (const QString& Path : Loaded.PassedOver)
        Failure(Path + QStringLiteral(": an empty or damaged download: its readings are left out"));
    // Set when files were skipped or decoding was not complete, e.g. one empty download among
    // three sets it.
    FPassedOver = !Loaded.PassedOver.isEmpty() || !Loaded.AllDecoded;
    return Loaded;
}
