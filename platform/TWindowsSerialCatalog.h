#pragma once

#include "platform/TSerialCatalog.h"

// The serial ports and Plug-and-Play devices Windows lists: the registry's serial list
// and the working devices WMI reports.
class TWindowsSerialCatalog : public TSerialCatalog {
public:
    QStringList SerialPorts() const override;
    TDeviceCaptions ReadDeviceCaptions() const override;
};
