#include "app/TSafeFile.h"

#include <QSaveFile>

bool WriteFileSafely(const QString& Path, const QByteArray& Bytes, QString* Error) {
    QSaveFile File(Path);
    if (!File.open(QIODevice::WriteOnly)) {
        if (Error)
            *Error = File.errorString();
        return false;
    }
    // A small file sits in Qt's buffer until commit(), whose own flush failure (a full
    // disk) would still put the empty file in place: flush first and check.
    if (File.write(Bytes) != Bytes.size() || !File.flush()) {
        if (Error)
            *Error = File.errorString();
        File.cancelWriting();
        return false;
    }
    if (!File.commit()) {
        if (Error)
            *Error = File.errorString();
        return false;
    }
    return true;
}
