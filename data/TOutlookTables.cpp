/*
 * Turns an outlook into the text it is shown as: a deliveries table, a months table, the panel's
 * sentences and the wording of a loss alert. Each table is a header and rows of strings that are
 * already formatted. JoinLine writes a table either as CSV, with quoted fields, CR LF line ends
 * and a byte conversion through StringToAnsi, or as tab-separated clipboard text. Numbers in
 * tables always use a point through Number, while sentences format numbers and dates in the given
 * locale. OutlookLines sets only the fields whose values the outlook has, so a field that does not
 * apply stays empty.
 */
#include "data/TOutlookTables.h"

#include "app/TAnsiText.h"

#include <cmath>

namespace {

// Files and the clipboard use a point whatever the locale: the comma separates fields.
QString Number(double Value, int Decimals) {
    // Fixed notation never falls into exponent form and ignores the locale: Number(1234.567, 2)
    // gives "1234.57".
    return QString::number(Value, 'f', Decimals);
}

QString LongDate(const QDate& Date, const QLocale& Locale) {
    return Locale.toString(Date, QStringLiteral("d MMMM yyyy"));
}

QString CsvField(const QString& Field) {
    // A field needs quotes only when it holds a comma, a quote or a line break; any other field
    // goes out unchanged.
    if (!Field.contains(u',') && !Field.contains(u'"') && !Field.contains(u'\n') && !Field.contains(u'\r'))
        return Field;
    QString Quoted = Field;
    // Inside a quoted field each quote is doubled, so a"b is written as "a""b".
    Quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + Quoted + u'"';
}

// Csv chooses the quoting; the tab-separated form passes the fields as they stand.
QString JoinLine(const QStringList& Fields, const QString& Separator, bool Csv) {
    QStringList Out;
    for (const QString& F : Fields)
        Out << (Csv ? CsvField(F) : F);
    return Out.join(Separator);
}

// "Empty around 3 February 2027, between 20 January and 14 February"; the years show
// where the range crosses one.
QString EmptyLine(const TForecast& F, const QLocale& Locale) {
    // F.EmptyDate must hold a date, because it is read without a check.
    QString Line = QStringLiteral("Empty around ") + LongDate(*F.EmptyDate, Locale);
    // The range adds nothing when either bound is missing or both bounds are the same day, so only
    // the central date is written.
    if (!F.EmptyEarliest || !F.EmptyLatest || *F.EmptyEarliest == *F.EmptyLatest)
        return Line;
    // Years are left off the bounds only when both bounds share the central date's year. For 3
    // February 2027 with bounds 20 January and 14 February 2027 the output is "between 20 January
    // and 14 February". A bound of 20 December 2026 would put the year on both bounds.
    const bool OneYear =
        F.EmptyEarliest->year() == F.EmptyDate->year() && F.EmptyLatest->year() == F.EmptyDate->year();
    const QString Format = OneYear ? QStringLiteral("d MMMM") : QStringLiteral("d MMMM yyyy");
    return Line +
           QStringLiteral(", between %1 and %2")
               .arg(Locale.toString(*F.EmptyEarliest, Format), Locale.toString(*F.EmptyLatest, Format));
}

} // namespace

QString AlertText(const TLossAlert& Alert, const QLocale& Locale) {
    // The litres are rounded to the nearest whole number, so 229.6 shows as 230.
    const qint64 Litres = std::lround(Alert.Litres);
    if (Alert.Kind == TLossKind::Sudden)
        return QStringLiteral("Sudden loss of %1 litres on %2").arg(Litres).arg(LongDate(Alert.Date, Locale));
    // The start date drops whatever it shares with the end date. The same month gives "from 1 to
    // 21 March 2026", the same year gives "from 25 February to 3 March 2026", and different years
    // keep both years.
    const bool SameMonth = Alert.From.year() == Alert.To.year() && Alert.From.month() == Alert.To.month();
    const QString From = Locale.toString(Alert.From, SameMonth ? QStringLiteral("d")
                                                               : (Alert.From.year() == Alert.To.year()
                                                                      ? QStringLiteral("d MMMM")
                                                                      : QStringLiteral("d MMMM yyyy")));
    // The first arg fills %1, and the two-string arg then fills %2 and %3 in order.
    return QStringLiteral("Steady loss of %1 litres from %2 to %3")
        .arg(Litres)
        .arg(From, LongDate(Alert.To, Locale));
}

