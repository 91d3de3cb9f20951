/*
 * Exercises the simulated monitor without a serial line: the demo image decoded as a real
 * download, requests picked out of a byte stream, the two meanings of reply length fields,
 * injected faults counted by request, and demo download files written over a span of history.
 * Requests come from the real packet builder and replies are compared with BuildReply, so the
 * simulator and the device code are held to the same format.
 */
#include "app/TDateTimeText.h"
#include "data/TTolvikStream.h"
#include "device/TReplyBlock.h"
#include "device/TRequestPacket.h"
#include "support/TDownloadBytes.h"
#include "support/TTestSupport.h"
#include "tools/sim/TSimImage.h"
#include "tools/sim/TSimMonitor.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {
// Wraps the device's request packet for addresses Start to End as bytes; the casts narrow to the
// 16-bit values the builder takes.
QByteArray Request(int Start, int End) {
    return ToBytes(BuildRequestPacket(static_cast<std::uint16_t>(Start), static_cast<std::uint16_t>(End)));
}
} // namespace

TEST(SimulatedMonitor, DemoImageDecodesToPlausibleSeasons) {
    TCleanLogs Logs;
    const QDate Today(2026, 4, 30);
    const QByteArray Image = DemoImage(Today);
    ASSERT_EQ(Image.size(), SimImageSize);
    TTolvikStream Stream;
    Stream.ByteValues = ByteValuesOf(Image, 2047, 5000);
    Stream.DownloadTime = *EncodeDateTime(2026, 4, 30, 9, 0);
    ASSERT_TRUE(Stream.DecodeBytes());
    EXPECT_EQ(Stream.TankVolume(), 1270);
    EXPECT_EQ(Stream.CurrencySymbol(), QString::fromUtf8("£"));
    EXPECT_EQ(Stream.LiquidTypeText(), "Kero");
    EXPECT_EQ(Stream.FuelCost(0), 58);
    EXPECT_EQ(Stream.FuelCost(1), 67);

    const TDayRecords& Days = Stream.DayRecords();
    ASSERT_EQ(Days.size(), size_t(SimDemoDays));
    int Refills = 0;
    std::map<int, std::pair<double, int>> UseByMonth; // litres and days
    // Each consecutive pair of days is either a refill, a rise of over 500 litres at a new price,
    // or a day's use of between 0 and 14 litres at the same price. Use days are summed per month
    // together with their count.
    for (size_t I = 0; I < Days.size(); ++I) {
        const TTolvikDayRecord& Day = *Days[I].Record;
        EXPECT_GT(Day.Litres, 15.0);
        EXPECT_LT(Day.Litres, 1200.0);
        // A room kept at 19-20 °C while heating, up to about 25 °C in summer.
        EXPECT_GE(Day.TempF, 64);
        EXPECT_LE(Day.TempF, 78);
        if (I + 1 == Days.size())
            break;
        // Days run from the most recent back; the day before is the next entry.
        const TTolvikDayRecord& Before = *Days[I + 1].Record;
        const double Change = Day.Litres - Before.Litres;
        if (Change > 500) {
            ++Refills; // at a new price
            EXPECT_NE(Day.FuelPrice, Before.FuelPrice);
        } else {
            EXPECT_LT(Change, 0.0) << "day " << Day.DayIndex;
            EXPECT_GT(Change, -14.0) << "day " << Day.DayIndex;
            EXPECT_EQ(Day.FuelPrice, Before.FuelPrice);
            auto& [Litres, Count] = UseByMonth[DateFromDateTime(Day.ReadingDate).month()];
            Litres -= Change;
            ++Count;
        }
    }
    // A year of readings holds more than one delivery.
    EXPECT_GE(Refills, 2);
    // The newest day carries the current price.
    EXPECT_EQ(Days.front().Record->FuelPrice, Stream.CurrentFuelCost());
    // Hot water only in summer, the most in winter.
    const auto Daily = [&](int Month) { return UseByMonth[Month].first / UseByMonth[Month].second; };
    EXPECT_LT(Daily(7), 2.5);
    // January must use more than three times as much as July, and use climbs from August through
    // October to December.
    EXPECT_GT(Daily(1), 3 * Daily(7));
    EXPECT_GT(Daily(12), Daily(10));
    EXPECT_GT(Daily(10), Daily(8));
}

