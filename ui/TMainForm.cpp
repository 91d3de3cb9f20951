/*
 * Builds and runs the program's main window: actions and a hidden tool bar, the banner, the notice
 * bar, a tab widget of pages with its tab bar hidden, and a four-panel status bar. Banner clicks
 * and actions lead to ShowPage, which sets the banner icon and switches the page. Start-up comes
 * in two halves: FormCreateBeforeShow prepares the display, and FormCreateAfterShow loads the
 * history, either at once or after the first paint. The loaded history in FHistory and FShown
 * feeds the chart, the outlook, the reminders and the export, and a joined download rebuilds it.
 */
#include "ui/TMainForm.h"

#include "app/TDateTimeText.h"
#include "app/TFilePlaces.h"
#include "app/TProgramLogs.h"
#include "app/TShellLauncher.h"
#include "app/TUnhandledError.h"
#include "data/TBrand.h"
#include "data/TChartReadings.h"
#include "data/TDownloadHistory.h"
#include "data/TLoadedHistory.h"
#include "data/TMonitorSettings.h"
#include "data/TOutlookReadings.h"
#include "data/TOutlookSettings.h"
#include "data/TReminders.h"
#include "device/TMonitorState.h"
#include "device/TMonitorWatch.h"
#include "ui/TBanner.h"
#include "ui/TMainActions.h"
#include "ui/TTrayNotifier.h"
#include "ui/dialogs/TShowExportWizard.h"
#include "ui/pages/TBrandPage.h"
#include "ui/pages/TChartPage.h"
#include "ui/pages/TDebugPage.h"
#include "ui/pages/TDownloadLink.h"
#include "ui/pages/TDownloadPage.h"
#include "ui/pages/TLoadDataPage.h"
#include "ui/pages/TMonitorOptions.h"
#include "ui/pages/TNewsPage.h"
#include "ui/pages/TNewsView.h"
#include "ui/pages/TOutlookPanel.h"
#include "ui/pages/TSettingsPage.h"
#include "ui/widgets/TImageButton.h"
#include "ui/widgets/TNoticeBar.h"
#include "ui/widgets/TWidgetHelpers.h"

#include <QAction>
#include <QBoxLayout>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <utility>

namespace {
// The window that MainForm() returns. It is set last in the constructor and cleared by the
// destructor only while it still points here.
TMainForm* GMainForm = nullptr;
}

// The pictures live in this static library; the linker drops them unless asked for.
static void InitImages() {
    Q_INIT_RESOURCE(images);
}

TMainForm* MainForm() {
    return GMainForm;
}

// FWasFound starts from the state at construction, so the first Changed signal is compared against
// it.
TMainForm::TMainForm(TDownloadLink& Download, TDownloadHistory& History, TShownValues& Shown,
                     TMonitorState& State, std::unique_ptr<TNewsView> NewsView, QWidget* Parent)
    : QMainWindow(Parent), FDownload(Download), FState(State), FHistory(History), FShown(Shown),
      FWasFound(State.Found()) {
    // Must run before the first ":/images/" path is used, which is the window icon below.
    InitImages();
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tolvik Zelmo"));
    setWindowIcon(QIcon(QStringLiteral(":/images/AppIcon.svg")));
    QFont WindowFont;
    // The first of these families that the system has is used.
    WindowFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    WindowFont.setPointSize(8);
    setFont(WindowFont);

    // The actions come first because the tool bar and the settings and download pages are built
    // from them.
    FActions = new TMainActions(this);
    ConnectActions();
    connect(FActions, &TMainActions::btnExportClick, this, &TMainForm::imgExportClick);
    auto* Central = new QWidget(this);
    auto* Layout = new QVBoxLayout(Central);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->addWidget(FActions->CreateToolBar(Central));
    FBanner = new TBanner(Central);
    connect(FBanner, &TBanner::ButtonClicked, this, &TMainForm::BannerClicked);
    // The brand's area triggers the same action as Visit Website, which the brand page handles.
    connect(FBanner, &TBanner::BrandClicked, FActions->actVisitWebsite, &QAction::trigger);
    Layout->addWidget(FBanner);
    FNoticeBar = new TNoticeBar(Central);
    connect(FNoticeBar, &TNoticeBar::DownloadRequested, this, &TMainForm::StartJoinedDownload);
    Layout->addWidget(FNoticeBar);
    // CreatePages makes PagesMain, so it must run before the tab widget is added to the layout.
    CreatePages(Download, std::move(NewsView));
    Layout->addWidget(PagesMain, 1);
    setCentralWidget(Central);
    CreateStatusBar();

    auto* DebugKey = new QShortcut(QKeySequence(Qt::Key_F12), this);
    // Active anywhere in this window, whichever page has the focus.
    connect(DebugKey, &QShortcut::activated, this, &TMainForm::ShowDebugPage);

    resize(1041, 575);
    // Centred on the primary screen's free area; without a screen, the window stays where the
    // system puts it.
    if (const QScreen* Screen = QGuiApplication::primaryScreen())
        move(Screen->availableGeometry().center() - rect().center());
    // The connection line follows every change of the discovery's outcome.
    connect(&State, &TMonitorState::Changed, this, &TMainForm::UpdateDisplayBasic);
    connect(&State, &TMonitorState::Changed, this, &TMainForm::MonitorChanged);
    // Any progress marks a download as running, including one started on the Download page, so
    // MonitorChanged knows of it.
    connect(&Download, &TDownloadLink::Progress, this, [this] { FDownloading = true; });
    connect(&Download, &TDownloadLink::Ended, this, &TMainForm::DownloadEnded);
    GMainForm = this;
}

