#pragma once

#include "data/TOutlook.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// A table as the outlook's dialogs, their files and the command-line tool show it.
struct TOutlookTable {
    QStringList Header;
    QList<QStringList> Rows;
    QString EmptyText = QStringLiteral("Nothing to show yet."); // shown when there are no rows
};

// Date, before, after, delivered, price, cost: one row per delivery.
TOutlookTable DeliveriesTable(const TOutlook& Outlook, const QString& CurrencySymbol);
// Month, net use, spend, degree days when an outdoor series was given, the heat in kWh
// and the cost per kWh.
TOutlookTable MonthsTable(const TOutlook& Outlook, const QString& CurrencySymbol);

// Comma-delimited lines with CR LF, Windows-1252; fields holding a comma, a quote or a
// line break are quoted.
QByteArray TableCsv(const TOutlookTable& Table);
// Tab-delimited lines for the clipboard.
QString TableClipboardText(const TOutlookTable& Table);

// The outlook's sentences, as the panel shows them; empty when they do not apply.
struct TOutlookLines {
    QString OilNow;       // "1234 litres (49 % of the tank)"
    QString ReadingDate;  // "Reading of 3 March 2026"
    QString DailyUse;     // "Net use 12.3 litres a day over 28 days (...)"
    QString Empty;        // "Empty around 15 June 2026, between 2 June and 30 June"
    QString Basis;        // "Forecast from your last 2 winters"
    QString Order;        // "Order by 20 May 2026 to keep 25 % in reserve" or "Order now"
    QString LastDelivery; // "Last delivery: 500 litres on 12 January 2026"
    QString Stale;        // "Based on readings up to ...: download to update"

    bool OrderNow = false; // Order is the urgent "Order now"
    QString DegreeDays;    // "3.21 litres per degree day (56 degree days, base 15.5 °C)"
    QString LatestAlert;   // "Sudden loss of 230 litres on 3 March 2026"; empty without alerts
};

// Readings older than this many days before today get the warning.
constexpr int OutlookStaleDays = 14;

// "Sudden loss of 230 litres on 3 March 2026", "Steady loss of 120 litres from 1 to
// 21 March 2026".
QString AlertText(const TLossAlert& Alert, const QLocale& Locale = QLocale());

TOutlookLines OutlookLines(const TOutlook& Outlook, const QDate& Today, const QLocale& Locale = QLocale());
