#include "TDataFixtures.h"
#include "app/TApplicationFolder.h"
#include "data/TCompressedLines.h"
#include "data/TDownloadFiles.h"
#include "support/TTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Points the application folder at a fresh temporary folder for one test.
class TTempApplicationFolder {
public:
    TTempApplicationFolder() : FPrevious(ApplicationFolder()) { SetApplicationFolder(Dir.path()); }
    ~TTempApplicationFolder() { SetApplicationFolder(FPrevious); }
    QTemporaryDir Dir;

private:
    QString FPrevious;
};

} // namespace

TEST(DownloadFiles, SaveByteFileWritesTheNamedFileAndSaysWhere) {
    TTempApplicationFolder Folder;
    TFixedClock Clock(QDateTime(QDate(2010, 1, 5), QTime(14, 30, 59)));
    TTolvikStream S;
    S.ByteValues = SettingsBlock({{14, 1}}, 5000);
    const std::optional<QString> Path = S.SaveByteFile();
    ASSERT_TRUE(Path.has_value());
    EXPECT_EQ(*Path, DataFolder() + QStringLiteral("b201001051430.dat"));
    EXPECT_EQ(LoadCompressedLines(*Path), S.ByteValues);

    // A second download within the same minute replaces the first.
    S.ByteValues[14] = QStringLiteral("2");
    EXPECT_EQ(S.SaveByteFile(), Path);
    EXPECT_EQ(LoadCompressedLines(*Path), S.ByteValues);
    EXPECT_EQ(QDir(DataFolder()).entryList(QDir::Files).size(), 1);
}

TEST(DownloadFiles, SaveByteFileReportsAFolderThatCannotBeMade) {
    TTempApplicationFolder Folder;
    QFile Blocker(Folder.Dir.filePath(QStringLiteral("data")));
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    TTolvikStream S;
    S.ByteValues = SettingsBlock({});
    EXPECT_FALSE(S.SaveByteFile().has_value());
}
