// The news page over the text browser of builds without a web engine, with pages served
// from 127.0.0.1.
#include "app/TFilePlaces.h"
#include "app/TProgramLogs.h"
#include "app/TShellLauncher.h"
#include "support/TCountingNewsView.h"
#include "support/TTestHttpServer.h"
#include "support/TTestSupport.h"
#include "ui/pages/TNewsPage.h"
#include "ui/textnews/TTextNewsView.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

namespace {

using TCountingView = TCountingNewsView<TTextNewsView>;

const char* const ClosedPortNews = "http://127.0.0.1:59999/zelmo/";

// The offline file written as newsv1.htm into the program folder. It has CRLF breaks inside a
// paragraph, one relative link, one web link and one picture named relative to the folder. The
// tests recognise it by its title "Offline" and by the text "HelloWorld".
const QByteArray OfflineFile =
    "<html><head><title>Offline</title></head><body>\r\n"
    "<h1>Tolvik Zelmo news is offline</h1>\r\n<p>Hello\r\nWorld</p>\r\n"
    "<a href=\"run.sh\">Local</a> <a href=\"https://acme.example/help\">Help</a>\r\n"
    "<img src=\"pic.png\" width=\"40\" height=\"30\">\r\n</body></html>\r\n";

// Each test gets its own temporary program folder, fresh logs, a message sink, a local HTTP server
// and a shell override that records file names instead of opening anything.
class TextNewsTest : public ::testing::Test {
protected:
    // The program folder is set before NewPage, so the page looks for newsv1.htm in the temporary
    // folder. The override answers every call with 42 and only appends the name to Opened.
    TextNewsTest() {
        SetApplicationFolder(Folder.path());
        NewPage();
        Shell = std::make_unique<TShellExecutorOverride>([this](const QString& FileName, const QString&) {
            Opened << FileName;
            return 42;
        });
    }
    // A fresh page, as at the next start of the program; the test sees every completed
    // page before the news page does.
    void NewPage() {
        // Completed is cleared first so that WaitForPages counts only the new page's completions.
        // Resetting Page destroys the old view together with its callback before a new one is
        // wired.
        Completed.clear();
        Page.reset();
        auto Browser = std::make_unique<TCountingView>();
        // View is a raw pointer into the view the page takes ownership of on the next line. It is
        // valid only while Page lives.
        View = Browser.get();
        Page = std::make_unique<TNewsPage>(std::move(Browser));
        // The callback records each completion before the page handles it. This lets tests count
        // both a failed load and the offline page that replaces it.
        View->SetDocumentComplete([this](bool Loaded, const QUrl& Address) {
            Completed << qMakePair(Loaded, Address);
            Page->WebNewsDocumentComplete(Loaded, Address);
        });
        // A size and a shown widget give the document a layout. ClickLink needs that layout to
        // turn text positions into points.
        Page->resize(800, 500);
        Page->show();
    }
    // The shell override and the page go first. The program folder is cleared only once nothing
    // built on it remains.
    ~TextNewsTest() override {
        Shell.reset();
        Page.reset();
        SetApplicationFolder(QString());
    }
    void WriteFile(const char* Name, const QByteArray& Bytes) {
        QFile File(Folder.filePath(QString::fromLatin1(Name)));
        // An ASSERT here returns only from this helper, not from the calling test.
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Bytes);
    }
    // Polls for up to 200 rounds of 50 ms, about ten seconds, while letting events run. For
    // example, with Count 2 it returns true once the failed load and the offline replacement have
    // both been recorded.
    bool WaitForPages(int Count) {
        for (int Round = 0; Round < 200 && Completed.size() < Count; ++Round)
            QTest::qWait(50);
        return Completed.size() >= Count;
    }
    QString Text() const { return View->document()->toPlainText(); }
    // The user clicks the first link whose text is Label.
    void ClickLink(const QString& Label) {
        // find takes the first match anywhere in the text, so each label must appear only once in
        // the page.
        const QTextCursor Found = View->document()->find(Label);
        ASSERT_FALSE(Found.isNull()) << Label.toStdString();
        QTextCursor Inside(View->document());
        // A position one character into the match puts the click on the link text itself.
        // cursorRect gives that character's rectangle in viewport coordinates.
        Inside.setPosition(Found.selectionStart() + 1);
        const QPoint At = View->cursorRect(Inside).center();
        QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, At);
        // The wait lets the click handling and any shell call finish before the next click.
        QTest::qWait(100);
    }
    // True when any debug log line contains Part. The tests use it to see that a refused link or a
    // blocked picture was noted.
    bool DebugLogNames(const QString& Part) const {
        for (const QString& Line : DebugLog().Lines())
            if (Line.contains(Part))
                return true;
        return false;
    }

    QTemporaryDir Folder;
    TCleanLogs Logs;
    TRecordingMessageSink Messages;
    TTestHttpServer Server;
    TCountingView* View = nullptr;
    std::unique_ptr<TNewsPage> Page;
    // Holds one pair per completion, in call order: whether the load succeeded, and the address.
    QList<QPair<bool, QUrl>> Completed;
    QStringList Opened;
    std::unique_ptr<TShellExecutorOverride> Shell;
};

