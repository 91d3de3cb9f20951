/*
 * Decides which addresses may be handed to the system: http or https with a host, or mailto with a
 * recipient. Schemes are compared without regard to case. Text is trimmed before it is parsed, and
 * addresses leave fully encoded.
 */
#include "data/TExternalAddress.h"

namespace {

bool HasScheme(const QUrl& Address, QStringView Scheme) {
    return Address.scheme().compare(Scheme, Qt::CaseInsensitive) == 0;
}

} // namespace

bool IsWebAddress(const QUrl& Address) {
    return Address.isValid() && (HasScheme(Address, u"http") || HasScheme(Address, u"https")) &&
           !Address.host().isEmpty();
}

bool IsSafeExternalAddress(const QUrl& Address) {
    if (IsWebAddress(Address))
        return true;
    // A mailto: address with only blanks after the colon names no one and is refused.
    return Address.isValid() && HasScheme(Address, u"mailto") && !Address.path().trimmed().isEmpty();
}

std::optional<QUrl> WebAddressFromText(const QString& Text) {
    const QUrl Address(Text.trimmed());
    if (!IsWebAddress(Address))
        return std::nullopt;
    return Address;
}

QString ExternalAddressText(const QUrl& Address) {
    return Address.toString(QUrl::FullyEncoded);
}
