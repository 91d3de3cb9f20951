#pragma once

#include <QString>

// The status bar's panels, left to right.
enum class TStatusPanel {
    Connection, // the connection line
    Blank,      // always empty
    DataSpan,   // the span of the stored readings
    ChartNote,  // emptied at every chart update
};
inline constexpr int StatusPanelCount = 4;

// The status bar's panels as the pages see them: a page writes its own panel (the
// chart writes the span of the readings) without knowing the window.
class TStatusPanels {
public:
    virtual ~TStatusPanels() = default;
    virtual void SetStatusPanel(TStatusPanel Panel, const QString& Text) = 0;
};
