#pragma once

#include "ui/pages/TDownloadLink.h"

class TDM1;

// The main window's download through the program's data module; an error that ends
// a download in the port is shown in a box.
class TDM1Link : public TDownloadLink {
    Q_OBJECT
public:
    explicit TDM1Link(TDM1& Module, QObject* Parent = nullptr);
    void StartDownload() override;

private:
    // Asks until the kept bytes are saved or the user declines; true when saved.
    bool OfferSaveAgain(const QString& Reason);

    TDM1& FModule;
};

// The data module's creation at start, its connection problem shown in an error box.
void DataModuleCreate(TDM1& Module);
