/*
 * Turns lines into ANSI text, each line ending in CR LF, and back, and stores that text as one
 * zlib stream. Saving turns the lines into text, compresses it at best compression and hands the
 * bytes to WriteFileSafely. Loading reads the file with a size cap, inflates it through a reusable
 * inflater capped at MaxInflatedBytes, and splits the result into lines. The Into variants fill
 * buffers the caller keeps, so repeated loads reuse their room. The optional and list wrappers
 * fold every TReadProblem into nothing or an empty list, while LoadCompressedIni turns it into an
 * exception.
 */
#include "data/TCompressedLines.h"

#include "app/ETolvikError.h"
#include "app/TAnsiText.h"
#include "app/TSafeFile.h"
#include "app/TThreadScratch.h"

#include <QFile>
#include <algorithm>
#include <new>
#include <zlib.h>

// Every line gets CR LF, the last one too. So an empty list gives empty text, and ["a"] gives
// "a\r\n".
QByteArray LinesToText(const QStringList& Lines) {
    QByteArray Text;
    for (const QString& Line : Lines) {
        Text += StringToAnsi(Line);
        Text += "\r\n";
    }
    return Text;
}

// Each CR, LF or CR LF closes the text since the last break: "a\r\nb\nc" gives a, b, c, and
// "a\n\n" gives "a" and "". A final break adds no empty line, so this undoes LinesToText.
QStringList TextToLines(const QByteArray& Text) {
    QStringList Lines;
    qsizetype Start = 0;
    const qsizetype Size = Text.size();
    qsizetype I = 0;
    while (I < Size) {
        const char C = Text[I];
        if (C == '\r' || C == '\n') {
            Lines.append(AnsiToString(Text.mid(Start, I - Start)));
            // Skipping the LF of a CR LF pair keeps it from closing a second, empty line.
            if (C == '\r' && I + 1 < Size && Text[I + 1] == '\n')
                ++I;
            Start = I + 1;
        }
        ++I;
    }
    // Text after the last break, with no terminator, is still a line.
    if (Start < Size)
        Lines.append(AnsiToString(Text.mid(Start)));
    return Lines;
}

std::optional<QByteArray> CompressBytes(const QByteArray& Bytes) {
    // compressBound is the most compress2 can write for this input, so one call always has room.
    // Size comes back as the bytes actually written, and Out is shrunk to that.
    uLongf Size = compressBound(static_cast<uLong>(Bytes.size()));
    QByteArray Out(static_cast<qsizetype>(Size), Qt::Uninitialized);
    const int Rc = compress2(reinterpret_cast<Bytef*>(Out.data()), &Size,
                             reinterpret_cast<const Bytef*>(Bytes.constData()),
                             static_cast<uLong>(Bytes.size()), Z_BEST_COMPRESSION);
    // SaveCompressedText reports this failure as a lack of memory.
    if (Rc != Z_OK)
        return std::nullopt;
    Out.resize(static_cast<qsizetype>(Size));
    return Out;
}

std::optional<QByteArray> InflateBytes(const QByteArray& Compressed) {
    QByteArray Out;
    if (!InflateInto(Compressed, Out))
        return std::nullopt;
    return Out;
}

namespace {

// One zlib inflater kept for the thread's life: reset between files instead of set up
// anew, so loading many files allocates nothing in zlib either.
class TInflater {
public:
    // If inflateInit fails, FReady stays false, and every Inflate then reports OutOfMemory without
    // touching the stream.
    TInflater() { FReady = inflateInit(&FStream) == Z_OK; }
    ~TInflater() {
        if (FReady)
            inflateEnd(&FStream);
    }
    TInflater(const TInflater&) = delete;
    TInflater& operator=(const TInflater&) = delete;

