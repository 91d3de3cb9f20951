/*
 * Drives the news page against a local test HTTP server and checks which page it ends up showing
 * and what it lets out. WebNewsTest points the application folder at a temporary directory, where
 * tests drop the offline file newsv1.htm. It builds a TNewsPage around a counting web view whose
 * loadFinished signals a spy records, and the tests expect HtmlShown to be 0 when the live or
 * browser's page stays and 1 when the offline file replaced it. WebNewsLinkTest adds a fake shell
 * launcher and desktop URL handlers to catch every address the page tries to open. Run blocks on a
 * nested event loop until injected JavaScript answers, so checks read the live DOM.
 */
#include "app/TFilePlaces.h"
#include "app/TProgramLogs.h"
#include "app/TShellLauncher.h"
#include "support/TCountingNewsView.h"
#include "support/TTestHttpServer.h"
#include "support/TTestSupport.h"
#include "ui/pages/TNewsPage.h"
#include "ui/webnews/TWebNewsView.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <gtest/gtest.h>
#include <memory>

namespace {

using TCountingView = TCountingNewsView<TWebNewsView>;

// Loopback port on which no server is expected to listen, so the first load fails and the offline
// path is taken.
const char* const ClosedPortNews = "http://127.0.0.1:59999/zelmo/";

class WebNewsTest : public ::testing::Test {
protected:
    WebNewsTest() {
        // The tests expect files the page reads from the program's folder, such as newsv1.htm, to
        // come from this temporary directory, which WriteFile fills.
        SetApplicationFolder(Folder.path());
        NewPage();
    }
    // A fresh page, as at the next start of the program.
    void NewPage() {
        // The spy is dropped before the page because it watches the view that the page owns; View
        // is repointed below.
        Loads.reset();
        Page.reset();
        auto Browser = std::make_unique<TCountingView>();
        // Kept as a plain pointer before ownership moves into the page; it is valid only while
        // Page lives.
        View = Browser.get();
        // Made before the page exists and loads anything, so the first loadFinished of every page
        // is counted from zero.
        Loads = std::make_unique<QSignalSpy>(View, &QWebEngineView::loadFinished);
        Page = std::make_unique<TNewsPage>(std::move(Browser));
        // Clicks below use fixed points such as (50, 50), which must fall inside the view, and
        // screenshots get the same size each run.
        Page->resize(1041, 452);
        Page->show();
    }
    // Same order as in NewPage; the application folder is cleared before the members go, so it no
    // longer names the directory that Folder deletes.
    ~WebNewsTest() override {
        Loads.reset();
        Page.reset();
        SetApplicationFolder(QString());
    }
    void WriteFile(const char* Name, const QByteArray& Bytes) {
        QFile File(Folder.filePath(QString::fromLatin1(Name)));
        // A failed ASSERT here ends only this helper, not the test, so a test whose file could not
        // be written carries on to its own checks.
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Bytes);
    }
    // Waits until Count pages have completed.
    bool WaitForLoads(int Count) {
        // Polls in rounds of 200 ms, at most 100 of them, so it gives up after about 20 seconds;
        // with Count 2 and two loads already recorded it returns true at once.
        for (int Round = 0; Round < 100 && Loads->count() < Count; ++Round)
            Loads->wait(200);
        return Loads->count() >= Count;
    }
    // Settles after a load: nothing more arrives within a short while.
    void Settle(int Milliseconds = 600) { QTest::qWait(Milliseconds); }
    // Runs Script in the page and spins a local event loop until its result arrives; after 10
    // seconds without an answer it returns an empty QVariant, which reads as an empty string or 0.
    QVariant Run(const QString& Script) {
        QVariant Result;
        QEventLoop Loop;
        View->page()->runJavaScript(Script, [&](const QVariant& Value) {
            Result = Value;
            Loop.quit();
        });
        QTimer::singleShot(10000, &Loop, &QEventLoop::quit);
        Loop.exec();
        return Result;
    }
    QString BodyText() {
        // A page without a body yet gives an empty text.
        return Run(QStringLiteral("document.body ? document.body.innerText : ''")).toString();
    }
    void Shoot(const char* Name) {
        // Screenshots are written only when this variable names a folder; otherwise Shoot does
        // nothing.
        const QString ShotFolder = qEnvironmentVariable("TOLVIK_SCREENSHOTS");
        if (!ShotFolder.isEmpty()) {
            // Gives the page time to paint before the widget is grabbed.
            QTest::qWait(300);
            EXPECT_TRUE(Page->grab().save(ShotFolder + "/" + QString::fromLatin1(Name)));
        }
    }

