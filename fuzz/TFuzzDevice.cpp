/*
 * Fuzz bodies for the serial side. One runs port discovery over a catalog the input describes; the
 * other drives the TDM1 download state machine over a fake transport with a script of input bytes.
 * Discovery runs DiscoverPort, the port listing and the settings dialog's initial choice, then
 * checks that a choice saved to config.ini comes back forced with the same line settings. The
 * download body points the application folder at a temporary directory and starts a download. It
 * then plays one event per input byte while TDownloadWatch checks the module's signals. Finally it
 * lets time pass until the download ends and restores the folder.
 */
#include "app/ETolvikError.h"
#include "app/TFilePlaces.h"
#include "app/TProgramLogs.h"
#include "data/TCompressedLines.h"
#include "data/TMemIni.h"
#include "data/TTolvikStream.h"
#include "device/TDM1.h"
#include "device/TPortDiscovery.h"
#include "device/TPortListing.h"
#include "device/TPortSettingsFile.h"
#include "device/TReplyBlock.h"
#include "fuzz/TFuzzBodies.h"
#include "fuzz/TFuzzCheck.h"
#include "fuzz/TFuzzFakes.h"
#include "fuzz/TFuzzInput.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// Empty lines are dropped, so blank separators add no empty port, caption or path.
QStringList InputLines(const QByteArray& Text) {
    QStringList Lines = TextToLines(Text);
    Lines.removeAll(QString());
    return Lines;
}

// config.ini as the program reads it.
TMemIni ConfigFromText(const QByteArray& Text) {
    // Sections as written and key blanks trimmed, the same options FuzzIniText uses for
    // config.ini.
    return LinesToMemIni(TextToLines(Text), TSectionNames::AsWritten, TKeyBlanks::Trimmed);
}

bool Listed(const QStringList& Ports, const QString& Name) {
    // Case-insensitive, so com4 matches COM4.
    return std::any_of(Ports.begin(), Ports.end(),
                       [&](const QString& Port) { return Port.compare(Name, Qt::CaseInsensitive) == 0; });
}

// A name as real systems give their ports; only such a name is promised to come back
// from the troubleshooting dialog's choice.
bool RealPortName(const QString& Name) {
    // Matches COM1 to COM999 (the first digit is 1 to 9, so COM0 fails), names such as ttyUSB0,
    // and /dev/pts/0 to /dev/pts/999.
    static const QRegularExpression Real(
        QStringLiteral("^(COM[1-9][0-9]{0,2}|tty[A-Za-z]+[0-9]{1,3}|/dev/pts/[0-9]{1,3})$"));
    return Real.match(Name).hasMatch();
}

void CheckDiscovery(const TPortDiscovery& Found, const TMemIni& Config, const TFuzzCatalog& Catalog) {
    // Found holds exactly when Port is non-empty, and Forced implies Found.
    Require(Found.Found == !Found.Port.isEmpty(), "a port is found exactly when one is named");
    Require(!Found.Forced || Found.Found, "a forced port is found");
    if (Found.Forced) {
        // A forced port must be what ForcedPort makes of General/Port. It must also exist, either
        // as a listed port or as a terminal device.
        Require(ForcedPort(Config.ReadString(QStringLiteral("General"), QStringLiteral("Port")), Catalog) ==
                    Found.Port,
                "the forced port is the one config.ini names");
        Require(Listed(Catalog.Ports, Found.Port) || Catalog.IsTerminalDevice(Found.Port),
                "a forced port exists");
    } else if (Found.Found) {
        Require(Found.Port.compare(QStringLiteral("COM0"), Qt::CaseInsensitive) != 0, "COM0 is no monitor");
        // The first caption in order that CaptionPort maps to a listed port gives the expected
        // port. If none does, First stays empty and cannot equal a found port.
        std::optional<QString> First;
        for (const QString& Caption : Catalog.Captions)
            if ((First = CaptionPort(Caption, Catalog.Ports)))
                break;
        Require(First == Found.Port, "the found port is the first bridge chip's");
    }
    if (Found.Found)
        Require(!ConnectionPortText(Found.Port).isEmpty(), "a found port has a connection text");
}

} // namespace

