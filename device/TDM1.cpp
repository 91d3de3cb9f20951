#include "device/TDM1.h"

#include "app/ETolvikError.h"
#include "app/TFilePlaces.h"
#include "app/TMessageBox.h"
#include "app/TNativePath.h"
#include "app/TProgramLogs.h"
#include "data/TMemIni.h"
#include "data/TTolvikStream.h"
#include "device/TMonitorState.h"
#include "device/TPortDiscovery.h"
#include "device/TQtSerialTransport.h"
#include "device/TReplyBlock.h"

#include <algorithm>

namespace {
TDM1* GDM1 = nullptr;

QString ReplyProblemText(TReplyProblem Problem) {
    switch (Problem) {
    case TReplyProblem::BadChecksum:
        return QStringLiteral("bad checksum");
    case TReplyProblem::BeyondLastAddress:
        return QStringLiteral("data beyond address 4999");
    case TReplyProblem::WrongBlock:
        return QStringLiteral("not the block asked for");
    case TReplyProblem::Incomplete:
        return QStringLiteral("incomplete reply");
    case TReplyProblem::BadHeader:
    case TReplyProblem::None:
        break;
    }
    return QStringLiteral("malformed header");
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
    : QObject(Parent), FComPort(Port ? std::move(Port) : std::make_unique<TQtSerialTransport>()),
      FCatalog(Catalog ? std::move(Catalog) : CreateSystemSerialCatalog()) {
    if (!GDM1)
        GDM1 = this;
    connect(FComPort.get(), &TSerialTransport::DataAvailable, this, &TDM1::ComPortTriggerAvail);
    connect(FComPort.get(), &TSerialTransport::LineLost, this, [this](const QString& Reason) {
        if (!FDownloading)
            return;
        if (!FSettling && !FReceived.isEmpty()) {
            LogReplyHeader(FReceived.size());
            AddDebug(QStringLiteral("Reply cut short: the line was lost"));
        }
        FailDownload(TProblem::LineLost, Reason);
    });
    FReplyTimer.setSingleShot(true);
    FQuietTimer.setSingleShot(true);
    connect(&FReplyTimer, &QTimer::timeout, this, &TDM1::ReplyTimedOut);
    connect(&FQuietTimer, &QTimer::timeout, this, [this] { RetryBlock(TProblem::Damaged); });
}

TDM1::~TDM1() {
    if (GDM1 == this)
        GDM1 = nullptr;
    FComPort->disconnect(this);
}

void TDM1::DataModuleCreate() {
    try {
        ConnectMonitor();
    } catch (const ETolvikError& Error) {
        ShowMessageBox(TMessageKind::Error, Error.Message());
    }
}

QStringList TDM1::GetAllSerialPorts() const {
    return FCatalog->SerialPorts();
}

QString TDM1::DetectPort() {
    const TMemIni Config = ReadIniFile(ConfigFile().ReadPath());
    const TPortDiscovery Discovery = DiscoverPort(Config, *FCatalog);
    SetMonitorFound(Discovery.Found);
    if (Discovery.Forced)
        FComPort->ApplyLineSettings(Discovery.Settings);
    return Discovery.Port;
}

void TDM1::ConnectMonitor() {
    const TMonitorStateUpdate Update; // listeners hear the outcome once, complete
    SetMonitorPort(DetectPort());
    if (!MonitorFound())
        return;
    try {
        FComPort->Close();
        FComPort->SetPortName(MonitorPort());
        FComPort->Open();
        FComPort->Close();
    } catch (const ETolvikError&) {
        ShowMessageBox(TMessageKind::Error, ConnectionProblemText());
    }
}

void TDM1::SendReceiveDataFromUnit(std::uint16_t StartPos, std::uint16_t EndPos, const TByteList& RequestData,
                                   bool Flag3, bool Flag1, TDateTime RequestTime) {
    FComPort->Open();
    const TByteList Packet = BuildRequestPacket(StartPos, EndPos, RequestData, Flag3, Flag1, RequestTime);
    AddDebug(QStringLiteral("New comm"));
    // Whatever is still arriving belongs to an earlier request.
    FComPort->FlushInput();
    FComPort->FlushOutput();
    FReceived.clear();
    for (const int Byte : Packet) {
        AddDebug(QString::number(Byte));
        if (!FComPort->WriteByte(static_cast<char>(Byte)))
            throw ETolvikError(QStringLiteral("The request could not be written to the serial port."));
    }
}

void TDM1::StartDownload() {
    FReplyTimer.stop();
    FQuietTimer.stop();
    BlockNumber = 1;
    FDownloading = true;
    FStreamIsCurrent = false;
    FTries = 0;
    emit DownloadProgress(0, DownloadBlocks);
    RequestBlock(0, BlockStep);
}

void TDM1::RequestBlock(int StartPos, int EndPos) {
    FRequestStart = StartPos;
    FRequestEnd = EndPos;
    FSettling = false;
    ++FTries;
    try {
        SendReceiveDataFromUnit(static_cast<std::uint16_t>(StartPos), static_cast<std::uint16_t>(EndPos));
    } catch (const ETolvikError& Error) {
        FailDownload(TProblem::CannotSend, Error.Message());
        // As every error that ends a user's action: told in a box, not only in the log.
        ShowMessageBox(TMessageKind::Error, Error.Message());
        return;
    }
    FReplyTimer.start(FReplyTimeout);
}

void TDM1::RetryBlock(TProblem Problem) {
    if (!FDownloading)
        return;
    FReplyTimer.stop();
    FQuietTimer.stop();
    if (FTries >= TriesPerBlock) {
        FailDownload(Problem);
        return;
    }
    RequestBlock(FRequestStart, FRequestEnd);
}

void TDM1::ReplyTimedOut() {
    if (!FDownloading)
        return;
    if (FSettling) {
        RetryBlock(TProblem::Damaged);
        return;
    }
    if (FReceived.isEmpty()) {
        RetryBlock(TProblem::NoAnswer);
        return;
    }
    // Part of a reply came, and then nothing more.
    const TReplyProblem Problem = UnfinishedReplyProblem(FReceived);
    LogReplyHeader(FReceived.size());
    AddDebug(QStringLiteral("Reply rejected: ") + ReplyProblemText(Problem));
    RetryBlock(Problem == TReplyProblem::Incomplete ? TProblem::Incomplete : TProblem::Damaged);
}

void TDM1::LogReplyHeader(qint64 Count) {
    if (FReceived.isEmpty())
        return;
    DebugLog().AppendUnbounded(QStringLiteral("head1=") +
                               QString::number(static_cast<std::uint8_t>(FReceived.at(0))));
    if (FReceived.size() >= 4)
        AddDebug(QStringLiteral("Datalength:") +
                 QString::number(static_cast<std::uint8_t>(FReceived.at(2)) * 256 +
                                 static_cast<std::uint8_t>(FReceived.at(3))));
    AddDebug(QStringLiteral("Count:") + QString::number(Count));
}

void TDM1::ComPortTriggerAvail() {
    const QByteArray Bytes = FComPort->ReadAll();
    if (!FDownloading)
        return; // nobody asked for these
    if (FSettling) {
        FQuietTimer.start(FQuietTime);
        return;
    }
    FReceived += Bytes;
    AutoReadBlock(BlockNumber, FReceived.size());
}

void TDM1::RejectReply() {
    // Let the rest of a damaged reply pass before asking again, so that it cannot be
    // taken for the beginning of the next one.
    FSettling = true;
    FReceived.clear();
    FQuietTimer.start(FQuietTime);
}

void TDM1::AutoReadBlock(int BlockNo, qint64 Count) {
    Q_UNUSED(BlockNo);
    if (!FDownloading || FSettling)
        return;
    const TFrame Frame = FrameReply(FReceived);
    if (Frame.State == TFrameState::Incomplete)
        return;
    if (Frame.State != TFrameState::Complete) {
        LogReplyHeader(Count);
        AddDebug(QStringLiteral("Reply rejected: ") + ReplyProblemText(Frame.State == TFrameState::Damaged
                                                                           ? TReplyProblem::BadChecksum
                                                                           : TReplyProblem::BadHeader));
        RejectReply();
        return;
    }
    LogReplyHeader(Count);
    const QByteArray Reply = FReceived.left(Frame.Length);
    FReceived.remove(0, Frame.Length);

    if (!FStreamIsCurrent) {
        // The first reply of a download frees the previous one's data set.
        FDownloadStream.reset();
        AddStatusLine(QStringLiteral("Downloading"));
        FDownloadStream = std::make_unique<TTolvikStream>();
        FDownloadStream->ByteValues.clear();
        for (int I = 0; I < DownloadAddressCount; ++I)
            FDownloadStream->ByteValues.append(QString());
        FStreamIsCurrent = true;
    }
    const TReplyCheck Check = CheckReply(Reply, FRequestStart);
    if (Check.Problem != TReplyProblem::None) {
        AddDebug(QStringLiteral("Reply rejected: ") + ReplyProblemText(Check.Problem));
        RejectReply();
        return;
    }

    FReplyTimer.stop();
    StoreBlock(Check.Block.Data, Check.Block.StartAddress);
    ++BlockNumber;
    FTries = 0;
    emit DownloadProgress(std::min(BlockNumber - 1, int(DownloadBlocks)), DownloadBlocks);
    const int EndAddress = Check.Block.EndAddress;
    if (EndAddress > CompleteAfterAddress)
        CompleteDownload();
    else
        RequestBlock(EndAddress, std::min(EndAddress + BlockStep, int(LastAddress)));
}

void TDM1::StoreBlock(const QByteArray& Data, int StartAddress) {
    TByteValues& Values = FDownloadStream->ByteValues;
    for (qsizetype I = 0; I < Data.size(); ++I)
        Values[StartAddress + I] = QString::number(static_cast<std::uint8_t>(Data.at(I)));
}

void TDM1::CompleteDownload() {
    FReplyTimer.stop();
    FQuietTimer.stop();
    FDownloading = false;
    AddStatusLine(QStringLiteral("Completed download...evaluating."));
    const std::optional<QString> Saved = FDownloadStream->SaveByteFile();
    FDownloadStream->DecodeBytes();
    if (!Saved) {
        FailDownload(TProblem::CannotSave);
        return;
    }
    FLastSavedFile = *Saved;
    emit DownloadFinished(*Saved);
}

void TDM1::FailDownload(TProblem Problem, const QString& Detail) {
    FReplyTimer.stop();
    FQuietTimer.stop();
    FDownloading = false;
    FSettling = false;
    FReceived.clear();
    QString Reason;
    switch (Problem) {
    case TProblem::NoAnswer:
        Reason = QStringLiteral("Download failed: the Tolvik Zelmo did not answer.");
        break;
    case TProblem::Damaged:
        Reason = QStringLiteral("Download failed: the Tolvik Zelmo sent damaged data.");
        break;
    case TProblem::Incomplete:
        Reason = QStringLiteral("Download failed: the Tolvik Zelmo sent an incomplete reply.");
        break;
    case TProblem::LineLost:
        Reason = QStringLiteral("Download failed: the connection to the Tolvik Zelmo was lost.");
        break;
    case TProblem::CannotSend:
        Reason = QStringLiteral("Download failed: ") + Detail;
        break;
    case TProblem::CannotSave:
        Reason = QStringLiteral("Download failed: the data file could not be saved in ") +
                 NativePathText(DataFolder());
        break;
    }
    if (!Detail.isEmpty() && Problem == TProblem::LineLost)
        AddDebug(Detail);
    if (Problem != TProblem::CannotSave && FStreamIsCurrent) {
        // An unfinished download leaves no data set behind.
        FDownloadStream.reset();
        FStreamIsCurrent = false;
    }
    AddStatusLine(Reason);
    emit DownloadFailed(Reason);
}
