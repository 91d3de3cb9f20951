#pragma once

#include "app/ETolvikError.h"

// Why a serial port would not open, as far as the system lets us tell.
enum class TOpenFailure {
    Other,
    NotFound,     // the device is gone (unplugged, or a stale name)
    NoPermission, // this user may not use the device
    Busy          // another program holds it
};

// A port that would not open. Callers that only report the message catch ETolvikError.
class ESerialOpenError : public ETolvikError {
public:
    ESerialOpenError(const QString& Message, TOpenFailure Kind) : ETolvikError(Message), FKind(Kind) {}
    TOpenFailure Kind() const { return FKind; }

private:
    TOpenFailure FKind;
};
