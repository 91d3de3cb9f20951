#pragma once

#include "data/TOutlook.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

// Which reminders the user wants, and when they start.
struct TReminderChoices {
    bool Stale = true;
    int StaleDays = 30; // the last reading older than this many days
    bool Reorder = true;
    int ReorderDays = 7; // the reorder date this many days ahead or nearer, or passed
    bool LossAlert = true;
};

// A loss alert as the reminders see it.
struct TAlertFact {
    QDate Date;
    QString Text; // "Sudden loss of 120 litres on 3 January"
};

// What the reminders are judged on: plain values taken from the outlook.
struct TReminderFacts {
    std::optional<QDate> LastReading;
    std::optional<QDate> ReorderDate;
    double ReservePercent = 25;
    std::optional<TAlertFact> LatestAlert;
};

TReminderFacts ReminderFacts(const TOutlook& Outlook);

enum class TReminderKind { Stale, Reorder, LossAlert };

struct TReminder {
    TReminderKind Kind;
    QString Text;
};

// The reminders due on Today, in the order stale, reorder, loss alert. A loss alert is
// due only when it is newer than AlertSeen (the date of the last one already shown).
std::vector<TReminder> DueReminders(const TReminderFacts& Facts, const QDate& Today,
                                    const TReminderChoices& Choices, const QDate& AlertSeen = {},
                                    const QLocale& Locale = QLocale());
