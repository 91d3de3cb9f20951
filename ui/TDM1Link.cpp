#include "ui/TDM1Link.h"

#include "app/TMessageBox.h"
#include "device/TDM1.h"

TDM1Link::TDM1Link(TDM1& Module, QObject* Parent) : TDownloadLink(Parent), FModule(Module) {
    connect(&Module, &TDM1::DownloadProgress, this, &TDownloadLink::Progress);
    connect(&Module, &TDM1::DownloadFinished, this, [this] { emit Ended(true); });
    connect(&Module, &TDM1::DownloadFailed, this, [this](const QString&, const QString& Alert) {
        // As every error that ends a user's action: told in a box, not only in the log.
        if (!Alert.isEmpty())
            ShowMessageBox(TMessageKind::Error, Alert);
        emit Ended(false);
    });
}

void TDM1Link::StartDownload() {
    FModule.StartDownload();
}

void DataModuleCreate(TDM1& Module) {
    if (const std::optional<QString> Problem = Module.DataModuleCreate())
        ShowMessageBox(TMessageKind::Error, *Problem);
}
