#pragma once

#include "ui/pages/TNewsView.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

// A news view made only when first asked to show a page, so that the window shows
// before the browser starts (the news opens after the window's first paint); until
// then its widget is an empty frame that will hold the browser's.
class TDeferredNewsView : public TNewsView {
public:
    using TMake = std::function<std::unique_ptr<TNewsView>()>;
    explicit TDeferredNewsView(TMake Make);
    ~TDeferredNewsView() override;

    QWidget* Widget() override { return FFrame; }
    void Navigate(const QUrl& Address) override;
    void ShowHtml(const QByteArray& Html, const QUrl& BaseAddress) override;
    void SetDocumentComplete(TDocumentComplete Handler) override;

    // The view it made; nothing before the first page.
    TNewsView* Made() const { return FReal.get(); }

private:
    TNewsView& Real();

    TMake FMake;
    QPointer<QWidget> FFrame; // the news page owns it once laid out
    std::unique_ptr<TNewsView> FReal;
    TDocumentComplete FHandler;
};
