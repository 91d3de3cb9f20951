#pragma once

#include "data/TForecast.h"
#include "data/TOutlookTables.h"

#include <QStringList>
#include <vector>

// Date, kind, litres lost, first and last day: one row per loss alert, oldest first.
TOutlookTable LossAlertsTable(const std::vector<TLossAlert>& Alerts);

// One plain line per alert for the support report, oldest first:
// "2026-03-03 sudden-loss 230 litres" or "2026-03-20 steady-loss 120 litres from
// 2026-03-01 to 2026-03-20".
QStringList LossAlertLines(const std::vector<TLossAlert>& Alerts);
