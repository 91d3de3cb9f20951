#pragma once

// Made-up households for the forecast's backtest: a climate of their own (a yearly
// cycle, weather that lingers, cold snaps, milder and harsher winters), a house that
// burns a hot-water base plus litres per degree below its own balance temperature,
// holidays, deliveries when low, and a monitor that reads to the millimetre with a few
// millimetres of noise.
#include <QDate>
#include <cstdint>
#include <vector>

struct THouseholdOptions {
    std::uint64_t Seed = 1;
    int Years = 6;            // of monitor readings
    int FutureDays = 3 * 366; // of weather and use after the last reading, for the truth
    double TheftsPerYear = 0; // 150 to 400 litres overnight
    double LeaksPerYear = 0;  // 5 to 10 litres a day for 2 to 4 weeks
    // Wilder weather: winters further apart, larger and longer-lasting swings, more snaps.
    bool Harsh = false;
};

struct TInjectedLoss {
    int Day = 0; // a theft's day; a leak's first day
    int Days = 1;
    double Litres = 0; // in all
    bool Theft = true;
};

struct THousehold {
    QDate Start;
    double TankVolume = 0;
    int HistoryDays = 0;         // days with readings, from Start
    std::vector<double> TempC;   // outdoor daily mean, history and future
    std::vector<double> Use;     // true litres used each day (losses included)
    std::vector<double> Litres;  // true litres at the end of each history day
    std::vector<double> Reading; // what the monitor read then
    std::vector<int> Downloads;  // days of the downloads (each holds the days before)
    std::vector<TInjectedLoss> Losses;
};

THousehold MakeHousehold(const THouseholdOptions& Options);
