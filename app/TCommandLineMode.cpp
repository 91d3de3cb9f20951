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
