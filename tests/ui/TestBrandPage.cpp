/*
 * Tests the brand page on its own. It loads the brand from a compressed brand.dat in the
 * application folder, writes the file again from its boxes or from the defaults, passes each new
 * window title to a callback, and opens the offline news file and the web site through the shell.
 * The fixture points the application folder at a scratch folder, clears the brand before and after
 * each test, and keeps every title it is given in order. Message boxes, status log lines and shell
 * calls are recorded, so each test checks exactly what the user would have been shown.
 */
#include "app/TFilePlaces.h"
#include "app/TProgramLogs.h"
#include "app/TShellLauncher.h"
#include "data/TBrand.h"
#include "data/TCompressedLines.h"
#include "support/TTestSupport.h"
#include "ui/pages/TBrandPage.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The brand page alone over a scratch program folder; the window title it sets is kept.
class BrandPageTest : public ::testing::Test {
protected:
    // The brand is cleared so no earlier test's values leak into this page. The resize to 1041×452
    // is the size RendersFinished expects the grab to have.
    BrandPageTest() {
        SetApplicationFolder(Folder.path());
        SetBrand({});
        Page = std::make_unique<TBrandPage>([this](const QString& Title) { Titles.append(Title); });
        Page->resize(1041, 452);
    }
    // The page is destroyed before the global folder and brand are reset.
    ~BrandPageTest() override {
        Page.reset();
        SetApplicationFolder(QString());
        SetBrand({});
    }
    // A missing child is recorded as a non-fatal failure that carries the name, and null is
    // returned.
    template <typename T> T* Find(const char* Name) const {
        auto* Child = Page->findChild<T*>(QString::fromLatin1(Name));
        EXPECT_NE(Child, nullptr) << Name;
        return Child;
    }
    QString Edit(const char* Name) const { return Find<QLineEdit>(Name)->text(); }
    // Returns the inflated text of the file. It returns "(none)" when the file cannot be opened
    // and "(damaged)" when inflating yields no value, so a test can tell a missing file from a bad
    // one.
    QByteArray BrandFileText() const {
        QFile File(Folder.filePath("brand.dat"));
        return File.open(QIODevice::ReadOnly) ? InflateBytes(File.readAll()).value_or("(damaged)") : "(none)";
    }
    void Click(const char* Name) { QTest::mouseClick(Find<QPushButton>(Name), Qt::LeftButton); }

    QTemporaryDir Folder;
    TCleanLogs Logs;
    TRecordingMessageSink Messages;
    QStringList Titles;
    std::unique_ptr<TBrandPage> Page;
};

