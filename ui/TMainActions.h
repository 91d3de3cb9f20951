#pragma once

#include <QObject>

class QAction;
class QToolButton;
class QWidget;

// The window's commands, and the tool bar of the first design that carries them:
// kept with its buttons, never shown.
class TMainActions : public QObject {
    Q_OBJECT
public:
    explicit TMainActions(QObject* Parent);

    // The hidden panel with the tool bar (pnlTop); tbDebug is shown in the debug mode.
    QWidget* CreateToolBar(QWidget* Parent);
    QToolButton* tbDebug = nullptr;

    QAction* actNews = nullptr;
    QAction* actDownload = nullptr;
    QAction* actChart = nullptr;
    QAction* actSettings = nullptr;
    QAction* actLoadData = nullptr;
    QAction* actCustom = nullptr;
    QAction* actVisitWebsite = nullptr;
    QAction* actFirmware = nullptr;
    QAction* actDebug = nullptr;
    QAction* actUpload = nullptr;

signals:
    // The tool bar's Export button.
    void btnExportClick();
};
