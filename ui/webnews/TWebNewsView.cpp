#include "ui/webnews/TWebNewsView.h"

#include "app/TShellLauncher.h"

#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>

TWebNewsView::TWebNewsView(QWidget* Parent) : QWebEngineView(Parent) {
    setObjectName(QStringLiteral("WebNews"));
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QWebEngineView::loadFinished, this, [this](bool Loaded) {
        if (FDocumentComplete)
            FDocumentComplete(Loaded, url());
    });
    // Not opened in a view of ours, the request is dropped after this.
    connect(page(), &QWebEnginePage::newWindowRequested, this,
            [](QWebEngineNewWindowRequest& Request) { ShellOpen(Request.requestedUrl().toString()); });
}

void TWebNewsView::Navigate(const QUrl& Address) {
    load(Address);
}

void TWebNewsView::ShowHtml(const QByteArray& Html, const QUrl& BaseAddress) {
    setContent(Html, QStringLiteral("text/html"), BaseAddress);
}

void TWebNewsView::SetDocumentComplete(TDocumentComplete Handler) {
    FDocumentComplete = std::move(Handler);
}
