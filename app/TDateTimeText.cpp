/*
 * Converts between the program's day-count date-times and Qt dates through Julian day numbers and
 * milliseconds of the day, never through a time zone. It also formats them with the program's own
 * pattern letters: the formatter walks the pattern once, left to right, consuming one element per
 * step. The program-wide clock is a replaceable function kept in a static; TClock::Now uses the
 * system's local time while that function is empty.
 */
#include "app/TDateTimeText.h"

#include <cmath>

namespace {

// The Julian day of the epoch, so a date's day count is its Julian day minus this: 31 December
// 1899 (Julian day 2415020) gives 1.
constexpr qint64 EpochJulianDay = 2415019; // QDate(1899, 12, 30).toJulianDay()
constexpr double MSecsPerDay = 86400000.0;

std::function<QDateTime()>& ClockFunction() {
    static std::function<QDateTime()> Clock;
    return Clock;
}

} // namespace

TDateTime DateTimeFromQDateTime(const QDateTime& Value) {
    return DateTimeFromCalendar(Value.date(), Value.time());
}

TDateTime DateTimeFromCalendar(const QDate& Date, const QTime& Time) {
    const double Days = static_cast<double>(Date.toJulianDay() - EpochJulianDay);
    // An invalid time counts as midnight. Example: 6:00 on 29 December 1899 gives Days -1 and
    // Fraction 0.25, and the sign rule below makes it -1.25.
    const double Fraction = Time.isValid() ? Time.msecsSinceStartOfDay() / MSecsPerDay : 0.0;
    // Before the epoch the fraction still counts forward in time from the day's start.
    return Days >= 0 ? Days + Fraction : Days - Fraction;
}

QDateTime QDateTimeFromDateTime(TDateTime Value) {
    // NaN, infinity and counts beyond three million days (roughly eight thousand years either way)
    // give no date.
    if (!std::isfinite(Value) || std::fabs(Value) > 3.0e6)
        return QDateTime();
    // The fraction is rounded to milliseconds from its absolute value: -1.25 gives Whole -1 and
    // 21,600,000 ms, which is 6:00 on 29 December 1899.
    double Whole = std::trunc(Value);
    qint64 MSecs = std::llround(std::fabs(Value - Whole) * MSecsPerDay);
    // Rounding can reach a whole day when the fraction lies within half a millisecond of 1. That
    // day is carried away from zero, so 0.9999999999 becomes midnight at the start of day 1, 31
    // December 1899.
    if (MSecs >= static_cast<qint64>(MSecsPerDay)) {
        MSecs -= static_cast<qint64>(MSecsPerDay);
        Whole += Value >= 0 ? 1 : -1;
    }
    const QDate Date = QDate::fromJulianDay(EpochJulianDay + static_cast<qint64>(Whole));
    return QDateTime(Date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(MSecs)), Qt::UTC);
}

QDate DateFromDateTime(TDateTime Value) {
    return QDateTimeFromDateTime(Value).date();
}

std::optional<TDateTime> EncodeDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second) {
    // The fields are checked here because DateTimeFromCalendar would take an invalid QTime as
    // midnight instead of refusing it.
    const QDate Date(Year, Month, Day);
    if (Year < 1 || Year > 9999 || !Date.isValid() || Hour < 0 || Hour > 23 || Minute < 0 || Minute > 59 ||
        Second < 0 || Second > 59)
        return std::nullopt;
    return DateTimeFromCalendar(Date, QTime(Hour, Minute, Second));
}

QString FormatDateTime(const QString& Pattern, TDateTime Value, const QLocale& Locale) {
    return FormatDateTime(Pattern, QDateTimeFromDateTime(Value), Locale);
}

namespace {

QString TwoDigits(int N) {
    return QStringLiteral("%1").arg(N, 2, 10, QLatin1Char('0'));
}

// Writes one pattern element at a time: quoted text, an am/pm mark or a run of one
// date or time letter.
class TDateTimeFormatter {
public:
    // Any am/pm or a/p anywhere in the pattern puts every h run on the 12-hour clock, including
    // runs written before the mark.
    TDateTimeFormatter(const QString& Pattern, const QDateTime& Value, const QLocale& Locale)
        : FPattern(Pattern), FLower(Pattern.toLower()), FDate(Value.date()), FTime(Value.time()),
          FLocale(Locale),
          FTwelveHour(FLower.contains(QStringLiteral("am/pm")) || FLower.contains(QStringLiteral("a/p"))) {}

