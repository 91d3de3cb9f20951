/*
 * Checks how DecodeRaw, JoinDumpLines and ExtractDumpBytes turn a raw text dump into byte values.
 * Lines after the dump marker are joined so that each "NNNN," address holds its value as
 * "NNNN=value,". Each address's value then goes into a list, where a missed address leaves an
 * empty entry. Two plain reference versions rescan the whole text for every number; they state the
 * rules and are compared with the real functions on random input. Other tests pin the stop limits,
 * bad values, five-digit addresses and a large dump.
 */
#include "app/TNumberText.h"
#include "data/TDumpDecoder.h"
#include "support/TDownloadBytes.h"
#include "support/TTestSupport.h"

#include <QRandomGenerator>
#include <climits>
#include <gtest/gtest.h>

namespace {

// Pads to at least four digits: 7 gives "0007", while 10000 stays five digits.
QString Address(int N) {
    return QStringLiteral("%1").arg(N, 4, 10, QLatin1Char('0'));
}

QStringList Dump(const QStringList& Lines) {
    return QStringList{QStringLiteral("header"), QStringLiteral("DUMP:")} + Lines;
}

QStringList DecodedBytes(const QStringList& Raw) {
    TTolvikStream S;
    S.RawLines = Raw;
    TCleanLogs Logs;
    S.DecodeRaw();
    // value(N) gives address N's byte, or an empty string past the end of the list.
    return S.ByteValues.ToLines();
}

// The join and extraction written the plain way, rescanning the text for every number.
QStringList ReferenceJoin(const QStringList& DumpLines) {
    QString Text;
    for (const QString& L : DumpLines)
        Text += L + QStringLiteral("\r\n");
    int Misses = 0;
    // After 21 numbers in a row with no "NNNN," anywhere in the text, Misses exceeds 20 and the
    // join ends.
    for (int N = 0; Misses <= 20; ++N) {
        const QString A = Address(N);
        if (!Text.contains(A + u',')) {
            ++Misses;
            continue;
        }
        Misses = 0;
        // Only the first match of each form is rewritten, in this order: a comma and line break
        // joins the next line's value, then a bare CR, then any comma. For "0000,1," then "0000,"
        // and "2," this gives "0000=2," and then "0000=1,".
        for (const QString& After : {QStringLiteral(",\r\n"), QStringLiteral(",\r"), QStringLiteral(",")}) {
            const qsizetype At = Text.indexOf(A + After);
            if (At >= 0)
                Text.replace(At, A.size() + After.size(), A + u'=');
        }
    }
    return SplitTextLines(Text);
}

QStringList ReferenceExtract(const QStringList& DumpLines) {
    QStringList Work = DumpLines;
    QStringList Bytes;
    int Misses = 0;
    // Extraction stops after 20 misses in a row, one fewer than the join allows.
    for (int J = 0; J <= 10000 && Misses < 20; ++J) {
        const QString Key = Address(J) + u'=';
        bool Found = false;
        for (qsizetype I = 0; I < Work.size(); ++I) {
            Work[I].remove(u'.');
            // The first line starting with the key decides the address, whether its value is good
            // or not, because of the break below.
            if (Work[I].left(5) != Key)
                continue;
            QString V = Work[I].mid(5);
            // No comma after the value leaves it empty, which is a miss; a ';' cuts it short, so
            // "57;x" gives "57".
            V = V.indexOf(u',') < 0 ? QString() : V.left(V.indexOf(u','));
            if (V.indexOf(u';') >= 0)
                V = V.left(V.indexOf(u';'));
            // INT_MAX is the failure default, so the text "2147483647" itself counts as invalid.
            if (StrToIntDef(V, INT_MAX) != INT_MAX) {
                // Growing with empty strings leaves gaps for the addresses that were missed.
                while (Bytes.size() <= J)
                    Bytes.append(QString());
                Bytes[J] = V;
                Work.removeAt(I);
                Found = true;
            }
            break;
        }
        Misses = Found ? 0 : Misses + 1;
    }
    return Bytes;
}

} // namespace

