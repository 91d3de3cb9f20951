#pragma once

#include "device/ESerialOpenError.h"
#include "device/TPortDiscovery.h"
#include "device/TSerialTransport.h"
#include "platform/TSerialCatalog.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

enum class TVerdict { Passed, Warning, Failed, Skipped };

// One step of the connection check, worded for the user.
struct TCheckStep {
    QString Title;
    TVerdict Verdict = TVerdict::Skipped;
    QString Detail;
};

// Which port to try: the one the user chose, else the one discovery found.
struct TCheckTarget {
    QString ChosenPort;
    TLineSettings ChosenSettings; // applied only to a chosen port
    QString DetectedPort;
};

// Goes through the connection the way a support person would: serial ports present,
// a bridge of the monitor's kind among them, the port opens, the monitor answers a
// first request in time. Uses its own transport and changes neither config.ini nor
// the discovery outcome. The last step waits for the reply through the event loop.
class TConnectionCheck : public QObject {
    Q_OBJECT
public:
    using TTransportFactory = std::function<std::unique_ptr<TSerialTransport>()>;
    TConnectionCheck(const TSerialCatalog& Catalog, TTransportFactory NewTransport,
                     QObject* Parent = nullptr);
    ~TConnectionCheck() override;

    void SetReplyTimeout(int Milliseconds) { FReplyTimeout = Milliseconds; }
    // Starts over; steps arrive through StepDone, then Finished.
    void Start(const TCheckTarget& Target);
    bool Running() const { return FRunning; }
    const QList<TCheckStep>& Steps() const { return FSteps; }
    // Drops the steps of a finished check that no longer describe the connection.
    void Forget();

signals:
    void StepDone(const TCheckStep& Step);
    void Finished();

private:
    // The first two steps; the bridge's port, if one was found. With PortChosen a
    // missing bridge is no problem: the chosen port is tried instead.
    QString CheckPorts(bool PortChosen);
    void CheckBridge(const QStringList& Names, bool PortChosen, QString& BridgePort);
    bool CheckOpen(const QString& Port, const TCheckTarget& Target);
    void SendFirstRequest();
    void ReplyArrived();
    void EndWaiting(const QString& LostReason = QString());
    void Add(const TCheckStep& Step);
    void Finish();

    const TSerialCatalog& FCatalog;
    TTransportFactory FNewTransport;
    std::unique_ptr<TSerialTransport> FPort;
    QList<TCheckStep> FSteps;
    QByteArray FReply;
    QElapsedTimer FClock;
    qint64 FFirstByteMs = -1;
    QTimer FTimeout;
    int FReplyTimeout = 3000;
    bool FRunning = false;
};

// The words of a failed open, by its kind; Group and User explain a permission problem.
QString OpenFailureText(const QString& Port, TOpenFailure Kind, const QString& Group, const QString& User,
                        const QString& SystemText);
