#pragma once

#include "data/TDayCollection.h"
#include "data/TTolvikDayRecord.h"

#include <QList>

// The history's readings in its order, as the export numbers them (the first is
// reading 1). The only place the export looks into the day collection.
QList<TTolvikDayRecord> ExportReadings(const TDayCollection& Days);
