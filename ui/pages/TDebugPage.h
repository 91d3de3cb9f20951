#pragma once

#include <QWidget>

// The debug page: the support log, shown only in the debug start mode.
class TDebugPage : public QWidget {
    Q_OBJECT
public:
    explicit TDebugPage(QWidget* Parent = nullptr);
};
