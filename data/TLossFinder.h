#pragma once

#include "data/TDailyUse.h"
#include "data/TForecast.h"

#include <functional>
#include <optional>
#include <vector>

// Finds losses in the daily use: a sudden loss is a fall between close readings far
// beyond the days around it and not given back by the next readings (a sensor glitch
// is); a steady loss is use above what the weather explains for two weeks or more,
// against the household's own level in the months around it.
class TLossFinder {
public:
    explicit TLossFinder(const TDailyUse& Use) : FUse(Use) {}

    std::vector<TLossAlert> SuddenLosses() const;
    // Explained gives a day's expected use, nothing for a day it cannot tell.
    std::vector<TLossAlert> SteadyLosses(const std::function<std::optional<double>(int)>& Explained) const;

private:
    // The use a day of the steps around step I (not I itself), per day, in their median.
    double LocalRate(size_t I) const;
    bool GivenBack(size_t I) const;
    // Each day's use beyond what Explained gives, less its level in the months around.
    std::vector<std::optional<double>>
    Excess(const std::function<std::optional<double>(int)>& Explained) const;

    const TDailyUse& FUse;
};