TEST_F(BrandPageTest, HoldsTheEditorTheNoteAndTheLink) {
    EXPECT_EQ(Page->objectName(), "tabBrisquay");
    EXPECT_EQ(Find<QGroupBox>("grpGenerateBrand")->title(), "Generate Brand file");
    EXPECT_EQ(Find<QPushButton>("btnGenerateBrand")->text(), "Generate");
    EXPECT_EQ(Find<QPushButton>("btnBrandDefault")->text(), "Default");
    QStringList Texts;
    // All label texts are gathered first, so the check below does not depend on the labels' order
    // or their object names.
    for (const QLabel* Label : Page->findChildren<QLabel*>())
        Texts << Label->text();
    for (const char* Text :
         {"Website:", "Caption:", "News:",
          "Note that the file that is displayed if the user does not have internet access is:"})
        EXPECT_TRUE(Texts.contains(QString::fromLatin1(Text))) << Text;

    Page->SetNewsOfflineCaption();
    const QLabel* Link = Find<QLabel>("lblNewsOffline");
    EXPECT_EQ(Link->text(), "newsv1.htm");
    EXPECT_TRUE(Link->font().bold());
    EXPECT_TRUE(Link->font().underline());
    EXPECT_EQ(Link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(Link->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(BrandPageTest, FirstStartWithoutAFileShowsTheDefaults) {
    Page->LoadCustomisations();
    // Loading sets the title once, and with the default caption.
    EXPECT_EQ(Titles, QStringList({"Tolvik Zelmo from Brisquay Systems"}));
    EXPECT_EQ(Edit("edBrandWebsite"), MakerWebsite);
    EXPECT_EQ(Edit("edBrandCaption"), "Tolvik Zelmo from Brisquay Systems");
    EXPECT_EQ(Edit("edBrandNews"), MakerWebsite + "/zelmo/");
    // The global news address is set as well, not only the box.
    EXPECT_EQ(BrandNews(), MakerWebsite + "/zelmo/");
    // Showing the defaults does not create the file.
    EXPECT_EQ(BrandFileText(), "(none)");
}

TEST_F(BrandPageTest, GenerateWritesTheFiveLinesChangesTheTitleAndSaysDone) {
    Page->LoadCustomisations();
    QLineEdit* Caption = Find<QLineEdit>("edBrandCaption");
    // The caption is cleared before typing, so the real key events replace the default caption
    // instead of adding to it.
    Caption->clear();
    QTest::keyClicks(Caption, QStringLiteral("Acme Heating Oil"));
    Click("btnGenerateBrand");

    EXPECT_EQ(Titles.last(), "Acme Heating Oil");
    EXPECT_EQ(BrandCaption(), "Acme Heating Oil");
    // A section header, three key lines joined by CRLF, and an empty line at the end. Only the
    // caption changed; the web site and news address keep the defaults that were loaded.
    EXPECT_EQ(BrandFileText(), "[general]\r\nwebsite=" + MakerWebsite.toLatin1() +
                                   "\r\ncaption=Acme Heating Oil\r\nnews=" + MakerWebsite.toLatin1() +
                                   "/zelmo/\r\n\r\n");
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Information);
    EXPECT_EQ(Messages.Messages[0].Text, "Done.");
}

TEST_F(BrandPageTest, DefaultRewritesTheFileWithTheCapitalisedNewsFolder) {
    // A brand stored beforehand, so the test can see Default replace every value in it.
    ASSERT_TRUE(SaveBrand({"https://acme.example", "Acme", "https://acme.example/news"}));
    Page->LoadCustomisations();
    EXPECT_EQ(Titles.last(), "Acme");
    Click("btnBrandDefault");
    EXPECT_EQ(Titles.last(), "Tolvik Zelmo from Brisquay Systems");
    // Default writes a news folder with a capital letter, unlike the lowercase folder shown when
    // no file exists.
    EXPECT_EQ(Edit("edBrandNews"), MakerWebsite + "/Zelmo/");
    EXPECT_EQ(BrandFileText(), "[general]\r\nwebsite=" + MakerWebsite.toLatin1() +
                                   "\r\ncaption=Tolvik Zelmo from Brisquay Systems\r\nnews=" +
                                   MakerWebsite.toLatin1() + "/Zelmo/\r\n\r\n");
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Text, "Done.");
}

TEST_F(BrandPageTest, AnEmptyCaptionGivesAnEmptyTitleAndAnyKeyCaseIsRead) {
    // The section and key names differ in case from the ones Generate writes, the caption is empty
    // and there is no news key. The keys are read anyway, the empty caption stays empty instead of
    // becoming the default, and the missing news address falls back to the default.
    ASSERT_TRUE(SaveCompressedLines({"[General]", "Website=https://acme.example", "caption="},
                                    Folder.filePath("brand.dat")));
    Page->LoadCustomisations();
    EXPECT_EQ(Titles, QStringList({""}));
    EXPECT_EQ(Edit("edBrandWebsite"), "https://acme.example");
    EXPECT_EQ(Edit("edBrandNews"), MakerWebsite + "/zelmo/");
}

TEST_F(BrandPageTest, ADamagedFileGivesTheDefaultsAndOneStatusLine) {
    QFile File(Folder.filePath("brand.dat"));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    // Plain text where compressed bytes are expected: loading falls back to the defaults and
    // writes one status line, with no message box.
    File.write("[general]\r\ncaption=not compressed\r\n");
    File.close();
    Page->LoadCustomisations();
    EXPECT_EQ(Titles, QStringList({"Tolvik Zelmo from Brisquay Systems"}));
    EXPECT_EQ(StatusLog().Lines().size(), 1);
    EXPECT_TRUE(Messages.Messages.isEmpty());
}

TEST_F(BrandPageTest, AFileThatCannotBeWrittenIsReportedAndTheBoxesKeepTheirText) {
    Page->LoadCustomisations();
    // A subfolder that does not exist, so writing brand.dat there fails.
    SetApplicationFolder(Folder.filePath("gone"));
    Find<QLineEdit>("edBrandCaption")->setText("Typed caption");
    Find<QLineEdit>("edBrandNews")->setText("https://typed.example/news/");
    Click("btnGenerateBrand");

    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Error);
    // The error names the target path in native separators.
    EXPECT_TRUE(
        Messages.Messages[0].Text.contains(QDir::toNativeSeparators(Folder.filePath("gone/brand.dat"))))
        << Messages.Messages[0].Text.toStdString();
    EXPECT_EQ(Edit("edBrandCaption"), "Typed caption");
    EXPECT_EQ(Edit("edBrandNews"), "https://typed.example/news/");
    // A failed write changes neither the title nor the stored caption; both keep the loaded
    // default.
    EXPECT_EQ(Titles, QStringList({"Tolvik Zelmo from Brisquay Systems"}));
    EXPECT_EQ(BrandCaption(), "Tolvik Zelmo from Brisquay Systems");

    // Default fails to write as well, yet it still puts its values into the boxes.
    Click("btnBrandDefault");
    ASSERT_EQ(Messages.Messages.size(), 2);
    EXPECT_EQ(Messages.Messages[1].Kind, TMessageKind::Error);
    EXPECT_EQ(Edit("edBrandNews"), MakerWebsite + "/Zelmo/");
}

