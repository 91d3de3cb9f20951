/*
 * Routes every message box to one installed sink, or prints it on stderr when none is installed.
 * ShowMessageBox fills in the kind's title before handing the message over.
 */
#include "app/TMessageBox.h"

#include <cstdio>

namespace {

class TStderrMessageSink : public TMessageSink {
public:
    TMessageAnswer Show(TMessageKind, const QString& Title, const QString& Text,
                        TMessageButtons Buttons) override {
        QString Shown = Text;
        // Texts use "\r" for a break, which a terminal would not show as a new line.
        Shown.replace(u'\r', u'\n');
        std::fprintf(stderr, "%s: %s\n", qPrintable(Title), qPrintable(Shown));
        // With no one to ask, the printout answers Ok to Ok and Cancel to OkCancel. It answers No
        // to both Yes/No choices, which is the declining answer.
        switch (Buttons) {
        case TMessageButtons::Ok:
            return TMessageAnswer::Ok;
        case TMessageButtons::OkCancel:
            return TMessageAnswer::Cancel;
        default:
            return TMessageAnswer::No;
        }
    }
};

TMessageSink* InstalledSink = nullptr;

} // namespace

void SetMessageSink(TMessageSink* Sink) {
    InstalledSink = Sink;
}

TMessageSink& MessageSink() {
    // Built on first use, so a sink is available even before any is installed.
    static TStderrMessageSink Fallback;
    return InstalledSink ? *InstalledSink : Fallback;
}

QString DefaultMessageTitle(TMessageKind Kind) {
    switch (Kind) {
    case TMessageKind::Error:
        return QStringLiteral("Error");
    case TMessageKind::Warning:
        return QStringLiteral("Warning");
    case TMessageKind::Information:
        return QStringLiteral("Information");
    case TMessageKind::Confirmation:
        return QStringLiteral("Confirm");
    }
    return QString();
}

TMessageAnswer ShowMessageBox(TMessageKind Kind, const QString& Text, const QString& Title,
                              TMessageButtons Buttons) {
    return MessageSink().Show(Kind, Title.isEmpty() ? DefaultMessageTitle(Kind) : Title, Text, Buttons);
}
