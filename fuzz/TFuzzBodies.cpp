/*
 * Fuzz bodies that need no fake device. Each one runs inside Guarded, so a decoder exception
 * scores zero, and checks round trips and framing with Require, which aborts. The input goes to
 * the program's readers: compressed download text, raw dump text, port replies in chunks, INI
 * text, file names and outdoor CSV. Each body returns how many parts got through.
 * InstallQuietFuzzSinks has to run first, so that a decoder raising a message box gets an answer
 * at once instead of waiting for a click.
 */
#include "fuzz/TFuzzBodies.h"

#include "app/TMessageBox.h"
#include "data/TBrand.h"
#include "data/TCompressedLines.h"
#include "data/TDownloadFiles.h"
#include "data/TMemIni.h"
#include "data/TOutdoorSeries.h"
#include "data/TTolvikStream.h"
#include "device/TReplyBlock.h"
#include "device/TRequestPacket.h"
#include "fuzz/TFuzzCheck.h"

#include <cstdint>

namespace {

// Answers every box at once: Ok when the buttons are exactly Ok, and Cancel for any other set.
class TQuietSink : public TMessageSink {
public:
    TMessageAnswer Show(TMessageKind, const QString&, const QString&, TMessageButtons Buttons) override {
        return Buttons == TMessageButtons::Ok ? TMessageAnswer::Ok : TMessageAnswer::Cancel;
    }
};

// Writes the right checksum into each reply the length fields delimit, read as
// Counted says, as long as whole replies follow one another.
void PutChecksums(QByteArray& Line, TReplyLength Counted) {
    qsizetype At = 0;
    while (At + 4 <= Line.size()) {
        // Bytes 2 and 3 hold a big-endian length. For example, 0x00 0x10 gives 16. WholeReply
        // takes 16 as the whole reply, while DataOnly makes it 16 plus ReplyMinimumLength. The
        // walk stops at the first length out of bounds or running past the end, and leaves the
        // rest untouched.
        const int Length =
            static_cast<std::uint8_t>(Line.at(At + 2)) * 256 + static_cast<std::uint8_t>(Line.at(At + 3));
        const qsizetype Whole = Counted == TReplyLength::WholeReply ? Length : Length + ReplyMinimumLength;
        if (Whole < ReplyMinimumLength || Whole > ReplyMaximumLength || At + Whole > Line.size())
            return;
        // CRC-16/XMODEM over everything but the last two bytes, stored high byte first in those
        // two bytes.
        const std::uint16_t Crc = Crc16Xmodem(Line.mid(At, Whole - 2));
        Line[At + Whole - 2] = static_cast<char>(Crc >> 8);
        Line[At + Whole - 1] = static_cast<char>(Crc & 0xFF);
        At += Whole;
    }
}

} // namespace

void InstallQuietFuzzSinks() {
    // Static, so the pointer handed to SetMessageSink stays valid for the whole process.
    static TQuietSink Sink;
    SetMessageSink(&Sink);
}

int FuzzCompressedLines(const QByteArray& Data) {
    return Guarded([&] {
        if (Data.isEmpty())
            return 0;
        // Only bit 0 of the first byte picks the mode; the other seven bits are ignored.
        const bool Written = (static_cast<std::uint8_t>(Data.at(0)) & 1) != 0;
        const QByteArray Body = Data.mid(1);
        QByteArray File = Body;
        if (Written) {
            // Random bytes rarely inflate: compressing them lets the fuzzer work on the text.
            const std::optional<QByteArray> Compressed = CompressBytes(Body);
            Require(Compressed.has_value(), "any text compresses");
            File = *Compressed;
        }
        QByteArray Text;
        const bool Inflated = InflateInto(File, Text);
        // Holds either way: a successful inflate, or a failed one that wrote nothing into Text.
        Require(Inflated || Text.isEmpty(), "a failed inflate leaves its output empty");
        if (Written)
            Require(Inflated && Text == Body, "a written file inflates to its text");
        if (!Inflated)
            Text = File; // keeps the decoder reachable from raw bytes too
        TTolvikStream Stream;
        Stream.ByteValues = TByteValues::FromText(Text);
        const bool Decoded = Stream.DecodeBytes();
        // The values left after decoding must survive a text round trip unchanged.
        Require(TByteValues::FromText(Stream.ByteValues.ToText()) == Stream.ByteValues,
                "byte values read back as written");
        // Scores 1 only when decoding succeeded and gave at least one day record.
        return Decoded && !Stream.DayRecords().empty() ? 1 : 0;
    });
}

