/*
 * Catches any exception thrown while an event is delivered and hands it to the program-wide error
 * report. It then returns false, as though the event had gone unhandled.
 */
#include "ui/TTolvikApplication.h"

#include "app/TUnhandledError.h"

TTolvikApplication::TTolvikApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {}

bool TTolvikApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        ReportUnhandledError(std::current_exception());
        return false;
    }
}
