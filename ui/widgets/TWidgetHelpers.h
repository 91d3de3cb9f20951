#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

// The program's colours: the banner's night blue and the headings' blue.
inline const QColor BannerColour(0x0B, 0x27, 0x40);
inline const QColor HeadingColour(0x17, 0x46, 0x6B);

// Pictures are SVG resources drawn at the size they are shown.
QPixmap SvgPixmap(const QString& Resource, const QSize& Size, qreal Ratio);
QIcon SvgIcon(const QString& Resource);

// Gives a widget the name the program and its tests know it by.
template <typename T> T* Named(T* Widget, const QString& Name) {
    Widget->setObjectName(Name);
    return Widget;
}
template <typename T> T* Named(T* Widget, const char* Name) {
    return Named(Widget, QString::fromLatin1(Name));
}

QLabel* WrappedLabel(const QString& Text, QWidget* Parent);
// A large heading in the headings' blue.
QLabel* HeadingLabel(const QString& Text, QWidget* Parent);
