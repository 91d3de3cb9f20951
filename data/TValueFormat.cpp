/*
 * Formats a number by a display pattern. It splits the pattern into a prefix, a run of digit
 * characters and a suffix, and reads the digit counts and grouping from that run. It then rounds
 * the absolute value and rebuilds the text with the locale's separators, placing any minus sign
 * before the prefix.
 */
#include "data/TValueFormat.h"

#include "app/TNumberText.h"

#include <cmath>

namespace {

bool IsDigitChar(QChar C) {
    return C == u'#' || C == u'0' || C == u',' || C == u'.';
}

} // namespace

QString FormatValue(const QString& Pattern, double Value, const QLocale& Locale) {
    if (!std::isfinite(Value))
        return GeneralFloatText(Value, Locale);
    qsizetype Begin = 0;
    while (Begin < Pattern.size() && !IsDigitChar(Pattern[Begin]))
        ++Begin;
    qsizetype End = Begin;
    while (End < Pattern.size() && IsDigitChar(Pattern[End]))
        ++End;
    const QString Prefix = Pattern.left(Begin);
    const QString Suffix = Pattern.mid(End);
    const QString Digits = Pattern.mid(Begin, End - Begin);
    if (Digits.isEmpty())
        return Prefix + GeneralFloatText(Value, Locale) + Suffix;

    const qsizetype Point = Digits.indexOf(u'.');
    const QString IntegerPart = Point < 0 ? Digits : Digits.left(Point);
    const QString FractionPart = Point < 0 ? QString() : Digits.mid(Point + 1);
    const bool Grouping = IntegerPart.contains(u',');
    const int MinIntegerDigits = int(IntegerPart.count(u'0'));
    const int MinDecimals = int(FractionPart.count(u'0'));
    const int MaxDecimals = int(FractionPart.count(u'0') + FractionPart.count(u'#'));

    const double Scale = std::pow(10.0, MaxDecimals);
    // Rounding goes half away from zero. For example, '#,##0.##' with 1234.5 gives 1234.50, which
    // is trimmed to 1234.5 and grouped as 1,234.5.
    const double Rounded = std::round(std::fabs(Value) * Scale) / Scale;
    QString Text = QString::number(Rounded, 'f', MaxDecimals);
    QString Whole = Text;
    QString Fraction;
    if (const qsizetype Dot = Text.indexOf(u'.'); Dot >= 0) {
        Whole = Text.left(Dot);
        Fraction = Text.mid(Dot + 1);
    }
    while (Fraction.size() > MinDecimals && Fraction.endsWith(u'0'))
        Fraction.chop(1);
    // With no '0' before the point, 0.5 under '#.##' is written as .5. Text with no digits at all
    // falls back to 0.
    if (Whole == QStringLiteral("0") && MinIntegerDigits == 0)
        Whole.clear();
    while (Whole.size() < MinIntegerDigits)
        Whole.prepend(u'0');
    if (Grouping) {
        const QString Separator = Locale.groupSeparator();
        for (qsizetype I = Whole.size() - 3; I > 0; I -= 3)
            Whole.insert(I, Separator);
    }
    QString Number = Whole;
    if (!Fraction.isEmpty())
        Number += Locale.decimalPoint() + Fraction;
    if (Number.isEmpty())
        Number = QStringLiteral("0");
    // A minus sign is written only when the rounded value is not zero, so -0.001 under '0.00'
    // prints 0.00.
    const bool Negative = Value < 0 && Rounded != 0;
    return (Negative ? QStringLiteral("-") : QString()) + Prefix + Number + Suffix;
}
