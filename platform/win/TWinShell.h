#pragma once

#include <string>

// The shell's "open" operation, without Qt.

// The shape of ShellExecuteA, so tests can see exactly what is handed to it.
using TShellExecuteAFunction = void* (*)(void* Owner, const char* Operation, const char* File,
                                         const char* Parameters, const char* Directory, int ShowCommand);

// Opens FileName (a program, a document or a web address, in the ANSI code page) with
// the verb "Open", no owner window, no working folder and a normal window; an empty
// Parameters text is handed on as a null pointer. Returns the shell's code: above 32
// means success, 0 to 32 name an error.
int ShellExecuteOpen(const std::string& FileName, const std::string& Parameters,
                     TShellExecuteAFunction Execute = nullptr);
