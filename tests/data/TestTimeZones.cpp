/*
 * Checks that TDateTime day counts map to calendar dates and times with no regard to the local
 * clock's daylight-saving jumps. It covers conversion to and from QDateTime, FormatDateTime text,
 * and b-prefixed download file names. TTimeZoneOverride sets the local zone for the scope of each
 * test. Two tests pin single skipped local times; the third walks every day from 2008 to 2012 in
 * three zones and round-trips six times of day. Day count 40265 is 28 March 2010 and 40468 is 17
 * October 2010, as the assertions show.
 */
#include "app/TDateTimeText.h"
#include "data/TDownloadFiles.h"
#include "support/TTestSupport.h"

#include <gtest/gtest.h>

// Day counts are calendar dates: the local clock's changes must not move or lose them.
namespace {

// Zones whose clocks jump at 01:00 (London), at midnight (Sao Paulo until 2019,
// Havana), so that some local times and some midnights do not exist there.
const char* const Zones[] = {"Europe/London", "America/Sao_Paulo", "America/Havana"};

// The zone really skips this local time, so the test is not run in UTC by mistake.
bool LocalTimeIsSkipped(const QDate& Date, const QTime& Time) {
    // A local time inside a clock jump is either invalid or moved by QDateTime, so either outcome
    // counts as skipped.
    const QDateTime Local(Date, Time);
    return !Local.isValid() || Local.date() != Date || Local.time() != Time;
}

} // namespace

TEST(TimeZones, ADownloadAtTheSkippedHourKeepsItsTime) {
    TTimeZoneOverride Zone("Europe/London");
    // The assert proves the override really took effect, because 01:30 on that day does not exist
    // in London.
    ASSERT_TRUE(LocalTimeIsSkipped(QDate(2010, 3, 28), QTime(1, 30)));
    const TDateTime Time = DateFromFileName(QStringLiteral("/data/b201003280130.dat"));
    // The file name's time becomes exactly 1.5 / 24 of a day past midnight, with nothing shifted
    // by the jump.
    EXPECT_EQ(Time, 40265 + 1.5 / 24);
    // FormatDateTime uses its own codes, where mm is the month and nn the minutes, unlike Qt's MM
    // and mm further down.
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyymmddhhnn"), Time), QStringLiteral("201003280130"));
    const QDateTime Value = QDateTimeFromDateTime(Time);
    ASSERT_TRUE(Value.isValid());
    EXPECT_EQ(Value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")), QStringLiteral("2010-03-28T01:30:00"));
    EXPECT_EQ(ByteFileName(QDateTimeFromDateTime(Time)), QStringLiteral("b201003280130.dat"));
}

TEST(TimeZones, ADayWithoutAMidnightKeepsItsDate) {
    TTimeZoneOverride Zone("America/Sao_Paulo");
    // Midnight of 17 October 2010 does not exist in Sao Paulo, yet day count 40468 must still land
    // on that date.
    ASSERT_TRUE(LocalTimeIsSkipped(QDate(2010, 10, 17), QTime(0, 0)));
    EXPECT_EQ(DateFromDateTime(40468), QDate(2010, 10, 17));
    ASSERT_TRUE(QDateTimeFromDateTime(40468).isValid());
    EXPECT_EQ(QDateTimeFromDateTime(40468).toString(QStringLiteral("yyyy-MM-dd")),
              QStringLiteral("2010-10-17"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("d/m/yyyy"), 40468.0), QStringLiteral("17/10/2010"));
    EXPECT_EQ(EncodeDateTime(2010, 10, 17), 40468.0);
    EXPECT_EQ(DateFromFileName(QStringLiteral("b201010170000.dat")), 40468.0);
}

TEST(TimeZones, EveryDayRoundTripsInEveryZone) {
    const QTime Times[] = {QTime(0, 0),  QTime(0, 30), QTime(1, 30),
                           QTime(2, 30), QTime(12, 0), QTime(23, 59)};
    for (const char* Name : Zones) {
        SCOPED_TRACE(Name);
        TTimeZoneOverride Zone(Name);
        const TDateTime First = *EncodeDateTime(2008, 1, 1);
        const TDateTime Last = *EncodeDateTime(2012, 12, 31);
        int Skipped = 0;
        // Stepping by whole days from First to Last visits every calendar day of the five years.
        for (TDateTime Day = First; Day <= Last; ++Day) {
            const QDate Date = DateFromDateTime(Day);
            ASSERT_TRUE(Date.isValid()) << Day;
            ASSERT_TRUE(QDateTimeFromDateTime(Day).isValid()) << Day;
            ASSERT_EQ(DateTimeFromCalendar(Date), Day);
            ASSERT_EQ(EncodeDateTime(Date.year(), Date.month(), Date.day()), Day);
            ASSERT_EQ(FormatDateTime(QStringLiteral("yyyy-mm-dd"), Day), Date.toString(Qt::ISODate));
            for (const QTime& Time : Times) {
                Skipped += LocalTimeIsSkipped(Date, Time) ? 1 : 0;
                // Adding the time's milliseconds as a fraction of 86,400,000 gives the stamp, for
                // example 01:30 becomes Day + 0.0625.
                const TDateTime Stamp = Day + Time.msecsSinceStartOfDay() / 86400000.0;
                const QString File = ByteFileName(QDateTimeFromDateTime(Stamp));
                ASSERT_EQ(File, QStringLiteral("b") + Date.toString(QStringLiteral("yyyyMMdd")) +
                                    Time.toString(QStringLiteral("HHmm")) + QStringLiteral(".dat"));
                ASSERT_EQ(DateFromFileName(File),
                          *EncodeDateTime(Date.year(), Date.month(), Date.day(), Time.hour(), Time.minute()));
                const QDateTime Value = QDateTimeFromDateTime(Stamp);
                ASSERT_TRUE(Value.isValid()) << File.toStdString();
                // mid(1, 12) drops the leading b and keeps the twelve date and time digits.
                ASSERT_EQ(Value.toString(QStringLiteral("yyyyMMddHHmm")), File.mid(1, 12));
                // The round trip is compared exactly, so converting a QDateTime back must restore
                // the stamp without rounding drift.
                ASSERT_EQ(DateTimeFromQDateTime(Value), Stamp);
            }
        }
        // Each zone changed its clocks in these years.
        EXPECT_GT(Skipped, 0);
    }
}
