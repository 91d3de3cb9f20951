/*
 * Builds the Download page from top to bottom: a panel with the download button, its progress bar
 * and the troubleshooting button; a bold "Status" header in highlight colours; and a memo showing
 * the status log. The page starts downloads through the TDownloadLink it is given and follows that
 * link's Progress and Ended signals to fill and reset the bar. The troubleshooting action is
 * supplied later by the owner, and optional extra widgets can be placed below the top panel.
 */
#include "ui/pages/TDownloadPage.h"

#include "app/TProgramLogs.h"
#include "ui/pages/TDownloadLink.h"
#include "ui/widgets/TLogMemo.h"
#include "ui/widgets/TWidgetHelpers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

TDownloadPage::TDownloadPage(TDownloadLink& Download, const QString& DownloadHint, QWidget* Parent)
    : QWidget(Parent), FDownload(Download) {
    setObjectName(QStringLiteral("tabDownload"));
    auto* PageLayout = new QVBoxLayout(this);
    PageLayout->setContentsMargins(0, 0, 0, 0);
    PageLayout->setSpacing(0);

    auto* Panel2 = Named(new QWidget(this), QStringLiteral("Panel2"));
    // The top panel has a fixed height, so the status log below gets all the remaining height
    // through its stretch.
    Panel2->setFixedHeight(137);
    auto* Rows = new QVBoxLayout(Panel2);
    Rows->setContentsMargins(16, 8, 16, 8);
    Rows->setSpacing(4);
    btnDownloadAuto = Named(new QToolButton(Panel2), QStringLiteral("btnDownloadAuto"));
    btnDownloadAuto->setFixedSize(161, 65);
    btnDownloadAuto->setText(QStringLiteral("  Download      "));
    btnDownloadAuto->setIcon(SvgIcon(QStringLiteral(":/images/DownloadButton.svg")));
    btnDownloadAuto->setIconSize(QSize(44, 44));
    btnDownloadAuto->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnDownloadAuto->setToolTip(DownloadHint);
    QFont ButtonFont = btnDownloadAuto->font();
    ButtonFont.setBold(true);
    btnDownloadAuto->setFont(ButtonFont);
    connect(btnDownloadAuto, &QToolButton::clicked, this, &TDownloadPage::btnDownloadAutoClick);

    auto* DownloadText = new QVBoxLayout;
    DownloadText->addWidget(
        WrappedLabel(QStringLiteral("Press this button to download data from your Tolvik Zelmo"), Panel2));
    prgDownload = Named(new QProgressBar(Panel2), QStringLiteral("prgDownload"));
    // Five blocks is only the starting maximum. Each Progress signal replaces it with the Blocks
    // it reports.
    prgDownload->setRange(0, 5);
    prgDownload->setValue(0);
    // %v and %m are replaced by the value and maximum, for example "Block 2 of 5".
    prgDownload->setFormat(QStringLiteral("Block %v of %m"));
    prgDownload->setFixedWidth(360);
    // Hidden until a download runs, without the page's layout jumping when it shows.
    QSizePolicy BarPolicy = prgDownload->sizePolicy();
    BarPolicy.setRetainSizeWhenHidden(true);
    prgDownload->setSizePolicy(BarPolicy);
    prgDownload->setVisible(false);
    DownloadText->addWidget(prgDownload, 0, Qt::AlignLeft);

    btnLaunchTroubleshooter = Named(new QToolButton(Panel2), QStringLiteral("btnLaunchTroubleshooter"));
    btnLaunchTroubleshooter->setFixedSize(161, 54);
    btnLaunchTroubleshooter->setText(QStringLiteral("Troubleshooting"));
    btnLaunchTroubleshooter->setIcon(SvgIcon(QStringLiteral(":/images/TroubleshootButton.svg")));
    btnLaunchTroubleshooter->setIconSize(QSize(32, 32));
    btnLaunchTroubleshooter->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button stays disabled until SetTroubleshooterOpener gives it something to run.
    btnLaunchTroubleshooter->setEnabled(false);
    connect(btnLaunchTroubleshooter, &QToolButton::clicked, this,
            &TDownloadPage::btnLaunchTroubleshooterClick);

    auto* DownloadRow = new QHBoxLayout;
    DownloadRow->setSpacing(16);
    DownloadRow->addWidget(btnDownloadAuto);
    DownloadRow->addLayout(DownloadText, 1);
    Rows->addLayout(DownloadRow);
    auto* TroubleRow = new QHBoxLayout;
    TroubleRow->setSpacing(16);
    TroubleRow->addWidget(btnLaunchTroubleshooter);
    TroubleRow->addWidget(
        WrappedLabel(QStringLiteral("Use this option if your Tolvik Zelmo is currently connected to your "
                                    "PC but you are still having a problem downloading data"),
                     Panel2),
        1);
    Rows->addLayout(TroubleRow);
    PageLayout->addWidget(Panel2);

    auto* Panel7 = Named(new QLabel(QStringLiteral("Status"), this), QStringLiteral("Panel7"));
    Panel7->setFixedHeight(24);
    Panel7->setAlignment(Qt::AlignCenter);
    Panel7->setAutoFillBackground(true);
    QPalette Colours = Panel7->palette();
    // The header takes the palette's highlight colours, so it follows the system theme.
    Colours.setColor(QPalette::Window, Colours.color(QPalette::Highlight));
    Colours.setColor(QPalette::WindowText, Colours.color(QPalette::HighlightedText));
    Panel7->setPalette(Colours);
    QFont HeaderFont = Panel7->font();
    HeaderFont.setBold(true);
    Panel7->setFont(HeaderFont);
    PageLayout->addWidget(Panel7);

    memStatus = Named(new TLogMemo(StatusLog(), this), QStringLiteral("memStatus"));
    PageLayout->addWidget(memStatus, 1);

    // The link is held by reference, so it must outlive the page.
    connect(&FDownload, &TDownloadLink::Progress, this, &TDownloadPage::DownloadProgress);
    connect(&FDownload, &TDownloadLink::Ended, this, &TDownloadPage::DownloadEnded);
}

void TDownloadPage::SetTroubleshooterOpener(std::function<void()> Opener) {
    FTroubleshooterOpener = std::move(Opener);
    // An empty function disables the button again.
    btnLaunchTroubleshooter->setEnabled(static_cast<bool>(FTroubleshooterOpener));
}

void TDownloadPage::AddOptions(QWidget* Options) {
    Options->setParent(this);
    // Index 1 is just after the top panel, above the Status header. A second call puts its widget
    // above the one before.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, Options);
}

void TDownloadPage::btnDownloadAutoClick() {
    // The bar is reset and shown before the download starts, so a repeated download does not show
    // the last run's count.
    prgDownload->setValue(0);
    prgDownload->setVisible(true);
    FDownload.StartDownload();
}

void TDownloadPage::btnLaunchTroubleshooterClick() {
    if (FTroubleshooterOpener)
        FTroubleshooterOpener();
}

void TDownloadPage::DownloadProgress(int Block, int Blocks) {
    // The bar is shown on every Progress signal, whatever started the download.
    prgDownload->setVisible(true);
    prgDownload->setMaximum(Blocks);
    prgDownload->setValue(Block);
}

// A failed download leaves the bar idle again; the status log says why it failed.
void TDownloadPage::DownloadEnded(bool Saved) {
    // A saved download leaves the bar showing its final block.
    if (Saved)
        return;
    prgDownload->setValue(0);
    prgDownload->setVisible(false);
}