TEST_F(BrandPageTest, TheLinkAndTheWebSiteOpenThroughTheShell) {
    QStringList Opened;
    // The page reports a return of 2 as a file that could not be found and raises no message for
    // 42. Returning 2 for the .htm file and 42 for anything else gives one message in total.
    const TShellExecutorOverride Shell([&](const QString& FileName, const QString&) {
        Opened << FileName;
        return FileName.endsWith(".htm") ? 2 : 42;
    });
    ASSERT_TRUE(SaveBrand({"https://acme.example", "Acme", "https://acme.example/news"}));
    Page->LoadCustomisations();
    Page->SetNewsOfflineCaption();
    Page->show();
    QTest::mouseClick(Find<QLabel>("lblNewsOffline"), Qt::LeftButton);
    Page->actVisitWebsiteExecute();

    // The folder and the file name are joined directly, so ApplicationFolder() carries its own
    // trailing separator.
    EXPECT_EQ(Opened, QStringList({ApplicationFolder() + "newsv1.htm", "https://acme.example"}));
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_TRUE(Messages.Messages[0].Text.startsWith(
        "The file could not be found.\r\rFile: " + ApplicationFolder() + "newsv1.htm"));
}

TEST_F(BrandPageTest, AWebSiteThatIsNotAWebAddressNeverReachesTheShell) {
    QStringList Opened;
    const TShellExecutorOverride Shell([&](const QString& FileName, const QString&) {
        Opened << FileName;
        return 42;
    });
    const QString Script = ApplicationFolder() + "update.bat";
    // A local path, a file URL, a native path, a program path, a non-web scheme, a script scheme,
    // an address without a scheme, and an empty string. The shell must see none of them, and each
    // one leaves exactly one status line.
    for (const QString& Website :
         {Script, QUrl::fromLocalFile(Script).toString(), QDir::toNativeSeparators(Script),
          QStringLiteral("C:\\Windows\\System32\\calc.exe"), QStringLiteral("sftp://acme.example/run.sh"),
          QStringLiteral("javascript:alert(1)"), QStringLiteral("acme.example"), QString()}) {
        // The logs are cleared per case, so the count of one line belongs to this case alone.
        TCleanLogs::Clear();
        SetBrand({Website, "Acme", "https://acme.example/news"});
        Page->actVisitWebsiteExecute();
        EXPECT_TRUE(Opened.isEmpty()) << Website.toStdString();
        ASSERT_EQ(StatusLog().Lines().size(), 1) << Website.toStdString();
        EXPECT_TRUE(StatusLog().Lines()[0].contains("\"" + Website + "\" was not opened"))
            << StatusLog().Lines()[0].toStdString();
    }
    EXPECT_TRUE(Messages.Messages.isEmpty());

    // The spaces at either end are trimmed and the inner space is percent-encoded before the shell
    // sees the address. Opened holds only this address because every earlier case was refused.
    SetBrand({" https://acme.example/our shop ", "Acme", "https://acme.example/news"});
    Page->actVisitWebsiteExecute();
    EXPECT_EQ(Opened, QStringList({"https://acme.example/our%20shop"}));
}

