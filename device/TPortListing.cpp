/*
 * Pairs each port the system lists with the device caption that ends in that port's name in
 * brackets. It produces list entries and their display text.
 */
#include "device/TPortListing.h"

#include "app/ETolvikError.h"
#include "device/TDeviceCaptions.h"

QList<TListedPort> ListedPorts(const TSerialCatalog& Catalog) {
    QStringList Captions;
    // An unreadable device list is swallowed, so the names still show, without descriptions.
    try {
        Captions = DeviceCaptions(Catalog);
    } catch (const ETolvikError&) {
    }
    QList<TListedPort> Ports;
    for (const QString& Name : Catalog.SerialPorts()) {
        TListedPort Port{Name, QString()};
        const QString Suffix = QStringLiteral("(") + Name + QStringLiteral(")");
        for (const QString& Caption : Captions) {
            if (Caption.endsWith(Suffix, Qt::CaseInsensitive)) {
                // Matching is case-insensitive. "Silicon Labs CP210x USB to UART Bridge (COM7)"
                // gives COM7 the text before " (COM7)".
                Port.Description = Caption.chopped(Suffix.size()).trimmed();
                break;
            }
        }
        Ports << Port;
    }
    return Ports;
}

QString ListedPortText(const TListedPort& Port) {
    if (Port.Description.isEmpty())
        return Port.Name;
    return Port.Name + QStringLiteral(" (") + Port.Description + QStringLiteral(")");
}
