#pragma once

#include "app/TDateTimeText.h"
#include "data/TTolvikDayRecord.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

enum class TExportDelimiter { Comma, Tab, Pipe };
enum class TExportRange { All, ByDate, ByReadingNumber };

// What the user chose for one export; the defaults are the wizard's.
struct TExportChoices {
    bool ReadingNo = true;
    bool Date = true;
    bool OilVolume = true;
    bool Value = false;
    bool Temperature = false;
    bool Fahrenheit = false; // the temperature column in Centigrade otherwise
    TExportDelimiter Delimiter = TExportDelimiter::Comma;
    bool HeaderRow = true;
    TExportRange Range = TExportRange::All;
    // Either way round; only the calendar day counts, not the time of day.
    TDateTime FromDate = 0;
    TDateTime ToDate = 0;
    // Reading numbers (1 for the first reading), either way round.
    int FromReading = 1;
    int ToReading = 1;

    bool HasField() const { return ReadingNo || Date || OilVolume || Value || Temperature; }
};

QChar DelimiterChar(TExportDelimiter Delimiter);

// "14/2/2009": day and month without leading zeros, the locale's date separator.
QString ExportDateText(TDateTime Date, const QLocale& Locale = QLocale());
// The separator of the locale's short date form; "/" when it has none.
QChar LocaleDateSeparator(const QLocale& Locale);

// A value that holds the delimiter, a double quote or a line break goes in double
// quotes with its quotes doubled, so a spreadsheet keeps the columns; others stay bare.
QString ExportField(const QString& Value, QChar Delimiter);

// The header row, joined by the chosen delimiter.
QString ExportHeader(const TExportChoices& Choices);

// The line of reading number ReadingNumber. CurrencySymbol goes straight before the value.
QString ExportLine(int ReadingNumber, const TTolvikDayRecord& Record, const TExportChoices& Choices,
                   const QString& CurrencySymbol, const QLocale& Locale = QLocale());

// Whether reading number ReadingNumber falls in the chosen range.
bool InExportRange(int ReadingNumber, const TTolvikDayRecord& Record, const TExportChoices& Choices);

// The header (when chosen) and one line per reading in range, in the readings' order.
QStringList ExportLines(const QList<TTolvikDayRecord>& Readings, const TExportChoices& Choices,
                        const QString& CurrencySymbol, const QLocale& Locale = QLocale());

// Windows-1252 text with every line, the last one too, ended by CR LF.
QByteArray ExportFileBytes(const QStringList& Lines);

// Writes the lines as a whole, replacing Path only when every byte was written. False
// with the reason in Error when it failed; an existing file is then left as it was.
bool WriteExportFile(const QString& Path, const QStringList& Lines, QString* Error = nullptr);
