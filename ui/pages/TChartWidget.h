#pragma once

#include "ui/chart/TChartGeometry.h"
#include "ui/chart/TChartModel.h"

#include <QImage>
#include <QWidget>

// The chart on screen: draws its model, tells about the bar under the pointer, and
// reports a range of days dragged across.
class TChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit TChartWidget(QWidget* Parent = nullptr);
    const TChartModel& Model() const { return FModel; }
    // Changes the model and redraws.
    TChartModel& EditModel();
    // The picture as the chart looks now, for the clipboard and files.
    QImage Picture() const;
    // Where the parts landed in the last layout.
    TChartGeometry Geometry() const;
    // The tip for a position: the bar's, or the forecast's beyond the last reading;
    // empty when neither is there.
    QString TipAt(const QPoint& Position) const;

signals:
    void RangeDragged(qint64 FirstDay, qint64 LastDay);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    TChartModel FModel;
    bool FDragging = false;
    int FDragFrom = 0;
    int FDragTo = 0;
};
