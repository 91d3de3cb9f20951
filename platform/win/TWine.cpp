/*
 * Detects Wine by looking for wine_get_version, an export only Wine's ntdll.dll provides.
 */
#include "TWine.h"

#include <windows.h>

bool RunningUnderWine() {
    const HMODULE Ntdll = GetModuleHandleA("ntdll.dll");
    return Ntdll && GetProcAddress(Ntdll, "wine_get_version");
}
