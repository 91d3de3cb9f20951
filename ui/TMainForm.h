#pragma once

#include "app/TCommandLineMode.h"
#include "ui/TAxisBounds.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TDownloadLink;
class TImageButton;
class TLogMemo;
class TTolvikStream;

// The program's main window: a banner with the navigation buttons, the pages below it,
// and a status bar with the connection line.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(TDownloadLink& Download, QWidget* Parent = nullptr);
    ~TMainForm() override;

    // The start-up steps, in their order. An error leaving a step ends the sequence
    // there and goes on to the caller.
    void FormCreate(const TCommandLineMode& Mode);

    void UpdateDisplayBasic();
    void UpdateIcons(TImageButton* Image);
    TImageButton* CurrentIcon() const { return FCurrentIcon; }
    // Appends a download's settings block and keeps its currency, fuel cost and volume.
    void UpdateDisplay(const TTolvikStream& Stream);
    void LoadDataInfo();
    void LoadAll();

    // The paths of chkLoadList's items, in its order.
    const QStringList& DownloadFileList() const;
    double ShownFuelCost() const;
    const TAxisBounds& LeftAxis() const { return FLeftAxis; }
    QString StatusPanelText(int Panel) const;

    // The troubleshooting dialog opens through this once it exists; until then its
    // button is disabled.
    void SetTroubleshooterOpener(std::function<void()> Opener);

public slots:
    void actNewsExecute();
    void actDownloadExecute();
    void actChartExecute();
    void actSettingsExecute();
    void actLoadDataExecute();
    void actCustomExecute();
    void actFirmwareExecute();
    void imgNewsClick() { actNewsExecute(); }
    void imgDownloadClick() { actDownloadExecute(); }
    void imgStatisticsClick() { actChartExecute(); }
    void imgSettingsClick() { actSettingsExecute(); }
    void imgDataInputClick() { actLoadDataExecute(); }
    void imgNewsMouseLeave();
    void btnDownloadAutoClick();
    void btnLaunchTroubleshooterClick();
    void rbLoadSelectClick();

private:
    // Building the window (TMainFormLayout.cpp).
    void CreateActions();
    QWidget* CreateToolBar();
    QWidget* CreateBanner();
    void CreatePages();
    QWidget* CreateDownloadPage();
    QWidget* CreateSettingsPage();
    QWidget* CreateLoadDataPage();
    QWidget* CreateDebugPage();
    QWidget* CreateNoticePage(const QString& Name, const QString& Heading, const QString& Text);
    void CreateStatusBar();
    void ShowPage(TImageButton* Image, QWidget* Page);

    // Start-up steps of pages still to come: the news page, the chart and the brand.
    void InstallNewsMouseHook() {}
    void SetFirstChartDates() {}
    void InitialDateSetup() {}
    void UpdateChart() {}
    void LoadCustomisations() {}
    void SetNewsOfflineCaption() {}
    void OpenNews() {}

    void DownloadProgress(int Block, int Blocks);
    void DownloadEnded(bool Saved);

    TDownloadLink& FDownload;
    std::function<void()> FTroubleshooterOpener;

    QWidget* pnlTop = nullptr;
    QWidget* tbMain = nullptr;
    QToolButton* tbDebug = nullptr;
    QTabWidget* PagesMain = nullptr;
    QWidget* tabNews = nullptr;
    QWidget* tabChart = nullptr;
    QWidget* tabSettings = nullptr;
    QWidget* tabDownload = nullptr;
    QWidget* tabLoadData = nullptr;
    QWidget* tabBrisquay = nullptr;
    QWidget* TabDebug = nullptr;
    TImageButton* imgNews = nullptr;
    TImageButton* imgDownload = nullptr;
    TImageButton* imgStatistics = nullptr;
    TImageButton* imgSettings = nullptr;
    TImageButton* imgDataInput = nullptr;
    TImageButton* imgExport = nullptr;
    TImageButton* FCurrentIcon = nullptr;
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
    QToolButton* btnDownloadAuto = nullptr;
    QToolButton* btnLaunchTroubleshooter = nullptr;
    QProgressBar* prgDownload = nullptr;
    TLogMemo* memStatus = nullptr;
    QWidget* pnlFirmware = nullptr;
    QPlainTextEdit* memSettings = nullptr;
    QRadioButton* rbLoadAuto = nullptr;
    QRadioButton* rbLoadSelect = nullptr;
    QListWidget* chkLoadList = nullptr;
    QToolButton* btnLoadApply = nullptr;
    TLogMemo* memDebug = nullptr;
    QLabel* FStatusPanels[4] = {};

    TAxisBounds FLeftAxis;
};

// The program-wide main window; nullptr before it is created and after it is gone.
TMainForm* MainForm();
