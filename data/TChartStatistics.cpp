/*
 * Turns the chart's readings into bars, axis setups, footer lines and hover texts for a range of
 * whole days. ComputeChartStatistics first walks all readings to find their overlap with the
 * range. It then looks up each day of that overlap, summing the falls in litres and their cost and
 * building one point per reading. FooterLines and PointTipText only format what that walk
 * produced. Day ranges come either from picker values through WholeDay or from SpanOfReadings, and
 * rounding is half-even throughout.
 */
#include "data/TChartStatistics.h"

#include "app/TNumberText.h"
#include "data/TChartReadings.h"
#include "data/TValueFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Readings this warm are not real room temperatures.
constexpr double WarmestPlausibleC = 60;

// Adding 0.0 turns a -0.0 result into +0.0, so a tiny negative value prints as 0 and not as -0.
double RoundTo2(double Value) {
    return RoundHalfEven(Value * 100) / 100 + 0.0;
}

// Half-even rounding sends 40000.5 to 40000 and 40001.5 to 40002; NaN or infinity becomes day 0,
// and the clamp keeps the cast to qint64 in range.
qint64 WholeDay(TDateTime Value) {
    const double Day = RoundHalfEven(Value);
    // Picker values are real dates; anything else is clamped rather than overflowed.
    constexpr double Limit = 1e9;
    return static_cast<qint64>(std::clamp(std::isfinite(Day) ? Day : 0.0, -Limit, Limit));
}

} // namespace

TDayRange DayRangeFromPickers(TDateTime Start, TDateTime End) {
    if (End >= Start)
        return {WholeDay(Start), WholeDay(End)};
    return {WholeDay(End), WholeDay(Start)};
}

std::optional<TDayRange> SpanOfReadings(const TChartReadings& Readings) {
    double First = 0;
    double Last = 0;
    Readings.ForEach([&](const TTolvikDayRecord& R) {
        // Such readings are left out of both ends of the span.
        if (R.TempC > WarmestPlausibleC)
            return;
        if (R.ReadingDate < First || First == 0)
            First = R.ReadingDate;
        if (R.ReadingDate > Last || Last == 0)
            Last = R.ReadingDate;
    });
    // Gives nothing when there are no readings, or when every reading was too warm.
    if (First > 0 && Last > 0)
        return TDayRange{WholeDay(First), WholeDay(Last)};
    return std::nullopt;
}

QString SpanText(const TDayRange& Span, const QLocale& Locale) {
    const QString Pattern = QStringLiteral("d mmmm yyyy");
    return QStringLiteral("Data available for ") +
           FormatDateTime(Pattern, static_cast<TDateTime>(Span.First), Locale) + QStringLiteral(" to ") +
           FormatDateTime(Pattern, static_cast<TDateTime>(Span.Last), Locale);
}

// The value and CO2 views use automatic bounds; the litres view is fixed from 0 to the tank
// volume, with a negative volume treated as 0.
TLeftAxisSetup LeftAxisSetup(TChartView View, const TShownValues& Shown) {
    const QString Plain = QStringLiteral("#,##0.###");
    switch (View) {
    case TChartView::Value:
        return {QStringLiteral("Average value of oil in tank"), Shown.ShownCurrencySymbol + Plain, true, 0,
                0};
    case TChartView::Co2:
        return {QStringLiteral("CO2 (kgs)"), Plain, true, 0, 0};
    case TChartView::Litres:
        break;
    }
    return {QStringLiteral("Litres in tank"), Plain, false, 0, std::max(0.0, double(Shown.ShownTankVolume))};
}

TLeftAxisSetup InitialLeftAxis(const TShownValues& Shown) {
    return {QStringLiteral("Heating Oil"), QStringLiteral("\u00A3#,##0.###"), false, 0,
            std::max(0.0, double(Shown.ShownTankVolume))};
}

// For example, a TempSum of 41 over 2 readings gives 20.5, which rounds half-even to 20.
double TChartStatistics::AverageTemp() const {
    return Count > 0 ? RoundHalfEven(TempSum / Count) + 0.0 : 0.0;
}

QStringList TChartStatistics::FooterLines(const QString& CurrencySymbol, const QLocale& Locale) const {
    const auto First = static_cast<TDateTime>(Range.First);
    const auto Last = static_cast<TDateTime>(Range.Last);
    const QString LastText = FormatDateTime(QStringLiteral("d mmmm,yyyy"), Last, Locale);
    // When both days fall in the same year, the year is written only once, after the last day.
    const bool SameYear =
        QDateTimeFromDateTime(First).date().year() == QDateTimeFromDateTime(Last).date().year();
    const QString FirstText =
        FormatDateTime(SameYear ? QStringLiteral("d mmmm") : QStringLiteral("d mmmm,yyyy"), First, Locale);
    const QString Line1 = QStringLiteral("between ") + FirstText + QStringLiteral(" and ") + LastText;
    // Litres are rounded to whole litres, and spend and CO2 to hundredths.
    const QString Line2 = QStringLiteral("Estimated Litres used: ") +
                          GeneralFloatText(RoundHalfEven(Used) + 0.0, Locale) + QStringLiteral(", Spend: ") +
                          CurrencySymbol + GeneralFloatText(RoundTo2(Spend), Locale) +
                          QStringLiteral(", CO2: ") + GeneralFloatText(RoundTo2(Co2()), Locale) +
                          QStringLiteral(", Avg. Room Temp: ") + GeneralFloatText(AverageTemp(), Locale) +
                          QStringLiteral("\u00B0C");
    return {Line1, Line2};
}

