/*
 * Turns config.ini's section General and the system's port and device lists into a discovery
 * outcome. A port forced in config wins when the system has it; otherwise the first device caption
 * naming the bridge chip supplies the port. The index converters read the same list positions the
 * troubleshooting dialog stores, in the order of its lists. ChoosePortInList builds that dialog's
 * port list with the same forced-port rules.
 */
#include "device/TPortDiscovery.h"

#include "app/TNumberText.h"
#include "device/TDeviceCaptions.h"

#include <QRegularExpression>

namespace {
const QString General = QStringLiteral("General");

int IndexKey(const TMemIni& Config, const QString& Key) {
    return StrToIntStrict(Config.ReadString(General, Key)).value_or(0);
}

// A whole number of 0 or more, digits only.
std::optional<int> WholeNumber(const QString& Text) {
    // One to nine digits only, so toInt cannot overflow; signs, spaces and an empty text are
    // refused.
    static const QRegularExpression Digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!Digits.match(Text).hasMatch())
        return std::nullopt;
    return Text.toInt();
}

// Returns the list's own spelling, so "com4" in config yields the name as the system writes it.
std::optional<QString> ListedName(const QStringList& Ports, const QString& Name) {
    for (const QString& Port : Ports)
        if (Port.compare(Name, Qt::CaseInsensitive) == 0)
            return Port;
    return std::nullopt;
}
} // namespace

// Out-of-range positions give no setting, so the port keeps its current value for it.
std::optional<qint32> BaudRateFromIndex(int Index) {
    static const qint32 Rates[] = {115200, 57600, 38400, 19200, 9600};
    if (Index < 0 || Index > 4)
        return std::nullopt;
    return Rates[Index];
}

std::optional<QSerialPort::DataBits> DataBitsFromIndex(int Index) {
    if (Index == 0)
        return QSerialPort::Data8;
    if (Index == 1)
        return QSerialPort::Data7;
    return std::nullopt;
}

std::optional<QSerialPort::Parity> ParityFromIndex(int Index) {
    static const QSerialPort::Parity Parities[] = {QSerialPort::EvenParity, QSerialPort::OddParity,
                                                   QSerialPort::NoParity, QSerialPort::MarkParity,
                                                   QSerialPort::SpaceParity};
    if (Index < 0 || Index > 4)
        return std::nullopt;
    return Parities[Index];
}

std::optional<QSerialPort::StopBits> StopBitsFromIndex(int Index) {
    static const QSerialPort::StopBits Stops[] = {QSerialPort::OneStop, QSerialPort::OneAndHalfStop,
                                                  QSerialPort::TwoStop};
    if (Index < 0 || Index > 2)
        return std::nullopt;
    return Stops[Index];
}

TLineSettings LineSettingsFromConfig(const TMemIni& Config) {
    TLineSettings Settings;
    Settings.BaudRate = BaudRateFromIndex(IndexKey(Config, QStringLiteral("Baud")));
    Settings.DataBits = DataBitsFromIndex(IndexKey(Config, QStringLiteral("Databits")));
    Settings.Parity = ParityFromIndex(IndexKey(Config, QStringLiteral("Parity")));
    Settings.StopBits = StopBitsFromIndex(IndexKey(Config, QStringLiteral("StopBits")));
    return Settings;
}

std::optional<QString> ForcedPort(const QString& ConfigPort, const TSerialCatalog& Catalog) {
    if (ConfigPort.isEmpty())
        return std::nullopt;
    const QStringList Ports = Catalog.SerialPorts();
    // Every "COM" is removed, case-insensitively, then spaces are trimmed: "COM4", " com4 " and
    // "4" all become "4".
    const QString Number = QString(ConfigPort).remove(QStringLiteral("COM"), Qt::CaseInsensitive).trimmed();
    // A number is looked up bare, then as "COMn". On a miss it gives no port; it is not tried as a
    // device path.
    if (WholeNumber(Number)) {
        if (auto Name = ListedName(Ports, Number))
            return Name;
        if (auto Name = ListedName(Ports, QStringLiteral("COM") + Number))
            return Name;
        return std::nullopt;
    }
    // Systems that name ports by device ("ttyUSB0", "/dev/pts/3").
    const QString Name = ConfigPort.trimmed();
    if (auto Listed = ListedName(Ports, Name))
        return Listed;
    // A terminal device the system does not list, such as a pseudo-terminal, is still taken,
    // spelled as typed.
    if (Catalog.IsTerminalDevice(Name))
        return Name;
    return std::nullopt;
}

