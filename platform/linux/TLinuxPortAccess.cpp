/*
 * Fills TPortAccess from the device node: its owning group, the effective user's login name, and
 * whether read-write access is refused.
 */
#include "platform/TPortAccess.h"

#include <QFile>

#include <cerrno>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

TPortAccess PortAccess(const QString& PortName) {
    TPortAccess Access;
    Access.Device = PortName.startsWith(QLatin1Char('/')) ? PortName : QStringLiteral("/dev/") + PortName;
    const QByteArray Path = QFile::encodeName(Access.Device);
    struct stat Info {};
    if (::stat(Path.constData(), &Info) == 0)
        if (const struct group* Group = ::getgrgid(Info.st_gid))
            Access.Group = QString::fromLocal8Bit(Group->gr_name);
    if (const struct passwd* User = ::getpwuid(::geteuid()))
        Access.User = QString::fromLocal8Bit(User->pw_name);
    // Only EACCES counts as denied, so a missing device or any other failure leaves Denied false.
    Access.Denied = ::access(Path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
    return Access;
}
