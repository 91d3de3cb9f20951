#pragma once

#include <QString>
#include <functional>

// Opens a file, a program or a web address with the system shell and explains its
// failures in an error message box. Callers never look at the result: the box is
// the whole of the failure handling.
bool ShellOpen(const QString& FileName);
// False after an explanation was shown; true when the launch went ahead or failed in
// a way that is not explained (no program associated, and every code not explained).
bool ShellOpenWithParams(const QString& FileName, const QString& Parameters);

// The explanation for a shell code, with FileName as the caller passed it (a path in
// the system's style: backslashes on Windows); empty when the code gets no message.
QString ShellErrorMessage(int Code, const QString& FileName);
QString ShellErrorMessage(int Code, const QString& FileName, bool WindowsStyle);
// Everything up to and including the last folder separator or drive colon; empty
// when there is none.
QString FolderPart(const QString& FileName);

// Takes the place of the system shell while it lives (tests, and anything that must
// not start real programs). Returns the shell's code for (FileName, Parameters).
using TShellExecutor = std::function<int(const QString& FileName, const QString& Parameters)>;
class TShellExecutorOverride {
public:
    explicit TShellExecutorOverride(TShellExecutor Executor);
    ~TShellExecutorOverride();
    TShellExecutorOverride(const TShellExecutorOverride&) = delete;
    TShellExecutorOverride& operator=(const TShellExecutorOverride&) = delete;

private:
    TShellExecutor FPrevious;
};
