#pragma once

#include <QByteArray>
#include <QUrl>
#include <functional>

class QWidget;

// What the news page needs of an embedded browser. The program passes the web engine's
// view; tests (and builds where the engine cannot run) pass a fake.
class TNewsView {
public:
    using TDocumentComplete = std::function<void(bool Loaded, const QUrl& Address)>;

    virtual ~TNewsView() = default;
    // The widget that shows the page; the news page lays it out and owns it.
    virtual QWidget* Widget() = 0;
    virtual void Navigate(const QUrl& Address) = 0;
    // Shows HTML held in memory; relative names in it are found from BaseAddress.
    virtual void ShowHtml(const QByteArray& Html, const QUrl& BaseAddress) = 0;
    // Called for every completed page, with whether it loaded and the address it shows.
    virtual void SetDocumentComplete(TDocumentComplete Handler) = 0;
};
