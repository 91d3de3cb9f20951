#pragma once

#include <algorithm>

// Bounds of a chart axis: automatic, or fixed from Minimum to Maximum. A fixed maximum
// below the minimum (a tank volume from settings bytes that failed validation) is held
// at the minimum, so one bad download cannot stop the others from being shown.
struct TAxisBounds {
    bool Automatic = true;
    double Minimum = 0;
    double Maximum = 0;

    void SetFixed(double Low, double High) {
        Automatic = false;
        Minimum = Low;
        Maximum = std::max(Low, High);
    }
};
