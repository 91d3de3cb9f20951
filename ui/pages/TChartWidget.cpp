/*
 * Draws its chart model on each paint through TChartPainter. Changes made through EditModel
 * schedule that repaint. A tooltip event is answered from the painter's layout at the pointer,
 * with a bar's tip or a forecast day's tip. A left-button drag paints a translucent band while it
 * runs; on release its ends are turned into days inside the model's range and sent out as
 * RangeDragged.
 */
#include "ui/pages/TChartWidget.h"

#include "ui/chart/TChartPainter.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace {

constexpr int DragThreshold = 4; // pixels: a shorter drag is a click

} // namespace

TChartWidget::TChartWidget(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("Chart1"));
    setMouseTracking(true);
    setMinimumSize(MinimumChartWidth, MinimumChartHeight);
    // Qt does not erase the background before each paint, so only what paintEvent draws is shown.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TChartModel& TChartWidget::EditModel() {
    // update only queues a repaint, so changes the caller makes through the returned reference are
    // drawn at the next paint.
    update();
    return FModel;
}

QImage TChartWidget::Picture() const {
    return RenderChart(FModel, size());
}

TChartGeometry TChartWidget::Geometry() const {
    // The layout is recomputed from the model and the current size on each call, and is not
    // cached.
    return TChartPainter(FModel).Layout(rect());
}

QString TChartWidget::TipAt(const QPoint& Position) const {
    const TChartGeometry G = Geometry();
    qint64 Day = 0;
    // No tip is shown without a range, off the day axis, or above the 3D depth or below the front
    // of the plot.
    if (!FModel.HasRange || !G.DayAt(Position.x(), Day) || Position.y() < G.Front.top() - G.Depth ||
        Position.y() > G.Front.bottom())
        return QString();
    // The binary search needs Points in ascending Day order. It finds the bar for this exact day,
    // if there is one.
    const auto Found = std::lower_bound(FModel.Points.begin(), FModel.Points.end(), Day,
                                        [](const TChartPoint& P, qint64 D) { return P.Day < D; });
    // A day with no reading gives a forecast tip only while the forecast is shown and covers that
    // day.
    if (Found == FModel.Points.end() || Found->Day != Day) {
        const TChartForecastDay* Expected =
            ForecastShown(FModel) ? ForecastDayAt(FModel.Forecast, Day) : nullptr;
        return Expected ? ForecastTipText(*Expected) : QString();
    }
    return PointTipText(*Found, FModel.View, FModel.CurrencySymbol, FModel.ValuePrice);
}

void TChartWidget::paintEvent(QPaintEvent*) {
    QPainter P(this);
    const TChartGeometry G = TChartPainter(FModel).Paint(P, rect());
    if (FDragging) {
        const int Left = std::min(FDragFrom, FDragTo);
        const int Right = std::max(FDragFrom, FDragTo);
        const QRectF Band(Left, G.Front.top() - G.Depth, Right - Left, G.Front.height() + G.Depth);
        P.fillRect(Band, QColor(40, 104, 176, 50));
        P.setPen(QColor(40, 104, 176));
        P.drawRect(Band);
    }
}

bool TChartWidget::event(QEvent* Event) {
    if (Event->type() == QEvent::ToolTip) {
        auto* Help = static_cast<QHelpEvent*>(Event);
        const QString Tip = TipAt(Help->pos());
        if (Tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(Help->globalPos(), Tip, this);
        // The tooltip event is always consumed, so the default tooltip handling never runs.
        return true;
    }
    return QWidget::event(Event);
}

void TChartWidget::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(Event);
    FDragging = true;
    // Both ends start at the press point, so a press without moving is a zero-width drag.
    FDragFrom = FDragTo = Event->position().toPoint().x();
}

void TChartWidget::mouseMoveEvent(QMouseEvent* Event) {
    if (FDragging) {
        FDragTo = Event->position().toPoint().x();
        update();
    }
    QWidget::mouseMoveEvent(Event);
}

void TChartWidget::mouseReleaseEvent(QMouseEvent* Event) {
    if (!FDragging || Event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(Event);
    FDragging = false;
    FDragTo = Event->position().toPoint().x();
    update();
    // A movement of less than 4 pixels counts as a click, for example 100 to 103. A chart without
    // a range emits nothing.
    if (std::abs(FDragTo - FDragFrom) < DragThreshold || !FModel.HasRange)
        return;
    const TChartGeometry G = Geometry();
    // A drag that runs past the plot stops at its first or last day.
    const auto DayOf = [&](int X) {
        // The right edge is clamped one pixel inside the plot, so a drag past it still maps to the
        // last day.
        const double Clamped = std::clamp(double(X), G.Front.left(), G.Front.right() - 1);
        qint64 Day = FModel.Range.First;
        G.DayAt(Clamped, Day);
        return std::clamp(Day, FModel.Range.First, FModel.Range.Last);
    };
    const qint64 A = DayOf(FDragFrom);
    const qint64 B = DayOf(FDragTo);
    // The two days are put in order, so a right-to-left drag gives the same range as a
    // left-to-right one.
    emit RangeDragged(std::min(A, B), std::max(A, B));
}