// All three forms yield "57" at index 12; the dotted one loses its dot and everything from the ';'
// onward.
TEST(DumpDecoder, ValueOnTheSameOrTheNextLine) {
    EXPECT_EQ(DecodedBytes(Dump({QStringLiteral("0012,57,")})).value(12), QStringLiteral("57"));
    EXPECT_EQ(DecodedBytes(Dump({QStringLiteral("0012,"), QStringLiteral("57,")})).value(12),
              QStringLiteral("57"));
    EXPECT_EQ(DecodedBytes(Dump({QStringLiteral(".0012,57;x,")})).value(12), QStringLiteral("57"));
    // No comma after the value: address 12 is missed.
    EXPECT_EQ(DecodedBytes(Dump({QStringLiteral("0012,57")})).size(), 0);
}

TEST(DumpDecoder, MarkerRulesAndGaps) {
    // The marker may carry a dot and any letter case; header lines are not read.
    const QStringList Raw{QStringLiteral("0001,5,"), QStringLiteral("  .dump: 0"), QStringLiteral(""),
                          QStringLiteral("  0000,1,  "), QStringLiteral("0003,3,")};
    // The "0001,5," line comes before the marker, so addresses 1 and 2 are gaps.
    EXPECT_EQ(DecodedBytes(Raw),
              (QStringList{QStringLiteral("1"), QString(), QString(), QStringLiteral("3")}));
    // Without a colon "DUMP" is no marker: nothing is filled, yet DecodeRaw returns true.
    TTolvikStream S;
    S.RawLines = {QStringLiteral("0000,1,"), QStringLiteral("DUMP"), QStringLiteral("0001,2,")};
    TCleanLogs Logs;
    EXPECT_TRUE(S.DecodeRaw());
    EXPECT_TRUE(S.ByteValues.isEmpty());
    EXPECT_TRUE(S.DumpLines.isEmpty());
    EXPECT_TRUE(S.DayRecords().empty());
}

TEST(DumpDecoder, JoinStopsAfterTwentyOneMissingNumbers) {
    QStringList Lines;
    for (int N = 0; N <= 9; ++N)
        Lines << Address(N) + QStringLiteral(",1,");
    // Addresses 10 to 30 are 21 misses, so 0031 is never reached and stays unjoined.
    Lines << QStringLiteral("0031,7,");
    const QStringList Joined = JoinDumpLines(Lines);
    EXPECT_EQ(Joined.last(), QStringLiteral("0031,7,"));
    EXPECT_EQ(Joined.first(), QStringLiteral("0000=1,"));
    // With 0030 instead, number 30 is reached (20 misses) and joined.
    Lines.last() = QStringLiteral("0030,7,");
    EXPECT_EQ(JoinDumpLines(Lines).last(), QStringLiteral("0030=7,"));
}

TEST(DumpDecoder, ExtractionStopsAfterTwentyMissedAddresses) {
    QStringList Lines;
    for (int N = 0; N <= 9; ++N)
        Lines << Address(N) + QStringLiteral("=1,");
    Lines << QStringLiteral("0030=7,");
    // Addresses 10 to 29 are 20 misses, so 30 is never read; with 0029 only 19 misses come first.
    EXPECT_EQ(ExtractDumpBytes(Lines).size(), 10);
    Lines.last() = QStringLiteral("0029=7,");
    const QStringList Bytes = ExtractDumpBytes(Lines);
    ASSERT_EQ(Bytes.size(), 30);
    EXPECT_EQ(Bytes[29], QStringLiteral("7"));
    EXPECT_EQ(Bytes[15], QString());
}

TEST(DumpDecoder, FirstAddressLineDecidesAndBadValuesAreMisses) {
    // The first line for an address that holds no integer is a miss; a later line is not tried.
    EXPECT_EQ(ExtractDumpBytes({QStringLiteral("0000=x,"), QStringLiteral("0000=5,")}).size(), 0);
    EXPECT_EQ(ExtractDumpBytes({QStringLiteral("0000=2147483647,")}).size(), 0);
    EXPECT_EQ(ExtractDumpBytes({QStringLiteral("0000=-3,")}), QStringList{QStringLiteral("-3")});
    // A repeated address joins its first one followed by a line break, then its first one at all.
    EXPECT_EQ(JoinDumpLines({QStringLiteral("0000,1,"), QStringLiteral("0000,"), QStringLiteral("2,"),
                             QStringLiteral("0000,3,"), QStringLiteral("0000,4,")}),
              (QStringList{QStringLiteral("0000=1,"), QStringLiteral("0000=2,"), QStringLiteral("0000,3,"),
                           QStringLiteral("0000,4,")}));
}

