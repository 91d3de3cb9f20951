#pragma once

#include "ui/pages/TNewsView.h"

#include <QList>
#include <QWidget>

// Stands in for the browser: records what the page asks of it, and completes pages
// when the test says so; a page shown from memory completes at once, as in the browser.
// Its widget belongs to it: hand it to a TNewsPage, which deletes it with the page.
class TFakeNewsView : public TNewsView {
public:
    struct TShown {
        QByteArray Html;
        QUrl Base;
    };
    QWidget* Widget() override { return &FWidget; }
    void Navigate(const QUrl& Address) override { Navigated << Address; }
    void ShowHtml(const QByteArray& Html, const QUrl& BaseAddress) override {
        Shown.append({Html, BaseAddress});
        Complete(true, QUrl(QStringLiteral("data:text/html;charset=UTF-8,...")));
    }
    void SetDocumentComplete(TDocumentComplete Handler) override { FHandler = std::move(Handler); }
    void Complete(bool Loaded, const QUrl& Address) {
        if (FHandler)
            FHandler(Loaded, Address);
    }

    QList<QUrl> Navigated;
    QList<TShown> Shown;

private:
    QWidget FWidget;
    TDocumentComplete FHandler;
};
