#include "ui/TMainForm.h"

#include "app/TApplicationFolder.h"
#include "app/TProgramLogs.h"
#include "app/TShellLauncher.h"
#include "data/TDownloadHistory.h"
#include "data/TLoadedHistory.h"
#include "device/TMonitorState.h"
#include "ui/TBanner.h"
#include "ui/TImageButton.h"
#include "ui/TWidgetHelpers.h"
#include "ui/pages/TDebugPage.h"
#include "ui/pages/TDownloadPage.h"
#include "ui/pages/TLoadDataPage.h"
#include "ui/pages/TNoticePage.h"
#include "ui/pages/TSettingsPage.h"

#include <QAction>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {
TMainForm* GMainForm = nullptr;
}

// The pictures live in this static library; the linker drops them unless asked for.
static void InitImages() { Q_INIT_RESOURCE(images); }

TMainForm* MainForm() { return GMainForm; }

TMainForm::TMainForm(TDownloadLink& Download, QWidget* Parent) : QMainWindow(Parent) {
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
    FBanner = new TBanner(Central);
    connect(FBanner, &TBanner::ButtonClicked, this, &TMainForm::BannerClicked);
    connect(FBanner, &TBanner::BrandClicked, actVisitWebsite, &QAction::trigger);
    Layout->addWidget(FBanner);
    CreatePages(Download);
    Layout->addWidget(PagesMain, 1);
    setCentralWidget(Central);
    CreateStatusBar();

    auto* DebugKey = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(DebugKey, &QShortcut::activated, this, &TMainForm::ShowDebugPage);

    resize(1041, 575);
    if (const QScreen* Screen = QGuiApplication::primaryScreen())
        move(Screen->availableGeometry().center() - rect().center());
    GMainForm = this;
}

TMainForm::~TMainForm() {
    if (GMainForm == this)
        GMainForm = nullptr;
}

void TMainForm::CreateActions() {
    const auto Make = [this](const char* Name, const QString& Caption, const QString& Hint) {
        auto* Action = new QAction(Caption, this);
        Action->setObjectName(QString::fromLatin1(Name));
        Action->setToolTip(Hint.isEmpty() ? Caption : Hint);
        return Action;
    };
    actNews = Make("actNews", QStringLiteral("News"), QString());
    actDownload = Make("actDownload", QStringLiteral("Download"), QStringLiteral("Download data from Tolvik Zelmo"));
    actChart = Make("actChart", QStringLiteral("Chart"), QString());
    actSettings = Make("actSettings", QStringLiteral("Settings"), QString());
    actLoadData = Make("actLoadData", QStringLiteral("Load Data"), QString());
    actCustom = Make("actCustom", QStringLiteral("Custom"), QString());
    actVisitWebsite = Make("actVisitWebsite", QStringLiteral("Visit Website"), QString());
    actFirmware = Make("actFirmware", QStringLiteral("Upgrade firmware"), QStringLiteral("Upload Firmware"));
    actDebug = Make("actDebug", QStringLiteral("Debug"), QString());
    actUpload = Make("actUpload", QStringLiteral("Upload"), QString());
    actDebug->setVisible(false);
    actFirmware->setIcon(SvgIcon(QStringLiteral(":/images/FirmwareButton.svg")));
    connect(actNews, &QAction::triggered, this, &TMainForm::actNewsExecute);
    connect(actDownload, &QAction::triggered, this, &TMainForm::actDownloadExecute);
    connect(actChart, &QAction::triggered, this, &TMainForm::actChartExecute);
    connect(actSettings, &QAction::triggered, this, &TMainForm::actSettingsExecute);
    connect(actLoadData, &QAction::triggered, this, &TMainForm::actLoadDataExecute);
    connect(actCustom, &QAction::triggered, this, &TMainForm::actCustomExecute);
    connect(actFirmware, &QAction::triggered, this, &TMainForm::actFirmwareExecute);
}

