#pragma once

#include <QLocale>
#include <QString>

// Writes a number with a pattern such as "#,##0.###" or "£#,##0.00": text before and
// after the digits is copied, ',' asks for thousands separators, '0' for a digit that is
// always written and '#' for one written only when needed (at most that many decimals).
// Separators are the locale's.
QString FormatValue(const QString& Pattern, double Value, const QLocale& Locale = QLocale());
