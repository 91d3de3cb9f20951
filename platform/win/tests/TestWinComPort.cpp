/*
 * Tests TWinComPort against an echo port when one is configured, and tests ClassifyComOpenError
 * and ComDevicePath on their own. The echo test opens the port with default line settings and
 * checks that a read with nothing pending returns 0 at once. It then writes all 256 byte values
 * and polls until they are back. Finally it checks that Purge succeeds and that a read after Close
 * returns -1.
 */
#include "TWinComPort.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <vector>

namespace {

// The COM port scripts/test-windows.sh maps to a pseudo-terminal with an echo on the
// other end; empty when there is none.
std::string EchoPort() {
    const char* Port = std::getenv("TOLVIK_TEST_COM_PORT");
    return Port ? Port : "";
}

TEST(WinComPort, PollingReadsEchoEveryByteValue) {
    const std::string Port = EchoPort();
    if (Port.empty())
        GTEST_SKIP() << "TOLVIK_TEST_COM_PORT names no COM port mapped to a pseudo-terminal";
    TWinComPort Com;
    // Open gives 0 on success and a nonzero code on failure, the code that MissingPortIsNotFound
    // passes to ClassifyComOpenError.
    ASSERT_EQ(Com.Open(Port, TComLine{}), 0UL);
    char Buffer[300];
    // Nothing has been sent: a read returns at once with nothing.
    EXPECT_EQ(Com.Read(Buffer, sizeof Buffer), 0);

    std::vector<char> Sent;
    for (int Value = 0; Value < 256; ++Value)
        Sent.push_back(static_cast<char>(Value));
    ASSERT_TRUE(Com.Write(Sent.data(), Sent.size()));
    std::vector<char> Received;
    // Up to 500 polls, with a 10 ms sleep after each empty read, bound the wait at roughly five
    // seconds of idle time.
    for (int Round = 0; Round < 500 && Received.size() < Sent.size(); ++Round) {
        const long long Got = Com.Read(Buffer, sizeof Buffer);
        ASSERT_GE(Got, 0) << "error " << Com.LastError();
        Received.insert(Received.end(), Buffer, Buffer + Got);
        if (Got == 0)
            Sleep(10);
    }
    EXPECT_EQ(Received, Sent);
    EXPECT_TRUE(Com.Purge(true, true));
    Com.Close();
    EXPECT_FALSE(Com.IsOpen());
    EXPECT_EQ(Com.Read(Buffer, sizeof Buffer), -1);
}

TEST(WinComPort, MissingPortIsNotFound) {
    TWinComPort Com;
    const unsigned long Code = Com.Open("COM97", TComLine{});
    ASSERT_NE(Code, 0UL);
    EXPECT_EQ(ClassifyComOpenError(Code), TComOpenFailure::NotFound);
    EXPECT_FALSE(Com.IsOpen());
}

TEST(WinComPort, OpenErrorsAreClassified) {
    const struct {
        unsigned long Code;
        TComOpenFailure Kind;
    } Cases[] = {
        {ERROR_FILE_NOT_FOUND, TComOpenFailure::NotFound}, {ERROR_PATH_NOT_FOUND, TComOpenFailure::NotFound},
        {ERROR_ACCESS_DENIED, TComOpenFailure::Busy},      {ERROR_SHARING_VIOLATION, TComOpenFailure::Busy},
        {ERROR_GEN_FAILURE, TComOpenFailure::Other},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(ClassifyComOpenError(Case.Code), Case.Kind) << Case.Code;
    // The prefix is added to a bare name and not repeated when already present.
    EXPECT_EQ(ComDevicePath("COM12"), "\\\\.\\COM12");
    EXPECT_EQ(ComDevicePath("\\\\.\\COM3"), "\\\\.\\COM3");
}

} // namespace
