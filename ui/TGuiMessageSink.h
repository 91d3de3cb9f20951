#pragma once

#include "app/TMessageBox.h"

// The program's texts break lines with "\r" (and some with "\r\n"); a message box
// wants "\n".
QString MessageBoxText(const QString& Text);

// Shows the program's message boxes as real modal boxes over the active window.
class TGuiMessageSink : public TMessageSink {
public:
    TMessageAnswer Show(TMessageKind Kind, const QString& Title, const QString& Text,
                        TMessageButtons Buttons) override;
};
