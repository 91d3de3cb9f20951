#include "data/TCompressedLines.h"

#include "app/ETolvikError.h"
#include "app/TAnsiText.h"

#include <QFile>
#include <QSaveFile>
#include <zlib.h>

QByteArray LinesToText(const QStringList& Lines) {
    QByteArray Text;
    for (const QString& Line : Lines) {
        Text += StringToAnsi(Line);
        Text += "\r\n";
    }
    return Text;
}

QStringList TextToLines(const QByteArray& Text) {
    QStringList Lines;
    qsizetype Start = 0;
    const qsizetype Size = Text.size();
    qsizetype I = 0;
    while (I < Size) {
        const char C = Text[I];
        if (C == '\r' || C == '\n') {
            Lines.append(AnsiToString(Text.mid(Start, I - Start)));
            if (C == '\r' && I + 1 < Size && Text[I + 1] == '\n')
                ++I;
            Start = I + 1;
        }
        ++I;
    }
    if (Start < Size)
        Lines.append(AnsiToString(Text.mid(Start)));
    return Lines;
}

std::optional<QByteArray> CompressBytes(const QByteArray& Bytes) {
    uLongf Size = compressBound(static_cast<uLong>(Bytes.size()));
    QByteArray Out(static_cast<qsizetype>(Size), Qt::Uninitialized);
    const int Rc = compress2(reinterpret_cast<Bytef*>(Out.data()), &Size,
                             reinterpret_cast<const Bytef*>(Bytes.constData()), static_cast<uLong>(Bytes.size()),
                             Z_BEST_COMPRESSION);
    if (Rc != Z_OK)
        return std::nullopt;
    Out.resize(static_cast<qsizetype>(Size));
    return Out;
}

std::optional<QByteArray> InflateBytes(const QByteArray& Compressed) {
    z_stream Stream{};
    if (inflateInit(&Stream) != Z_OK)
        return std::nullopt;
    Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Compressed.constData()));
    Stream.avail_in = static_cast<uInt>(Compressed.size());
    QByteArray Out;
    const qsizetype Step = qMax<qsizetype>(256, (Compressed.size() + 255) / 256 * 256);
    int Rc = Z_OK;
    while (Rc == Z_OK) {
        if (Out.size() >= MaxInflatedBytes) {
            Rc = Z_MEM_ERROR;
            break;
        }
        const qsizetype Used = Out.size();
        Out.resize(qMin(Used + Step, MaxInflatedBytes));
        Stream.next_out = reinterpret_cast<Bytef*>(Out.data() + Used);
        Stream.avail_out = static_cast<uInt>(Out.size() - Used);
        Rc = inflate(&Stream, Z_NO_FLUSH);
        Out.resize(Used + (Out.size() - Used - Stream.avail_out));
        // No progress with input left means the stream is cut short.
        if (Rc == Z_BUF_ERROR)
            break;
    }
    inflateEnd(&Stream);
    if (Rc != Z_STREAM_END)
        return std::nullopt;
    return Out;
}

bool SaveCompressedLines(const QStringList& Lines, const QString& FileName) {
    return SaveCompressedText(LinesToText(Lines), FileName);
}

bool SaveCompressedText(const QByteArray& Text, const QString& FileName) {
    const std::optional<QByteArray> Compressed = CompressBytes(Text);
    if (!Compressed)
        return false;
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly))
        return false;
    if (File.write(*Compressed) != Compressed->size()) {
        File.cancelWriting();
        return false;
    }
    return File.commit();
}

std::optional<QStringList> TryLoadCompressedLines(const QString& FileName) {
    const std::optional<QByteArray> Text = TryLoadCompressedText(FileName);
    if (!Text)
        return std::nullopt;
    return TextToLines(*Text);
}

std::optional<QByteArray> TryLoadCompressedText(const QString& FileName) {
    QFile File(FileName);
    if (!File.exists() || !File.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A download is small; a huge file is not one of ours and is not read whole.
    if (File.size() > MaxInflatedBytes)
        return std::nullopt;
    const QByteArray Bytes = File.readAll();
    if (Bytes.isEmpty())
        return QByteArray();
    return InflateBytes(Bytes);
}

QStringList LoadCompressedLines(const QString& FileName) {
    return TryLoadCompressedLines(FileName).value_or(QStringList());
}

TMemIni LoadCompressedIni(const QString& FileName) {
    const std::optional<QStringList> Lines = TryLoadCompressedLines(FileName);
    if (!Lines)
        throw ETolvikError(QStringLiteral("The file %1 could not be read.").arg(FileName));
    return LinesToMemIni(*Lines);
}
