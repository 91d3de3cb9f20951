/*
 * Drives the stream decoders with generated junk through three entry points: compressed files on
 * disk, lists of byte texts, and raw dump text. Each test uses its own fixed seed, so any failure
 * repeats exactly. ExpectSaneRecords is the shared check after every decode. RandomEntry supplies
 * single byte texts that are often malformed. RandomBytes builds short or long lists that
 * sometimes carry a plausible tank type and sizes. RandomDumpText mixes separators, line breaks,
 * numbers and stray characters.
 */
#include "data/TCompressedLines.h"
#include "data/TDumpDecoder.h"
#include "support/TDownloadBytes.h"
#include "support/TTestSupport.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

// Random and damaged input never crashes the decoders, never reads outside a list
// (the sanitizer build checks that) and never gives a reading that is not a number.

namespace {

// Each test adds 0, 1 or 2 to this seed, so the three tests draw different but repeatable
// sequences.
constexpr quint32 Seed = 20100105;

// The ASSERTs here end only this helper, but gtest still records the fatal failure. The checks
// are: at most 365 day records, every value finite, litres never negative, and each record's date
// text agreeing with DayCountText of its reading date.
void ExpectSaneRecords(const TTolvikStream& S) {
    ASSERT_LE(S.DayRecords().size(), 365u);
    for (const TDayRecordEntry& E : S.DayRecords()) {
        const TTolvikDayRecord& R = *E.Record;
        ASSERT_TRUE(std::isfinite(R.Litres) && std::isfinite(R.Level) && std::isfinite(R.TempC) &&
                    std::isfinite(R.TempF) && std::isfinite(R.ReadingDate));
        ASSERT_GE(R.Litres, 0);
        ASSERT_EQ(E.DateText, DayCountText(R.ReadingDate));
    }
}

QString RandomEntry(QRandomGenerator& Random) {
    // Cases 0 to 4 each come up one time in ten and the default five times in ten. The cases are:
    // empty text, any signed 32-bit number, a letter-prefixed text, a space-padded number from
    // -300 to 299, a number too large for 32 bits, or a plain byte value 0 to 255.
    switch (Random.bounded(10)) {
    case 0:
        return QString();
    case 1:
        return QString::number(static_cast<qint32>(Random.generate()));
    case 2:
        return QStringLiteral("x") + QString::number(Random.bounded(10));
    case 3:
        return QStringLiteral(" %1 ").arg(Random.bounded(-300, 300));
    case 4:
        return QStringLiteral("99999999999999");
    default:
        return QString::number(Random.bounded(256));
    }
}

// A settings block that makes readings likely: a tank of some shape and a small start slot.
QStringList RandomBytes(QRandomGenerator& Random) {
    // Half the lists have 0 to 59 entries, around the 50-entry point below which settings are left
    // alone. The other half have 600 to 1799 entries.
    const int Count = Random.bounded(2) ? Random.bounded(0, 60) : Random.bounded(600, 1800);
    QStringList Bytes;
    for (int I = 0; I < Count; ++I)
        Bytes << (I >= 19 && I <= 20 && Random.bounded(4) ? QStringLiteral("0") : RandomEntry(Random));
    // Count above 13 guarantees positions 5, 6 and 8 exist. Half the time they get a tank type of
    // 0 to 3 and high bytes of 0 to 2 for the height and width words, which keeps those sizes
    // below 3 × 256.
    if (Count > 13 && Random.bounded(2)) {
        Bytes[5] = QString::number(Random.bounded(4));
        Bytes[6] = QString::number(Random.bounded(3));
        Bytes[8] = QString::number(Random.bounded(3));
    }
    return Bytes;
}

QString RandomDumpText(QRandomGenerator& Random) {
    static const char* Pieces[] = {"DUMP:",    ".dump:", ",",       ",,",     ".",          ";",   "=",  "\r",
                                   "\n",       " ",      "0",       "00",     "12",         "255", "-1", "x",
                                   "\xC3\xA9", "0650,",  "0019,0,", "10000,", "2147483647,"};
    QString Text;
    const int Count = Random.bounded(0, 400);
    for (int I = 0; I < Count; ++I) {
        // One piece in three is a zero-padded four-digit number from 0000 to 0699 followed by a
        // comma. Of the rest, one in twenty is a random UTF-16 code unit, which can be a lone
        // surrogate.
        if (Random.bounded(3) == 0)
            Text += QStringLiteral("%1,").arg(Random.bounded(0, 700), 4, 10, QLatin1Char('0'));
        else if (Random.bounded(20) == 0)
            Text += QChar(static_cast<char16_t>(Random.bounded(1, 0xFFFF)));
        else
            Text += QString::fromUtf8(Pieces[Random.bounded(static_cast<int>(std::size(Pieces)))]);
    }
    return Text;
}

} // namespace