TMainForm::~TMainForm() {
    if (GMainForm == this)
        GMainForm = nullptr;
}

void TMainForm::ConnectActions() {
    connect(FActions->actNews, &QAction::triggered, this, &TMainForm::actNewsExecute);
    connect(FActions->actDownload, &QAction::triggered, this, &TMainForm::actDownloadExecute);
    connect(FActions->actChart, &QAction::triggered, this, &TMainForm::actChartExecute);
    connect(FActions->actSettings, &QAction::triggered, this, &TMainForm::actSettingsExecute);
    connect(FActions->actLoadData, &QAction::triggered, this, &TMainForm::actLoadDataExecute);
    connect(FActions->actCustom, &QAction::triggered, this, &TMainForm::actCustomExecute);
    connect(FActions->actFirmware, &QAction::triggered, this, &TMainForm::actFirmwareExecute);
}

// Each page is created unparented and gets its parent from addTab. The outlook and monitor
// settings are loaded from the configuration's read path before the widgets that show them are
// built.
void TMainForm::CreatePages(TDownloadLink& Download, std::unique_ptr<TNewsView> NewsView) {
    PagesMain = Named(new QTabWidget(this), QStringLiteral("PagesMain"));
    PagesMain->setDocumentMode(true);
    FNewsPage = new TNewsPage(std::move(NewsView));
    FChartReadings = std::make_unique<TDayCollectionReadings>(FHistory);
    FChartPage = new TChartPage(*FChartReadings, FShown, *this);
    FChartPage->setObjectName(QStringLiteral("tabChart"));
    FOutlookSettings = new TOutlookSettings;
    FOutlookSettings->setParent(this);
    FOutlookSettings->Load(ConfigFile().ReadPath());
    FOutlookPanel = new TOutlookPanel(*FOutlookSettings, {ConfigFile(), OutdoorFile()});
    FChartPage->SetSidePanel(FOutlookPanel);
    connect(FOutlookPanel, &TOutlookPanel::DeliveryDatesChanged, FChartPage, &TChartPage::SetMarkedDays);
    connect(FOutlookPanel, &TOutlookPanel::ForecastChanged, FChartPage, &TChartPage::SetForecast);
    connect(FOutlookPanel, &TOutlookPanel::AlertDatesChanged, FChartPage, &TChartPage::SetAlertDays);
    FSettingsPage = new TSettingsPage(*FActions->actFirmware);
    FDownloadPage = new TDownloadPage(Download, FActions->actDownload->toolTip());
    FMonitorSettings = new TMonitorSettings;
    FMonitorSettings->setParent(this);
    FMonitorSettings->Load(ConfigFile().ReadPath());
    // Kept as read at start: ShowReminders may store a newer date but still compares against this
    // one.
    FAlertSeenAtStart = FMonitorSettings->AlertSeen();
    // Connected after Load, so loading never leads to SaveMonitorSettings.
    connect(FMonitorSettings, &TMonitorSettings::Changed, this, &TMainForm::SaveMonitorSettings);
    FDownloadPage->AddOptions(new TMonitorOptions(*FMonitorSettings));
    // The page asks for its list through this callback, which computes it from FHistory over the
    // data folders on each call.
    FLoadDataPage = new TLoadDataPage([this] { return FHistory.LoadDataInfo(DataFolders()); });
    connect(FLoadDataPage, &TLoadDataPage::ApplyRequested, this, &TMainForm::btnLoadApplyClick);
    FBrandPage = new TBrandPage([this](const QString& Title) { setWindowTitle(Title); });
    connect(FActions->actVisitWebsite, &QAction::triggered, FBrandPage, &TBrandPage::actVisitWebsiteExecute);
    FDebugPage = new TDebugPage;
    // Pages are switched by setCurrentWidget and never by the tab bar, which FormCreateBeforeShow
    // hides.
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
    // One width for each TStatusPanel value, in its order; panels are found by casting the enum to
    // an index.
    const int Widths[StatusPanelCount] = {150, 100, 350, 50};
    for (int Panel = 0; Panel < StatusPanelCount; ++Panel) {
        auto* Label = Named(new QLabel(StatusBar1), QStringLiteral("StatusPanel%1").arg(Panel));
        Label->setMinimumWidth(Widths[Panel]);
        StatusBar1->addWidget(Label);
        FStatusPanels[Panel] = Label;
    }
    setStatusBar(StatusBar1);
}

