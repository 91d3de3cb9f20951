#pragma once

#include <QWidget>
#include <functional>

class QProgressBar;
class QToolButton;
class TDownloadLink;
class TLogMemo;

// The Download page: the button that starts a download, its progress, the way to the
// troubleshooting dialog, and the status log.
class TDownloadPage : public QWidget {
    Q_OBJECT
public:
    TDownloadPage(TDownloadLink& Download, const QString& DownloadHint, QWidget* Parent = nullptr);

    // The Troubleshooting button opens the dialog through this; without one it is disabled.
    void SetTroubleshooterOpener(std::function<void()> Opener);
    // Options shown between the buttons and the status log; the page takes them.
    void AddOptions(QWidget* Options);

    void btnDownloadAutoClick();
    void btnLaunchTroubleshooterClick();

private:
    void DownloadProgress(int Block, int Blocks);
    void DownloadEnded(bool Saved);

    TDownloadLink& FDownload;
    std::function<void()> FTroubleshooterOpener;
    QToolButton* btnDownloadAuto = nullptr;
    QToolButton* btnLaunchTroubleshooter = nullptr;
    QProgressBar* prgDownload = nullptr;
    TLogMemo* memStatus = nullptr;
};
