/*
 * Builds made-up households from a seed. Each gets outdoor temperatures with seasons, lingering
 * anomalies and cold snaps, daily oil use driven by them, and thefts and leaks added to that use.
 * Its tank is refilled when low, read by a coarse noisy sensor, and downloaded every few weeks
 * after its first year. One engine seeded from Options.Seed draws everything in a fixed order, so
 * the same options give the same household. Weather and use run FutureDays past the history while
 * litres and readings cover the history only.
 */
#include "TForecastHouseholds.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using TRandom = std::mt19937_64;

double Uniform(TRandom& R, double Low, double High) {
    return std::uniform_real_distribution<double>(Low, High)(R);
}

double Normal(TRandom& R, double Sigma) {
    return std::normal_distribution<double>(0.0, Sigma)(R);
}

int Between(TRandom& R, int Low, int High) {
    return std::uniform_int_distribution<int>(Low, High)(R);
}

std::vector<double> Weather(TRandom& R, const QDate& Start, int Days, bool Harsh) {
    const double Mean = Uniform(R, 6, 11);
    const double Swing = Uniform(R, 5, 9);
    const double ColdestDay = Uniform(R, 10, 35); // day of the year
    // How much of yesterday's anomaly carries into today; harsh weather lingers longer.
    const double Linger = Harsh ? Uniform(R, 0.85, 0.93) : Uniform(R, 0.7, 0.88);
    const double Sigma = Harsh ? Uniform(R, 3.0, 4.5) : Uniform(R, 2.0, 3.5);
    const double WinterSigma = Harsh ? 2.2 : 1.3;
    const double SnapsAWinter = Harsh ? 3.5 : 2;
    std::vector<double> Temp(static_cast<size_t>(Days));
    double Anomaly = 0;
    double Winter = 0; // the season's own offset, drawn each summer
    std::vector<double> Snap(static_cast<size_t>(Days), 0.0);
    for (int D = 0; D < Days; ++D) {
        const QDate Date = Start.addDays(D);
        if (Date.month() == 7 && Date.day() == 1)
            Winter = Normal(R, WinterSigma);
        // November to March is about 150 days, so a chance of SnapsAWinter/150 a day starts about
        // that many snaps a winter. Overlapping snaps add together.
        const bool Cold = Date.month() >= 11 || Date.month() <= 3;
        // A few snaps a winter: 4 to 12 days of 4 to 9 degrees colder.
        if (Cold && Uniform(R, 0, 1) < SnapsAWinter / 150) {
            const int Length = Between(R, 4, 12);
            const double Depth = Uniform(R, 4, 9);
            // A half sine makes the snap deepest in the middle: a 4-day snap reaches 38 %, 92 %,
            // 92 % and 38 % of Depth.
            for (int E = 0; E < Length && D + E < Days; ++E)
                Snap[static_cast<size_t>(D + E)] -= Depth * std::sin(M_PI * (E + 0.5) / Length);
        }
        // Scaling by sqrt(1 - Linger²) keeps the anomaly's spread at Sigma whatever Linger is:
        // with Linger 0.8, each day's draw has 0.6 Sigma.
        Anomaly = Linger * Anomaly + Normal(R, Sigma * std::sqrt(1 - Linger * Linger));
        // The cosine is 1 on ColdestDay, where the temperature bottoms out at Mean - Swing.
        const double Phase = 2 * M_PI * (Date.dayOfYear() - ColdestDay) / 365.25;
        Temp[static_cast<size_t>(D)] =
            Mean - Swing * std::cos(Phase) + Anomaly + Snap[static_cast<size_t>(D)] + (Cold ? Winter : 0);
    }
    return Temp;
}

