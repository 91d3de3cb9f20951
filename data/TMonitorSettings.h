#pragma once

#include "app/TFilePlaces.h"
#include "data/TReminders.h"

#include <QDate>
#include <QObject>

// What the window does when the monitor is plugged in, and which reminders it shows,
// kept between runs in config.ini, section "Monitor"; the file's other sections stay.
class TMonitorSettings : public QObject {
    Q_OBJECT
public:
    static constexpr int MinDays = 1;
    static constexpr int MaxDays = 365;

    // "Download automatically when the monitor is connected"; off unless ticked.
    bool AutoDownload() const { return FAutoDownload; }
    const TReminderChoices& Reminders() const { return FReminders; }
    // The date of the latest loss alert already reminded of; invalid for none.
    QDate AlertSeen() const { return FAlertSeen; }

    // Days are brought into range; Changed only when something changed.
    void SetAutoDownload(bool On);
    void SetReminders(TReminderChoices Choices);
    void SetAlertSeen(const QDate& Date);

    // Missing or unreadable values keep their defaults.
    void Load(const QString& FileName);
    bool Save(const TKeptFile& File, QString* Problem = nullptr) const;

signals:
    void Changed();

private:
    bool FAutoDownload = false;
    TReminderChoices FReminders;
    QDate FAlertSeen;
};