    QTemporaryDir Folder;
    TCleanLogs Logs;
    TRecordingMessageSink Messages;
    TTestHttpServer Server;
    TCountingView* View = nullptr;
    // Each entry's first argument is the load's success flag, which the tests read with at(0).
    std::unique_ptr<QSignalSpy> Loads;
    std::unique_ptr<TNewsPage> Page;
};

// The CRLF inside the paragraph is expected to vanish with no space, giving "HelloWorld", and
// pic.svg is resolved beside the file in the application folder.
const QByteArray OfflineFile =
    "<html><head><title>Offline</title></head><body>\r\n"
    "<h1>Tolvik Zelmo news is offline</h1>\r\n<p id=\"joined\">Hello\r\nWorld</p>\r\n"
    "<img id=\"pic\" src=\"pic.svg\">\r\n</body></html>\r\n";

TEST_F(WebNewsTest, OnlineTheLivePageStaysWhateverTheAddressesSpelling) {
    WriteFile("newsv1.htm", OfflineFile);
    // The browser reports the scheme in lower case, a bare host with a slash, and keeps
    // the path as asked.
    const QString Live = Server.Address("/zelmo");
    const QString Host = Server.Address("");
    // Four spellings of one address: trailing slash, scheme in capitals (mid(4) drops the "http"),
    // padding spaces with a doubled slash, and the bare host. Each must keep the live page: a
    // successful load, no offline HTML, and the server's text.
    for (const QString& News : {Live + "/", "HTTP" + Live.mid(4), "  " + Live + "//  ", Host}) {
        // Each spelling starts on a new page so that Loads->at(0) is that spelling's own first
        // load.
        NewPage();
        Page->OpenNews(News);
        ASSERT_TRUE(WaitForLoads(1)) << News.toStdString();
        // Gives any second load, such as a switch to the offline page, time to arrive so HtmlShown
        // would count it.
        Settle();
        EXPECT_TRUE(Loads->at(0).at(0).toBool()) << News.toStdString();
        EXPECT_EQ(View->HtmlShown, 0) << News.toStdString();
        EXPECT_TRUE(BodyText().startsWith("Live news at /")) << News.toStdString();
    }
    Shoot("news-online.png");
}

TEST_F(WebNewsTest, ARedirectShowsTheOfflinePage) {
    WriteFile("newsv1.htm", OfflineFile);
    Page->OpenNews(Server.Address("/moved/"));
    // The redirected load still reports success, yet the offline file must replace it, making two
    // loads.
    ASSERT_TRUE(WaitForLoads(2));
    EXPECT_TRUE(Loads->at(0).at(0).toBool());
    EXPECT_EQ(View->HtmlShown, 1);
    EXPECT_TRUE(BodyText().contains("HelloWorld"));
}

TEST_F(WebNewsTest, OfflineShowsTheFileJoinedWithItsPicturesAndChecksOnlyOnce) {
    WriteFile("newsv1.htm", OfflineFile);
    WriteFile("pic.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                         "<rect width=\"40\" height=\"30\" fill=\"#17466b\"/></svg>");
    Page->OpenNews(ClosedPortNews);
    // First the failed attempt at the closed port, then the offline HTML; exactly two loads show
    // the page does not try the address again.
    ASSERT_TRUE(WaitForLoads(2));
    Settle();
    EXPECT_FALSE(Loads->at(0).at(0).toBool());
    EXPECT_TRUE(Loads->at(1).at(0).toBool());
    EXPECT_EQ(Loads->count(), 2);
    EXPECT_EQ(View->HtmlShown, 1);
    EXPECT_EQ(Run("document.title").toString(), "Offline");
    EXPECT_EQ(Run("document.getElementById('joined').textContent").toString(), "HelloWorld");
    // A natural width of 40 shows the picture was found next to the offline file and decoded.
    EXPECT_EQ(Run("document.getElementById('pic').naturalWidth").toInt(), 40);
    // The user gets no message for being offline.
    EXPECT_TRUE(Messages.Messages.isEmpty());
}

