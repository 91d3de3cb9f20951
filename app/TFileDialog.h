#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What a save dialog asks: the title, the filters ("Text files (*.txt)"), the filter
// chosen at first, the extension added to a name without one, the name proposed.
struct TSaveFileRequest {
    QString Title;
    QStringList Filters;
    int FilterIndex = 0;
    QString DefaultExtension; // without the dot: "csv"
    QString FileName;         // proposed name, with or without a folder
};

// The answer: the chosen path and the filter it was chosen under.
struct TSaveFileAnswer {
    QString Path;
    int FilterIndex = 0;
};

// What an open dialog asks: the title, the filters, the filter chosen at first.
struct TOpenFileRequest {
    QString Title;
    QStringList Filters;
    int FilterIndex = 0;
};

// Every file dialog of the program goes through one sink, as message boxes do: the
// window installs one that shows a real dialog, tests install one that answers.
class TFileDialogSink {
public:
    virtual ~TFileDialogSink() = default;
    // Nothing when the user cancelled.
    virtual std::optional<TSaveFileAnswer> AskSaveFileName(const TSaveFileRequest& Request) = 0;
    // The path of an existing file; nothing when the user cancelled.
    virtual std::optional<QString> AskOpenFileName(const TOpenFileRequest& Request) = 0;
};

// Installs a sink (not owned); nullptr restores the default, which always cancels.
void SetFileDialogSink(TFileDialogSink* Sink);
TFileDialogSink& FileDialogSink();

inline std::optional<TSaveFileAnswer> AskSaveFileName(const TSaveFileRequest& Request) {
    return FileDialogSink().AskSaveFileName(Request);
}

inline std::optional<QString> AskOpenFileName(const TOpenFileRequest& Request) {
    return FileDialogSink().AskOpenFileName(Request);
}
