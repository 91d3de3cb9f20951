/*
 * Tests downloading the monitor's memory image through a fake transport whose responder builds
 * each reply from the demo image, both through the whole data module and through the block
 * transfer alone. The DownloadTest fixture points the application folder at a temporary directory
 * and keeps a raw pointer to the fake port, whose ownership passes to the module. It runs each
 * download in an event loop ended by the finish or failure signal or by a 10 s guard. Shared case
 * tables either damage one reply so it must be asked for again, or fail one block on every try so
 * the download ends. Saved files are checked address by address against the image.
 */
#include "app/TFilePlaces.h"
#include "data/TCompressedLines.h"
#include "data/TTolvikStream.h"
#include "device/TBlockTransfer.h"
#include "device/TDM1.h"
#include "support/TFakeTransport.h"
#include "support/TTestSupport.h"
#include "tools/sim/TSimImage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {
using TChunks = QList<TFakeTransport::TChunk>;

// Reads a big-endian 16-bit value at At: bytes 0x01, 0xF4 give 1*256 + 244 = 500. The responders
// use it for a request's start address at offset 9 and end address at offset 11.
int Word(const QByteArray& Bytes, int At) {
    return static_cast<std::uint8_t>(Bytes.at(At)) * 256 + static_cast<std::uint8_t>(Bytes.at(At + 1));
}

// Defaults to lengths that count the whole reply, the form most tests use.
QByteArray Answer(const QByteArray& Image, const QByteArray& Request,
                  TReplyLength Counted = TReplyLength::WholeReply) {
    return MonitorAnswer(Image, Request, Counted);
}

// Cases loop over both values so reply parsing is checked under either length convention.
const TReplyLength BothLengths[] = {TReplyLength::WholeReply, TReplyLength::DataOnly};

// Replies to block 2 that must be asked for again; the retry brings the good reply.
struct TDamageCase {
    const char* What;
    // Takes the good reply and returns what is sent in its place.
    std::function<QByteArray(QByteArray)> Damage;
};
std::vector<TDamageCase> DamageCases() {
    // Each responder applies the damage only to request 2, the first asking for 500-1000, so the
    // retry at request 3 gets a good reply; a reply's data starts at byte 13, as the R.mid(13,
    // ...) cases show.
    return {
        {"changed data byte",
         [](QByteArray R) {
             // Byte 100 lies inside the data bytes, so the header stays plausible and only the
             // contents differ.
             R[100] = static_cast<char>(R[100] ^ 0x10);
             return R;
         }},
        {"changed checksum",
         [](QByteArray R) {
             // Flipping the low bit of the last byte leaves the length and data as they were.
             R[R.size() - 1] = static_cast<char>(R.back() ^ 1);
             return R;
         }},
        {"noise before it", [](QByteArray R) { return QByteArray::fromHex("00ff00") + R; }},
        {"impossible length",
         [](QByteArray R) {
             // Bytes 2 and 3 hold the length big-endian: a whole-reply 515 is 0x0203, and with
             // 0x7F on top it reads 0x7F03 = 32515, the Datalength logged in
             // RejectedRepliesAreLoggedWithTheirHeader.
             R[2] = 0x7F;
             return R;
         }},
        {"length too short",
         [](QByteArray R) {
             // Lowers the low length byte by 100 modulo 256: a data-only 500, 0x01F4, becomes
             // 0x0190 = 400.
             R[3] = static_cast<char>(R[3] - 100);
             return R;
         }},
        {"another block's reply", [](QByteArray) { return BuildReply(0, 500, QByteArray(500, 'x')); }},
        {"end address not moving on", [](QByteArray R) { return BuildReply(500, 500, R.mid(13, 500)); }},
        {"cut short", [](QByteArray R) { return R.left(300); }},
        {"good checksum, data short of its block",
         [](QByteArray R) { return BuildReply(500, 1000, R.mid(13, 400)); }},
    };
}

