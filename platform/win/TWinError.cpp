/*
 * Builds the exception text from the failing call's name and the code as eight hex digits; code 5
 * gives "… failed (0x00000005)".
 */
#include "TWinError.h"

#include <cstdio>

namespace {
std::string Describe(const std::string& What, long Code) {
    char Hex[16];
    std::snprintf(Hex, sizeof Hex, "0x%08lX", static_cast<unsigned long>(Code));
    return What + " failed (" + Hex + ")";
}
} // namespace

TWinError::TWinError(const std::string& What, long Code)
    : std::runtime_error(Describe(What, Code)), FCode(Code) {}
