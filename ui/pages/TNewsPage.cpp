#include "ui/pages/TNewsPage.h"

#include "app/TFilePlaces.h"
#include "app/TProgramLogs.h"
#include "data/TExternalAddress.h"
#include "data/TNewsOffline.h"
#include "ui/pages/TNewsView.h"

#include <QBoxLayout>

TNewsPage::TNewsPage(std::unique_ptr<TNewsView> View, QWidget* Parent)
    : QWidget(Parent), FView(std::move(View)) {
    setObjectName(QStringLiteral("tabNews"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(FView->Widget());
    FView->SetDocumentComplete(
        [this](bool Loaded, const QUrl& Address) { WebNewsDocumentComplete(Loaded, Address); });
}

TNewsPage::~TNewsPage() {
    // The view's widget is a child and goes with the page; its handler must not outlive us.
    FView->SetDocumentComplete(nullptr);
}

void TNewsPage::OpenNews(const QString& Address) {
    FNewsAddress = Address;
    // Only a web page is opened: a brand file must not make the browser open a local
    // file, run a script or show a page it carries itself.
    const std::optional<QUrl> Url = WebAddressFromText(Address);
    if (!Url) {
        if (!Address.trimmed().isEmpty())
            AddDebug(QStringLiteral("The news address \"%1\" is not an http:// or https:// address and was "
                                    "not opened.")
                         .arg(Address.trimmed()));
        WebNewsDocumentComplete(false, QUrl());
        return;
    }
    FView->Navigate(*Url);
}

void TNewsPage::WebNewsDocumentComplete(bool Loaded, const QUrl& Address) {
    if (FChecked)
        return;
    FChecked = true;
    try {
        if (NewsAddressReached(Loaded, Address.toString(), FNewsAddress))
            return;
        if (const std::optional<QByteArray> Html = ReadOfflinePage(NewsOfflinePath()))
            FView->ShowHtml(*Html, QUrl::fromLocalFile(ApplicationFolder()));
    } catch (...) {
        // The user sees whatever the browser shows.
    }
}
