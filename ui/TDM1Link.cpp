/*
 * Adapts the data module to the main window's TDownloadLink. Its progress is forwarded and its
 * finish ends the download as saved. Its failure shows the alert and, while readings are held
 * unsaved, offers to save them again before ending as not saved.
 */
#include "ui/TDM1Link.h"

#include "app/TMessageBox.h"
#include "device/TDM1.h"

TDM1Link::TDM1Link(TDM1& Module, QObject* Parent) : TDownloadLink(Parent), FModule(Module) {
    connect(&Module, &TDM1::DownloadProgress, this, &TDownloadLink::Progress);
    connect(&Module, &TDM1::DownloadFinished, this, [this] { emit Ended(true); });
    connect(&Module, &TDM1::DownloadFailed, this, [this](const QString& Reason, const QString& Alert) {
        // As every error that ends a user's action: told in a box, not only in the log.
        if (!Alert.isEmpty())
            ShowMessageBox(TMessageKind::Error, Alert);
        // Without unsaved readings, or when the user declines, the download ends as failed.
        if (FModule.HasUnsavedDownload() && OfferSaveAgain(Reason))
            return; // saved: DownloadFinished has ended the download
        emit Ended(false);
    });
}

// Each failed retry replaces the text with the new reason and asks again; SaveAgain gives nothing
// on success.
bool TDM1Link::OfferSaveAgain(const QString& Reason) {
    QString Problem = Reason;
    while (ShowMessageBox(
               TMessageKind::Error,
               Problem + QStringLiteral(".\r\rThe readings received are kept while the program runs. "
                                        "Make room or fix the folder, then choose Yes to save them "
                                        "again."),
               QStringLiteral("Download not stored"), TMessageButtons::YesNo) == TMessageAnswer::Yes) {
        const std::optional<QString> Again = FModule.SaveAgain();
        if (!Again)
            return true;
        Problem = QStringLiteral("The download could still not be saved: ") + *Again;
    }
    return false;
}

void TDM1Link::StartDownload() {
    FModule.StartDownload();
}

void DataModuleCreate(TDM1& Module) {
    // Nothing is shown when creation reports no problem.
    if (const std::optional<QString> Problem = Module.DataModuleCreate())
        ShowMessageBox(TMessageKind::Error, *Problem);
}
