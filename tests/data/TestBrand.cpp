/*
 * Checks how the brand's web site, caption and news address are read from and written to brand.dat
 * in the application folder. LoadBrand takes the defaults field by field for missing keys. When
 * the file cannot be read it takes all the defaults and adds one status line. SaveBrand writes the
 * compressed lines that BrandFileLines builds, and BrandRefusal decides which brands may be
 * written at all. The fixture points the application folder at a fresh temporary folder for each
 * test.
 */
#include "app/TFilePlaces.h"
#include "app/TProgramLogs.h"
#include "data/TBrand.h"
#include "data/TCompressedLines.h"
#include "support/TTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class BrandTest : public ::testing::Test {
protected:
    BrandTest() {
        SetApplicationFolder(Folder.path());
        SetBrand({});
    }
    // Undoing both settings keeps a later test from reading this one's folder or brand.
    ~BrandTest() override {
        SetApplicationFolder(QString());
        SetBrand({});
    }
    void WriteBrandLines(const QStringList& Lines) {
        ASSERT_TRUE(SaveCompressedLines(Lines, Folder.filePath("brand.dat")));
    }
    QTemporaryDir Folder;
    TCleanLogs Logs;
};

TEST(BrandDefaults, MakerAddressWithoutSlashAndTheTwoNewsSpellings) {
    EXPECT_TRUE(MakerWebsite.startsWith("https://"));
    // With no trailing slash, appending the news path gives exactly one slash; the two defaults
    // differ only in the letter case of that path.
    EXPECT_FALSE(MakerWebsite.endsWith('/'));
    EXPECT_EQ(DefaultBrand(),
              (TBrand{MakerWebsite, "Tolvik Zelmo from Brisquay Systems", MakerWebsite + "/zelmo/"}));
    EXPECT_EQ(GeneratedDefaultBrand(),
              (TBrand{MakerWebsite, "Tolvik Zelmo from Brisquay Systems", MakerWebsite + "/Zelmo/"}));
}

TEST_F(BrandTest, WithoutAFileTheDefaultsAreUsedAndNothingIsWritten) {
    LoadBrand();
    EXPECT_EQ(BrandCaption(), "Tolvik Zelmo from Brisquay Systems");
    EXPECT_EQ(BrandNews(), MakerWebsite + "/zelmo/");
    EXPECT_EQ(BrandWebsite(), MakerWebsite);
    EXPECT_FALSE(QFile::exists(Folder.filePath("brand.dat")));
    EXPECT_EQ(StatusLog().Lines().size(), 0);
}

TEST_F(BrandTest, FileValuesAnyLetterCaseEmptyStaysEmptyMissingTakesTheDefault) {
    struct TCase {
        QStringList Lines;
        TBrand Expected;
    };
    const TBrand D = DefaultBrand();
    // In order: all three keys given; section and key names in any letter case, with spaces inside
    // the brackets; an empty value stays empty; a key given twice takes its last value; keys
    // outside the general section are ignored; an empty file gives the defaults.
    const TCase Cases[] = {
        {{"[general]", "website=https://a.example", "caption=Acme Oil", "news=https://a.example/news/", ""},
         {"https://a.example", "Acme Oil", "https://a.example/news/"}},
        {{"[ GENERAL ]", "Website=https://b.example", "CAPTION=B"}, {"https://b.example", "B", D.News}},
        {{"[general]", "caption="}, {D.Website, "", D.News}},
        {{"[general]", "news=x=y", "news=z"}, {D.Website, D.Caption, "z"}},
        {{"caption=no section", "[other]", "caption=other section"}, D},
        {{}, D},
    };
    for (const TCase& Case : Cases) {
        // Each case overwrites the file and loads it again, so nothing carries over between cases.
        WriteBrandLines(Case.Lines);
        LoadBrand();
        const TBrand Read{BrandWebsite(), BrandCaption(), BrandNews()};
        EXPECT_EQ(Read, Case.Expected) << Case.Lines.join('|').toStdString();
    }
    EXPECT_EQ(StatusLog().Lines().size(), 0);
}