// Rows follow the order of Outlook.Deliveries(). ISO dates read the same in every locale.
TOutlookTable DeliveriesTable(const TOutlook& Outlook, const QString& CurrencySymbol) {
    TOutlookTable Table;
    Table.Header = {QStringLiteral("Date"),
                    QStringLiteral("Before (litres)"),
                    QStringLiteral("After (litres)"),
                    QStringLiteral("Delivered (litres)"),
                    QStringLiteral("Price (%1 per litre)").arg(CurrencySymbol),
                    QStringLiteral("Cost (%1)").arg(CurrencySymbol)};
    for (const TDelivery& D : Outlook.Deliveries())
        Table.Rows << QStringList{
            D.Date.toString(Qt::ISODate),   Number(D.Before, 0), Number(D.After, 0), Number(D.Litres, 0),
            Number(D.FuelPrice / 100.0, 2), Number(D.Cost, 2)};
    return Table;
}

// The header and every row must add the same columns in the same order. The degree-day pair is
// included in both only when Outlook.DegreeDays() has a value.
TOutlookTable MonthsTable(const TOutlook& Outlook, const QString& CurrencySymbol) {
    TOutlookTable Table;
    const bool WithDegreeDays = Outlook.DegreeDays().has_value();
    Table.Header = {QStringLiteral("Month"), QStringLiteral("Net use (litres)"),
                    QStringLiteral("Spend (%1)").arg(CurrencySymbol)};
    if (WithDegreeDays)
        Table.Header << QStringLiteral("Degree days") << QStringLiteral("Litres per degree day");
    Table.Header << QStringLiteral("Energy (kWh)") << QStringLiteral("Cost (%1 per kWh)").arg(CurrencySymbol);
    for (const TMonthUse& M : Outlook.Months()) {
        QStringList Row{M.Month.toString(QStringLiteral("yyyy-MM")), Number(M.Used, 0), Number(M.Spend, 2)};
        if (WithDegreeDays) {
            // A month without degree days shows 0.0 and a blank ratio, so the division never meets
            // zero. For example, 300 litres over 150 degree days gives "2.00".
            const double DegreeDays = M.DegreeDays.value_or(0.0);
            Row << Number(DegreeDays, 1) << (DegreeDays > 0 ? Number(M.Used / DegreeDays, 2) : QString());
        }
        const std::optional<double> PerKWh = M.CostPerKWh();
        // A month without a cost per kWh leaves that cell blank; otherwise three decimals are
        // kept, so 0.0712 shows as "0.071".
        Row << Number(M.KWh, 0) << (PerKWh ? Number(*PerKWh, 3) : QString());
        Table.Rows << Row;
    }
    return Table;
}

QByteArray TableCsv(const TOutlookTable& Table) {
    // Every line ends in CR LF, the header included.
    QString Text = JoinLine(Table.Header, QStringLiteral(","), true) + QStringLiteral("\r\n");
    for (const QStringList& Row : Table.Rows)
        Text += JoinLine(Row, QStringLiteral(","), true) + QStringLiteral("\r\n");
    return StringToAnsi(Text);
}

QString TableClipboardText(const TOutlookTable& Table) {
    // Clipboard lines end in a plain newline and stay a QString, with no byte conversion.
    QString Text = JoinLine(Table.Header, QStringLiteral("\t"), false) + u'\n';
    for (const QStringList& Row : Table.Rows)
        Text += JoinLine(Row, QStringLiteral("\t"), false) + u'\n';
    return Text;
}

