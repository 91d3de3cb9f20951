/*
 * Builds the export wizard's window at a fixed size: a header band, a stack of three pages and a
 * row of buttons. Small helpers give every page the same margins, bold questions and indented rows
 * for controls that depend on the option above them. The widgets are stored in the wizard's
 * fields, which FormCreate, Choices and the button slots read later. The pages go into the stack
 * in the order fields, range, format, and the page indexes depend on that order.
 */
#include "ui/dialogs/TfrmExport.h"

#include "ui/widgets/TWidgetHelpers.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int PageMargin = 28;
constexpr int Indent = 24; // controls that belong to the box or radio above them

QLabel* Question(const QString& Text, QWidget* Parent) {
    auto* Label = new QLabel(Text, Parent);
    QFont Font = Label->font();
    Font.setBold(true);
    // The question is 10% larger than the label's own font: a 9-point font becomes 9.9 points.
    Font.setPointSizeF(Font.pointSizeF() * 1.1);
    Label->setFont(Font);
    return Label;
}

QVBoxLayout* PageLayout(QWidget* Page) {
    auto* Layout = new QVBoxLayout(Page);
    // Pages get 28 pixels of margin left and right, 18 above and 12 below.
    Layout->setContentsMargins(PageMargin, 18, PageMargin, 12);
    Layout->setSpacing(8);
    return Layout;
}

QFrame* Rule(QWidget* Parent) {
    auto* Line = new QFrame(Parent);
    Line->setFrameShape(QFrame::HLine);
    Line->setFrameShadow(QFrame::Sunken);
    return Line;
}

// A row of controls indented under the radio or box they belong to.
QHBoxLayout* IndentedRow(QVBoxLayout* Page) {
    auto* Row = new QHBoxLayout;
    // The row is added to the page before it is returned, so the caller only fills it. The
    // 24-pixel left margin sets its controls under the option above.
    Row->setContentsMargins(Indent, 0, 0, 0);
    Row->setSpacing(8);
    Page->addLayout(Row);
    return Row;
}

} // namespace

void TfrmExport::CreateControls() {
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("frmExport"));
    // The fixed size is set before centring so that rect() below already has the final size.
    setFixedSize(708, 377);
    setModal(true);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->addWidget(CreateHeader());

    // Pages without tabs: only the buttons move between them.
    pgExport = Named(new QStackedWidget(this), "pgExport");
    tabChooseFields = CreateFieldsPage();
    tabRange = CreateRangePage();
    TabSheet3 = CreateFormatPage();
    // The stack's index follows this order: 0 is the fields page and the last is the format page,
    // where Next becomes Finish.
    pgExport->addWidget(tabChooseFields);
    pgExport->addWidget(tabRange);
    pgExport->addWidget(TabSheet3);
    Layout->addWidget(pgExport, 1);

    Layout->addWidget(Rule(this));
    Layout->addWidget(CreateButtonPanel());

    // The window is centred on the primary screen's available area; without a primary screen it
    // keeps the position it already has.
    if (const QScreen* Screen = QGuiApplication::primaryScreen())
        move(Screen->availableGeometry().center() - rect().center());
}

QWidget* TfrmExport::CreateHeader() {
    auto* Header = Named(new QFrame(this), "pnlHeader");
    Header->setFixedHeight(64);
    Header->setAutoFillBackground(true);
    QPalette Palette = Header->palette();
    Palette.setColor(QPalette::Window, Qt::white);
    // The title's colour is kept in this palette so the accent band below can take the same one.
    Palette.setColor(QPalette::WindowText, QColor(0x1F, 0x3A, 0x68));
    Header->setPalette(Palette);
    Header->setFrameShape(QFrame::NoFrame);

    auto* Title = Named(new QLabel(QStringLiteral("Export Wizard"), Header), "lblTitle");
    QFont Font = Title->font();
    Font.setPointSize(18);
    Font.setBold(true);
    Font.setItalic(true);
    Title->setFont(Font);

    auto* Row = new QHBoxLayout(Header);
    // The title sits 4 pixels further left than the pages' content margin.
    Row->setContentsMargins(PageMargin - 4, 0, PageMargin, 0);
    Row->addWidget(Title);
    Row->addStretch();

    // The header is returned inside Box, which stacks it above the 3-pixel accent band; adding it
    // to Box's layout makes Box its parent.
    auto* Box = new QWidget(this);
    auto* Column = new QVBoxLayout(Box);
    Column->setContentsMargins(0, 0, 0, 0);
    Column->setSpacing(0);
    Column->addWidget(Header);
    // A thin band in the title's colour closes the header off.
    auto* Accent = new QFrame(Box);
    Accent->setFixedHeight(3);
    Accent->setAutoFillBackground(true);
    QPalette AccentPalette = Accent->palette();
    AccentPalette.setColor(QPalette::Window, Palette.color(QPalette::WindowText));
    Accent->setPalette(AccentPalette);
    Column->addWidget(Accent);
    return Box;
}

