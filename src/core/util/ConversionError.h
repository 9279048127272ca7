#pragma once

#include <QString>

#include <stdexcept>

namespace quarvo::core {

// A text that should hold a number, a colour or a coordinate but does not.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

}  // namespace quarvo::core
