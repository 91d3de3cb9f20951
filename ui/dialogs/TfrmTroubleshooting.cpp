#include "ui/dialogs/TfrmTroubleshooting.h"

#include "app/TFilePlaces.h"
#include "app/TFileProblem.h"
#include "app/TMessageBox.h"
#include "app/TShellLauncher.h"
#include "app/TUnhandledError.h"
#include "device/TMonitorState.h"
#include "device/TPortSettingsFile.h"
#include "device/TSupportReport.h"
#include "ui/dialogs/TCheckResultsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <exception>
#include <memory>

QString DriverDownloadPage() {
    return QStringLiteral("https://www.silabs.com/developers/usb-to-uart-bridge-vcp-drivers");
}

TfrmTroubleshooting::TfrmTroubleshooting(TTroubleshootingContext& Context, QWidget* Owner)
    : QDialog(Owner), FContext(Context),
      FCheck(new TConnectionCheck(Context.Catalog, Context.NewTransport, this)) {
    CreateControls();
    connect(FCheck, &TConnectionCheck::StepDone, this, &TfrmTroubleshooting::ShowCheckSteps);
    connect(FCheck, &TConnectionCheck::Finished, this, &TfrmTroubleshooting::ShowCheckSteps);
    FormCreate();
}

TfrmTroubleshooting::~TfrmTroubleshooting() = default;

void TfrmTroubleshooting::FormCreate() {
    PageControl1->tabBar()->setVisible(false);                                    // 1
    PageControl1->setCurrentWidget(MonitorFound() ? TabSheet2 : tabNoConnection); // 2
    PopulateSerialPorts();                                                        // 3
    const TMemIni Config = ReadIniFile(ConfigFile().ReadPath());
    // A forced device path (a Linux terminal the port list does not show) counts as
    // present when it exists, as it does for the port discovery.
    const QString Stored = Config.ReadString(QStringLiteral("General"), QStringLiteral("Port"));
    if (!Stored.isEmpty() && cmbSerialPort->findText(Stored, Qt::MatchFixedString) < 0 &&
        FContext.Catalog.IsTerminalDevice(Stored)) {
        cmbSerialPort->addItem(Stored);
        cmbSerialPort->setCurrentIndex(-1);
    }
    QStringList Listed;
    for (int I = 0; I < cmbSerialPort->count(); ++I)
        Listed << cmbSerialPort->itemText(I);
    const TPortSettingsChoice Choice = InitialPortChoice(Config, Listed); // 4-6
    if (!Choice.MissingPort.isEmpty()) {
        lblPortError->setText(PortErrorText(Choice.MissingPort));
        lblPortError->setVisible(true);
    }
    if (!Choice.Forced)
        return;
    cmbSerialPort->setCurrentIndex(cmbSerialPort->findText(Choice.Port, Qt::MatchFixedString));
    cmbBaud->setCurrentIndex(Choice.Baud);
    cmbDatabits->setCurrentIndex(Choice.Databits);
    cmbParity->setCurrentIndex(Choice.Parity);
    cmbStopBits->setCurrentIndex(Choice.StopBits);
    chkForceSerial->setChecked(true);
}

void TfrmTroubleshooting::PopulateSerialPorts() {
    cmbSerialPort->clear();
    cmbSerialPort->addItems(FContext.Monitor.GetAllSerialPorts());
    cmbSerialPort->setCurrentIndex(-1);
}

void TfrmTroubleshooting::btnReinstalldriversClick() {
    const QString Installer = DriverInstallerFileName();
    ShellOpen(QFileInfo::exists(Installer) ? Installer : DriverDownloadPage());
}

bool TfrmTroubleshooting::Reconnect(bool UpdateDisplay) {
    bool Announced = false;
    const QMetaObject::Connection Listener =
        connect(&MonitorState(), &TMonitorState::Changed, this, [&Announced] { Announced = true; });
    try {
        FContext.Monitor.ConnectMonitor();
    } catch (...) {
        disconnect(Listener);
        ReportUnhandledError(std::current_exception());
        return false;
    }
    disconnect(Listener);
    if (UpdateDisplay && !Announced && FContext.UpdateDisplayBasic)
        FContext.UpdateDisplayBasic();
    return true;
}

void TfrmTroubleshooting::btnRedectTolvikClick() {
    if (!Reconnect(false))
        return;
    if (MonitorFound())
        ShowMessageBox(TMessageKind::Information,
                       QStringLiteral("Your Tolvik Zelmo has now been detected.\r\rYou can now close this "
                                      "troubleshooter and download data."));
    else
        ShowMessageBox(TMessageKind::Warning,
                       QStringLiteral("Unfortunately the Tolvik Zelmo could still not be "
                                      "found.\r\rTry connecting it to another USB port."));
}

void TfrmTroubleshooting::btnApplyClick() {
    const QString PortText = chkForceSerial->isChecked() ? cmbSerialPort->currentText() : QString();
    const TKeptFile File = ConfigFile();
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
    if (chkForceSerial->isChecked() && !cmbSerialPort->currentText().isEmpty()) {
        Target.ChosenPort = cmbSerialPort->currentText();
        Target.ChosenSettings.BaudRate = BaudRateFromIndex(cmbBaud->currentIndex());
        Target.ChosenSettings.DataBits = DataBitsFromIndex(cmbDatabits->currentIndex());
        Target.ChosenSettings.Parity = ParityFromIndex(cmbParity->currentIndex());
        Target.ChosenSettings.StopBits = StopBitsFromIndex(cmbStopBits->currentIndex());
    }
    if (MonitorFound())
        Target.DetectedPort = MonitorPort();
    for (QPushButton* Button : btnCheckConnection)
        Button->setEnabled(false);
    FCheck->Start(Target);
    ShowCheckSteps();
}

void TfrmTroubleshooting::ShowCheckSteps() {
    for (TCheckResultsView* View : memCheckResults)
        View->ShowSteps(FCheck->Steps(), FCheck->Running());
    for (QPushButton* Button : btnCheckConnection)
        Button->setEnabled(!FCheck->Running());
}

void TfrmTroubleshooting::btnSaveReportClick() {
    const TSupportReport Report =
        CollectSupportReport(FContext.ProgramVersion, FContext.Catalog, FContext.Trace, FCheck->Steps());
    SaveSupportReport(SupportReportText(Report));
}

void LaunchTroubleshooter(TTroubleshootingContext& Context, QWidget* Owner) {
    const std::unique_ptr<TfrmTroubleshooting> Dialog = std::make_unique<TfrmTroubleshooting>(Context, Owner);
    Dialog->exec();
}
