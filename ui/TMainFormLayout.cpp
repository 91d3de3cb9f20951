// Building the main window: banner, pages, hidden tool bar, status bar.
#include "ui/TMainForm.h"

#include "app/TProgramLogs.h"
#include "ui/TImageButton.h"
#include "ui/TLogMemo.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

// BannerColour is the bottom of the banner's gradient; HeadingColour is the title colour of the
// notice pages and the same value the gradient starts from at the top.
const QColor BannerColour(0x0B, 0x27, 0x40);
const QColor HeadingColour(0x17, 0x46, 0x6B);

// The pixmap holds Size times Ratio device pixels but reports Size as its logical size, so at a
// ratio of 2 the 1023 by 95 banner is drawn into 2046 by 190 pixels and stays sharp. The
// transparent fill lets whatever lies beneath show where the SVG draws nothing.
QPixmap SvgPixmap(const QString& Resource, const QSize& Size, qreal Ratio) {
    QPixmap Pixmap(Size * Ratio);
    Pixmap.setDevicePixelRatio(Ratio);
    Pixmap.fill(Qt::transparent);
    QSvgRenderer Renderer(Resource);
    QPainter Painter(&Pixmap);
    Renderer.render(&Painter, QRectF(QPointF(0, 0), QSizeF(Size)));
    return Pixmap;
}

// Four square renderings at ratio 1 give QIcon several sizes to choose from, so a 32, 44 or 64
// pixel icon is taken from a nearby size and not scaled from a single one.
QIcon SvgIcon(const QString& Resource) {
    QIcon Icon;
    for (const int Side : {32, 48, 64, 96})
        Icon.addPixmap(SvgPixmap(Resource, QSize(Side, Side), 1.0));
    return Icon;
}

// Sets the object name and hands the same widget back, so creating and naming fit in one
// expression.
template <typename T> T* Named(T* Widget, const QString& Name) {
    Widget->setObjectName(Name);
    return Widget;
}

QLabel* WrappedLabel(const QString& Text, QWidget* Parent) {
    auto* Label = new QLabel(Text, Parent);
    Label->setWordWrap(true);
    return Label;
}

} // namespace

