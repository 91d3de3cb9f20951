/*
 * Runs the troubleshooting dialog. It picks the advice page from whether the monitor was found,
 * fills the port list from the monitor and the saved port settings, and wires the buttons to
 * driver help, detection again, saving a forced port, a connection check and a support report. A
 * TConnectionCheck owned by the dialog reports progress through StepDone and Finished.
 * ShowCheckSteps copies those steps into both results views and keeps the port-using buttons
 * disabled while the check runs. Editing the port or a line setting afterwards discards the old
 * results, and the free functions save the report and launch the dialog modally.
 */
#include "ui/dialogs/TfrmTroubleshooting.h"

#include "app/TDateTimeText.h"
#include "app/TFileDialog.h"
#include "app/TFilePlaces.h"
#include "app/TFileProblem.h"
#include "app/TMessageBox.h"
#include "app/TSafeFile.h"
#include "app/TShellLauncher.h"
#include "app/TUnhandledError.h"
#include "device/TMonitorState.h"
#include "device/TPortDiscovery.h"
#include "device/TPortSettingsFile.h"
#include "device/TSupportReport.h"
#include "ui/dialogs/TCheckResultsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <exception>
#include <memory>

QString DriverDownloadPage() {
    return QStringLiteral("https://www.silabs.com/developers/usb-to-uart-bridge-vcp-drivers");
}

TfrmTroubleshooting::TfrmTroubleshooting(TTroubleshootingContext& Context, QWidget* Owner)
    : QDialog(Owner), FContext(Context),
      FCheck(new TConnectionCheck(Context.Catalog, Context.NewTransport, this)) {
    CreateControls();
    // Both signals run the same refresh, so each step and the end redraw the results and re-enable
    // the buttons once Running turns false.
    connect(FCheck, &TConnectionCheck::StepDone, this, &TfrmTroubleshooting::ShowCheckSteps);
    connect(FCheck, &TConnectionCheck::Finished, this, &TfrmTroubleshooting::ShowCheckSteps);
    FormCreate();
    // These connections are made after FormCreate, so the indexes it sets from the saved settings
    // do not count as edits and never reach SettingsEdited.
    for (QComboBox* List : {cmbSerialPort, cmbBaud, cmbDatabits, cmbParity, cmbStopBits})
        connect(List, &QComboBox::currentIndexChanged, this, &TfrmTroubleshooting::SettingsEdited);
    connect(chkForceSerial, &QCheckBox::toggled, this, &TfrmTroubleshooting::SettingsEdited);
}

TfrmTroubleshooting::~TfrmTroubleshooting() = default;

void TfrmTroubleshooting::FormCreate() {
    PageControl1->tabBar()->setVisible(false);                                            // 1
    // With the tab bar hidden, only this line picks the page: TabSheet2 when the state reports a
    // found device, tabNoConnection otherwise.
    PageControl1->setCurrentWidget(FContext.State.Found() ? TabSheet2 : tabNoConnection); // 2
    PopulateSerialPorts();                                                                // 3
    QStringList Listed;
    for (int I = 0; I < cmbSerialPort->count(); ++I)
        Listed << cmbSerialPort->itemText(I);
    const TPortListChoice List =
        ChoosePortInList(ReadIniFile(FContext.SettingsFile().ReadPath()), Listed, FContext.Catalog); // 4-6
    // Only entries past the first Listed.size() are appended, so List.Ports is taken to begin with
    // the ports already shown; with 3 ports listed and 4 returned, just the fourth is added.
    cmbSerialPort->addItems(List.Ports.mid(Listed.size()));
    // Nothing is selected unless the saved settings force a port; an unforced choice leaves the
    // list blank and the line settings at the defaults from CreatePortPanel.
    cmbSerialPort->setCurrentIndex(-1);
    const TPortSettingsChoice& Choice = List.Choice;
    if (!Choice.MissingPort.isEmpty()) {
        lblPortError->setText(PortErrorText(Choice.MissingPort));
        lblPortError->setVisible(true);
    }
    if (!Choice.Forced)
        return;
    // PortIndex and the four setting values are used directly as list indexes, so they follow the
    // item order of the lists built in CreatePortPanel, e.g. parity 2 is None.
    cmbSerialPort->setCurrentIndex(List.PortIndex);
    cmbBaud->setCurrentIndex(Choice.Baud);
    cmbDatabits->setCurrentIndex(Choice.Databits);
    cmbParity->setCurrentIndex(Choice.Parity);
    cmbStopBits->setCurrentIndex(Choice.StopBits);
    chkForceSerial->setChecked(true);
}

