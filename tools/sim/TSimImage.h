#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The memory of a simulated monitor: addresses 0 to 2047.
constexpr int SimImageSize = 2048;

// One day of the simulated household: the litres at its reading, the room, and the
// price slot in force (a new one with every delivery).
struct TSimDay {
    QDate Date;
    double Litres = 0;
    double RoomF = 0;
    int Slot = 0;
};

// A household through the seasons, day by day from First to Last: an upright 1270-litre
// tank of kerosene, hot water all year and heating by the degree day (little in summer,
// most in winter, colder spells now and then), a delivery whenever the tank runs low,
// and a room kept at 19-20 °C while heating and warmer in summer. The same calendar day
// always has the same weather.
std::vector<TSimDay> DemoHistory(const QDate& First, const QDate& Last);

// The monitor's memory on Today: pounds, eight fuel prices, the slot of the newest
// reading in force, and the newest readings of History before Today (day 1, yesterday,
// at address 650), as many as the memory holds.
QByteArray ImageOfHistory(const std::vector<TSimDay>& History, const QDate& Today);

// The monitor on Today, its household simulated over the SimHistoryDays before it.
QByteArray DemoImage(const QDate& Today);
// The monitor today: what the simulator serves.
QByteArray DemoYearImage();

// The first 2048 addresses of a b-file; unknown bytes read as 0. Nothing when the file
// cannot be read.
std::optional<QByteArray> ImageFromByteFile(const QString& FileName);

// Where the demo's readings and settings sit, for the tests: the demo image holds a
// year of readings, all a monitor keeps.
constexpr int SimReadingsAddress = 650;
constexpr int SimDemoDays = 365;
// The demo's household is simulated over this many days (more than two winters), and
// its downloads are written every six weeks up to four weeks before now.
constexpr int SimHistoryDays = 800;
constexpr int SimDownloadEveryDays = 42;
constexpr int SimNewestDownloadDays = 28;

// The image the same monitor held Days days earlier: every reading moved Days places
// towards the oldest end, the newest Days days not yet recorded, and the price in force
// that of its newest reading.
QByteArray ImageDaysEarlier(const QByteArray& Image, int Days);

// Writes the demo's downloads into DataFolder: the monitor as it was every six weeks over
// the simulated history, the newest four weeks before Now, as b-files named by those
// times. The written paths, oldest first, or nothing when a file could not be written.
std::optional<QStringList> WriteDemoDownloads(const QString& DataFolder, const QDateTime& Now);
