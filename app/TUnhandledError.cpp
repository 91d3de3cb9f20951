/*
 * Turns any caught exception into text and shows it in an error box. RunGuarded wraps a callable
 * so that both steps happen for anything it throws.
 */
#include "app/TUnhandledError.h"

#include "app/ETolvikError.h"
#include "app/TMessageBox.h"

QString UnhandledErrorText(const std::exception_ptr& Error) {
    try {
        // Rethrowing inside try sorts the error by its type through the catch clauses below,
        // taking the first that matches.
        std::rethrow_exception(Error);
    } catch (const ETolvikError& E) {
        return E.Message();
    } catch (const std::exception& E) {
        // An empty description from the library falls back to the fixed text.
        const QString Text = QString::fromLocal8Bit(E.what());
        return Text.isEmpty() ? QStringLiteral("An unexpected error occurred.") : Text;
    } catch (...) {
        return QStringLiteral("An unexpected error occurred.");
    }
}

void ReportUnhandledError(const std::exception_ptr& Error) {
    // Showing the box must not raise a second error out of the handler itself.
    try {
        ShowMessageBox(TMessageKind::Error, UnhandledErrorText(Error));
    } catch (...) {
    }
}

bool RunGuarded(const std::function<void()>& Action) {
    try {
        Action();
        return true;
    } catch (...) {
        // Called inside the handler, where current_exception names the error being handled.
        ReportUnhandledError(std::current_exception());
        return false;
    }
}
