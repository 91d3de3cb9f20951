/*
 * Builds the forecast and the loss alerts from the readings. Sudden losses are found first and
 * their days forgotten in the daily use, before the degree-day model and the seasonal profile are
 * built from it. Steady losses are searched for only with a fitted degree-day model. The forecast
 * comes from the degree-day model when it gives an expected use, else from the seasonal profile,
 * else from the recent rate. The first two go through TForecastRange, the third through Recent.
 */
#include "data/TForecaster.h"

#include "data/TDailyUse.h"
#include "data/TDegreeDayModel.h"
#include "data/TForecastRange.h"
#include "data/TLossFinder.h"
#include "data/TSeasonalProfile.h"

#include <algorithm>

namespace {

constexpr int WeekDays = 7;
constexpr int MinimumWeekDays = 4;

QString WintersBasis(int Years) {
    return Years == 1 ? QStringLiteral("from your last winter")
                      : QStringLiteral("from your last %1 winters").arg(Years);
}

} // namespace

TForecaster::TForecaster(const TForecastInput& Input) {
    const std::vector<TOutlookReading>& Readings = *Input.Readings;
    TDailyUse Use(Readings, Input.DeliveryThreshold);
    const TLossFinder Finder(Use);
    FAlerts = Finder.SuddenLosses();
    for (const TLossAlert& A : FAlerts)
        Use.Forget(Use.DayOf(A.Date), Use.DayOf(A.Date));

    // Readings must hold at least one reading, since back() is read here.
    const QDate Last = Readings.back().Date;
    const double Litres = Readings.back().Litres;
    std::optional<TDegreeDayModel> DegreeDays;
    if (Input.Outdoor)
        DegreeDays.emplace(Use, *Input.Outdoor);
    if (DegreeDays && DegreeDays->Fitted()) {
        std::vector<TLossAlert> Steady =
            Finder.SteadyLosses([&](int Day) { return DegreeDays->Explained(Day); });
        FAlerts.insert(FAlerts.end(), Steady.begin(), Steady.end());
        // Steady alerts are dated by their last day. The stable sort merges them among the sudden
        // ones by date, and on a shared date the sudden alerts stay first.
        std::stable_sort(FAlerts.begin(), FAlerts.end(),
                         [](const TLossAlert& A, const TLossAlert& B) { return A.Date < B.Date; });
    }

    const TSeasonalProfile Profile(Use);
    std::optional<TExpectedUse> Expected;
    // Expected is assigned inside the conditions, so afterwards it holds the use of the basis
    // chosen.
    if (DegreeDays && (Expected = DegreeDays->Expected(MaximumForecastDays))) {
        FForecast.Method = TForecastMethod::DegreeDays;
        FForecast.Basis = QStringLiteral("from degree days");
    } else if ((Expected = Profile.Expected(MaximumForecastDays))) {
        FForecast.Method = TForecastMethod::Seasonal;
        FForecast.Basis = WintersBasis(Profile.Years());
    } else {
        Recent(Input, Use);
        return;
    }
    TForecastRange(Last, Litres, Input.ReserveLitres, *Expected).Fill(FForecast);
}

void TForecaster::Recent(const TForecastInput& Input, const TDailyUse& Use) {
    const QDate Last = Input.Readings->back().Date;
    FForecast.Method = TForecastMethod::Recent;
    // The basis names the window's length in days, even when no dates follow.
    FForecast.Basis = QStringLiteral("from the last %1 days").arg(Input.WindowFirst.daysTo(Last));
    // Without a positive recent rate, the forecast has a method and a basis but no dates or
    // series.
    if (!Input.RecentDailyUse || *Input.RecentDailyUse <= 0)
        return;
    TExpectedUse Expected;
    Expected.Daily.assign(MaximumForecastDays, *Input.RecentDailyUse);
    // Each week of the window as a scenario: the range shows how much they differ.
    const int LastDay = Use.Count() - 1;
    // Whole weeks run back from the last day while each starts after the window's first day. A
    // week for which Mean gives nothing is left out, and negative means count as zero.
    for (int End = LastDay; End - WeekDays + 1 > Use.DayOf(Input.WindowFirst); End -= WeekDays)
        if (const std::optional<double> Week = Use.Mean(End - WeekDays + 1, End, MinimumWeekDays))
            Expected.Scenarios.emplace_back(MaximumForecastDays, std::max(0.0, *Week));
    TForecastRange(Last, Input.Readings->back().Litres, Input.ReserveLitres, Expected).Fill(FForecast);
}
