/*
 * Picks the serial transport when the program is built: the polling Win32 one on Windows, the
 * QSerialPort one elsewhere.
 */
#include "device/TSystemSerialTransport.h"

#ifdef _WIN32
#include "device/TWinSerialTransport.h"
#else
#include "device/TQtSerialTransport.h"
#endif

std::unique_ptr<TSerialTransport> CreateSystemSerialTransport() {
#ifdef _WIN32
    return std::make_unique<TWinSerialTransport>();
#else
    return std::make_unique<TQtSerialTransport>();
#endif
}
