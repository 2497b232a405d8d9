/*
 * Builds the column lists of two grids, one for saved entries and one for the lines of a chosen
 * entry. Each column ties a field name to a Portuguese title and a width, and some add a display
 * format. The query behind a grid has to return the fields named here, joined ones included.
 */
#include "stock/receipt/entrylists.h"

#include "app/tfrmmodelo.h"

namespace receipt {

QList<platform::GridColumn> entryColumns()
{
    return {gridColumn(QStringLiteral("numtransent"), QStringLiteral("Transação"), 70),
            gridColumn(QStringLiteral("codfornec"), QStringLiteral("Cód. Fornec."), 70),
            gridColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"), 260),
            gridColumn(QStringLiteral("dtentrada"), QStringLiteral("Dt. Entrada"), 80),
            gridColumn(QStringLiteral("dtemissao"), QStringLiteral("Dt. Emissão"), 80),
            gridColumn(QStringLiteral("vltotalnf"), QStringLiteral("Total da Nota"), 90, QStringLiteral(",0.00")),
            gridColumn(QStringLiteral("numnota"), QStringLiteral("Nota"), 70)};
}

QList<platform::GridColumn> entryLineColumns()
{
    // The quantity shows three decimals and the price two, while the rules in receiptline.h take
    // four and ten, so a cell can show fewer decimals than were typed.
    return {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 60),
            gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 260),
            gridColumn(QStringLiteral("revenda"), QStringLiteral("Revenda"), 60),
            gridColumn(QStringLiteral("qtent"), QStringLiteral("Qtde."), 70, QStringLiteral(",0.000")),
            gridColumn(QStringLiteral("prcompra"), QStringLiteral("Vlr. Unit."), 80, QStringLiteral(",0.00")),
            gridColumn(QStringLiteral("vltotalnf"), QStringLiteral("Vlr. Total"), 90, QStringLiteral(",0.00")),
            gridColumn(QStringLiteral("numnota"), QStringLiteral("Nota"), 70)};
}

} // namespace receipt
