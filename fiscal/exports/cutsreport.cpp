#include "fiscal/exports/cutsreport.h"

namespace exportfiles {

namespace {
constexpr qsizetype kShown = 20;
}

QString cutsReport(const QList<fixedrecord::Cut> &cuts)
{
    if (cuts.isEmpty())
        return {};
    QString text = QStringLiteral("\n\nTextos maiores que o campo:");
    for (qsizetype i = 0; i < cuts.size() && i < kShown; ++i)
        text += QStringLiteral("\n%1: campo %2 cortado em %3 posições (\"%4\")")
                    .arg(cuts[i].record, cuts[i].field)
                    .arg(cuts[i].width)
                    .arg(cuts[i].value);
    if (cuts.size() > kShown)
        text += QStringLiteral("\n... e mais %1 texto(s) cortado(s).").arg(cuts.size() - kShown);
    return text;
}

} // namespace exportfiles