TEST(SimulatedMonitor, AnswersEachGoodRequestWithItsRange) {
    const QByteArray Image = DemoYearImage();
    TSimMonitor Monitor(Image, {});
    // Noise, a request with a bad checksum and one split in two pieces.
    QByteArray Bad = Request(0, 500);
    // Flipping one bit makes this copy fail its check, so only the good copy after it is answered.
    Bad[14] = static_cast<char>(Bad[14] ^ 1);
    const QByteArray Split = Request(1500, 2000);
    QList<TSimAnswer> Answers =
        Monitor.Receive(QByteArray("SIxx\x01") + Bad + Request(0, 500) + Split.left(6));
    ASSERT_EQ(Answers.size(), 1);
    // The reply data is the half-open range, so Start 0 and End 500 give the first 500 bytes.
    EXPECT_EQ(Answers[0].Bytes, BuildReply(0, 500, Image.left(500)));
    // The rest of Split completes the buffered request, so this call gives two answers; the range
    // 2000 to 2047 gives 47 bytes.
    Answers = Monitor.Receive(Split.mid(6) + Request(2000, 2047));
    ASSERT_EQ(Answers.size(), 2);
    EXPECT_EQ(Answers[0].Bytes, BuildReply(1500, 2000, Image.mid(1500, 500)));
    EXPECT_EQ(Answers[1].Bytes, BuildReply(2000, 2047, Image.mid(2000, 47)));
    // Only well-formed requests are counted: three, not the damaged one.
    EXPECT_EQ(Monitor.Requests(), 3);
}

TEST(SimulatedMonitor, CanCountOnlyTheDataInItsLengths) {
    const QByteArray Image = DemoYearImage();
    TSimMonitor Monitor(Image, {}, TReplyLength::DataOnly);
    const QList<TSimAnswer> Answers = Monitor.Receive(Request(2000, 2047));
    ASSERT_EQ(Answers.size(), 1);
    EXPECT_EQ(Answers[0].Bytes, BuildReply(2000, 2047, Image.mid(2000, 47), TReplyLength::DataOnly));
    // With data-only lengths, the byte at index 3 holds the data count, 47.
    EXPECT_EQ(Answers[0].Bytes.at(3), 47);
}

TEST(SimulatedMonitor, InjectedFaults) {
    const QByteArray Image = DemoYearImage();
    const QByteArray Good = BuildReply(0, 500, Image.left(500));
    TSimFaults Faults;
    // Each fault starts at the request numbered At, counting from 1, and lasts Times requests. So
    // request 1 is clean, 2 is damaged, 3 and 4 are dropped, 5 gets noise and 6 hangs up.
    Faults.Damage = {2, 1};
    Faults.Drop = {3, 2};
    Faults.Noise = {5, 1};
    Faults.HangUpAt = 6;
    TSimMonitor Monitor(Image, Faults);
    const auto Once = [&] { return Monitor.Receive(Request(0, 500)); };
    EXPECT_EQ(Once().value(0).Bytes, Good);
    const QList<TSimAnswer> Damaged = Once();
    ASSERT_EQ(Damaged.size(), 1);
    // Damage keeps the reply's length but breaks its check.
    EXPECT_EQ(Damaged[0].Bytes.size(), Good.size());
    EXPECT_NE(CheckReply(Damaged[0].Bytes, 0).Problem, TReplyProblem::None);
    EXPECT_TRUE(Once().isEmpty());
    EXPECT_TRUE(Once().isEmpty());
    EXPECT_EQ(Once().value(0).Bytes, TSimMonitor::NoiseBytes() + Good);
    const QList<TSimAnswer> HangUp = Once();
    ASSERT_EQ(HangUp.size(), 1);
    EXPECT_TRUE(HangUp[0].HangUpAfter);
    // The hang-up sends half the good reply, then sets HangUpAfter.
    EXPECT_EQ(HangUp[0].Bytes, Good.left(Good.size() / 2));

    TSimFaults Quiet;
    Quiet.Silent = true;
    TSimMonitor Silent(Image, Quiet);
    // A silent monitor does not answer even the first request.
    EXPECT_TRUE(Silent.Receive(Request(0, 500)).isEmpty());
}

