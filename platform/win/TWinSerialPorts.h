#pragma once

#include <string>
#include <vector>

// The registry's list of serial ports, plain Win32 without Qt.
enum class TRegistryRoot { LocalMachine, CurrentUser };

inline constexpr const char* SerialCommKey = "hardware\\devicemap\\serialcomm";

// The text data of every value of the key ("COM3", not the value names), in the order the
// registry lists them, as UTF-8. Values that are not text are passed over; a key that cannot
// be opened gives an empty list.
std::vector<std::string> GetAllSerialPorts(const std::string& KeyPath = SerialCommKey,
                                           TRegistryRoot Root = TRegistryRoot::LocalMachine);