// A monitor that fails one block every time, and how the download ends.
struct TFailureCase {
    const char* What;
    // Gets the request and its 1-based index among all requests, retries included, and returns the
    // chunks to send.
    std::function<TChunks(const QByteArray&, int)> Monitor;
    const char* Status;
    // Requests expected before the download gives up: a failing block is asked for three times, so
    // a failure at block 3 takes 2 + 3 = 5.
    int Requests;
};
std::vector<TFailureCase> FailureCases(const QByteArray& Image) {
    // Silence fails block 1 after its three tries; the lost line ends after 2 requests, with no
    // retry of block 2.
    return {
        {"silence", [](const QByteArray&, int) { return TChunks{}; },
         "Download failed: the Tolvik Zelmo did not answer.", 3},
        {"block 3 never answered",
         [Image](const QByteArray& R, int I) { return I >= 3 ? TChunks{} : Chunked(Answer(Image, R), 100); },
         "Download failed: the Tolvik Zelmo did not answer.", 5},
        {"block 2 always damaged",
         [Image](const QByteArray& R, int I) {
             QByteArray A = Answer(Image, R);
             if (I >= 2)
                 A[50] = static_cast<char>(A[50] ^ 1);
             return Chunked(A, 100);
         },
         "Download failed: the Tolvik Zelmo sent damaged data.", 4},
        {"block 2 always short of its data",
         [Image](const QByteArray& R, int I) {
             // Start and end come from the request itself, so the reply follows whatever range the
             // module asks for.
             const int Start = Word(R, 9), End = Word(R, 11);
             // From request 2 on only half the block is sent, 250 bytes for 500-1000, while the
             // reply still claims end 1000.
             const int Size = I >= 2 ? (End - Start) / 2 : End - Start;
             return Chunked(BuildReply(Start, End, Image.mid(Start, Size)), 100);
         },
         "Download failed: the Tolvik Zelmo sent damaged data.", 4},
        {"endless noise",
         [](const QByteArray&, int) {
             TChunks Noise;
             // Forty 8-byte chunks of the same noise byte; the case expects each try to end as
             // damaged data, 3 requests in all.
             for (int I = 0; I < 40; ++I)
                 Noise << TFakeTransport::TChunk{QByteArray(8, '\x55'), 5};
             return Noise;
         },
         "Download failed: the Tolvik Zelmo sent damaged data.", 3},
        {"line lost in block 2",
         [Image](const QByteArray& R, int I) {
             TChunks C = Chunked(Answer(Image, R), 100);
             // On request 2 only the first 100-byte piece is sent, then a chunk with its third
             // field set; the case expects the lost-connection status after just 2 requests.
             if (I == 2)
                 C = {C[0], TFakeTransport::TChunk{{}, 0, true}};
             return C;
         },
         "Download failed: the connection to the Tolvik Zelmo was lost.", 2},
    };
}

// Fixture for the whole download through TDM1, with a fake catalog, a fixed clock, recorded
// messages and logs cleaned per test.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        SetApplicationFolder(Folder.path());
        auto P = std::make_unique<TFakeTransport>();
        // The raw pointer is taken before the move hands ownership to the module; the port lives
        // exactly as long as Module.
        Port = P.get();
        Module = std::make_unique<TDM1>(std::move(P), std::make_unique<TFakeCatalog>());
        Module->ComPort().SetPortName(QStringLiteral("COM7"));
        // Short time-outs in milliseconds keep the retry cases fast;
        // ALateReplyIsNotTakenForTheNextBlock relies on 60 ms being shorter than its 90 ms delay.
        Module->SetReplyTimeout(60);
        Module->SetQuietTime(10);
        // Unless a test says otherwise, the monitor answers each request in 100-byte pieces.
        Respond([this](const QByteArray& Request, int) { return Chunked(Answer(Image, Request), 100); });
    }
    void TearDown() override {
        // The module goes first, so it is destroyed while its application folder is still set.
        Module.reset();
        SetApplicationFolder(QString());
    }
    // Replaces the responder; Port must still point at the module's transport.
    void Respond(TFakeTransport::TResponder Responder) { Port->Responder = std::move(Responder); }

    // Runs the event loop until the download ends; false when it did not within 10 s.
    bool RunDownload() {
        QEventLoop Loop;
        QObject::connect(Module.get(), &TDM1::DownloadFinished, &Loop, &QEventLoop::quit);
        QObject::connect(Module.get(), &TDM1::DownloadFailed, &Loop, &QEventLoop::quit);
        QTimer Guard;
        Guard.setSingleShot(true);
        // The guard's exit code 1 makes RunDownload return false, failing the caller's ASSERT
        // instead of hanging.
        QObject::connect(&Guard, &QTimer::timeout, &Loop, [&Loop] { Loop.exit(1); });
        Guard.start(10000);
        // Signals of a download that ends inside StartDownload fire before the loop runs, so exec
        // would only end at the guard; Downloading tells that case apart.
        Module->StartDownload();
        if (!Module->Downloading())
            return true; // ended at once
        return Loop.exec() == 0;
    }
    QStringList ByteFiles() const {
        // Only b*.dat files count, so other files in the data folder do not disturb the checks.
        return QDir(DataFolder()).entryList({QStringLiteral("b*.dat")}, QDir::Files);
    }
    // The saved b-file holds the image's addresses 0 to 2046 and nothing else.
    void ExpectImageSaved() {
        // The name is built from the fixed clock's time to the minute, and exactly one such file
        // may exist.
        ASSERT_EQ(ByteFiles(), QStringList{"b202601051430.dat"});
        const QStringList Lines = LoadCompressedLines(DataFolder() + "b202601051430.dat");
        // One line per address for 5000 addresses: the 2047 image bytes as decimal numbers, then
        // empty lines.
        ASSERT_EQ(Lines.size(), 5000);
        for (int I = 0; I < 5000; ++I) {
            const QString Expected =
                I < 2047 ? QString::number(static_cast<std::uint8_t>(Image.at(I))) : QString();
            ASSERT_EQ(Lines[I], Expected) << "address " << I;
        }
        EXPECT_EQ(Module->LastSavedFile(), DataFolder() + "b202601051430.dat");
    }
    QStringList Ranges() const {
        QStringList R;
        // Port->Range gives each recorded request's start and end, listed in request order.
        for (int I = 0; I < Port->Requests.size(); ++I)
            R << QStringLiteral("%1-%2").arg(Port->Range(I).first).arg(Port->Range(I).second);
        return R;
    }

    QTemporaryDir Folder;
    // A fixed time makes the saved file name predictable; AddSecs moves it for the save-again
    // cases.
    TFixedClock Clock{QDateTime(QDate(2026, 1, 5), QTime(14, 30))};
    TCleanLogs Logs;
    TRecordingMessageSink Messages;
    QByteArray Image = DemoYearImage();
    // Not owning: the module owns the transport after SetUp.
    TFakeTransport* Port = nullptr;
    std::unique_ptr<TDM1> Module;
};

