/*
 * Searches cadbanco by name through the shared search setup, with codbanco as the value a pick
 * hands back.
 */
#include "finance/payroll/tfrmprocbanco10.h"

#include "app/windownames.h"
#include "finance/payroll/searchsetups.h"

namespace {

// The typed name arrives as :texto; every column is read, though the grid shows only two.
constexpr auto kBanks = R"(
select *
from cadbanco
where banco like :texto
order by banco)";

} // namespace

TfrmProcBanco10::TfrmProcBanco10(QWidget *owner)
    : SearchDialog(owner, finance::searchSetup(
                              "frmProcBanco10", QStringLiteral("Procura Destino"),
                              QStringLiteral("Digite o nome do banco desejado:"), "Edit1",
                              "qryBanco", kBanks,
                              {gridColumn(QStringLiteral("codbanco"), QStringLiteral("Código"), 60),
                               gridColumn(QStringLiteral("banco"), QStringLiteral("Banco"), 300)},
                              "codbanco"))
{
    // Set on the query before FormCreate runs.
    query()->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcBanco10)
