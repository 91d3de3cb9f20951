#pragma once

#include "device/TSerialTransport.h"

#include <memory>

// The transport over a real port on this system: QSerialPort, and on Windows the
// platform layer's own Win32 port (see TWinSerialTransport).
std::unique_ptr<TSerialTransport> CreateSystemSerialTransport();
