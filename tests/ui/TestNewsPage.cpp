/*
 * Drives the news page through a fake browser view: each test opens an address with OpenNews, then
 * plays the view's completion with Complete and checks what was navigated to and which offline
 * pages were shown. The fixture points the application folder at a temporary directory, where
 * WriteOfflinePage puts the offline file the page falls back to. NewPage rebuilds the page to
 * stand for a fresh start of the program.
 */
#include "app/TFilePlaces.h"
#include "app/TProgramLogs.h"
#include "support/TFakeNewsView.h"
#include "support/TTestSupport.h"
#include "ui/pages/TNewsPage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class NewsPageTest : public ::testing::Test {
protected:
    // The application folder must be set before the first page is built, so that the offline file
    // is looked up in the temporary directory.
    NewsPageTest() {
        SetApplicationFolder(Folder.path());
        NewPage();
    }
    // A fresh page, as at the next start of the program.
    void NewPage() {
        // The old page goes first because it owns the previous fake view; View is repointed only
        // after the new fake is made and handed to the new page.
        Page.reset();
        auto Fake = std::make_unique<TFakeNewsView>();
        View = Fake.get();
        Page = std::make_unique<TNewsPage>(std::move(Fake));
    }
    // The page is destroyed before the folder setting is cleared, and the setting is reset so
    // later tests do not look in the removed temporary directory.
    ~NewsPageTest() override {
        Page.reset();
        SetApplicationFolder(QString());
    }
    void WriteOfflinePage() {
        QFile File(Folder.filePath("newsv1.htm"));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        // Written with CRLF line breaks; OfflineHtml below expects every break removed, so
        // "Hello\r\nWorld" comes back as "HelloWorld".
        File.write("<html><body>\r\n<p>Hello\r\nWorld</p>\r\n</body></html>\r\n");
    }

    QTemporaryDir Folder;
    TCleanLogs Logs;
    TRecordingMessageSink Messages;
    TFakeNewsView* View = nullptr;
    std::unique_ptr<TNewsPage> Page;
};

const QByteArray OfflineHtml = "<html><body><p>HelloWorld</p></body></html>";

TEST_F(NewsPageTest, TheBrowserFillsThePage) {
    EXPECT_EQ(Page->objectName(), "tabNews");
    EXPECT_EQ(View->Widget()->parentWidget(), Page.get());
    Page->resize(800, 400);
    Page->show();
    EXPECT_EQ(View->Widget()->geometry(), QRect(0, 0, 800, 400));
}

TEST_F(NewsPageTest, OpensTheNewsAddressAndKeepsALivePageThatReachedIt) {
    WriteOfflinePage();
    // The spaces round the address are trimmed before navigating. The completion below has a
    // lower-case path and no trailing slash, yet it still counts as reaching the news, so no
    // offline page is shown.
    Page->OpenNews(" http://127.0.0.1:8080/Zelmo/ ");
    ASSERT_EQ(View->Navigated, QList<QUrl>({QUrl("http://127.0.0.1:8080/Zelmo/")}));
    View->Complete(true, QUrl("http://127.0.0.1:8080/zelmo"));
    EXPECT_TRUE(View->Shown.isEmpty());
}

TEST_F(NewsPageTest, AFailedLoadOrARedirectShowsTheOfflinePageFromTheProgramFolder) {
    struct TCase {
        bool Loaded;
        QUrl Shown;
    };
    // One case where the load failed and one where it succeeded but ended on another path; both
    // fall back to the offline page.
    for (const TCase& Case : {TCase{false, QUrl("http://127.0.0.1:59999/zelmo/")},
                              TCase{true, QUrl("http://127.0.0.1:8080/elsewhere/")}}) {
        NewPage();
        WriteOfflinePage();
        Page->OpenNews("http://127.0.0.1:8080/zelmo/");
        View->Complete(Case.Loaded, Case.Shown);
        ASSERT_EQ(View->Shown.size(), 1) << Case.Shown.toString().toStdString();
        EXPECT_EQ(View->Shown[0].Html, OfflineHtml);
        // The base is the program folder as a file URL ending in a slash, so relative links in the
        // offline page resolve inside that folder.
        EXPECT_EQ(View->Shown[0].Base, QUrl::fromLocalFile(ApplicationFolder()));
        EXPECT_TRUE(View->Shown[0].Base.toString().endsWith('/'));
    }
}

