/*
 * Drives a COM port with blocking Win32 calls on a non-overlapped handle. Open creates the handle,
 * sets time-outs, applies the line through Configure, raises DTR and RTS, and empties both
 * buffers. Any failure after the handle exists closes it again, so IsOpen is true only for a fully
 * set-up port. Every failing call stores its GetLastError code for LastError.
 */
#include "TWinComPort.h"

#include <windows.h>

namespace {

HANDLE AsHandle(void* Handle) {
    return static_cast<HANDLE>(Handle);
}

BYTE ParityCode(char Parity) {
    switch (Parity) {
    case 'E':
        return EVENPARITY;
    case 'O':
        return ODDPARITY;
    case 'M':
        return MARKPARITY;
    case 'S':
        return SPACEPARITY;
    default:
        return NOPARITY;
    }
}

// Stop bits come in tenths: 15 gives 1.5, 20 gives 2, and any other value gives one stop bit.
BYTE StopBitsCode(int Tenths) {
    if (Tenths == 15)
        return ONE5STOPBITS;
    return Tenths == 20 ? TWOSTOPBITS : ONESTOPBIT;
}

} // namespace

std::string ComDevicePath(const std::string& Name) {
    // A name already in device form, such as "\\.\COM12", is kept as it is, so the prefix is never
    // doubled.
    if (Name.rfind("\\\\.\\", 0) == 0)
        return Name;
    return "\\\\.\\" + Name;
}

TComOpenFailure ClassifyComOpenError(unsigned long Code) {
    switch (Code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return TComOpenFailure::NotFound;
    // COM ports have no per-user permissions: a refused open means another program has it.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return TComOpenFailure::Busy;
    default:
        return TComOpenFailure::Other;
    }
}

TWinComPort::~TWinComPort() {
    Close();
}

unsigned long TWinComPort::Open(const std::string& Name, const TComLine& Line) {
    // Opening a port that is already open changes nothing and reports success; the existing handle
    // keeps its earlier settings.
    if (IsOpen())
        return 0;
    // Share mode 0 asks for exclusive access, so a port another program holds fails here with an
    // access or sharing error.
    const HANDLE Handle = CreateFileA(ComDevicePath(Name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (Handle == INVALID_HANDLE_VALUE)
        return FLastError = GetLastError();
    FHandle = Handle;
    // Reads return at once with what has arrived; a write may take its time at the line's
    // speed but never hangs on a line nobody reads.
    COMMTIMEOUTS Timeouts{};
    // MAXDWORD here, with a zero read multiplier and constant, makes ReadFile return at once.
    // Writes may take 2000 ms plus 1 ms per byte, so 100 bytes may take 2100 ms.
    Timeouts.ReadIntervalTimeout = MAXDWORD;
    Timeouts.WriteTotalTimeoutConstant = 2000;
    Timeouts.WriteTotalTimeoutMultiplier = 1;
    if (!SetCommTimeouts(Handle, &Timeouts)) {
        const unsigned long Code = FLastError = GetLastError();
        Close();
        return Code;
    }
    if (const unsigned long Code = Configure(Line); Code != 0) {
        Close();
        return Code;
    }
    // Bridges want DTR and RTS raised; a pseudo-terminal refuses them and works all the same.
    EscapeCommFunction(Handle, SETDTR);
    EscapeCommFunction(Handle, SETRTS);
    PurgeComm(Handle, PURGE_RXCLEAR | PURGE_TXCLEAR);
    return 0;
}

unsigned long TWinComPort::Configure(const TComLine& Line) {
    DCB Settings{};
    Settings.DCBlength = sizeof Settings;
    // Starting from the port's present state keeps every DCB field not set below at its current
    // value.
    if (!GetCommState(AsHandle(FHandle), &Settings))
        return FLastError = GetLastError();
    Settings.BaudRate = Line.BaudRate;
    Settings.ByteSize = static_cast<BYTE>(Line.DataBits);
    Settings.Parity = ParityCode(Line.Parity);
    Settings.StopBits = StopBitsCode(Line.StopBits);
    Settings.fBinary = TRUE;
    Settings.fParity = Line.Parity != 'N';
    // All hardware and software flow control is turned off, so writes never stall waiting on CTS,
    // DSR or XON.
    Settings.fOutxCtsFlow = FALSE;
    Settings.fOutxDsrFlow = FALSE;
    Settings.fDsrSensitivity = FALSE;
    Settings.fOutX = FALSE;
    Settings.fInX = FALSE;
    Settings.fNull = FALSE;
    Settings.fAbortOnError = FALSE;
    Settings.fDtrControl = DTR_CONTROL_ENABLE;
    Settings.fRtsControl = RTS_CONTROL_ENABLE;
    if (!SetCommState(AsHandle(FHandle), &Settings))
        return FLastError = GetLastError();
    return 0;
}

void TWinComPort::Close() {
    // Resetting FHandle to null lets Close run again, for example from the destructor after an
    // explicit Close, without closing the handle a second time.
    if (FHandle)
        CloseHandle(AsHandle(FHandle));
    FHandle = nullptr;
}

bool TWinComPort::IsOpen() const {
    return FHandle != nullptr;
}

bool TWinComPort::Write(const char* Data, std::size_t Size) {
    if (!IsOpen())
        return false;
    DWORD Written = 0;
    if (!WriteFile(AsHandle(FHandle), Data, static_cast<DWORD>(Size), &Written, nullptr)) {
        FLastError = GetLastError();
        return false;
    }
    // A write time-out can end a write with success but fewer bytes written, and that counts as a
    // failure.
    return Written == Size;
}

long long TWinComPort::Read(char* Buffer, std::size_t Size) {
    if (!IsOpen())
        return -1;
    DWORD Read = 0;
    if (!ReadFile(AsHandle(FHandle), Buffer, static_cast<DWORD>(Size), &Read, nullptr)) {
        FLastError = GetLastError();
        return -1;
    }
    return static_cast<long long>(Read);
}

bool TWinComPort::Purge(bool Input, bool Output) {
    if (!IsOpen())
        return false;
    const DWORD Flags =
        (Input ? PURGE_RXCLEAR | PURGE_RXABORT : 0u) | (Output ? PURGE_TXCLEAR | PURGE_TXABORT : 0u);
    if (!PurgeComm(AsHandle(FHandle), Flags)) {
        FLastError = GetLastError();
        return false;
    }
    return true;
}
