/*
 * Carries out the shell's "open" without the Windows shell. A name with a scheme goes straight to
 * the desktop as an address. Any other name is first checked on the file system, then either
 * started as a program or handed to the desktop's handler, and each outcome is mapped onto a
 * TShellCode. The TDesktopOpener passed in does the actual opening, so LinuxShellExecute can run
 * against a recording opener, while SystemShellExecute uses the single process-wide system opener.
 */
#include "platform/TLinuxShellExecute.h"

#include "platform/TShellExecute.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

namespace {

class TSystemDesktopOpener : public TDesktopOpener {
public:
    bool OpenUrl(const QUrl& Url) override {
        // The desktop services need the window system; the command-line tools have none.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return false;
        return QDesktopServices::openUrl(Url);
    }
    bool StartProgram(const QString& Program, const QStringList& Arguments) override {
        return QProcess::startDetached(Program, Arguments);
    }
};

} // namespace

TDesktopOpener& SystemDesktopOpener() {
    static TSystemDesktopOpener Opener;
    return Opener;
}

bool IsWebAddress(const QString& FileName) {
    const qsizetype Colon = FileName.indexOf(u':');
    // Colon < 2 rejects a name with no colon (-1) and a one-letter scheme, so "C:\x", with its
    // colon at 1, is treated as a file name.
    if (Colon < 2)
        return false;
    for (qsizetype I = 0; I < Colon; ++I) {
        const QChar C = FileName.at(I);
        const bool SchemeChar = (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') ||
                                (I > 0 && (C.isDigit() || C == u'+' || C == u'-' || C == u'.'));
        if (!SchemeChar)
            return false;
    }
    return true;
}

int LinuxShellExecute(const QString& FileName, const QString& Parameters, TDesktopOpener& Opener) {
    if (IsWebAddress(FileName)) {
        const QUrl Url(FileName);
        if (!Url.isValid())
            return ShellFileNotFound;
        return Opener.OpenUrl(Url) ? ShellSuccess : ShellNoAssociation;
    }
    if (FileName.isEmpty())
        return ShellFileNotFound;
    const QFileInfo Info(FileName);
    if (!Info.exists())
        return QFileInfo(Info.absolutePath()).isDir() ? ShellFileNotFound : ShellPathNotFound;
    if (!Info.isReadable())
        return ShellAccessDenied;
    if (Info.isFile() && Info.isExecutable())
        return Opener.StartProgram(Info.absoluteFilePath(), QProcess::splitCommand(Parameters))
                   ? ShellSuccess
                   : ShellBadFormat;
    return Opener.OpenUrl(QUrl::fromLocalFile(Info.absoluteFilePath())) ? ShellSuccess : ShellNoAssociation;
}

int SystemShellExecute(const QString& FileName, const QString& Parameters) {
    return LinuxShellExecute(FileName, Parameters, SystemDesktopOpener());
}
