/*
 * Tests how TTolvikStream::DecodeBytes turns a download's byte values into day records. Each test
 * builds a settings block with TankBytes, writes readings with SetReading, sets a download time,
 * decodes, and then checks DayRecords() and the last status or debug line. TCleanLogs is created
 * just before decoding, so the logs hold only that decode's lines. With start slot 0 (word 19),
 * day D's three entries begin at 650 + 3 × (D − 1). The expectations fix the temperature, fuel
 * price, level and date rules, and say when decoding stops.
 */
#include "app/TDateTimeText.h"
#include "support/TDownloadBytes.h"
#include "support/TTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Dereferences the optional result, so only valid dates may be passed.
TDateTime At(int Y, int M, int D, int H, int N) {
    return *EncodeDateTime(Y, M, D, H, N);
}

// A type A tank (H 120, V 1000) with fuel prices 100 + k in slot k.
QStringList TankBytes(int Count = 654) {
    QStringList Bytes = SettingsBlock({}, Count);
    SetWord(Bytes, 6, 120);
    SetWord(Bytes, 12, 1000);
    // Fuel price slot K sits at word 22 + 2K, giving prices 100 to 107.
    for (int K = 0; K < 8; ++K)
        SetWord(Bytes, 22 + 2 * K, 100 + K);
    return Bytes;
}

QString StatusText() {
    // Keeps the text after the first ": ", dropping the time stamp that starts each status line.
    const QString Line = StatusLog().LastLine();
    return Line.mid(Line.indexOf(QStringLiteral(": ")) + 2);
}

} // namespace

TEST(DayRecords, DecodesTheWorkedReading) {
    TTolvikStream S;
    S.ByteValues = TankBytes();
    // Code 102 gives 102 − 40 = 62 °F. The second value 35 has 35 >> 4 = 2, which picks fuel slot
    // 2, and 35 & 15 = 3, so the level is (3 × 256 + 200) / 10 = 96.8.
    SetReading(S.ByteValues, 1, 102, 35, 200);
    // 09:30 on 5 January rounds to day count 40183, and day 1 lies one day earlier: 40182, 4
    // January.
    S.DownloadTime = At(2010, 1, 5, 9, 30);
    TCleanLogs Logs;
    ASSERT_TRUE(S.DecodeBytes());
    ASSERT_EQ(S.DayRecords().size(), 1u);
    const TTolvikDayRecord& R = *S.DayRecords()[0].Record;
    EXPECT_EQ(R.DayIndex, 1);
    EXPECT_EQ(R.TempF, 62);
    EXPECT_DOUBLE_EQ(R.TempC, 16.7); // (62 - 32) / 1.8
    EXPECT_EQ(R.FuelPrice, 102);     // slot 2
    EXPECT_DOUBLE_EQ(R.Level, 96.8);
    EXPECT_DOUBLE_EQ(R.Litres, S.LitresFromLevel(96.8));
    EXPECT_EQ(R.ReadingDate, At(2010, 1, 4, 0, 0));
    EXPECT_EQ(S.DayRecords()[0].DateText, QStringLiteral("40182"));
    EXPECT_EQ(StatusText(), QStringLiteral("1 records added"));
}

TEST(DayRecords, OnlyTheLowEightBitsOfTheSecondByteCount) {
    TTolvikStream S;
    S.ByteValues = TankBytes();
    SetReading(S.ByteValues, 1, 41, 300, 0); // 300 & 255 = 44: slot 2, level bits 12
    TCleanLogs Logs;
    ASSERT_TRUE(S.DecodeBytes());
    const TTolvikDayRecord& R = *S.DayRecords().at(0).Record;
    EXPECT_EQ(R.FuelPrice, 102);
    EXPECT_DOUBLE_EQ(R.Level, 12 * 256 / 10.0);
    // Code 41 gives 1 °F, and (1 − 32) / 1.8 = −17.22, kept to one decimal as −17.2.
    EXPECT_EQ(R.TempF, 1);
    EXPECT_DOUBLE_EQ(R.TempC, -17.2);
}

TEST(DayRecords, CelsiusIsWorkedOutFromFahrenheit) {
    // Each case holds the code, the Fahrenheit value code − 40, and Celsius to one decimal. For
    // example, {1, −39, −39.4} comes from (−39 − 32) / 1.8 = −39.44.
    struct TCase {
        int Code;
        double TempF;
        double TempC;
    } Cases[] = {{102, 62, 16.7}, {41, 1, -17.2},   {72, 32, 0},   {1, -39, -39.4},
                 {112, 72, 22.2}, {148, 108, 42.2}, {92, 52, 11.1}};
    for (const TCase& C : Cases) {
        TTolvikStream S;
        S.ByteValues = TankBytes();
        SetReading(S.ByteValues, 1, C.Code, 0, 100);
        TCleanLogs Logs;
        ASSERT_TRUE(S.DecodeBytes());
        ASSERT_EQ(S.DayRecords().size(), 1u) << C.Code;
        EXPECT_EQ(S.DayRecords()[0].Record->TempF, C.TempF) << C.Code;
        EXPECT_DOUBLE_EQ(S.DayRecords()[0].Record->TempC, C.TempC) << C.Code;
        // CelsiusFromFahrenheit on its own must give the same value that decoding stored.
        EXPECT_DOUBLE_EQ(CelsiusFromFahrenheit(C.TempF), C.TempC) << C.Code;
    }
}

