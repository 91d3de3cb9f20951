#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A real disk of a few pages (a tmpfs mounted on a scratch folder) for the object's
// lifetime, which Fill() leaves without a free byte. Only root may mount one: elsewhere
// Mounted() is false and the test skips.
class TSmallDisk {
public:
    explicit TSmallDisk(int KiloBytes = 64) {
        if (geteuid() != 0 || !FDir.isValid())
            return;
        const QByteArray Options = "size=" + QByteArray::number(KiloBytes) + "k,mode=0777";
        FMounted = mount("tmpfs", Native(FDir.path()).constData(), "tmpfs", 0, Options.constData()) == 0;
    }
    ~TSmallDisk() {
        if (FMounted)
            umount2(Native(FDir.path()).constData(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    bool Mounted() const { return FMounted; }
    QString Path() const { return FDir.path(); }
    QString FilePath(const QString& Name) const { return FDir.filePath(Name); }

    // Takes every free byte into a file in a hidden folder (not among the disk's
    // files), so that the next byte written anywhere on the disk fails.
    bool Fill() {
        if (!QDir(Path()).mkpath(QStringLiteral(".filler")))
            return false;
        const int Handle = open(Native(FilePath(QStringLiteral(".filler/bytes"))).constData(),
                                O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (Handle < 0)
            return false;
        const QByteArray Chunk(4096, 'f');
        while (write(Handle, Chunk.constData(), static_cast<size_t>(Chunk.size())) > 0) {
        }
        // Whatever page is left takes a byte at a time.
        while (write(Handle, "f", 1) > 0) {
        }
        const bool Full = errno == ENOSPC;
        close(Handle);
        return Full;
    }
    // Gives the space back.
    void Free() { QDir(FilePath(QStringLiteral(".filler"))).removeRecursively(); }

private:
    static QByteArray Native(const QString& Path) { return QFile::encodeName(Path); }
    QTemporaryDir FDir;
    bool FMounted = false;
};