TEST_F(NewsPageTest, OnlyTheFirstCompletedPageIsChecked) {
    WriteOfflinePage();
    Page->OpenNews("http://127.0.0.1:8080/zelmo/");
    View->Complete(false, QUrl("http://127.0.0.1:8080/zelmo/"));
    // Only the first completion is judged: after a first failure a second one adds no further
    // offline page, and after a first success a later failure changes nothing.
    View->Complete(false, QUrl("http://127.0.0.1:8080/zelmo/"));
    EXPECT_EQ(View->Shown.size(), 1);

    NewPage();
    Page->OpenNews("http://127.0.0.1:8080/zelmo/");
    View->Complete(true, QUrl("http://127.0.0.1:8080/zelmo/"));
    View->Complete(false, QUrl("http://127.0.0.1:8080/other/"));
    EXPECT_TRUE(View->Shown.isEmpty());
}

TEST_F(NewsPageTest, OfflineWithoutTheFileLeavesTheBrowsersPageAndSaysNothing) {
    // No offline file was written, so the failure leaves the browser's own page and produces
    // neither a message nor a log line.
    Page->OpenNews("http://127.0.0.1:59999/zelmo/");
    View->Complete(false, QUrl("http://127.0.0.1:59999/zelmo/"));
    EXPECT_TRUE(View->Shown.isEmpty());
    EXPECT_TRUE(Messages.Messages.isEmpty());
    EXPECT_TRUE(StatusLog().Lines().isEmpty());
    EXPECT_TRUE(DebugLog().Lines().isEmpty());
}

TEST_F(NewsPageTest, AnAddressTheBrowserCannotOpenCountsAsOffline) {
    WriteOfflinePage();
    // An address of spaces alone trims to nothing: no navigation is tried and the offline page is
    // shown at once.
    Page->OpenNews("   ");
    EXPECT_TRUE(View->Navigated.isEmpty());
    ASSERT_EQ(View->Shown.size(), 1);
    EXPECT_EQ(View->Shown[0].Html, OfflineHtml);
}

TEST_F(NewsPageTest, ANewsAddressThatIsNotAWebAddressIsNeverOpened) {
    const QString Script = ApplicationFolder() + "news.hta";
    // Script and data schemes, local files and paths, other protocols, a host without a scheme and
    // about:blank are all refused.
    for (const QString& News :
         {QStringLiteral("javascript:alert(document.cookie)"),
          QStringLiteral("data:text/html,<h1>Fake news</h1>"), QUrl::fromLocalFile(Script).toString(), Script,
          QStringLiteral("C:\\Zelmo\\news.hta"), QStringLiteral("ftp://acme.example/news/"),
          QStringLiteral("sftp://acme.example/news/"), QStringLiteral("acme.example/zelmo/"),
          QStringLiteral("about:blank")}) {
        NewPage();
        WriteOfflinePage();
        // Logs are cleared for each case so that exactly one debug line, naming the refused
        // address in quotes, can be expected.
        TCleanLogs::Clear();
        Page->OpenNews(News);
        EXPECT_TRUE(View->Navigated.isEmpty()) << News.toStdString();
        ASSERT_EQ(View->Shown.size(), 1) << News.toStdString();
        EXPECT_EQ(View->Shown[0].Html, OfflineHtml);
        ASSERT_EQ(DebugLog().Lines().size(), 1) << News.toStdString();
        EXPECT_TRUE(DebugLog().Lines()[0].contains("\"" + News + "\" is not an http:// or https:// address"))
            << DebugLog().Lines()[0].toStdString();
    }
}

} // namespace
