#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// What the expected use of the coming days stands on.
enum class TForecastMethod {
    Recent,     // the straight line of the recent window
    Seasonal,   // the household's own use at the same time of earlier years
    DegreeDays, // a base load plus litres per degree day, with normal weather ahead
};

// "recent", "seasonal" or "degree-days", as the command-line tool writes it.
QString ForecastMethodName(TForecastMethod Method);

// One coming day: the expected litres left at its end and the range they fall in.
struct TForecastDay {
    QDate Date;
    double Litres = 0;
    double Low = 0;  // the litres left on the fast side of the range
    double High = 0; // the litres left on the slow side of the range
};

// The run-out forecast counted from the last reading, never from today's clock.
struct TForecast {
    TForecastMethod Method = TForecastMethod::Recent;
    QString Basis; // "from your last 2 winters", "from degree days", "from the last 30 days"
    // From the day after the last reading up to the latest empty day.
    std::vector<TForecastDay> Expected;
    std::optional<QDate> EmptyDate;
    std::optional<QDate> EmptyEarliest;
    std::optional<QDate> EmptyLatest;
    std::optional<QDate> ReorderDate; // from the early side of the range
};

enum class TLossKind {
    Sudden, // an overnight fall far beyond the day's use: theft, a spill
    Steady, // use above what the season explains for two weeks or more: a leak
};

// "sudden-loss" or "steady-loss".
QString LossKindName(TLossKind Kind);

struct TLossAlert {
    QDate Date; // of the reading that shows the loss
    TLossKind Kind = TLossKind::Sudden;
    double Litres = 0; // lost beyond the expected use
    QDate From;        // a steady loss's first and last day; the day itself for a sudden one
    QDate To;
};