int FuzzPortDiscovery(const QByteArray& Data) {
    return Guarded([&] {
        TFuzzInput Input(Data);
        // Bit 0 makes the device captions fail. The whole byte also picks the line settings
        // further down.
        const int Flags = Input.Byte();
        // The fields come in order, separated by NUL: config.ini, captions, ports, and the
        // remainder as terminal paths.
        const TMemIni Config = ConfigFromText(Input.Field('\0'));
        TFuzzCatalog Catalog;
        Catalog.CaptionsFail = (Flags & 1) != 0;
        Catalog.Captions = InputLines(Input.Field('\0'));
        Catalog.Ports = InputLines(Input.Field('\0'));
        Catalog.TerminalPaths = InputLines(Input.Rest());

        int Found = 0;
        // Only ETolvikError is caught here. A broken Require inside CheckDiscovery aborts instead
        // of throwing, so it is never swallowed.
        try {
            const TPortDiscovery Discovery = DiscoverPort(Config, Catalog);
            CheckDiscovery(Discovery, Config, Catalog);
            Found += Discovery.Found ? 1 : 0;
        } catch (const ETolvikError&) {
            // A discovery error is allowed only when the catalog was told to fail its captions.
            Require(Catalog.CaptionsFail, "discovery fails only when the device list cannot be read");
        }
        // Run only for crashes; the settings are not used.
        LineSettingsFromConfig(Config);

        const QList<TListedPort> Ports = ListedPorts(Catalog);
        // ListedPorts must match the catalog one to one, in the same order.
        Require(Ports.size() == Catalog.Ports.size(), "every listed port is offered");
        for (qsizetype I = 0; I < Ports.size(); ++I) {
            Require(Ports[I].Name == Catalog.Ports[I], "ports are offered by their names, in order");
            Require(!Catalog.CaptionsFail || Ports[I].Description.isEmpty(),
                    "no description without captions");
            Require(ListedPortText(Ports[I]).startsWith(Ports[I].Name), "a port's text starts with its name");
        }

        const TPortSettingsChoice Shown = InitialPortChoice(Config, Catalog.Ports);
        // The ticked port is checked with a case-sensitive contains against the listed names.
        Require(!Shown.Forced || Catalog.Ports.contains(Shown.Port), "a ticked port is a listed one");
        // Each index lies from -1 up to one below its list's size.
        Require(Shown.Baud >= -1 && Shown.Baud < BaudChoices && Shown.Databits >= -1 &&
                    Shown.Databits < DatabitsChoices && Shown.Parity >= -1 && Shown.Parity < ParityChoices &&
                    Shown.StopBits >= -1 && Shown.StopBits < StopBitsChoices,
                "list positions lie in their lists");

        // A port chosen in the dialog and saved is the port the next discovery forces,
        // with the chosen line settings. Only among names real systems give: next to a
        // listed "4", "COM4" is forced as "4".
        const bool RealPorts = std::all_of(Catalog.Ports.begin(), Catalog.Ports.end(), RealPortName);
        // Runs at most once, since it ends in break. It checks only the first port, and only when
        // every listed name is real.
        for (const QString& Port : Catalog.Ports) {
            if (!RealPorts)
                break;
            // Flags 123 gives Baud 123 % BaudChoices, Databits 24 % DatabitsChoices, Parity 12 %
            // ParityChoices and StopBits 2 % StopBitsChoices.
            const int Baud = Flags % BaudChoices, Databits = (Flags / 5) % DatabitsChoices,
                      Parity = (Flags / 10) % ParityChoices, StopBits = (Flags / 50) % StopBitsChoices;
            // The saved settings go through text and back with the config.ini options, so the
            // check covers writing as well as reading.
            const TMemIni Saved = ConfigFromText(
                LinesToText(WithPortChoice(Config, Port, Baud, Databits, Parity, StopBits).ToLines()));
            const TPortSettingsChoice Again = InitialPortChoice(Saved, Catalog.Ports);
            Require(Again.Forced && Again.Port.compare(Port, Qt::CaseInsensitive) == 0 &&
                        Again.Baud == Baud && Again.Databits == Databits && Again.Parity == Parity &&
                        Again.StopBits == StopBits,
                    "a saved port choice is shown again");
            // Discovery on the saved file must force the same port, compared without case.
            const TPortDiscovery Forced = DiscoverPort(Saved, Catalog);
            Require(Forced.Forced && Forced.Port.compare(Port, Qt::CaseInsensitive) == 0,
                    "a saved port choice is the forced port");
            // Each saved index must turn into the line setting the discovery applies.
            Require(Forced.Settings.BaudRate == BaudRateFromIndex(Baud) &&
                        Forced.Settings.DataBits == DataBitsFromIndex(Databits) &&
                        Forced.Settings.Parity == ParityFromIndex(Parity) &&
                        Forced.Settings.StopBits == StopBitsFromIndex(StopBits),
                    "a forced port gets the saved line settings");
            break;
        }
        for (const QString& Caption : Catalog.Captions)
            if (const auto Port = CaptionPort(Caption, Catalog.Ports))
                Require(!Port->isEmpty(), "a caption's port has a name");
        // Scores 0 or 1: whether the first discovery found a port.
        return Found;
    });
}

