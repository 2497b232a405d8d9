/*
 * Counts and cuts text by code points: a surrogate pair is one character, and so is a surrogate
 * without its partner.
 */
#include "platform/data/columntext.h"

namespace platform {

qsizetype characterCount(QStringView text)
{
    qsizetype chars = text.size();
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())
            --chars;
    }
    return chars;
}

QString cutToChars(const QString &text, qsizetype chars)
{
    if (chars <= 0)
        return {};
    // With an emoji before "a", three units, a cut to one character stops at unit 2.
    qsizetype units = 0;
    for (qsizetype kept = 0; units < text.size() && kept < chars; ++kept) {
        const bool pair = text[units].isHighSurrogate() && units + 1 < text.size()
                          && text[units + 1].isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return units >= text.size() ? text : text.left(units);
}

} // namespace platform