QWidget* TfrmExport::CreateFieldsPage() {
    auto* Page = Named(new QWidget, "tabChooseFields");
    QVBoxLayout* Layout = PageLayout(Page);
    Layout->addWidget(Question(QStringLiteral("Which fields do you wish to export?"), Page));
    Layout->addSpacing(4);
    // The lambda captures Page and Layout by reference and adds each box to the page in the order
    // of the calls below.
    auto Box = [&](const char* Name, const QString& Text, bool Ticked) {
        auto* Check = Named(new QCheckBox(Text, Page), Name);
        Check->setChecked(Ticked);
        Layout->addWidget(Check);
        return Check;
    };
    // Reading number, date and volume start ticked; value and temperature start clear.
    chkExportReadingNo = Box("chkExportReadingNo", QStringLiteral("Reading No."), true);
    chkExportDate = Box("chkExportDate", QStringLiteral("Estimated Date"), true);
    chkExportOilVolume = Box("chkExportOilVolume", QStringLiteral("Oil Volume"), true);
    chkExportValue = Box("chkExportValue", QStringLiteral("Current value of oil"), false);
    chkExportTemp = Box("chkExportTemp", QStringLiteral("Room Temperature"), false);

    QHBoxLayout* Scale = IndentedRow(Layout);
    // The two scale radios are the only radios on this page, so as siblings they form one
    // exclusive pair, starting on Centigrade.
    rbTempC = Named(new QRadioButton(QStringLiteral("Centigrade"), Page), "rbTempC");
    rbTempF = Named(new QRadioButton(QStringLiteral("Fahrenheit"), Page), "rbTempF");
    rbTempC->setChecked(true);
    Scale->addWidget(rbTempC);
    Scale->addSpacing(12);
    Scale->addWidget(rbTempF);
    Scale->addStretch();
    Layout->addStretch();
    return Page;
}

QWidget* TfrmExport::CreateRangePage() {
    auto* Page = Named(new QWidget, "tabRange");
    QVBoxLayout* Layout = PageLayout(Page);
    Layout->addWidget(Question(QStringLiteral("Do you wish to export all records?"), Page));
    Layout->addSpacing(4);

    // The three range radios share this page as parent, so ticking one clears the others.
    rbRangeAll = Named(new QRadioButton(QStringLiteral("Export all records"), Page), "rbRangeAll");
    rbRangeAll->setChecked(true);
    Layout->addWidget(rbRangeAll);
    Layout->addSpacing(6);

    rbRangeDate = Named(new QRadioButton(QStringLiteral("Export by estimated date"), Page), "rbRangeDate");
    Layout->addWidget(rbRangeDate);
    QHBoxLayout* Dates = IndentedRow(Layout);
    Label4 = Named(new QLabel(QStringLiteral("Filter dates between :"), Page), "Label4");
    Label5 = Named(new QLabel(QStringLiteral("and"), Page), "Label5");
    auto Picker = [&](const char* Name) {
        auto* Edit = Named(new QDateTimeEdit(Page), Name);
        // Day counts are wall-clock times: no daylight-saving rule may shift what is shown.
        Edit->setTimeSpec(Qt::UTC);
        // The picker shows the day; the time it was given is kept and plays no part.
        Edit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
        Edit->setCalendarPopup(true);
        Edit->setMinimumWidth(130);
        return Edit;
    };
    dtStartDate = Picker("dtStartDate");
    dtEndDate = Picker("dtEndDate");
    Dates->addWidget(Label4);
    Dates->addWidget(dtStartDate);
    Dates->addWidget(Label5);
    Dates->addWidget(dtEndDate);
    Dates->addStretch();
    Layout->addSpacing(6);

    rbRangeReading = Named(new QRadioButton(QStringLiteral("Export by reading no."), Page), "rbRangeReading");
    Layout->addWidget(rbRangeReading);
    QHBoxLayout* Numbers = IndentedRow(Layout);
    Label6 = Named(new QLabel(QStringLiteral("Reading No. : "), Page), "Label6");
    Label7 = Named(new QLabel(QStringLiteral("to"), Page), "Label7");
    // The spin boxes' ranges and values are set later by FormCreate from the number of readings.
    SpinEdit1 = Named(new QSpinBox(Page), "SpinEdit1");
    SpinEdit2 = Named(new QSpinBox(Page), "SpinEdit2");
    for (QSpinBox* Spin : {SpinEdit1, SpinEdit2})
        Spin->setMinimumWidth(90);
    Numbers->addWidget(Label6);
    Numbers->addWidget(SpinEdit1);
    Numbers->addWidget(Label7);
    Numbers->addWidget(SpinEdit2);
    Numbers->addStretch();
    Layout->addStretch();

    // Each switch fires toggled for the radio turned off and the one turned on, so rbRangeAllClick
    // runs twice. It only reads the radios' state, so the second run gives the same result.
    for (QRadioButton* Radio : {rbRangeAll, rbRangeDate, rbRangeReading})
        connect(Radio, &QRadioButton::toggled, this, &TfrmExport::rbRangeAllClick);
    // Called once here, after all eight dependent controls exist, so the date and number rows
    // start disabled while Export all records is ticked.
    rbRangeAllClick();
    return Page;
}

