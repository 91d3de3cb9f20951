/*
 * Reads the catalog's device captions, turning a reported read problem into an ETolvikError with
 * its text.
 */
#include "device/TDeviceCaptions.h"

#include "app/ETolvikError.h"

QStringList DeviceCaptions(const TSerialCatalog& Catalog) {
    TDeviceCaptions Read = Catalog.ReadDeviceCaptions();
    if (!Read.Problem.isEmpty())
        throw ETolvikError(Read.Problem);
    return std::move(Read.Captions);
}
