#pragma once

#include <QWidget>
#include <memory>

class TNewsView;
class QUrl;

// The news page: a browser filling the page that opens the news address once at
// start-up. When the first page it completes is not the news address (the load
// failed or ended elsewhere), the offline page beside the program takes its place.
class TNewsPage : public QWidget {
    Q_OBJECT
public:
    explicit TNewsPage(std::unique_ptr<TNewsView> View, QWidget* Parent = nullptr);
    ~TNewsPage() override;

    // Opens the news address. An address that is not an http: or https: address counts
    // as offline.
    void OpenNews(const QString& Address);
    // The offline check; runs for the first completed page only, and never fails aloud.
    void WebNewsDocumentComplete(bool Loaded, const QUrl& Address);

    TNewsView& View() const { return *FView; }

private:
    std::unique_ptr<TNewsView> FView;
    QString FNewsAddress;
    bool FChecked = false;
};
