/*
 * Launches a target through the system shell, or through a test executor installed by
 * TShellExecutorOverride, and turns the returned code into a message shown in an error box.
 * Messages are built from shared advice texts with "\r" as the break. The target appears in them
 * in the system's path style.
 */
#include "app/TShellLauncher.h"

#include "app/TMessageBox.h"
#include "app/TNativePath.h"
#include "platform/TShellExecute.h"

#include <utility>

namespace {

// An empty std::function until an override installs one; while it is empty, ShellOpenWithParams
// calls the system shell.
TShellExecutor& InstalledExecutor() {
    static TShellExecutor Executor;
    return Executor;
}

const QString TwoBreaks = QStringLiteral("\r\r");
const QString DiskAdvice = QStringLiteral("Try running a disk maintenance program such as\r"
                                          "Scandisk.  If the problem persists, you may have to reinstall.");
// The two sentences share a line: there is no break between them.
const QString ReleaseAdvice =
    QStringLiteral("Close any other program that may be using the file and try again."
                   "Try restarting your machine as a means of unloading any other program\r"
                   "that may be using this file.");

} // namespace

QString FolderPart(const QString& FileName) {
    // The program's own names use "/", the user's and Windows' "\".
    for (qsizetype I = FileName.size() - 1; I >= 0; --I) {
        const QChar C = FileName.at(I);
        // Scanning from the end, "C:\Docs\a.txt" gives "C:\Docs\", "C:a.txt" gives "C:" and
        // "a.txt" gives an empty text.
        if (C == u'\\' || C == u'/' || C == u':')
            return FileName.left(I + 1);
    }
    return QString();
}

QString ShellErrorMessage(int Code, const QString& FileName) {
    return ShellErrorMessage(Code, FileName, SystemPathsUseBackslashes);
}

QString ShellErrorMessage(int Code, const QString& Target, bool WindowsStyle) {
    // Converted once up front, so every message and FolderPart see the styled text, while web
    // addresses stay as given.
    const QString FileName = NativeTargetText(Target, WindowsStyle);
    switch (Code) {
    case ShellOutOfResources:
        return QStringLiteral("The operating system is out of memory or resources.\r\r"
                              "Try closing some programs you have running\r"
                              "before attempting to run this program.");
    case ShellFileNotFound:
        return QStringLiteral("The file could not be found.\r\rFile: ") + FileName + TwoBreaks + DiskAdvice +
               u'\r';
    case ShellPathNotFound:
        return QStringLiteral("The path could not be found.\r\rPath: ") + FolderPart(FileName) + TwoBreaks +
               DiskAdvice + u'\r';
    case ShellAccessDenied:
        return QStringLiteral("The operating system has denied you access to the following file :\r\r") +
               FileName + TwoBreaks + ReleaseAdvice;
    case ShellBadFormat:
        return QStringLiteral("The Program file you are trying to call has become corrupted.\r\r\r") +
               FileName + TwoBreaks + DiskAdvice + u'\r';
    case ShellSharingViolation:
        return QStringLiteral("There was a sharing violation whilst attempting to run the\r"
                              "following file : \r\r") +
               FileName + TwoBreaks + ReleaseAdvice;
    case ShellAssociationIncomplete:
        return QStringLiteral("The filename association is incomplete or invalid.\r\r\r") + FileName +
               TwoBreaks + DiskAdvice + u'\r';
    // A code without a case gives no message, which ShellOpenWithParams reads as success.
    default:
        return QString();
    }
}

bool ShellOpen(const QString& FileName) {
    return ShellOpenWithParams(FileName, QString());
}

bool ShellOpenWithParams(const QString& FileName, const QString& Parameters) {
    const TShellExecutor& Executor = InstalledExecutor();
    // Both routes yield a plain shell code, so they end in the same message lookup.
    const int Code = Executor ? Executor(FileName, Parameters) : SystemShellExecute(FileName, Parameters);
    const QString Message = ShellErrorMessage(Code, FileName);
    if (Message.isEmpty())
        return true;
    ShowMessageBox(TMessageKind::Error, Message);
    return false;
}

// Swaps the new executor in and keeps the old one, which the destructor puts back; overrides must
// therefore end in the reverse order of their start.
TShellExecutorOverride::TShellExecutorOverride(TShellExecutor Executor)
    : FPrevious(std::exchange(InstalledExecutor(), std::move(Executor))) {}

TShellExecutorOverride::~TShellExecutorOverride() {
    InstalledExecutor() = std::move(FPrevious);
}