namespace {

// The download's operations, one an input byte.
enum class TLineEvent { Answer, AnswerDataOnly, Raw, Damaged, TimePasses, LineLost, Restart, WritesFail };
// Must equal the number of TLineEvent values, because Op % LineEvents is cast to one.
constexpr int LineEvents = 8;

// Watches the module's signals for the rules every download keeps.
class TDownloadWatch {
public:
    TDownloadWatch(TDM1& Module, TFuzzTransport& Port) : FModule(Module), FPort(Port) {
        // Records how many requests had been written by the latest progress signal. CheckRequests
        // counts only the requests written after that point.
        QObject::connect(&Module, &TDM1::DownloadProgress, [this](int Block, int Blocks) {
            Require(Blocks == TDM1::DownloadBlocks && Block >= 0 && Block <= Blocks,
                    "progress within the blocks");
            FRequestsBefore = FPort.Requests.size();
        });
        QObject::connect(&Module, &TDM1::DownloadFinished, [this](const QString& File) {
            // Checks the end rules first, then re-reads the saved file and compares it line by
            // line with the downloaded byte values.
            Ended();
            Require(QFile::exists(File), "a finished download was saved");
            Require(FModule.DownloadStream() != nullptr, "a finished download keeps its data set");
            const QStringList Lines = LoadCompressedLines(File);
            const TByteValues& Values = FModule.DownloadStream()->ByteValues;
            Require(Lines.size() == Values.size(), "the saved file holds every address");
            for (qsizetype I = 0; I < Lines.size(); ++I)
                Require(Lines[I] == Values.Text(I), "the saved file holds the downloaded bytes");
            ++Finished;
        });
        QObject::connect(&Module, &TDM1::DownloadFailed, [this](const QString& Reason) {
            Ended();
            Require(!Reason.isEmpty(), "a failure says why");
        });
    }
    // Resets the end count, so each started download may end exactly once.
    void Started() { FEnds = 0; }
    // Each block is asked for at most TriesPerBlock times before the download gives up.
    void CheckRequests() const {
        // Requests written since the latest progress signal are the tries for the current block.
        Require(FPort.Requests.size() - FRequestsBefore <= TDM1::TriesPerBlock,
                "a block is tried a bounded number of times");
        // Every request written so far, not only the recent ones, must stay within the address
        // bounds.
        for (const TFuzzTransport::TRequest& Request : FPort.Requests)
            Require(Request.Start <= TDM1::CompleteAfterAddress && Request.End <= TDM1::LastAddress,
                    "requests stay within the monitor's memory");
    }
    int Finished = 0;

private:
    void Ended() {
        Require(!FModule.Downloading(), "an ended download is not running");
        // A second end signal for the same start breaks the rule.
        Require(++FEnds == 1, "a download ends once");
    }
    TDM1& FModule;
    TFuzzTransport& FPort;
    qsizetype FRequestsBefore = 0;
    int FEnds = 0;
};

// The answer a monitor gives to the last request, its data taken from the input.
QByteArray AnswerLast(const TFuzzTransport& Port, TFuzzInput& Input, TReplyLength Counted) {
    // Before any request is written there is nothing to answer, and the empty reply delivers
    // nothing.
    if (Port.Requests.isEmpty())
        return {};
    const TFuzzTransport::TRequest Last = Port.Requests.last();
    // The data length is End minus Start, clamped at zero when a request runs backwards.
    return BuildReply(Last.Start, Last.End, Input.PaddedBytes(std::max(0, Last.End - Last.Start)), Counted);
}

void DeliverInChunks(TFuzzTransport& Port, const QByteArray& Bytes, int ChunkSize) {
    // The last chunk may be shorter than ChunkSize.
    for (qsizetype At = 0; At < Bytes.size(); At += ChunkSize)
        Port.Deliver(Bytes.mid(At, ChunkSize));
}

QString DownloadFolder() {
    // Made once and kept for the process, so every run writes into the same folder.
    static QTemporaryDir Folder;
    return Folder.path();
}

} // namespace

