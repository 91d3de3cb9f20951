#pragma once

#include <stdexcept>
#include <string>

// A failed Windows call, with its HRESULT or error code, e.g. "ConnectServer failed (0x8004100E)".
class TWinError : public std::runtime_error {
public:
    TWinError(const std::string& What, long Code);
    long Code() const { return FCode; }

private:
    long FCode;
};
