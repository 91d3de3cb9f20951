/*
 * Small builders for pictures and labels: SVG resources are drawn onto transparent pixmaps at the
 * requested logical size, and labels get word wrap or a heading's font and colour.
 */
#include "ui/widgets/TWidgetHelpers.h"

#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

QPixmap SvgPixmap(const QString& Resource, const QSize& Size, qreal Ratio) {
    // The pixmap has Size times Ratio device pixels but paints at Size, so a 24x24 picture at
    // ratio 2 is drawn at 48x48 and stays sharp.
    QPixmap Pixmap(Size * Ratio);
    Pixmap.setDevicePixelRatio(Ratio);
    Pixmap.fill(Qt::transparent);
    QSvgRenderer Renderer(Resource);
    QPainter Painter(&Pixmap);
    Renderer.render(&Painter, QRectF(QPointF(0, 0), QSizeF(Size)));
    return Pixmap;
}

QIcon SvgIcon(const QString& Resource) {
    QIcon Icon;
    for (const int Side : {32, 48, 64, 96})
        Icon.addPixmap(SvgPixmap(Resource, QSize(Side, Side), 1.0));
    return Icon;
}

QLabel* WrappedLabel(const QString& Text, QWidget* Parent) {
    auto* Label = new QLabel(Text, Parent);
    Label->setWordWrap(true);
    return Label;
}

QLabel* HeadingLabel(const QString& Text, QWidget* Parent) {
    auto* Title = new QLabel(Text, Parent);
    QFont TitleFont = Title->font();
    TitleFont.setPointSizeF(TitleFont.pointSizeF() * 2);
    TitleFont.setBold(true);
    Title->setFont(TitleFont);
    QPalette Colours = Title->palette();
    Colours.setColor(QPalette::WindowText, HeadingColour);
    Title->setPalette(Colours);
    return Title;
}
