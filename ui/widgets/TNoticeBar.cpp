/*
 * Builds the notice frame: a connected row with a bold label and a download button, a wrapped
 * reminder label, and a close button. SetConnected, SetDownloaded and SetReminders update the
 * bar's state, and each calls Refresh with whether something new arrived. Refresh then reopens a
 * closed bar if so, and sets every child's text and visibility from that state, so the widgets
 * keep no state of their own.
 */
#include "ui/widgets/TNoticeBar.h"

#include "ui/widgets/TWidgetHelpers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
const QString ConnectedText = QStringLiteral("Tolvik Zelmo connected \u2014");
const QString DownloadText = QStringLiteral("Download now");
const QString DownloadedText =
    QStringLiteral("Tolvik Zelmo connected \u2014 the new readings are in the history");
} // namespace

TNoticeBar::TNoticeBar(QWidget* Parent) : QFrame(Parent) {
    setObjectName(QStringLiteral("barNotice"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette Colours = palette();
    Colours.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xC2));
    Colours.setColor(QPalette::WindowText, QColor(0x33, 0x2B, 0x00));
    setPalette(Colours);

    auto* Row = new QHBoxLayout(this);
    Row->setContentsMargins(12, 4, 4, 4);
    auto* Lines = new QVBoxLayout;
    Lines->setSpacing(2);
    FConnectedRow = new QWidget(this);
    auto* ConnectedLayout = new QHBoxLayout(FConnectedRow);
    ConnectedLayout->setContentsMargins(0, 0, 0, 0);
    lblConnected = Named(new QLabel(ConnectedText, FConnectedRow), "lblNoticeConnected");
    QFont Bold = lblConnected->font();
    Bold.setBold(true);
    lblConnected->setFont(Bold);
    btnDownload = Named(new QToolButton(FConnectedRow), "btnNoticeDownload");
    btnDownload->setText(DownloadText);
    btnDownload->setFont(Bold);
    btnDownload->setAutoRaise(true);
    btnDownload->setCursor(Qt::PointingHandCursor);
    connect(btnDownload, &QToolButton::clicked, this, &TNoticeBar::DownloadRequested);
    ConnectedLayout->addWidget(lblConnected);
    ConnectedLayout->addWidget(btnDownload);
    ConnectedLayout->addStretch(1);
    Lines->addWidget(FConnectedRow);
    lblReminders = Named(new QLabel(this), "lblNoticeReminders");
    lblReminders->setWordWrap(true);
    Lines->addWidget(lblReminders);
    Row->addLayout(Lines, 1);

    auto* Close = Named(new QToolButton(this), "btnNoticeClose");
    Close->setText(QStringLiteral("\u2715"));
    Close->setToolTip(QStringLiteral("Hide until there is something new"));
    Close->setAutoRaise(true);
    connect(Close, &QToolButton::clicked, this, [this] {
        // Refresh(false) leaves FClosed set, so the bar stays hidden until a later call passes
        // Changed as true.
        FClosed = true;
        Refresh(false);
    });
    Row->addWidget(Close, 0, Qt::AlignTop);
    // The first Refresh hides the bar, because it starts not connected and with no reminders.
    Refresh(false);
}

void TNoticeBar::SetConnected(bool Connected) {
    const bool Changed = Connected != FConnected;
    FConnected = Connected;
    // Plugging in or unplugging forgets an earlier download, so the offer comes back. Only
    // becoming connected counts as new, so unplugging never reopens a closed bar.
    if (Changed)
        FDownloaded = false;
    Refresh(Changed && Connected);
}

void TNoticeBar::SetDownloaded() {
    // Only the first call while connected counts as new; while not connected, FDownloaded stays
    // false.
    const bool Changed = FConnected && !FDownloaded;
    FDownloaded = FConnected;
    Refresh(Changed);
}

void TNoticeBar::SetReminders(const QStringList& Lines) {
    const bool Changed = Lines != FReminders;
    FReminders = Lines;
    // Emptying the list is a change but not news, so it never reopens a closed bar.
    Refresh(Changed && !Lines.isEmpty());
}

QString TNoticeBar::Text() const {
    QStringList Lines;
    if (FConnected)
        Lines << (FDownloaded ? DownloadedText : ConnectedText + u' ' + DownloadText);
    return (Lines + FReminders).join(u'\n');
}

// Something new reopens a closed bar.
void TNoticeBar::Refresh(bool Changed) {
    if (Changed)
        FClosed = false;
    FConnectedRow->setVisible(FConnected);
    lblConnected->setText(FDownloaded ? DownloadedText : ConnectedText);
    btnDownload->setVisible(!FDownloaded);
    lblReminders->setText(FReminders.join(u'\n'));
    lblReminders->setVisible(!FReminders.isEmpty());
    setVisible(!FClosed && (FConnected || !FReminders.isEmpty()));
}
