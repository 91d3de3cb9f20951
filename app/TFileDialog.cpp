/*
 * Routes every file dialog through one installed sink pointer that is not owned. When no sink is
 * installed, or after nullptr is set, a static sink cancels every request.
 */
#include "app/TFileDialog.h"

namespace {

// Without a window nobody can answer: cancel.
class TCancellingFileDialogSink : public TFileDialogSink {
public:
    std::optional<TSaveFileAnswer> AskSaveFileName(const TSaveFileRequest&) override { return std::nullopt; }
    std::optional<QString> AskOpenFileName(const TOpenFileRequest&) override { return std::nullopt; }
};

TFileDialogSink* InstalledSink = nullptr;

} // namespace

void SetFileDialogSink(TFileDialogSink* Sink) {
    InstalledSink = Sink;
}

TFileDialogSink& FileDialogSink() {
    static TCancellingFileDialogSink Fallback;
    return InstalledSink ? *InstalledSink : Fallback;
}
