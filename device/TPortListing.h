#pragma once

#include "platform/TSerialCatalog.h"

#include <QList>
#include <QString>

// A serial port with what the system says it is ("Silicon Labs CP210x USB to UART Bridge").
struct TListedPort {
    QString Name;
    QString Description; // empty when the system gives none
};

// The ports the system lists now, each with the caption of the device that carries it
// (a caption ending in the port's name in brackets). Descriptions are left empty when
// the device list cannot be read.
QList<TListedPort> ListedPorts(const TSerialCatalog& Catalog);

// "COM7 (Silicon Labs CP210x USB to UART Bridge)", or the name alone.
QString ListedPortText(const TListedPort& Port);
