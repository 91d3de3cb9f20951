/*
 * Implements TSerialTransport over a QSerialPort, a Qt child of this object. The constructor sets
 * 115200 8N1 without flow control; ApplyLineSettings overrides only the settings given. Open needs
 * a name from SetPortName. It throws when the port cannot open, classifying the failure with
 * ClassifyOpenFailure. Byte access reports nothing or false while closed. PortError closes the
 * port on a lost line and emits LineLost.
 */
#include "device/TQtSerialTransport.h"

#include "app/ETolvikError.h"
#include "device/ESerialOpenError.h"
#include "platform/TPortAccess.h"

#include <QMetaEnum>

TQtSerialTransport::TQtSerialTransport(QObject* Parent)
    : TSerialTransport(Parent), FPort(new QSerialPort(this)) {
    FPort->setBaudRate(115200);
    FPort->setDataBits(QSerialPort::Data8);
    FPort->setParity(QSerialPort::NoParity);
    FPort->setStopBits(QSerialPort::OneStop);
    FPort->setFlowControl(QSerialPort::NoFlowControl);
    // Incoming bytes are announced straight through the base class's DataAvailable signal.
    connect(FPort, &QSerialPort::readyRead, this, &TSerialTransport::DataAvailable);
    connect(FPort, &QSerialPort::errorOccurred, this, &TQtSerialTransport::PortError);
}

TQtSerialTransport::~TQtSerialTransport() {
    FPort->close();
}

void TQtSerialTransport::SetPortName(const QString& Name) {
    FName = Name;
    FPort->setPortName(Name);
}

// As given: the port object shortens a device path ("/dev/pts/3" to "pts/3").
QString TQtSerialTransport::PortName() const {
    return FName;
}

// An absent setting leaves the port's value as it stands, either the constructor's default or an
// earlier application.
void TQtSerialTransport::ApplyLineSettings(const TLineSettings& Settings) {
    if (Settings.BaudRate)
        FPort->setBaudRate(*Settings.BaudRate);
    if (Settings.DataBits)
        FPort->setDataBits(*Settings.DataBits);
    if (Settings.Parity)
        FPort->setParity(*Settings.Parity);
    if (Settings.StopBits)
        FPort->setStopBits(*Settings.StopBits);
}

void TQtSerialTransport::Open() {
    // Opening an open port is no error and keeps its state.
    if (FPort->isOpen())
        return;
    if (FName.isEmpty())
        throw ETolvikError(QStringLiteral("No serial port has been found for the Tolvik Zelmo."));
    // FOpening lets PortError ignore errors Qt reports while the open itself fails.
    FOpening = true;
    const bool Opened = FPort->open(QIODevice::ReadWrite);
    FOpening = false;
    if (!Opened) {
        const QSerialPort::SerialPortError Error = FPort->error();
        const TOpenFailure Kind =
            ClassifyOpenFailure(Error, Error == QSerialPort::PermissionError && PortAccess(FName).Denied);
        throw ESerialOpenError(
            QStringLiteral("The serial port %1 could not be opened: %2").arg(FName, FPort->errorString()),
            Kind);
    }
    // Pseudo-terminals and some bridges refuse the modem lines; the port works all the same.
    FPort->setDataTerminalReady(true);
    FPort->setRequestToSend(true);
}

void TQtSerialTransport::Close() {
    if (FPort->isOpen())
        FPort->close();
}

bool TQtSerialTransport::IsOpen() const {
    return FPort->isOpen();
}

bool TQtSerialTransport::WriteByte(char Byte) {
    // False when closed or when Qt did not take exactly one byte.
    return FPort->isOpen() && FPort->write(&Byte, 1) == 1;
}

qint64 TQtSerialTransport::BytesWaiting() const {
    return FPort->isOpen() ? FPort->bytesAvailable() : 0;
}

QByteArray TQtSerialTransport::ReadAll() {
    return FPort->isOpen() ? FPort->readAll() : QByteArray();
}

bool TQtSerialTransport::FlushInput() {
    return FPort->isOpen() && FPort->clear(QSerialPort::Input);
}

bool TQtSerialTransport::FlushOutput() {
    return FPort->isOpen() && FPort->clear(QSerialPort::Output);
}

void TQtSerialTransport::PortError(QSerialPort::SerialPortError Error) {
    // Only read, resource and write errors count as a lost line; others, such as timeouts, are
    // ignored.
    if (Error != QSerialPort::ReadError && Error != QSerialPort::ResourceError &&
        Error != QSerialPort::WriteError)
        return;
    // Once closed, later repeats of the error return here, so LineLost is emitted once.
    if (FOpening || !FPort->isOpen())
        return;
    // A hung-up line repeats its read error endlessly: close on the first one.
    const QString Reason = QStringLiteral("%1 (%2)").arg(
        FPort->errorString(),
        QString::fromLatin1(QMetaEnum::fromType<QSerialPort::SerialPortError>().valueToKey(Error)));
    // The reason is taken before closing, because closing and clearError reset the error text;
    // listeners then find IsOpen false.
    FPort->close();
    FPort->clearError();
    emit LineLost(Reason);
}

TOpenFailure ClassifyOpenFailure(QSerialPort::SerialPortError Error, bool AccessDenied) {
    switch (Error) {
    case QSerialPort::DeviceNotFoundError:
        return TOpenFailure::NotFound;
    case QSerialPort::PermissionError:
        // Qt reports a lock held elsewhere, a busy device and a refused device alike.
        return AccessDenied ? TOpenFailure::NoPermission : TOpenFailure::Busy;
    default:
        return TOpenFailure::Other;
    }
}
