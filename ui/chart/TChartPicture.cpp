/*
 * Gives a save-dialog file name an extension that matches its format, and encodes the image into
 * memory first, so no file is touched when encoding fails.
 */
#include "ui/chart/TChartPicture.h"

#include "app/TSafeFile.h"

#include <QBuffer>
#include <QFileInfo>

QString ChartPicturePath(const QString& Path, int FilterIndex) {
    const QString Suffix = QFileInfo(Path).suffix().toLower();
    if (Suffix == QStringLiteral("png") || Suffix == QStringLiteral("bmp"))
        return Path;
    // Only FilterIndex 1 adds ".png"; any other index adds ".bmp", so "chart.jpg" with index 0
    // becomes "chart.jpg.bmp".
    return Path + (FilterIndex == 1 ? QStringLiteral(".png") : QStringLiteral(".bmp"));
}

bool WriteChartPicture(const QImage& Image, const QString& Path, QString* Error) {
    const bool Png = QFileInfo(Path).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0;
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    if (Image.isNull() || !Image.save(&Buffer, Png ? "PNG" : "BMP")) {
        if (Error)
            *Error = QStringLiteral("the picture could not be encoded");
        return false;
    }
    return WriteFileSafely(Path, Bytes, Error);
}
