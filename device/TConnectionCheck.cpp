/*
 * Runs a four-part connection diagnosis and reports each part as a worded step with a verdict.
 * Start clears earlier results, lists the serial ports, looks for a device caption that names one
 * of them, picks the port to try (the chosen one, then the detected one, then the bridge's), and
 * opens it on a new transport from the factory. It then writes the first request, for 0 to 500.
 * The reply step is settled later in EndWaiting, which is reached from the port's data or
 * line-lost signals or from the single-shot timer. Finish stops the timer, detaches and closes the
 * port and emits Finished, and FRunning keeps late callbacks from adding steps.
 */
#include "device/TConnectionCheck.h"

#include "app/ETolvikError.h"
#include "device/TDeviceCaptions.h"
#include "device/TPortListing.h"
#include "device/TReplyBlock.h"
#include "device/TRequestPacket.h"
#include "platform/TPortAccess.h"

namespace {
const QString PortsTitle = QStringLiteral("Serial ports");
const QString BridgeTitle = QStringLiteral("USB-to-UART bridge");
const QString AnswerTitle = QStringLiteral("Reply from the Tolvik Zelmo");

// An empty port name gives a plain title, used when no port could be picked at all.
QString OpenTitle(const QString& Port) {
    return Port.isEmpty() ? QStringLiteral("Opening the port") : QStringLiteral("Opening ") + Port;
}

// Compared in upper case, so any capitalisation of the caption matches; used only to word the
// failure for a bridge that has no listed port.
bool IsBridgeCaption(const QString& Caption) {
    const QString Upper = Caption.toUpper();
    return Upper.contains(QStringLiteral("SILICON LABS")) || Upper.contains(QStringLiteral("CP210X")) ||
           Upper.contains(QStringLiteral("USB TO UART BRIDGE"));
}

// Whole seconds print without decimals and others with one: 3000 gives "3 seconds", 2500 gives
// "2.5 seconds", and exactly 1000 gives the singular "1 second".
QString Seconds(int Milliseconds) {
    if (Milliseconds == 1000)
        return QStringLiteral("1 second");
    return (Milliseconds % 1000 == 0 ? QString::number(Milliseconds / 1000)
                                     : QString::number(Milliseconds / 1000.0, 'f', 1)) +
           QStringLiteral(" seconds");
}
} // namespace

QString OpenFailureText(const QString& Port, TOpenFailure Kind, const QString& Group, const QString& User,
                        const QString& SystemText) {
    switch (Kind) {
    case TOpenFailure::NoPermission: {
        // When the group or user could not be found, "dialout" and the shell variable $USER fill
        // the command instead; %2 appears twice, so the group shows both in the sentence and in
        // the command.
        const QString G = Group.isEmpty() ? QStringLiteral("dialout") : Group;
        const QString U = User.isEmpty() ? QStringLiteral("$USER") : User;
        return QStringLiteral(
                   "Permission denied: your user account may not use %1. Serial ports belong to the "
                   "group \"%2\"; join it with the command\n    sudo usermod -a -G %2 %3\nthen log "
                   "out and back in (or restart the computer) and run the check again.")
            .arg(Port, G, U);
    }
    case TOpenFailure::Busy:
        return QStringLiteral("%1 is in use by another program (a terminal program, the firmware upgrader or "
                              "another copy of this program). Close that program and run the check again.")
            .arg(Port);
    case TOpenFailure::NotFound:
        return QStringLiteral(
                   "%1 is not there any more. Check that the USB cable is plugged in, then run the "
                   "check again.")
            .arg(Port);
    // Any other kind falls through to the system's own message.
    case TOpenFailure::Other:
        break;
    }
    return SystemText;
}

TConnectionCheck::TConnectionCheck(const TSerialCatalog& Catalog, TTransportFactory NewTransport,
                                   QObject* Parent)
    : QObject(Parent), FCatalog(Catalog), FNewTransport(std::move(NewTransport)) {
    FTimeout.setSingleShot(true);
    // When the timer fires there is no lost-line reason, so EndWaiting reports no reply, or a
    // warning if some bytes came.
    connect(&FTimeout, &QTimer::timeout, this, [this] { EndWaiting(); });
}

TConnectionCheck::~TConnectionCheck() {
    if (FPort)
        FPort->Close();
}

// Each step is stored and announced at once, so listeners receive the steps in the order the check
// makes them.
void TConnectionCheck::Add(const TCheckStep& Step) {
    FSteps << Step;
    emit StepDone(Step);
}

void TConnectionCheck::Finish() {
    FTimeout.stop();
    if (FPort) {
        // Kept, closed, until the next check: the tests look at what it was sent.
        FPort->disconnect(this);
        FPort->Close();
    }
    // Running is cleared before Finished is emitted, so listeners already see the check as done.
    FRunning = false;
    emit Finished();
}