int FuzzDownload(const QByteArray& Data) {
    return Guarded([&] {
        // Saved here and restored after the block, so later runs see the folder unchanged.
        const QString PreviousFolder = ApplicationFolder();
        SetApplicationFolder(DownloadFolder());
        int Finished = 0;
        {
            TCapturedLines Lines;
            const TLogCapture Capture(Lines);
            // The module owns the transport. Port stays a reference to it for driving the line,
            // and it is valid only while Module lives.
            auto Line = std::make_unique<TFuzzTransport>();
            TFuzzTransport& Port = *Line;
            TDM1 Module(std::move(Line), std::make_unique<TFuzzCatalog>());
            Port.SetPortName(QStringLiteral("COM7"));
            // Time-outs fire at the next turn of the event loop, when the input lets time pass.
            Module.SetReplyTimeout(0);
            // A zero quiet time keeps the module from waiting between steps.
            Module.SetQuietTime(0);
            TDownloadWatch Watch(Module, Port);
            Watch.Started();
            Module.StartDownload();
            TFuzzInput Input(Data);
            while (!Input.AtEnd()) {
                const int Op = Input.Byte();
                // Op % 8 picks the event and Op / 8, from 0 to 31, scales it. For example, Op 17
                // is AnswerDataOnly delivered in chunks of 1 + 2 * 17 = 35 bytes.
                switch (static_cast<TLineEvent>(Op % LineEvents)) {
                case TLineEvent::Answer:
                case TLineEvent::AnswerDataOnly: {
                    const TReplyLength Counted =
                        Op % LineEvents == 0 ? TReplyLength::WholeReply : TReplyLength::DataOnly;
                    DeliverInChunks(Port, AnswerLast(Port, Input, Counted), 1 + Op / LineEvents * 17);
                    break;
                }
                case TLineEvent::Raw:
                    // Op 26 is Raw with 26 / 8 * 9 = 27 bytes taken from the input.
                    Port.Deliver(Input.Bytes(Op / LineEvents * 9));
                    break;
                case TLineEvent::Damaged: {
                    QByteArray Reply = AnswerLast(Port, Input, TReplyLength::WholeReply);
                    // A word from the input picks the byte. It is XORed with 1 + Op / 8, which is
                    // 1 to 32 and never zero, so the chosen byte always changes.
                    const int At = Input.Word();
                    if (!Reply.isEmpty())
                        Reply[At % Reply.size()] =
                            static_cast<char>(Reply.at(At % Reply.size()) ^ (1 + Op / LineEvents));
                    DeliverInChunks(Port, Reply, 64);
                    break;
                }
                case TLineEvent::TimePasses:
                    // Zero time-outs fire here, so this is the only point where the module sees
                    // time pass.
                    QCoreApplication::processEvents();
                    break;
                case TLineEvent::LineLost:
                    Port.LoseLine();
                    break;
                case TLineEvent::Restart:
                    Watch.Started();
                    Module.StartDownload();
                    break;
                case TLineEvent::WritesFail:
                    // Each WritesFail event toggles the failing, so a second one restores writing.
                    Port.WriteFails = !Port.WriteFails;
                    break;
                }
                // The request bounds are checked after every event, not just at the end.
                Watch.CheckRequests();
            }
            // With no more answers every download gives up after its tries.
            for (int Turn = 0; Turn < 4 * TDM1::TriesPerBlock && Module.Downloading(); ++Turn)
                QCoreApplication::processEvents();
            Require(!Module.Downloading(), "a silent line ends the download");
            Finished = Watch.Finished;
        }
        SetApplicationFolder(PreviousFolder);
        // Reply headers go to the log past the capture; what a run leaves behind would
        // look like a leak to the fuzzer, which then checks every run for leaks.
        DebugLog().Clear();
        return Finished;
    });
}