void TfrmTroubleshooting::PopulateSerialPorts() {
    // Clearing first makes a second call replace the list instead of doubling it.
    cmbSerialPort->clear();
    cmbSerialPort->addItems(FContext.Monitor.GetAllSerialPorts());
    cmbSerialPort->setCurrentIndex(-1);
}

void TfrmTroubleshooting::btnReinstalldriversClick() {
    const QString Installer = DriverInstallerFileName();
    // A local installer wins; the download page opens only when that file is absent.
    ShellOpen(QFileInfo::exists(Installer) ? Installer : DriverDownloadPage());
}

bool TfrmTroubleshooting::Reconnect(bool UpdateDisplay) {
    bool Announced = false;
    // The lambda holds a reference to the local Announced, so the connection is dropped on both
    // the failing and the succeeding path before the function returns.
    const QMetaObject::Connection Listener =
        connect(&FContext.State, &TMonitorState::Changed, this, [&Announced] { Announced = true; });
    try {
        FContext.Monitor.ConnectMonitor();
    } catch (...) {
        disconnect(Listener);
        ReportUnhandledError(std::current_exception());
        return false;
    }
    disconnect(Listener);
    // If State emitted Changed during ConnectMonitor, the window's own listener has already
    // redrawn, so UpdateDisplayBasic runs only when nothing was announced and a callback is set.
    if (UpdateDisplay && !Announced && FContext.UpdateDisplayBasic)
        FContext.UpdateDisplayBasic();
    return true;
}

void TfrmTroubleshooting::btnRedectTolvikClick() {
    // A failed detection was already reported by Reconnect, so no second box follows.
    if (FCheck->Running() || !Reconnect(false))
        return; // the check holds the port: the button is disabled meanwhile
    if (FContext.State.Found())
        ShowMessageBox(TMessageKind::Information,
                       QStringLiteral("Your Tolvik Zelmo has now been detected.\r\rYou can now close this "
                                      "troubleshooter and download data."));
    else
        ShowMessageBox(TMessageKind::Warning,
                       QStringLiteral("Unfortunately the Tolvik Zelmo could still not be "
                                      "found.\r\rTry connecting it to another USB port."));
}

void TfrmTroubleshooting::btnApplyClick() {
    if (FCheck->Running())
        return; // the check holds the port: the button is disabled meanwhile
    // An unticked box passes an empty port text whatever the list shows; the four line indexes are
    // always passed.
    const QString PortText = chkForceSerial->isChecked() ? cmbSerialPort->currentText() : QString();
    const TKeptFile File = FContext.SettingsFile();
    const TMemIni Config =
        WithPortChoice(ReadIniFile(File.ReadPath()), PortText, cmbBaud->currentIndex(),
                       cmbDatabits->currentIndex(), cmbParity->currentIndex(), cmbStopBits->currentIndex());
    QString Problem;
    if (!WriteIniFile(Config, File.PrepareWrite(), &Problem)) {
        // Detection would read the old settings: nothing more happens.
        ShowMessageBox(TMessageKind::Error,
                       NotSavedMessage(File.WritePath(), Problem) +
                           QStringLiteral("\r\rThe port settings could not be saved in\r%1\r\rCheck that the "
                                          "folder is not read-only and that no other program has the file "
                                          "open, then press Apply again.")
                               .arg(File.WritePath()));
        return;
    }
    // Detection runs only after the file was written, so it reads the new choice.
    Reconnect(true);
}

void TfrmTroubleshooting::btnCloseClick() {
    reject();
}