TEST(DumpDecoder, SettingsFromADumpReportInvalidAndEmptyBytes) {
    QStringList Lines;
    for (int N = 0; N < 50; ++N)
        Lines << Address(N) + (N == 7 ? QStringLiteral(",;gone,") : QStringLiteral(",1,"));
    TTolvikStream S;
    S.RawLines = Dump(Lines);
    TCleanLogs Logs;
    // A miss among found bytes makes DecodeRaw return false and log the byte's number.
    EXPECT_FALSE(S.DecodeRaw());
    ASSERT_EQ(S.ByteValues.size(), 50);
    EXPECT_EQ(S.ByteValues[6], QStringLiteral("1"));
    EXPECT_EQ(S.ByteValues[7], QString()); // a miss leaves a gap
    EXPECT_EQ(DebugLog().Lines(), QStringList{QStringLiteral("There was a problem reading byte 7 value:")});
    EXPECT_EQ(S.SettingValue(7), -1);
}

// The indexed join and extraction give exactly what rescanning the text gives.
TEST(DumpDecoder, IndexedJoinMatchesThePlainAlgorithm) {
    // A fixed seed makes every round, and so any failure, repeat the same way.
    QRandomGenerator Random(20100105);
    const QStringList Pieces{QStringLiteral("00"),    QStringLiteral("01"), QStringLiteral("1"),
                             QStringLiteral(","),     QStringLiteral(",,"), QStringLiteral("."),
                             QStringLiteral(";"),     QStringLiteral("5"),  QStringLiteral("0000"),
                             QStringLiteral("10000"), QStringLiteral("\r"), QStringLiteral("=")};
    for (int Round = 0; Round < 400; ++Round) {
        QStringList Lines;
        const int LineCount = Random.bounded(1, 40);
        for (int L = 0; L < LineCount; ++L) {
            QString Line;
            // Two lines in three start with an address from 0 to 59, and a sixth of those get a
            // leading "1" that forms five-digit text.
            if (Random.bounded(3) > 0)
                Line = (Random.bounded(6) == 0 ? QStringLiteral("1") : QString()) +
                       Address(Random.bounded(0, 60)) + u',';
            const int Count = Random.bounded(0, 4);
            for (int P = 0; P < Count; ++P)
                Line += Pieces[Random.bounded(static_cast<int>(Pieces.size()))];
            Lines << Line;
        }
        const QStringList Joined = JoinDumpLines(Lines);
        ASSERT_EQ(Joined, ReferenceJoin(Lines)) << Lines.join(u'|').toStdString();
        ASSERT_EQ(ExtractDumpBytes(Joined), ReferenceExtract(Joined)) << Joined.join(u'|').toStdString();
    }
}

// Addresses beyond 9999 are five-digit numbers whose last four digits were joined already.
TEST(DumpDecoder, FiveDigitNumbersFollowTheirOwnPattern) {
    QStringList Lines;
    // Every 20th address leaves gaps of 19 numbers, under the join's limit, so 10000 is reached;
    // the five-digit lines below keep the same spacing.
    for (int N = 0; N < 10000; N += 20)
        Lines << Address(N) + QStringLiteral(",1,");
    // These cover a prefix, a leading zero and a value on the next line.
    Lines << QStringLiteral("10000,2,") << QStringLiteral("10001,3,") << QStringLiteral("x10020,4,")
          << QStringLiteral("010040,5,") << QStringLiteral("10060,") << QStringLiteral("6,");
    const QStringList Joined = JoinDumpLines(Lines);
    EXPECT_EQ(Joined, ReferenceJoin(Lines));
    EXPECT_EQ(Joined.last(), QStringLiteral("10060=6,"));
    EXPECT_EQ(ExtractDumpBytes(Joined), ReferenceExtract(Joined));
}

// A large hostile dump decodes in one pass; the plain algorithm would rescan it
// for every number.
TEST(DumpDecoder, LargeDumpDecodes) {
    QStringList Lines;
    for (int Copy = 0; Copy < 20; ++Copy)
        for (int N = 0; N < 10000; ++N)
            Lines << Address(N) + QStringLiteral(",") << QString::number(N % 256) + u',';
    TTolvikStream S;
    S.RawLines = Dump(Lines);
    TCleanLogs Logs;
    S.DecodeRaw();
    // Twenty copies of each address still give one byte per address, and byte 9999 is 9999 % 256 =
    // 15.
    ASSERT_EQ(S.ByteValues.size(), 10000);
    EXPECT_EQ(S.ByteValues[9999], QString::number(9999 % 256));
}
