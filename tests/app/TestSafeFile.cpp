#include "app/TFileProblem.h"
#include "app/TSafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#ifndef _WIN32
#include "support/TExportSupport.h"
#include "support/TSmallDisk.h"
#include <sys/stat.h>
#endif

namespace {

QByteArray Read(const QString& Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

TEST(FileProblemTest, NamesWhatTheUserCanMend) {
    const struct {
        int ErrorNumber;
        const char* Text;
    } Cases[] = {
        {ENOSPC, "the disk is full"},
        {EACCES, "permission denied"},
        {EPERM, "permission denied"},
        {ENOENT, "the folder does not exist"},
        {EFBIG, "the file is larger than this system allows"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        EXPECT_EQ(FileProblemText(C.ErrorNumber), QLatin1String(C.Text));
        // The number gone, the system's own text for it still says what happened.
        EXPECT_EQ(FileProblemText(0, qt_error_string(C.ErrorNumber)), QLatin1String(C.Text));
    }
    EXPECT_EQ(FileProblemText(0, QStringLiteral("Something else")), QString());
    EXPECT_EQ(FileProblemOr(0, QStringLiteral("Something else")), QStringLiteral("Something else"));
    EXPECT_EQ(FileProblemOr(ENOSPC, QStringLiteral("Unknown error")), QStringLiteral("the disk is full"));
}

TEST(FileProblemTest, TheMessageNamesTheFileAndTheReason) {
    EXPECT_EQ(NotSavedMessage(QStringLiteral("/a/b/brand.dat"), QStringLiteral("the disk is full")),
              QStringLiteral("Could not save brand.dat: the disk is full."));
    EXPECT_EQ(NotSavedMessage(QStringLiteral("/a/b/brand.dat"), QString()),
              QStringLiteral("Could not save brand.dat."));
}

TEST(SafeFileTest, WritesAndReplacesWholeFiles) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("out.txt"));
    ASSERT_TRUE(WriteFileSafely(Path, "first"));
    ASSERT_TRUE(WriteFileSafely(Path, "second"));
    EXPECT_EQ(Read(Path), QByteArray("second"));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.txt")});

    QString Error;
    EXPECT_FALSE(WriteFileSafely(Dir.filePath(QStringLiteral("no/such/out.txt")), "x", &Error));
    EXPECT_EQ(Error, QStringLiteral("the folder does not exist"));
}

#ifndef _WIN32
// A write that fails once the bytes leave Qt's buffer (as on a full disk) leaves the old
// file whole and nothing beside it, and tells why.
TEST(SafeFileTest, AFailedWriteKeepsTheOldFile) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("out.txt"));
    ASSERT_TRUE(WriteFileSafely(Path, "old"));
    QString Error;
    {
        TFileSizeLimit Limit(4);
        EXPECT_FALSE(WriteFileSafely(Path, "a line longer than the limit", &Error));
    }
    EXPECT_EQ(Error, QStringLiteral("the file is larger than this system allows"));
    EXPECT_EQ(Read(Path), QByteArray("old"));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.txt")});
}

// A real disk with no room left: the old file stays whole, nothing is left beside it,
// and the reason is the one the user can act on.
TEST(SafeFileTest, AFullDiskKeepsTheOldFile) {
    TSmallDisk Disk;
    if (!Disk.Mounted())
        GTEST_SKIP() << "a small disk needs root";
    const QString Path = Disk.FilePath(QStringLiteral("out.txt"));
    ASSERT_TRUE(WriteFileSafely(Path, "old"));
    ASSERT_TRUE(Disk.Fill());
    QString Error;
    // Small enough to sit in Qt's buffer until the end, and larger than a page.
    for (const QByteArray& Bytes : {QByteArray("new"), QByteArray(20000, 'n')}) {
        EXPECT_FALSE(WriteFileSafely(Path, Bytes, &Error));
        EXPECT_EQ(Error, QStringLiteral("the disk is full"));
        EXPECT_EQ(Read(Path), QByteArray("old"));
        EXPECT_EQ(QDir(Disk.Path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("out.txt")});
    }
}

// A folder or a pipe where the file would go is left alone and refused, without waiting
// for a reader.
TEST(SafeFileTest, RefusesWhatIsNotAPlainFile) {
    QTemporaryDir Dir;
    const QString Folder = Dir.filePath(QStringLiteral("folder"));
    const QString Pipe = Dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(QDir().mkpath(Folder + QStringLiteral("/inside")));
    ASSERT_EQ(mkfifo(QFile::encodeName(Pipe).constData(), 0600), 0);
    const struct {
        QString Path;
        const char* Problem;
    } Cases[] = {{Folder, "a folder of that name is in the way"}, {Pipe, "it is not a plain file"}};
    for (const auto& C : Cases) {
        QString Error;
        EXPECT_FALSE(WriteFileSafely(C.Path, "x", &Error));
        EXPECT_EQ(Error, QLatin1String(C.Problem));
    }
    EXPECT_TRUE(QFileInfo(Folder + QStringLiteral("/inside")).isDir());
    EXPECT_FALSE(QFileInfo(Pipe).isFile());
    EXPECT_TRUE(QFileInfo::exists(Pipe));
}
#endif

} // namespace
