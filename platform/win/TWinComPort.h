#pragma once

#include <cstddef>
#include <string>

// The line settings a COM port is set to: 115200 8N1 unless told otherwise.
struct TComLine {
    unsigned long BaudRate = 115200;
    int DataBits = 8;
    char Parity = 'N'; // 'N', 'E', 'O', 'M' or 'S'
    int StopBits = 10; // tenths: 10, 15 or 20
};

// A COM port through plain Win32 calls. Reads never wait: the port's time-outs make
// ReadFile return what has arrived at once, and the caller polls. No comm events and no
// overlapped I/O, which Wine cannot give a COM port mapped to a pseudo-terminal, and
// which a polling reader at the line's speed does not need.
class TWinComPort {
public:
    TWinComPort() = default;
    ~TWinComPort();
    TWinComPort(const TWinComPort&) = delete;
    TWinComPort& operator=(const TWinComPort&) = delete;

    // "COM5" or "\\.\COM5". 0 when opened, else the Windows error code.
    unsigned long Open(const std::string& Name, const TComLine& Line);
    // 0 when the port took the settings, else the Windows error code.
    unsigned long Configure(const TComLine& Line);
    void Close();
    bool IsOpen() const;
    // False when not every byte went out.
    bool Write(const char* Data, std::size_t Size);
    // The bytes waiting, up to Size, without waiting; -1 when the line failed.
    long long Read(char* Buffer, std::size_t Size);
    bool Purge(bool Input, bool Output);
    // The Windows error code of the last failed call.
    unsigned long LastError() const { return FLastError; }

private:
    void* FHandle = nullptr;
    unsigned long FLastError = 0;
};

// "\\.\COM5" for "COM5": the only form that names COM10 and above.
std::string ComDevicePath(const std::string& Name);

// Why an open failed, from its Windows error code.
enum class TComOpenFailure { NotFound, Busy, Other };
TComOpenFailure ClassifyComOpenError(unsigned long Code);
