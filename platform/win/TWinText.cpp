/*
 * Converts between UTF-16 and UTF-8 with the Win32 code-page calls, each in two passes: one call
 * with no buffer to learn the size, then one into a string of exactly that size. Null, empty or
 * unconvertible input gives an empty string.
 */
#include "TWinText.h"

#include <windows.h>

std::string WideToUtf8(const wchar_t* Text, int Length) {
    if (!Text || Length == 0)
        return std::string();
    const int Size = WideCharToMultiByte(CP_UTF8, 0, Text, Length, nullptr, 0, nullptr, nullptr);
    if (Size <= 0)
        return std::string();
    std::string Result(static_cast<size_t>(Size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text, Length, Result.data(), Size, nullptr, nullptr);
    // A length of -1 converts the terminating null too.
    if (Length < 0 && !Result.empty() && Result.back() == '\0')
        Result.pop_back();
    return Result;
}

std::wstring Utf8ToWide(const std::string& Text) {
    if (Text.empty())
        return std::wstring();
    const int Length = static_cast<int>(Text.size());
    const int Size = MultiByteToWideChar(CP_UTF8, 0, Text.data(), Length, nullptr, 0);
    if (Size <= 0)
        return std::wstring();
    std::wstring Result(static_cast<size_t>(Size), L'\0');
    // An explicit length means no terminator is counted or written, so unlike the -1 case in
    // WideToUtf8 the result needs no trimming.
    MultiByteToWideChar(CP_UTF8, 0, Text.data(), Length, Result.data(), Size);
    return Result;
}