// A served news page completes exactly once, successfully, at the address asked for, and the
// offline file is never set even though it exists.
TEST_F(TextNewsTest, OnlineTheLivePageIsShownAndStays) {
    WriteFile("newsv1.htm", OfflineFile);
    Page->OpenNews(Server.Address("/zelmo/"));
    ASSERT_TRUE(WaitForPages(1));
    // The extra wait gives a second completion time to arrive, so the size check below proves
    // there was only one.
    QTest::qWait(200);
    ASSERT_EQ(Completed.size(), 1);
    EXPECT_TRUE(Completed[0].first);
    EXPECT_EQ(Completed[0].second, QUrl(Server.Address("/zelmo/")));
    EXPECT_EQ(View->HtmlShown, 0);
    EXPECT_EQ(View->documentTitle(), "Live");
    EXPECT_TRUE(Text().startsWith("Live news at /zelmo/")) << Text().toStdString();
}

// Whatever keeps the news address from showing, the offline page takes its place, with
// its line breaks removed, once.
TEST_F(TextNewsTest, TheOfflinePageReplacesAnyPageThatIsNotTheNews) {
    WriteFile("newsv1.htm", OfflineFile);
    // 1024 bytes over MaxPageBytes for the too-large case.
    Server.Pages["/huge/"] = QByteArray(TTextNewsView::MaxPageBytes + 1024, 'x');
    // FirstLoaded is what the first completion reports. A redirect still loads a page, only not
    // the news address, so it is true there.
    const struct {
        const char* Name;
        QString Address;
        bool FirstLoaded;
    } Cases[] = {
        {"redirect", Server.Address("/moved/"), true},
        {"no server", QString::fromLatin1(ClosedPortNews), false},
        {"too large", Server.Address("/huge/"), false},
    };
    for (const auto& Case : Cases) {
        // A new page per case starts Completed and HtmlShown over at zero.
        NewPage();
        Page->OpenNews(Case.Address);
        ASSERT_TRUE(WaitForPages(2)) << Case.Name;
        QTest::qWait(200);
        EXPECT_EQ(Completed.size(), 2) << Case.Name;
        EXPECT_EQ(Completed[0].first, Case.FirstLoaded) << Case.Name;
        EXPECT_EQ(View->HtmlShown, 1) << Case.Name;
        EXPECT_EQ(View->documentTitle(), "Offline") << Case.Name;
        EXPECT_TRUE(Text().contains("HelloWorld")) << Case.Name << ": " << Text().toStdString();
    }
    // None of the three cases puts a message in front of the user.
    EXPECT_TRUE(Messages.Messages.isEmpty());
}

