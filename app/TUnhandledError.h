#pragma once

#include <QString>
#include <exception>
#include <functional>

// The program-wide handler of errors that no user action caught: it shows the error in
// a message box and the program goes on. The window's event dispatch and the start-up
// steps both end here.

// The text shown for an error: the program's own message, the library's description,
// or a fixed text for anything else.
QString UnhandledErrorText(const std::exception_ptr& Error);

// Shows the error through the message-box seam.
void ReportUnhandledError(const std::exception_ptr& Error);

// Runs Action; an error leaving it is reported and swallowed. True when none left it.
bool RunGuarded(const std::function<void()>& Action);
