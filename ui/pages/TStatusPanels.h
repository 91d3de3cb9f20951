#pragma once

#include <QString>

// The status bar's panels as the pages see them: a page writes its own panel (the
// chart writes the span of the readings into panel 2) without knowing the window.
class TStatusPanels {
public:
    virtual ~TStatusPanels() = default;
    virtual void SetStatusPanel(int Panel, const QString& Text) = 0;
};
