#pragma once

#include "app/TFilePlaces.h"
#include "app/TFileRead.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <map>

// Daily mean outdoor temperatures in °C, by date.
using TOutdoorSeries = std::map<QDate, double>;

// What a "date,mean temperature" file held: the days read, and one line of text per
// line that was skipped ("Line 4: ...").
struct TOutdoorImport {
    TOutdoorSeries Series;
    QStringList Problems;
};

// Reads "yyyy-MM-dd,mean" lines (Windows-1252; a header line and blank lines are
// allowed; ';' or a tab also separate; a decimal comma is accepted after ';' or a tab).
// A bad line is reported with its number and skipped; the last value of a date wins.
TOutdoorImport ParseOutdoorCsv(const QByteArray& Bytes);

// The series as the file the program keeps: a header, then one line per day, CR LF.
QByteArray OutdoorCsv(const TOutdoorSeries& Series);

// A few years of daily rows are some 20 bytes a day: 4 MiB holds centuries.
constexpr qint64 MaxOutdoorCsvBytes = qint64{4} * 1024 * 1024;

// A "date,mean temperature" file read and parsed; Problem says why it was not read
// (only a regular file of at most MaxOutdoorCsvBytes is), Import is then empty.
struct TOutdoorFile {
    TOutdoorImport Import;
    TReadProblem Problem = TReadProblem::None;
};
TOutdoorFile ReadOutdoorCsv(const QString& FileName);

// The kept series (outdoor.csv); empty when there is none. A file there but not read
// writes a status line saying why.
TOutdoorSeries LoadOutdoorSeries(const QString& FileName);

// Reads a user's file and keeps its days in the kept series (a day in both takes the
// new value). Text is the report for the user, "\r" between lines.
struct TOutdoorImportReport {
    bool Imported = false; // something was read and the kept file written
    TOutdoorSeries Kept;   // the kept series after the import, when Imported
    QString Text;
};
TOutdoorImportReport ImportOutdoorTemperatures(const QString& SourceFile, const TKeptFile& KeptFile);

// Heating degree days of one day's mean temperature: how far it lies below the base.
constexpr double DegreeDayBase = 15.5;
double HeatingDegreeDays(double MeanTempC);
