#pragma once

#include "device/TRequestPacket.h"
#include "device/TSerialTransport.h"
#include "platform/TSerialCatalog.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <memory>

class TTolvikStream;

// The data module: the serial port ComPort, port discovery and the connection check,
// request packets, and the download of the monitor's memory block by block.
// Everything runs on the GUI thread: replies arrive through the port's data signal.
class TDM1 : public QObject {
    Q_OBJECT
public:
    // Without a transport or catalog the system's own are used. The first module
    // created is the program-wide one (DM1()).
    explicit TDM1(std::unique_ptr<TSerialTransport> Port = nullptr,
                  std::unique_ptr<TSerialCatalog> Catalog = nullptr, QObject* Parent = nullptr);
    ~TDM1() override;

    // Creation handler: one connection check; an error of the check is shown in a message box.
    void DataModuleCreate();
    // Runs DetectPort, publishes MonitorPort, and opens and closes a found port once.
    // Throws ETolvikError when the device list cannot be read.
    void ConnectMonitor();
    // The monitor's port name (empty for none); sets MonitorFound, and for a port forced
    // in config.ini applies the file's line settings to ComPort.
    QString DetectPort();
    QStringList GetAllSerialPorts() const;

    // Opens the port if needed and writes one request byte by byte, echoing it to the
    // debug log. Throws ETolvikError when the port cannot be opened or written.
    void SendReceiveDataFromUnit(std::uint16_t StartPos, std::uint16_t EndPos,
                                 const TByteList& RequestData = {}, bool Flag3 = false, bool Flag1 = false,
                                 TDateTime RequestTime = 0);

    // The Download button: BlockNumber = 1 and the request for addresses 0 to 500.
    // Pressing it again during a download starts over.
    void StartDownload();
    bool Downloading() const { return FDownloading; }
    // Reads one reply block out of the received bytes (Count of them) and asks for the
    // next block or completes the download.
    void AutoReadBlock(int BlockNo, qint64 Count);

    TSerialTransport& ComPort() { return *FComPort; }
    // The data set of the latest download; kept until the next download's first reply.
    TTolvikStream* DownloadStream() const { return FDownloadStream.get(); }
    // The b-file of the last completed download; empty when none was saved.
    QString LastSavedFile() const { return FLastSavedFile; }

    // How long a block may take to arrive, and how long the line must be quiet after
    // a damaged reply before the block is asked for again (milliseconds). A reply whose
    // checksum fails when its length is read as the whole reply's may still grow into
    // one whose length counted only its data: it is judged damaged at the time-out.
    void SetReplyTimeout(int Milliseconds) { FReplyTimeout = Milliseconds; }
    void SetQuietTime(int Milliseconds) { FQuietTime = Milliseconds; }

    // Number of the next reply block of the current download.
    int BlockNumber = 0;

    static constexpr int DownloadBlocks = 5;
    static constexpr int TriesPerBlock = 3;
    static constexpr int BlockStep = 500;
    static constexpr int LastAddress = 2047;
    static constexpr int CompleteAfterAddress = 2000;

signals:
    // Block Block of Blocks has been stored.
    void DownloadProgress(int Block, int Blocks);
    // A complete, verified download was saved as FileName.
    void DownloadFinished(const QString& FileName);
    // The download ended without a saved file; Reason is the status line written. Also
    // sent, before the error box, when the port cannot be opened or written.
    void DownloadFailed(const QString& Reason);

private:
    enum class TProblem { NoAnswer, Damaged, Incomplete, LineLost, CannotSend, CannotSave };
    void ComPortTriggerAvail();
    void ReplyTimedOut();
    // The lines support reads for the reply in FReceived, written once it is judged;
    // Count is the number of its bytes that had arrived.
    void LogReplyHeader(qint64 Count);
    void RequestBlock(int StartPos, int EndPos);
    void RetryBlock(TProblem Problem);
    void RejectReply();
    void StoreBlock(const QByteArray& Data, int StartAddress);
    void CompleteDownload();
    void FailDownload(TProblem Problem, const QString& Detail = QString());

    std::unique_ptr<TSerialTransport> FComPort;
    std::unique_ptr<TSerialCatalog> FCatalog;
    std::unique_ptr<TTolvikStream> FDownloadStream;
    QByteArray FReceived;
    QTimer FReplyTimer;
    QTimer FQuietTimer;
    int FReplyTimeout = 3000;
    int FQuietTime = 100;
    bool FDownloading = false;
    bool FSettling = false;        // discarding the rest of a damaged reply
    bool FStreamIsCurrent = false; // DownloadStream belongs to the running download
    int FRequestStart = 0;
    int FRequestEnd = 0;
    int FTries = 0;
    QString FLastSavedFile;
};

// The program-wide data module: the first TDM1 created; nullptr when there is none.
TDM1* DM1();

// The connection check's message when a found port cannot be opened.
QString ConnectionProblemText();
