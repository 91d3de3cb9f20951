/*
 * Lets the user edit the brand's web site, caption and news entries, checks them, writes them and
 * reads them back. The read-back makes the program-wide brand and the window title follow the
 * file. Generate refuses a brand that BrandRefusal rejects, saves through SaveBrand, then reloads;
 * Default fills the boxes with generated values and takes the same path. The offline-news label
 * acts as a link through an event filter. The website command opens only an address that
 * WebAddressFromText accepts.
 */
#include "ui/pages/TBrandPage.h"

#include "app/TFilePlaces.h"
#include "app/TMessageBox.h"
#include "app/TProgramLogs.h"
#include "app/TShellLauncher.h"
#include "data/TBrand.h"
#include "data/TExternalAddress.h"
#include "data/TNewsOffline.h"
#include "ui/widgets/TWidgetHelpers.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

TBrandPage::TBrandPage(TTitleSetter SetWindowTitle, QWidget* Parent)
    : QWidget(Parent), FSetWindowTitle(std::move(SetWindowTitle)) {
    setObjectName(QStringLiteral("tabBrisquay"));
    auto* PageLayout = new QVBoxLayout(this);
    PageLayout->setContentsMargins(24, 16, 24, 16);
    PageLayout->setSpacing(12);

    auto* Group = Named(new QGroupBox(QStringLiteral("Generate Brand file"), this), "grpGenerateBrand");
    Group->setMaximumWidth(720);
    auto* Fields = new QFormLayout;
    Fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Fields->setHorizontalSpacing(12);
    edBrandWebsite = Named(new QLineEdit(Group), "edBrandWebsite");
    edBrandCaption = Named(new QLineEdit(Group), "edBrandCaption");
    edBrandNews = Named(new QLineEdit(Group), "edBrandNews");
    Fields->addRow(QStringLiteral("Website:"), edBrandWebsite);
    Fields->addRow(QStringLiteral("Caption:"), edBrandCaption);
    Fields->addRow(QStringLiteral("News:"), edBrandNews);

    btnGenerateBrand = Named(new QPushButton(QStringLiteral("Generate"), Group), "btnGenerateBrand");
    btnBrandDefault = Named(new QPushButton(QStringLiteral("Default"), Group), "btnBrandDefault");
    for (QPushButton* Button : {btnGenerateBrand, btnBrandDefault})
        Button->setMinimumWidth(90);
    connect(btnGenerateBrand, &QPushButton::clicked, this, &TBrandPage::btnGenerateBrandClick);
    connect(btnBrandDefault, &QPushButton::clicked, this, &TBrandPage::btnBrandDefaultClick);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(btnGenerateBrand);
    Buttons->addWidget(btnBrandDefault);

    auto* GroupLayout = new QVBoxLayout(Group);
    GroupLayout->setContentsMargins(16, 16, 16, 12);
    GroupLayout->addLayout(Fields);
    GroupLayout->addLayout(Buttons);
    PageLayout->addWidget(Group);

    auto* Note = new QLabel(
        QStringLiteral("Note that the file that is displayed if the user does not have internet access is:"),
        this);
    Note->setWordWrap(true);
    PageLayout->addWidget(Note);

    // A QLabel has no clicked signal, so the link look is set by hand and eventFilter turns a
    // left-button release into lblNewsOfflineClick.
    lblNewsOffline = Named(new QLabel(this), "lblNewsOffline");
    QFont LinkFont = lblNewsOffline->font();
    LinkFont.setBold(true);
    LinkFont.setUnderline(true);
    lblNewsOffline->setFont(LinkFont);
    QPalette Colours = lblNewsOffline->palette();
    Colours.setColor(QPalette::WindowText, Qt::blue);
    lblNewsOffline->setPalette(Colours);
    lblNewsOffline->setCursor(Qt::PointingHandCursor);
    lblNewsOffline->installEventFilter(this);
    PageLayout->addWidget(lblNewsOffline, 0, Qt::AlignLeft);
    PageLayout->addStretch();
}

void TBrandPage::LoadCustomisations() {
    LoadBrand();
    DisplayBrand();
}

bool TBrandPage::SaveCustomisations(QString* Problem) {
    return SaveBrand(TypedBrand(), Problem);
}

TBrand TBrandPage::TypedBrand() const {
    // The values follow TBrand's member order: website, caption, news.
    return {edBrandWebsite->text(), edBrandCaption->text(), edBrandNews->text()};
}

void TBrandPage::DisplayBrand() {
    // The setter may be empty; then only the edit boxes are filled.
    if (FSetWindowTitle)
        FSetWindowTitle(BrandCaption());
    edBrandWebsite->setText(BrandWebsite());
    edBrandCaption->setText(BrandCaption());
    edBrandNews->setText(BrandNews());
}

void TBrandPage::SetNewsOfflineCaption() {
    // The label's text doubles as the file name that lblNewsOfflineClick opens through
    // ProgramFile.
    lblNewsOffline->setText(NewsOfflineFile);
}

void TBrandPage::btnGenerateBrandClick() {
    // A brand file is handed to other users: it may only name web addresses.
    if (const std::optional<QString> Refusal = BrandRefusal(TypedBrand())) {
        ShowMessageBox(TMessageKind::Error, *Refusal);
        return;
    }
    // A file that was not written is not read back: the boxes keep what was typed.
    QString Problem;
    if (!SaveCustomisations(&Problem)) {
        ShowMessageBox(TMessageKind::Error, BrandNotWrittenMessage(Problem));
        return;
    }
    // Reading back makes the program-wide brand and the window title come from the written file
    // rather than from the boxes.
    LoadCustomisations();
    ShowMessageBox(TMessageKind::Information, QStringLiteral("Done."));
}

void TBrandPage::btnBrandDefaultClick() {
    const TBrand Defaults = GeneratedDefaultBrand();
    edBrandWebsite->setText(Defaults.Website);
    edBrandCaption->setText(Defaults.Caption);
    edBrandNews->setText(Defaults.News);
    // Defaults pass the same refusal check and save as typed values.
    btnGenerateBrandClick();
}

void TBrandPage::lblNewsOfflineClick() {
    ShellOpen(ProgramFile(lblNewsOffline->text()));
}

void TBrandPage::actVisitWebsiteExecute() {
    // A brand file from elsewhere must not be able to start a program or open a file.
    const std::optional<QUrl> Website = WebAddressFromText(BrandWebsite());
    if (!Website) {
        AddStatusLine(WebsiteNotOpenedLine(BrandWebsite()));
        return;
    }
    ShellOpen(ExternalAddressText(*Website));
}

bool TBrandPage::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == lblNewsOffline && Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
        lblNewsOfflineClick();
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}