void TConnectionCheck::Forget() {
    // The steps of a running check are kept, so the list is never emptied halfway through a check.
    if (!FRunning)
        FSteps.clear();
}

void TConnectionCheck::Start(const TCheckTarget& Target) {
    FTimeout.stop();
    // The earlier check's transport is detached before it is dropped, so its signals can no longer
    // reach this check.
    if (FPort) {
        FPort->disconnect(this);
        FPort->Close();
        FPort.reset();
    }
    FSteps.clear();
    FRunning = true;
    // The port and bridge steps are added even when a port is chosen; the bridge's port is only
    // the last choice.
    const QString BridgePort = CheckPorts(!Target.ChosenPort.isEmpty());
    QString Port = Target.ChosenPort;
    if (Port.isEmpty())
        Port = Target.DetectedPort;
    if (Port.isEmpty())
        Port = BridgePort;
    // With nothing to try, the open and reply steps are still added as Skipped, so the list still
    // ends with both.
    if (Port.isEmpty()) {
        Add({OpenTitle(Port), TVerdict::Skipped,
             QStringLiteral(
                 "There is no port to try: the Tolvik Zelmo was not detected and no port is chosen "
                 "below.")});
        Add({AnswerTitle, TVerdict::Skipped, QStringLiteral("Not tried without an open port.")});
        Finish();
        return;
    }
    // CheckOpen has already added the failed open step with its reason.
    if (!CheckOpen(Port, Target)) {
        Add({AnswerTitle, TVerdict::Skipped, QStringLiteral("Not tried without an open port.")});
        Finish();
        return;
    }
    SendFirstRequest();
}

QString TConnectionCheck::CheckPorts(bool PortChosen) {
    const QList<TListedPort> Ports = ListedPorts(FCatalog);
    if (Ports.isEmpty()) {
        Add({PortsTitle, TVerdict::Failed,
             QStringLiteral(
                 "The computer lists no serial ports. Plug in the Tolvik Zelmo's USB cable; if it is "
                 "plugged in, reinstall the drivers.")});
    } else {
        QStringList Texts;
        for (const TListedPort& Port : Ports)
            Texts << ListedPortText(Port);
        Add({PortsTitle, TVerdict::Passed,
             (Ports.size() == 1 ? QStringLiteral("1 serial port: ")
                                : QStringLiteral("%1 serial ports: ").arg(Ports.size())) +
                 Texts.join(QStringLiteral(", ")) + QLatin1Char('.')});
    }
    QStringList Names;
    for (const TListedPort& Port : Ports)
        Names << Port.Name;
    QString BridgePort;
    CheckBridge(Names, PortChosen, BridgePort);
    return BridgePort;
}

void TConnectionCheck::CheckBridge(const QStringList& Names, bool PortChosen, QString& BridgePort) {
    QStringList Captions;
    try {
        Captions = DeviceCaptions(FCatalog);
    } catch (const ETolvikError& Error) {
        // With a chosen port, an unreadable device list does not decide the outcome, hence
        // Skipped; BridgePort stays empty.
        Add({BridgeTitle, PortChosen ? TVerdict::Skipped : TVerdict::Failed,
             QStringLiteral("The list of devices could not be read: ") + Error.Message()});
        return;
    }
    QString Portless;
    // The first caption whose port is among the listed names wins; a bridge-looking caption
    // without a listed port is only remembered to word the failure.
    for (const QString& Caption : Captions) {
        if (const auto Port = CaptionPort(Caption, Names)) {
            Add({BridgeTitle, TVerdict::Passed, QStringLiteral("Found: ") + Caption + QLatin1Char('.')});
            BridgePort = *Port;
            return;
        }
        if (Portless.isEmpty() && IsBridgeCaption(Caption))
            Portless = Caption;
    }
    if (PortChosen)
        Add({BridgeTitle, TVerdict::Skipped,
             QStringLiteral("Not needed: the port chosen below is tried instead of a detected one.")});
    else if (!Portless.isEmpty())
        Add({BridgeTitle, TVerdict::Failed,
             QStringLiteral("%1 is connected but has no serial port. Reinstall the drivers, then unplug the "
                            "Tolvik Zelmo and plug it in again.")
                 .arg(Portless)});
    else
        Add({BridgeTitle, TVerdict::Failed,
             QStringLiteral(
                 "None of the devices is a USB-to-UART bridge of the Tolvik Zelmo's kind (Silicon "
                 "Labs CP210x). Check the cable, try another USB socket, or reinstall the drivers.")});
}

