#pragma once

#include "platform/TSerialCatalog.h"

#include <QStringList>

// The catalog's device captions; throws ETolvikError with the catalog's own words when
// the device list cannot be read.
QStringList DeviceCaptions(const TSerialCatalog& Catalog);
