/*
 * Builds every widget of the troubleshooting dialog in code. The window has a fixed size, and its
 * page control, with the tab bar hidden, holds the not-found page and the found page. Below it
 * come a port panel for forcing a serial port with its line settings and a bottom bar with the
 * report and close buttons. Each Create function fills the member pointers that the dialog's slots
 * later read and connects its buttons to those slots. CreateCheckPanel runs once per page, so the
 * check button and results view exist twice, at indexes 0 and 1. CreateControls must run before
 * FormCreate, which reads these members.
 */
#include "ui/dialogs/TfrmTroubleshooting.h"
#include "ui/widgets/TWidgetHelpers.h"

#include "ui/dialogs/TCheckResultsView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in a file-level function; it
// registers the images resource that the ":/images/" path in CreateConnectionPage loads from.
static void InitDialogImages() {
    Q_INIT_RESOURCE(images);
}

namespace {

QLabel* NewLabel(QWidget* Parent, const QString& Name, const QString& Text, bool Bold = false,
                 bool Wrap = false) {
    auto* Label = Named(new QLabel(Text, Parent), Name);
    // Bold changes only the label's own copy of its font; with Wrap off the text stays on one
    // line.
    if (Bold) {
        QFont Font = Label->font();
        Font.setBold(true);
        Label->setFont(Font);
    }
    Label->setWordWrap(Wrap);
    return Label;
}

QToolButton* NewSpeedButton(QWidget* Parent, const QString& Name, const QString& Text) {
    auto* Button = Named(new QToolButton(Parent), Name);
    Button->setText(Text);
    // A fixed 137 by 22 size makes every such button the same size whatever its caption.
    Button->setFixedSize(137, 22);
    return Button;
}

QComboBox* NewList(QWidget* Parent, const QString& Name, const QStringList& Items, int Selected) {
    auto* List = Named(new QComboBox(Parent), Name);
    List->addItems(Items);
    // Selected is only the initial index; FormCreate may override it from saved settings.
    List->setCurrentIndex(Selected);
    List->setMinimumWidth(90);
    return List;
}
} // namespace