// Which days a download keeps never changed with the Celsius values: codes 1 to 148
// (up to 108 F) but 40 (0 F, which looks like an empty day), as always.
TEST(DayRecords, TheKeptTemperatureCodesAreThoseKeptBefore) {
    constexpr int Codes = 255;
    TTolvikStream S;
    // 650 + 3 × 255 + 1 entries leave room for all 255 days plus one entry after the last reading.
    S.ByteValues = TankBytes(650 + 3 * Codes + 1);
    for (int Code = 1; Code <= Codes; ++Code)
        SetReading(S.ByteValues, Code, Code, 0, 100);
    TCleanLogs Logs;
    ASSERT_TRUE(S.DecodeBytes());
    std::vector<int> Kept;
    for (const TDayRecordEntry& E : S.DayRecords())
        Kept.push_back(int(E.Record->TempF) + 40);
    std::vector<int> Expected;
    for (int Code = 1; Code <= 148; ++Code)
        if (Code != 40)
            Expected.push_back(Code);
    EXPECT_EQ(Kept, Expected);
    struct TCase {
        double TempF;
        bool Kept;
    } Edges[] = {{108, true}, {109, false}, {0, false}, {-39, true}, {-108, true}, {-109, false}, {1, true}};
    for (const TCase& C : Edges)
        EXPECT_EQ(IsPlausibleTemperature(C.TempF), C.Kept) << C.TempF;
}

// A reading date is the download time rounded to a whole day count, minus the day index. At 15:00
// on 5 January, 40183.625 rounds to 40184, so day 1 is 40183, 5 January.
TEST(DayRecords, DateRoundsTheDownloadTimeToTheNearestDay) {
    struct TCase {
        TDateTime Download;
        TDateTime Expected;
    } Cases[] = {{At(2010, 1, 5, 9, 30), At(2010, 1, 4, 0, 0)},
                 {At(2010, 1, 5, 15, 0), At(2010, 1, 5, 0, 0)},
                 // Exactly noon goes to the even day count: 40183.5 -> 40184, 40182.5 -> 40182.
                 {At(2010, 1, 5, 12, 0), At(2010, 1, 5, 0, 0)},
                 {At(2010, 1, 4, 12, 0), At(2010, 1, 3, 0, 0)}};
    for (const TCase& C : Cases) {
        TTolvikStream S;
        S.ByteValues = TankBytes();
        SetReading(S.ByteValues, 1, 100, 0, 100);
        S.DownloadTime = C.Download;
        TCleanLogs Logs;
        ASSERT_TRUE(S.DecodeBytes());
        EXPECT_EQ(S.DayRecords().at(0).Record->ReadingDate, C.Expected);
    }
}

TEST(DayRecords, EmptyAndImplausibleDaysAreCountedButNotKept) {
    TTolvikStream S;
    S.ByteValues = TankBytes();
    SetReading(S.ByteValues, 1, 100, 0, 10);
    SetReading(S.ByteValues, 2, 0, 0, 0);    // no reading that day
    SetReading(S.ByteValues, 3, 150, 0, 10); // 110 F: too warm
    SetReading(S.ByteValues, 4, 40, 0, 10);  // 0 F: indistinguishable from empty
    // Code 0 on day 5 drops that day even though its level values are nonzero.
    SetReading(S.ByteValues, 5, 0, 7, 7);
    SetReading(S.ByteValues, 6, 60, 0, 10);
    // Four empty entries make day 7 empty, which ends the readings, so day 8 is never reached.
    S.ByteValues.append({QString(), QString(), QString(), QString()}); // day 7 is empty: the end
    SetReading(S.ByteValues, 8, 60, 0, 10);
    S.DownloadTime = At(2010, 1, 5, 15, 0);
    TCleanLogs Logs;
    ASSERT_TRUE(S.DecodeBytes());
    // Days 1 to 6 are counted in the status line, but only days 1 and 6 pass the checks and are
    // kept.
    ASSERT_EQ(S.DayRecords().size(), 2u);
    EXPECT_EQ(S.DayRecords()[0].Record->DayIndex, 1);
    EXPECT_EQ(S.DayRecords()[1].Record->DayIndex, 6);
    // Day 6 of a download rounded to 40184 is 40184 − 6 = 40178.
    EXPECT_EQ(S.DayRecords()[1].DateText, QStringLiteral("40178"));
    EXPECT_EQ(StatusText(), QStringLiteral("6 records added"));
}