TEST_F(WebNewsTest, OfflineWithoutTheFileLeavesTheBrowsersPageAndSaysNothing) {
    // No newsv1.htm was written, so there is nothing to fall back to.
    Page->OpenNews(ClosedPortNews);
    ASSERT_TRUE(WaitForLoads(1));
    Settle();
    EXPECT_EQ(Loads->count(), 1);
    EXPECT_EQ(View->HtmlShown, 0);
    // The view keeps the address it failed on, and neither the messages nor either log records
    // anything.
    EXPECT_EQ(View->url(), QUrl(ClosedPortNews));
    EXPECT_TRUE(Messages.Messages.isEmpty());
    EXPECT_TRUE(StatusLog().Lines().isEmpty());
    EXPECT_TRUE(DebugLog().Lines().isEmpty());
}

TEST_F(WebNewsTest, TheShippedOfflinePageShows) {
    // The path comes from the build as TOLVIK_NEWS_OFFLINE_FILE, so the file the program ships is
    // what is checked.
    QFile Shipped(QStringLiteral(TOLVIK_NEWS_OFFLINE_FILE));
    ASSERT_TRUE(Shipped.open(QIODevice::ReadOnly));
    WriteFile("newsv1.htm", Shipped.readAll());
    Page->OpenNews(ClosedPortNews);
    ASSERT_TRUE(WaitForLoads(2));
    const QString Text = BodyText();
    // Headings that must survive the joining of the shipped file.
    for (const char* Part : {"What your monitor does", "How to download", "Where to get help"})
        EXPECT_TRUE(Text.contains(QString::fromLatin1(Part))) << Part;
    // The line breaks are gone: no word may run into the next.
    EXPECT_FALSE(Text.contains("internet.Everything"));
    EXPECT_TRUE(Text.contains("internet. Everything")) << Text.toStdString();
    Shoot("news-offline.png");
}

// A right-click on the page, where the browser would open its menu.
bool RightClickOpensAMenu(QWebEngineView& Browser) {
    // The page's input goes to the focus proxy when there is one, so the click is sent there.
    QWidget* Target = Browser.focusProxy() ? Browser.focusProxy() : &Browser;
    QTest::mouseClick(Target, Qt::RightButton, {}, QPoint(100, 100));
    // Polls 20 times at 50 ms, about one second, for a popup menu, and closes it so it does not
    // stay over later clicks.
    for (int Round = 0; Round < 20; ++Round) {
        QTest::qWait(50);
        if (auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            Menu->close();
            return true;
        }
    }
    return false;
}

TEST_F(WebNewsTest, NoContextMenuOnTheNewsPageButElsewhereAsUsual) {
    Page->OpenNews(Server.Address("/zelmo/"));
    ASSERT_TRUE(WaitForLoads(1));
    Settle();
    EXPECT_FALSE(RightClickOpensAMenu(*View));

    // The same click on a browser with the usual policy does open one: the test sees menus.
    QWebEngineView Usual;
    Usual.resize(400, 300);
    Usual.show();
    QSignalSpy UsualLoads(&Usual, &QWebEngineView::loadFinished);
    Usual.load(QUrl(Server.Address("/zelmo/")));
    // Waits up to 10 seconds for the plain browser's load, then a little more so the page takes
    // input.
    ASSERT_TRUE(UsualLoads.wait(10000));
    QTest::qWait(300);
    EXPECT_TRUE(RightClickOpensAMenu(Usual));
}

