#include "ui/TDM1Link.h"

#include "device/TDM1.h"

TDM1Link::TDM1Link(TDM1& Module, QObject* Parent) : TDownloadLink(Parent), FModule(Module) {
    connect(&Module, &TDM1::DownloadProgress, this, &TDownloadLink::Progress);
    connect(&Module, &TDM1::DownloadFinished, this, [this] { emit Ended(true); });
    connect(&Module, &TDM1::DownloadFailed, this, [this] { emit Ended(false); });
}

void TDM1Link::StartDownload() {
    FModule.StartDownload();
}
