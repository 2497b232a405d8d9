/*
 * Builds the part of a message that lists the values that did not fit their fixed-width fields,
 * cut texts first and then widened numbers. Both kinds come from one list of noted cuts, filtered
 * by section, and with nothing to report the result is empty.
 */
#include "fiscal/exports/cutsreport.h"

namespace exportfiles {

namespace {

QString section(const fixedrecord::Cuts &cuts, bool widened)
{
    // The counters cover all cuts of a kind, while `noted` may hold fewer: 60 counted and 50
    // listed ends with "10 more".
    const qsizetype count = widened ? cuts.numbers : cuts.texts;
    if (count == 0)
        return {};
    QString text = widened ? QStringLiteral("\n\nNúmeros maiores que o campo, gravados inteiros (o resto da linha "
                                            "se desloca):")
                           : QStringLiteral("\n\nTextos maiores que o campo:");
    qsizetype shown = 0;
    for (const fixedrecord::Cut &cut : cuts.noted) {
        if (cut.widened != widened)
            continue;
        ++shown;
        // The value is substituted last, so a "%1" inside it is not taken for a placeholder.
        text += widened ? QStringLiteral("\n%1: campo %2 gravado com %3 posições em vez de %4 (\"%5\")")
                              .arg(cut.record, cut.field)
                              .arg(cut.value.size())
                              .arg(cut.width)
                              .arg(cut.value)
                        : QStringLiteral("\n%1: campo %2 cortado em %3 posições (\"%4\")")
                              .arg(cut.record, cut.field)
                              .arg(cut.width)
                              .arg(cut.value);
    }
    if (count > shown)
        text += widened ? QStringLiteral("\n... e mais %1 número(s) maior(es) que o campo.").arg(count - shown)
                        : QStringLiteral("\n... e mais %1 texto(s) cortado(s).").arg(count - shown);
    return text;
}

} // namespace

QString cutsReport(const fixedrecord::Cuts &cuts)
{
    return section(cuts, false) + section(cuts, true);
}

} // namespace exportfiles
