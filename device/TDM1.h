#pragma once

#include "device/TBlockTransfer.h"
#include "device/TRequestPacket.h"
#include "device/TSerialTransport.h"
#include "platform/TSerialCatalog.h" // the default argument's deleter needs the whole type

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class TTolvikStream;

// The data module: the serial port ComPort, port discovery and the connection check,
// and the download, whose blocks TBlockTransfer fetches; the module saves and decodes
// the result. Shows nothing: what the user must be told is returned or signalled.
// Everything runs on the GUI thread: replies arrive through the port's data signal.
class TDM1 : public QObject {
    Q_OBJECT
public:
    // Without a transport or catalog the system's own are used. The first module
    // created is the program-wide one (DM1()).
    explicit TDM1(std::unique_ptr<TSerialTransport> Port = nullptr,
                  std::unique_ptr<TSerialCatalog> Catalog = nullptr, QObject* Parent = nullptr);
    ~TDM1() override;

    // Creation handler: one connection check. The text for an error box when the
    // check failed (the port would not open, the device list could not be read).
    std::optional<QString> DataModuleCreate();
    // Runs DetectPort, publishes MonitorPort, and opens and closes a found port once;
    // returns ConnectionProblemText() when that port would not open.
    // Throws ETolvikError when the device list cannot be read.
    std::optional<QString> ConnectMonitor();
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
    bool Downloading() const { return FTransfer.Running(); }
    // Reads one reply block out of the received bytes (Count of them) and asks for the
    // next block or completes the download.
    void AutoReadBlock(int BlockNo, qint64 Count);

    TSerialTransport& ComPort() { return *FComPort; }
    // The data set of the latest download; kept until the next download's first block.
    TTolvikStream* DownloadStream() const { return FDownloadStream.get(); }
    // The b-file of the last completed download; empty when none was saved.
    QString LastSavedFile() const { return FLastSavedFile; }

    // A download whose blocks all arrived but whose b-file could not be written keeps
    // its bytes here until it is saved, so nothing received is lost to a full disk.
    bool HasUnsavedDownload() const { return FUnsaved != nullptr; }
    // Tries to save the kept bytes again, named by the time they arrived; on success
    // decodes them and sends DownloadFinished. The plain reason when it failed again.
    std::optional<QString> SaveAgain();

    // See TBlockTransfer.
    void SetReplyTimeout(int Milliseconds) { FTransfer.SetReplyTimeout(Milliseconds); }
    void SetQuietTime(int Milliseconds) { FTransfer.SetQuietTime(Milliseconds); }

    // Number of the next reply block of the current download.
    int BlockNumber = 0;

    static constexpr int DownloadBlocks = TBlockTransfer::DownloadBlocks;
    static constexpr int TriesPerBlock = TBlockTransfer::TriesPerBlock;
    static constexpr int BlockStep = TBlockTransfer::BlockStep;
    static constexpr int LastAddress = TBlockTransfer::LastAddress;
    static constexpr int CompleteAfterAddress = TBlockTransfer::CompleteAfterAddress;

signals:
    // Block Block of Blocks has been stored.
    void DownloadProgress(int Block, int Blocks);
    // A complete, verified download was saved as FileName.
    void DownloadFinished(const QString& FileName);
    // The download ended without a saved file; Reason is the status line written.
    // Alert, when not empty, is the error the window shows in a box (the port could
    // not be opened or written). When HasUnsavedDownload(), the bytes arrived but could
    // not be saved: Reason says why in plain words.
    void DownloadFailed(const QString& Reason, const QString& Alert);

private:
    void BlockStored(int Block, int Blocks);
    void CompleteDownload(const TAddressBytes& Bytes);
    void FailDownload(const QString& Reason, const QString& Alert);
    // Saves Stream's bytes as received at Taken; the reason when it could not.
    std::optional<QString> Save(TTolvikStream& Stream, const QDateTime& Taken);
    void SaveEarlierUnsaved();

    std::unique_ptr<TSerialTransport> FComPort;
    std::unique_ptr<TSerialCatalog> FCatalog;
    TBlockTransfer FTransfer;
    std::unique_ptr<TTolvikStream> FDownloadStream;
    bool FStreamIsOld = false; // DownloadStream belongs to an earlier download
    QString FLastSavedFile;
    std::unique_ptr<TTolvikStream> FUnsaved;
    QDateTime FUnsavedTaken;
};

// The program-wide data module: the first TDM1 created; nullptr when there is none.
TDM1* DM1();

// The connection check's message when a found port cannot be opened.
QString ConnectionProblemText();
