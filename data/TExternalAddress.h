#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// Which addresses may leave the program. Whatever a web page or a brand file names is
// handed to the system only when it is an address for the user's browser or mail
// program: any other scheme (a local file, a remote shell, a registered handler) could
// start a program on the user's machine.

// An http: or https: address naming a host.
bool IsWebAddress(const QUrl& Address);
// A web address, or a mailto: address naming a recipient.
bool IsSafeExternalAddress(const QUrl& Address);
// The web address a text (a brand's web site or news address) names, read exactly as
// written apart from surrounding blanks; nothing when it names anything else.
std::optional<QUrl> WebAddressFromText(const QString& Text);
// The text handed on for an address: fully encoded, so that nothing in it can be read
// by the receiver as more than one address.
QString ExternalAddressText(const QUrl& Address);
