/*
 * Keeps the monitor settings (the automatic download switch, the reminder choices and the date of
 * the last loss alert already reminded of) in the "Monitor" section of config.ini. Each setter
 * emits Changed only when the stored value really changes, with the reminder days clamped first.
 * Load reads every key, applies the values while signals are blocked, and then emits Changed at
 * most once. Save reads the current file first, so its other sections and keys stay, and rewrites
 * only the Monitor keys.
 */
#include "data/TMonitorSettings.h"

#include "data/TMemIni.h"

#include <algorithm>

namespace {
const QString Section = QStringLiteral("Monitor");

// Compares each reminder field. A field left out here would make SetReminders and Load miss a
// change to that field.
bool SameChoices(const TReminderChoices& A, const TReminderChoices& B) {
    return A.Stale == B.Stale && A.StaleDays == B.StaleDays && A.Reorder == B.Reorder &&
           A.ReorderDays == B.ReorderDays && A.LossAlert == B.LossAlert;
}

// Switches are stored as integers, and any non-zero value counts as on, so "2" reads as true. A
// missing key or a value that is not a number gives Default.
bool ReadSwitch(const TMemIni& Ini, const char* Key, bool Default) {
    return Ini.ReadInteger(Section, QLatin1String(Key), Default ? 1 : 0) != 0;
}
} // namespace

void TMonitorSettings::SetAutoDownload(bool On) {
    if (On == FAutoDownload)
        return;
    FAutoDownload = On;
    emit Changed();
}

void TMonitorSettings::SetReminders(TReminderChoices Choices) {
    // Clamping before the comparison means that asking for 0 days when 1 is already stored changes
    // nothing and emits nothing.
    Choices.StaleDays = std::clamp(Choices.StaleDays, MinDays, MaxDays);
    Choices.ReorderDays = std::clamp(Choices.ReorderDays, MinDays, MaxDays);
    if (SameChoices(Choices, FReminders))
        return;
    FReminders = Choices;
    emit Changed();
}

void TMonitorSettings::SetAlertSeen(const QDate& Date) {
    if (Date == FAlertSeen)
        return;
    FAlertSeen = Date;
    emit Changed();
}

void TMonitorSettings::Load(const QString& FileName) {
    const TMemIni Ini = ReadIniFile(FileName);
    const TReminderChoices Defaults;
    TReminderChoices Choices;
    Choices.Stale = ReadSwitch(Ini, "StaleReminder", Defaults.Stale);
    Choices.StaleDays = Ini.ReadInteger(Section, QStringLiteral("StaleDays"), Defaults.StaleDays);
    Choices.Reorder = ReadSwitch(Ini, "ReorderReminder", Defaults.Reorder);
    // Days are not range-checked here; SetReminders below clamps them, so ReorderDays=1000 in the
    // file becomes 365.
    Choices.ReorderDays = Ini.ReadInteger(Section, QStringLiteral("ReorderDays"), Defaults.ReorderDays);
    Choices.LossAlert = ReadSwitch(Ini, "LossAlertReminder", Defaults.LossAlert);
    // The old values are captured so that one Changed can be emitted after the load, instead of
    // one from SetReminders and none for the fields assigned directly.
    const bool OldAuto = FAutoDownload;
    const TReminderChoices OldChoices = FReminders;
    const QDate OldSeen = FAlertSeen;
    {
        // The blocker silences the Changed that SetReminders would emit. It ends at the closing
        // brace, before the single emit below.
        const QSignalBlocker Quiet(this);
        FAutoDownload = ReadSwitch(Ini, "AutoDownload", false);
        SetReminders(Choices);
        // A missing key reads as an empty text, and that or any text that is not an ISO date gives
        // an invalid date, which stands for none.
        FAlertSeen = QDate::fromString(Ini.ReadString(Section, QStringLiteral("AlertSeen")), Qt::ISODate);
    }
    if (OldAuto != FAutoDownload || !SameChoices(OldChoices, FReminders) || OldSeen != FAlertSeen)
        emit Changed();
}

bool TMonitorSettings::Save(const TKeptFile& File, QString* Problem) const {
    // The file is read from ReadPath and written to the path PrepareWrite returns. Reading it
    // first keeps every section and key that this class does not write.
    TMemIni Ini = ReadIniFile(File.ReadPath());
    Ini.WriteInteger(Section, QStringLiteral("AutoDownload"), FAutoDownload ? 1 : 0);
    Ini.WriteInteger(Section, QStringLiteral("StaleReminder"), FReminders.Stale ? 1 : 0);
    Ini.WriteInteger(Section, QStringLiteral("StaleDays"), FReminders.StaleDays);
    Ini.WriteInteger(Section, QStringLiteral("ReorderReminder"), FReminders.Reorder ? 1 : 0);
    Ini.WriteInteger(Section, QStringLiteral("ReorderDays"), FReminders.ReorderDays);
    Ini.WriteInteger(Section, QStringLiteral("LossAlertReminder"), FReminders.LossAlert ? 1 : 0);
    // An invalid date is written as an empty value, which Load reads back as an invalid date.
    Ini.WriteString(Section, QStringLiteral("AlertSeen"),
                    FAlertSeen.isValid() ? FAlertSeen.toString(Qt::ISODate) : QString());
    return WriteIniFile(Ini, File.PrepareWrite(), Problem);
}
