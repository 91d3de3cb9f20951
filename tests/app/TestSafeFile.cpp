#include "app/TFileProblem.h"
#include "app/TSafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#ifndef _WIN32
#include "support/TExportSupport.h"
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
#endif

} // namespace