std::optional<QString> CaptionPort(const QString& Caption, const QStringList& ListedPorts) {
    const QString Upper = Caption.toUpper();
    if (!Upper.contains(QStringLiteral("SILICON LABS")) && !Upper.contains(QStringLiteral("CP210X")) &&
        !Upper.contains(QStringLiteral("USB TO UART BRIDGE")))
        return std::nullopt;
    // Windows-style when "(COM" appears and the caption holds any ')'. Example: "Silicon Labs
    // CP210x USB to UART Bridge (COM07)" leaves Rest "07", and its number gives "COM7".
    const qsizetype Com = Upper.indexOf(QStringLiteral("(COM"));
    if (Com >= 0 && Upper.indexOf(QLatin1Char(')')) >= 0) {
        QString Rest = Upper.mid(Com + 4);
        const qsizetype Close = Rest.indexOf(QLatin1Char(')'));
        if (Close < 0)
            return std::nullopt;
        Rest.truncate(Close);
        if (const auto Number = WholeNumber(Rest))
            return QStringLiteral("COM") + QString::number(*Number);
        return std::nullopt;
    }
    // "... (ttyUSB0)": the name in the last brackets, when the system lists it.
    if (!Caption.endsWith(QLatin1Char(')')))
        return std::nullopt;
    const qsizetype Open = Caption.lastIndexOf(QLatin1Char('('));
    if (Open < 0)
        return std::nullopt;
    // Takes the text between the last '(' and the final ')': "CP210x UART Bridge (ttyUSB0)" gives
    // "ttyUSB0", returned only when listed.
    return ListedName(ListedPorts, Caption.mid(Open + 1, Caption.size() - Open - 2));
}

// A forced port returns at once with its line settings. Otherwise Settings stays empty, and a
// failure from DeviceCaptions reaches the caller.
TPortDiscovery DiscoverPort(const TMemIni& Config, const TSerialCatalog& Catalog) {
    TPortDiscovery Result;
    if (const auto Forced = ForcedPort(Config.ReadString(General, QStringLiteral("Port")), Catalog)) {
        Result.Port = *Forced;
        Result.Found = true;
        Result.Forced = true;
        Result.Settings = LineSettingsFromConfig(Config);
        return Result;
    }
    const QStringList Captions = DeviceCaptions(Catalog);
    const QStringList Ports = Catalog.SerialPorts();
    // The first caption that yields a port decides; later bridge devices are ignored.
    for (const QString& Caption : Captions) {
        if (const auto Port = CaptionPort(Caption, Ports)) {
            Result.Port = *Port;
            break;
        }
    }
    // "COM0" is a result but not a monitor.
    Result.Found =
        !Result.Port.isEmpty() && Result.Port.compare(QStringLiteral("COM0"), Qt::CaseInsensitive) != 0;
    // Clearing the port keeps the rule that a not-found outcome has an empty Port.
    if (!Result.Found)
        Result.Port.clear();
    return Result;
}

// Case-insensitive, and leading zeros drop: "com07" gives "7"; "/dev/pts/3" comes back whole.
QString ConnectionPortText(const QString& Port) {
    static const QRegularExpression Windows(QStringLiteral("^COM([0-9]+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch Match = Windows.match(Port);
    if (Match.hasMatch())
        return QString::number(Match.captured(1).toInt());
    return Port;
}

TPortListChoice ChoosePortInList(const TMemIni& Config, const QStringList& Listed,
                                 const TSerialCatalog& Catalog) {
    TPortListChoice List;
    List.Ports = Listed;
    const QString Stored = Config.ReadString(QStringLiteral("General"), QStringLiteral("Port"));
    // Compared case-insensitively so a stored name differing only in case is not listed twice;
    // only a terminal device is added.
    if (!Stored.isEmpty() && !Listed.contains(Stored, Qt::CaseInsensitive) &&
        Catalog.IsTerminalDevice(Stored))
        List.Ports << Stored;
    List.Choice = InitialPortChoice(Config, List.Ports);
    if (List.Choice.Forced)
        List.PortIndex = static_cast<int>(List.Ports.indexOf(List.Choice.Port));
    return List;
}
