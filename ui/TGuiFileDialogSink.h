#pragma once

#include "app/TFileDialog.h"

// Shows the program's save dialogs as real file dialogs over the active window.
class TGuiFileDialogSink : public TFileDialogSink {
public:
    std::optional<TSaveFileAnswer> AskSaveFileName(const TSaveFileRequest& Request) override;
    std::optional<QString> AskOpenFileName(const TOpenFileRequest& Request) override;
};