// 2047 addresses asked for in 500-address blocks: four full ones and a last of 47.
const QStringList FiveBlocks{"0-500", "500-1000", "1000-1500", "1500-2000", "2000-2047"};
} // namespace

TEST_F(DownloadTest, FiveBlocksMakeOneFileAndTheLogLines) {
    QSignalSpy Progress(Module.get(), &TDM1::DownloadProgress);
    QSignalSpy Finished(Module.get(), &TDM1::DownloadFinished);
    ASSERT_TRUE(RunDownload());
    EXPECT_EQ(Ranges(), FiveBlocks);
    ExpectImageSaved();
    ASSERT_EQ(Finished.size(), 1);
    EXPECT_EQ(Finished[0][0].toString(), DataFolder() + "b202601051430.dat");
    // The block number ends one past the fifth block.
    EXPECT_EQ(Module->BlockNumber, 6);
    // Progress fires six times, starting at 0 of 5 and ending at 5 of 5.
    ASSERT_EQ(Progress.size(), 6);
    for (int K = 0; K <= 5; ++K)
        EXPECT_EQ(Progress[K], (QVariantList{K, 5}));

    const QStringList Status = StatusLog().Lines();
    ASSERT_EQ(Status.size(), 3);
    EXPECT_TRUE(Status[0].endsWith(": Downloading"));
    EXPECT_TRUE(Status[1].endsWith(": Completed download...evaluating."));
    EXPECT_TRUE(Status[2].endsWith(" records added"));

    // Each reply's lines follow its request's bytes.
    const QStringList Debug = DebugLog().Lines();
    // The first reply's head line comes 16 lines after "New comm"; the two lines after it give the
    // logged length and the byte count.
    const qsizetype Head = Debug.indexOf("head1=83");
    ASSERT_GE(Head, 16);
    EXPECT_EQ(Debug[Head - 16], "New comm");
    EXPECT_EQ(Debug[Head + 1], "Datalength:515");
    EXPECT_TRUE(Debug[Head + 2].startsWith("Count:"));
    EXPECT_EQ(Debug.count("head1=83"), 5);
    // The last block's reply logs 62: its 47 data bytes plus the 15 a full 515-byte reply carries
    // beyond its 500.
    EXPECT_TRUE(Debug.contains("Datalength:62"));

    // The data set of the download stays decoded.
    ASSERT_NE(Module->DownloadStream(), nullptr);
    EXPECT_EQ(Module->DownloadStream()->TankVolume(), 1270);
    EXPECT_TRUE(Port->IsOpen()); // the port stays open after a download
}