std::vector<double> Use(TRandom& R, const std::vector<double>& Temp, int HistoryDays) {
    const double Base = Uniform(R, 1.5, 4);
    double PerDegree = Uniform(R, 0.3, 0.8);
    const double Balance = Uniform(R, 13.5, 17);
    const double Noise = Uniform(R, 0.1, 0.2);
    const auto Days = static_cast<int>(Temp.size());
    std::vector<double> Litres(Temp.size());
    std::vector<bool> Away(Temp.size(), false);
    for (int Y = 0; Y * 365 < HistoryDays + 3 * 365; ++Y) {
        for (int H = Between(R, 1, 2); H > 0; --H) {
            const int From = Y * 365 + Between(R, 0, 350);
            for (int D = From; D < std::min(Days, From + Between(R, 5, 14)); ++D)
                Away[static_cast<size_t>(D)] = true;
        }
    }
    for (int D = 0; D < Days; ++D) {
        if (D % 365 == 0) // the house changes a little each year
            PerDegree *= std::exp(Normal(R, 0.06));
        const auto At = static_cast<size_t>(D);
        // Heating grows with the degrees below Balance: 0.5 litres a degree at 5 °C against 15
        // gives 5 litres on top of Base, before the noise multiplies it.
        const double Heat = PerDegree * std::max(0.0, Balance - Temp[At]);
        const double Day = (Base + Heat) * std::exp(Normal(R, Noise));
        Litres[At] = Away[At] ? 0.25 * Day : Day;
    }
    return Litres;
}

void Inject(TRandom& R, THousehold& H, const THouseholdOptions& Options) {
    const double Years = H.HistoryDays / 365.0;
    std::poisson_distribution<int> Thefts(Options.TheftsPerYear * Years);
    std::poisson_distribution<int> Leaks(Options.LeaksPerYear * Years);
    // A theft is one day of 150 to 400 litres, falling between day 30 and two days before the
    // history ends.
    for (int T = Thefts(R); T > 0; --T)
        H.Losses.push_back({Between(R, 30, H.HistoryDays - 2), 1, Uniform(R, 150, 400), true});
    for (int L = Leaks(R); L > 0; --L) {
        const int Days = Between(R, 14, 28);
        const double Rate = Uniform(R, 5, 10);
        // A leak ends at least two days before the history does and loses Rate * Days litres in
        // all.
        H.Losses.push_back({Between(R, 60, H.HistoryDays - Days - 2), Days, Rate * Days, false});
    }
    // Each loss is spread evenly over its days: a 20-day leak of 140 litres adds 7 a day.
    for (const TInjectedLoss& L : H.Losses)
        for (int D = L.Day; D < L.Day + L.Days; ++D)
            H.Use[static_cast<size_t>(D)] += L.Litres / L.Days;
}

} // namespace

THousehold MakeHousehold(const THouseholdOptions& Options) {
    TRandom R(Options.Seed * 0x9E3779B97F4A7C15ULL + 12345);
    THousehold H;
    H.Start = QDate(2015, 1, 1).addDays(Between(R, 0, 364));
    H.HistoryDays = Options.Years * 365 + Between(R, 0, 180);
    const int Days = H.HistoryDays + Options.FutureDays;
    H.TempC = Weather(R, H.Start, Days, Options.Harsh);
    H.Use = Use(R, H.TempC, H.HistoryDays);
    Inject(R, H, Options);
    H.TankVolume = std::round(Uniform(R, 1000, 2500) / 50) * 50;
    const double LitresPerMm = H.TankVolume / Uniform(R, 1000, 1600);
    const double SensorMm = Uniform(R, 1.0, 3.0);
    const double Order = Uniform(R, 0.12, 0.25) * H.TankVolume;
    double Litres = Uniform(R, 0.5, 0.95) * H.TankVolume;
    for (int D = 0; D < H.HistoryDays; ++D) {
        // The delivery comes the morning after the tank was seen low.
        if (Litres < Order)
            Litres = Uniform(R, 0.85, 0.97) * H.TankVolume;
        Litres = std::max(0.0, Litres - H.Use[static_cast<size_t>(D)]);
        H.Litres.push_back(Litres);
        // The sensor reads whole millimetres after noise: at 1.5 litres a millimetre, 900 litres
        // with noise of 1.4 mm gives 601 mm, read as 901.5 litres.
        H.Reading.push_back(std::round(Litres / LitresPerMm + Normal(R, SensorMm)) * LitresPerMm);
    }
    // The first download comes 365 to 421 days in, then every 21 to 56 days up to and including
    // the last history day.
    for (int D = 365 + Between(R, 0, 56); D <= H.HistoryDays; D += Between(R, 21, 56))
        H.Downloads.push_back(D);
    return H;
}
