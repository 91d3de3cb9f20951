#pragma once

#include <QString>

// Whether this user may use a serial port's device at all, told apart from the port
// being held by someone else: both fail to open with the same error.
struct TPortAccess {
    bool Denied = false; // the device's permissions shut this user out
    QString Device;      // "/dev/ttyUSB0"; empty where ports are not files
    QString Group;       // the group that may use it ("dialout"); empty when unknown
    QString User;        // this user's login name; empty when unknown
};

// Systems without device files never report Denied.
TPortAccess PortAccess(const QString& PortName);
