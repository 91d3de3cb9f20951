#pragma once

#include <QImage>
#include <QString>

// The save dialog's filters, in order: bitmaps first, as the program always offered.
inline const QString BitmapFilter = QStringLiteral("Bitmaps (*.bmp)");
inline const QString PngFilter = QStringLiteral("PNG images (*.png)");

// The name a picture is saved under: a name that does not end in ".png" or ".bmp" gets
// the chosen filter's extension, so the file is always what its name says.
QString ChartPicturePath(const QString& Path, int FilterIndex);

// Writes the picture whole (PNG for a ".png" name, a bitmap otherwise); a failure
// leaves any existing file as it was and explains itself in Error.
bool WriteChartPicture(const QImage& Image, const QString& Path, QString* Error = nullptr);
