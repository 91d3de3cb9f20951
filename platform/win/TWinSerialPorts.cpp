/*
 * Reads the serial port list from the registry with wide Win32 calls. A scoped TRegKey holds the
 * open key, the buffers are sized once from RegQueryInfoKeyW, and each text value's data is cut at
 * its first null and converted to UTF-8.
 */
#include "TWinSerialPorts.h"

#include "TWinText.h"

#include <windows.h>

namespace {

class TRegKey {
public:
    TRegKey(HKEY Root, const std::wstring& Path) {
        // A key that cannot be opened leaves FKey null, which GetAllSerialPorts treats as an empty
        // list.
        if (RegOpenKeyExW(Root, Path.c_str(), 0, KEY_READ, &FKey) != ERROR_SUCCESS)
            FKey = nullptr;
    }
    ~TRegKey() {
        if (FKey)
            RegCloseKey(FKey);
    }
    TRegKey(const TRegKey&) = delete;
    TRegKey& operator=(const TRegKey&) = delete;
    HKEY Get() const { return FKey; }

private:
    HKEY FKey = nullptr;
};

// Registry text need not end in a null, and may carry several.
std::string RegistryText(const std::vector<BYTE>& Data, DWORD Size) {
    const auto* Text = reinterpret_cast<const wchar_t*>(Data.data());
    // Size is in bytes, so an odd last byte is dropped by the division.
    size_t Length = Size / sizeof(wchar_t);
    for (size_t I = 0; I < Length; ++I)
        if (Text[I] == L'\0') {
            Length = I;
            break;
        }
    return WideToUtf8(Text, static_cast<int>(Length));
}

} // namespace

std::vector<std::string> GetAllSerialPorts(const std::string& KeyPath, TRegistryRoot Root) {
    std::vector<std::string> Ports;
    const TRegKey Key(Root == TRegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                      Utf8ToWide(KeyPath));
    if (!Key.Get())
        return Ports;
    DWORD ValueCount = 0, MaxNameLength = 0, MaxDataSize = 0;
    if (RegQueryInfoKeyW(Key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &ValueCount,
                         &MaxNameLength, &MaxDataSize, nullptr, nullptr) != ERROR_SUCCESS)
        return Ports;
    // The longest name length reported excludes the terminating null, hence the extra slot.
    std::vector<wchar_t> Name(MaxNameLength + 1);
    std::vector<BYTE> Data(MaxDataSize + sizeof(wchar_t));
    for (DWORD Index = 0; Index < ValueCount; ++Index) {
        // Both sizes are in-out values, so they are reset to the full buffer sizes before each
        // call; the previous call shrank them to that value's lengths.
        DWORD NameLength = static_cast<DWORD>(Name.size());
        DWORD Size = static_cast<DWORD>(Data.size());
        DWORD Type = 0;
        const LONG Status =
            RegEnumValueW(Key.Get(), Index, Name.data(), &NameLength, nullptr, &Type, Data.data(), &Size);
        // The registry can report fewer values than it counted, which ends the loop early.
        if (Status == ERROR_NO_MORE_ITEMS)
            break;
        if (Status != ERROR_SUCCESS || (Type != REG_SZ && Type != REG_EXPAND_SZ))
            continue;
        Ports.push_back(RegistryText(Data, Size));
    }
    return Ports;
}
