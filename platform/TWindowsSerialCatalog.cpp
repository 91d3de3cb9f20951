/*
 * Adapts the plain Win32 registry and WMI readers to the Qt catalog interface, converting their
 * std::string results with QString::fromStdString.
 */
#include "platform/TWindowsSerialCatalog.h"

#include "platform/win/TWinError.h"
#include "platform/win/TWinSerialPorts.h"
#include "platform/win/TWinWmi.h"

namespace {
QStringList ToStringList(const std::vector<std::string>& Texts) {
    QStringList List;
    for (const std::string& Text : Texts)
        List.append(QString::fromStdString(Text));
    return List;
}
} // namespace

QStringList TWindowsSerialCatalog::SerialPorts() const {
    return ToStringList(GetAllSerialPorts());
}

TDeviceCaptions TWindowsSerialCatalog::ReadDeviceCaptions() const {
    try {
        return {ToStringList(WorkingDeviceCaptions()), QString()};
    } catch (const TWinError& Error) {
        return {{},
                QStringLiteral("The list of devices could not be read: ") +
                    QString::fromStdString(Error.what())};
    }
}

std::unique_ptr<TSerialCatalog> CreateSystemSerialCatalog() {
    return std::make_unique<TWindowsSerialCatalog>();
}