void TfrmTroubleshooting::btnCheckConnectionClick() {
    if (FCheck->Running())
        return;
    if (FContext.Monitor.Downloading()) {
        ShowMessageBox(TMessageKind::Information, QStringLiteral("A download is using the port right now.\r\r"
                                                                 "Check the connection once it has ended."));
        return;
    }
    // Our own port stays open after a download; the check needs it free.
    FContext.Monitor.ReleasePort();
    TCheckTarget Target;
    // The chosen port and its line settings enter the target only when the box is ticked and a
    // port is shown.
    if (chkForceSerial->isChecked() && !cmbSerialPort->currentText().isEmpty()) {
        Target.ChosenPort = cmbSerialPort->currentText();
        Target.ChosenSettings.BaudRate = BaudRateFromIndex(cmbBaud->currentIndex());
        Target.ChosenSettings.DataBits = DataBitsFromIndex(cmbDatabits->currentIndex());
        Target.ChosenSettings.Parity = ParityFromIndex(cmbParity->currentIndex());
        Target.ChosenSettings.StopBits = StopBitsFromIndex(cmbStopBits->currentIndex());
    }
    // The detected port is added independently, so a target may carry a chosen port, a detected
    // port, both or neither.
    if (FContext.State.Found())
        Target.DetectedPort = FContext.State.Port();
    for (QPushButton* Button : btnCheckConnection)
        Button->setEnabled(false);
    FCheck->Start(Target);
    // Called directly so the views show the starting steps and the buttons match Running before
    // the first StepDone arrives.
    ShowCheckSteps();
}

void TfrmTroubleshooting::ShowCheckSteps() {
    const bool Running = FCheck->Running();
    // Each page has its own results view; both get the same steps, so either page shows the
    // current state.
    for (TCheckResultsView* View : memCheckResults)
        View->ShowSteps(FCheck->Steps(), Running);
    // Detection would find the port held by the check and report a false problem.
    for (QPushButton* Button : btnCheckConnection)
        Button->setEnabled(!Running);
    btnApply->setEnabled(!Running);
    btnRedectTolvik->setEnabled(!Running);
}

void TfrmTroubleshooting::SettingsEdited() {
    // The results describe the port and settings as they were at the check.
    if (FCheck->Running() || FCheck->Steps().isEmpty())
        return;
    FCheck->Forget();
    ShowCheckSteps();
}

void TfrmTroubleshooting::btnSaveReportClick() {
    TSupportReport Report = CollectSupportReport(FContext.ProgramVersion, FContext.Catalog, FContext.State,
                                                 FContext.Trace, FCheck->Steps());
    if (FContext.LossAlertLines)
        Report.LossAlertLines = FContext.LossAlertLines();
    SaveSupportReport(SupportReportText(Report));
}

bool SaveSupportReport(const QString& Text) {
    // The save dialog is built from the documents folder and the current time; a cancelled dialog
    // gives no answer and false.
    const std::optional<TSaveFileAnswer> Answer = AskSaveFileName(SupportReportSaveRequest(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), TClock::Now()));
    if (!Answer)
        return false;
    QString Error;
    // The text is written as UTF-8; on failure the box shows both the path and the error text.
    if (!WriteFileSafely(Answer->Path, Text.toUtf8(), &Error)) {
        ShowMessageBox(
            TMessageKind::Error,
            QStringLiteral("The support report could not be saved as\r%1\r\r%2").arg(Answer->Path, Error));
        return false;
    }
    ShowMessageBox(TMessageKind::Information,
                   QStringLiteral("The support report was saved as\r%1\r\rSend this file to support.")
                       .arg(QDir::toNativeSeparators(Answer->Path)));
    return true;
}

void LaunchTroubleshooter(TTroubleshootingContext& Context, QWidget* Owner) {
    // unique_ptr deletes the dialog when exec returns or when an exception leaves it.
    const std::unique_ptr<TfrmTroubleshooting> Dialog = std::make_unique<TfrmTroubleshooting>(Context, Owner);
    Dialog->exec();
}
