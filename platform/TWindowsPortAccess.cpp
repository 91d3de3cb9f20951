#include "platform/TPortAccess.h"

// COM ports have no per-user permissions: a refused open means another program holds it.
TPortAccess PortAccess(const QString& PortName) {
    (void)PortName;
    return TPortAccess();
}
