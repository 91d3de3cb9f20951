/*
 * Turns day records into delimited export lines and writes them as a file. ExportLines numbers
 * every reading by its place in the list and keeps those InExportRange accepts. ExportLine builds
 * the chosen columns in the same fixed order as ExportHeader, each passed through ExportField.
 * ExportFileBytes converts the lines to ANSI bytes ending in CR LF, and WriteExportFile hands them
 * to WriteFileSafely and forms the error text.
 */
#include "data/TExportLines.h"

#include "app/TAnsiText.h"
#include "app/TNumberText.h"
#include "app/TSafeFile.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace {

// The calendar day of a day count: its whole part (before 1900 the fraction counts
// forward from the day's start too).
double CalendarDay(TDateTime Value) {
    // 40000.1 and 40000.9 both give day 40000, so a date range compares whole days only.
    return std::trunc(Value);
}

QString TemperatureHeader(const TExportChoices& C) {
    return C.Fahrenheit ? QStringLiteral("Room Temperature (F)") : QStringLiteral("Room Temperature (C)");
}

} // namespace

// Comma is also the fallback for any value outside the listed enumerators.
QChar DelimiterChar(TExportDelimiter Delimiter) {
    switch (Delimiter) {
    case TExportDelimiter::Tab:
        return QChar(u'\t');
    case TExportDelimiter::Pipe:
        return QChar(u'|');
    case TExportDelimiter::Comma:
        break;
    }
    return QChar(u',');
}

// Quoted literals are skipped; "dd.MM.yyyy" gives ".", while a format whose every character
// outside quotes is a letter or a space gives "/".
QChar LocaleDateSeparator(const QLocale& Locale) {
    const QString Format = Locale.dateFormat(QLocale::ShortFormat);
    bool Quoted = false;
    for (QChar C : Format) {
        if (C == u'\'')
            Quoted = !Quoted;
        else if (!Quoted && !C.isLetter() && !C.isSpace())
            return C;
    }
    return QChar(u'/');
}

// The order is always day, month, year whatever the locale's own order; with "." as separator, 14
// February 2009 gives "14.2.2009", and year 987 is padded to "0987". An invalid date gives an
// empty field.
QString ExportDateText(TDateTime Date, const QLocale& Locale) {
    const QDate Day = QDateTimeFromDateTime(Date).date();
    if (!Day.isValid())
        return QString();
    const QChar Separator = LocaleDateSeparator(Locale);
    return QString::number(Day.day()) + Separator + QString::number(Day.month()) + Separator +
           QStringLiteral("%1").arg(Day.year(), 4, 10, QLatin1Char('0'));
}

// With a comma delimiter, a,"b" becomes "a,""b""".
QString ExportField(const QString& Value, QChar Delimiter) {
    if (!Value.contains(Delimiter) && !Value.contains(u'"') && !Value.contains(u'\r') &&
        !Value.contains(u'\n'))
        return Value;
    QString Quoted = Value;
    Quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + Quoted + u'"';
}

// The column order here must match ExportLine's, or values would sit under the wrong header.
QString ExportHeader(const TExportChoices& C) {
    QStringList Names;
    if (C.ReadingNo)
        Names << QStringLiteral("Reading No.");
    if (C.Date)
        Names << QStringLiteral("Estimated Date");
    if (C.OilVolume)
        Names << QStringLiteral("Oil Volume");
    if (C.Value)
        Names << QStringLiteral("Value of Oil");
    if (C.Temperature)
        Names << TemperatureHeader(C);
    const QChar Delimiter = DelimiterChar(C.Delimiter);
    for (QString& Name : Names)
        Name = ExportField(Name, Delimiter);
    return Names.join(Delimiter);
}

QString ExportLine(int ReadingNumber, const TTolvikDayRecord& R, const TExportChoices& C,
                   const QString& CurrencySymbol, const QLocale& Locale) {
    QStringList Values;
    if (C.ReadingNo)
        Values << QString::number(ReadingNumber);
    if (C.Date)
        Values << ExportDateText(R.ReadingDate, Locale);
    if (C.OilVolume)
        Values << GeneralFloatText(RoundHalfEven(R.Litres), Locale);
    // The product is rounded before it is divided by 100, and the symbol is prepended before
    // quoting, so a symbol holding the delimiter quotes the whole field.
    if (C.Value)
        Values << CurrencySymbol + GeneralFloatText(RoundHalfEven(R.FuelPrice * R.Litres) / 100, Locale);
    if (C.Temperature)
        Values << GeneralFloatText(C.Fahrenheit ? R.TempF : R.TempC, Locale);
    const QChar Delimiter = DelimiterChar(C.Delimiter);
    for (QString& Value : Values)
        Value = ExportField(Value, Delimiter);
    return Values.join(Delimiter);
}

bool InExportRange(int ReadingNumber, const TTolvikDayRecord& R, const TExportChoices& C) {
    switch (C.Range) {
    case TExportRange::All:
        return true;
    case TExportRange::ByDate: {
        // min and max accept the dates either way round, and whole days make every time on the
        // last day count.
        const double From = CalendarDay(std::min(C.FromDate, C.ToDate));
        const double To = CalendarDay(std::max(C.FromDate, C.ToDate));
        const double Day = CalendarDay(R.ReadingDate);
        return Day >= From && Day <= To;
    }
    case TExportRange::ByReadingNumber:
        return ReadingNumber >= std::min(C.FromReading, C.ToReading) &&
               ReadingNumber <= std::max(C.FromReading, C.ToReading);
    }
    // Reached only for a value outside the listed enumerators, which is then excluded.
    return false;
}

QStringList ExportLines(const QList<TTolvikDayRecord>& Readings, const TExportChoices& C,
                        const QString& CurrencySymbol, const QLocale& Locale) {
    QStringList Lines;
    if (C.HeaderRow)
        Lines << ExportHeader(C);
    for (qsizetype I = 0; I < Readings.size(); ++I) {
        // The number is the place among all readings, not among exported ones, so a date range can
        // give lines numbered 4, 5, 9.
        const int Number = static_cast<int>(I + 1);
        if (InExportRange(Number, Readings[I], C))
            Lines << ExportLine(Number, Readings[I], C, CurrencySymbol, Locale);
    }
    return Lines;
}

QByteArray ExportFileBytes(const QStringList& Lines) {
    QByteArray Bytes;
    for (const QString& Line : Lines)
        Bytes += StringToAnsi(Line) + "\r\n";
    return Bytes;
}

bool WriteExportFile(const QString& Path, const QStringList& Lines, QString* Error) {
    QString Reason;
    if (WriteFileSafely(Path, ExportFileBytes(Lines), &Reason))
        return true;
    // Error is optional; Reason is filled by WriteFileSafely when it fails.
    if (Error)
        *Error = QStringLiteral("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(Path), Reason);
    return false;
}