TOutlookLines OutlookLines(const TOutlook& Outlook, const QDate& Today, const QLocale& Locale) {
    TOutlookLines Lines;
    // With no readings only OilNow is set, and every other field stays empty.
    if (!Outlook.HasReadings()) {
        Lines.OilNow = QStringLiteral("No readings yet: download to see the outlook");
        return Lines;
    }
    const TOutlookReading& Last = Outlook.LastReading();
    Lines.OilNow = QStringLiteral("%1 litres").arg(std::lround(Last.Litres));
    // The percentage is added only when the outlook can give one, and it is rounded like the
    // litres.
    if (const std::optional<double> Percent = Outlook.PercentFull())
        Lines.OilNow += QStringLiteral(" (%1 % of the tank)").arg(std::lround(*Percent));
    Lines.ReadingDate = QStringLiteral("Reading of ") + LongDate(Last.Date, Locale);

    // The span counts days between the window's ends, so 1 March to 29 March gives 28.
    const qint64 Span = Outlook.WindowFirst().daysTo(Outlook.WindowLast());
    if (const std::optional<double> Daily = Outlook.DailyUse()) {
        Lines.DailyUse = QStringLiteral("Net use %1 litres a day over %2 days (%3 to %4)")
                             .arg(Locale.toString(*Daily, 'f', 1))
                             .arg(Span)
                             .arg(Locale.toString(Outlook.WindowFirst(), QStringLiteral("d MMM")))
                             .arg(Locale.toString(Outlook.WindowLast(), QStringLiteral("d MMM yyyy")));
        // Zero or negative use sets Empty here. If the outlook still has an empty date, the block
        // below replaces this text.
        if (*Daily <= 0)
            Lines.Empty = QStringLiteral("No net use over the window: no empty date");
    } else {
        // Without a daily use the line states the minimum of 7 days together with the chosen
        // window length.
        Lines.DailyUse = QStringLiteral("Daily use: not enough readings (at least 7 days within the last %1)")
                             .arg(Outlook.Choices().WindowDays);
    }
    if (const std::optional<QDate> Empty = Outlook.EmptyDate()) {
        Lines.Empty = EmptyLine(Outlook.Forecast(), Locale);
        Lines.Basis = QStringLiteral("Forecast ") + Outlook.Forecast().Basis;
    }
    // Up to four significant digits with no trailing zeros, so 25 shows as "25" and 12.5 as
    // "12.5".
    const QString Reserve = Locale.toString(Outlook.Choices().ReservePercent, 'g', 4);
    if (const std::optional<QDate> Reorder = Outlook.ReorderDate()) {
        // Ordering is urgent when the reserve is already reached or the reorder date is today or
        // past; otherwise the dated sentence is written.
        Lines.OrderNow = Outlook.ReserveReached() || *Reorder <= Today;
        if (!Lines.OrderNow)
            Lines.Order = QStringLiteral("Order by %1 to keep %2 % in reserve")
                              .arg(LongDate(*Reorder, Locale), Reserve);
    } else {
        // Without a reorder date, urgency rests only on the reserve.
        Lines.OrderNow = Outlook.ReserveReached();
    }
    // "Order now" replaces any dated sentence whenever OrderNow is set.
    if (Lines.OrderNow)
        Lines.Order = QStringLiteral("Order now");
    if (!Outlook.Deliveries().empty()) {
        // The back of Deliveries() is taken to be the latest delivery, so this relies on that
        // list's order.
        const TDelivery& D = Outlook.Deliveries().back();
        Lines.LastDelivery = QStringLiteral("Last delivery: %1 litres on %2")
                                 .arg(std::lround(D.Litres))
                                 .arg(LongDate(D.Date, Locale));
    } else {
        Lines.LastDelivery = QStringLiteral("No delivery found");
    }
    // The line needs the litres-per-degree-day ratio, not just a degree-day summary.
    if (const std::optional<TDegreeDaySummary> Summary = Outlook.DegreeDays();
        Summary && Summary->LitresPerDegreeDay)
        Lines.DegreeDays = QStringLiteral("%1 litres per degree day (%2 degree days, base %3 \u00B0C)")
                               .arg(Locale.toString(*Summary->LitresPerDegreeDay, 'f', 2),
                                    Locale.toString(Summary->Total, 'f', 0), Locale.toString(Summary->Base));
    if (!Outlook.Alerts().empty())
        Lines.LatestAlert = AlertText(Outlook.Alerts().back(), Locale);
    // The warning starts after more than OutlookStaleDays days: a reading 15 days before Today
    // triggers it, one 14 days before does not.
    if (Last.Date.daysTo(Today) > OutlookStaleDays)
        Lines.Stale =
            QStringLiteral("Based on readings up to %1: download to update").arg(LongDate(Last.Date, Locale));
    return Lines;
}