    // Out is emptied but keeps its capacity. inflateReset reuses the stream's state from the last
    // file.
    TReadProblem Inflate(const QByteArray& Compressed, QByteArray& Out) {
        Out.resize(0);
        if (!FReady || inflateReset(&FStream) != Z_OK)
            return TReadProblem::OutOfMemory;
        // zlib's next_in is not const, and inflate only reads through it.
        FStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Compressed.constData()));
        FStream.avail_in = static_cast<uInt>(Compressed.size());
        // Text inflates to many times its compressed size (a download about twelve):
        // start with room for that, or the room kept from the last file, and double. A
        // file inflated in one call costs zlib no window and no second pass.
        qsizetype Step = std::max({qsizetype(4096), Compressed.size() * 32, Out.capacity()});
        int Rc = Z_OK;
        bool TooLarge = false;
        // Each round grows Out by Step, and Step then becomes at least Out's size, so the room
        // doubles. For 1,000 compressed bytes and a fresh Out, the sizes go 32,000, 64,000,
        // 128,000 and so on, until they are capped at MaxInflatedBytes.
        while (Rc == Z_OK) {
            // Out has already reached the cap with the stream unfinished, so the text would be
            // larger than MaxInflatedBytes.
            if (Out.size() >= MaxInflatedBytes) {
                TooLarge = true;
                break;
            }
            const qsizetype Used = Out.size();
            Out.resize(qMin(Used + Step, MaxInflatedBytes));
            Step = qMax(Step, Out.size());
            FStream.next_out = reinterpret_cast<Bytef*>(Out.data() + Used);
            FStream.avail_out = static_cast<uInt>(Out.size() - Used);
            // Finishing in one call spares zlib its sliding window; when the room runs
            // out it answers Z_BUF_ERROR and goes on with more.
            Rc = inflate(&FStream, Z_FINISH);
            // avail_out of 0 means the room was filled, so a Z_BUF_ERROR in that case only asks
            // for more room.
            const bool Full = FStream.avail_out == 0;
            // Trims Out to the bytes zlib wrote. Used is then the true length in the next round,
            // and on success Out holds exactly the text.
            Out.resize(Used + (Out.size() - Used - FStream.avail_out));
            if (Rc == Z_BUF_ERROR && Full)
                Rc = Z_OK;
            // Room left but no end: the stream is cut short.
            if (Rc == Z_BUF_ERROR)
                break;
        }
        // Clears the pointers so the kept stream points into no buffer that may be freed before
        // the next file.
        FStream.next_in = nullptr;
        FStream.next_out = nullptr;
        // Any end other than Z_STREAM_END is a failure, such as a stream cut short, bad data or no
        // memory. Out is emptied in every such case.
        if (Rc != Z_STREAM_END) {
            // The cap's room is not kept for the next file.
            Out = QByteArray();
            if (TooLarge)
                return TReadProblem::TooLarge;
            return Rc == Z_MEM_ERROR ? TReadProblem::OutOfMemory : TReadProblem::Damaged;
        }
        return TReadProblem::None;
    }

private:
    z_stream FStream{};
    bool FReady = false;
};

} // namespace

// A bad_alloc while Out grows becomes OutOfMemory with Out emptied, so callers always get a
// TReadProblem and never an exception.
TReadProblem InflateCapped(const QByteArray& Compressed, QByteArray& Out) {
    TOLVIK_THREAD_SCRATCH TInflater Inflater;
    try {
        return Inflater.Inflate(Compressed, Out);
    } catch (const std::bad_alloc&) {
        Out = QByteArray();
        return TReadProblem::OutOfMemory;
    }
}

// TooLarge and OutOfMemory both fold into false along with damage.
bool InflateInto(const QByteArray& Compressed, QByteArray& Out) {
    return InflateCapped(Compressed, Out) == TReadProblem::None;
}

bool SaveCompressedLines(const QStringList& Lines, const QString& FileName, QString* Problem) {
    return SaveCompressedText(LinesToText(Lines), FileName, Problem);
}

// The whole text is compressed in memory before anything is written, so a failed compression
// leaves the file untouched.
bool SaveCompressedText(const QByteArray& Text, const QString& FileName, QString* Problem) {
    const std::optional<QByteArray> Compressed = CompressBytes(Text);
    if (!Compressed) {
        if (Problem)
            *Problem = QStringLiteral("there is not enough memory");
        return false;
    }
    return WriteFileSafely(FileName, *Compressed, Problem);
}

std::optional<QStringList> TryLoadCompressedLines(const QString& FileName) {
    const std::optional<QByteArray> Text = TryLoadCompressedText(FileName);
    if (!Text)
        return std::nullopt;
    return TextToLines(*Text);
}

// Uses fresh buffers for each call, dropped afterwards.
std::optional<QByteArray> TryLoadCompressedText(const QString& FileName) {
    QByteArray Text;
    QByteArray Compressed;
    if (LoadCompressedTextInto(FileName, Text, Compressed) != TReadProblem::None)
        return std::nullopt;
    return Text;
}

// An empty file returns None with Text empty, so it loads as no lines rather than as Damaged. The
// compressed read is capped at MaxInflatedBytes as well.
TReadProblem LoadCompressedTextInto(const QString& FileName, QByteArray& Text, QByteArray& Compressed) {
    Text.resize(0);
    const TReadProblem Problem = ReadRegularFileInto(FileName, MaxInflatedBytes, Compressed);
    if (Problem != TReadProblem::None || Compressed.isEmpty())
        return Problem;
    return InflateCapped(Compressed, Text);
}

// A missing file and a damaged one both give the same empty list.
QStringList LoadCompressedLines(const QString& FileName) {
    return TryLoadCompressedLines(FileName).value_or(QStringList());
}

// Unlike LoadCompressedLines, a bad file throws here. An empty file gives the INI of no lines.
TMemIni LoadCompressedIni(const QString& FileName) {
    QByteArray Text;
    QByteArray Compressed;
    const TReadProblem Problem = LoadCompressedTextInto(FileName, Text, Compressed);
    if (Problem != TReadProblem::None)
        throw ETolvikError(ReadProblemText(Problem, FileName));
    return LinesToMemIni(TextToLines(Text));
}
