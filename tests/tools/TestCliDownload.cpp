/*
 * Runs the tool's download and ports commands against a simulated monitor started by TSimProcess,
 * whose Path is given as the port. A successful download must save a b*.dat file under the
 * folder's data subfolder, and its first 2047 lines must match the simulator's demo image. A port
 * forced in config.ini must then be what ports reports. A silent simulator gives exit 1 and saves
 * no file.
 */
#include "data/TCompressedLines.h"
#include "support/TDownloadBytes.h"
#include "support/TProgramRun.h"
#include "support/TSimProcess.h"
#include "tools/sim/TSimImage.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Exit stays -1 only if never set. Json is an empty object when standard output does not parse as
// a JSON object.
struct TRun {
    int Exit = -1;
    QJsonObject Json;
};

TRun RunCli(const QStringList& Arguments) {
    const TProgramRun Run = RunProgram(QStringLiteral(TOLVIK_CLI_PATH), Arguments);
    return {Run.ExitCode, QJsonDocument::fromJson(Run.Out).object()};
}
} // namespace

TEST(CliDownload, DownloadsFromAForcedPortIntoTheFolder) {
    QTemporaryDir Folder;
    TSimProcess Sim({});
    ASSERT_FALSE(Sim.Path.isEmpty());
    const TRun Run = RunCli({"download", "--port", Sim.Path, "--folder", Folder.path(), "--json"});
    ASSERT_EQ(Run.Exit, 0);
    const QString Saved = Run.Json["saved"].toString();
    // The saved path is absolute and lies under the data subfolder, with a name starting with b.
    EXPECT_TRUE(Saved.startsWith(QDir(Folder.path()).absolutePath() + "/data/b"));
    EXPECT_TRUE(Run.Json["status"].toArray().contains(QJsonValue("Completed download...evaluating.")));
    EXPECT_TRUE(Run.Json["debug"].toArray().contains(QJsonValue("head1=83")));
    EXPECT_GT(Run.Json["seconds"].toDouble(), 0.0);
    const QStringList Lines = LoadCompressedLines(Saved);
    // The file always has 5000 lines, but only the first 2047 are compared with the demo image.
    ASSERT_EQ(Lines.size(), 5000);
    const QStringList Expected = ByteValuesOf(DemoYearImage(), 2047, 5000);
    for (int I = 0; I < 2047; ++I)
        ASSERT_EQ(Lines[I], Expected[I]) << I;

    // The same port forced in config.ini is what discovery reports.
    QFile Config(Folder.path() + "/config.ini");
    ASSERT_TRUE(Config.open(QIODevice::WriteOnly));
    // Writes a General section with Port set to the simulator's path, using CRLF line ends.
    Config.write(("[General]\r\nPort=" + Sim.Path + "\r\n").toLocal8Bit());
    Config.close();
    const TRun Ports = RunCli({"ports", "--folder", Folder.path(), "--json"});
    ASSERT_EQ(Ports.Exit, 0);
    EXPECT_TRUE(Ports.Json["found"].toBool());
    EXPECT_TRUE(Ports.Json["forced"].toBool());
    EXPECT_EQ(Ports.Json["port"].toString(), Sim.Path);
    EXPECT_EQ(Ports.Json["connection"].toString(), "Tolvik Found. COM Port " + Sim.Path);
}

TEST(CliDownload, ASilentMonitorGivesNoFileAndExitStatus1) {
    QTemporaryDir Folder;
    TSimProcess Sim({"--silent"});
    const TRun Run = RunCli({"download", "--port", Sim.Path, "--folder", Folder.path(), "--json"});
    EXPECT_EQ(Run.Exit, 1);
    EXPECT_TRUE(Run.Json["saved"].isNull());
    EXPECT_TRUE(Run.Json["status"].toArray().contains(
        QJsonValue("Download failed: the Tolvik Zelmo did not answer.")));
    // No b*.dat file may appear in the data subfolder after a failed download.
    EXPECT_TRUE(QDir(Folder.path() + "/data").entryList({"b*.dat"}, QDir::Files).isEmpty());
}