TEST_F(WebNewsTest, ALinkForANewWindowOpensInTheUsersBrowser) {
    QStringList Opened;
    // Stands in for the shell launcher: records each file name instead of starting anything, and
    // returns 42 as the launcher's result.
    const TShellExecutorOverride Shell([&](const QString& FileName, const QString&) {
        Opened << FileName;
        return 42;
    });
    // One full-width link 300 pixels high at the top, so the click at (50, 50) lands on it; target
    // _blank makes it ask for a new window.
    Server.Pages["/zelmo/"] =
        "<html><body style=\"margin:0\"><a id=\"out\" target=\"_blank\" href=\"" +
        Server.Address("/story/").toLatin1() +
        "\" style=\"display:block;width:100%;height:300px\">Read the story</a></body></html>";
    Page->OpenNews(Server.Address("/zelmo/"));
    ASSERT_TRUE(WaitForLoads(1));
    Settle();
    QWidget* Target = View->focusProxy() ? View->focusProxy() : View;
    QTest::mouseClick(Target, Qt::LeftButton, {}, QPoint(50, 50));
    // Up to 40 rounds of 50 ms, about two seconds, for the shell to be handed the address.
    for (int Round = 0; Round < 40 && Opened.isEmpty(); ++Round)
        QTest::qWait(50);
    EXPECT_EQ(Opened, QStringList({Server.Address("/story/")}));
    // The news view itself must not follow the link.
    EXPECT_EQ(View->url(), QUrl(Server.Address("/zelmo/")));
}

// Takes the desktop's handlers of the schemes a page might name while it lives, so that
// an address handed to the desktop past the shell launcher is seen too.
class TDesktopOpenings : public QObject {
    Q_OBJECT
public:
    // Registers this object's Open slot, named by string, as the desktop's handler for each
    // scheme, so QDesktopServices calls it instead of opening anything.
    TDesktopOpenings() {
        for (const QString& Scheme : Schemes)
            QDesktopServices::setUrlHandler(Scheme, this, "Open");
    }
    // Gives the schemes back to the desktop so later tests are unaffected.
    ~TDesktopOpenings() override {
        for (const QString& Scheme : Schemes)
            QDesktopServices::unsetUrlHandler(Scheme);
    }
    QStringList Opened;
public slots:
    // Slot that setUrlHandler finds by name; its signature must stay a single const QUrl& for that
    // call to reach it.
    void Open(const QUrl& Address) { Opened << Address.toString(); }

private:
    // The kinds of address the link tests use: web, mail, local file, remote shell and
    // zelmo-update.
    const QStringList Schemes = {"http", "https", "mailto", "file", "sftp", "ssh", "zelmo-update"};
};

// The page's links, one a full-width band 60 pixels high, the first at the top.
class WebNewsLinkTest : public WebNewsTest {
protected:
    WebNewsLinkTest() {
        // Installed after the base fixture built its page, for the life of the test; it records
        // names and starts nothing.
        Shell = std::make_unique<TShellExecutorOverride>([this](const QString& FileName, const QString&) {
            Opened << FileName;
            return 42;
        });
    }
    void ServeNews(const QList<QByteArray>& Links, const QByteArray& Script = QByteArray()) {
        QByteArray Body =
            "<html><head><style>body{margin:0} a{display:block;height:60px}</style></head><body>";
        for (qsizetype I = 0; I < Links.size(); ++I)
            Body += "<a id=\"l" + QByteArray::number(I) + "\" href=\"" + Links[I] + "\">Link</a>";
        Body += "<script>" + Script + "</script></body></html>";
        Server.Pages["/zelmo/"] = Body;
        Page->OpenNews(Server.Address("/zelmo/"));
        ASSERT_TRUE(WaitForLoads(1));
        Settle();
    }
    // The user clicks the link in band Index.
    void ClickLink(int Index) {
        QWidget* Target = View->focusProxy() ? View->focusProxy() : View;
        // Clicks the middle of the band: Index 2 gives y = 150, inside 120 to 180.
        QTest::mouseClick(Target, Qt::LeftButton, {}, QPoint(50, 30 + 60 * Index));
    }
    // Waits until the shell was handed Count addresses, or a while when none is due.
    void WaitForOpened(qsizetype Count) {
        // Up to two seconds for the expected count; then 800 ms more when nothing should open, so
        // a late opening is still caught, or 200 ms otherwise.
        for (int Round = 0; Round < 40 && Opened.size() < Count; ++Round)
            QTest::qWait(50);
        QTest::qWait(Count == 0 ? 800 : 200);
    }
    // True when any line of the debug log contains Text.
    bool DebugLogNames(const QString& Text) const {
        for (const QString& Line : DebugLog().Lines())
            if (Line.contains(Text))
                return true;
        return false;
    }
    QStringList Opened;
    std::unique_ptr<TShellExecutorOverride> Shell;
    TDesktopOpenings Desktop;
};

