/*
 * Owns the port, the catalog and the block transfer, and turns the transfer's signals into
 * download progress, a saved and decoded data set, or a failure. StartDownload marks the current
 * data set as old, and the first stored block frees it. A completed transfer is saved before it is
 * decoded; a failed save keeps the bytes in FUnsaved, which SaveAgain or the next successful save
 * writes out. Port discovery publishes its outcome to the shared monitor state within one update.
 */
#include "device/TDM1.h"

#include "app/ETolvikError.h"
#include "app/TFilePlaces.h"
#include "app/TNativePath.h"
#include "app/TProgramLogs.h"
#include "data/TMemIni.h"
#include "data/TTolvikStream.h"
#include "device/TMonitorState.h"
#include "device/TPortDiscovery.h"
#include "device/TReplyBlock.h"
#include "device/TSystemSerialTransport.h"
#include "platform/TSerialCatalog.h"

namespace {
// Set by the first module constructed and cleared only by that module's destructor.
TDM1* GDM1 = nullptr;

// Addresses that no block filled (-1) become empty strings, and the list is padded with empties up
// to DownloadAddressCount; for example {7, -1, 200} gives "7", "", "200" followed by blanks.
TByteValues ByteValuesOf(const TAddressBytes& Bytes) {
    TByteValues Values;
    for (const int Byte : Bytes)
        Values.append(Byte < 0 ? QString() : QString::number(Byte));
    while (Values.size() < DownloadAddressCount)
        Values.append(QString());
    return Values;
}
} // namespace

TDM1* DM1() {
    return GDM1;
}

QString ConnectionProblemText() {
    return QStringLiteral("There was a problem trying to connect to your Tolvik Zelmo.\r\rPlease check the "
                          "Troubleshooting section of this program.");
}

TDM1::TDM1(std::unique_ptr<TSerialTransport> Port, std::unique_ptr<TSerialCatalog> Catalog, QObject* Parent)
    : QObject(Parent), FComPort(Port ? std::move(Port) : CreateSystemSerialTransport()),
      FCatalog(Catalog ? std::move(Catalog) : CreateSystemSerialCatalog()), FTransfer(*FComPort) {
    if (!GDM1)
        GDM1 = this;
    connect(&FTransfer, &TBlockTransfer::BlockStored, this, &TDM1::BlockStored);
    connect(&FTransfer, &TBlockTransfer::Completed, this, &TDM1::CompleteDownload);
    connect(&FTransfer, &TBlockTransfer::Failed, this, &TDM1::FailDownload);
}

TDM1::~TDM1() {
    if (GDM1 == this)
        GDM1 = nullptr;
}

std::optional<QString> TDM1::DataModuleCreate() {
    try {
        // An ETolvikError from reading the device list becomes the error-box text instead of
        // propagating.
        return ConnectMonitor();
    } catch (const ETolvikError& Error) {
        return Error.Message();
    }
}

QStringList TDM1::GetAllSerialPorts() const {
    return FCatalog->SerialPorts();
}

QString TDM1::DetectPort() {
    const TMemIni Config = ReadIniFile(ConfigFile().ReadPath());
    const TPortDiscovery Discovery = DiscoverPort(Config, *FCatalog);
    SetMonitorFound(Discovery.Found);
    // Only a port forced in config.ini brings line settings; a discovered port keeps the
    // transport's current settings.
    if (Discovery.Forced)
        FComPort->ApplyLineSettings(Discovery.Settings);
    return Discovery.Port;
}

std::optional<QString> TDM1::ConnectMonitor() {
    const TMonitorStateUpdate Update; // listeners hear the outcome once, complete
    SetMonitorPort(DetectPort());
    if (!MonitorFound())
        return std::nullopt;
    try {
        // Closed first so the new name applies to a closed port; the open and close only prove
        // that the port can be opened.
        FComPort->Close();
        FComPort->SetPortName(MonitorPort());
        FComPort->Open();
        FComPort->Close();
    } catch (const ETolvikError&) {
        return ConnectionProblemText();
    }
    return std::nullopt;
}

void TDM1::SendReceiveDataFromUnit(std::uint16_t StartPos, std::uint16_t EndPos, const TByteList& RequestData,
                                   bool Flag3, bool Flag1, TDateTime RequestTime) {
    FTransfer.SendRequest(StartPos, EndPos, RequestData, Flag3, Flag1, RequestTime);
}

