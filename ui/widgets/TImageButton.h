#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>

// The pictures of a navigation button, one per state, in this order.
enum TImageState { stDefault, stEntered, stClicked1, stClicked2, stDown };

// An image control with one picture per state. It changes its own picture while the
// pointer is over it or a button is pressed on it, and resets itself to stDefault when
// the pointer leaves; MouseLeave is emitted after that reset, so a listener can put the
// current page's button back into stDown. A state without a picture leaves the shown
// picture unchanged.
class TImageButton : public QWidget {
    Q_OBJECT
public:
    explicit TImageButton(QWidget* Parent = nullptr);

    // Pictures are drawn from SVG resources at the button's size.
    void SetPicture(TImageState State, const QString& SvgResource);
    bool HasPicture(TImageState State) const { return !FPictures[State].isEmpty(); }

    TImageState State() const { return FState; }
    void SetState(TImageState State);
    // The state whose picture is on screen (differs from State() when State() has none).
    TImageState ShownState() const { return FShown; }

signals:
    void Clicked();
    void MouseLeave();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    QPixmap Rendered(TImageState State);

    std::array<QString, 5> FPictures;
    std::array<QPixmap, 5> FCache;
    TImageState FState = stDefault;
    TImageState FShown = stDefault;
};
