#pragma once

#include <QGroupBox>

class QCheckBox;
class QSpinBox;
class TMonitorSettings;

// The Download page's choices of what happens when the monitor is plugged in and which
// reminders are shown; each change goes into Settings at once.
class TMonitorOptions : public QGroupBox {
    Q_OBJECT
public:
    explicit TMonitorOptions(TMonitorSettings& Settings, QWidget* Parent = nullptr);

private:
    void ShowSettings();
    void TakeChoices();

    TMonitorSettings& FSettings;
    QCheckBox* chkAutoDownload = nullptr;
    QCheckBox* chkStaleReminder = nullptr;
    QSpinBox* spnStaleDays = nullptr;
    QCheckBox* chkReorderReminder = nullptr;
    QSpinBox* spnReorderDays = nullptr;
    QCheckBox* chkAlertReminder = nullptr;
};
