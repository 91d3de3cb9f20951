/*
 * Tests the reminder rules and the monitor settings that store the user's reminder choices. Small
 * helpers build TReminderChoices and TReminderFacts, and Texts turns the result of DueReminders
 * into plain lines against a fixed day and a UK English locale, so the expected wording stays
 * stable. The reminder tests cover stale readings, near or passed reorder dates, switching each
 * reminder off, and alerts that show only when newer than the last seen date. The settings test
 * covers defaults, clamping, Changed signal counts, and saving to a config file while keeping its
 * other sections.
 */
#include "app/TFilePlaces.h"
#include "data/TMemIni.h"
#include "data/TMonitorSettings.h"
#include "data/TReminders.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A fixed today keeps every day difference and the year in the texts the same on every run.
// Because of it, a reorder date in January 2027 falls in another year and is written with its
// year.
const QDate Today(2026, 12, 13);
const QLocale English(QLocale::English, QLocale::UnitedKingdom);

TReminderChoices Choices(bool Stale, int StaleDays, bool Reorder, int ReorderDays, bool LossAlert) {
    TReminderChoices C;
    C.Stale = Stale;
    C.StaleDays = StaleDays;
    C.Reorder = Reorder;
    C.ReorderDays = ReorderDays;
    C.LossAlert = LossAlert;
    return C;
}

TReminderFacts Facts(std::optional<QDate> LastReading, std::optional<QDate> Reorder, double Reserve = 25,
                     std::optional<TAlertFact> Alert = std::nullopt) {
    TReminderFacts F;
    F.LastReading = LastReading;
    F.ReorderDate = Reorder;
    F.ReservePercent = Reserve;
    F.LatestAlert = Alert;
    return F;
}

// The defaults are a default TReminderChoices and a null Seen date. The first test shows these
// defaults behave like a 30-day stale period and a 7-day reorder window, the same numbers
// TMonitorSettings starts with.
QStringList Texts(const TReminderFacts& Facts, const TReminderChoices& Choices = {}, const QDate& Seen = {}) {
    QStringList Lines;
    for (const TReminder& R : DueReminders(Facts, Today, Choices, Seen, English))
        Lines << R.Text;
    return Lines;
}

TEST(Reminders, StaleHistoryAndNearReorderDate) {
    // Each case gives the last reading and the reorder date relative to Today, plus the lines
    // expected. When both reminders are due, the stale line comes before the reorder line.
    const struct {
        const char* What;
        std::optional<QDate> LastReading;
        std::optional<QDate> Reorder;
        QStringList Expected;
    } Cases[] = {
        {"fresh, reorder far", Today.addDays(-3), Today.addDays(40), {}},
        {"exactly 30 days old is not yet stale", Today.addDays(-30), std::nullopt, {}},
        {"41 days old",
         Today.addDays(-41),
         std::nullopt,
         {QStringLiteral("Your last reading is 41 days old: connect the monitor to download")}},
        {"reorder in 8 days", Today, Today.addDays(8), {}},
        {"reorder in 7 days",
         Today,
         Today.addDays(7),
         {QStringLiteral("Order oil by 20 December to keep 25 % in reserve")}},
        {"reorder next year", Today, QDate(2027, 1, 3), {}},
        {"reorder today", Today, Today, {QStringLiteral("Order oil now to keep 25 % in reserve")}},
        {"reorder passed, stale too",
         Today.addDays(-50),
         Today.addDays(-2),
         {QStringLiteral("Your last reading is 50 days old: connect the monitor to download"),
          QStringLiteral("Order oil now to keep 25 % in reserve")}},
        {"no readings", std::nullopt, std::nullopt, {}},
    };
    // Only the reminder window is crossed at the boundary. A reading exactly 30 days old gives
    // nothing, 41 days gives a line, and a reorder date 7 days ahead gives a line while 8 days
    // gives nothing. 3 January 2027 is 21 days ahead, so it stays silent with the default 7-day
    // window but appears once ReorderDays is 30.
    for (const auto& Case : Cases) {
        EXPECT_EQ(Texts(Facts(Case.LastReading, Case.Reorder)), Case.Expected) << Case.What;
    }
    // Another year is named; the reserve is the user's.
    EXPECT_EQ(Texts(Facts(Today, QDate(2027, 1, 3), 30), Choices(true, 30, true, 30, true)),
              QStringList{QStringLiteral("Order oil by 3 January 2027 to keep 30 % in reserve")});
}