TEST_F(BrandPageTest, GenerateRefusesAnAddressThatIsNotAWebAddress) {
    // Box is the edit's object name, Typed is the text put into it, and Named is how the error
    // message refers to that box.
    struct TCase {
        const char* Box;
        QString Typed;
        const char* Named;
    };
    const QString Script = QUrl::fromLocalFile(ApplicationFolder() + "update.bat").toString();
    for (const TCase& Case : {TCase{"edBrandWebsite", Script, "web site"},
                              TCase{"edBrandWebsite", "ssh://root@acme.example", "web site"},
                              TCase{"edBrandNews", "data:text/html,<b>news</b>", "news address"},
                              TCase{"edBrandNews", "javascript:alert(1)", "news address"}}) {
        // Reloading restores the defaults in both boxes, so only the box under test holds a bad
        // address. The messages are cleared, so each case counts from zero.
        Page->LoadCustomisations();
        Messages.Messages.clear();
        Find<QLineEdit>(Case.Box)->setText(Case.Typed);
        Click("btnGenerateBrand");
        ASSERT_EQ(Messages.Messages.size(), 1) << Case.Typed.toStdString();
        EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Error);
        EXPECT_TRUE(Messages.Messages[0].Text.startsWith(
            QStringLiteral("The %1 must be a web address beginning with http:// or https://")
                .arg(Case.Named)))
            << Messages.Messages[0].Text.toStdString();
        EXPECT_TRUE(Messages.Messages[0].Text.contains(Case.Typed));
        // A refused Generate writes no file and leaves the typed text in the box for the user to
        // correct.
        EXPECT_EQ(BrandFileText(), "(none)");
        EXPECT_EQ(Edit(Case.Box), Case.Typed);
    }
    // "Default" always writes web addresses.
    Messages.Messages.clear();
    // This works after the refused cases because Default replaces the boxes' contents before
    // writing.
    Click("btnBrandDefault");
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Text, "Done.");
    EXPECT_EQ(BrandWebsite(), MakerWebsite);
}

TEST_F(BrandPageTest, RendersFinished) {
    Page->LoadCustomisations();
    Page->SetNewsOfflineCaption();
    Page->show();
    const QString Shot = qEnvironmentVariable("TOLVIK_SCREENSHOTS");
    const QImage Image = Page->grab().toImage();
    // The grab has the size set in the fixture. A screenshot is saved only when the environment
    // variable names a folder.
    EXPECT_EQ(Image.size(), QSize(1041, 452));
    if (!Shot.isEmpty()) {
        EXPECT_TRUE(Image.save(Shot + "/brand-page.png"));
    }
}

} // namespace
