/*
 * Builds the Settings page: a fixed-height firmware row whose button carries the caller's action,
 * above a read-only memo that fills the rest of the page. SetFirmwareShown hides or shows the row.
 * SetSettingsLines and SettingsLines move the memo's text in and out as a list of lines.
 */
#include "ui/pages/TSettingsPage.h"

#include "ui/widgets/TWidgetHelpers.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

TSettingsPage::TSettingsPage(QAction& Firmware, QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("tabSettings"));
    auto* PageLayout = new QVBoxLayout(this);
    PageLayout->setContentsMargins(0, 0, 0, 0);
    PageLayout->setSpacing(0);

    pnlFirmware = Named(new QWidget(this), QStringLiteral("pnlFirmware"));
    pnlFirmware->setFixedHeight(76);
    auto* Row = new QHBoxLayout(pnlFirmware);
    Row->setContentsMargins(16, 4, 16, 3);
    Row->setSpacing(16);
    auto* btnFirmwareUpgrade = Named(new QToolButton(pnlFirmware), QStringLiteral("btnFirmwareUpgrade"));
    btnFirmwareUpgrade->setFixedSize(177, 69);
    btnFirmwareUpgrade->setIconSize(QSize(44, 44));
    btnFirmwareUpgrade->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button takes the action's text, icon and enabled state and triggers it on click, so the
    // page handles no click itself. The action is held by reference and must outlive the page.
    btnFirmwareUpgrade->setDefaultAction(&Firmware);
    Row->addWidget(btnFirmwareUpgrade);
    Row->addWidget(
        WrappedLabel(QStringLiteral("Use this option to upgrade the firmware on your Tolvik Zelmo"),
                     pnlFirmware),
        1);
    PageLayout->addWidget(pnlFirmware);

    memSettings = Named(new QPlainTextEdit(this), QStringLiteral("memSettings"));
    memSettings->setReadOnly(true);
    QFont MemoFont;
    // The first family in the list that is installed is used.
    MemoFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    MemoFont.setPixelSize(24);
    memSettings->setFont(MemoFont);
    PageLayout->addWidget(memSettings, 1);
}

void TSettingsPage::SetFirmwareShown(bool Shown) {
    pnlFirmware->setVisible(Shown);
}

void TSettingsPage::SetSettingsLines(const QStringList& Lines) {
    memSettings->setPlainText(Lines.join(u'\n'));
}

QStringList TSettingsPage::SettingsLines() const {
    const QString Text = memSettings->toPlainText();
    // An empty memo gives an empty list rather than the single empty line that split would return,
    // so setting an empty list and reading it back gives an empty list again.
    return Text.isEmpty() ? QStringList() : Text.split(u'\n');
}
