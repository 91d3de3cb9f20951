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

// The mode from the command line exactly as the program was started with it (main's
// argc and argv, read before QApplication takes out the options it knows, such as
// -reverse): "-reverse custom" has the unrecognised first argument "-reverse".
TCommandLineMode CommandLineModeFromRaw(int Argc, const char* const* Argv);