TEST(SimulatedMonitor, ImageFromAByteFile) {
    // A missing file gives no image.
    EXPECT_FALSE(ImageFromByteFile("/nonexistent/b202601051430.dat").has_value());
}

TEST(SimulatedMonitor, DemoDownloadsCoverTwoWintersAndAgreeOnEveryCommonDay) {
    TCleanLogs Logs;
    TRecordingMessageSink Messages;
    QTemporaryDir Dir;
    const QDateTime Now(QDate(2026, 12, 11), QTime(10, 0));
    // Writes the demo byte files into a new data folder and returns their paths, with the newest
    // one last.
    const auto Written = WriteDemoDownloads(Dir.filePath(QStringLiteral("data")), Now);
    ASSERT_TRUE(Written.has_value());
    // Every six weeks over the simulated history, the newest four weeks before now.
    ASSERT_GE(Written->size(), 17);
    EXPECT_TRUE(Written->back().endsWith(QStringLiteral("b202611131000.dat")));
    EXPECT_TRUE(Written->at(Written->size() - 2).endsWith(QStringLiteral("b202610021000.dat")));

    // Every download agrees with the monitor as it is today on the days both hold, and
    // together they hold the readings of at least two winters.
    TTolvikStream Today;
    Today.ByteValues = ByteValuesOf(DemoImage(Now.date()));
    Today.DownloadTime = DateTimeFromQDateTime(Now);
    ASSERT_TRUE(Today.DecodeBytes());
    // Today's readings keyed by their date value, so the same day can be found in each older
    // download.
    std::map<double, const TTolvikDayRecord*> ByDate;
    for (const auto& Entry : Today.DayRecords())
        ByDate[Entry.Record->ReadingDate] = Entry.Record.get();
    std::set<int> Winters; // the years of the Januaries held
    double Common = 0;
    for (const QString& Path : *Written) {
        TTolvikStream Earlier;
        ASSERT_TRUE(Earlier.LoadByteFile(Path));
        ASSERT_FALSE(Earlier.DayRecords().empty()) << Path.toStdString();
        // Each download's current price is the one on its newest day.
        EXPECT_EQ(Earlier.CurrentFuelCost(), Earlier.DayRecords().front().Record->FuelPrice);
        for (const auto& Entry : Earlier.DayRecords()) {
            const QDate Date = DateFromDateTime(Entry.Record->ReadingDate);
            if (Date.month() == 1)
                Winters.insert(Date.year());
            const auto Same = ByDate.find(Entry.Record->ReadingDate);
            if (Same == ByDate.end())
                continue;
            ++Common;
            // A shared day must hold the same level and temperature in both, so all downloads
            // belong to one continuous history.
            EXPECT_EQ(Same->second->Level, Entry.Record->Level);
            EXPECT_EQ(Same->second->TempF, Entry.Record->TempF);
        }
    }
    // Common counts the shared days over all downloads, more than 1000 in total.
    EXPECT_GT(Common, 1000);
    EXPECT_EQ(Winters, (std::set<int>{2025, 2026}));
    // Nothing was reported to the message sink while the files were written or loaded.
    EXPECT_TRUE(Messages.Messages.isEmpty());
}
