#include "app/TFilePlaces.h"
#include "data/TBrand.h"
#include "data/TCompressedLines.h"
#include "data/TExportLines.h"
#include "data/TMemIni.h"
#include "data/TTolvikStream.h"
#include "support/TExportSupport.h"
#include "support/TSmallDisk.h"
#include "support/TTestSupport.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// Every writer of the program's files, on a disk that has no room for the new file:
// false, the reason in plain words, and the old file as it was, byte for byte.
namespace {

// Lines that compress to more than a page: digits of a sequence that repeats nothing.
QStringList ManyLines() {
    QStringList Lines;
    quint32 Seed = 12345;
    for (int I = 0; I < 3000; ++I) {
        Seed = Seed * 1103515245u + 12345u;
        Lines << QString::number(Seed);
    }
    return Lines;
}

struct TWriter {
    const char* Name;
    const char* FileName;
    // Writes Lines as the file Path (in the folder the program's files are placed in).
    std::function<bool(const QString& Path, const QStringList& Lines, QString* Problem)> Write;
};

TMemIni IniOf(const QStringList& Lines) {
    TMemIni Ini;
    for (int I = 0; I < Lines.size(); ++I)
        Ini.WriteString(QStringLiteral("General"), QStringLiteral("Key%1").arg(I), Lines[I]);
    return Ini;
}

const TWriter Writers[] = {
    {"compressed lines", "lines.dat",
     [](const QString& Path, const QStringList& Lines, QString* Problem) {
         return SaveCompressedLines(Lines, Path, Problem);
     }},
    {"config.ini", "config.ini",
     [](const QString& Path, const QStringList& Lines, QString* Problem) {
         return WriteIniFile(IniOf(Lines), Path, Problem);
     }},
    {"export", "export.csv",
     [](const QString& Path, const QStringList& Lines, QString* Problem) {
         return WriteExportFile(Path, Lines, Problem);
     }},
    {"brand.dat", "brand.dat",
     [](const QString&, const QStringList& Lines, QString* Problem) {
         return SaveBrand({Lines.value(0), Lines.join(QLatin1Char(' ')), Lines.value(1)}, Problem);
     }},
};

// The files of a folder with their bytes, hidden ones too.
QMap<QString, QByteArray> FolderBytes(const QString& Folder) {
    QMap<QString, QByteArray> Files;
    for (const QString& Name : QDir(Folder).entryList(QDir::Files | QDir::Hidden))
        Files[Name] = FileBytes(QDir(Folder).filePath(Name));
    return Files;
}

class FullDiskTest : public ::testing::TestWithParam<TWriter> {
protected:
    void Use(const QString& Folder) { SetFilePlaces(Folder, true, User.filePath(QStringLiteral("user"))); }
    void TearDown() override { SetApplicationFolder(QString()); }
    QTemporaryDir User;
};

TEST_P(FullDiskTest, OnAFullDiskTheOldFileStaysAndTheReasonIsGiven) {
    TSmallDisk Disk;
    if (!Disk.Mounted())
        GTEST_SKIP() << "a small disk needs root";
    Use(Disk.Path());
    const TWriter& W = GetParam();
    const QString Path = Disk.FilePath(QString::fromLatin1(W.FileName));
    ASSERT_TRUE(W.Write(
        Path, {QStringLiteral("https://old.example"), QStringLiteral("https://old.example/n")}, nullptr));
    const QMap<QString, QByteArray> Before = FolderBytes(Disk.Path());
    ASSERT_TRUE(Disk.Fill());

    QString Problem;
    EXPECT_FALSE(W.Write(Path, ManyLines(), &Problem));
    EXPECT_TRUE(Problem.endsWith(QStringLiteral("the disk is full"))) << Problem.toStdString();
    EXPECT_EQ(FolderBytes(Disk.Path()), Before);

    // Room again: the same write goes through.
    Disk.Free();
    EXPECT_TRUE(W.Write(Path, ManyLines(), &Problem)) << Problem.toStdString();
    EXPECT_NE(FolderBytes(Disk.Path()), Before);
}

// Any user can meet the same through a limit on the size of files.
TEST_P(FullDiskTest, AFileSizeLimitKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir Dir;
    Use(Dir.path());
    const TWriter& W = GetParam();
    const QString Path = Dir.filePath(QString::fromLatin1(W.FileName));
    ASSERT_TRUE(W.Write(
        Path, {QStringLiteral("https://old.example"), QStringLiteral("https://old.example/n")}, nullptr));
    const QMap<QString, QByteArray> Before = FolderBytes(Dir.path());
    QString Problem;
    {
        TFileSizeLimit Limit(1024);
        EXPECT_FALSE(W.Write(Path, ManyLines(), &Problem));
    }
    EXPECT_TRUE(Problem.endsWith(QStringLiteral("the file is larger than this system allows")))
        << Problem.toStdString();
    EXPECT_EQ(FolderBytes(Dir.path()), Before);
}

INSTANTIATE_TEST_SUITE_P(Writers, FullDiskTest, ::testing::ValuesIn(Writers),
                         [](const ::testing::TestParamInfo<TWriter>& Info) {
                             QString Name = QString::fromLatin1(Info.param.Name);
                             Name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QString());
                             return Name.toStdString();
                         });

// A download's b-file on a full disk: no file, and a reason the download can show.
TEST(FullDiskDownload, ADownloadThatCannotBeSavedSaysWhy) {
    TSmallDisk Disk;
    if (!Disk.Mounted())
        GTEST_SKIP() << "a small disk needs root";
    QTemporaryDir User;
    SetFilePlaces(Disk.Path(), true, User.filePath(QStringLiteral("user")));
    TFixedClock Clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    TTolvikStream Download;
    Download.ByteValues = ManyLines();
    const std::optional<QString> Old = Download.SaveByteFile();
    ASSERT_TRUE(Old.has_value());
    const QMap<QString, QByteArray> Before = FolderBytes(DataFolder());
    ASSERT_TRUE(Disk.Fill());

    Clock.AddSecs(3600);
    QString Problem;
    EXPECT_FALSE(Download.SaveByteFile(&Problem).has_value());
    EXPECT_EQ(Problem, QStringLiteral("the disk is full"));
    EXPECT_EQ(FolderBytes(DataFolder()), Before);
    SetApplicationFolder(QString());
}

} // namespace
