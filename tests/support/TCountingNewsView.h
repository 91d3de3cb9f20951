#pragma once

#include <QByteArray>
#include <QUrl>

// A real news view that counts the pages it is asked to show from memory.
template <typename TView> class TCountingNewsView : public TView {
public:
    void ShowHtml(const QByteArray& Html, const QUrl& BaseAddress) override {
        ++HtmlShown;
        TView::ShowHtml(Html, BaseAddress);
    }
    int HtmlShown = 0;
};