TEST_F(TextNewsTest, OfflineWithoutTheFileShowsNothingAndSaysNothing) {
    Page->OpenNews(QString::fromLatin1(ClosedPortNews));
    ASSERT_TRUE(WaitForPages(1));
    // The longer wait covers the time an offline fallback would take, so an empty view here is
    // final.
    QTest::qWait(300);
    EXPECT_EQ(Completed.size(), 1);
    EXPECT_EQ(View->HtmlShown, 0);
    EXPECT_TRUE(Text().trimmed().isEmpty());
    EXPECT_TRUE(Messages.Messages.isEmpty());
    EXPECT_TRUE(StatusLog().Lines().isEmpty());
}

TEST_F(TextNewsTest, TheOfflinePageShowsItsOwnPicturesAndAWebPageNone) {
    QImage Picture(40, 30, QImage::Format_RGB32);
    Picture.fill(QColor(0x17, 0x46, 0x6b));
    ASSERT_TRUE(Picture.save(Folder.filePath("pic.png")));
    WriteFile("newsv1.htm", OfflineFile);
    Page->OpenNews(QString::fromLatin1(ClosedPortNews));
    ASSERT_TRUE(WaitForPages(2));
    // A valid image resource under the name the offline page uses shows the picture was read from
    // the folder.
    const QVariant Shown = View->document()->resource(QTextDocument::ImageResource, QUrl("pic.png"));
    EXPECT_TRUE(Shown.isValid());

    // A page from the web names a picture of the program's folder: it is not loaded.
    NewPage();
    const QString Local = QUrl::fromLocalFile(Folder.filePath("pic.png")).toString();
    // The same picture, now named by a file URL inside a page served over HTTP.
    Server.Pages["/zelmo/"] = "<html><body><p>Live</p><img src=\"" + Local.toLatin1() + "\"></body></html>";
    Page->OpenNews(Server.Address("/zelmo/"));
    ASSERT_TRUE(WaitForPages(1));
    // grab paints the page so that its layout asks for the images. The debug line naming pic.png
    // records the refusal.
    Page->grab();
    EXPECT_TRUE(DebugLogNames("pic.png"));
}

TEST_F(TextNewsTest, OnlyWebAndMailLinksTheUserClicksLeaveAndTheNewsStays) {
    const QString Story = Server.Address("/story/");
    const QString Script = QUrl::fromLocalFile(ApplicationFolder() + "run.sh").toString();
    QByteArray Body = "<html><body>";
    // Four links of kinds the view refuses, then a web link and a mail link that it passes to the
    // shell.
    const QList<QPair<QByteArray, QByteArray>> Links = {
        {"File", Script.toLatin1()},     {"Shell", "ssh://root@acme.example"},
        {"Handler", "zelmo-update:run"}, {"Script", "javascript:alert(1)"},
        {"Story", Story.toLatin1()},     {"Mail", "mailto:news@acme.example"}};
    for (const auto& [Label, Href] : Links)
        Body += "<p><a href=\"" + Href + "\">" + Label + "</a></p>";
    Server.Pages["/zelmo/"] = Body + "</body></html>";
    Page->OpenNews(Server.Address("/zelmo/"));
    ASSERT_TRUE(WaitForPages(1));
    for (const char* Refused : {"File", "Shell", "Handler", "Script"})
        ClickLink(QString::fromLatin1(Refused));
    QTest::qWait(200);
    EXPECT_TRUE(Opened.isEmpty()) << Opened.join(' ').toStdString();
    // Three of the refused targets are looked for in the debug log. The javascript one is not
    // checked.
    for (const char* Logged : {"run.sh", "ssh://root@acme.example", "zelmo-update:run"})
        EXPECT_TRUE(DebugLogNames(QString::fromLatin1(Logged))) << Logged;

    ClickLink(QStringLiteral("Story"));
    ClickLink(QStringLiteral("Mail"));
    QTest::qWait(200);
    // Both allowed links reach the shell in click order. The text and the single completion show
    // the view itself did not navigate.
    EXPECT_EQ(Opened, QStringList({Story, "mailto:news@acme.example"}));
    EXPECT_TRUE(Text().contains("Story"));
    EXPECT_EQ(Completed.size(), 1);
}

} // namespace
