#pragma once

#include <string>

// UTF-16 from the Windows wide calls to UTF-8 and back.
std::string WideToUtf8(const wchar_t* Text, int Length = -1);
std::wstring Utf8ToWide(const std::string& Text);