TEST(Reminders, EachCanBeSwitchedOffAndAlertsOnlyWhenNew) {
    // The facts make all three reminders due at once: a reading 60 days old, a reorder date that
    // passed yesterday, and an alert dated 61 days ago. Default choices therefore give three
    // lines.
    const TReminderFacts All =
        Facts(Today.addDays(-60), Today.addDays(-1), 25,
              TAlertFact{Today.addDays(-61), QStringLiteral("Sudden loss of 120 litres")});
    EXPECT_EQ(Texts(All).size(), 3);
    // Switching off stale, reorder or the loss alert in turn each removes exactly one of the three
    // lines.
    EXPECT_EQ(Texts(All, Choices(false, 30, true, 7, true)).size(), 2);
    EXPECT_EQ(Texts(All, Choices(true, 30, false, 7, true)).size(), 2);
    EXPECT_EQ(Texts(All, Choices(true, 30, true, 7, false)).size(), 2);
    const TReminderChoices AlertsOnly = Choices(false, 30, false, 7, true);
    EXPECT_EQ(Texts(All, AlertsOnly), QStringList{QStringLiteral("Sudden loss of 120 litres")});
    // Seen already: not again; a later one is new.
    EXPECT_EQ(Texts(All, AlertsOnly, Today.addDays(-61)), QStringList());
    EXPECT_EQ(Texts(All, AlertsOnly, Today.addDays(-62)).size(), 1);
    // A longer stale period.
    EXPECT_EQ(Texts(All, Choices(true, 60, false, 7, false)), QStringList());
}

TEST(Reminders, FactsFromTheOutlook) {
    // Readings cover 21 days from 1 October 2026, with litres falling by 10 a day from 1000. The
    // last one is therefore dated 21 October.
    std::vector<TOutlookReading> Readings;
    for (int D = 0; D <= 20; ++D)
        Readings.push_back({QDate(2026, 10, 1).addDays(D), 1000 - 10.0 * D, 18, 100});
    TOutlookChoices Reserve40;
    Reserve40.ReservePercent = 40;
    const TOutlook Outlook(Readings, 2000, 1.0, Reserve40);
    // ReminderFacts copies the reorder date and the reserve percent from the outlook rather than
    // computing its own. That is why the expected values are read back from Outlook and Reserve40.
    const TReminderFacts F = ReminderFacts(Outlook);
    EXPECT_EQ(F.LastReading, QDate(2026, 10, 21));
    EXPECT_EQ(F.ReorderDate, Outlook.ReorderDate());
    EXPECT_DOUBLE_EQ(F.ReservePercent, 40);
}

class MonitorSettingsTest : public ::testing::Test {
protected:
    // Asserting the temporary directory in SetUp stops a test before it writes to a path in a
    // directory that does not exist.
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    QString Path() const { return Dir.filePath(QStringLiteral("config.ini")); }
    QTemporaryDir Dir;
};

TEST_F(MonitorSettingsTest, DefaultsRangesSignalsAndTheFile) {
    TMonitorSettings Settings;
    QSignalSpy Changed(&Settings, &TMonitorSettings::Changed);
    EXPECT_FALSE(Settings.AutoDownload());
    EXPECT_EQ(Settings.Reminders().StaleDays, 30);
    EXPECT_EQ(Settings.Reminders().ReorderDays, 7);
    // A missing file leaves the defaults in place and emits no Changed signal.
    Settings.Load(Path()); // no file: the defaults, nothing changed
    EXPECT_EQ(Changed.count(), 0);

    // The second SetAutoDownload(true) sets the same value again, so three signals come from three
    // real changes, not four calls. StaleDays 1000 is lowered to MaxDays and ReorderDays 0 is
    // raised to MinDays.
    Settings.SetAutoDownload(true);
    Settings.SetAutoDownload(true);
    Settings.SetReminders(Choices(false, 1000, true, 0, true));
    Settings.SetAlertSeen(QDate(2026, 1, 2));
    EXPECT_EQ(Changed.count(), 3);
    EXPECT_EQ(Settings.Reminders().StaleDays, TMonitorSettings::MaxDays);
    EXPECT_EQ(Settings.Reminders().ReorderDays, TMonitorSettings::MinDays);

    // The file is first written with an Outlook section. Reading ReservePercent back as 30 after
    // Save shows that saving the monitor settings keeps keys it does not own.
    TMemIni Other;
    Other.WriteInteger(QStringLiteral("Outlook"), QStringLiteral("ReservePercent"), 30);
    ASSERT_TRUE(WriteIniFile(Other, Path()));
    ASSERT_TRUE(Settings.Save(TKeptFile(Path())));
    EXPECT_EQ(ReadIniFile(Path()).ReadInteger(QStringLiteral("Outlook"), QStringLiteral("ReservePercent"), 0),
              30);

    // A fresh object loading the saved file emits Changed once for the whole load, not once per
    // value. It also gets back the clamped StaleDays and the seen date.
    TMonitorSettings Again;
    QSignalSpy AgainChanged(&Again, &TMonitorSettings::Changed);
    Again.Load(Path());
    EXPECT_EQ(AgainChanged.count(), 1);
    EXPECT_TRUE(Again.AutoDownload());
    EXPECT_FALSE(Again.Reminders().Stale);
    EXPECT_TRUE(Again.Reminders().Reorder);
    EXPECT_EQ(Again.Reminders().StaleDays, TMonitorSettings::MaxDays);
    EXPECT_EQ(Again.AlertSeen(), QDate(2026, 1, 2));
}

} // namespace
