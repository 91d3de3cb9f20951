/*
 * Shows the monitor-connection and reminder settings as tick boxes and day counts, and writes
 * every change straight back into the settings object. The constructor builds the controls, fills
 * them from the settings with ShowSettings, and then wires both ways. The settings' Changed signal
 * refills the controls, and any tick or day change runs TakeChoices, which writes the
 * auto-download flag and the whole reminder set. ShowSettings blocks the controls' signals while
 * it fills them, so a refresh never loops back into TakeChoices.
 */
#include "ui/pages/TMonitorOptions.h"

#include "data/TMonitorSettings.h"
#include "ui/widgets/TWidgetHelpers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

namespace {

// The range comes from the settings' own day limits, so the box clamps a typed number to those
// same bounds.
QSpinBox* DaysBox(QWidget* Parent, const char* Name) {
    auto* Box = Named(new QSpinBox(Parent), Name);
    Box->setRange(TMonitorSettings::MinDays, TMonitorSettings::MaxDays);
    Box->setSuffix(QStringLiteral(" days"));
    return Box;
}

// A tick box followed by a number of days on one line.
QHBoxLayout* DaysRow(QCheckBox* Check, QSpinBox* Days) {
    auto* Row = new QHBoxLayout;
    Row->addWidget(Check);
    Row->addWidget(Days);
    Row->addStretch(1);
    return Row;
}

} // namespace

TMonitorOptions::TMonitorOptions(TMonitorSettings& Settings, QWidget* Parent)
    : QGroupBox(QStringLiteral("When the monitor is connected, and reminders"), Parent), FSettings(Settings) {
    setObjectName(QStringLiteral("grpMonitorOptions"));
    chkAutoDownload =
        Named(new QCheckBox(QStringLiteral("Download automatically when the monitor is connected"), this),
              "chkAutoDownload");
    chkStaleReminder =
        Named(new QCheckBox(QStringLiteral("Remind me when the last reading is older than"), this),
              "chkStaleReminder");
    spnStaleDays = DaysBox(this, "spnStaleDays");
    chkReorderReminder =
        Named(new QCheckBox(QStringLiteral("Remind me when the reorder date is within"), this),
              "chkReorderReminder");
    spnReorderDays = DaysBox(this, "spnReorderDays");
    chkAlertReminder =
        Named(new QCheckBox(QStringLiteral("Remind me of a new loss alert"), this), "chkAlertReminder");

    auto* Rows = new QVBoxLayout(this);
    Rows->addWidget(chkAutoDownload);
    Rows->addLayout(DaysRow(chkStaleReminder, spnStaleDays));
    Rows->addLayout(DaysRow(chkReorderReminder, spnReorderDays));
    Rows->addWidget(chkAlertReminder);

    // The controls take the stored values before any handler is connected.
    ShowSettings();
    // Changes made to the settings elsewhere reach the controls through Changed.
    connect(&FSettings, &TMonitorSettings::Changed, this, &TMonitorOptions::ShowSettings);
    // Every control feeds the same handler, which rebuilds the full set from all controls. Each
    // change therefore rewrites every value, unchanged ones included.
    for (QCheckBox* Check : {chkAutoDownload, chkStaleReminder, chkReorderReminder, chkAlertReminder})
        connect(Check, &QCheckBox::toggled, this, &TMonitorOptions::TakeChoices);
    for (QSpinBox* Days : {spnStaleDays, spnReorderDays})
        connect(Days, &QSpinBox::valueChanged, this, &TMonitorOptions::TakeChoices);
}

void TMonitorOptions::ShowSettings() {
    // Held until the function returns. Without them each setChecked or setValue would fire
    // TakeChoices, which would write a half-filled set back into the settings, for example the new
    // Stale tick with the old StaleDays.
    const QSignalBlocker A(chkAutoDownload), B(chkStaleReminder), C(spnStaleDays), D(chkReorderReminder),
        E(spnReorderDays), F(chkAlertReminder);
    const TReminderChoices& R = FSettings.Reminders();
    chkAutoDownload->setChecked(FSettings.AutoDownload());
    chkStaleReminder->setChecked(R.Stale);
    spnStaleDays->setValue(R.StaleDays);
    // A day box is enabled only while its reminder is ticked. TakeChoices still writes its value,
    // so the number is kept while the reminder is off.
    spnStaleDays->setEnabled(R.Stale);
    chkReorderReminder->setChecked(R.Reorder);
    spnReorderDays->setValue(R.ReorderDays);
    spnReorderDays->setEnabled(R.Reorder);
    chkAlertReminder->setChecked(R.LossAlert);
}

// If either setter emits Changed, ShowSettings refills the controls under its blockers, so no
// second TakeChoices call follows.
void TMonitorOptions::TakeChoices() {
    FSettings.SetAutoDownload(chkAutoDownload->isChecked());
    FSettings.SetReminders({.Stale = chkStaleReminder->isChecked(),
                            .StaleDays = spnStaleDays->value(),
                            .Reorder = chkReorderReminder->isChecked(),
                            .ReorderDays = spnReorderDays->value(),
                            .LossAlert = chkAlertReminder->isChecked()});
}
