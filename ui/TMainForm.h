#pragma once

#include "app/TCommandLineMode.h"
#include "ui/pages/TStatusPanels.h"

#include <QDate>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QTabWidget;
class QToolButton;
class TBanner;
class TBrandPage;
class TNewsPage;
class TOutlookPanel;
class TOutlookSettings;
class TNewsView;
class TChartPage;
class TDayCollectionReadings;
class TDebugPage;
class TDownloadHistory;
class TDownloadLink;
class TDownloadPage;
class TImageButton;
class TLoadDataPage;
class TMainActions;
class TMonitorSettings;
class TMonitorState;
class TNoticeBar;
class TNotifier;
class TSettingsPage;
struct TLoadedHistory;
struct TShownValues;

// The program's main window: it composes the banner, the pages and the status bar,
// runs the start-up steps in their order and switches pages. The pages own their
// controls; the window only registers and shows them. The history and the values of
// the download shown last are the program's, handed in; they outlive the window.
class TMainForm : public QMainWindow, public TStatusPanels {
    Q_OBJECT
public:
    // History and Shown live for the whole run; State is the discovery outcome that the
    // connection line follows.
    TMainForm(TDownloadLink& Download, TDownloadHistory& History, TShownValues& Shown, TMonitorState& State,
              std::unique_ptr<TNewsView> NewsView, QWidget* Parent = nullptr);
    ~TMainForm() override;

    // The start-up steps, in their order. An error leaving a step ends the sequence
    // there and goes on to the caller.
    void FormCreate(const TCommandLineMode& Mode);
    // The same steps split at the window's showing: the window's own before it shows,
    // and the stored downloads loaded and shown once it has painted, so that it appears
    // at once however many downloads there are. StartFinished follows the last step.
    void FormCreateBeforeShow(const TCommandLineMode& Mode);
    void LoadAfterFirstPaint();

    void UpdateDisplayBasic();
    void UpdateIcons(TImageButton* Image);
    TImageButton* CurrentIcon() const;
    // Rebuilds the history from the Load Data page's chosen downloads and shows it.
    void LoadAll();
    void LoadDataInfo();

    // The paths of the Load Data list's items, in its order.
    const QStringList& DownloadFileList() const;
    double ShownFuelCost() const;
    QString StatusPanelText(TStatusPanel Panel) const;
    void SetStatusPanel(TStatusPanel Panel, const QString& Text) override;

    // The troubleshooting dialog opens through this; until one is given its button is disabled.
    void SetTroubleshooterOpener(std::function<void()> Opener);

    TChartPage* ChartPage() const { return FChartPage; }
    // Reminders are also told there (the tray); nullptr: in the bar only.
    void SetNotifier(TNotifier* Notifier);
    TOutlookPanel* OutlookPanel() const { return FOutlookPanel; }

public slots:
    void actNewsExecute();
    void actDownloadExecute();
    void actChartExecute();
    void actSettingsExecute();
    void actLoadDataExecute();
    void actCustomExecute();
    void actFirmwareExecute();
    void btnLoadApplyClick();
    void imgExportClick();

protected:
    // Status tips would replace the connection line in the status bar: they are dropped.
    // The first paint starts the loading after the window shows.
    bool event(QEvent* Event) override;

signals:
    void StartFinished();

private:
    void FormCreateAfterShow();
    void ConnectActions();
    void CreatePages(TDownloadLink& Download, std::unique_ptr<TNewsView> NewsView);
    void CreateStatusBar();
    void BannerClicked(int Which);
    void ShowPage(TImageButton* Image, QWidget* Page);
    void ShowDebugPage();
    TLoadedHistory RebuildHistory();
    void ShowOutlook();
    // The monitor came or went: the bar, and the download when the user wants it at once.
    void MonitorChanged();
    // A download whose file joins the history, chart and outlook as soon as it is saved.
    void StartJoinedDownload();
    void DownloadEnded(bool Saved);
    void ShowReminders();
    void SaveMonitorSettings();

    TDownloadLink& FDownload;
    TMonitorState& FState;
    TDownloadHistory& FHistory;
    TShownValues& FShown;
    TBanner* FBanner = nullptr;
    QTabWidget* PagesMain = nullptr;
    TNewsPage* FNewsPage = nullptr;
    std::unique_ptr<TDayCollectionReadings> FChartReadings;
    TChartPage* FChartPage = nullptr;
    TOutlookSettings* FOutlookSettings = nullptr;
    TOutlookPanel* FOutlookPanel = nullptr;
    TSettingsPage* FSettingsPage = nullptr;
    TDownloadPage* FDownloadPage = nullptr;
    TLoadDataPage* FLoadDataPage = nullptr;
    TBrandPage* FBrandPage = nullptr;
    TDebugPage* FDebugPage = nullptr;
    TMonitorSettings* FMonitorSettings = nullptr;
    TNoticeBar* FNoticeBar = nullptr;
    TNotifier* FNotifier = nullptr;
    QStringList FNotified;   // the reminders told to the notifier in this run
    QDate FAlertSeenAtStart; // loss alerts up to this date were reminded of in an earlier run
    bool FWasFound = false;
    bool FDownloading = false;
    bool FJoinDownload = false;
    TMainActions* FActions = nullptr;
    QLabel* FStatusPanels[StatusPanelCount] = {};
    bool FDebugMode = false;
    bool FLoadOnPaint = false;
    TCommandLineMode FMode;
};

// The program-wide main window; nullptr before it is created and after it is gone.
TMainForm* MainForm();
