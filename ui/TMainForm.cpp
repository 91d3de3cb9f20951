#include "ui/TMainForm.h"

#include "app/TApplicationFolder.h"
#include "app/TProgramLogs.h"
#include "app/TShellLauncher.h"
#include "device/TMonitorState.h"
#include "ui/TDownloadLink.h"
#include "ui/TImageButton.h"
#include "ui/TLogMemo.h"

#include <QAction>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {
TMainForm* GMainForm = nullptr;
}

// The pictures live in this static library; the linker drops them unless asked for.
static void InitImages() {
    Q_INIT_RESOURCE(images);
}

TMainForm* MainForm() {
    return GMainForm;
}

TMainForm::TMainForm(TDownloadLink& Download, QWidget* Parent) : QMainWindow(Parent), FDownload(Download) {
    InitImages();
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tolvik Zelmo"));
    setWindowIcon(QIcon(QStringLiteral(":/images/AppIcon.svg")));
    QFont WindowFont;
    WindowFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    WindowFont.setPointSize(8);
    setFont(WindowFont);

    CreateActions();
    auto* Central = new QWidget(this);
    auto* Layout = new QVBoxLayout(Central);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->addWidget(CreateToolBar());
    Layout->addWidget(CreateBanner());
    CreatePages();
    Layout->addWidget(PagesMain, 1);
    setCentralWidget(Central);
    CreateStatusBar();

    resize(1041, 575);
    if (const QScreen* Screen = QGuiApplication::primaryScreen())
        move(Screen->availableGeometry().center() - rect().center());

    FCurrentIcon = imgNews;
    connect(&FDownload, &TDownloadLink::Progress, this, &TMainForm::DownloadProgress);
    connect(&FDownload, &TDownloadLink::Ended, this, &TMainForm::DownloadEnded);
    GMainForm = this;
}

TMainForm::~TMainForm() {
    if (GMainForm == this)
        GMainForm = nullptr;
}

void TMainForm::FormCreate(const TCommandLineMode& Mode) {
    FCurrentIcon = imgNews;                 // 1
    StatusLog().Clear();                    // 2
    InstallNewsMouseHook();                 // 3
    SetFirstChartDates();                   // 4
    PagesMain->tabBar()->setVisible(false); // 5
    if (Mode.HasArgument) {                 // 6
        if (Mode.Debug)
            tbDebug->setVisible(true);
        PagesMain->setCurrentWidget(TabDebug);
        actDebug->setVisible(true);
    }
    PagesMain->setCurrentWidget(tabNews); // 7
    UpdateDisplayBasic();                 // 8
    LoadDataInfo();                       // 9
    LoadAll();                            // 10
    InitialDateSetup();                   // 11
    UpdateChart();                        // 12
    LoadCustomisations();                 // 13
    if (Mode.Custom)                      // 14
        PagesMain->setCurrentWidget(tabBrisquay);
    SetNewsOfflineCaption();                             // 15
    AddStatusLine(StatusPanelText(0));                   // 16
    AddStatusLine(QStringLiteral("No data downloaded")); // 17
    OpenNews();                                          // 18
}

QString TMainForm::StatusPanelText(int Panel) const {
    return Panel >= 0 && Panel < 4 ? FStatusPanels[Panel]->text() : QString();
}

void TMainForm::UpdateDisplayBasic() {
    const QString Line = ConnectionLineText();
    actFirmware->setEnabled(MonitorFound());
    pnlFirmware->setVisible(MonitorFound());
    FStatusPanels[0]->setText(Line);
    AddDebug(Line);
    AddStatusLine(Line);
}

void TMainForm::UpdateIcons(TImageButton* Image) {
    if (Image) {
        Image->SetState(stDown);
        FCurrentIcon = Image;
    }
    for (TImageButton* Other : {imgNews, imgDownload, imgStatistics, imgSettings, imgDataInput, imgExport})
        if (Other != Image)
            Other->SetState(stDefault);
}

void TMainForm::imgNewsMouseLeave() {
    UpdateIcons(FCurrentIcon);
}

void TMainForm::ShowPage(TImageButton* Image, QWidget* Page) {
    UpdateIcons(Image);
    if (Page == tabLoadData)
        LoadDataInfo();
    PagesMain->setCurrentWidget(Page);
}

void TMainForm::actNewsExecute() {
    ShowPage(imgNews, tabNews);
}
void TMainForm::actDownloadExecute() {
    ShowPage(imgDownload, tabDownload);
}
void TMainForm::actChartExecute() {
    ShowPage(imgStatistics, tabChart);
}
void TMainForm::actSettingsExecute() {
    ShowPage(imgSettings, tabSettings);
}
void TMainForm::actLoadDataExecute() {
    ShowPage(imgDataInput, tabLoadData);
}
void TMainForm::actCustomExecute() {
    PagesMain->setCurrentWidget(tabBrisquay);
}

void TMainForm::actFirmwareExecute() { ShellOpen(ApplicationFolder() + QStringLiteral("firmware.exe")); }

void TMainForm::btnDownloadAutoClick() {
    prgDownload->setValue(0);
    prgDownload->setVisible(true);
    FDownload.StartDownload();
}

void TMainForm::DownloadProgress(int Block, int Blocks) {
    prgDownload->setVisible(true);
    prgDownload->setMaximum(Blocks);
    prgDownload->setValue(Block);
}

void TMainForm::DownloadEnded(bool Saved) {
    if (!Saved)
        prgDownload->setValue(0);
}

void TMainForm::SetTroubleshooterOpener(std::function<void()> Opener) {
    FTroubleshooterOpener = std::move(Opener);
    btnLaunchTroubleshooter->setEnabled(static_cast<bool>(FTroubleshooterOpener));
}

void TMainForm::btnLaunchTroubleshooterClick() {
    if (FTroubleshooterOpener)
        FTroubleshooterOpener();
}
