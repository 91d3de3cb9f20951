#pragma once

#include "ui/pages/TNewsView.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QTextBrowser>

class QNetworkReply;

// The news page's browser without a web engine: fetches the news address itself and
// shows the page as simple HTML (text, headings, lists, tables, colours; no scripts,
// no style sheets beyond Qt's subset, no pictures from the web). It shows only what the
// program asks for; a link the user clicks goes to the user's browser or mail program
// when it is a web or mail address, and is refused and logged otherwise.
class TTextNewsView : public QTextBrowser, public TNewsView {
    Q_OBJECT
public:
    explicit TTextNewsView(QWidget* Parent = nullptr);
    ~TTextNewsView() override;

    QWidget* Widget() override { return this; }
    void Navigate(const QUrl& Address) override;
    void ShowHtml(const QByteArray& Html, const QUrl& BaseAddress) override;
    void SetDocumentComplete(TDocumentComplete Handler) override;

    // A page larger than this counts as not loaded.
    static constexpr qint64 MaxPageBytes = qint64{512} * 1024;

protected:
    QVariant loadResource(int Type, const QUrl& Name) override;

private:
    void ReplyFinished(QNetworkReply* Reply);
    void LinkClicked(const QUrl& Address);
    void Complete(bool Loaded, const QUrl& Address);

    QNetworkAccessManager FNetwork;
    QPointer<QNetworkReply> FReply;
    TDocumentComplete FDocumentComplete;
    // Pictures and other resources come from the program's folder only, for the page
    // shown from memory; a page from the web gets none.
    bool FLocalResources = false;
};
