#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

// Date-times are day counts since 30 December 1899; the fraction is the time of day.
// They are calendar dates and clock times, not instants: converting them never goes
// through the local time zone, so a day whose midnight the clocks skip still has its
// date, and a time inside a skipped hour still has its day count.
using TDateTime = double;

// The day count of the date and time Value shows, whatever its time zone.
TDateTime DateTimeFromQDateTime(const QDateTime& Value);
TDateTime DateTimeFromCalendar(const QDate& Date, const QTime& Time = QTime(0, 0));
// The date and time a day count stands for, to the millisecond, as a Qt::UTC value so
// that no daylight-saving rule can move or void it; invalid for a count out of range.
QDateTime QDateTimeFromDateTime(TDateTime Value);
// The calendar date of a day count (its time of day dropped).
QDate DateFromDateTime(TDateTime Value);
// The day count of a calendar date and time, or nothing when they are not valid.
std::optional<TDateTime> EncodeDateTime(int Year, int Month, int Day, int Hour = 0, int Minute = 0,
                                        int Second = 0);

// Formats with the program's date patterns: d dd ddd dddd, m mm mmm mmmm, yy yyyy,
// h hh, n nn, s ss, zzz, AM/PM am/pm A/P a/p (12-hour clock for h), quoted text;
// every other character stands for itself. Names come from the locale.
QString FormatDateTime(const QString& Pattern, const QDateTime& Value, const QLocale& Locale = QLocale());
QString FormatDateTime(const QString& Pattern, TDateTime Value, const QLocale& Locale = QLocale());

// The program-wide clock; tests fix the time with SetClock.
class TClock {
public:
    static QDateTime Now();
    static void SetClock(std::function<QDateTime()> Clock);
    static void Reset();
};
