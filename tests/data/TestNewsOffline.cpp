/*
 * Checks when a loaded page counts as the configured news address and how a saved offline page is
 * read back. NewsAddressReached compares the shown and news addresses in the form
 * NormalisedNewsAddress gives: trimmed, upper-cased and without trailing slashes. ReadOfflinePage
 * gives the file's bytes with line breaks removed, or nothing for a missing path, a folder or a
 * file over MaxOfflinePageBytes.
 */
#include "data/TNewsOffline.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(NewsOffline, TheFirstPageCountsAsTheNewsAddressOnlyWhenItLoadedThere) {
    struct TCase {
        bool Loaded;
        const char* Shown;
        const char* News;
        bool Reached;
    };
    // Upper-casing covers the path as well as the scheme and host, so "/Zelmo/" matches "/zelmo/",
    // while "https" against "http" still differs. A failed load never counts, even when both
    // addresses are the same. An empty shown address never matches a real one, but the last row
    // expects "/ " to match a blank news address.
    const TCase Cases[] = {
        {true, "http://127.0.0.1:8080/zelmo/", "http://127.0.0.1:8080/zelmo/", true},
        {true, "http://127.0.0.1:8080/zelmo", "http://127.0.0.1:8080/zelmo///", true},
        {true, "http://127.0.0.1:8080/zelmo/", "  HTTP://127.0.0.1:8080/ZELMO  ", true},
        {true, "http://www.example.com/Zelmo/", "http://www.example.com/zelmo/", true},
        {true, "http://127.0.0.1:8080/", "http://127.0.0.1:8080", true},
        {true, "http://127.0.0.1:8080/moved/", "http://127.0.0.1:8080/zelmo/", false},
        {true, "https://127.0.0.1:8080/zelmo/", "http://127.0.0.1:8080/zelmo/", false},
        {false, "http://127.0.0.1:59999/zelmo/", "http://127.0.0.1:59999/zelmo/", false},
        {true, "", "http://127.0.0.1:8080/zelmo/", false},
        {true, "/ ", " ", true},
    };
    // Inside a loop an EXPECT names only this line, so the streamed pair shows which row failed.
    for (const TCase& Case : Cases)
        EXPECT_EQ(NewsAddressReached(Case.Loaded, Case.Shown, Case.News), Case.Reached)
            << Case.Shown << " / " << Case.News;
}

TEST(NewsOffline, NormalisedAddressTrimsUpperCasesAndDropsTrailingSlashes) {
    EXPECT_EQ(NormalisedNewsAddress(" http://a.example/zelmo// "), "HTTP://A.EXAMPLE/ZELMO");
    // Blanks are trimmed after the slashes, once: a slash before them stays.
    EXPECT_EQ(NormalisedNewsAddress("http://a.example/zelmo/ /"), "HTTP://A.EXAMPLE/ZELMO/");
    EXPECT_EQ(NormalisedNewsAddress("///"), "");
}

class OfflinePageTest : public ::testing::Test {
protected:
    // Every call truncates and rewrites the same newsv1.htm, so one test can write several sizes
    // in turn and gets the same path back each time.
    QString Write(const QByteArray& Bytes) {
        const QString Path = Folder.filePath("newsv1.htm");
        QFile File(Path);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        File.write(Bytes);
        return Path;
    }
    QTemporaryDir Folder;
};

TEST_F(OfflinePageTest, EveryLineBreakIsRemovedAndTheBytesAreKept) {
    const QByteArray Utf8Pound = QString::fromUtf8("\u00A3").toUtf8();
    // CRLF, a lone LF and a lone CR are each removed with nothing put in their place. The pound
    // sign's two UTF-8 bytes must come back unchanged.
    const QString Path = Write("<p>Hello\r\nWorld</p>\r\n<p>one\ntwo\rthree " + Utf8Pound + "</p>\r\n");
    EXPECT_EQ(ReadOfflinePage(Path).value_or("(none)"),
              "<p>HelloWorld</p><p>onetwothree " + Utf8Pound + "</p>");
}

TEST_F(OfflinePageTest, NothingWhenMissingOrTooLargeToHandOver) {
    EXPECT_FALSE(ReadOfflinePage(Folder.filePath("newsv1.htm")).has_value());
    // The temporary folder itself exists but is not a file, so it is refused like a missing one.
    EXPECT_FALSE(ReadOfflinePage(Folder.path()).has_value());
    // The cap is inclusive: exactly MaxOfflinePageBytes is read and one byte more is refused. An
    // empty file gives an empty string, which value_or tells apart from nothing.
    EXPECT_FALSE(ReadOfflinePage(Write(QByteArray(MaxOfflinePageBytes + 1, 'x'))).has_value());
    EXPECT_TRUE(ReadOfflinePage(Write(QByteArray(MaxOfflinePageBytes, 'x'))).has_value());
    EXPECT_EQ(ReadOfflinePage(Write("")).value_or("(none)"), "");
}

} // namespace
