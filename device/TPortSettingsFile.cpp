#include "device/TPortSettingsFile.h"

namespace {
const QString General = QStringLiteral("General");

int Position(const TMemIni& Config, const QString& Key, int Default, int Count) {
    const int Value = Config.ReadInteger(General, Key, Default);
    return Value >= 0 && Value < Count ? Value : -1;
}
} // namespace

TPortSettingsChoice InitialPortChoice(const TMemIni& Config, const QStringList& Ports) {
    TPortSettingsChoice Choice;
    const QString Stored = Config.ReadString(General, QStringLiteral("Port"));
    if (Stored.isEmpty())
        return Choice;
    for (const QString& Port : Ports) {
        if (Port.compare(Stored, Qt::CaseInsensitive) != 0)
            continue;
        Choice.Forced = true;
        Choice.Port = Port;
        Choice.Baud = Position(Config, QStringLiteral("Baud"), 0, BaudChoices);
        Choice.Databits = Position(Config, QStringLiteral("Databits"), 0, DatabitsChoices);
        Choice.Parity = Position(Config, QStringLiteral("Parity"), 2, ParityChoices);
        Choice.StopBits = Position(Config, QStringLiteral("StopBits"), 0, StopBitsChoices);
        return Choice;
    }
    Choice.MissingPort = Stored;
    return Choice;
}

QString PortErrorText(const QString& Port) {
    return QStringLiteral("The port previously specified could not be found:") + Port;
}

TMemIni WithPortChoice(TMemIni Config, const QString& PortText, int Baud, int Databits, int Parity,
                       int StopBits) {
    Config.WriteString(General, QStringLiteral("Port"), PortText);
    Config.WriteInteger(General, QStringLiteral("Baud"), Baud);
    Config.WriteInteger(General, QStringLiteral("Databits"), Databits);
    Config.WriteInteger(General, QStringLiteral("Parity"), Parity);
    Config.WriteInteger(General, QStringLiteral("StopBits"), StopBits);
    return Config;
}
