/*
 * Renders loss alerts as a table and as report lines, in the order given. Dates are written as ISO
 * text and litres are rounded to whole numbers.
 */
#include "data/TLossAlertTable.h"

#include <cmath>

namespace {

QString IsoDate(const QDate& Date) {
    // An invalid date becomes an empty text.
    return Date.isValid() ? Date.toString(Qt::ISODate) : QString();
}

QString Litres(double Value) {
    // std::lround rounds halves away from zero, so 229.5 litres show as 230.
    return QString::number(std::lround(Value));
}

} // namespace

TOutlookTable LossAlertsTable(const std::vector<TLossAlert>& Alerts) {
    TOutlookTable Table;
    Table.Header = {QStringLiteral("Date"), QStringLiteral("Kind"), QStringLiteral("Lost (litres)"),
                    QStringLiteral("From"), QStringLiteral("To")};
    Table.EmptyText = QStringLiteral("No loss found: every fall of the oil is explained by its season.");
    for (const TLossAlert& A : Alerts)
        Table.Rows << QStringList{IsoDate(A.Date), LossKindName(A.Kind), Litres(A.Litres), IsoDate(A.From),
                                  IsoDate(A.To)};
    return Table;
}

QStringList LossAlertLines(const std::vector<TLossAlert>& Alerts) {
    QStringList Lines;
    for (const TLossAlert& A : Alerts) {
        QString Line =
            QStringLiteral("%1 %2 %3 litres").arg(IsoDate(A.Date), LossKindName(A.Kind), Litres(A.Litres));
        // From and To are written only for a steady loss; a sudden one's are its own date.
        if (A.Kind == TLossKind::Steady)
            Line += QStringLiteral(" from %1 to %2").arg(IsoDate(A.From), IsoDate(A.To));
        Lines << Line;
    }
    return Lines;
}
