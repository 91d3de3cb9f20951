#pragma once

#include <QString>

enum class TMessageKind { Error, Warning, Information, Confirmation };
enum class TMessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class TMessageAnswer { Ok, Cancel, Yes, No };

// Every modal message box of the program goes through one sink: the window installs
// one that shows a real box, tests install one that records and answers, and the
// command-line tools print to stderr. Texts use "\r" for a line break.
class TMessageSink {
public:
    virtual ~TMessageSink() = default;
    virtual TMessageAnswer Show(TMessageKind Kind, const QString& Title, const QString& Text,
                                TMessageButtons Buttons) = 0;
};

// Installs a sink (not owned); nullptr restores the stderr sink.
void SetMessageSink(TMessageSink* Sink);
TMessageSink& MessageSink();

// The title defaults to the kind's own ("Error", "Warning", "Information", "Confirm").
TMessageAnswer ShowMessageBox(TMessageKind Kind, const QString& Text, const QString& Title = QString(),
                              TMessageButtons Buttons = TMessageButtons::Ok);
QString DefaultMessageTitle(TMessageKind Kind);
