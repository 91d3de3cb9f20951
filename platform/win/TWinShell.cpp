/*
 * Wraps ShellExecuteA's "Open" behind a replaceable function pointer, so tests can pass their own
 * function and see the exact arguments. A null pointer means the real call.
 */
#include "TWinShell.h"

#include <windows.h>

#include <shellapi.h>

namespace {
void* SystemShellExecuteA(void* Owner, const char* Operation, const char* File, const char* Parameters,
                          const char* Directory, int ShowCommand) {
    return ShellExecuteA(static_cast<HWND>(Owner), Operation, File, Parameters, Directory, ShowCommand);
}
} // namespace

int ShellExecuteOpen(const std::string& FileName, const std::string& Parameters,
                     TShellExecuteAFunction Execute) {
    if (!Execute)
        Execute = SystemShellExecuteA;
    void* Result = Execute(nullptr, "Open", FileName.c_str(),
                           Parameters.empty() ? nullptr : Parameters.c_str(), nullptr, SW_SHOWNORMAL);
    // ShellExecuteA reports its code as the returned handle's value: above 32 means the launch
    // went ahead, and lower values are the failure codes.
    return static_cast<int>(reinterpret_cast<INT_PTR>(Result));
}