TEST_F(WebNewsLinkTest, OnlyWebAndMailLinksTheUserClicksLeaveAndTheNewsStays) {
    const QString Story = Server.Address("/story/");
    const QString Script = QUrl::fromLocalFile(ApplicationFolder() + "run.sh").toString();
    // Links 0 to 3 are a local file, ssh, sftp and zelmo-update; 4 and 5 are a web page and a mail
    // address.
    ServeNews({Script.toLatin1(), "ssh://root@acme.example", "sftp://acme.example/run.sh", "zelmo-update:run",
               Story.toLatin1(), "mailto:news@acme.example"});
    for (int Index = 0; Index < 4; ++Index) {
        ClickLink(Index);
        WaitForOpened(0);
    }
    EXPECT_TRUE(Opened.isEmpty()) << Opened.join(' ').toStdString();
    EXPECT_TRUE(Desktop.Opened.isEmpty()) << Desktop.Opened.join(' ').toStdString();
    for (const char* Refused : {"ssh://root@acme.example", "sftp://acme.example/run.sh", "zelmo-update:run"})
        EXPECT_TRUE(DebugLogNames(QString::fromLatin1(Refused))) << Refused;

    // An ordinary link opens in the user's browser, and the news page stays where it is.
    ClickLink(4);
    WaitForOpened(1);
    ClickLink(5);
    WaitForOpened(2);
    // Both reach the shell launcher in click order; the desktop handlers stay untouched, so
    // nothing went past the launcher.
    EXPECT_EQ(Opened, QStringList({Story, "mailto:news@acme.example"}));
    EXPECT_TRUE(Desktop.Opened.isEmpty()) << Desktop.Opened.join(' ').toStdString();
    EXPECT_EQ(View->url(), QUrl(Server.Address("/zelmo/")));
    EXPECT_EQ(View->HtmlShown, 0);
}

TEST_F(WebNewsLinkTest, APageOpensNothingOnItsOwn) {
    // On loading it asks for windows, and later clicks a link of its own: no user's
    // click is behind any of it, so even a web address stays closed.
    const QString Popup = Server.Address("/popup/");
    // The script asks for three windows while loading, for an sftp, a web and a file address.
    ServeNews({Server.Address("/story/").toLatin1()},
              "window.open('sftp://acme.example/run.sh'); window.open('" + Popup.toLatin1() +
                  "'); window.open('file:///bin/sh');");
    // The trailing 1 gives the script a value so Run has a result to wait for.
    EXPECT_EQ(Run("document.getElementById('l0').click(); 1").toInt(), 1);
    Run("location.href = 'ssh://root@acme.example'; 1");
    WaitForOpened(0);
    EXPECT_TRUE(Opened.isEmpty()) << Opened.join(' ').toStdString();
    EXPECT_TRUE(Desktop.Opened.isEmpty()) << Desktop.Opened.join(' ').toStdString();
    // Each refused address is logged with "without a click", including the web addresses that a
    // click would have opened.
    for (const QString& Refused : {QStringLiteral("sftp://acme.example/run.sh"), Popup,
                                   Server.Address("/story/"), QStringLiteral("ssh://root@acme.example")})
        EXPECT_TRUE(DebugLogNames("\"" + Refused + "\" without a click")) << Refused.toStdString();
    EXPECT_EQ(View->url(), QUrl(Server.Address("/zelmo/")));
    EXPECT_EQ(View->HtmlShown, 0);
}

