#pragma once

#include <QString>
#include <stdexcept>

// The program's own error: carries a user-readable message. Errors travel as
// exceptions until a user-action boundary or the program-wide handler.
class ETolvikError : public std::runtime_error {
public:
    explicit ETolvikError(const QString& Message)
        : std::runtime_error(Message.toStdString()), FMessage(Message) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};
