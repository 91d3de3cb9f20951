#include "ui/webnews/TWebNewsView.h"

#include "ui/webnews/TNewsWebPage.h"

#include <QChildEvent>
#include <QKeyEvent>

TWebNewsView::TWebNewsView(QWidget* Parent) : QWebEngineView(Parent) {
    setObjectName(QStringLiteral("WebNews"));
    setContextMenuPolicy(Qt::NoContextMenu);
    FPage = new TNewsWebPage(this);
    setPage(FPage);
    connect(this, &QWebEngineView::loadFinished, this, [this](bool Loaded) {
        // Before the check: the check may ask for the offline page.
        FPage->LoadFinished();
        if (FDocumentComplete)
            FDocumentComplete(Loaded, url());
    });
    for (QWidget* Child : findChildren<QWidget*>())
        Child->installEventFilter(this);
}

void TWebNewsView::Navigate(const QUrl& Address) {
    FPage->ExpectWebPage();
    load(Address);
}

void TWebNewsView::ShowHtml(const QByteArray& Html, const QUrl& BaseAddress) {
    FPage->ExpectHtml();
    setContent(Html, QStringLiteral("text/html"), BaseAddress);
}

void TWebNewsView::SetDocumentComplete(TDocumentComplete Handler) {
    FDocumentComplete = std::move(Handler);
}

bool TWebNewsView::event(QEvent* Event) {
    // The engine shows the page in a child widget of its own, made when it is needed:
    // that is where the user's clicks and keys arrive.
    if (Event->type() == QEvent::ChildAdded)
        if (QObject* Child = static_cast<QChildEvent*>(Event)->child(); Child && Child->isWidgetType())
            Child->installEventFilter(this);
    return QWebEngineView::event(Event);
}

bool TWebNewsView::eventFilter(QObject* Watched, QEvent* Event) {
    switch (Event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
        FPage->NoteUserInput();
        break;
    case QEvent::KeyPress: {
        const int Key = static_cast<QKeyEvent*>(Event)->key();
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Space)
            FPage->NoteUserInput();
        break;
    }
    default:
        break;
    }
    return QWebEngineView::eventFilter(Watched, Event);
}
