#pragma once

#include <string>
#include <vector>

// Windows Management Instrumentation through the native COM interfaces, without Qt.

inline constexpr const char* WmiDeviceNamespace = "root\\cimv2";
inline constexpr const char* WmiWorkingDevicesQuery =
    "Select * From Win32_PnPEntity WHERE ConfigManagerErrorCode = 0";

// Runs a WQL query in a namespace of the local computer (".") and returns one text
// property of every object, in the query's order, as UTF-8. An object whose property
// cannot be read as text is passed over. Throws TWinError when COM, the locator, the
// connection or the query fails.
std::vector<std::string> QueryWmiTexts(const std::string& Namespace, const std::string& Query,
                                       const std::string& Property);

// The captions of the Plug-and-Play devices Windows reports as working.
std::vector<std::string> WorkingDeviceCaptions();