TEST_F(DownloadTest, RepliesInAnyChunksGiveTheSameFile) {
    for (const TReplyLength Counted : BothLengths) {
        // Sizes from single bytes to more than a whole reply; 514 leaves one byte of each 515-byte
        // reply for a second chunk.
        for (const int Size : {1, 7, 19, 20, 500, 514, 515, 2000}) {
            SCOPED_TRACE(Size);
            SCOPED_TRACE(Counted == TReplyLength::WholeReply ? "whole-reply lengths" : "data lengths");
            // Each pass starts with no data folder and an empty request record, so one saved file
            // and five ranges are expected again.
            QDir(DataFolder()).removeRecursively();
            Port->Reset();
            // With 515 the whole of each reply comes at once, the next request's reply after it.
            Respond([this, Size, Counted](const QByteArray& Request, int) {
                return Chunked(Answer(Image, Request, Counted), Size);
            });
            ASSERT_TRUE(RunDownload());
            EXPECT_EQ(Ranges(), FiveBlocks);
            ExpectImageSaved();
        }
    }
}

TEST_F(DownloadTest, LengthsCountingOnlyTheDataAreLoggedAsSent) {
    Respond([this](const QByteArray& Request, int) {
        return Chunked(Answer(Image, Request, TReplyLength::DataOnly), 100);
    });
    ASSERT_TRUE(RunDownload());
    ExpectImageSaved();
    const QStringList Debug = DebugLog().Lines();
    // With data-only lengths the logged length is the data count as sent: 500 for the four full
    // blocks, 47 for the last.
    EXPECT_EQ(Debug.count("Datalength:500"), 4);
    EXPECT_EQ(Debug.count("Datalength:47"), 1);
    // No reply is rejected, so the download went through without retries.
    EXPECT_FALSE(Debug.join('\n').contains("rejected"));
}

TEST_F(DownloadTest, ADamagedReplyIsAskedForAgain) {
    const std::vector<TDamageCase> Cases = DamageCases();
    for (const TReplyLength Counted : BothLengths) {
        for (const TDamageCase& C : Cases) {
            SCOPED_TRACE(C.What);
            SCOPED_TRACE(Counted == TReplyLength::WholeReply ? "whole-reply lengths" : "data lengths");
            QDir(DataFolder()).removeRecursively();
            Port->Reset();
            // C is captured by reference; the vector Cases outlives every download in the loop.
            Respond([this, &C, Counted](const QByteArray& Request, int Index) {
                const QByteArray Good = Answer(Image, Request, Counted);
                return Chunked(Index == 2 ? C.Damage(Good) : Good, 64);
            });
            ASSERT_TRUE(RunDownload());
            // Six requests: block 2 appears twice, the damaged try and its retry, and every other
            // block once.
            EXPECT_EQ(Ranges(),
                      (QStringList{"0-500", "500-1000", "500-1000", "1000-1500", "1500-2000", "2000-2047"}));
            ExpectImageSaved();
        }
    }
}

TEST_F(DownloadTest, ACutReplyIsLoggedAndEndsAsIncomplete) {
    // Block 2 always stops after 300 of its 515 bytes.
    Respond([this](const QByteArray& Request, int Index) {
        const QByteArray Reply = Answer(Image, Request);
        // From request 2 on, every try of block 2 stops after 300 bytes, so 1 + 3 = 4 requests are
        // sent.
        return Chunked(Index >= 2 ? Reply.left(300) : Reply, 100);
    });
    QSignalSpy Failed(Module.get(), &TDM1::DownloadFailed);
    ASSERT_TRUE(RunDownload());
    EXPECT_EQ(Port->Requests.size(), 4);
    ASSERT_EQ(Failed.size(), 1);
    const QString Reason = "Download failed: the Tolvik Zelmo sent an incomplete reply.";
    EXPECT_EQ(Failed[0][0].toString(), Reason);
    EXPECT_TRUE(StatusLog().LastLine().endsWith(Reason));
    // A failed download leaves no b-file behind.
    EXPECT_TRUE(ByteFiles().isEmpty());

    // Each try's reply is shown as far as it came, before why it was not used.
    const QStringList Debug = DebugLog().Lines();
    // One rejection for each of the three tries of block 2.
    EXPECT_EQ(Debug.count("Reply rejected: incomplete reply"), 3);
    const qsizetype Rejected = Debug.indexOf("Reply rejected: incomplete reply");
    ASSERT_GE(Rejected, 3);
    // The three lines before a rejection show the header's length 515 against the 300 bytes
    // counted.
    EXPECT_EQ(Debug.mid(Rejected - 3, 3), (QStringList{"head1=83", "Datalength:515", "Count:300"}));
}