TEST(Robustness, RandomAndMutatedFilesDecodeSafely) {
    QRandomGenerator Random(Seed);
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("b201001051430.dat"));
    TCleanLogs Logs;
    // Every third round writes up to 299 raw random bytes. The other rounds compress a generated
    // byte list, overwrite up to three bytes, and a quarter of the time cut the data at a random
    // length from 0 to its full size.
    for (int Round = 0; Round < 1500; ++Round) {
        QByteArray Bytes;
        if (Round % 3 == 0) {
            Bytes.resize(Random.bounded(0, 300));
            for (char& C : Bytes)
                C = static_cast<char>(Random.bounded(256));
        } else {
            Bytes = CompressBytes(LinesToText(RandomBytes(Random))).value();
            const int Flips = Random.bounded(0, 4);
            for (int F = 0; F < Flips && !Bytes.isEmpty(); ++F)
                Bytes[Random.bounded(static_cast<int>(Bytes.size()))] =
                    static_cast<char>(Random.bounded(256));
            if (Random.bounded(4) == 0)
                Bytes.truncate(Random.bounded(static_cast<int>(Bytes.size()) + 1));
        }
        // The file is rewritten and truncated each round, so LoadCompressedLines never sees
        // leftovers from an earlier round.
        QFile File(Path);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        File.write(Bytes);
        File.close();
        TTolvikStream S;
        S.DownloadTime = Random.bounded(0, 80000) + Random.generateDouble();
        S.ByteValues = LoadCompressedLines(Path);
        S.DecodeBytes();
        ExpectSaneRecords(S);
    }
}

TEST(Robustness, RandomByteValuesDecodeSafely) {
    QRandomGenerator Random(Seed + 1);
    TCleanLogs Logs;
    for (int Round = 0; Round < 2000; ++Round) {
        TTolvikStream S;
        // Unlike the file test, the download time here can be negative, down to -1000.
        S.DownloadTime = Random.bounded(-1000, 80000) + Random.generateDouble();
        S.ByteValues = RandomBytes(Random);
        S.DecodeBytes();
        ExpectSaneRecords(S);
        // Accessors over whatever was stored.
        (void)S.TankTypeText();
        (void)S.CurrentFuelCost();
        (void)S.LitresFromLevel(Random.generateDouble() * 500 - 50);
    }
}

TEST(Robustness, RandomTextDecodesSafely) {
    QRandomGenerator Random(Seed + 2);
    TCleanLogs Logs;
    for (int Round = 0; Round < 1500; ++Round) {
        TTolvikStream S;
        S.DownloadTime = Random.bounded(0, 80000);
        QString Text = RandomDumpText(Random);
        // Half the time a header and a DUMP: line are put in front, so the decoder gets past its
        // start and reaches the random body.
        if (Random.bounded(2))
            Text.prepend(QStringLiteral("header\r\nDUMP:\r\n"));
        S.RawLines = SplitTextLines(Text);
        // One round in eight adds the whole text again as a single line, with its breaks still
        // inside it.
        if (Random.bounded(8) == 0)
            S.RawLines << Text; // a line that still holds breaks
        S.DecodeRaw();
        // However long the text, decoding keeps at most 10001 byte values.
        ASSERT_LE(S.ByteValues.size(), 10001);
        ExpectSaneRecords(S);
    }
}
