/*
 * ReminderFacts copies from an outlook the few values the reminders need. DueReminders then judges
 * those values against Today and the user's choices through one helper per kind, and builds the
 * list in the order stale, reorder, loss alert.
 */
#include "data/TReminders.h"

#include "data/TOutlookTables.h"

#include <cmath>

TReminderFacts ReminderFacts(const TOutlook& Outlook) {
    TReminderFacts Facts;
    // Without readings LastReading stays empty, and StaleReminder then gives nothing.
    if (Outlook.HasReadings())
        Facts.LastReading = Outlook.LastReading().Date;
    Facts.ReorderDate = Outlook.ReorderDate();
    Facts.ReservePercent = Outlook.Choices().ReservePercent;
    if (!Outlook.Alerts().empty()) {
        const TLossAlert& Latest = Outlook.Alerts().back();
        // The alert text is worded in the default locale when the facts are taken.
        Facts.LatestAlert = TAlertFact{Latest.Date, AlertText(Latest)};
    }
    return Facts;
}

namespace {

std::optional<TReminder> StaleReminder(const TReminderFacts& Facts, const QDate& Today, int Days) {
    if (!Facts.LastReading || !Facts.LastReading->isValid())
        return std::nullopt;
    const qint64 Age = Facts.LastReading->daysTo(Today);
    // A reminder comes only when the age exceeds Days: with StaleDays at 30, a reading 31 days old
    // triggers it and one 30 days old does not.
    if (Age <= Days)
        return std::nullopt;
    return TReminder{
        TReminderKind::Stale,
        QStringLiteral("Your last reading is %1 days old: connect the monitor to download").arg(Age)};
}

std::optional<TReminder> ReorderReminder(const TReminderFacts& Facts, const QDate& Today, int Days,
                                         const QLocale& Locale) {
    // A reorder date up to Days ahead is due: with 7 days allowed, 7 days away qualifies and 8
    // does not. A passed date counts negative and always qualifies.
    if (!Facts.ReorderDate || !Facts.ReorderDate->isValid() || Today.daysTo(*Facts.ReorderDate) > Days)
        return std::nullopt;
    // lround rounds halves away from zero, so a 12.5 % reserve reads 13 %.
    const long Reserve = std::lround(Facts.ReservePercent);
    if (*Facts.ReorderDate <= Today)
        return TReminder{TReminderKind::Reorder,
                         QStringLiteral("Order oil now to keep %1 % in reserve").arg(Reserve)};
    // The year is shown only when the reorder date falls in a year other than Today's.
    const QString Format =
        Facts.ReorderDate->year() == Today.year() ? QStringLiteral("d MMMM") : QStringLiteral("d MMMM yyyy");
    return TReminder{TReminderKind::Reorder, QStringLiteral("Order oil by %1 to keep %2 % in reserve")
                                                 .arg(Locale.toString(*Facts.ReorderDate, Format))
                                                 .arg(Reserve)};
}

} // namespace

std::vector<TReminder> DueReminders(const TReminderFacts& Facts, const QDate& Today,
                                    const TReminderChoices& Choices, const QDate& AlertSeen,
                                    const QLocale& Locale) {
    std::vector<TReminder> Due;
    if (Choices.Stale)
        if (std::optional<TReminder> R = StaleReminder(Facts, Today, Choices.StaleDays))
            Due.push_back(*R);
    if (Choices.Reorder)
        if (std::optional<TReminder> R = ReorderReminder(Facts, Today, Choices.ReorderDays, Locale))
            Due.push_back(*R);
    // An invalid AlertSeen means no alert has been shown yet. Otherwise only an alert dated after
    // AlertSeen is due, so an alert on the same day as the last one shown is not repeated.
    if (Choices.LossAlert && Facts.LatestAlert &&
        (!AlertSeen.isValid() || Facts.LatestAlert->Date > AlertSeen))
        Due.push_back({TReminderKind::LossAlert, Facts.LatestAlert->Text});
    return Due;
}