TEST_F(BrandTest, ADamagedFileGivesTheDefaultsAndOneStatusLine) {
    for (const QByteArray& Bytes :
         {QByteArray("[general]\r\ncaption=plain text\r\n"), QByteArray::fromHex("78DA0300"),
          QByteArray::fromHex("78DA03000000FFFF")}) {
        // Clearing the logs and setting a brand unlike the defaults means each damaged file must
        // both restore the defaults and add exactly one line.
        TCleanLogs::Clear();
        SetBrand({"w", "c", "n"});
        QFile File(Folder.filePath("brand.dat"));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        File.write(Bytes);
        File.close();
        LoadBrand();
        EXPECT_EQ((TBrand{BrandWebsite(), BrandCaption(), BrandNews()}), DefaultBrand());
        ASSERT_EQ(StatusLog().Lines().size(), 1);
        EXPECT_TRUE(
            StatusLog().Lines()[0].contains("brand.dat could not be read; the default brand is used."))
            << StatusLog().Lines()[0].toStdString();
    }
}

TEST_F(BrandTest, WritesExactlyTheFiveLines) {
    ASSERT_TRUE(SaveBrand({"https://a.example", "Acme Oil = best", "https://a.example/n/"}));
    QFile File(Folder.filePath("brand.dat"));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Bytes = File.readAll();
    EXPECT_EQ(Bytes.left(2), QByteArray::fromHex("78DA"));
    // Five lines, each ended by CR LF, the last one empty, so the text ends in two breaks; the '='
    // inside the caption is written as it stands.
    EXPECT_EQ(InflateBytes(Bytes).value_or("(damaged)"),
              QByteArray("[general]\r\nwebsite=https://a.example\r\ncaption=Acme Oil = best\r\n"
                         "news=https://a.example/n/\r\n\r\n"));
}

TEST_F(BrandTest, ALineBreakInATextCannotSplitItsLine) {
    // Each CR or LF becomes one space, so a CR LF pair leaves two.
    EXPECT_EQ(BrandFileLines({"a\r\nb", "c\nd", "e\rf"}),
              QStringList({"[general]", "website=a  b", "caption=c d", "news=e f", ""}));
}

TEST_F(BrandTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays) {
    ASSERT_TRUE(SaveBrand({"old", "old", "old"}));
    // A folder that does not exist cannot be written to, whoever runs the test.
    SetApplicationFolder(Folder.filePath("missing-folder"));
    EXPECT_FALSE(SaveBrand({"new", "new", "new"}));
    // The message names the path that was tried, in native separators.
    EXPECT_TRUE(BrandNotWrittenMessage().contains(QDir::toNativeSeparators(BrandFile().WritePath())));
    SetApplicationFolder(Folder.path());
    LoadBrand();
    EXPECT_EQ(BrandCaption(), "old");
}

TEST(BrandRefusal, OnlyWebAddressesMayBeWrittenAndTheDefaultsAlwaysMay) {
    EXPECT_FALSE(BrandRefusal(DefaultBrand()));
    EXPECT_FALSE(BrandRefusal(GeneratedDefaultBrand()));
    // Spaces around an http address, and an empty caption, are still accepted.
    EXPECT_FALSE(BrandRefusal({" http://acme.example ", "", "https://acme.example/news/"}));
    struct TCase {
        TBrand Brand;
        const char* Start;
    };
    // Refused: a local path, a file address, an empty site, a news address of another scheme and
    // one with no scheme. The refusal names the field first and ends by saying the file was not
    // written.
    const TCase Cases[] = {
        {{"C:\\Acme\\setup.exe", "Acme", "https://acme.example/"}, "The web site must be"},
        {{"file:///tmp/run.sh", "Acme", "https://acme.example/"}, "The web site must be"},
        {{"", "Acme", "https://acme.example/"}, "The web site must be"},
        {{"https://acme.example", "Acme", "ms-settings:"}, "The news address must be"},
        {{"https://acme.example", "Acme", "acme.example/news"}, "The news address must be"},
    };
    for (const TCase& Case : Cases) {
        const std::optional<QString> Refusal = BrandRefusal(Case.Brand);
        ASSERT_TRUE(Refusal) << Case.Brand.Website.toStdString() << " " << Case.Brand.News.toStdString();
        EXPECT_TRUE(Refusal->startsWith(QString::fromLatin1(Case.Start))) << Refusal->toStdString();
        EXPECT_TRUE(Refusal->endsWith("The brand file was not written.")) << Refusal->toStdString();
    }
}

} // namespace
