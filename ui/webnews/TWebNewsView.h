#pragma once

#include "ui/pages/TNewsView.h"

#include <QWebEngineView>

// The news page's browser. Its own context menu never appears, and a link that asks
// for a new window opens in the user's browser instead.
class TWebNewsView : public QWebEngineView, public TNewsView {
    Q_OBJECT
public:
    explicit TWebNewsView(QWidget* Parent = nullptr);

    QWidget* Widget() override { return this; }
    void Navigate(const QUrl& Address) override;
    void ShowHtml(const QByteArray& Html, const QUrl& BaseAddress) override;
    void SetDocumentComplete(TDocumentComplete Handler) override;

private:
    TDocumentComplete FDocumentComplete;
};
