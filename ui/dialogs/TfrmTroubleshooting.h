#pragma once

#include "ui/dialogs/TMonitorLink.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TCheckResultsView;
class TConnectionCheck;

// Helps a user whose monitor is not found or will not download: advice by whether it
// was found, the driver installer, detection again, a forced port with its line
// settings, a step-by-step connection check and a support report.
class TfrmTroubleshooting : public QDialog {
    Q_OBJECT
public:
    TfrmTroubleshooting(TTroubleshootingContext& Context, QWidget* Owner = nullptr);
    ~TfrmTroubleshooting() override;

    void PopulateSerialPorts();

public slots:
    void btnReinstalldriversClick();
    void btnRedectTolvikClick();
    void btnApplyClick();
    void btnCloseClick();
    void btnCheckConnectionClick();
    void btnSaveReportClick();

private:
    // Building the dialog (TfrmTroubleshootingLayout.cpp).
    void CreateControls();
    QWidget* CreateNoConnectionPage();
    QWidget* CreateConnectionPage();
    QWidget* CreateCheckPanel(QWidget* Page, int Index);
    QFrame* CreatePortPanel();
    QFrame* CreateButtonPanel();

    void FormCreate();
    // ConnectMonitor and the window's UpdateDisplayBasic, once: a changed outcome has
    // already been shown by the window's own listener. False when detection failed.
    bool Reconnect(bool UpdateDisplay);
    void ShowCheckSteps();
    // The port or a line setting changed: earlier results no longer apply.
    void SettingsEdited();

    TTroubleshootingContext& FContext;
    TConnectionCheck* FCheck = nullptr;

    QTabWidget* PageControl1 = nullptr;
    QWidget* tabNoConnection = nullptr;
    QWidget* TabSheet2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QToolButton* btnReinstalldrivers = nullptr;
    QLabel* Label7 = nullptr;
    QToolButton* btnRedectTolvik = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* btnCheckConnection[2] = {};
    TCheckResultsView* memCheckResults[2] = {};
    QFrame* Panel2 = nullptr;
    QCheckBox* chkForceSerial = nullptr;
    QComboBox* cmbSerialPort = nullptr;
    QLabel* lblPortError = nullptr;
    QComboBox* cmbBaud = nullptr;
    QComboBox* cmbDatabits = nullptr;
    QComboBox* cmbParity = nullptr;
    QComboBox* cmbStopBits = nullptr;
    QPushButton* btnApply = nullptr;
    QFrame* Panel1 = nullptr;
    QToolButton* btnSaveReport = nullptr;
    QToolButton* btnClose = nullptr;
};

// What the Troubleshooting button runs: creates the dialog over Owner, shows it
// modally and frees it when it closes, also when an error leaves it.
void LaunchTroubleshooter(TTroubleshootingContext& Context, QWidget* Owner);

// Asks where to save the support report (the save-dialog seam, in the user's documents)
// and writes it whole; a box names the file saved, or the file that could not be
// written. False when nothing was saved.
bool SaveSupportReport(const QString& Text);

// The driver download page of the bridge chip's maker, opened when no installer lies
// beside the program.
QString DriverDownloadPage();
