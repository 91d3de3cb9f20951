#pragma once

#include <QSerialPort>
#include <optional>

// Line settings for the port; a setting left empty stays as the port has it.
struct TLineSettings {
    std::optional<qint32> BaudRate;
    std::optional<QSerialPort::DataBits> DataBits;
    std::optional<QSerialPort::Parity> Parity;
    std::optional<QSerialPort::StopBits> StopBits;
};
