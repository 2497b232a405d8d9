#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

// Text that does not read as a number or a date. Reaches the user as the
// platform's error box, so the message is in Portuguese and names the text.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString &message);
    QString message() const;
};

} // namespace platform