// Runs both halves at once. LoadAfterFirstPaint is the alternative that lets the window appear
// before the second half runs.
void TMainForm::FormCreate(const TCommandLineMode& Mode) {
    FormCreateBeforeShow(Mode);
    FormCreateAfterShow();
}

void TMainForm::LoadAfterFirstPaint() {
    // event() sees this flag on the next Paint and queues FormCreateAfterShow.
    FLoadOnPaint = true;
    update();
}

void TMainForm::FormCreateBeforeShow(const TCommandLineMode& Mode) {
    FMode = Mode;
    FBanner->SetCurrentIcon(FBanner->Button(TBanner::News)); // 1
    StatusLog().Clear();                                     // 2
    LogUserDataFolder();
    // 3: the news page shows no context menu of its own; nothing to install.
    FChartPage->SetFirstDates();            // 4
    PagesMain->tabBar()->setVisible(false); // 5
    // Any argument shows the Debug action. Only the debug mode shows its tool button and lets F12
    // open the page.
    if (Mode.HasArgument) {                 // 6
        if (Mode.Debug)
            FActions->tbDebug->setVisible(true);
        PagesMain->setCurrentWidget(FDebugPage);
        FActions->actDebug->setVisible(true);
    }
    FDebugMode = Mode.Debug;
    PagesMain->setCurrentWidget(FNewsPage); // 7
    UpdateDisplayBasic();                   // 8
}

void TMainForm::FormCreateAfterShow() {
    // Read from FMode because this half may run later from event(), without the arguments.
    const TCommandLineMode& Mode = FMode;
    // The Load Data page's list is read first because LoadAll rebuilds from its chosen paths.
    LoadDataInfo();                 // 9
    LoadAll();                      // 10
    // Chart dates and drawing come after the load, which gives them their days.
    FChartPage->InitialDateSetup(); // 11
    FChartPage->UpdateChart();      // 12
    ShowOutlook();
    FBrandPage->LoadCustomisations(); // 13
    if (Mode.Custom)                  // 14
        PagesMain->setCurrentWidget(FBrandPage);
    FBrandPage->SetNewsOfflineCaption();                      // 15
    AddStatusLine(StatusPanelText(TStatusPanel::Connection)); // 16
    AddStatusLine(QStringLiteral("No data downloaded"));      // 17
    FNewsPage->OpenNews(BrandNews());                         // 18
    // Emitted once start-up has loaded and shown everything.
    emit StartFinished();
}

QString TMainForm::StatusPanelText(TStatusPanel Panel) const {
    return FStatusPanels[static_cast<int>(Panel)]->text();
}

void TMainForm::SetStatusPanel(TStatusPanel Panel, const QString& Text) {
    FStatusPanels[static_cast<int>(Panel)]->setText(Text);
}

