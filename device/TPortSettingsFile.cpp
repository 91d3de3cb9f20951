/*
 * Reads and writes the troubleshooting dialog's port settings in config.ini's section General, as
 * list positions. ChoiceTexts holds those lists in the same order as the index converters used by
 * discovery. This is how PortSettingMeaning can say what a stored value does to the port.
 */
#include "device/TPortSettingsFile.h"

namespace {
const QString General = QStringLiteral("General");

// A missing key gives Default; a stored value outside 0..Count-1 gives -1 (no selection). Example:
// Baud=7 with Count 5 gives -1.
int Position(const TMemIni& Config, const QString& Key, int Default, int Count) {
    const int Value = Config.ReadInteger(General, Key, Default);
    return Value >= 0 && Value < Count ? Value : -1;
}

// Keys compare case-insensitively; any other key gives an empty list, and so an empty meaning.
QStringList ChoiceTexts(const QString& Key) {
    if (Key.compare(QStringLiteral("Baud"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("115200"), QStringLiteral("57600"), QStringLiteral("38400"),
                QStringLiteral("19200"), QStringLiteral("9600")};
    if (Key.compare(QStringLiteral("Databits"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("8"), QStringLiteral("7")};
    if (Key.compare(QStringLiteral("Parity"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Even"), QStringLiteral("Odd"), QStringLiteral("None"), QStringLiteral("Mark"),
                QStringLiteral("Space")};
    if (Key.compare(QStringLiteral("StopBits"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")};
    return {};
}
} // namespace

QString PortSettingMeaning(const QString& Key, const QString& Value) {
    const QStringList Texts = ChoiceTexts(Key.trimmed());
    if (Texts.isEmpty())
        return QString();
    bool IsNumber = false;
    const int Position = Value.trimmed().toInt(&IsNumber);
    if (!IsNumber)
        return QStringLiteral("not a number: read as ") + Texts.first();
    if (Position < 0 || Position >= Texts.size())
        return QStringLiteral("out of range: the port keeps its setting");
    return Texts.at(Position);
}

TPortSettingsChoice InitialPortChoice(const TMemIni& Config, const QStringList& Ports) {
    TPortSettingsChoice Choice;
    const QString Stored = Config.ReadString(General, QStringLiteral("Port"));
    if (Stored.isEmpty())
        return Choice;
    for (const QString& Port : Ports) {
        // Compared case-insensitively; the first listed match supplies Choice.Port in the list's
        // spelling.
        if (Port.compare(Stored, Qt::CaseInsensitive) != 0)
            continue;
        Choice.Forced = true;
        Choice.Port = Port;
        Choice.Baud = Position(Config, QStringLiteral("Baud"), 0, BaudChoices);
        Choice.Databits = Position(Config, QStringLiteral("Databits"), 0, DatabitsChoices);
        // Parity defaults to position 2 (None) when the key is missing.
        Choice.Parity = Position(Config, QStringLiteral("Parity"), 2, ParityChoices);
        Choice.StopBits = Position(Config, QStringLiteral("StopBits"), 0, StopBitsChoices);
        return Choice;
    }
    // Forced stays false and the positions keep their defaults; only this field records the stored
    // name.
    Choice.MissingPort = Stored;
    return Choice;
}

QString PortErrorText(const QString& Port) {
    return QStringLiteral("The port previously specified could not be found:") + Port;
}

// Config is a copy: the caller's object is unchanged until it stores the returned one. Values are
// written as given.
TMemIni WithPortChoice(TMemIni Config, const QString& PortText, int Baud, int Databits, int Parity,
                       int StopBits) {
    Config.WriteString(General, QStringLiteral("Port"), PortText);
    Config.WriteInteger(General, QStringLiteral("Baud"), Baud);
    Config.WriteInteger(General, QStringLiteral("Databits"), Databits);
    Config.WriteInteger(General, QStringLiteral("Parity"), Parity);
    Config.WriteInteger(General, QStringLiteral("StopBits"), StopBits);
    return Config;
}