void TDM1::StartDownload() {
    // FStreamIsOld keeps the previous data set available until this download stores its first
    // block.
    BlockNumber = 1;
    FStreamIsOld = true;
    emit DownloadProgress(0, DownloadBlocks);
    FTransfer.Start();
}

void TDM1::AutoReadBlock(int BlockNo, qint64 Count) {
    // The transfer keeps its own block count, so BlockNo is not used.
    Q_UNUSED(BlockNo);
    FTransfer.ReadReply(Count);
}

void TDM1::BlockStored(int Block, int Blocks) {
    if (FStreamIsOld) {
        // The first block of a download frees the previous one's data set.
        FDownloadStream.reset();
        FStreamIsOld = false;
    }
    // Mirrors the transfer's count into the public field.
    BlockNumber = FTransfer.BlockNumber();
    emit DownloadProgress(Block, Blocks);
}

void TDM1::CompleteDownload(const TAddressBytes& Bytes) {
    AddStatusLine(QStringLiteral("Completed download...evaluating."));
    auto Stream = std::make_unique<TTolvikStream>();
    Stream->ByteValues = ByteValuesOf(Bytes);
    const QDateTime Taken = TClock::Now();
    // Saved before decoding; the arrival time names the file both now and in a later retry.
    if (const std::optional<QString> Problem = Save(*Stream, Taken)) {
        // Only a stored download is decoded and shown: the bytes wait for a save.
        FUnsaved = std::move(Stream);
        FUnsavedTaken = Taken;
        FDownloadStream.reset();
        const QString Reason =
            QStringLiteral("Download not stored: the data file could not be saved in %1: %2")
                .arg(NativePathText(DataFolder()), *Problem);
        AddStatusLine(Reason);
        // An empty Alert: nothing is to be shown in an error box.
        emit DownloadFailed(Reason, QString());
        return;
    }
    // A save has just succeeded, so an earlier download that could not be saved is written now.
    SaveEarlierUnsaved();
    FDownloadStream = std::move(Stream);
    FDownloadStream->DecodeBytes();
    emit DownloadFinished(FLastSavedFile);
}

std::optional<QString> TDM1::Save(TTolvikStream& Stream, const QDateTime& Taken) {
    QString Problem;
    const std::optional<QString> Saved = Stream.SaveByteFileTaken(Taken, &Problem);
    if (!Saved)
        return Problem.isEmpty() ? QStringLiteral("the file could not be written") : Problem;
    FLastSavedFile = *Saved;
    return std::nullopt;
}

void TDM1::SaveEarlierUnsaved() {
    if (!FUnsaved)
        return;
    // Save overwrites FLastSavedFile; the latest download's name is put back afterwards so
    // DownloadFinished reports it, while the log line names the earlier file.
    const QString Latest = FLastSavedFile;
    if (!Save(*FUnsaved, FUnsavedTaken)) {
        AddStatusLine(QStringLiteral("Saved the earlier download that could not be saved: ") +
                      NativePathText(FLastSavedFile));
        FUnsaved.reset();
    }
    FLastSavedFile = Latest;
}

std::optional<QString> TDM1::SaveAgain() {
    if (!FUnsaved)
        return std::nullopt;
    if (std::optional<QString> Problem = Save(*FUnsaved, FUnsavedTaken)) {
        AddStatusLine(QStringLiteral("Download not stored: ") + *Problem);
        return Problem;
    }
    AddStatusLine(QStringLiteral("Download saved: ") + NativePathText(FLastSavedFile));
    // The kept bytes become the current data set, and no longer count as old, once they are
    // stored.
    FDownloadStream = std::move(FUnsaved);
    FDownloadStream->DecodeBytes();
    FStreamIsOld = false;
    emit DownloadFinished(FLastSavedFile);
    return std::nullopt;
}

// While no block of this download has been stored, FStreamIsOld is still true and the earlier data
// set stays.
void TDM1::FailDownload(const QString& Reason, const QString& Alert) {
    if (!FStreamIsOld)
        FDownloadStream.reset(); // an unfinished download leaves no data set behind
    emit DownloadFailed(Reason, Alert);
}
