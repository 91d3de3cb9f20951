// The tool never ends in success without its output: standard output on a full disk.
#include "data/TCompressedLines.h"
#include "support/TDownloadBytes.h"
#include "support/TProgramRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The exact standard error expected when the only failure is the full disk; the export test
// compares all of it.
const QByteArray DiskFull("tolvik-zelmo-cli: cannot write to standard output: the disk is full\n");

// Runs the tool with its standard output on /dev/full.
TProgramRun RunIntoFullDisk(const QStringList& Arguments) {
    QProcess P;
    // On Linux, every write to /dev/full fails with no space left, so anything the tool prints
    // fails to be written.
    P.setStandardOutputFile(QStringLiteral("/dev/full"));
    P.start(QStringLiteral(TOLVIK_CLI_PATH), Arguments);
    TProgramRun R;
    // A run still going after 30 seconds is killed and returned as a default TProgramRun.
    if (!P.waitForFinished(30000)) {
        P.kill();
        P.waitForFinished();
        return R;
    }
    // A crash or a kill gives -1, so it cannot pass as status 1.
    R.ExitCode = P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
    // Only standard error is read back, because standard output went to the device.
    R.Err = P.readAllStandardError();
    return R;
}

class CliOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without /dev/full, the tests are skipped rather than failed.
        if (!QFile::exists(QStringLiteral("/dev/full")))
            GTEST_SKIP() << "no /dev/full here";
        ASSERT_TRUE(Dir.isValid());
        // An upright 1500-litre tank with a week of readings.
        QStringList Bytes = SettingsBlock({{14, 1}, {17, 1}, {18, 1}}, 5000);
        SetWord(Bytes, 6, 150);
        SetWord(Bytes, 8, 100);
        SetWord(Bytes, 10, 250);
        SetWord(Bytes, 12, 1500);
        SetWord(Bytes, 22, 60);
        for (int D = 1; D <= 7; ++D)
            SetReading(Bytes, D, 100, 0, 100 + 10 * D);
        ASSERT_TRUE(QDir().mkpath(Dir.filePath(QStringLiteral("data"))));
        ASSERT_TRUE(SaveCompressedLines(Bytes, Download()));
    }
    QString Download() const { return Dir.filePath(QStringLiteral("data/b202603050900.dat")); }
    QStringList InFolder(QStringList Arguments) const {
        return Arguments << QStringLiteral("--folder") << Dir.path();
    }

    QTemporaryDir Dir;
};

TEST_F(CliOutputTest, ExportToAFullDiskFailsWithAMessage) {
    const TProgramRun Written =
        RunProgram(QStringLiteral(TOLVIK_CLI_PATH), InFolder({QStringLiteral("export")}));
    // Export first succeeds on a normal pipe and prints something, so the later failure comes from
    // the full disk and not from having nothing to write.
    ASSERT_EQ(Written.ExitCode, 0) << Written.Err.toStdString();
    ASSERT_FALSE(Written.Out.isEmpty());

    const TProgramRun Full = RunIntoFullDisk(InFolder({QStringLiteral("export")}));
    EXPECT_EQ(Full.ExitCode, 1);
    EXPECT_EQ(Full.Err, DiskFull);
}

TEST_F(CliOutputTest, EveryCommandThatPrintsFailsOnAFullDisk) {
    // Each printing command, in both text and JSON where it has them, plus version and help, which
    // also go to standard output.
    const QStringList Cases[] = {
        InFolder({QStringLiteral("history")}),
        InFolder({QStringLiteral("history"), QStringLiteral("--json")}),
        {QStringLiteral("decode"), Download()},
        {QStringLiteral("decode"), QStringLiteral("--json"), Download()},
        InFolder({QStringLiteral("stats")}),
        InFolder({QStringLiteral("forecast")}),
        InFolder({QStringLiteral("forecast"), QStringLiteral("--json")}),
        InFolder({QStringLiteral("ports")}),
        {QStringLiteral("--version")},
        {QStringLiteral("--help")},
        {QStringLiteral("export"), QStringLiteral("--help")},
    };
    for (const QStringList& Arguments : Cases) {
        SCOPED_TRACE(Arguments.join(u' ').toStdString());
        const TProgramRun Full = RunIntoFullDisk(Arguments);
        EXPECT_EQ(Full.ExitCode, 1);
        // endsWith lets other messages come before the disk-full line.
        EXPECT_TRUE(Full.Err.endsWith(DiskFull)) << Full.Err.toStdString();
    }
}

// Each command's help comes from the same table as the usage list.
TEST_F(CliOutputTest, CommandHelpShowsTheUsageLineOfTheList) {
    const TProgramRun List = RunProgram(QStringLiteral(TOLVIK_CLI_PATH), {QStringLiteral("--help")});
    ASSERT_EQ(List.ExitCode, 0);
    for (const char* Command :
         {"decode", "history", "download", "ports", "export", "stats", "chart", "forecast"}) {
        SCOPED_TRACE(Command);
        const TProgramRun Help =
            RunProgram(QStringLiteral(TOLVIK_CLI_PATH), {QLatin1String(Command), QStringLiteral("--help")});
        EXPECT_EQ(Help.ExitCode, 0);
        const QList<QByteArray> Lines = Help.Out.split('\n');
        // Without its 7 characters "usage: ", the first help line must appear in the --help list,
        // indented by two spaces and ending the line.
        ASSERT_TRUE(Lines.first().startsWith("usage: tolvik-zelmo-cli ")) << Help.Out.toStdString();
        EXPECT_TRUE(List.Out.contains("  " + Lines.first().mid(7) + '\n')) << Help.Out.toStdString();
        // More than two pieces after splitting on newlines means something follows the usage line.
        EXPECT_GT(Lines.size(), 2);
    }
}

} // namespace
