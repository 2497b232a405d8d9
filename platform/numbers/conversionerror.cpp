/*
 * Carries the message through std::runtime_error as UTF-8, so its accented letters come back
 * intact.
 */
#include "platform/numbers/conversionerror.h"

namespace platform {

ConversionError::ConversionError(const QString &message) : std::runtime_error(message.toStdString())
{
}

QString ConversionError::message() const
{
    return QString::fromUtf8(what());
}

} // namespace platform