// The tool bar of the first design: kept with its commands, never shown.
QWidget* TMainForm::CreateToolBar() {
    auto* pnlTop = Named(new QWidget(this), QStringLiteral("pnlTop"));
    auto* TopLayout = new QHBoxLayout(pnlTop);
    auto* tbMain = Named(new QWidget(pnlTop), QStringLiteral("tbMain"));
    TopLayout->addWidget(tbMain);
    auto* Bar = new QHBoxLayout(tbMain);
    const auto Button = [tbMain, Bar](const char* Name, QAction* Action) {
        auto* Tool = Named(new QToolButton(tbMain), QString::fromLatin1(Name));
        Tool->setFixedSize(90, 84);
        Tool->setIconSize(QSize(64, 64));
        Tool->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        if (Action)
            Tool->setDefaultAction(Action);
        Bar->addWidget(Tool);
        return Tool;
    };
    Button("tbNews", actNews);
    Button("tbDownload", actDownload);
    Button("tbChart", actChart);
    Button("tbSettings", actSettings);
    Button("tbLoadData", actLoadData);
    Bar->addSpacing(8);
    Button("tbVisitWebsite", actVisitWebsite);
    Bar->addSpacing(8);
    Button("tbUpgradeFirmware", actFirmware);
    Button("btnExport", nullptr)->setText(QStringLiteral("Export"));
    Button("tbCustom", actCustom)->setVisible(false);
    tbDebug = Button("tbDebug", actDebug);
    tbDebug->setVisible(false);
    Button("tbUpload", actUpload)->setVisible(false);
    pnlTop->setVisible(false);
    return pnlTop;
}

void TMainForm::CreatePages(TDownloadLink& Download) {
    PagesMain = Named(new QTabWidget(this), QStringLiteral("PagesMain"));
    PagesMain->setDocumentMode(true);
    FNewsPage = new TNoticePage(
        QStringLiteral("tabNews"), QStringLiteral("Welcome to Tolvik Zelmo"),
        QStringLiteral("News about your Tolvik Zelmo appears on this page.\n\n"
                       "Download reads the monitor's memory, Chart shows your oil use, "
                       "Settings shows how your monitor is set up, Load Data lists the "
                       "downloads stored on this PC and Export saves your readings as text."));
    FChartPage = new TNoticePage(QStringLiteral("tabChart"), QStringLiteral("Chart"),
                                 QStringLiteral("The chart of your oil use and room temperature appears on this page."));
    FSettingsPage = new TSettingsPage(*actFirmware);
    FDownloadPage = new TDownloadPage(Download, actDownload->toolTip());
    FLoadDataPage = new TLoadDataPage([] { return DownloadHistory().LoadDataInfo(DataFolder()); });
    connect(FLoadDataPage, &TLoadDataPage::ApplyRequested, this, &TMainForm::btnLoadApplyClick);
    FBrandPage = new TNoticePage(QStringLiteral("tabBrisquay"), QStringLiteral("Customise"),
                                 QStringLiteral("The window title, web site and news address of this copy of the "
                                                "program are set on this page."));
    FDebugPage = new TDebugPage;
    PagesMain->addTab(FNewsPage, QStringLiteral("News"));
    PagesMain->addTab(FChartPage, QStringLiteral("Chart"));
    PagesMain->addTab(FSettingsPage, QStringLiteral("Settings"));
    PagesMain->addTab(FDownloadPage, QStringLiteral("Download"));
    PagesMain->addTab(FLoadDataPage, QStringLiteral("Load Data"));
    PagesMain->addTab(FBrandPage, QStringLiteral("Customise"));
    PagesMain->addTab(FDebugPage, QStringLiteral("Debug"));
}

void TMainForm::CreateStatusBar() {
    auto* StatusBar1 = Named(new QStatusBar(this), QStringLiteral("StatusBar1"));
    const int Widths[4] = {150, 100, 350, 50};
    for (int Panel = 0; Panel < 4; ++Panel) {
        auto* Label = Named(new QLabel(StatusBar1), QStringLiteral("StatusPanel%1").arg(Panel));
        Label->setMinimumWidth(Widths[Panel]);
        StatusBar1->addWidget(Label);
        FStatusPanels[Panel] = Label;
    }
    setStatusBar(StatusBar1);
}

void TMainForm::FormCreate(const TCommandLineMode& Mode) {
    FBanner->SetCurrentIcon(FBanner->Button(TBanner::News)); // 1
    StatusLog().Clear();                                     // 2
    InstallNewsMouseHook();                                  // 3
    SetFirstChartDates();                                    // 4
    PagesMain->tabBar()->setVisible(false);                  // 5
    if (Mode.HasArgument) {                                  // 6
        if (Mode.Debug)
            tbDebug->setVisible(true);
        PagesMain->setCurrentWidget(FDebugPage);
        actDebug->setVisible(true);
    }
    FDebugMode = Mode.Debug;
    PagesMain->setCurrentWidget(FNewsPage); // 7
    UpdateDisplayBasic();                   // 8
    LoadDataInfo();                         // 9
    LoadAll();                              // 10
    InitialDateSetup();                     // 11
    UpdateChart();                          // 12
    LoadCustomisations();                   // 13
    if (Mode.Custom)                        // 14
        PagesMain->setCurrentWidget(FBrandPage);
    SetNewsOfflineCaption();                             // 15
    AddStatusLine(StatusPanelText(0));                   // 16
    AddStatusLine(QStringLiteral("No data downloaded")); // 17
    OpenNews();                                          // 18
}