void TfrmTroubleshooting::CreateControls() {
    InitDialogImages();
    setObjectName(QStringLiteral("frmTroubleshooting"));
    setWindowTitle(QStringLiteral("Troubleshooting"));
    // CustomizeWindowHint with only the title and close hints leaves out the minimise and maximise
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont DialogFont;
    // The second family is used when the first font is not installed.
    DialogFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    DialogFont.setPointSize(8);
    setFont(DialogFont);
    // With a fixed 662 by 623 size, rect() is already final, so matching the two centres puts the
    // dialog in the middle of the available area; without a primary screen the position is left
    // alone.
    setFixedSize(662, 623);
    if (const QScreen* Screen = QGuiApplication::primaryScreen())
        move(Screen->availableGeometry().center() - rect().center());

    // The three parts stack with no margins. The page control is fixed at 369 pixels and the
    // button bar at 41, so the port panel, with stretch 1, takes the rest, about 213 of 623, above
    // its 175 minimum.
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    PageControl1 = Named(new QTabWidget(this), QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    // Tab order fixes the index: 0 is the not-found page and 1 the found page. FormCreate selects
    // by widget, and these captions never show because the tab bar is hidden.
    PageControl1->addTab(CreateNoConnectionPage(), QStringLiteral("Connection Not Found"));
    PageControl1->addTab(CreateConnectionPage(), QStringLiteral("tabConnection"));
    PageControl1->setFixedHeight(369);
    Layout->addWidget(PageControl1);
    Layout->addWidget(CreatePortPanel(), 1);
    Layout->addWidget(CreateButtonPanel());
}

QWidget* TfrmTroubleshooting::CreateNoConnectionPage() {
    tabNoConnection = Named(new QWidget, QStringLiteral("tabNoConnection"));
    auto* Layout = new QVBoxLayout(tabNoConnection);
    Layout->setContentsMargins(16, 14, 16, 10);
    Layout->setSpacing(6);
    Label1 = NewLabel(tabNoConnection, QStringLiteral("Label1"),
                      QStringLiteral("Your Tolvik Zelmo could not be found."), true);
    Label2 =
        NewLabel(tabNoConnection, QStringLiteral("Label2"),
                 QStringLiteral("If it is currently connected, try reinstalling the drivers and restarting "
                                "your computer."));
    btnReinstalldrivers = NewSpeedButton(tabNoConnection, QStringLiteral("btnReinstalldrivers"),
                                         QStringLiteral("Reinstall drivers"));
    Label7 =
        NewLabel(tabNoConnection, QStringLiteral("Label7"),
                 QStringLiteral("If you have just connected your Tolvik Zelmo or reinstalled the drivers, "
                                "click the Redetect Tolvik option to try to find your Tolvik Zelmo again."),
                 false, true);
    btnRedectTolvik = NewSpeedButton(tabNoConnection, QStringLiteral("btnRedectTolvik"),
                                     QStringLiteral("Redetect Tolvik Zelmo"));
    Label6 = NewLabel(tabNoConnection, QStringLiteral("Label6"),
                      QStringLiteral("Alternatively, you can use this software in Offline mode."));
    // Connected here because these two buttons exist only on the not-found page.
    connect(btnReinstalldrivers, &QToolButton::clicked, this, &TfrmTroubleshooting::btnReinstalldriversClick);
    connect(btnRedectTolvik, &QToolButton::clicked, this, &TfrmTroubleshooting::btnRedectTolvikClick);

    Layout->addWidget(Label1);
    Layout->addSpacing(4);
    Layout->addWidget(Label2);
    Layout->addWidget(btnReinstalldrivers);
    Layout->addSpacing(6);
    Layout->addWidget(Label7);
    Layout->addWidget(btnRedectTolvik);
    Layout->addSpacing(6);
    Layout->addWidget(Label6);
    Layout->addSpacing(8);
    // Index 0 stores this page's check button and results view in the first slot of the two
    // arrays; stretch 1 lets the results take the remaining height.
    Layout->addWidget(CreateCheckPanel(tabNoConnection, 0), 1);
    return tabNoConnection;
}

QWidget* TfrmTroubleshooting::CreateConnectionPage() {
    TabSheet2 = Named(new QWidget, QStringLiteral("TabSheet2"));
    auto* Layout = new QVBoxLayout(TabSheet2);
    Layout->setContentsMargins(16, 14, 16, 10);
    Layout->setSpacing(6);
    Label3 =
        NewLabel(TabSheet2, QStringLiteral("Label3"), QStringLiteral("Your Tolvik Zelmo has been detected."));
    Label4 =
        NewLabel(TabSheet2, QStringLiteral("Label4"),
                 QStringLiteral("Ensure that the Tolvik screen is not in Learn mode when pressing down the "
                                "Enter key."),
                 true, true);
    Image1 = Named(new QLabel(TabSheet2), QStringLiteral("Image1"));
    Image1->setFixedSize(235, 216);
    // The pixmap is rendered at the label's size and the dialog's device pixel ratio, so the fixed
    // size must be set first.
    Image1->setPixmap(
        SvgPixmap(QStringLiteral(":/images/TroubleshootEnterKey.svg"), Image1->size(), devicePixelRatioF()));
    Label5 =
        NewLabel(TabSheet2, QStringLiteral("Label5"),
                 QStringLiteral("Be sure to press the Enter key for a full 20 seconds. Your Tolvik Zelmo "
                                "should beep a number of times when you do."),
                 false, true);

    auto* Row = new QHBoxLayout;
    Row->setSpacing(14);
    Row->addWidget(Image1, 0, Qt::AlignTop);
    auto* Right = new QVBoxLayout;
    Right->setSpacing(8);
    Right->addWidget(Label5);
    // Index 1 puts the found page's check controls in the second array slot, beside the image.
    Right->addWidget(CreateCheckPanel(TabSheet2, 1), 1);
    Row->addLayout(Right, 1);

    Layout->addWidget(Label3);
    Layout->addWidget(Label4);
    Layout->addSpacing(4);
    Layout->addLayout(Row, 1);
    return TabSheet2;
}

QWidget* TfrmTroubleshooting::CreateCheckPanel(QWidget* Page, int Index) {
    auto* Panel = Named(new QFrame(Page), QStringLiteral("pnlCheck"));
    auto* Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(4);
    auto* Row = new QHBoxLayout;
    auto* Hint = NewLabel(Panel, QStringLiteral("lblCheckHint"),
                          QStringLiteral("Still stuck? Let the program test the connection step by step."),
                          false, true);
    // Both pages' buttons share this object name and the same slot, so a click on either starts
    // the single check.
    btnCheckConnection[Index] = Named(new QPushButton(QStringLiteral("Check connection"), Panel),
                                      QStringLiteral("btnCheckConnection"));
    connect(btnCheckConnection[Index], &QPushButton::clicked, this,
            &TfrmTroubleshooting::btnCheckConnectionClick);
    Row->addWidget(Hint, 1);
    Row->addWidget(btnCheckConnection[Index]);
    memCheckResults[Index] = Named(new TCheckResultsView(Panel), QStringLiteral("memCheckResults"));
    Layout->addLayout(Row);
    Layout->addWidget(memCheckResults[Index], 1);
    return Panel;
}

QFrame* TfrmTroubleshooting::CreatePortPanel() {
    Panel2 = Named(new QFrame(this), QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    Panel2->setMinimumHeight(175);
    auto* Grid = new QGridLayout(Panel2);
    Grid->setContentsMargins(16, 12, 16, 12);
    Grid->setHorizontalSpacing(8);
    Grid->setVerticalSpacing(6);

    chkForceSerial =
        Named(new QCheckBox(QStringLiteral("Do not detect Tolvik. Use this serial port:"), Panel2),
              QStringLiteral("chkForceSerial"));
    cmbSerialPort = Named(new QComboBox(Panel2), QStringLiteral("cmbSerialPort"));
    // A whole line of its own: a Linux device path (/dev/serial/by-id/...) is long.
    cmbSerialPort->setMinimumWidth(73);
    cmbSerialPort->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lblPortError = NewLabel(Panel2, QStringLiteral("lblPortError"),
                            QStringLiteral("The port previously specified could not be found:"));
    lblPortError->setStyleSheet(QStringLiteral("color: #C00000;"));
    // Hidden at first; FormCreate sets its text and shows it when a saved port is missing.
    lblPortError->setVisible(false);

    // The item order of these four lists is what the index values mean. FormCreate sets them from
    // saved indexes, and Apply and the check read them back, so reordering items changes what a
    // saved index selects. The defaults are 115200 baud, 8 data bits, parity index 2 (None) and 1
    // stop bit.
    cmbBaud = NewList(Panel2, QStringLiteral("cmbBaud"),
                      {QStringLiteral("115200"), QStringLiteral("57600"), QStringLiteral("38400"),
                       QStringLiteral("19200"), QStringLiteral("9600")},
                      0);
    cmbDatabits =
        NewList(Panel2, QStringLiteral("cmbDatabits"), {QStringLiteral("8"), QStringLiteral("7")}, 0);
    cmbParity = NewList(Panel2, QStringLiteral("cmbParity"),
                        {QStringLiteral("Even"), QStringLiteral("Odd"), QStringLiteral("None"),
                         QStringLiteral("Mark"), QStringLiteral("Space")},
                        2);
    cmbStopBits = NewList(Panel2, QStringLiteral("cmbStopBits"),
                          {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")}, 0);
    btnApply = Named(new QPushButton(QStringLiteral("Apply"), Panel2), QStringLiteral("btnApply"));
    btnApply->setMinimumWidth(90);
    connect(btnApply, &QPushButton::clicked, this, &TfrmTroubleshooting::btnApplyClick);

    // Column 0 holds the checkbox, port list, error and note; column 1 holds the captions; column
    // 2 holds the lists and Apply.
    Grid->addWidget(chkForceSerial, 0, 0);
    Grid->addWidget(cmbSerialPort, 1, 0, 1, 3);
    Grid->addWidget(lblPortError, 2, 0, Qt::AlignTop);
    auto* Note =
        NewLabel(Panel2, QStringLiteral("lblPortNote"),
                 QStringLiteral("Leave this unticked unless the port is not found automatically. The "
                                "line settings are used only for a port chosen here."),
                 false, true);
    Note->setStyleSheet(QStringLiteral("color: #5A6B7B;"));
    // The note spans rows 3 to 5 of column 0, beside parity, stop bits and Apply.
    Grid->addWidget(Note, 3, 0, 3, 1, Qt::AlignTop);

    const QString Captions[] = {QStringLiteral("Baud:"), QStringLiteral("Data bits:"),
                                QStringLiteral("Parity:"), QStringLiteral("Stop bits:")};
    QComboBox* const Lists[] = {cmbBaud, cmbDatabits, cmbParity, cmbStopBits};
    for (int Row = 0; Row < 4; ++Row) {
        auto* Caption = new QLabel(Captions[Row], Panel2);
        // setBuddy ties each caption to its list so the caption hands focus to it.
        Caption->setBuddy(Lists[Row]);
        // Row 1 belongs to the port list, so the captions go to rows 0, 2, 3 and 4: baud beside
        // the checkbox, then data bits, parity and stop bits.
        const int GridRow = Row == 0 ? 0 : Row + 1; // below the port's own line
        Grid->addWidget(Caption, GridRow, 1, Qt::AlignRight | Qt::AlignVCenter);
        Grid->addWidget(Lists[Row], GridRow, 2);
    }
    // Apply sits on row 5 under the stop bits; row 6 stretches so spare height collects below the
    // controls.
    Grid->addWidget(btnApply, 5, 2);
    Grid->setColumnStretch(0, 1);
    Grid->setColumnMinimumWidth(1, 60);
    Grid->setRowStretch(6, 1);
    return Panel2;
}

QFrame* TfrmTroubleshooting::CreateButtonPanel() {
    Panel1 = Named(new QFrame(this), QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    auto* Row = new QHBoxLayout(Panel1);
    Row->setContentsMargins(12, 6, 12, 6);
    btnSaveReport = Named(new QToolButton(Panel1), QStringLiteral("btnSaveReport"));
    // The trailing ellipsis marks that a save dialog follows.
    btnSaveReport->setText(QStringLiteral("Save support report\u2026"));
    btnSaveReport->setMinimumSize(150, 26);
    btnSaveReport->setToolTip(
        QStringLiteral("Saves one text file with everything support needs to know about "
                       "the connection"));
    btnClose = Named(new QToolButton(Panel1), QStringLiteral("btnClose"));
    btnClose->setText(QStringLiteral("Close"));
    btnClose->setMinimumSize(90, 26);
    connect(btnSaveReport, &QToolButton::clicked, this, &TfrmTroubleshooting::btnSaveReportClick);
    connect(btnClose, &QToolButton::clicked, this, &TfrmTroubleshooting::btnCloseClick);
    Row->addWidget(btnSaveReport);
    // The stretch pushes Close to the right edge and leaves the report button on the left.
    Row->addStretch(1);
    Row->addWidget(btnClose);
    return Panel1;
}
