#pragma once

#include <QWidget>

class QAction;
class QPlainTextEdit;

// The Settings page: the firmware upgrade (shown while the monitor is found) and the
// settings of every loaded download, one block each.
class TSettingsPage : public QWidget {
    Q_OBJECT
public:
    TSettingsPage(QAction& Firmware, QWidget* Parent = nullptr);

    void SetFirmwareShown(bool Shown);
    // Replaces the memo's text in one go: thousands of blocks must not be added line by line.
    void SetSettingsLines(const QStringList& Lines);
    QStringList SettingsLines() const;

private:
    QWidget* pnlFirmware = nullptr;
    QPlainTextEdit* memSettings = nullptr;
};
