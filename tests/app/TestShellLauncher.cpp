/*
 * Checks how a shell return code becomes a message and what ShellOpen does with it.
 * ShellErrorMessage gives a text with carriage-return breaks for codes 0, 2, 3, 5, 11, 26 and 27,
 * and an empty text for any other code. Code 2 names the whole file; code 3 names only its folder,
 * as FolderPart cuts it. ShellOpen and ShellOpenWithParams run the executor that the innermost
 * TShellExecutorOverride installed. For an explained code they send one error box through the
 * message sink and return false; otherwise they return true without a message.
 */
#include "app/TShellLauncher.h"
#include "platform/TShellExecute.h"
#include "support/TTestSupport.h"

#include <gtest/gtest.h>

namespace {

// One name serves every expected text below, so code 3's folder ends in the backslash before the
// file name.
const QString Installer = QStringLiteral("C:\\Program Files\\Tolvik Zelmo\\USB_Drivers.exe");

struct TMessageCase {
    int Code;
    QString Expected;
};

// Written out in full, break by break, rather than built from the same pieces.
const TMessageCase MessageCases[] = {
    {0, "The operating system is out of memory or resources.\r\rTry closing some programs you have running\r"
        "before attempting to run this program."},
    {2, "The file could not be found.\r\rFile: C:\\Program Files\\Tolvik Zelmo\\USB_Drivers.exe\r\r"
        "Try running a disk maintenance program such as\rScandisk.  If the problem persists, you may have to "
        "reinstall.\r"},
    {3, "The path could not be found.\r\rPath: C:\\Program Files\\Tolvik Zelmo\\\r\r"
        "Try running a disk maintenance program such as\rScandisk.  If the problem persists, you may have to "
        "reinstall.\r"},
    {5, "The operating system has denied you access to the following file :\r\r"
        "C:\\Program Files\\Tolvik Zelmo\\USB_Drivers.exe\r\r"
        "Close any other program that may be using the file and try again.Try restarting your machine as a "
        "means of unloading any other program\rthat may be using this file."},
    {11,
     "The Program file you are trying to call has become corrupted.\r\r\r"
     "C:\\Program Files\\Tolvik Zelmo\\USB_Drivers.exe\r\r"
     "Try running a disk maintenance program such as\rScandisk.  If the problem persists, you may have to "
     "reinstall.\r"},
    {26, "There was a sharing violation whilst attempting to run the\rfollowing file : \r\r"
         "C:\\Program Files\\Tolvik Zelmo\\USB_Drivers.exe\r\r"
         "Close any other program that may be using the file and try again.Try restarting your machine as a "
         "means of unloading any other program\rthat may be using this file."},
    {27,
     "The filename association is incomplete or invalid.\r\r\r"
     "C:\\Program Files\\Tolvik Zelmo\\USB_Drivers.exe\r\r"
     "Try running a disk maintenance program such as\rScandisk.  If the problem persists, you may have to "
     "reinstall.\r"},
};

TEST(ShellLauncher, MessageForEveryExplainedCode) {
    for (const TMessageCase& Case : MessageCases)
        EXPECT_EQ(ShellErrorMessage(Case.Code, Installer), Case.Expected) << "code " << Case.Code;
}

TEST(ShellLauncher, EveryOtherCodeHasNoMessage) {
    // The range runs from one below zero to well past the explained codes.
    for (int Code = -1; Code <= 64; ++Code) {
        const bool Explained =
            Code == 0 || Code == 2 || Code == 3 || Code == 5 || Code == 11 || Code == 26 || Code == 27;
        EXPECT_EQ(ShellErrorMessage(Code, Installer).isEmpty(), !Explained) << "code " << Code;
    }
}

TEST(ShellLauncher, NamesAreShownAsPassed) {
    const QString Page = QStringLiteral("https://www.example.com/drivers?x=1&y=%20");
    EXPECT_TRUE(
        ShellErrorMessage(2, Page).startsWith("The file could not be found.\r\rFile: " + Page + "\r\r"));
    // A null name leaves its line empty, so the breaks around it run together as four.
    EXPECT_TRUE(
        ShellErrorMessage(5, QString())
            .startsWith("The operating system has denied you access to the following file :\r\r\r\rClose"));
}

TEST(ShellLauncher, FolderPartEndsAtTheLastSeparatorOrDriveColon) {
    // The cut keeps the last backslash or slash itself; with no separator but a drive colon it
    // keeps up to the colon, and with neither it gives an empty text.
    EXPECT_EQ(FolderPart("C:\\Tolvik\\data\\b202601011200.dat"), "C:\\Tolvik\\data\\");
    EXPECT_EQ(FolderPart("/opt/tolvik-zelmo/firmware.exe"), "/opt/tolvik-zelmo/");
    EXPECT_EQ(FolderPart("C:firmware.exe"), "C:");
    EXPECT_EQ(FolderPart("firmware.exe"), "");
    EXPECT_EQ(FolderPart(""), "");
    // 38 characters: the 28 of the first sentence, two breaks, the six of "Path: " and two more
    // breaks, with nothing between for a bare file name.
    EXPECT_EQ(ShellErrorMessage(3, "firmware.exe").left(38), "The path could not be found.\r\rPath: \r\r");
}

TEST(ShellLauncher, WindowsShowsPathsWithBackslashesAndAddressesAsTheyAre) {
    const QString Firmware = QStringLiteral("C:/Program Files/Tolvik Zelmo/firmware.exe");
    // With the third argument true, the slashes of a path turn into backslashes in both the file
    // and the folder forms.
    EXPECT_TRUE(
        ShellErrorMessage(3, Firmware, true)
            .startsWith("The path could not be found.\r\rPath: C:\\Program Files\\Tolvik Zelmo\\\r\r"));
    EXPECT_TRUE(
        ShellErrorMessage(2, Firmware, true)
            .startsWith(
                "The file could not be found.\r\rFile: C:\\Program Files\\Tolvik Zelmo\\firmware.exe\r\r"));
    const QString Site = QStringLiteral("https://www.example.com/news/v1/");
    // An address keeps its forward slashes even then.
    EXPECT_TRUE(ShellErrorMessage(2, Site, true).contains("File: https://www.example.com/news/v1/\r"));
    // Elsewhere the name stays as passed.
    EXPECT_TRUE(ShellErrorMessage(3, Firmware, false).contains("Path: C:/Program Files/Tolvik Zelmo/\r"));
}

TEST(ShellLauncher, ExplainedCodesShowAnErrorBoxAndGiveFalse) {
    for (const TMessageCase& Case : MessageCases) {
        // A new sink each round, so the single-message check sees only this code's box.
        TRecordingMessageSink Sink;
        const TShellExecutorOverride Shell([&](const QString&, const QString&) { return Case.Code; });
        EXPECT_FALSE(ShellOpen(Installer)) << "code " << Case.Code;
        ASSERT_EQ(Sink.Messages.size(), 1) << "code " << Case.Code;
        EXPECT_EQ(Sink.Messages[0].Kind, TMessageKind::Error);
        EXPECT_EQ(Sink.Messages[0].Title, "Error");
        EXPECT_EQ(Sink.Messages[0].Text, Case.Expected);
    }
}

TEST(ShellLauncher, SuccessNoAssociationAndUnexplainedCodesAreSilentAndTrue) {
    // Codes outside the seven, on both sides of them and far above, give true and no message.
    for (const int Code : {31, 1, 4, 6, 8, 10, 12, 25, 28, 30, 32, 33, 42, 1000}) {
        TRecordingMessageSink Sink;
        const TShellExecutorOverride Shell([&](const QString&, const QString&) { return Code; });
        EXPECT_TRUE(ShellOpen(Installer)) << "code " << Code;
        EXPECT_TRUE(Sink.Messages.isEmpty()) << "code " << Code;
    }
}

TEST(ShellLauncher, HandsNameAndParametersToTheShell) {
    QStringList Calls;
    const TShellExecutorOverride Shell([&](const QString& FileName, const QString& Parameters) {
        // A null parameter text is recorded as <null> so it differs from an empty one: ShellOpen
        // passes null and ShellOpenWithParams passes its text. Returning 42, an unexplained code,
        // keeps any box from being sent.
        Calls << FileName << (Parameters.isNull() ? "<null>" : Parameters);
        return 42;
    });
    EXPECT_TRUE(ShellOpen("https://www.example.com/"));
    EXPECT_TRUE(ShellOpenWithParams(Installer, "/S"));
    EXPECT_EQ(Calls, QStringList({"https://www.example.com/", "<null>", Installer, "/S"}));
}

TEST(ShellLauncher, OverrideRestoresThePreviousShell) {
    // Outer returns the explained code 2 and Inner the unexplained 42. Once Inner goes out of
    // scope, Outer's executor runs again and ShellOpen gives false.
    const TShellExecutorOverride Outer([](const QString&, const QString&) { return 2; });
    {
        const TShellExecutorOverride Inner([](const QString&, const QString&) { return 42; });
        EXPECT_TRUE(ShellOpen("x"));
    }
    TRecordingMessageSink Sink;
    EXPECT_FALSE(ShellOpen("x"));
}

} // namespace
