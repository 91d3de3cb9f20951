/*
 * Calls the lister on each timer tick and compares the result with the last list. Start takes a
 * baseline first, so only later differences emit Changed.
 */
#include "platform/TPortWatch.h"

TPortWatch::TPortWatch(TLister Lister, QObject* Parent) : QObject(Parent), FLister(std::move(Lister)) {
    connect(&FTimer, &QTimer::timeout, this, &TPortWatch::Poll);
}

void TPortWatch::Start(int IntervalMs) {
    FLast = FLister();
    FTimer.start(IntervalMs);
}

void TPortWatch::Stop() {
    FTimer.stop();
}

bool TPortWatch::Poll() {
    QStringList Now = FLister();
    if (Now == FLast)
        return false;
    FLast = std::move(Now);
    emit Changed();
    return true;
}