    // Each pass consumes at least one character: quoted text, a half-day mark, a letter run or a
    // single literal character.
    QString Text() {
        while (FAt < FPattern.size()) {
            if (!Quoted() && !HalfDayMark())
                Letters();
        }
        return FOut;
    }

private:
    // An unclosed quote takes the rest of the pattern as text. FAt then lands one past the end,
    // which still ends Text's loop.
    bool Quoted() {
        const QChar C = FPattern[FAt];
        if (C != u'"' && C != u'\'')
            return false;
        const qsizetype End = FPattern.indexOf(C, FAt + 1);
        const qsizetype Stop = End < 0 ? FPattern.size() : End;
        FOut += FPattern.mid(FAt + 1, Stop - FAt - 1);
        FAt = Stop + 1;
        return true;
    }

    bool HalfDayMark() {
        const bool Pm = FTime.hour() >= 12;
        // The mark keeps the case written in the pattern: "AM/PM" gives AM or PM, and "am/pm"
        // gives am or pm.
        if (FLower.mid(FAt, 5) == QStringLiteral("am/pm")) {
            const QString Mark = FPattern.mid(FAt, 5);
            FOut += Pm ? Mark.mid(3, 2) : Mark.left(2);
            FAt += 5;
            return true;
        }
        // The letter before or after the slash is written, so "A/P" at 15:00 gives P.
        if (FLower.mid(FAt, 3) == QStringLiteral("a/p")) {
            FOut += Pm ? FPattern[FAt + 2] : FPattern[FAt];
            FAt += 3;
            return true;
        }
        return false;
    }

    // The length of the run of Letter (either case) from the current position.
    qsizetype Run(QChar Letter) const {
        qsizetype N = 0;
        while (FAt + N < FPattern.size() && FPattern[FAt + N].toLower() == Letter)
            ++N;
        return N;
    }

    static QString Number(qsizetype Run, int Value) {
        return Run == 1 ? QString::number(Value) : TwoDigits(Value);
    }

    // d and dd give numbers; ddd gives the short weekday name and four or more d's give the long
    // one. Month runs follow the same rule.
    QString Day(qsizetype N) const {
        if (N <= 2)
            return Number(N, FDate.day());
        return FLocale.dayName(FDate.dayOfWeek(), N == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
    }

    QString Month(qsizetype N) const {
        if (N <= 2)
            return Number(N, FDate.month());
        return FLocale.monthName(FDate.month(), N == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
    }

    // One or two y's give two digits; three or more give four, so yyy acts as yyyy.
    QString Year(qsizetype N) const {
        return N <= 2 ? TwoDigits(FDate.year() % 100)
                      : QStringLiteral("%1").arg(FDate.year(), 4, 10, QLatin1Char('0'));
    }

    // On the 12-hour clock 0:30 shows 12 and 13:05 shows 1.
    QString Hour(qsizetype N) const {
        int Hour = FTime.hour();
        if (FTwelveHour) {
            Hour %= 12;
            if (Hour == 0)
                Hour = 12;
        }
        return Number(N, Hour);
    }

    // A single z gives the milliseconds unpadded; zz and zzz both pad to three digits.
    QString Milliseconds(qsizetype N) const {
        return N == 1 ? QString::number(FTime.msec())
                      : QStringLiteral("%1").arg(FTime.msec(), 3, 10, QLatin1Char('0'));
    }

    void Letters() {
        const QChar Letter = FPattern[FAt].toLower();
        const qsizetype N = Run(Letter);
        switch (Letter.unicode()) {
        case u'd':
            FOut += Day(N);
            break;
        case u'm':
            FOut += Month(N);
            break;
        case u'y':
            FOut += Year(N);
            break;
        case u'h':
            FOut += Hour(N);
            break;
        // n is the minute because m already stands for the month.
        case u'n':
            FOut += Number(N, FTime.minute());
            break;
        case u's':
            FOut += Number(N, FTime.second());
            break;
        case u'z':
            FOut += Milliseconds(N);
            break;
        // Any other character, including a letter such as X, is copied as written and only that
        // one character is consumed.
        default:
            FOut += FPattern[FAt];
            ++FAt;
            return;
        }
        // Skips the whole run, so dddd is one element and not four.
        FAt += N;
    }

    // Held by reference: the formatter lives only within FormatDateTime's single expression, while
    // the caller's Pattern is still alive.
    const QString& FPattern;
    const QString FLower;
    const QDate FDate;
    const QTime FTime;
    const QLocale& FLocale;
    const bool FTwelveHour;
    QString FOut;
    qsizetype FAt = 0;
};

} // namespace

QString FormatDateTime(const QString& Pattern, const QDateTime& Value, const QLocale& Locale) {
    return TDateTimeFormatter(Pattern, Value, Locale).Text();
}

QDateTime TClock::Now() {
    const auto& Clock = ClockFunction();
    return Clock ? Clock() : QDateTime::currentDateTime();
}

void TClock::SetClock(std::function<QDateTime()> Clock) {
    ClockFunction() = std::move(Clock);
}

void TClock::Reset() {
    ClockFunction() = nullptr;
}
