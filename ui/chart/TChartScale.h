#pragma once

#include <QtGlobal>
#include <vector>

// Maps values in natural units to pixels along one direction.
class TLinearScale {
public:
    TLinearScale() = default;
    TLinearScale(double Minimum, double Maximum, double PixelAtMinimum, double PixelAtMaximum);
    double ToPixel(double Value) const { return FPixel0 + (Value - FMinimum) * FFactor; }
    double FromPixel(double Pixel) const {
        return FFactor == 0 ? FMinimum : FMinimum + (Pixel - FPixel0) / FFactor;
    }
    double Minimum() const { return FMinimum; }
    double Maximum() const { return FMaximum; }
    double PixelsPerUnit() const { return FFactor; }

private:
    double FMinimum = 0;
    double FMaximum = 1;
    double FPixel0 = 0;
    double FFactor = 1;
};

// A value axis's bounds and the round values its ticks stand at.
struct TValueAxis {
    double Minimum = 0;
    double Maximum = 1;
    double Step = 1;
    std::vector<double> Ticks() const;
};

// A round step (1, 2 or 5 times a power of ten) giving at most about MaxTicks intervals.
double RoundStep(double Span, int MaxTicks);
// Fixed bounds with round ticks inside them; an empty span becomes 0..1 above the minimum.
TValueAxis FixedValueAxis(double Minimum, double Maximum, int MaxTicks);
// Bounds that hold every value and 0 (bars stand on 0), widened to round steps.
TValueAxis AutomaticValueAxis(double Lowest, double Highest, int MaxTicks);

// Where the date axis writes its labels: every day, every few days, on the first of
// every month or few months, or on New Year's days; the step is the smallest whose
// labels are at least MinSpacing pixels apart.
std::vector<qint64> DateTicks(qint64 FirstDay, qint64 LastDay, double PixelsPerDay, double MinSpacing);
