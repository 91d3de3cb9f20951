#include "app/TSafeFile.h"

#include "app/TFileProblem.h"
#include "platform/TFileSync.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace {

bool Fail(const QSaveFile& File, int ErrorNumber, QString* Error) {
    if (Error)
        *Error = FileProblemOr(ErrorNumber, File.errorString());
    return false;
}

} // namespace

bool WriteFileSafely(const QString& Path, const QByteArray& Bytes, QString* Error) {
    // Only a plain file is replaced: a folder keeps its files, and a pipe or device
    // would take the rename (or, written in place, could wait for a reader for ever).
    const QFileInfo Existing(Path);
    if (Existing.exists() && !Existing.isFile()) {
        if (Error)
            *Error = Existing.isDir() ? FileProblemText(EISDIR) : NotAPlainFileText();
        return false;
    }
    QSaveFile File(Path);
    File.setDirectWriteFallback(true);
    errno = 0;
    if (!File.open(QIODevice::WriteOnly))
        return Fail(File, errno, Error);
    // A small file sits in Qt's buffer until commit(), whose own flush failure (a full
    // disk) would still put the empty file in place: flush first and check. commit()
    // syncs to disk too but ignores the answer, so sync here and listen to it.
    errno = 0;
    int ErrorNumber = 0;
    if (File.write(Bytes) != Bytes.size() || !File.flush())
        ErrorNumber = errno != 0 ? errno : EIO;
    else
        ErrorNumber = SyncFileToDisk(File.handle());
    if (ErrorNumber != 0) {
        Fail(File, ErrorNumber, Error);
        File.cancelWriting();
        return false;
    }
    errno = 0;
    if (!File.commit())
        return Fail(File, errno, Error);
    return true;
}
