#pragma once

#include <QString>

// The codes of the shell's "open" operation. Every system reports its failures in
// these, so the launcher explains them the same way everywhere.
enum TShellCode : int {
    ShellOutOfResources = 0,
    ShellFileNotFound = 2,
    ShellPathNotFound = 3,
    ShellAccessDenied = 5,
    ShellBadFormat = 11,
    ShellSharingViolation = 26,
    ShellAssociationIncomplete = 27,
    ShellNoAssociation = 31,
    // Any value above 32 means the launch went ahead.
    ShellSuccess = 42,
};

// Opens a program, a document or a web address with the system's "open" operation.
// An empty Parameters text passes no parameters. Returns the shell's code.
int SystemShellExecute(const QString& FileName, const QString& Parameters);
