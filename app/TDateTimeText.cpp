#include "app/TDateTimeText.h"

#include <cmath>

namespace {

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
    const double Fraction = Time.isValid() ? Time.msecsSinceStartOfDay() / MSecsPerDay : 0.0;
    // Before the epoch the fraction still counts forward in time from the day's start.
    return Days >= 0 ? Days + Fraction : Days - Fraction;
}

QDateTime QDateTimeFromDateTime(TDateTime Value) {
    if (!std::isfinite(Value) || std::fabs(Value) > 3.0e6)
        return QDateTime();
    double Whole = std::trunc(Value);
    qint64 MSecs = std::llround(std::fabs(Value - Whole) * MSecsPerDay);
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
    const QDate Date(Year, Month, Day);
    if (Year < 1 || Year > 9999 || !Date.isValid() || Hour < 0 || Hour > 23 || Minute < 0 || Minute > 59 ||
        Second < 0 || Second > 59)
        return std::nullopt;
    return DateTimeFromCalendar(Date, QTime(Hour, Minute, Second));
}

QString FormatDateTime(const QString& Pattern, TDateTime Value, const QLocale& Locale) {
    return FormatDateTime(Pattern, QDateTimeFromDateTime(Value), Locale);
}

QString FormatDateTime(const QString& Pattern, const QDateTime& Value, const QLocale& Locale) {
    const QDate Date = Value.date();
    const QTime Time = Value.time();
    const QString Lower = Pattern.toLower();
    const bool TwelveHour = Lower.contains(QStringLiteral("am/pm")) || Lower.contains(QStringLiteral("a/p"));
    auto Two = [](int N) { return QStringLiteral("%1").arg(N, 2, 10, QLatin1Char('0')); };

    QString Out;
    qsizetype I = 0;
    auto Run = [&](QChar Letter) {
        qsizetype N = 0;
        while (I + N < Pattern.size() && Pattern[I + N].toLower() == Letter)
            ++N;
        return N;
    };
    while (I < Pattern.size()) {
        const QChar C = Pattern[I];
        const QChar L = C.toLower();
        if (C == u'"' || C == u'\'') {
            const qsizetype End = Pattern.indexOf(C, I + 1);
            const qsizetype Stop = End < 0 ? Pattern.size() : End;
            Out += Pattern.mid(I + 1, Stop - I - 1);
            I = Stop + 1;
        } else if (Lower.mid(I, 5) == QStringLiteral("am/pm")) {
            const bool Pm = Time.hour() >= 12;
            const QString Mark = Pattern.mid(I, 5);
            Out += Pm ? Mark.mid(3, 2) : Mark.left(2);
            I += 5;
        } else if (Lower.mid(I, 3) == QStringLiteral("a/p")) {
            const bool Pm = Time.hour() >= 12;
            Out += Pm ? Pattern[I + 2] : Pattern[I];
            I += 3;
        } else if (L == u'd') {
            const qsizetype N = Run(u'd');
            if (N == 1)
                Out += QString::number(Date.day());
            else if (N == 2)
                Out += Two(Date.day());
            else if (N == 3)
                Out += Locale.dayName(Date.dayOfWeek(), QLocale::ShortFormat);
            else
                Out += Locale.dayName(Date.dayOfWeek(), QLocale::LongFormat);
            I += N;
        } else if (L == u'm') {
            const qsizetype N = Run(u'm');
            if (N == 1)
                Out += QString::number(Date.month());
            else if (N == 2)
                Out += Two(Date.month());
            else if (N == 3)
                Out += Locale.monthName(Date.month(), QLocale::ShortFormat);
            else
                Out += Locale.monthName(Date.month(), QLocale::LongFormat);
            I += N;
        } else if (L == u'y') {
            const qsizetype N = Run(u'y');
            Out += N <= 2 ? Two(Date.year() % 100)
                          : QStringLiteral("%1").arg(Date.year(), 4, 10, QLatin1Char('0'));
            I += N;
        } else if (L == u'h') {
            const qsizetype N = Run(u'h');
            int Hour = Time.hour();
            if (TwelveHour) {
                Hour %= 12;
                if (Hour == 0)
                    Hour = 12;
            }
            Out += N == 1 ? QString::number(Hour) : Two(Hour);
            I += N;
        } else if (L == u'n') {
            const qsizetype N = Run(u'n');
            Out += N == 1 ? QString::number(Time.minute()) : Two(Time.minute());
            I += N;
        } else if (L == u's') {
            const qsizetype N = Run(u's');
            Out += N == 1 ? QString::number(Time.second()) : Two(Time.second());
            I += N;
        } else if (L == u'z') {
            const qsizetype N = Run(u'z');
            Out += N == 1 ? QString::number(Time.msec())
                          : QStringLiteral("%1").arg(Time.msec(), 3, 10, QLatin1Char('0'));
            I += N;
        } else {
            Out += C;
            ++I;
        }
    }
    return Out;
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
