/*
 * Tests ShellExecuteOpen in two ways. With RecordingShellExecute passed as the execute function,
 * the tests check exactly which arguments reach the shell. With the real shell, they check a
 * missing file, a missing folder and an existing document.
 */
#include "TWinShell.h"
#include "TWine.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

// Owner and ShowCommand start at values the call never passes, so a test can see that a call
// overwrote them.
struct TShellCall {
    void* Owner = reinterpret_cast<void*>(1);
    std::string Operation, File;
    bool ParametersNull = false;
    std::string Parameters;
    bool DirectoryNull = false;
    int ShowCommand = -1;
};
// Global because a plain function pointer cannot capture state; each call replaces it whole.
TShellCall LastCall;

void* RecordingShellExecute(void* Owner, const char* Operation, const char* File, const char* Parameters,
                            const char* Directory, int ShowCommand) {
    LastCall = {Owner,
                Operation,
                File,
                Parameters == nullptr,
                Parameters ? Parameters : "",
                Directory == nullptr,
                ShowCommand};
    // An arbitrary code above 32, so the test can check that it is returned unchanged.
    return reinterpret_cast<void*>(static_cast<INT_PTR>(42));
}

TEST(WinShell, HandsTheFileToTheOpenVerbWithANormalWindow) {
    EXPECT_EQ(ShellExecuteOpen("C:\\Tools\\firmware.exe", "", RecordingShellExecute), 42);
    EXPECT_EQ(LastCall.Owner, nullptr);
    EXPECT_EQ(LastCall.Operation, "Open");
    EXPECT_EQ(LastCall.File, "C:\\Tools\\firmware.exe");
    EXPECT_TRUE(LastCall.ParametersNull) << "an empty parameter text must be a null pointer";
    EXPECT_TRUE(LastCall.DirectoryNull);
    EXPECT_EQ(LastCall.ShowCommand, SW_SHOWNORMAL);

    ShellExecuteOpen("C:\\Tools\\firmware.exe", "/quiet", RecordingShellExecute);
    EXPECT_FALSE(LastCall.ParametersNull);
    EXPECT_EQ(LastCall.Parameters, "/quiet");
}

TEST(WinShell, MissingFileAndFolderGiveTheirCodes) {
    char Temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, Temp), 0u);
    const std::string Folder(Temp);
    // SE_ERR_FNF is 2, file not found; SE_ERR_PNF below is 3, path not found.
    EXPECT_EQ(ShellExecuteOpen(Folder + "tolvik-no-such-file.txt", ""), SE_ERR_FNF);
    const int MissingFolder = ShellExecuteOpen(Folder + "tolvik-no-such-folder\\firmware.exe", "");
    if (RunningUnderWine())
        EXPECT_TRUE(MissingFolder == SE_ERR_PNF || MissingFolder == SE_ERR_FNF)
            << MissingFolder; // Wine says 2
    else
        EXPECT_EQ(MissingFolder, SE_ERR_PNF);
}

TEST(WinShell, ExistingDocumentOpens) {
    char Temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, Temp), 0u);
    const std::string File = std::string(Temp) + "tolvik-shell-test.txt";
    FILE* Out = std::fopen(File.c_str(), "w");
    ASSERT_NE(Out, nullptr);
    std::fputs("Tolvik Zelmo\n", Out);
    std::fclose(Out);
    // Any result above 32 is success; the document is opened by whatever handler the system has
    // for .txt files.
    EXPECT_GT(ShellExecuteOpen(File, ""), 32);
}

} // namespace