int FuzzDumpText(const QByteArray& Data) {
    return Guarded([&] {
        TTolvikStream Stream;
        Stream.RawLines = TextToLines(Data);
        // The input is split into lines and decoded as raw reply text. It scores as
        // FuzzCompressedLines does.
        return Stream.DecodeRaw() && !Stream.DayRecords().empty() ? 1 : 0;
    });
}

int FuzzReplyFraming(const QByteArray& Data) {
    return Guarded([&] {
        // All three header bytes are needed; shorter inputs score zero.
        if (Data.size() < 3)
            return 0;
        const int Mode = static_cast<std::uint8_t>(Data.at(0));
        // The start address moves in steps of 20, so byte 5 gives 100, and the range is 0 to 5100.
        const int ExpectedStart = static_cast<std::uint8_t>(Data.at(1)) * 20;
        const int ChunkSeed = static_cast<std::uint8_t>(Data.at(2));
        QByteArray Line = Data.mid(3);
        if (Mode & 1)
            PutChecksums(Line, (Mode & 2) ? TReplyLength::DataOnly : TReplyLength::WholeReply);
        int Accepted = 0;
        QByteArray Buffer;
        qsizetype Position = 0;
        int Chunk = 0;
        while (Position < Line.size()) {
            // Chunk sizes 1 to 64 in a pattern the seed picks.
            const qsizetype Size = 1 + (ChunkSeed * 7 + Chunk++ * 13) % 64;
            Buffer += Line.mid(Position, Size);
            Position += Size;
            // Takes out every complete frame the buffer now holds. An incomplete one waits for the
            // next chunk, and any other state drops everything buffered so far.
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
                // A frame reported Complete must never fail CheckReply's checksum test, whatever
                // the mode.
                Require(Check.Problem != TReplyProblem::BadChecksum, "a framed reply has a good checksum");
                if (Check.Problem == TReplyProblem::None) {
                    // An accepted block's start plus its data length stays within
                    // DownloadAddressCount.
                    Require(Check.Block.StartAddress + Check.Block.Data.size() <= DownloadAddressCount,
                            "an accepted block fits the download");
                    ++Accepted;
                }
                // Removes the frame just checked, so the next pass looks at what follows it.
                Buffer.remove(0, Frame.Length);
            }
        }
        if (!Buffer.isEmpty())
            UnfinishedReplyProblem(Buffer);
        return Accepted;
    });
}

int FuzzIniText(const QByteArray& Data) {
    return Guarded([&] {
        const QStringList Lines = TextToLines(Data);
        // Read with the config.ini options, and Baud is read only to exercise integer parsing.
        const TMemIni Config = LinesToMemIni(Lines, TSectionNames::AsWritten, TKeyBlanks::Trimmed);
        Config.ReadInteger(QStringLiteral("Port"), QStringLiteral("Baud"), 0);
        // Read with the default options, as brand.dat's lines. BrandFromIni is run only for
        // crashes.
        const TMemIni Stored = LinesToMemIni(Lines);
        BrandFromIni(Stored);
        // What the program writes it reads back the same.
        Require(LinesToMemIni(Stored.ToLines()).ToLines() == Stored.ToLines(), "INI lines read back");
        // Scores 1 when the stored form keeps any line.
        return Stored.ToLines().isEmpty() ? 0 : 1;
    });
}

int FuzzDownloadFileName(const QByteArray& Data) {
    return Guarded([&] {
        // Invalid UTF-8 becomes replacement characters, so any byte string yields a name.
        const QString Name = QString::fromUtf8(Data);
        // The bare name is parsed only for crashes. Only the full name's nonzero result counts.
        DateFromFileName(FileNameOnly(Name));
        return DateFromFileName(Name) != 0 ? 1 : 0;
    });
}

int FuzzOutdoorCsv(const QByteArray& Data) {
    return Guarded([&] {
        const TOutdoorImport Import = ParseOutdoorCsv(Data);
        // Writes the parsed series with OutdoorCsv and parses that text again. The second pass
        // must find no problems and the same number of days.
        const TOutdoorImport Again = ParseOutdoorCsv(OutdoorCsv(Import.Series));
        Require(Again.Problems.isEmpty() && Again.Series.size() == Import.Series.size(),
                "the kept file reads back without problems");
        return static_cast<int>(Import.Series.size());
    });
}
