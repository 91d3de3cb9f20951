/*
 * Checks how LinuxShellExecute sends a name to the desktop: the fixture hands it a
 * TRecordingOpener, so no browser or program really starts and each test reads what would have
 * been opened. Web addresses and existing documents go through OpenUrl, executables through
 * StartProgram with their arguments split into words, and names that are missing or unreadable
 * give a code and open nothing. Each test treats a result above 32 as success.
 */
#include "app/TShellLauncher.h"
#include "platform/TLinuxShellExecute.h"
#include "platform/TShellExecute.h"
#include "support/TTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Stands in for the desktop: it records every URL and program it is given and returns Answer, so a
// test can make the desktop refuse.
class TRecordingOpener : public TDesktopOpener {
public:
    bool OpenUrl(const QUrl& Url) override {
        Urls.append(Url);
        return Answer;
    }
    bool StartProgram(const QString& Program, const QStringList& Arguments) override {
        Programs.append(Program);
        ProgramArguments.append(Arguments);
        return Answer;
    }
    bool Answer = true;
    QList<QUrl> Urls;
    QStringList Programs;
    QList<QStringList> ProgramArguments;
};

class LinuxShellExecute : public ::testing::Test {
protected:
    // Writes a small file with the given permissions; without ExeOwner the file counts as a
    // document, not a program.
    QString MakeFile(const QString& Name,
                     QFile::Permissions Permissions = QFile::ReadOwner | QFile::WriteOwner) {
        const QString Path = Folder.filePath(Name);
        QFile File(Path);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write("Tolvik Zelmo\n");
        File.close();
        EXPECT_TRUE(QFile::setPermissions(Path, Permissions));
        return Path;
    }
    int Execute(const QString& Name, const QString& Parameters = QString()) {
        return ::LinuxShellExecute(Name, Parameters, Opener);
    }
    bool NothingOpened() const { return Opener.Urls.isEmpty() && Opener.Programs.isEmpty(); }

    QTemporaryDir Folder;
    TRecordingOpener Opener;
};

TEST_F(LinuxShellExecute, WebAddressGoesToTheDesktop) {
    EXPECT_GT(Execute("https://www.example.com/drivers"), 32);
    EXPECT_GT(Execute("mailto:help@example.com"), 32);
    EXPECT_EQ(Opener.Urls,
              QList<QUrl>({QUrl("https://www.example.com/drivers"), QUrl("mailto:help@example.com")}));
    // From here the desktop refuses, which must turn into ShellNoAssociation.
    Opener.Answer = false;
    EXPECT_EQ(Execute("https://www.example.com/"), ShellNoAssociation);
}

TEST_F(LinuxShellExecute, ExistingDocumentGoesToTheDesktop) {
    const QString File = MakeFile("export file.csv");
    EXPECT_GT(Execute(File, "ignored"), 32);
    EXPECT_EQ(Opener.Urls, QList<QUrl>({QUrl::fromLocalFile(File)}));
    EXPECT_TRUE(Opener.Programs.isEmpty());
    Opener.Answer = false;
    EXPECT_EQ(Execute(File), ShellNoAssociation);
}

TEST_F(LinuxShellExecute, ExecutableIsStartedDirectlyWithItsArguments) {
    const QString Tool = MakeFile("firmware", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The quotes keep "/dev/tty USB0" as one word and the ";" joins it, so the rest become plain
    // arguments that no shell runs.
    EXPECT_GT(Execute(Tool, "--port \"/dev/tty USB0\"; rm -rf x"), 32);
    ASSERT_EQ(Opener.Programs, QStringList({Tool}));
    EXPECT_EQ(Opener.ProgramArguments.at(0), QStringList({"--port", "/dev/tty USB0;", "rm", "-rf", "x"}));
    EXPECT_TRUE(Opener.Urls.isEmpty());
    Opener.Answer = false;
    // A program the desktop will not start gives ShellBadFormat, not ShellNoAssociation as a
    // document does.
    EXPECT_EQ(Execute(Tool), ShellBadFormat);
}

// A missing parent folder gives ShellPathNotFound, while a missing file or an empty name gives
// ShellFileNotFound.
TEST_F(LinuxShellExecute, MissingNamesGiveTheirCodesAndOpenNothing) {
    EXPECT_EQ(Execute(Folder.filePath("firmware.exe")), ShellFileNotFound);
    EXPECT_EQ(Execute(Folder.filePath("no such folder/newsv1.htm")), ShellPathNotFound);
    EXPECT_EQ(Execute(""), ShellFileNotFound);
    EXPECT_TRUE(NothingOpened());
}

TEST_F(LinuxShellExecute, UnreadableFileIsAccessDenied) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root can read every file";
    EXPECT_EQ(Execute(MakeFile("locked.csv", QFile::WriteOwner)), ShellAccessDenied);
    EXPECT_TRUE(NothingOpened());
}

TEST(LinuxShell, WebAddressesAreToldFromFileNames) {
    EXPECT_TRUE(IsWebAddress("https://www.example.com/"));
    EXPECT_TRUE(IsWebAddress("http://x"));
    EXPECT_TRUE(IsWebAddress("mailto:a@b"));
    // A drive letter or a colon inside a path must not be taken for a scheme.
    EXPECT_FALSE(IsWebAddress("C:\\Tolvik\\firmware.exe"));
    EXPECT_FALSE(IsWebAddress("/opt/tolvik:zelmo/firmware.exe"));
    EXPECT_FALSE(IsWebAddress("firmware.exe"));
    EXPECT_FALSE(IsWebAddress(""));
}

// ShellOpen gets no recording opener here, and its single message must match ShellErrorMessage for
// the same code and name.
TEST(LinuxShell, LauncherExplainsAMissingFileFromTheRealShell) {
    const QTemporaryDir Folder;
    const QString Missing = Folder.filePath("firmware.exe");
    TRecordingMessageSink Sink;
    EXPECT_FALSE(ShellOpen(Missing));
    ASSERT_EQ(Sink.Messages.size(), 1);
    EXPECT_EQ(Sink.Messages[0].Text, ShellErrorMessage(ShellFileNotFound, Missing));
}

} // namespace
