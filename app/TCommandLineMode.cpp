/*
 * Turns the program's arguments into a TCommandLineMode: the raw argv is copied into a string list
 * without argv[0], and only its first entry sets the flags.
 */
#include "app/TCommandLineMode.h"

TCommandLineMode EvaluateCommandLine(const QStringList& Arguments) {
    TCommandLineMode Mode;
    if (Arguments.isEmpty())
        return Mode;
    Mode.HasArgument = true;
    const QString First = Arguments.first().trimmed().toLower();
    Mode.Debug = First == QLatin1String("debug") || First == QLatin1String("/debug");
    Mode.Custom = First == QLatin1String("custom") || First == QLatin1String("/custom");
    return Mode;
}

TCommandLineMode CommandLineModeFromRaw(int Argc, const char* const* Argv) {
    QStringList Arguments;
    // Stops at a null entry as well as at Argc, so a null Argv gives no arguments.
    for (int I = 1; I < Argc && Argv && Argv[I]; ++I)
        Arguments << QString::fromLocal8Bit(Argv[I]);
    return EvaluateCommandLine(Arguments);
}