QString TMainForm::StatusPanelText(int Panel) const {
    return Panel >= 0 && Panel < 4 ? FStatusPanels[Panel]->text() : QString();
}

void TMainForm::SetStatusPanel(int Panel, const QString& Text) {
    if (Panel >= 0 && Panel < 4)
        FStatusPanels[Panel]->setText(Text);
}

bool TMainForm::event(QEvent* Event) {
    if (Event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(Event);
}

void TMainForm::UpdateDisplayBasic() {
    const QString Line = ConnectionLineText();
    actFirmware->setEnabled(MonitorFound());
    FSettingsPage->SetFirmwareShown(MonitorFound());
    FStatusPanels[0]->setText(Line);
    AddDebug(Line);
    AddStatusLine(Line);
}

void TMainForm::UpdateIcons(TImageButton* Image) { FBanner->UpdateIcons(Image); }

TImageButton* TMainForm::CurrentIcon() const { return FBanner->CurrentIcon(); }

void TMainForm::BannerClicked(int Which) {
    switch (Which) {
    case TBanner::News:
        actNewsExecute();
        break;
    case TBanner::Download:
        actDownloadExecute();
        break;
    case TBanner::Statistics:
        actChartExecute();
        break;
    case TBanner::Settings:
        actSettingsExecute();
        break;
    case TBanner::DataInput:
        actLoadDataExecute();
        break;
    default:
        break;
    }
}

void TMainForm::ShowPage(TImageButton* Image, QWidget* Page) {
    UpdateIcons(Image);
    if (Page == FLoadDataPage)
        LoadDataInfo();
    PagesMain->setCurrentWidget(Page);
}

void TMainForm::actNewsExecute() { ShowPage(FBanner->Button(TBanner::News), FNewsPage); }
void TMainForm::actDownloadExecute() { ShowPage(FBanner->Button(TBanner::Download), FDownloadPage); }
void TMainForm::actChartExecute() { ShowPage(FBanner->Button(TBanner::Statistics), FChartPage); }
void TMainForm::actSettingsExecute() { ShowPage(FBanner->Button(TBanner::Settings), FSettingsPage); }
void TMainForm::actLoadDataExecute() { ShowPage(FBanner->Button(TBanner::DataInput), FLoadDataPage); }
void TMainForm::actCustomExecute() { PagesMain->setCurrentWidget(FBrandPage); }

// Support staff watch the debug log live; nothing happens outside the debug mode.
void TMainForm::ShowDebugPage() {
    if (FDebugMode)
        PagesMain->setCurrentWidget(FDebugPage);
}

void TMainForm::actFirmwareExecute() { ShellOpen(ApplicationFolder() + QStringLiteral("firmware.exe")); }

void TMainForm::SetTroubleshooterOpener(std::function<void()> Opener) {
    FDownloadPage->SetTroubleshooterOpener(std::move(Opener));
}

void TMainForm::LoadDataInfo() { FLoadDataPage->LoadDataInfo(); }

const QStringList& TMainForm::DownloadFileList() const { return DownloadHistory().DownloadFileList(); }

double TMainForm::ShownFuelCost() const { return ShownValues().ShownFuelCost; }

void TMainForm::LoadAll() { RebuildHistory(); }

TLoadedHistory TMainForm::RebuildHistory() {
    const TLoadedHistory History = LoadHistory(DownloadHistory(), FLoadDataPage->Ticked());
    FSettingsPage->SetSettingsLines(History.SettingsLines);
    ShownValues() = History.Shown;
    if (History.HasTankVolume)
        FLeftAxis.SetFixed(0, History.TankVolume);
    else
        FLeftAxis = TAxisBounds();
    return History;
}

// Applies the list as the user sees it: a file added meanwhile joins at the next visit.
void TMainForm::btnLoadApplyClick() {
    const TLoadedHistory History = RebuildHistory();
    InitialDateSetup();
    UpdateChart();
    AddStatusLine(LoadedHistoryText(History));
}
