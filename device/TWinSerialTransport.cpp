/*
 * Runs a serial line on Windows through TWinComPort with reads that never wait. Open passes the
 * stored name and merged line settings to the port and starts a timer. On each tick Poll drains
 * the port into FReceived and signals DataAvailable. ReadAll polls once more without a signal and
 * hands over the buffer. A read error goes through LoseLine, which stops the timer and closes the
 * port before LineLost is emitted.
 */
#include "device/TWinSerialTransport.h"

#include "device/ESerialOpenError.h"
#include "platform/win/TWinComPort.h"

#include <utility>

namespace {

char ParityLetter(QSerialPort::Parity Parity) {
    switch (Parity) {
    case QSerialPort::EvenParity:
        return 'E';
    case QSerialPort::OddParity:
        return 'O';
    case QSerialPort::MarkParity:
        return 'M';
    case QSerialPort::SpaceParity:
        return 'S';
    default:
        return 'N';
    }
}

TComLine ComLine(const TLineSettings& Settings) {
    TComLine Line;
    if (Settings.BaudRate)
        Line.BaudRate = static_cast<unsigned long>(*Settings.BaudRate);
    if (Settings.DataBits)
        Line.DataBits = static_cast<int>(*Settings.DataBits);
    if (Settings.Parity)
        Line.Parity = ParityLetter(*Settings.Parity);
    if (Settings.StopBits)
        Line.StopBits = *Settings.StopBits == QSerialPort::TwoStop          ? 20
                        : *Settings.StopBits == QSerialPort::OneAndHalfStop ? 15
                                                                            : 10;
    return Line;
}

TOpenFailure OpenFailure(unsigned long Code) {
    switch (ClassifyComOpenError(Code)) {
    case TComOpenFailure::NotFound:
        return TOpenFailure::NotFound;
    case TComOpenFailure::Busy:
        return TOpenFailure::Busy;
    default:
        return TOpenFailure::Other;
    }
}

QString ErrorCode(unsigned long Code) {
    return QStringLiteral("Windows error %1").arg(Code);
}

} // namespace

TWinSerialTransport::TWinSerialTransport(QObject* Parent)
    : TSerialTransport(Parent), FPort(std::make_unique<TWinComPort>()) {
    FPoll.setInterval(PollMilliseconds);
    connect(&FPoll, &QTimer::timeout, this, [this] { Poll(true); });
}

TWinSerialTransport::~TWinSerialTransport() = default;

void TWinSerialTransport::SetPortName(const QString& Name) {
    FName = Name;
}

QString TWinSerialTransport::PortName() const {
    return FName;
}

void TWinSerialTransport::ApplyLineSettings(const TLineSettings& Settings) {
    // Only fields set in Settings replace stored ones, so a call with just BaudRate keeps the
    // earlier parity and framing. A closed port gets the merged settings at the next Open.
    if (Settings.BaudRate)
        FSettings.BaudRate = Settings.BaudRate;
    if (Settings.DataBits)
        FSettings.DataBits = Settings.DataBits;
    if (Settings.Parity)
        FSettings.Parity = Settings.Parity;
    if (Settings.StopBits)
        FSettings.StopBits = Settings.StopBits;
    if (FPort->IsOpen())
        FPort->Configure(ComLine(FSettings));
}

void TWinSerialTransport::Open() {
    if (FPort->IsOpen())
        return;
    if (FName.isEmpty())
        throw ETolvikError(QStringLiteral("No serial port has been found for the Tolvik Zelmo."));
    if (const unsigned long Code = FPort->Open(FName.toStdString(), ComLine(FSettings)); Code != 0)
        throw ESerialOpenError(
            QStringLiteral("The serial port %1 could not be opened: %2").arg(FName, ErrorCode(Code)),
            OpenFailure(Code));
    // Bytes left from an earlier session are dropped so they are not read after reopening.
    FReceived.clear();
    FPoll.start();
}

void TWinSerialTransport::Close() {
    // The timer stops first, so no tick polls a closed port.
    FPoll.stop();
    FPort->Close();
    FReceived.clear();
}

bool TWinSerialTransport::IsOpen() const {
    return FPort->IsOpen();
}

bool TWinSerialTransport::WriteByte(char Byte) {
    return FPort->Write(&Byte, 1);
}

qint64 TWinSerialTransport::BytesWaiting() const {
    return FReceived.size();
}

QByteArray TWinSerialTransport::ReadAll() {
    if (FPort->IsOpen())
        Poll(false);
    return std::exchange(FReceived, QByteArray());
}

bool TWinSerialTransport::FlushInput() {
    FReceived.clear();
    return FPort->Purge(true, false);
}

bool TWinSerialTransport::FlushOutput() {
    return FPort->Purge(false, true);
}

void TWinSerialTransport::Poll(bool Notify) {
    char Buffer[4096];
    const qsizetype Before = FReceived.size();
    for (;;) {
        const long long Got = FPort->Read(Buffer, sizeof Buffer);
        if (Got < 0) {
            // On a read error, bytes gathered earlier in this call stay buffered, but no
            // DataAvailable is sent.
            LoseLine(QStringLiteral("The serial port %1 could not be read: %2")
                         .arg(FName, ErrorCode(FPort->LastError())));
            return;
        }
        FReceived.append(Buffer, static_cast<qsizetype>(Got));
        // A full 4096-byte chunk means more may be waiting. 5000 bytes arrive as 4096 and 904, and
        // the short read ends the loop.
        if (Got < static_cast<long long>(sizeof Buffer))
            break;
    }
    if (Notify && FReceived.size() > Before)
        emit DataAvailable();
}

void TWinSerialTransport::LoseLine(const QString& What) {
    FPoll.stop();
    FPort->Close();
    emit LineLost(What);
}