TChartStatistics ComputeChartStatistics(const TChartReadings& Readings, const TDayRange& Range,
                                        TChartView View, const TShownValues& Shown) {
    TChartStatistics S;
    S.Range = Range;
    S.View = View;
    S.ValuePrice = Shown.ShownFuelCost;
    // Days outside the stored readings have none, so the walk needs only their overlap.
    qint64 Lowest = std::numeric_limits<qint64>::max();
    // With no readings at all, Lowest stays at the maximum and Highest at the minimum, so From
    // exceeds To and the loop does not run. For example, a range of 100 to 200 over readings on
    // days 150 to 400 walks only days 150 to 200.
    qint64 Highest = std::numeric_limits<qint64>::min();
    Readings.ForEach([&](const TTolvikDayRecord& R) {
        const qint64 Day = WholeDay(R.ReadingDate);
        Lowest = std::min(Lowest, Day);
        Highest = std::max(Highest, Day);
    });
    const qint64 From = std::max(Range.First, Lowest);
    const qint64 To = std::min(Range.Last, Highest);
    if (From <= To)
        S.Points.reserve(static_cast<size_t>(To - From + 1));

    bool HasPrevious = false;
    double Previous = 0;
    for (qint64 Day = From; Day <= To; ++Day) {
        const TTolvikDayRecord* R = Readings.Find(Day);
        if (!R)
            continue;
        // The first reading of the range is remembered too, so its fall to the second counts.
        double Fall = 0;
        // Only falls count; a rise such as a delivery just becomes the new Previous. For example,
        // 800, 780, 1200 and 1150 litres give a Used of 20 + 50 = 70. A fall of 20 litres at a
        // price of 65 hundredths adds 13 to Spend.
        if (HasPrevious && Previous > 0 && Previous > R->Litres) {
            Fall = Previous - R->Litres;
            S.Used += Fall;
            S.Spend += Fall * R->FuelPrice / 100;
        }
        Previous = R->Litres;
        HasPrevious = true;

        TChartPoint P{Day, R->Litres, R->TempC, R->Litres, R->FuelPrice};
        if (View == TChartView::Value)
            P.Value = RoundHalfEven(Shown.ShownFuelCost * R->Litres / 100) + 0.0;
        else if (View == TChartView::Co2)
            P.Value = RoundTo2(Co2PerLitre * Fall); // each bar the CO2 of its own fall
        S.Points.push_back(P);
        S.TempSum += R->TempC;
        ++S.Count;
    }
    return S;
}

QString ChartViewName(TChartView View) {
    switch (View) {
    case TChartView::Value:
        return QStringLiteral("value");
    case TChartView::Co2:
        return QStringLiteral("co2");
    case TChartView::Litres:
        break;
    }
    return QStringLiteral("litres");
}

std::optional<TChartView> ChartViewFromName(const QString& Name) {
    // The match is exact and case-sensitive, so "Litres" gives nothing.
    for (const TChartView V : {TChartView::Litres, TChartView::Value, TChartView::Co2})
        if (Name == ChartViewName(V))
            return V;
    return std::nullopt;
}

QString PointTipText(const TChartPoint& Point, TChartView View, const QString& CurrencySymbol,
                     double ValuePrice, const QLocale& Locale) {
    const QString Plain = QStringLiteral("#,##0.###");
    // Both prices are in hundredths: 65 shows as 0.65 per litre after the currency symbol.
    const auto Price = [&](double Hundredths) {
        return FormatValue(CurrencySymbol + QStringLiteral("#,##0.00"), Hundredths / 100.0, Locale) +
               QStringLiteral(" per litre");
    };
    QStringList Lines;
    Lines << FormatDateTime(QStringLiteral("dddd, d mmmm yyyy"), static_cast<TDateTime>(Point.Day), Locale);
    Lines << QStringLiteral("Oil: ") + FormatValue(QStringLiteral("#,##0"), Point.Litres, Locale) +
                 QStringLiteral(" litres");
    if (View == TChartView::Value)
        Lines << QStringLiteral("Value: ") + FormatValue(CurrencySymbol + Plain, Point.Value, Locale) +
                     QStringLiteral(" at ") + Price(ValuePrice);
    else if (View == TChartView::Co2)
        Lines << QStringLiteral("CO2: ") + FormatValue(Plain, Point.Value, Locale) + QStringLiteral(" kg");
    Lines << QStringLiteral("Room temperature: ") + GeneralFloatText(Point.TempC, Locale) +
                 QStringLiteral("\u00B0C");
    Lines << QStringLiteral("Fuel price: ") + Price(Point.FuelPrice);
    return Lines.join(u'\n');
}
