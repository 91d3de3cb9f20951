/*
 * Number text helpers: half-even rounding, the general float form and strict integer parsing.
 * StrToIntDef is a default laid over StrToIntStrict.
 */
#include "app/TNumberText.h"

#include <cmath>
#include <cstdio>
#include <limits>

double RoundHalfEven(double Value) {
    if (!std::isfinite(Value))
        return Value;
    const double Floor = std::floor(Value);
    // Diff lies in [0,1). For -2.5, Floor is -3 and Diff is 0.5, so the tie goes to the even -2;
    // 2.5 stays 2 and 3.5 becomes 4.
    const double Diff = Value - Floor;
    if (Diff > 0.5)
        return Floor + 1;
    if (Diff < 0.5)
        return Floor;
    return std::fmod(Floor, 2.0) == 0 ? Floor : Floor + 1;
}

QString GeneralFloatText(double Value, const QLocale& Locale) {
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    if (std::isinf(Value))
        return Value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    char Buffer[64];
    // %.15G switches to exponent form only for exponents below -4 or from 15 up.
    std::snprintf(Buffer, sizeof Buffer, "%.15G", Value);
    QString Text = QString::fromLatin1(Buffer);
    // C writes "1E-05"; the general form writes the exponent without padding or '+'.
    const qsizetype E = Text.indexOf(u'E');
    if (E >= 0) {
        QString Mantissa = Text.left(E);
        QString Exponent = Text.mid(E + 1);
        const bool Negative = Exponent.startsWith(u'-');
        if (Exponent.startsWith(u'-') || Exponent.startsWith(u'+'))
            Exponent.remove(0, 1);
        // Leading zeros go, but at least one digit is kept: "1E-05" ends as "1E-5" and "1E+20" as
        // "1E20".
        while (Exponent.size() > 1 && Exponent.startsWith(u'0'))
            Exponent.remove(0, 1);
        Text = Mantissa + u'E' + (Negative ? QStringLiteral("-") : QString()) + Exponent;
    }
    // A negative zero prints as "0".
    if (Text == QStringLiteral("-0"))
        Text = QStringLiteral("0");
    return Text.replace(u'.', Locale.decimalPoint());
}

std::optional<int> StrToIntStrict(const QString& Text) {
    const QString T = Text.trimmed();
    if (T.isEmpty())
        return std::nullopt;
    qsizetype I = 0;
    bool Negative = false;
    if (T[0] == u'+' || T[0] == u'-') {
        Negative = T[0] == u'-';
        I = 1;
    }
    if (I >= T.size())
        return std::nullopt;
    long long Value = 0;
    for (; I < T.size(); ++I) {
        const char16_t C = T[I].unicode();
        if (C < u'0' || C > u'9')
            return std::nullopt;
        Value = Value * 10 + (C - u'0');
        // The bound is one above int's largest, so "-2147483648" survives the loop. Stopping early
        // keeps a long run of digits from overflowing long long.
        if (Value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (Negative)
        Value = -Value;
    // "2147483648" passed the loop but is rejected here.
    if (Value > std::numeric_limits<int>::max() || Value < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(Value);
}

int StrToIntDef(const QString& Text, int Default) {
    return StrToIntStrict(Text).value_or(Default);
}
