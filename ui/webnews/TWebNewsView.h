#pragma once

#include "ui/pages/TNewsView.h"

#include <QWebEngineView>

class TNewsWebPage;

// The news page's browser. Its own context menu never appears, and it shows only what
// the program asks for: links and new windows go to the user's browser (see
// TNewsWebPage), when the user's click asked for them.
class TWebNewsView : public QWebEngineView, public TNewsView {
    Q_OBJECT
public:
    explicit TWebNewsView(QWidget* Parent = nullptr);

    QWidget* Widget() override { return this; }
    void Navigate(const QUrl& Address) override;
    void ShowHtml(const QByteArray& Html, const QUrl& BaseAddress) override;
    void SetDocumentComplete(TDocumentComplete Handler) override;

protected:
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TNewsWebPage* FPage = nullptr;
    TDocumentComplete FDocumentComplete;
};
