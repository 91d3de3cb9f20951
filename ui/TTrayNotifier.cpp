/*
 * Builds a tray icon from the window's icon, but only when a system tray exists. Its clicks are
 * wired to restore and focus the window, and balloon messages are shown through it.
 */
#include "ui/TTrayNotifier.h"

#include <QSystemTrayIcon>
#include <QWidget>

TTrayNotifier::TTrayNotifier(QWidget* Window) {
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    FIcon = std::make_unique<QSystemTrayIcon>(Window->windowIcon());
    FIcon->setToolTip(QStringLiteral("Tolvik Zelmo"));
    // showNormal undoes a minimised state first, so that raise and activateWindow have a visible
    // window to bring forward.
    const auto Raise = [Window] {
        Window->showNormal();
        Window->raise();
        Window->activateWindow();
    };
    QObject::connect(FIcon.get(), &QSystemTrayIcon::activated, Window, Raise);
    QObject::connect(FIcon.get(), &QSystemTrayIcon::messageClicked, Window, Raise);
    FIcon->show();
}

TTrayNotifier::~TTrayNotifier() = default;

void TTrayNotifier::Notify(const QString& Text) {
    // FIcon stays null when no tray was found, so Notify then does nothing; a message also needs
    // the platform to support balloons.
    if (FIcon && QSystemTrayIcon::supportsMessages())
        FIcon->showMessage(QStringLiteral("Tolvik Zelmo"), Text, QSystemTrayIcon::Information);
}
