/*
 * Tests the compressed line store. SaveCompressedLines writes a list of lines as one compressed
 * stream, and LoadCompressedLines and TryLoadCompressedLines read it back. CompressBytes,
 * InflateBytes and TextToLines serve as the pieces the results are checked against. Each test
 * works in the fixture's own temporary folder, so file names can repeat across tests. The tests
 * pin the exact bytes of an empty save, the text encoding inside the stream, how damaged input
 * becomes an empty list or no value, and that a failed save leaves the earlier file in place.
 */
#include "app/ETolvikError.h"
#include "data/TCompressedLines.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#ifdef __unix__
#include <unistd.h>
#endif

namespace {

// Returns an empty array when the file cannot be opened, so an absent file and a zero-length file
// compare equal here.
QByteArray ReadAll(const QString& Path) {
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

void WriteAll(const QString& Path, const QByteArray& Bytes) {
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
}

class CompressedLinesTest : public ::testing::Test {
protected:
    // Builds a path inside the fixture's temporary folder, which is removed with everything in it
    // when the fixture goes away.
    QString Path(const char* Name) const { return Dir.filePath(QString::fromLatin1(Name)); }
    QTemporaryDir Dir;
};

TEST_F(CompressedLinesTest, EmptyListIsTheEightByteStream) {
    // An empty list still produces a whole stream. Its bytes are compared exactly, and loading it
    // must give no lines.
    ASSERT_TRUE(SaveCompressedLines({}, Path("e.dat")));
    EXPECT_EQ(ReadAll(Path("e.dat")), QByteArray::fromHex("78DA030000000001"));
    EXPECT_TRUE(LoadCompressedLines(Path("e.dat")).isEmpty());
}

TEST_F(CompressedLinesTest, RoundTripsLinesAsWindows1252WithCrLf) {
    const QStringList Lines{QStringLiteral("abc"), QString(), QString::fromUtf8("£€"), QStringLiteral("57")};
    ASSERT_TRUE(SaveCompressedLines(Lines, Path("r.dat")));
    const QByteArray File = ReadAll(Path("r.dat"));
    EXPECT_EQ(File.left(2), QByteArray::fromHex("78DA"));
    // Each line, the last included, is followed by CR LF, and text is stored as Windows-1252. So
    // "£€" becomes the two bytes A3 80, and an empty QString leaves only its line break.
    EXPECT_EQ(InflateBytes(File).value(), QByteArray("abc\r\n\r\n\xA3\x80\r\n"
                                                     "57\r\n"));
    EXPECT_EQ(LoadCompressedLines(Path("r.dat")), Lines);
}

TEST_F(CompressedLinesTest, ReadsAnyLineBreakAndAFinalLineWithoutOne) {
    // CRLF, a lone CR and a lone LF each end a line, and text after the last break is still a
    // line.
    WriteAll(Path("b.dat"), CompressBytes("a\r\nb\rc\nd").value());
    EXPECT_EQ(LoadCompressedLines(Path("b.dat")), QStringList({QStringLiteral("a"), QStringLiteral("b"),
                                                               QStringLiteral("c"), QStringLiteral("d")}));
    // A final break starts no further line: two LF characters give two empty lines, not three.
    EXPECT_EQ(TextToLines("\n\n"), QStringList({QString(), QString()}));
}

TEST_F(CompressedLinesTest, BadFilesLoadAsEmptyLists) {
    WriteAll(Path("text.dat"), "Website=x\r\n");
    WriteAll(Path("zero.dat"), QByteArray());
    // 4000 repeated characters make a stream long enough that cutting it in half lands inside the
    // compressed data.
    const QByteArray Good = CompressBytes(QByteArray(4000, 'x') + "\r\n").value();
    WriteAll(Path("cut.dat"), Good.left(Good.size() / 2));
    QByteArray Flipped = Good;
    // Flipping every bit of the final byte keeps the stream's length but makes it fail its check.
    Flipped[Flipped.size() - 1] = static_cast<char>(Flipped[Flipped.size() - 1] ^ 0xFF);
    WriteAll(Path("adler.dat"), Flipped);
    // Plain text, a zero-length file, the cut stream, the altered stream and an absent file all
    // load as an empty list.
    for (const char* Name : {"text.dat", "zero.dat", "cut.dat", "adler.dat", "missing.dat"})
        EXPECT_TRUE(LoadCompressedLines(Path(Name)).isEmpty()) << Name;
    // TryLoadCompressedLines tells them apart: the cut and the absent file give no value, while
    // the zero-length file gives one.
    EXPECT_FALSE(TryLoadCompressedLines(Path("cut.dat")).has_value());
    EXPECT_FALSE(TryLoadCompressedLines(Path("missing.dat")).has_value());
    EXPECT_TRUE(TryLoadCompressedLines(Path("zero.dat")).has_value());
}

TEST_F(CompressedLinesTest, RefusesToInflateBeyondTheBound) {
    // The payload is one byte over MaxInflatedBytes, so loading must stop rather than inflate all
    // of it, even though the file on disk is small.
    WriteAll(Path("bomb.dat"), CompressBytes(QByteArray(MaxInflatedBytes + 1, '\n')).value());
    EXPECT_FALSE(TryLoadCompressedLines(Path("bomb.dat")).has_value());
}

QStringList NoisyLines() {
    QStringList Lines;
    // A fixed seed makes the 2000 numbers the same on every run.
    QRandomGenerator Random(7);
    for (int I = 0; I < 2000; ++I)
        Lines.append(QString::number(Random.generate()));
    return Lines;
}

TEST_F(CompressedLinesTest, FailedWriteKeepsThePreviousFileAndReportsFailure) {
    // Root may write into any folder, so make the save fail another way: a target name
    // so long that the temporary file beside it cannot be created.
    const QString Long = Dir.filePath(QString(250, u'b'));
    ASSERT_TRUE(SaveCompressedLines({QStringLiteral("good")}, Long));
    const QByteArray Before = ReadAll(Long);
    // The save fails, yet the earlier file keeps its bytes and no temporary file is left behind,
    // so the folder still holds exactly one file.
    EXPECT_FALSE(SaveCompressedLines(NoisyLines(), Long));
    EXPECT_EQ(ReadAll(Long), Before);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(CompressedLinesTest, SaveIntoAReadOnlyFolderFails) {
#ifdef __unix__
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
#else
    GTEST_SKIP() << "Windows folders have no read-only permission bits";
#endif
    ASSERT_TRUE(SaveCompressedLines({QStringLiteral("good")}, Path("keep.dat")));
    const QByteArray Before = ReadAll(Path("keep.dat"));
    // Owner read and execute only, so no new entry can be created in the folder.
    QFile::setPermissions(Dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(SaveCompressedLines({QStringLiteral("new")}, Path("keep.dat")));
    // Write permission comes back before the check, so the temporary folder can still be removed
    // afterwards.
    QFile::setPermissions(Dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadAll(Path("keep.dat")), Before);
}

TEST_F(CompressedLinesTest, SaveIntoAMissingFolderFails) {
    // The folders "no/such" do not exist, and the save does not create them.
    EXPECT_FALSE(SaveCompressedLines({QStringLiteral("x")}, Path("no/such/folder.dat")));
}

TEST_F(CompressedLinesTest, CompressedIniThrowsForMissingOrDamagedFiles) {
    ASSERT_TRUE(SaveCompressedLines({QStringLiteral("[general]"), QStringLiteral("caption=Zelmo")},
                                    Path("brand.dat")));
    // The stored section and key are lower case while the lookup uses "General" and "Caption", so
    // the lookup ignores case.
    EXPECT_EQ(
        LoadCompressedIni(Path("brand.dat")).ReadString(QStringLiteral("General"), QStringLiteral("Caption")),
        QStringLiteral("Zelmo"));
    // Unlike LoadCompressedLines, LoadCompressedIni throws ETolvikError both for a file that is
    // not a compressed stream and for one that does not exist.
    WriteAll(Path("bad.dat"), "[general]\r\n");
    EXPECT_THROW(LoadCompressedIni(Path("bad.dat")), ETolvikError);
    EXPECT_THROW(LoadCompressedIni(Path("none.dat")), ETolvikError);
}

} // namespace
