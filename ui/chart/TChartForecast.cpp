/*
 * Turns a run-out forecast into chart units. Dates become day numbers through the calendar
 * conversion, and optional dates that are absent or invalid become empty. ChartForecastOf starts
 * the line at the outlook's last reading, and DrawnRange then stretches a picked range out to the
 * forecast's last day. ForecastDayAt finds the day under the pointer by binary search over the
 * date-ordered days, and ForecastTipText words that day for the tooltip.
 */
#include "ui/chart/TChartForecast.h"

#include "app/TDateTimeText.h"
#include "data/TOutlook.h"

#include <algorithm>
#include <cmath>

namespace {

qint64 DayNumber(const QDate& Date) {
    return static_cast<qint64>(DateTimeFromCalendar(Date));
}

// An absent or invalid date gives no day, so the matching mark is left off the chart.
std::optional<qint64> DayNumber(const std::optional<QDate>& Date) {
    if (!Date || !Date->isValid())
        return std::nullopt;
    return DayNumber(*Date);
}

} // namespace

qint64 TChartForecast::LastDay() const {
    // Starts from the last forecast day, or from StartDay when there are none, then takes any
    // later marked day; for example, days ending at 100 with EmptyDay 104 give 104.
    qint64 Last = Days.empty() ? StartDay : Days.back().Day;
    for (const std::optional<qint64>& Marked : {EmptyDay, LatestEmptyDay, ReorderDay})
        if (Marked)
            Last = std::max(Last, *Marked);
    return Last;
}

TChartForecast ChartForecastFrom(const TForecast& Forecast, qint64 StartDay, double StartLitres,
                                 double ReserveLitres) {
    TChartForecast Chart;
    // Without expected days the result stays default, so IsEmpty holds and every marked day stays
    // empty too.
    if (Forecast.Expected.empty())
        return Chart;
    Chart.StartDay = StartDay;
    Chart.StartLitres = StartLitres;
    Chart.Days.reserve(Forecast.Expected.size());
    for (const TForecastDay& Day : Forecast.Expected)
        Chart.Days.push_back(
            {DayNumber(Day.Date), Day.Litres, std::min(Day.Low, Day.High), std::max(Day.Low, Day.High)});
    // A reserve of zero or below is left unset and draws no reserve line.
    if (ReserveLitres > 0)
        Chart.ReserveLitres = ReserveLitres;
    Chart.ReorderDay = DayNumber(Forecast.ReorderDate);
    Chart.EmptyDay = DayNumber(Forecast.EmptyDate);
    Chart.LatestEmptyDay = DayNumber(Forecast.EmptyLatest);
    return Chart;
}

TChartForecast ChartForecastOf(const TOutlook& Outlook) {
    if (!Outlook.HasReadings())
        return {};
    const TOutlookReading& Last = Outlook.LastReading();
    return ChartForecastFrom(Outlook.Forecast(), DayNumber(Last.Date), Last.Litres, Outlook.ReserveLitres());
}

QList<QDate> AlertDates(const std::vector<TLossAlert>& Alerts) {
    QList<QDate> Dates;
    for (const TLossAlert& Alert : Alerts)
        Dates << Alert.Date;
    return Dates;
}

std::vector<qint64> DayNumbers(const QList<QDate>& Dates) {
    std::vector<qint64> Days;
    Days.reserve(static_cast<size_t>(Dates.size()));
    for (const QDate& Date : Dates)
        Days.push_back(DayNumber(Date));
    return Days;
}

TDayRange DrawnRange(const TDayRange& Picked, const TChartForecast& Forecast, bool Shown) {
    // The range is extended only when its end reaches the forecast's start; a picked range that
    // ends before the last reading is drawn as picked. The max means the end only ever grows and
    // never shrinks.
    if (!Shown || Forecast.IsEmpty() || Picked.Last < Forecast.StartDay)
        return Picked;
    return {Picked.First, std::max(Picked.Last, Forecast.LastDay())};
}

const TChartForecastDay* ForecastDayAt(const TChartForecast& Forecast, qint64 Day) {
    // lower_bound needs Days in ascending order. It finds the first day not before Day, and
    // anything but an exact match gives null.
    const auto Found = std::lower_bound(Forecast.Days.begin(), Forecast.Days.end(), Day,
                                        [](const TChartForecastDay& F, qint64 D) { return F.Day < D; });
    return Found == Forecast.Days.end() || Found->Day != Day ? nullptr : &*Found;
}

QString ForecastTipText(const TChartForecastDay& Day, const QLocale& Locale) {
    const QString Date =
        Locale.toString(DateFromDateTime(static_cast<TDateTime>(Day.Day)), QStringLiteral("d MMMM yyyy"));
    QString Text = QStringLiteral("Expected %1: %2 litres").arg(Date).arg(std::lround(Day.Litres));
    // The range is added only when its rounded ends differ; for example, 399.6 and 400.4 both
    // round to 400, so no range is shown.
    if (std::lround(Day.Low) != std::lround(Day.High))
        Text += QStringLiteral(" (%1 to %2)").arg(std::lround(Day.Low)).arg(std::lround(Day.High));
    return Text;
}
