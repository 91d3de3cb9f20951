#include "app/TFilePlaces.h"
#include "support/TFakeNewsView.h"
#include "support/TTestSupport.h"
#include "ui/pages/TDeferredNewsView.h"
#include "ui/pages/TNewsPage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The browser is made when the news first opens, inside the page's frame, and the page's
// offline check still reaches it.
TEST(DeferredNewsView, MakesTheBrowserAtTheFirstPageOnly) {
    QTemporaryDir Folder;
    SetApplicationFolder(Folder.path());
    TCleanLogs Logs;
    TRecordingMessageSink Messages;
    QFile Offline(Folder.filePath("newsv1.htm"));
    ASSERT_TRUE(Offline.open(QIODevice::WriteOnly));
    Offline.write("<html><body><p>Offline</p></body></html>");
    Offline.close();

    int Made = 0;
    TFakeNewsView* Fake = nullptr;
    auto Deferred = std::make_unique<TDeferredNewsView>([&] {
        ++Made;
        auto View = std::make_unique<TFakeNewsView>();
        Fake = View.get();
        return View;
    });
    TDeferredNewsView* View = Deferred.get();
    {
        TNewsPage Page(std::move(Deferred));
        EXPECT_EQ(Made, 0);
        EXPECT_EQ(View->Made(), nullptr);
        EXPECT_EQ(View->Widget()->parent(), &Page);

        Page.OpenNews(QStringLiteral("https://news.example/tolvik"));
        ASSERT_EQ(Made, 1);
        EXPECT_EQ(Fake->Navigated, QList<QUrl>{QUrl(QStringLiteral("https://news.example/tolvik"))});
        EXPECT_EQ(Fake->Widget()->parent(), View->Widget());
        // The load failed: the offline page is shown through the same browser.
        Fake->Complete(false, QUrl(QStringLiteral("https://news.example/tolvik")));
        ASSERT_EQ(Fake->Shown.size(), 1);
        EXPECT_TRUE(Fake->Shown[0].Html.contains("Offline"));
        EXPECT_EQ(Made, 1);
    }
    SetApplicationFolder(QString());

    // Never laid out and never asked: nothing made, nothing left behind.
    int Never = 0;
    {
        TDeferredNewsView Unused([&] {
            ++Never;
            return std::make_unique<TFakeNewsView>();
        });
    }
    EXPECT_EQ(Never, 0);
}
