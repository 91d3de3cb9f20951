#pragma once

#include <QStringList>

// What the first command-line argument asks for. Debug mode shows the Debug command;
// customisation mode ends start-up on the brand page. Any argument at all shows the
// Debug command.
struct TCommandLineMode {
    bool HasArgument = false;
    bool Debug = false;
    bool Custom = false;
};

// Arguments without the program's own name; only the first one is read, lower-cased
// and trimmed.
TCommandLineMode EvaluateCommandLine(const QStringList& Arguments);