TEST(DayRecords, NoReadingsWhenTheDataEndsBeforeTheFirstDay) {
    // With 653 entries, start slots 0, 5000 and 65535 all yield no readings, yet decoding succeeds
    // and reports zero records.
    for (int StartSlot : {0, 5000, 65535}) {
        TTolvikStream S;
        S.ByteValues = TankBytes(653);
        SetWord(S.ByteValues, 19, StartSlot);
        TCleanLogs Logs;
        EXPECT_TRUE(S.DecodeBytes());
        EXPECT_TRUE(S.DayRecords().empty());
        EXPECT_EQ(StatusText(), QStringLiteral("0 records added"));
    }
    // A damaged start slot pointing before the readings is the end of the data too.
    TTolvikStream S;
    S.ByteValues = TankBytes();
    // A negative start slot makes DecodeBytes fail rather than succeed with nothing.
    S.ByteValues[19] = QStringLiteral("-1");
    TCleanLogs Logs;
    EXPECT_FALSE(S.DecodeBytes());
    EXPECT_TRUE(S.DayRecords().empty());
}

TEST(DayRecords, StartSlotMovesTheFirstReading) {
    TTolvikStream S;
    S.ByteValues = TankBytes(700);
    SetWord(S.ByteValues, 19, 2);
    SetReading(S.ByteValues, 3, 100, 0, 10); // address 656 = slot 2
    TCleanLogs Logs;
    ASSERT_TRUE(S.DecodeBytes());
    ASSERT_EQ(S.DayRecords().size(), 1u);
    // The reading at slot 2 is numbered day 1, because numbering counts from the start slot.
    EXPECT_EQ(S.DayRecords()[0].Record->DayIndex, 1);
}

TEST(DayRecords, AnEntryThatIsNoIntegerStopsTheReadingsWithADebugLine) {
    TTolvikStream S;
    S.ByteValues = TankBytes();
    SetReading(S.ByteValues, 1, 100, 0, 10);
    SetReading(S.ByteValues, 2, 100, 0, 10);
    // Day 2's third entry, 650 + 3 + 2, becomes text that is not an integer.
    S.ByteValues[650 + 3 + 2] = QStringLiteral("1x");
    TCleanLogs Logs;
    // Decoding fails, yet day 1, read before the bad entry, stays. The reason goes to the debug
    // log and no status line is written.
    EXPECT_FALSE(S.DecodeBytes());
    EXPECT_EQ(S.DayRecords().size(), 1u);
    EXPECT_EQ(DebugLog().LastLine(),
              QStringLiteral("An error occurred loading the day records:'1x' is not a valid integer value"));
    EXPECT_TRUE(StatusLog().Lines().isEmpty());
}

// An overfilled rounded tank used to end the decoding; now that day reads 0 litres.
TEST(DayRecords, OverfilledRoundedTankGivesZeroLitresAndDecodingGoesOn) {
    TTolvikStream S;
    // Entry 5 set to 1, with words 6, 8 and 12, gives the rounded tank of the test's name. The
    // first reading, 5 × 256 + 240 = 1520, is 152.0 cm, above the 150 in word 6.
    S.ByteValues = SettingsBlock({{5, 1}}, 654);
    SetWord(S.ByteValues, 6, 150);
    SetWord(S.ByteValues, 8, 100);
    SetWord(S.ByteValues, 12, 1500);
    SetReading(S.ByteValues, 1, 100, 5, 240); // 152.0 cm
    SetReading(S.ByteValues, 2, 100, 0, 100); // 10.0 cm
    S.DownloadTime = At(2010, 1, 5, 15, 0);
    TCleanLogs Logs;
    ASSERT_TRUE(S.DecodeBytes());
    ASSERT_EQ(S.DayRecords().size(), 2u);
    // The overfilled day keeps its level and temperature but reads 0 litres, and the next day
    // still decodes.
    EXPECT_EQ(S.DayRecords()[0].Record->Litres, 0);
    EXPECT_DOUBLE_EQ(S.DayRecords()[0].Record->Level, 152);
    EXPECT_EQ(S.DayRecords()[0].Record->TempF, 60);
    EXPECT_NEAR(S.DayRecords()[1].Record->Litres, 1417.95, 0.005);
}

TEST(DayRecords, AtMost365DaysAreRead) {
    TTolvikStream S;
    // Readings are written for 400 days, but decoding stops after 365 and the status line counts
    // only those.
    S.ByteValues = TankBytes(650 + 3 * 400 + 1);
    for (int D = 1; D <= 400; ++D)
        SetReading(S.ByteValues, D, 100, 0, 10);
    S.DownloadTime = At(2010, 1, 5, 15, 0);
    TCleanLogs Logs;
    ASSERT_TRUE(S.DecodeBytes());
    EXPECT_EQ(S.DayRecords().size(), 365u);
    EXPECT_EQ(StatusText(), QStringLiteral("365 records added"));
}
