#include "app/TSafeFile.h"

#include "app/TFileProblem.h"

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
    QSaveFile File(Path);
    File.setDirectWriteFallback(true);
    errno = 0;
    if (!File.open(QIODevice::WriteOnly))
        return Fail(File, errno, Error);
    // A small file sits in Qt's buffer until commit(), whose own flush failure (a full
    // disk) would still put the empty file in place: flush first and check.
    errno = 0;
    if (File.write(Bytes) != Bytes.size() || !File.flush()) {
        const int ErrorNumber = errno;
        Fail(File, ErrorNumber, Error);
        File.cancelWriting();
        return false;
    }
    errno = 0;
    if (!File.commit())
        return Fail(File, errno, Error);
    return true;
}
