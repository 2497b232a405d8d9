#include "fiscal/exports/cutsreport.h"

namespace exportfiles {

namespace {

constexpr qsizetype kShown = 20;

QString section(const QList<fixedrecord::Cut> &cuts, bool widened)
{
    QString text;
    qsizetype shown = 0;
    qsizetype more = 0;
    for (const fixedrecord::Cut &cut : cuts) {
        if (cut.widened != widened)
            continue;
        if (shown == kShown) {
            ++more;
            continue;
        }
        ++shown;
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
    if (shown == 0)
        return {};
    if (more > 0)
        text += widened ? QStringLiteral("\n... e mais %1 número(s) maior(es) que o campo.").arg(more)
                        : QStringLiteral("\n... e mais %1 texto(s) cortado(s).").arg(more);
    return (widened ? QStringLiteral("\n\nNúmeros maiores que o campo, gravados inteiros (o resto da linha "
                                     "se desloca):")
                    : QStringLiteral("\n\nTextos maiores que o campo:")) +
           text;
}

} // namespace

QString cutsReport(const QList<fixedrecord::Cut> &cuts)
{
    return section(cuts, false) + section(cuts, true);
}

} // namespace exportfiles
