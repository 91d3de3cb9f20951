#include "app/TSafeFile.h"

#include <QSaveFile>

bool WriteFileSafely(const QString& Path, const QByteArray& Bytes, QString* Error) {
    QSaveFile File(Path);
    if (!File.open(QIODevice::WriteOnly)) {
        if (Error)
            *Error = File.errorString();
        return false;
    }
    if (File.write(Bytes) != Bytes.size()) {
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