bool TConnectionCheck::CheckOpen(const QString& Port, const TCheckTarget& Target) {
    // Each check opens its own transport from the factory, so the module's port and its settings
    // are left as they are.
    FPort = FNewTransport();
    FPort->SetPortName(Port);
    // Line settings apply only to a chosen port; a detected or bridge port opens with the
    // transport's own settings.
    if (!Target.ChosenPort.isEmpty())
        FPort->ApplyLineSettings(Target.ChosenSettings);
    try {
        FPort->Open();
    } catch (const ESerialOpenError& Error) {
        const TPortAccess Access =
            Error.Kind() == TOpenFailure::NoPermission ? PortAccess(Port) : TPortAccess();
        Add({OpenTitle(Port), TVerdict::Failed,
             OpenFailureText(Port, Error.Kind(), Access.Group, Access.User, Error.Message())});
        return false;
    } catch (const ETolvikError& Error) {
        Add({OpenTitle(Port), TVerdict::Failed, Error.Message()});
        return false;
    }
    Add({OpenTitle(Port), TVerdict::Passed,
         Port + (Target.ChosenPort.isEmpty() ? QStringLiteral(" opens.")
                                             : QStringLiteral(" opens with the settings chosen below."))});
    return true;
}

void TConnectionCheck::SendFirstRequest() {
    // Connected before the request is written, so neither the reply nor a line loss can go
    // unheard.
    connect(FPort.get(), &TSerialTransport::DataAvailable, this, &TConnectionCheck::ReplyArrived);
    connect(FPort.get(), &TSerialTransport::LineLost, this,
            [this](const QString& Reason) { EndWaiting(Reason); });
    FReply.clear();
    FFirstByteMs = -1;
    // Bytes left over from before are dropped so they are not taken for the reply, and the clock
    // starts just before the first byte goes out.
    FPort->FlushInput();
    FClock.start();
    for (const char Byte : ToBytes(BuildRequestPacket(0, 500))) {
        // A failed write ends the check at once with a failed reply step; the timer is never
        // started.
        if (!FPort->WriteByte(Byte)) {
            Add({AnswerTitle, TVerdict::Failed,
                 QStringLiteral("The request could not be written to %1.").arg(FPort->PortName())});
            Finish();
            return;
        }
    }
    FTimeout.start(FReplyTimeout);
}

void TConnectionCheck::ReplyArrived() {
    if (!FPort)
        return;
    FReply += FPort->ReadAll();
    if (FReply.isEmpty())
        return;
    // The time of the first byte is kept once for the warning; a passed step reports the time when
    // waiting ended instead.
    if (FFirstByteMs < 0)
        FFirstByteMs = FClock.elapsed();
    // Waiting ends as soon as the bytes are no longer an incomplete frame; otherwise more bytes or
    // the time-out are awaited.
    if (FrameReply(FReply).State != TFrameState::Incomplete)
        EndWaiting();
}

void TConnectionCheck::EndWaiting(const QString& LostReason) {
    // A time-out or signal that arrives after Finish, or without a port, adds nothing.
    if (!FRunning || !FPort)
        return;
    FTimeout.stop();
    const qint64 Elapsed = FClock.elapsed();
    const TFrame Frame = FrameReply(FReply);
    if (!LostReason.isEmpty()) {
        Add({AnswerTitle, TVerdict::Failed,
             QStringLiteral("The connection was lost while waiting for the reply (%1). Check the USB cable.")
                 .arg(LostReason)});
    } else if (FReply.isEmpty()) {
        Add({AnswerTitle, TVerdict::Failed,
             QStringLiteral("No reply within %1. Check that the Tolvik Zelmo is switched on and its "
                            "screen is not in Learn mode, and that the port is the right one.")
                 .arg(Seconds(FReplyTimeout))});
    } else if (Frame.State == TFrameState::Complete &&
               CheckReply(FReply.left(Frame.Length), 0).Problem == TReplyProblem::None) {
        Add({AnswerTitle, TVerdict::Passed,
             QStringLiteral("The Tolvik Zelmo answered the first request in %1 ms.").arg(Elapsed)});
    } else {
        // The reply is called incomplete only when the frame is still incomplete and the
        // unfinished-reply check agrees; every other unaccepted reply is called damaged.
        Add({AnswerTitle, TVerdict::Warning,
             QStringLiteral("Something answered after %1 ms, but the reply (%2 bytes) was %3. Check the "
                            "cable and the line settings; another USB socket may help.")
                 .arg(FFirstByteMs)
                 .arg(FReply.size())
                 .arg(Frame.State == TFrameState::Incomplete &&
                              UnfinishedReplyProblem(FReply) == TReplyProblem::Incomplete
                          ? QStringLiteral("incomplete")
                          : QStringLiteral("damaged"))});
    }
    Finish();
}
