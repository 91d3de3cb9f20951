#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// The memory of a simulated monitor: addresses 0 to 2047.
constexpr int SimImageSize = 2048;

// A plausible year in a monitor's memory: an upright 1270-litre tank, pounds, kerosene,
// two fuel prices (58p, then 67p after the refill), and 210 days of readings from
// autumn through spring with room temperatures and one refill in the middle of winter.
// Day 1 (the most recent) is at address 650.
QByteArray DemoYearImage();

// The first 2048 addresses of a b-file; unknown bytes read as 0. Nothing when the file
// cannot be read.
std::optional<QByteArray> ImageFromByteFile(const QString& FileName);

// Where the demo's readings and settings sit, for the tests.
constexpr int SimDemoDays = 210;
constexpr int SimReadingsAddress = 650;

// The image the same monitor held Days days earlier: every reading moved Days places
// towards the oldest end, the newest Days days not yet recorded, and the price in force
// that of its newest reading.
QByteArray ImageDaysEarlier(const QByteArray& Image, int Days);

// Writes the demo year as the monitor held it 8 and 4 weeks before Now into DataFolder,
// as b-files named by those times. The written paths, or nothing when a file could not be written.
std::optional<QStringList> WriteDemoDownloads(const QString& DataFolder, const QDateTime& Now);
