#pragma once

#include "ui/pages/TDownloadLink.h"

class TDM1;

// The main window's download through the program's data module.
class TDM1Link : public TDownloadLink {
    Q_OBJECT
public:
    explicit TDM1Link(TDM1& Module, QObject* Parent = nullptr);
    void StartDownload() override;

private:
    TDM1& FModule;
};
