#pragma once

#include "data/TOutlookReadings.h"

#include <QDate>
#include <vector>

// Made-up histories for the outlook: one reading a day from Start unless a step says
// otherwise.
struct TStep {
    int Days = 1;      // after the previous reading
    double Change = 0; // litres, negative for use
};

inline std::vector<TOutlookReading> History(const QDate& Start, double Litres,
                                            const std::vector<TStep>& Steps, int FuelPrice = 50) {
    std::vector<TOutlookReading> R{{Start, Litres, 18.0, FuelPrice}};
    for (const TStep& S : Steps)
        R.push_back({R.back().Date.addDays(S.Days), R.back().Litres + S.Change, 18.0, FuelPrice});
    return R;
}

// Count daily readings that each fall by Use litres.
inline std::vector<TStep> SteadyFall(int Count, double Use) {
    return std::vector<TStep>(Count, TStep{1, -Use});
}

inline std::vector<TStep> operator+(std::vector<TStep> A, const std::vector<TStep>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}
