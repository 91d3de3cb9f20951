#include "fuzz/TFuzzBodies.h"

#include "app/TMessageBox.h"
#include "data/TBrand.h"
#include "data/TCompressedLines.h"
#include "data/TDownloadFiles.h"
#include "data/TMemIni.h"
#include "data/TOutdoorSeries.h"
#include "data/TTolvikStream.h"
#include "device/TReplyBlock.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

class TQuietSink : public TMessageSink {
public:
    TMessageAnswer Show(TMessageKind, const QString&, const QString&, TMessageButtons Buttons) override {
        return Buttons == TMessageButtons::Ok ? TMessageAnswer::Ok : TMessageAnswer::Cancel;
    }
};

void Require(bool Holds, const char* What) {
    if (!Holds) {
        std::fprintf(stderr, "Invariant broken: %s\n", What);
        std::abort();
    }
}

// The decoders report bad data by exceptions their callers catch; only a crash or a
// broken invariant is a finding.
template <typename TBody> void Guarded(TBody Body) {
    try {
        Body();
    } catch (const std::exception&) {
    }
}

} // namespace

void InstallQuietFuzzSinks() {
    static TQuietSink Sink;
    SetMessageSink(&Sink);
}

void FuzzCompressedLines(const QByteArray& Data) {
    Guarded([&] {
        QByteArray Text;
        // Random bytes rarely inflate; decoding them directly keeps the decoder reachable.
        const bool Inflated = InflateInto(Data, Text);
        Require(Inflated || Text.isEmpty(), "a failed inflate leaves its output empty");
        if (!Inflated)
            Text = Data;
        TTolvikStream Stream;
        Stream.ByteValues = TByteValues::FromText(Text);
        Stream.DecodeBytes();
        Require(TByteValues::FromText(Stream.ByteValues.ToText()) == Stream.ByteValues,
                "byte values read back as written");
    });
}

void FuzzDumpText(const QByteArray& Data) {
    Guarded([&] {
        TTolvikStream Stream;
        Stream.RawLines = TextToLines(Data);
        Stream.DecodeRaw();
    });
}

void FuzzReplyFraming(const QByteArray& Data) {
    Guarded([&] {
        if (Data.size() < 2)
            return;
        const int ExpectedStart = static_cast<unsigned char>(Data.at(0)) * 20;
        const int ChunkSeed = static_cast<unsigned char>(Data.at(1));
        QByteArray Buffer;
        qsizetype Position = 2;
        int Chunk = 0;
        while (Position < Data.size()) {
            // Chunk sizes 1 to 64 in a pattern the seed picks.
            const qsizetype Size = 1 + (ChunkSeed * 7 + Chunk++ * 13) % 64;
            Buffer += Data.mid(Position, Size);
            Position += Size;
            for (;;) {
                const TFrame Frame = FrameReply(Buffer);
                if (Frame.State == TFrameState::Incomplete)
                    break;
                if (Frame.State != TFrameState::Complete) {
                    Buffer.clear();
                    break;
                }
                Require(Frame.Length >= ReplyMinimumLength && Frame.Length <= ReplyMaximumLength &&
                            Frame.Length <= Buffer.size(),
                        "a complete frame lies within the buffer");
                const TReplyCheck Check = CheckReply(Buffer.left(Frame.Length), ExpectedStart);
                Require(Check.Problem != TReplyProblem::BadChecksum, "a framed reply has a good checksum");
                if (Check.Problem == TReplyProblem::None)
                    Require(Check.Block.StartAddress + Check.Block.Data.size() <= DownloadAddressCount,
                            "an accepted block fits the download");
                Buffer.remove(0, Frame.Length);
            }
        }
        if (!Buffer.isEmpty())
            UnfinishedReplyProblem(Buffer);
    });
}

void FuzzIniText(const QByteArray& Data) {
    Guarded([&] {
        const QStringList Lines = TextToLines(Data);
        const TMemIni Config = LinesToMemIni(Lines, TSectionNames::AsWritten, TKeyBlanks::Trimmed);
        Config.ReadInteger(QStringLiteral("Port"), QStringLiteral("Baud"), 0);
        const TMemIni Stored = LinesToMemIni(Lines);
        BrandFromIni(Stored);
        // What the program writes it reads back the same.
        Require(LinesToMemIni(Stored.ToLines()).ToLines() == Stored.ToLines(), "INI lines read back");
    });
}

void FuzzDownloadFileName(const QByteArray& Data) {
    Guarded([&] {
        const QString Name = QString::fromUtf8(Data);
        DateFromFileName(Name);
        DateFromFileName(FileNameOnly(Name));
    });
}

void FuzzOutdoorCsv(const QByteArray& Data) {
    Guarded([&] {
        const TOutdoorImport Import = ParseOutdoorCsv(Data);
        const TOutdoorImport Again = ParseOutdoorCsv(OutdoorCsv(Import.Series));
        Require(Again.Problems.isEmpty() && Again.Series.size() == Import.Series.size(),
                "the kept file reads back without problems");
    });
}
