#pragma once

#include <QFrame>
#include <QStringList>

class QLabel;
class QToolButton;

// The bar at the top of the current page: "Tolvik Zelmo connected — Download now"
// while a newly plugged-in monitor waits, and the reminders due. Hidden when it has
// nothing to say; closing it hides it until it has something new. Never modal.
class TNoticeBar : public QFrame {
    Q_OBJECT
public:
    explicit TNoticeBar(QWidget* Parent = nullptr);

    void SetConnected(bool Connected);
    // The monitor's download is in the history: the offer gives way to saying so, until
    // the monitor is plugged in again.
    void SetDownloaded();
    void SetReminders(const QStringList& Lines);
    bool Connected() const { return FConnected; }
    // What the bar says, a line each, as the user reads it.
    QString Text() const;

signals:
    void DownloadRequested();

private:
    void Refresh(bool Changed);

    bool FConnected = false;
    bool FDownloaded = false;
    QStringList FReminders;
    bool FClosed = false;
    QWidget* FConnectedRow = nullptr;
    QLabel* lblConnected = nullptr;
    QToolButton* btnDownload = nullptr;
    QLabel* lblReminders = nullptr;
};