bool TMainForm::event(QEvent* Event) {
    // Swallowing status tips keeps hovered actions from covering the status bar's panels with
    // their tip text.
    if (Event->type() == QEvent::StatusTip)
        return true;
    if (Event->type() == QEvent::Paint && FLoadOnPaint) {
        // The flag is cleared before queuing so later paints queue nothing. The call is queued so
        // loading starts after this paint has drawn the window.
        FLoadOnPaint = false;
        QMetaObject::invokeMethod(
            this, [this] { RunGuarded([this] { FormCreateAfterShow(); }); }, Qt::QueuedConnection);
    }
    return QMainWindow::event(Event);
}

// Firmware upgrade is offered only while a monitor is found. The connection line goes to the
// status panel, the debug log and the status log.
void TMainForm::UpdateDisplayBasic() {
    const QString Line = ConnectionLineText();
    FActions->actFirmware->setEnabled(MonitorFound());
    FSettingsPage->SetFirmwareShown(MonitorFound());
    SetStatusPanel(TStatusPanel::Connection, Line);
    AddDebug(Line);
    AddStatusLine(Line);
}

void TMainForm::UpdateIcons(TImageButton* Image) {
    FBanner->UpdateIcons(Image);
}

TImageButton* TMainForm::CurrentIcon() const {
    return FBanner->CurrentIcon();
}

// The banner's buttons take the same paths as the actions; Export opens the export wizard.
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
    case TBanner::Export:
        imgExportClick();
        break;
    }
}

void TMainForm::ShowPage(TImageButton* Image, QWidget* Page) {
    UpdateIcons(Image);
    // In the automatic choice Apply is disabled: a download that came or went meanwhile
    // changes the history as soon as the list shows it.
    if (Page == FLoadDataPage && FLoadDataPage->LoadDataInfo() && FLoadDataPage->LoadAllChosen())
        btnLoadApplyClick();
    // The page is switched last, after any automatic apply, so it shows the rebuilt history.
    PagesMain->setCurrentWidget(Page);
}

void TMainForm::actNewsExecute() {
    ShowPage(FBanner->Button(TBanner::News), FNewsPage);
}
void TMainForm::actDownloadExecute() {
    ShowPage(FBanner->Button(TBanner::Download), FDownloadPage);
}
void TMainForm::actChartExecute() {
    ShowPage(FBanner->Button(TBanner::Statistics), FChartPage);
}
void TMainForm::actSettingsExecute() {
    ShowPage(FBanner->Button(TBanner::Settings), FSettingsPage);
}
void TMainForm::actLoadDataExecute() {
    ShowPage(FBanner->Button(TBanner::DataInput), FLoadDataPage);
}
// Reached only through the action; the banner icons are left as they are.
void TMainForm::actCustomExecute() {
    PagesMain->setCurrentWidget(FBrandPage);
}

// Support staff watch the debug log live; nothing happens outside the debug mode.
void TMainForm::ShowDebugPage() {
    if (FDebugMode)
        PagesMain->setCurrentWidget(FDebugPage);
}

void TMainForm::actFirmwareExecute() {
    ShellOpen(FirmwareUpdaterFileName());
}

void TMainForm::SetTroubleshooterOpener(std::function<void()> Opener) {
    FDownloadPage->SetTroubleshooterOpener(std::move(Opener));
}

void TMainForm::LoadDataInfo() {
    FLoadDataPage->LoadDataInfo();
}

const QStringList& TMainForm::DownloadFileList() const {
    return FHistory.DownloadFileList();
}

double TMainForm::ShownFuelCost() const {
    return FShown.ShownFuelCost;
}

void TMainForm::LoadAll() {
    RebuildHistory();
}

// Loads from the chosen paths, hands the settings lines to the settings page and replaces FShown.
// It fixes the chart's left axis when a tank volume was found, then returns the history so the
// caller can report it.
TLoadedHistory TMainForm::RebuildHistory() {
    TLoadedHistory History = LoadHistory(FHistory, FLoadDataPage->ChosenPaths());
    FSettingsPage->SetSettingsLines(History.SettingsLines);
    FShown = History.Shown;
    if (History.HasTankVolume)
        FChartPage->SetLeftAxisFromTankVolume(History.TankVolume);
    FLoadDataPage->ShowLoaded(LoadedHistoryText(History));
    return History;
}