QWidget* TfrmExport::CreateFormatPage() {
    auto* Page = Named(new QWidget, "TabSheet3");
    QVBoxLayout* Layout = PageLayout(Page);
    Layout->addWidget(Question(QStringLiteral("Choose the format of the file to export"), Page));
    Layout->addSpacing(4);
    rbCommaDelimited =
        Named(new QRadioButton(QStringLiteral("Comma delimited (',')"), Page), "rbCommaDelimited");
    rbTabDelimited = Named(new QRadioButton(QStringLiteral("Tab delimited"), Page), "rbTabDelimited");
    rbPipeDelimited =
        Named(new QRadioButton(QStringLiteral("Pipe delimited ('|')"), Page), "rbPipeDelimited");
    // Comma is the default format and the header row is included unless cleared; the file is
    // opened afterwards only when that box is ticked.
    rbCommaDelimited->setChecked(true);
    for (QRadioButton* Radio : {rbCommaDelimited, rbTabDelimited, rbPipeDelimited})
        Layout->addWidget(Radio);
    Layout->addSpacing(14);
    chkIncludeHeaderRow =
        Named(new QCheckBox(QStringLiteral("Include Header row"), Page), "chkIncludeHeaderRow");
    chkIncludeHeaderRow->setChecked(true);
    chkOpenFile = Named(new QCheckBox(QStringLiteral("Open file after exporting"), Page), "chkOpenFile");
    Layout->addWidget(chkIncludeHeaderRow);
    Layout->addWidget(chkOpenFile);
    Layout->addStretch();
    return Page;
}

QWidget* TfrmExport::CreateButtonPanel() {
    auto* Panel = Named(new QWidget(this), "pnlButtons");
    auto* Row = new QHBoxLayout(Panel);
    Row->setContentsMargins(16, 10, 16, 12);
    Row->setSpacing(8);
    btnClose = Named(new QPushButton(QStringLiteral("Close"), Panel), "btnClose");
    btnBack = Named(new QPushButton(QStringLiteral("< Back"), Panel), "btnBack");
    btnNext = Named(new QPushButton(QStringLiteral("Next >"), Panel), "btnNext");
    for (QPushButton* Button : {btnClose, btnBack, btnNext}) {
        Button->setMinimumWidth(92);
        // Auto-default is off on every button and only Next is the default, so Enter moves forward
        // or finishes whichever button has focus.
        Button->setAutoDefault(false);
    }
    btnNext->setDefault(true);
    Row->addWidget(btnClose);
    Row->addStretch();
    Row->addWidget(btnBack);
    Row->addWidget(btnNext);

    // Close rejects the dialog, while Back and Next both go to btnBackClick.
    connect(btnClose, &QPushButton::clicked, this, &TfrmExport::btnCloseClick);
    connect(btnBack, &QPushButton::clicked, this, &TfrmExport::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmExport::btnBackClick);
    return Panel;
}
