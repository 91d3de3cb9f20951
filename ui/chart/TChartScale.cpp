/*
 * Builds the chart's scales: a linear value-to-pixel mapping, round value steps and the axis
 * bounds built on them, and the day numbers where date labels go. DateTicks turns MinSpacing into
 * a minimum gap in days and takes the first day or month step that reaches it, handing off to
 * DayStepTicks or MonthStepTicks.
 */
#include "ui/chart/TChartScale.h"

#include <QDate>
#include <algorithm>
#include <cmath>

// With equal bounds the factor is 0, so every value maps to PixelAtMinimum and FromPixel returns
// Minimum instead of dividing by zero.
TLinearScale::TLinearScale(double Minimum, double Maximum, double PixelAtMinimum, double PixelAtMaximum)
    : FMinimum(Minimum), FMaximum(Maximum), FPixel0(PixelAtMinimum),
      FFactor(Maximum == Minimum ? 0 : (PixelAtMaximum - PixelAtMinimum) / (Maximum - Minimum)) {}

std::vector<double> TValueAxis::Ticks() const {
    std::vector<double> Result;
    if (!(Step > 0) || !std::isfinite(Minimum) || !std::isfinite(Maximum))
        return Result;
    // The 1e-9 tolerances keep ticks on the bounds despite division rounding; a tick within that
    // tolerance of zero is written as 0, and at most 1000 ticks are made.
    const double First = std::ceil(Minimum / Step - 1e-9) * Step;
    for (double V = First; V <= Maximum + Step * 1e-9 && Result.size() < 1000; V += Step)
        Result.push_back(std::fabs(V) < Step * 1e-9 ? 0.0 : V);
    return Result;
}

double RoundStep(double Span, int MaxTicks) {
    if (!(Span > 0) || !std::isfinite(Span))
        return 1;
    // Example: Span 730 with MaxTicks 5 gives Raw 146 and Power 100; 100 is too small, so the step
    // is 200.
    const double Raw = Span / std::max(1, MaxTicks);
    const double Power = std::pow(10.0, std::floor(std::log10(Raw)));
    for (const double M : {1.0, 2.0, 5.0, 10.0})
        if (M * Power >= Raw * (1 - 1e-12))
            return M * Power;
    return 10 * Power;
}

TValueAxis FixedValueAxis(double Minimum, double Maximum, int MaxTicks) {
    if (!std::isfinite(Minimum))
        Minimum = 0;
    if (!std::isfinite(Maximum) || Maximum <= Minimum)
        Maximum = Minimum + 1;
    return {Minimum, Maximum, RoundStep(Maximum - Minimum, MaxTicks)};
}

TValueAxis AutomaticValueAxis(double Lowest, double Highest, int MaxTicks) {
    double Low = std::min(0.0, std::isfinite(Lowest) ? Lowest : 0.0);
    double High = std::max(0.0, std::isfinite(Highest) ? Highest : 0.0);
    if (High <= Low)
        High = Low + 1;
    const double Step = RoundStep(High - Low, MaxTicks);
    // Example: Lowest -3, Highest 47, MaxTicks 5 gives step 10 and bounds widened to -10 and 50.
    Low = std::floor(Low / Step + 1e-9) * Step;
    High = std::ceil(High / Step - 1e-9) * Step;
    if (High <= Low)
        High = Low + Step;
    return {Low + 0.0, High, Step};
}

namespace {

QDate DateOfDay(qint64 Day) {
    return QDate(1899, 12, 30).addDays(Day);
}
qint64 DayOfDate(const QDate& Date) {
    return QDate(1899, 12, 30).daysTo(Date);
}

// Every Step days: weekly steps fall on Mondays, shorter ones count from the first day.
std::vector<qint64> DayStepTicks(qint64 FirstDay, qint64 LastDay, int Step) {
    std::vector<qint64> Result;
    qint64 Day = FirstDay;
    // Weekly steps move forward to the first Monday, so the first tick can fall up to six days
    // after FirstDay.
    if (Step >= 7)
        while (DateOfDay(Day).dayOfWeek() != Qt::Monday)
            ++Day;
    for (; Day <= LastDay; Day += Step)
        Result.push_back(Day);
    return Result;
}

// The first of every Months months, counted from a round month (or year) before FirstDay.
std::vector<qint64> MonthStepTicks(qint64 FirstDay, qint64 LastDay, int Months) {
    std::vector<qint64> Result;
    const QDate First = DateOfDay(FirstDay);
    QDate D(First.year(), First.month(), 1);
    if (Months >= 12)
        D = QDate(std::max(1, First.year() - First.year() % (Months / 12)), 1, 1);
    else
        D = D.addMonths(-((D.month() - 1) % Months));
    for (; D.isValid() && DayOfDate(D) <= LastDay; D = D.addMonths(Months))
        if (DayOfDate(D) >= FirstDay)
            Result.push_back(DayOfDate(D));
    return Result;
}

} // namespace

std::vector<qint64> DateTicks(qint64 FirstDay, qint64 LastDay, double PixelsPerDay, double MinSpacing) {
    if (LastDay < FirstDay || !(PixelsPerDay > 0))
        return {};
    const double DaysApart = MinSpacing / PixelsPerDay;
    for (const int Step : {1, 2, 7, 14})
        if (Step >= DaysApart)
            return DayStepTicks(FirstDay, LastDay, Step);
    // Months are 28 to 31 days long; the shortest gap decides.
    for (const int Months : {1, 2, 3, 6, 12, 24, 60, 120, 600, 1200, 6000, 12000, 60000}) {
        const double ShortestGap = Months < 12 ? 28.0 * Months - (Months > 1 ? 3 : 0) : 365.0 * Months / 12;
        if (ShortestGap >= DaysApart)
            return MonthStepTicks(FirstDay, LastDay, Months);
    }
    return {};
}