TEST_F(DownloadTest, RejectedRepliesAreLoggedWithTheirHeader) {
    struct TCase {
        const char* What;
        std::function<QByteArray(QByteArray)> Damage;
        QStringList Lines;
    };
    const TCase Cases[] = {
        {"impossible length",
         [](QByteArray R) {
             R[2] = 0x7F;
             // Only 64 bytes are sent, far fewer than the 32515 the changed header claims.
             return R.left(64);
         },
         {"head1=83", "Datalength:32515", "Count:64", "Reply rejected: malformed header"}},
        {"changed checksum",
         [](QByteArray R) {
             R[R.size() - 1] = static_cast<char>(R.back() ^ 1);
             return R;
         },
         {"head1=83", "Datalength:515", "Count:515", "Reply rejected: bad checksum"}},
        {"another block's reply",
         [](QByteArray) { return BuildReply(0, 500, QByteArray(500, 'x')); },
         {"head1=83", "Datalength:515", "Count:515", "Reply rejected: not the block asked for"}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        // Logs are cleared per case, so indexOf finds this case's rejection, not an earlier one.
        TCleanLogs::Clear();
        QDir(DataFolder()).removeRecursively();
        Port->Reset();
        Respond([this, &C](const QByteArray& Request, int Index) {
            const QByteArray Good = Answer(Image, Request);
            // Pieces of 1000 bytes exceed a 515-byte reply, so each reply comes in one chunk.
            return Chunked(Index == 2 ? C.Damage(Good) : Good, 1000);
        });
        ASSERT_TRUE(RunDownload());
        ExpectImageSaved();
        const QStringList Debug = DebugLog().Lines();
        const qsizetype Rejected = Debug.indexOf(C.Lines.last());
        ASSERT_GE(Rejected, 3);
        // The rejection and the three lines before it must match the case's list exactly.
        EXPECT_EQ(Debug.mid(Rejected - 3, 4), C.Lines);
    }
}

TEST_F(DownloadTest, ALateReplyIsNotTakenForTheNextBlock) {
    // The first answer to block 2 arrives after its time-out, right before the second.
    Respond([this](const QByteArray& Request, int Index) {
        TChunks Chunks = Chunked(Answer(Image, Request), 100);
        if (Index == 2)
            Chunks.first().DelayMs = 90;
        return Chunks;
    });
    ASSERT_TRUE(RunDownload());
    ExpectImageSaved();
}

TEST_F(DownloadTest, ThreeFailuresOfOneBlockEndTheDownloadWithoutAFile) {
    // One fixture serves all cases; Reset, Clear and a fresh spy keep each case's counts its own.
    for (const TFailureCase& C : FailureCases(Image)) {
        SCOPED_TRACE(C.What);
        TCleanLogs::Clear();
        Port->Reset();
        Respond(C.Monitor);
        QSignalSpy Failed(Module.get(), &TDM1::DownloadFailed);
        QElapsedTimer Time;
        Time.start();
        ASSERT_TRUE(RunDownload());
        EXPECT_FALSE(Module->Downloading());
        // The table's request count proves three tries of the failing block and no more.
        EXPECT_EQ(Port->Requests.size(), C.Requests);
        ASSERT_EQ(Failed.size(), 1);
        EXPECT_EQ(Failed[0][0].toString(), QString::fromLatin1(C.Status));
        EXPECT_TRUE(Failed[0][1].toString().isEmpty()); // the status line tells; no box
        EXPECT_TRUE(StatusLog().LastLine().endsWith(QString::fromLatin1(C.Status)));
        EXPECT_TRUE(ByteFiles().isEmpty());
        EXPECT_EQ(Module->DownloadStream(), nullptr);
        EXPECT_TRUE(Module->LastSavedFile().isEmpty());
    }
    // Nothing is left running: a later download works.
    Port->Reset();
    Respond([this](const QByteArray& Request, int) { return Chunked(Answer(Image, Request), 100); });
    ASSERT_TRUE(RunDownload());
    ExpectImageSaved();
}

TEST_F(DownloadTest, APortThatCannotOpenFailsAtOnce) {
    // The fake's open fails with "busy", so StartDownload fails before any request and RunDownload
    // returns through its at-once path.
    Port->OpenFails = true;
    QSignalSpy Failed(Module.get(), &TDM1::DownloadFailed);
    ASSERT_TRUE(RunDownload());
    ASSERT_EQ(Failed.size(), 1);
    EXPECT_EQ(Failed[0][0].toString(), "Download failed: The serial port COM7 could not be opened: busy");
    EXPECT_FALSE(Module->Downloading());
    EXPECT_TRUE(ByteFiles().isEmpty());
    // The error is handed on to be shown (by the window's link), not only logged.
    EXPECT_EQ(Failed[0][1].toString(), "The serial port COM7 could not be opened: busy");
    EXPECT_TRUE(Messages.Messages.isEmpty());
    EXPECT_TRUE(
        StatusLog().LastLine().endsWith("Download failed: The serial port COM7 could not be opened: busy"));
}

TEST_F(DownloadTest, AnUnwritablePortFailsAtAnyBlockWithABox) {
    // Writing stops working while block 3 is asked for.
    Respond([this](const QByteArray& Request, int Index) {
        // Set during the reply to request 2, the flag lets that reply through and fails the
        // following write.
        if (Index == 2)
            Port->WriteFails = true;
        return Chunked(Answer(Image, Request), 100);
    });
    QSignalSpy Failed(Module.get(), &TDM1::DownloadFailed);
    ASSERT_TRUE(RunDownload());
    const QString Text = "The request could not be written to the serial port.";
    ASSERT_EQ(Failed.size(), 1);
    EXPECT_EQ(Failed[0][0].toString(), "Download failed: " + Text);
    // The second argument carries the text for a box, unlike the no-answer failures where it is
    // empty.
    EXPECT_EQ(Failed[0][1].toString(), Text);
    EXPECT_TRUE(Messages.Messages.isEmpty());
    EXPECT_TRUE(ByteFiles().isEmpty());
    EXPECT_EQ(Module->DownloadStream(), nullptr);
}

TEST_F(DownloadTest, PressingDownloadAgainStartsOver) {
    // The second press comes while block 3 is on its way.
    bool Pressed = false;
    Respond([this, &Pressed](const QByteArray& Request, int Index) {
        if (Index == 3 && !Pressed) {
            Pressed = true;
            // Posted with delay 0 so the second StartDownload runs from the event loop, not from
            // inside the responder; Pressed makes it happen once.
            QTimer::singleShot(0, Module.get(), [this] { Module->StartDownload(); });
        }
        return Chunked(Answer(Image, Request), 100);
    });
    QSignalSpy Finished(Module.get(), &TDM1::DownloadFinished);
    ASSERT_TRUE(RunDownload());
    const QStringList R = Ranges();
    ASSERT_GE(R.size(), 8);
    // Three blocks of the first run, then the restart at 0-500; the last five requests are one
    // full run.
    EXPECT_EQ(R.mid(0, 4), (QStringList{"0-500", "500-1000", "1000-1500", "0-500"}));
    EXPECT_EQ(R.mid(R.size() - 5), FiveBlocks);
    // Only the restarted run finishes.
    ASSERT_EQ(Finished.size(), 1);
    ExpectImageSaved();
}

TEST_F(DownloadTest, ADownloadThatCannotBeSavedIsKeptUntilSavedAgain) {
    // A plain file where the data folder should be.
    QFile Blocker(ApplicationFolder() + "data");
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    QSignalSpy Failed(Module.get(), &TDM1::DownloadFailed);
    QSignalSpy Finished(Module.get(), &TDM1::DownloadFinished);
    // The blocks all arrive; only the save fails, and that is reported through DownloadFailed
    // instead of DownloadFinished.
    ASSERT_TRUE(RunDownload());
    EXPECT_TRUE(Finished.isEmpty());
    ASSERT_EQ(Failed.size(), 1);
    const QString Reason = Failed[0][0].toString();
    EXPECT_TRUE(Reason.startsWith("Download not stored: the data file could not be saved in "))
        << Reason.toStdString();
    EXPECT_TRUE(StatusLog().LastLine().endsWith(Reason));
    // Not stored, so not shown: nothing decoded, the bytes kept.
    EXPECT_EQ(Module->DownloadStream(), nullptr);
    EXPECT_TRUE(Module->HasUnsavedDownload());
    // SaveAgain returns a value while saving still fails and std::nullopt once it succeeds, as
    // below.
    EXPECT_TRUE(Module->SaveAgain().has_value());

    // Once the folder can be made, the bytes are saved under the time they arrived.
    ASSERT_TRUE(QFile::remove(ApplicationFolder() + "data"));
    // The clock moves 600 s, so a name taken from the save time would differ from the one
    // ExpectImageSaved wants.
    Clock.AddSecs(600);
    EXPECT_EQ(Module->SaveAgain(), std::nullopt);
    EXPECT_EQ(Finished.size(), 1);
    EXPECT_FALSE(Module->HasUnsavedDownload());
    ASSERT_NE(Module->DownloadStream(), nullptr);
    ExpectImageSaved();
}

TEST_F(DownloadTest, TheNextDownloadAlsoSavesTheOneThatCouldNotBeSaved) {
    QFile Blocker(ApplicationFolder() + "data");
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    ASSERT_TRUE(RunDownload());
    ASSERT_TRUE(Module->HasUnsavedDownload());
    ASSERT_TRUE(QFile::remove(ApplicationFolder() + "data"));
    // The clock moves an hour, so the two downloads get names an hour apart and the later one
    // becomes LastSavedFile.
    Clock.AddSecs(3600);
    ASSERT_TRUE(RunDownload());
    EXPECT_FALSE(Module->HasUnsavedDownload());
    EXPECT_EQ(ByteFiles(), (QStringList{"b202601051430.dat", "b202601051530.dat"}));
    EXPECT_EQ(Module->LastSavedFile(), DataFolder() + "b202601051530.dat");
}

TEST_F(DownloadTest, ThePreviousDataSetLivesUntilTheNextDownloadsFirstReply) {
    ASSERT_TRUE(RunDownload());
    const TTolvikStream* First = Module->DownloadStream();
    ASSERT_NE(First, nullptr);
    Respond([](const QByteArray&, int) { return TChunks{}; });
    Module->StartDownload();
    // With a silent monitor no reply comes, so the earlier stream stays current, even across a
    // second start.
    EXPECT_EQ(Module->DownloadStream(), First);
    Module->StartDownload();
    EXPECT_EQ(Module->DownloadStream(), First);
}

TEST_F(DownloadTest, BlocksThatEndWhereTheMonitorSaysAreWhole) {
    // The monitor ends every block 100 addresses early and says so, and reports an end
    // beyond the last request.
    Respond([this](const QByteArray& Request, int) {
        // The reply ends 100 addresses before the requested end and reports that, so the next
        // request starts there: 0-500 returns 0-399 and reports 400, giving 400-900.
        const int Start = Word(Request, 9), End = Word(Request, 11);
        const int Stop = End >= TDM1::LastAddress ? End : End - 100;
        // Once the request reaches TDM1::LastAddress the full data is sent, but the reported end
        // 2100 lies past it.
        const int Reported = End >= TDM1::LastAddress ? 2100 : Stop;
        return Chunked(BuildReply(Start, Reported, Image.mid(Start, Stop - Start)), 100);
    });
    ASSERT_TRUE(RunDownload());
    EXPECT_EQ(Ranges(), (QStringList{"0-500", "400-900", "800-1300", "1200-1700", "1600-2047"}));
    ExpectImageSaved();
    // Short blocks that say where they end are accepted, never rejected.
    EXPECT_FALSE(DebugLog().Lines().join('\n').contains("rejected"));
}

namespace {
// The block transfer alone: no data module, no file, no window.
class BlockTransferTest : public ::testing::Test {
protected:
    // Same reply time-out, quiet time and 100-byte responder as DownloadTest, on a fake port the
    // test owns.
    BlockTransferTest() {
        Port.SetPortName(QStringLiteral("COM7"));
        Transfer.SetReplyTimeout(60);
        Transfer.SetQuietTime(10);
        Port.Responder = [this](const QByteArray& Request, int) {
            return Chunked(Answer(Image, Request), 100);
        };
    }
    // Runs the event loop until the transfer ends; false when it did not within 10 s.
    bool Run() {
        QEventLoop Loop;
        QObject::connect(&Transfer, &TBlockTransfer::Completed, &Loop, &QEventLoop::quit);
        QObject::connect(&Transfer, &TBlockTransfer::Failed, &Loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &Loop, [&Loop] { Loop.exit(1); });
        Transfer.Start();
        // A transfer that ended inside Start has already signalled, so waiting would only hit the
        // guard.
        if (!Transfer.Running())
            return true;
        return Loop.exec() == 0;
    }
    // The bytes of addresses 0 to 2046 and nothing else.
    void ExpectImage(const TAddressBytes& Bytes) const {
        // One entry per address for 5000 addresses, -1 where no byte was received.
        ASSERT_EQ(Bytes.size(), 5000);
        for (int I = 0; I < 5000; ++I)
            ASSERT_EQ(Bytes[I], I < 2047 ? static_cast<std::uint8_t>(Image.at(I)) : -1) << "address " << I;
    }

    TCleanLogs Logs;
    TRecordingMessageSink Messages;
    QByteArray Image = DemoYearImage();
    TFakeTransport Port;
    // Declared after Port, which it refers to, so Port is constructed first.
    TBlockTransfer Transfer{Port};
    // The spies follow Transfer, so they attach to a constructed object and see every signal from
    // the start.
    QSignalSpy Stored{&Transfer, &TBlockTransfer::BlockStored};
    QSignalSpy Completed{&Transfer, &TBlockTransfer::Completed};
    QSignalSpy Failed{&Transfer, &TBlockTransfer::Failed};
};
} // namespace

TEST_F(BlockTransferTest, FiveBlocksGiveTheBytesByAddressAndNothingElse) {
    QTemporaryDir Folder;
    // An application folder is set only to check that the transfer writes nothing into it.
    SetApplicationFolder(Folder.path());
    ASSERT_TRUE(Run());
    SetApplicationFolder(QString());
    ASSERT_EQ(Completed.size(), 1);
    ExpectImage(Completed[0][0].value<TAddressBytes>());
    ASSERT_EQ(Stored.size(), 5);
    // BlockStored fires once per block, 1 of 5 to 5 of 5, unlike DownloadProgress, which starts at
    // 0.
    for (int K = 1; K <= 5; ++K)
        EXPECT_EQ(Stored[K - 1], (QVariantList{K, 5}));
    EXPECT_EQ(Transfer.BlockNumber(), 6);
    EXPECT_TRUE(Failed.isEmpty());
    EXPECT_EQ(StatusLog().Lines().size(), 1); // "Downloading"; evaluating is not its job
    EXPECT_TRUE(QDir(Folder.path()).isEmpty());
    EXPECT_TRUE(Messages.Messages.isEmpty());
}

TEST_F(BlockTransferTest, ADamagedReplyIsAskedForAgain) {
    for (const TReplyLength Counted : BothLengths) {
        for (const TDamageCase& C : DamageCases()) {
            SCOPED_TRACE(C.What);
            Port.Reset();
            // Completed is cleared per case so index 0 holds this case's result.
            Completed.clear();
            Port.Responder = [this, &C, Counted](const QByteArray& Request, int Index) {
                const QByteArray Good = Answer(Image, Request, Counted);
                return Chunked(Index == 2 ? C.Damage(Good) : Good, 64);
            };
            ASSERT_TRUE(Run());
            // Six requests, and the second and third ask for the same range: the damaged try and
            // its retry.
            ASSERT_EQ(Port.Requests.size(), 6);
            EXPECT_EQ(Port.Range(1), Port.Range(2));
            ASSERT_EQ(Completed.size(), 1);
            ExpectImage(Completed[0][0].value<TAddressBytes>());
        }
    }
}

TEST_F(BlockTransferTest, ThreeFailuresOfOneBlockEndItWithTheReason) {
    for (const TFailureCase& C : FailureCases(Image)) {
        SCOPED_TRACE(C.What);
        TCleanLogs::Clear();
        Port.Reset();
        // Failed is cleared per case; Completed must stay empty across all of them.
        Failed.clear();
        Port.Responder = C.Monitor;
        ASSERT_TRUE(Run());
        EXPECT_FALSE(Transfer.Running());
        EXPECT_EQ(Port.Requests.size(), C.Requests);
        ASSERT_EQ(Failed.size(), 1);
        EXPECT_EQ(Failed[0][0].toString(), QString::fromLatin1(C.Status));
        EXPECT_TRUE(Failed[0][1].toString().isEmpty());
        EXPECT_TRUE(StatusLog().LastLine().endsWith(QString::fromLatin1(C.Status)));
    }
    EXPECT_TRUE(Completed.isEmpty());
    EXPECT_TRUE(Messages.Messages.isEmpty());
}

TEST_F(BlockTransferTest, APortThatFailsIsHandedOnAsAnAlert) {
    Port.OpenFails = true;
    ASSERT_TRUE(Run());
    ASSERT_EQ(Failed.size(), 1);
    // The same open failure as in DownloadTest, seen through the transfer's own Failed signal.
    EXPECT_EQ(Failed[0][0].toString(), "Download failed: The serial port COM7 could not be opened: busy");
    EXPECT_EQ(Failed[0][1].toString(), "The serial port COM7 could not be opened: busy");
    EXPECT_TRUE(Messages.Messages.isEmpty());
}
