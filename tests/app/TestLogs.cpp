/*
 * Checks the two kinds of line log and the program-wide ones. Status lines are stamped from a
 * fixed clock with day name, hour and minute. A repeat that differs only in letter case is dropped
 * within the same minute, and only the newest 101 lines are kept. Debug lines are kept as given,
 * up to 301. TLineLogBatch holds back Changed until the outermost batch ends, and sends it only if
 * a line was added.
 */
#include "support/TTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Monday 4 January 2010.
QDateTime Monday(int Hour, int Minute) {
    // The seconds never show in a stamp: 9:05:30 is written as 9:05.
    return QDateTime(QDate(2010, 1, 4), QTime(Hour, Minute, 30));
}

class StatusLogTest : public ::testing::Test {
protected:
    TFixedClock Clock{Monday(9, 5)};
    TStatusLog Log;
};

TEST_F(StatusLogTest, StampsWithDayNameHourWithoutZeroAndTwoDigitMinutes) {
    Log.AddStatusLine(QStringLiteral("No data downloaded"));
    // An empty line still gets its stamp, colon and space.
    Clock.Set(Monday(17, 0));
    Log.AddStatusLine(QString());
    EXPECT_EQ(Log.Lines(), QStringList({QStringLiteral("Monday 9:05: No data downloaded"),
                                        QStringLiteral("Monday 17:00: ")}));
}

TEST_F(StatusLogTest, DropsLineEqualIgnoringCaseWithinTheSameMinuteOnly) {
    Log.AddStatusLine(QStringLiteral("Downloading"));
    Log.AddStatusLine(QStringLiteral("downloading"));
    EXPECT_EQ(Log.Lines().size(), 1);
    // A minute later the same text counts as new.
    Clock.Set(Monday(9, 6));
    Log.AddStatusLine(QStringLiteral("Downloading"));
    EXPECT_EQ(Log.Lines().size(), 2);
}

TEST_F(StatusLogTest, KeepsAtMost101LinesAndTheNewestOnes) {
    int Changes = 0;
    QObject::connect(&Log, &TLineLog::Changed, [&] { ++Changes; });
    for (int I = 0; I < 250; ++I)
        Log.AddStatusLine(QString::number(I));
    EXPECT_EQ(Log.Lines().size(), 101);
    EXPECT_EQ(Log.Lines().first(), QStringLiteral("Monday 9:05: 149"));
    EXPECT_EQ(Log.LastLine(), QStringLiteral("Monday 9:05: 249"));
    // Every add signals, including those that push an old line out.
    EXPECT_EQ(Changes, 250);
}

TEST_F(StatusLogTest, ABatchSignalsOnceAtItsEndAndOnlyWhenSomethingChanged) {
    int Changes = 0;
    QObject::connect(&Log, &TLineLog::Changed, [&] { ++Changes; });
    {
        TLineLogBatch Outer(Log);
        {
            TLineLogBatch Inner(Log);
            for (int I = 0; I < 150; ++I)
                Log.AddStatusLine(QString::number(I));
        }
        // Closing the inner batch sends nothing while the outer one is still open.
        EXPECT_EQ(Changes, 0);
        EXPECT_EQ(Log.Lines().size(), 101); // the lines themselves are there at once
    }
    EXPECT_EQ(Changes, 1);
    {
        TLineLogBatch Quiet(Log);
        Log.AddStatusLine(QStringLiteral("149")); // held already: no change
    }
    EXPECT_EQ(Changes, 1);
}

TEST(DebugLogTest, KeepsEqualLinesAndAtMost301AfterAdd) {
    TDebugLog Log;
    Log.AddDebug(QStringLiteral("0"));
    Log.AddDebug(QStringLiteral("0"));
    Log.AddDebug(QString());
    EXPECT_EQ(Log.Lines(), QStringList({QStringLiteral("0"), QStringLiteral("0"), QString()}));
    for (int I = 0; I < 1000; ++I)
        Log.AddDebug(QString::number(I));
    EXPECT_EQ(Log.Lines().size(), 301);
    EXPECT_EQ(Log.LastLine(), QStringLiteral("999"));
    Log.AppendUnbounded(QStringLiteral("head1=83"));
    EXPECT_EQ(Log.Lines().size(), 302);
    Log.AddDebug(QStringLiteral("next"));
    EXPECT_EQ(Log.Lines().size(), 301);
}

TEST(ProgramLogsTest, FreeFunctionsWriteTheProgramLogs) {
    TCleanLogs Clean;
    TFixedClock Clock(Monday(9, 5));
    AddStatusLine(QStringLiteral("x"));
    AddDebug(QStringLiteral("y"));
    EXPECT_EQ(StatusLog().LastLine(), QStringLiteral("Monday 9:05: x"));
    EXPECT_EQ(DebugLog().LastLine(), QStringLiteral("y"));
}

} // namespace