// Each action is parented to the window, which deletes it. An empty hint leaves both the tooltip
// and the status tip unset.
void TMainForm::CreateActions() {
    const auto Make = [this](const char* Name, const QString& Caption, const QString& Hint) {
        auto* Action = new QAction(Caption, this);
        Action->setObjectName(QString::fromLatin1(Name));
        if (!Hint.isEmpty()) {
            Action->setToolTip(Hint);
            Action->setStatusTip(Hint);
        }
        return Action;
    };
    actNews = Make("actNews", QStringLiteral("News"), QString());
    actDownload =
        Make("actDownload", QStringLiteral("Download"), QStringLiteral("Download data from Tolvik Zelmo"));
    actChart = Make("actChart", QStringLiteral("Chart"), QString());
    actSettings = Make("actSettings", QStringLiteral("Settings"), QString());
    actLoadData = Make("actLoadData", QStringLiteral("Load Data"), QString());
    actCustom = Make("actCustom", QStringLiteral("Custom"), QString());
    actVisitWebsite = Make("actVisitWebsite", QStringLiteral("Visit Website"), QString());
    actFirmware = Make("actFirmware", QStringLiteral("Upgrade firmware"), QStringLiteral("Upload Firmware"));
    actDebug = Make("actDebug", QStringLiteral("Debug"), QString());
    actUpload = Make("actUpload", QStringLiteral("Upload"), QString());
    actDebug->setVisible(false);
    // Any button that takes actFirmware as its default action shows this icon, so the actions must
    // exist before the tool bar and the Settings page are built.
    actFirmware->setIcon(SvgIcon(QStringLiteral(":/images/FirmwareButton.svg")));
    // actVisitWebsite is triggered from the banner's logo; actDebug and actUpload get no handler
    // in this function.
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
    // The panel and every one of its buttons are built, so the named widgets exist, but the panel
    // is hidden before it is returned.
    pnlTop = Named(new QWidget(this), QStringLiteral("pnlTop"));
    auto* TopLayout = new QHBoxLayout(pnlTop);
    tbMain = Named(new QWidget(pnlTop), QStringLiteral("tbMain"));
    TopLayout->addWidget(tbMain);
    auto* Bar = new QHBoxLayout(tbMain);
    // Every button is 90 by 84 with a 64 pixel icon above its text; a null action leaves the
    // button with no command, as the Export button has.
    const auto Button = [this, Bar](const char* Name, QAction* Action) {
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
    // Without an action the Export button gets no caption of its own, so it is set here; no click
    // handler is connected to it in this function.
    QToolButton* Export = Button("btnExport", nullptr);
    Export->setText(QStringLiteral("Export"));
    Button("tbCustom", actCustom)->setVisible(false);
    tbDebug = Button("tbDebug", actDebug);
    tbDebug->setVisible(false);
    Button("tbUpload", actUpload)->setVisible(false);
    pnlTop->setVisible(false);
    return pnlTop;
}

QWidget* TMainForm::CreateBanner() {
    auto* Panel8 = Named(new QWidget(this), QStringLiteral("Panel8"));
    // Two pixels taller than the 95 pixel banner picture, so the gradient shows along its lower
    // edge.
    Panel8->setFixedHeight(97);
    Panel8->setAutoFillBackground(true);
    // The banner picture is narrower than the window; the panel continues its sky.
    QLinearGradient Sky(0, 0, 0, 1);
    // Object bounding mode makes the 0 to 1 coordinates span the panel's own height, so the
    // gradient runs from the heading colour at the top to BannerColour at the bottom whatever the
    // panel's size.
    Sky.setCoordinateMode(QGradient::ObjectBoundingMode);
    Sky.setColorAt(0, QColor(0x17, 0x46, 0x6B));
    Sky.setColorAt(1, BannerColour);
    QPalette Colours = Panel8->palette();
    Colours.setBrush(QPalette::Window, QBrush(Sky));
    Panel8->setPalette(Colours);

    auto* Image1 = Named(new QLabel(Panel8), QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 1023, 95);
    // The window's device pixel ratio is passed so the banner is rendered at the screen's
    // resolution.
    Image1->setPixmap(SvgPixmap(QStringLiteral(":/images/Banner.svg"), QSize(1023, 95), devicePixelRatioF()));

    // A click area over the logo part of the banner picture, 259 by 85 at (62, 4); it triggers
    // actVisitWebsite, so CreateActions must run first.
    auto* JvImage7 = Named(new TImageButton(Panel8), QStringLiteral("JvImage7"));
    JvImage7->setGeometry(62, 4, 259, 85);
    JvImage7->setToolTip(QStringLiteral("Visit Website"));
    connect(JvImage7, &TImageButton::Clicked, actVisitWebsite, &QAction::trigger);

    // Field is the member that receives the created button; Art is the part of the picture names
    // between the img prefix and the state; the two flags say which optional pictures the button
    // has.
    struct TPlace {
        TImageButton** Field;
        const char* Name;
        const char* Art;
        QRect Bounds;
        bool HasClicked;
        bool HasDown;
    };
    // Only News has a clicked picture, and Export has no down picture, so Export has no pressed
    // look.
    const TPlace Places[] = {
        {&imgNews, "imgNews", "News", QRect(376, 1, 81, 98), true, true},
        {&imgDownload, "imgDownload", "Download", QRect(480, 1, 89, 98), false, true},
        {&imgStatistics, "imgStatistics", "Chart", QRect(600, 1, 81, 98), false, true},
        {&imgSettings, "imgSettings", "Settings", QRect(707, 1, 78, 98), false, true},
        {&imgDataInput, "imgDataInput", "LoadData", QRect(819, 1, 89, 95), false, true},
        {&imgExport, "imgExport", "Export", QRect(928, 1, 81, 98), false, false},
    };
    for (const TPlace& Place : Places) {
        auto* Image = Named(new TImageButton(Panel8), QString::fromLatin1(Place.Name));
        Image->setGeometry(Place.Bounds);
        // For example the Download entry gives :/images/imgDownloadDefault.svg,
        // :/images/imgDownloadEntered.svg and :/images/imgDownloadDown.svg.
        const QString Art = QStringLiteral(":/images/img") + QString::fromLatin1(Place.Art);
        Image->SetPicture(stDefault, Art + QStringLiteral("Default.svg"));
        Image->SetPicture(stEntered, Art + QStringLiteral("Entered.svg"));
        if (Place.HasClicked)
            Image->SetPicture(stClicked1, Art + QStringLiteral("Clicked.svg"));
        if (Place.HasDown)
            Image->SetPicture(stDown, Art + QStringLiteral("Down.svg"));
        if (Image != imgExport)
            connect(Image, &TImageButton::MouseLeave, this, &TMainForm::imgNewsMouseLeave);
        *Place.Field = Image;
    }
    // The Export button gets no Clicked connection in this function.
    connect(imgNews, &TImageButton::Clicked, this, &TMainForm::imgNewsClick);
    connect(imgDownload, &TImageButton::Clicked, this, &TMainForm::imgDownloadClick);
    connect(imgStatistics, &TImageButton::Clicked, this, &TMainForm::imgStatisticsClick);
    connect(imgSettings, &TImageButton::Clicked, this, &TMainForm::imgSettingsClick);
    connect(imgDataInput, &TImageButton::Clicked, this, &TMainForm::imgDataInputClick);
    // News starts pressed down, matching News as the first tab.
    imgNews->SetState(stDown);
    return Panel8;
}

QWidget* TMainForm::CreateNoticePage(const QString& Name, const QString& Heading, const QString& Text) {
    auto* Page = Named(new QWidget(this), Name);
    auto* Layout = new QVBoxLayout(Page);
    // The title's font is twice the default point size and bold, in the heading colour; the
    // closing stretch keeps the title and text at the top of the page.
    Layout->setContentsMargins(40, 32, 40, 32);
    auto* Title = new QLabel(Heading, Page);
    QFont TitleFont = Title->font();
    TitleFont.setPointSizeF(TitleFont.pointSizeF() * 2);
    TitleFont.setBold(true);
    Title->setFont(TitleFont);
    QPalette Colours = Title->palette();
    Colours.setColor(QPalette::WindowText, HeadingColour);
    Title->setPalette(Colours);
    Layout->addWidget(Title);
    Layout->addSpacing(8);
    Layout->addWidget(WrappedLabel(Text, Page));
    Layout->addStretch();
    return Page;
}

QWidget* TMainForm::CreateDownloadPage() {
    tabDownload = Named(new QWidget(this), QStringLiteral("tabDownload"));
    auto* PageLayout = new QVBoxLayout(tabDownload);
    PageLayout->setContentsMargins(0, 0, 0, 0);
    PageLayout->setSpacing(0);

    auto* Panel2 = Named(new QWidget(tabDownload), QStringLiteral("Panel2"));
    // The fixed height holds the two rows, the download row and the troubleshooting row, with
    // their margins.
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
    // The button copies actDownload's tooltip, so the action has to be created before this page.
    btnDownloadAuto->setToolTip(actDownload->toolTip());
    QFont ButtonFont = btnDownloadAuto->font();
    ButtonFont.setBold(true);
    btnDownloadAuto->setFont(ButtonFont);
    connect(btnDownloadAuto, &QToolButton::clicked, this, &TMainForm::btnDownloadAutoClick);

    auto* DownloadText = new QVBoxLayout;
    DownloadText->addWidget(
        WrappedLabel(QStringLiteral("Press this button to download data from your Tolvik Zelmo"), Panel2));
    prgDownload = Named(new QProgressBar(Panel2), QStringLiteral("prgDownload"));
    // The range of 0 to 5 with this format shows, for example, "Block 2 of 5" when the value is 2.
    prgDownload->setRange(0, 5);
    prgDownload->setValue(0);
    prgDownload->setFormat(QStringLiteral("Block %v of %m"));
    prgDownload->setFixedWidth(360);
    // Hidden until a download runs, without the page's layout jumping when it shows.
    QSizePolicy BarPolicy = prgDownload->sizePolicy();
    // Keeping its size while hidden reserves the bar's space, so showing it during a download does
    // not move the labels around it.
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
    btnLaunchTroubleshooter->setEnabled(false);
    connect(btnLaunchTroubleshooter, &QToolButton::clicked, this, &TMainForm::btnLaunchTroubleshooterClick);

    auto* DownloadRow = new QHBoxLayout;
    DownloadRow->setSpacing(16);
    DownloadRow->addWidget(btnDownloadAuto);
    // A stretch of 1 gives the text column all the width the 161 pixel button leaves.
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

    auto* Panel7 = Named(new QLabel(QStringLiteral("Status"), tabDownload), QStringLiteral("Panel7"));
    Panel7->setFixedHeight(24);
    Panel7->setAlignment(Qt::AlignCenter);
    Panel7->setAutoFillBackground(true);
    QPalette Colours = Panel7->palette();
    // The header strip takes its colours from the palette's highlight roles, so it follows the
    // system colour scheme and not a fixed colour.
    Colours.setColor(QPalette::Window, Colours.color(QPalette::Highlight));
    Colours.setColor(QPalette::WindowText, Colours.color(QPalette::HighlightedText));
    Panel7->setPalette(Colours);
    QFont HeaderFont = Panel7->font();
    HeaderFont.setBold(true);
    Panel7->setFont(HeaderFont);
    PageLayout->addWidget(Panel7);

    // The memo shows the status log and, with a stretch of 1, fills the page below the header.
    memStatus = Named(new TLogMemo(StatusLog(), tabDownload), QStringLiteral("memStatus"));
    PageLayout->addWidget(memStatus, 1);
    return tabDownload;
}

QWidget* TMainForm::CreateSettingsPage() {
    tabSettings = Named(new QWidget(this), QStringLiteral("tabSettings"));
    auto* PageLayout = new QVBoxLayout(tabSettings);
    PageLayout->setContentsMargins(0, 0, 0, 0);
    PageLayout->setSpacing(0);

    pnlFirmware = Named(new QWidget(tabSettings), QStringLiteral("pnlFirmware"));
    pnlFirmware->setFixedHeight(76);
    auto* Row = new QHBoxLayout(pnlFirmware);
    Row->setContentsMargins(16, 4, 16, 3);
    Row->setSpacing(16);
    auto* btnFirmwareUpgrade = Named(new QToolButton(pnlFirmware), QStringLiteral("btnFirmwareUpgrade"));
    btnFirmwareUpgrade->setFixedSize(177, 69);
    btnFirmwareUpgrade->setIconSize(QSize(44, 44));
    btnFirmwareUpgrade->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // As the default action, actFirmware supplies the button's caption, icon and tooltip, and a
    // click triggers actFirmwareExecute.
    btnFirmwareUpgrade->setDefaultAction(actFirmware);
    Row->addWidget(btnFirmwareUpgrade);
    Row->addWidget(
        WrappedLabel(QStringLiteral("Use this option to upgrade the firmware on your Tolvik Zelmo"),
                     pnlFirmware),
        1);
    PageLayout->addWidget(pnlFirmware);

    memSettings = Named(new QPlainTextEdit(tabSettings), QStringLiteral("memSettings"));
    // Read only: the memo holds the settings summary that UpdateDisplay appends, not user input.
    memSettings->setReadOnly(true);
    QFont MemoFont;
    // Qt uses the first of these families that is installed; the size is given in pixels, so it
    // does not follow the system's point scaling.
    MemoFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    MemoFont.setPixelSize(24);
    memSettings->setFont(MemoFont);
    PageLayout->addWidget(memSettings, 1);
    return tabSettings;
}

QWidget* TMainForm::CreateLoadDataPage() {
    tabLoadData = Named(new QWidget(this), QStringLiteral("tabLoadData"));
    auto* Layout = new QVBoxLayout(tabLoadData);
    Layout->setContentsMargins(24, 16, 24, 12);
    rbLoadAuto = Named(
        new QRadioButton(QStringLiteral("Automatically load and merge all previous downloads"), tabLoadData),
        QStringLiteral("rbLoadAuto"));
    rbLoadSelect =
        Named(new QRadioButton(QStringLiteral("Choose individual downloads to look at :"), tabLoadData),
              QStringLiteral("rbLoadSelect"));
    // Automatic loading is the starting choice, so the list starts disabled to match it.
    rbLoadAuto->setChecked(true);
    // Both buttons go to one handler, which reads rbLoadSelect's state, so either click brings the
    // list and Apply in line with the choice.
    connect(rbLoadAuto, &QRadioButton::clicked, this, &TMainForm::rbLoadSelectClick);
    connect(rbLoadSelect, &QRadioButton::clicked, this, &TMainForm::rbLoadSelectClick);
    chkLoadList = Named(new QListWidget(tabLoadData), QStringLiteral("chkLoadList"));
    chkLoadList->setEnabled(false);
    btnLoadApply = Named(new QToolButton(tabLoadData), QStringLiteral("btnLoadApply"));
    btnLoadApply->setText(QStringLiteral("Apply"));
    btnLoadApply->setMinimumSize(90, 28);
    Layout->addWidget(rbLoadAuto);
    Layout->addWidget(rbLoadSelect);
    Layout->addWidget(chkLoadList, 1);
    auto* Bottom = new QHBoxLayout;
    Bottom->addStretch();
    Bottom->addWidget(btnLoadApply);
    Layout->addLayout(Bottom);
    return tabLoadData;
}

QWidget* TMainForm::CreateDebugPage() {
    TabDebug = Named(new QWidget(this), QStringLiteral("TabDebug"));
    auto* Layout = new QVBoxLayout(TabDebug);
    Layout->setContentsMargins(40, 16, 8, 8);
    // The memo shows the debug log; its minimum size keeps it readable whatever the window's size.
    memDebug = Named(new TLogMemo(DebugLog(), TabDebug), QStringLiteral("memDebug"));
    memDebug->setMinimumSize(600, 200);
    Layout->addWidget(memDebug);
    return TabDebug;
}

void TMainForm::CreatePages() {
    PagesMain = Named(new QTabWidget(this), QStringLiteral("PagesMain"));
    // Document mode draws the tab widget without a frame around the pages.
    PagesMain->setDocumentMode(true);
    // News, Chart and Customise are plain notice pages of a heading and wrapped text; the other
    // pages are built by their own functions inside the addTab calls.
    tabNews = CreateNoticePage(
        QStringLiteral("tabNews"), QStringLiteral("Welcome to Tolvik Zelmo"),
        QStringLiteral("News about your Tolvik Zelmo appears on this page.\n\n"
                       "Download reads the monitor's memory, Chart shows your oil use, "
                       "Settings shows how your monitor is set up, Load Data lists the "
                       "downloads stored on this PC and Export saves your readings as text."));
    tabChart = CreateNoticePage(
        QStringLiteral("tabChart"), QStringLiteral("Chart"),
        QStringLiteral("The chart of your oil use and room temperature appears on this page."));
    tabBrisquay =
        CreateNoticePage(QStringLiteral("tabBrisquay"), QStringLiteral("Customise"),
                         QStringLiteral("The window title, web site and news address of this copy of the "
                                        "program are set on this page."));
    // Tabs are added in this order: News, Chart, Settings, Download, Load Data, Customise, Debug;
    // the index of each page follows from it.
    PagesMain->addTab(tabNews, QStringLiteral("News"));
    PagesMain->addTab(tabChart, QStringLiteral("Chart"));
    PagesMain->addTab(CreateSettingsPage(), QStringLiteral("Settings"));
    PagesMain->addTab(CreateDownloadPage(), QStringLiteral("Download"));
    PagesMain->addTab(CreateLoadDataPage(), QStringLiteral("Load Data"));
    PagesMain->addTab(tabBrisquay, QStringLiteral("Customise"));
    PagesMain->addTab(CreateDebugPage(), QStringLiteral("Debug"));
}

void TMainForm::CreateStatusBar() {
    auto* StatusBar1 = Named(new QStatusBar(this), QStringLiteral("StatusBar1"));
    // Minimum widths of the four status panels, left to right; the labels are named StatusPanel0
    // to StatusPanel3.
    const int Widths[4] = {150, 100, 350, 50};
    for (int Panel = 0; Panel < 4; ++Panel) {
        auto* Label = Named(new QLabel(StatusBar1), QStringLiteral("StatusPanel%1").arg(Panel));
        Label->setMinimumWidth(Widths[Panel]);
        StatusBar1->addWidget(Label);
        // SetStatusPanel and StatusPanelText reach the labels through this array.
        FStatusPanels[Panel] = Label;
    }
    // The window takes the bar over and shows it in place of any earlier status bar.
    setStatusBar(StatusBar1);
}
