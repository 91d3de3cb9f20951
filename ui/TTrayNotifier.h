#pragma once

#include <QString>
#include <memory>

class QSystemTrayIcon;
class QWidget;

// Where the window's reminders are also told outside it: the system's notifications.
// The window works without one (tests, desktops without a tray).
class TNotifier {
public:
    virtual ~TNotifier() = default;
    virtual void Notify(const QString& Text) = 0;
};

// A tray icon's notification balloon, when the desktop has a system tray; nothing
// otherwise. Clicking the icon or the message brings Window to the front.
class TTrayNotifier : public TNotifier {
public:
    explicit TTrayNotifier(QWidget* Window);
    ~TTrayNotifier() override;
    void Notify(const QString& Text) override;

private:
    std::unique_ptr<QSystemTrayIcon> FIcon;
};
