/*
 * Checks that loss alerts become one table row and one text line each, oldest first, with litres
 * rounded (249.6 to 250, 90.2 to 90) and dates in ISO form. A sudden alert's line leaves out the
 * from–to span, and no alerts give no rows and no lines.
 */
#include "data/TLossAlertTable.h"

#include <gtest/gtest.h>

namespace {

const std::vector<TLossAlert> Alerts{
    {QDate(2026, 1, 5), TLossKind::Sudden, 249.6, QDate(2026, 1, 5), QDate(2026, 1, 5)},
    {QDate(2026, 2, 20), TLossKind::Steady, 90.2, QDate(2026, 2, 1), QDate(2026, 2, 20)},
};

} // namespace

TEST(LossAlertTable, OneRowAndOneLinePerAlertOldestFirst) {
    const TOutlookTable Table = LossAlertsTable(Alerts);
    EXPECT_EQ(Table.Header, (QStringList{"Date", "Kind", "Lost (litres)", "From", "To"}));
    ASSERT_EQ(Table.Rows.size(), 2);
    EXPECT_EQ(Table.Rows[0], (QStringList{"2026-01-05", "sudden-loss", "250", "2026-01-05", "2026-01-05"}));
    EXPECT_EQ(Table.Rows[1], (QStringList{"2026-02-20", "steady-loss", "90", "2026-02-01", "2026-02-20"}));
    EXPECT_EQ(LossAlertLines(Alerts),
              (QStringList{"2026-01-05 sudden-loss 250 litres",
                           "2026-02-20 steady-loss 90 litres from 2026-02-01 to 2026-02-20"}));

    EXPECT_TRUE(LossAlertsTable({}).Rows.isEmpty());
    EXPECT_TRUE(LossAlertLines({}).isEmpty());
}
