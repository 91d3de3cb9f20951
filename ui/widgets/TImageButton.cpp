/*
 * Draws one SVG picture per state, rendered at the widget's size and pixel ratio and kept in a
 * per-state cache until that picture or the size changes. Pointer events move the state through
 * SetState, which also picks FShown: FShown follows only states that have a picture, and
 * paintEvent draws FShown's cached pixmap.
 */
#include "ui/widgets/TImageButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

TImageButton::TImageButton(QWidget* Parent) : QWidget(Parent) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void TImageButton::SetPicture(TImageState State, const QString& SvgResource) {
    FPictures[State] = SvgResource;
    FCache[State] = QPixmap();
    // Running SetState again lets FShown move to this state now that it may have a picture.
    if (State == FState)
        SetState(FState);
    update();
}

void TImageButton::SetState(TImageState State) {
    FState = State;
    if (HasPicture(State))
        FShown = State;
    update();
}

QPixmap TImageButton::Rendered(TImageState State) {
    const qreal Ratio = devicePixelRatioF();
    QPixmap& Cached = FCache[State];
    // A null entry, or one made at another size or ratio, is drawn again; for example, 40x40 at
    // ratio 1.5 needs a 60x60 pixmap.
    if (Cached.isNull() || Cached.size() != size() * Ratio) {
        Cached = QPixmap(size() * Ratio);
        Cached.setDevicePixelRatio(Ratio);
        Cached.fill(Qt::transparent);
        QSvgRenderer Renderer(FPictures[State]);
        QPainter Painter(&Cached);
        Renderer.render(&Painter, QRectF(QPointF(0, 0), QSizeF(size())));
    }
    return Cached;
}

void TImageButton::paintEvent(QPaintEvent*) {
    if (!HasPicture(FShown))
        return;
    QPainter Painter(this);
    Painter.drawPixmap(0, 0, Rendered(FShown));
}

void TImageButton::enterEvent(QEnterEvent*) {
    SetState(stEntered);
}

void TImageButton::leaveEvent(QEvent*) {
    SetState(stDefault);
    emit MouseLeave();
}

void TImageButton::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton)
        SetState(stClicked1);
}

void TImageButton::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton)
        return;
    // A release outside the widget cancels the click: the button goes back to stDefault and
    // Clicked is not emitted.
    const bool Inside = rect().contains(Event->position().toPoint());
    SetState(Inside ? stClicked2 : stDefault);
    if (Inside)
        emit Clicked();
}

void TImageButton::resizeEvent(QResizeEvent*) {
    for (QPixmap& Cached : FCache)
        Cached = QPixmap();
}
