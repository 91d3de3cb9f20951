#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// Nearest integer, an exact half going to the even neighbour.
double RoundHalfEven(double Value);

// The general floating-point form: up to 15 significant digits, the locale's decimal
// separator, no grouping, no trailing zeros; exponent form ("1E-5", "1E20") only for
// very small or very large magnitudes.
QString GeneralFloatText(double Value, const QLocale& Locale = QLocale());

// A 32-bit integer written as decimal digits with an optional sign, blanks allowed
// around it; anything else (empty text, letters, hex, overflow) is not an integer.
std::optional<int> StrToIntStrict(const QString& Text);

// StrToIntStrict or the given default.
int StrToIntDef(const QString& Text, int Default);
