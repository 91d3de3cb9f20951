/*
 * Checks a raw serial round trip using only Win32 calls. The port is opened exclusively and set to
 * 115200 baud, 8 data bits, no parity, one stop bit and no flow control. All 256 byte values are
 * written at once, and reads are collected until as many bytes came back or a read times out. The
 * test is skipped when no port is configured.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One end of a pseudo-terminal pair that Wine shows as a COM port, with a Linux process
// echoing on the other end (scripts/test-windows.sh sets this up).
TEST(WinComPort, ExchangesBytesWithTheOtherEnd) {
    const char* Port = std::getenv("TOLVIK_TEST_COM_PORT");
    if (!Port || !*Port)
        GTEST_SKIP() << "TOLVIK_TEST_COM_PORT names no COM port mapped to a pseudo-terminal";
    const std::string Path = std::string("\\\\.\\") + Port;
    const HANDLE Handle =
        CreateFileA(Path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(Handle, INVALID_HANDLE_VALUE) << Path << ": error " << GetLastError();

    DCB Settings{};
    Settings.DCBlength = sizeof Settings;
    ASSERT_TRUE(GetCommState(Handle, &Settings));
    Settings.BaudRate = CBR_115200;
    Settings.ByteSize = 8;
    Settings.Parity = NOPARITY;
    Settings.StopBits = ONESTOPBIT;
    Settings.fBinary = TRUE;
    // Hardware and XON/XOFF flow control are off, so the XON and XOFF byte values travel as plain
    // data and no handshake line can stall the transfer.
    Settings.fOutxCtsFlow = FALSE;
    Settings.fOutxDsrFlow = FALSE;
    Settings.fOutX = FALSE;
    Settings.fInX = FALSE;
    Settings.fDtrControl = DTR_CONTROL_ENABLE;
    Settings.fRtsControl = RTS_CONTROL_ENABLE;
    EXPECT_TRUE(SetCommState(Handle, &Settings)) << "error " << GetLastError();
    COMMTIMEOUTS Timeouts{};
    // With only the total constants set and the interval and multipliers zero, each ReadFile waits
    // up to 5 s for its whole buffer and returns what arrived.
    Timeouts.ReadTotalTimeoutConstant = 5000;
    Timeouts.WriteTotalTimeoutConstant = 5000;
    ASSERT_TRUE(SetCommTimeouts(Handle, &Timeouts));

    // Every byte value the protocol may carry, line ends and 0xFF among them.
    std::vector<unsigned char> Sent;
    for (int Value = 0; Value < 256; ++Value)
        Sent.push_back(static_cast<unsigned char>(Value));
    DWORD Written = 0;
    ASSERT_TRUE(WriteFile(Handle, Sent.data(), static_cast<DWORD>(Sent.size()), &Written, nullptr));
    EXPECT_EQ(Written, Sent.size());

    std::vector<unsigned char> Received;
    unsigned char Buffer[256];
    // The echo may come back in pieces. A failed or empty read means the 5 s passed, and the
    // comparison below then shows the missing bytes.
    while (Received.size() < Sent.size()) {
        DWORD Read = 0;
        if (!ReadFile(Handle, Buffer, sizeof Buffer, &Read, nullptr) || Read == 0)
            break;
        Received.insert(Received.end(), Buffer, Buffer + Read);
    }
    CloseHandle(Handle);
    EXPECT_EQ(Received, Sent);
}

} // namespace