void TMainForm::ShowOutlook() {
    std::optional<TOutdoorSeries> Outdoor;
    // The outdoor series is used only when a path is kept and its file still exists; otherwise the
    // outlook gets none.
    if (const QString Kept = OutdoorFile().ReadPath(); !Kept.isEmpty() && QFileInfo::exists(Kept))
        Outdoor = LoadOutdoorSeries(Kept);
    FOutlookPanel->SetLiquid(FShown.ShownLiquidType);
    FOutlookPanel->SetHistory(OutlookReadings(FHistory.Days()), FShown.ShownTankVolume, FShown.ShownFuelCost,
                              FShown.ShownCurrencySymbol, std::move(Outdoor));
    ShowReminders();
}

// Applies the list as the user sees it: a file added meanwhile joins at the next visit.
void TMainForm::btnLoadApplyClick() {
    const TLoadedHistory History = RebuildHistory();
    // An empty history clears the chart instead of setting dates from no days.
    if (FHistory.Days().IsEmpty()) {
        FChartPage->ClearChart();
    } else {
        FChartPage->InitialDateSetup();
        FChartPage->UpdateChart();
    }
    ShowOutlook();
    AddStatusLine(LoadedHistoryText(History));
}

void TMainForm::imgExportClick() {
    // The export covers the range picked on the chart.
    const TPickedRange Range = FChartPage->Range();
    ShowExportWizard(this, FHistory.Days(), FShown, Range.Start, Range.End);
}

void TMainForm::SetNotifier(TNotifier* Notifier) {
    FNotifier = Notifier;
}

void TMainForm::MonitorChanged() {
    const bool Found = FState.Found();
    // The action depends on whether a monitor was found before and is found now, on the
    // auto-download setting, and on whether a download is running. FWasFound is updated before the
    // action is carried out.
    const TArrivalAction Action =
        ArrivalAction(FWasFound, Found, FMonitorSettings->AutoDownload(), FDownloading);
    FWasFound = Found;
    switch (Action) {
    case TArrivalAction::None:
        break;
    case TArrivalAction::ShowBar:
        FNoticeBar->SetConnected(true);
        break;
    case TArrivalAction::Download:
        FNoticeBar->SetConnected(true);
        StartJoinedDownload();
        break;
    case TArrivalAction::HideBar:
        FNoticeBar->SetConnected(false);
        break;
    }
}

void TMainForm::StartJoinedDownload() {
    // FDownloading is set at once, before any Progress arrives, and FJoinDownload tells
    // DownloadEnded to join the file.
    FJoinDownload = true;
    FDownloading = true;
    FDownloadPage->btnDownloadAutoClick();
}

// The file of a download started from the bar or on plug-in joins the history at once;
// one started on the Download page waits for Apply, as it always has.
void TMainForm::DownloadEnded(bool Saved) {
    FDownloading = false;
    // exchange reads and clears the flag together, so a failed joined download also leaves it
    // clear for the next one.
    const bool Join = std::exchange(FJoinDownload, false);
    if (!Saved || !Join)
        return;
    // The list is read again first so the new file is in the list that Apply loads from.
    LoadDataInfo();
    btnLoadApplyClick();
    FNoticeBar->SetDownloaded();
}

void TMainForm::ShowReminders() {
    const TOutlook Outlook(OutlookReadings(FHistory.Days()), FShown.ShownTankVolume, FShown.ShownFuelCost,
                           FOutlookSettings->Choices());
    const TReminderFacts Facts = ReminderFacts(Outlook);
    QStringList Lines;
    for (const TReminder& Reminder :
         DueReminders(Facts, TClock::Now().date(), FMonitorSettings->Reminders(), FAlertSeenAtStart)) {
        Lines << Reminder.Text;
        // FNotified holds every text already notified in this run, so each reminder reaches the
        // notifier once while the bar keeps listing it.
        if (FNotifier && !FNotified.contains(Reminder.Text)) {
            FNotifier->Notify(Reminder.Text);
            FNotified << Reminder.Text;
        }
        // A loss alert that has been shown stores its date as seen.
        if (Reminder.Kind == TReminderKind::LossAlert)
            FMonitorSettings->SetAlertSeen(Facts.LatestAlert->Date);
    }
    FNoticeBar->SetReminders(Lines);
}

void TMainForm::SaveMonitorSettings() {
    QString Problem;
    // A failed save is only reported; either way, the reminders are recomputed from the settings
    // in memory.
    if (!FMonitorSettings->Save(ConfigFile(), &Problem))
        AddStatusLine(QStringLiteral("The reminder settings could not be saved: ") + Problem);
    ShowReminders();
}
