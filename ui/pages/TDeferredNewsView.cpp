/*
 * Holds a factory and an empty frame with a margin-free layout. The first call to Navigate or
 * ShowHtml builds the real view, hands on the stored completion handler and puts the real view's
 * widget inside the frame.
 */
#include "ui/pages/TDeferredNewsView.h"

#include <QBoxLayout>

TDeferredNewsView::TDeferredNewsView(TMake Make) : FMake(std::move(Make)), FFrame(new QWidget) {
    FFrame->setObjectName(QStringLiteral("NewsFrame"));
    auto* Layout = new QVBoxLayout(FFrame);
    Layout->setContentsMargins(0, 0, 0, 0);
}

TDeferredNewsView::~TDeferredNewsView() {
    // The made view is released before the frame.
    FReal.reset();
    // Never laid out: nobody else deletes it.
    if (FFrame && !FFrame->parent())
        delete FFrame;
}

TNewsView& TDeferredNewsView::Real() {
    if (!FReal) {
        FReal = FMake();
        // A handler set before the first page is passed on here, so it still applies.
        FReal->SetDocumentComplete(FHandler);
        if (FFrame)
            FFrame->layout()->addWidget(FReal->Widget());
    }
    return *FReal;
}

void TDeferredNewsView::Navigate(const QUrl& Address) {
    Real().Navigate(Address);
}

void TDeferredNewsView::ShowHtml(const QByteArray& Html, const QUrl& BaseAddress) {
    Real().ShowHtml(Html, BaseAddress);
}

void TDeferredNewsView::SetDocumentComplete(TDocumentComplete Handler) {
    FHandler = std::move(Handler);
    if (FReal)
        FReal->SetDocumentComplete(FHandler);
}
