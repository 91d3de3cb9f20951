#pragma once

#include <QString>
#include <QStringList>

class QUrl;

// What the desktop does with a name once the file checks have passed; tests put a
// recording one in place so that nothing is really opened.
class TDesktopOpener {
public:
    virtual ~TDesktopOpener() = default;
    // Hands a web address or a local file to the desktop's default handler.
    virtual bool OpenUrl(const QUrl& Url) = 0;
    // Starts a program directly, never through a shell.
    virtual bool StartProgram(const QString& Program, const QStringList& Arguments) = 0;
};

TDesktopOpener& SystemDesktopOpener();

// The shell's "open" on a desktop without the Windows shell, reporting in its codes:
// a web address or an existing file goes to the desktop's handler (success, or 31
// when nothing takes it); an executable file is started with Parameters split into
// arguments (11 when it cannot start); a missing file gives 2, a missing folder 3,
// a file that cannot be read 5.
int LinuxShellExecute(const QString& FileName, const QString& Parameters, TDesktopOpener& Opener);

// True for a name with a scheme of two or more letters ("https://…", "mailto:…"),
// which a drive letter ("C:\…") is not.
bool IsWebAddress(const QString& FileName);
