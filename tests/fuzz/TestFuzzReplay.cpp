#include "app/TMessageBox.h"
#include "fuzz/TFuzzBodies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct TTarget {
    const char* Name;
    std::function<int(const QByteArray&)> Body;
};

const TTarget Targets[] = {
    {"CompressedLines", FuzzCompressedLines},   {"DumpText", FuzzDumpText},
    {"ReplyFraming", FuzzReplyFraming},         {"IniText", FuzzIniText},
    {"DownloadFileName", FuzzDownloadFileName}, {"OutdoorCsv", FuzzOutdoorCsv},
    {"PortDiscovery", FuzzPortDiscovery},       {"Download", FuzzDownload},
    {"HistoryMerge", FuzzHistoryMerge},
};

QStringList FilesIn(const QString& Folder) {
    QStringList Files;
    const QDir Dir(Folder);
    for (const QString& Name : Dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        Files << Dir.filePath(Name);
    return Files;
}

class FuzzReplay : public ::testing::TestWithParam<TTarget> {
protected:
    void SetUp() override { InstallQuietFuzzSinks(); }
    void TearDown() override { SetMessageSink(nullptr); }
};

// A stored input that once crashed or broke an invariant must now pass; a broken
// invariant aborts the test binary, so the failure cannot go unnoticed. A seed named
// "ok-..." stands for input as it really comes: it must get past the target's checks
// (decode, pass its checksums, finish its download), or the fuzzer would start from
// nothing behind them.
TEST_P(FuzzReplay, SeedsAndRegressionsRunCleanly) {
    const QString Root = QStringLiteral(TOLVIK_FUZZ_DIR);
    const QString Name = QString::fromLatin1(GetParam().Name);
    const QStringList Seeds = FilesIn(Root + QStringLiteral("/corpus/") + Name);
    EXPECT_FALSE(Seeds.isEmpty()) << "no seed corpus for " << GetParam().Name;
    for (const QString& File : Seeds + FilesIn(Root + QStringLiteral("/regressions/") + Name)) {
        QFile Input(File);
        ASSERT_TRUE(Input.open(QIODevice::ReadOnly)) << File.toStdString();
        SCOPED_TRACE(File.toStdString());
        const int Reached = GetParam().Body(Input.readAll());
        if (QFileInfo(File).fileName().startsWith(QStringLiteral("ok-"))) {
            EXPECT_GT(Reached, 0) << "a real input stops at the checks";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(Targets),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