TEST_F(WebNewsLinkTest, ANewWindowTheUserAsksForOpensOnlyForAWebAddress) {
    // javascript: links make a user's click end in window.open, first for an sftp address and then
    // for a web page.
    ServeNews({"javascript:window.open('sftp://acme.example/run.sh')",
               "javascript:window.open('" + Server.Address("/story/").toLatin1() + "')"});
    ClickLink(0);
    WaitForOpened(0);
    EXPECT_TRUE(Opened.isEmpty()) << Opened.join(' ').toStdString();
    // Refused for its scheme, not for lacking a click, since the user did click.
    EXPECT_TRUE(DebugLogNames("\"sftp://acme.example/run.sh\", which is not a web or mail address"));
    ClickLink(1);
    WaitForOpened(1);
    EXPECT_EQ(Opened, QStringList({Server.Address("/story/")}));
    EXPECT_TRUE(Desktop.Opened.isEmpty()) << Desktop.Opened.join(' ').toStdString();
}

TEST_F(WebNewsTest, ScriptDialogsAndFileRequestsAreLoggedAndAnsweredAtOnce) {
    // Were a dialog to open, it is closed here so that the test ends.
    int Dialogs = 0;
    // Polls every 100 ms and closes any modal dialog, counting it, so a dialog cannot leave the
    // test waiting.
    QTimer Closer;
    QObject::connect(&Closer, &QTimer::timeout, [&] {
        if (QWidget* Modal = QApplication::activeModalWidget()) {
            ++Dialogs;
            Modal->close();
        }
    });
    Closer.start(100);
    Server.Pages["/zelmo/"] =
        "<html><body><script>alert('Hello'); var c = confirm('Sure?');"
        "var p = prompt('Name?', 'x'); document.title = c + ' ' + p;</script></body></html>";
    Page->OpenNews(Server.Address("/zelmo/"));
    ASSERT_TRUE(WaitForLoads(1));
    Settle();
    EXPECT_EQ(Dialogs, 0);
    // The page's confirm got false and its prompt null, so the script ran on without waiting for
    // anyone.
    EXPECT_EQ(Run("document.title").toString(), "false null");
    const QStringList Lines = DebugLog().Lines();
    // Exactly one debug line per dialog, in the order the script called them.
    ASSERT_EQ(Lines.size(), 3) << Lines.join('\n').toStdString();
    EXPECT_TRUE(Lines[0].endsWith("showed an alert: Hello"));
    EXPECT_TRUE(Lines[1].endsWith("asked to confirm: Sure?"));
    EXPECT_TRUE(Lines[2].endsWith("asked for a text: Name?"));
    EXPECT_EQ(View->HtmlShown, 0);

    // A file field the user clicks gets no file and opens no dialog either.
    Run("document.body.insertAdjacentHTML('beforeend', '<input type=file style=\"position:fixed;left:0;"
        "top:0;width:100%;height:100%\">'); 1");
    QWidget* Target = View->focusProxy() ? View->focusProxy() : View;
    // The file input just added covers the whole view, so this click hits it.
    QTest::mouseClick(Target, Qt::LeftButton, {}, QPoint(50, 50));
    // Waits up to two seconds for the fourth debug line.
    for (int Round = 0; Round < 40 && DebugLog().Lines().size() < 4; ++Round)
        QTest::qWait(50);
    EXPECT_EQ(Dialogs, 0);
    ASSERT_EQ(DebugLog().Lines().size(), 4);
    EXPECT_EQ(DebugLog().Lines()[3], "The news page asked for a file; none was given.");
}

TEST_F(WebNewsTest, ANewsAddressThatIsNotAWebPageShowsTheOfflinePage) {
    WriteFile("newsv1.htm", OfflineFile);
    WriteFile("news.html", "<html><body><h1>Local file news</h1></body></html>");
    // A script address, a data address and a local file are each not a web page; each must be
    // replaced by the offline file, with HelloWorld showing it was joined.
    for (const QString& News : {QStringLiteral("javascript:document.write('Script news')"),
                                QStringLiteral("data:text/html,<h1>Data news</h1>"),
                                QUrl::fromLocalFile(Folder.filePath("news.html")).toString()}) {
        NewPage();
        Page->OpenNews(News);
        ASSERT_TRUE(WaitForLoads(1)) << News.toStdString();
        Settle();
        EXPECT_EQ(View->HtmlShown, 1) << News.toStdString();
        EXPECT_TRUE(BodyText().contains("HelloWorld")) << News.toStdString();
    }
}

} // namespace

#include "TestWebNewsView.moc"
