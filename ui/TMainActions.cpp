/*
 * Creates the window's QActions, each owned by this object, and the tool bar panel that carries
 * them as tool buttons. The main form connects its handlers to the actions. The panel is built
 * with all its buttons but handed back hidden, and its Export button, which has no action, only
 * passes its click on as btnExportClick.
 */
#include "ui/TMainActions.h"

#include "ui/widgets/TWidgetHelpers.h"

#include <QAction>
#include <QBoxLayout>
#include <QToolButton>

TMainActions::TMainActions(QObject* Parent) : QObject(Parent) {
    // Each action gets an object name and a tool tip that falls back to its caption when no hint
    // is given.
    const auto Make = [this](const char* Name, const QString& Caption, const QString& Hint) {
        auto* Action = new QAction(Caption, this);
        Action->setObjectName(QString::fromLatin1(Name));
        Action->setToolTip(Hint.isEmpty() ? Caption : Hint);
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
    // Hidden until the main form shows it.
    actDebug->setVisible(false);
    actFirmware->setIcon(SvgIcon(QStringLiteral(":/images/FirmwareButton.svg")));
}

QWidget* TMainActions::CreateToolBar(QWidget* Parent) {
    auto* pnlTop = Named(new QWidget(Parent), QStringLiteral("pnlTop"));
    auto* TopLayout = new QHBoxLayout(pnlTop);
    auto* tbMain = Named(new QWidget(pnlTop), QStringLiteral("tbMain"));
    TopLayout->addWidget(tbMain);
    auto* Bar = new QHBoxLayout(tbMain);
    // Every button is 90 by 84 with a 64-pixel icon over its text. A button with an action takes
    // the action's text, icon and tool tip and triggers it when clicked.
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
    QToolButton* Export = Button("btnExport", nullptr);
    Export->setText(QStringLiteral("Export"));
    // A signal-to-signal connection: the click is passed on as btnExportClick.
    connect(Export, &QToolButton::clicked, this, &TMainActions::btnExportClick);
    Button("tbCustom", actCustom)->setVisible(false);
    // Kept in tbDebug so the main form can show it in the debug mode.
    tbDebug = Button("tbDebug", actDebug);
    tbDebug->setVisible(false);
    Button("tbUpload", actUpload)->setVisible(false);
    pnlTop->setVisible(false);
    return pnlTop;
}
