/*
 * Searches cadprod by description through the base class alone, with a fixed statement and no
 * search or pick of its own. setup() describes the window, the query and the grid, and the
 * constructor adds the row highlight before FormCreate().
 */
#include "sales/searches/tfrmprocprodean13.h"

#include "app/windownames.h"
#include "sales/salessearch.h"

namespace {

// select * supplies the grid's columns, the key and the picked field, so a narrower list would
// have to keep them all. A product whose description is null never matches like.
constexpr auto kProducts = R"(
select *
from cadprod
where descricao like :texto
order by descricao)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcProdEAN13");
    s.caption = QStringLiteral("Procura de Produtos");
    s.clientSize = QSize(700, 420);
    s.prompt = QStringLiteral("Digite o nome do produto desejado:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryLista");
    s.sql = QString::fromLatin1(kProducts);
    s.shownTable = QStringLiteral("cadprod");
    s.shownKey = QStringLiteral("codprod");
    s.searchAtCreation = false;
    s.columns = {gridColumn(QStringLiteral("ean13"), QStringLiteral("Código"), 120),
                 gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 320),
                 gridColumn(QStringLiteral("punit"), QStringLiteral("Preço"), 90,
                            QStringLiteral("##,##0.00")),
                 gridColumn(QStringLiteral("qtestoque"), QStringLiteral("Estoque"), 80,
                            QStringLiteral("##,##0.000"))};
    // The row is keyed by codprod, but the value handed over is the bar code.
    s.pickField = QStringLiteral("ean13");
    return s;
}

} // namespace

TfrmProcProdEAN13::TfrmProcProdEAN13(QWidget *owner) : SearchDialog(owner, setup())
{
    highlightSelectedRow(DBGrid1);
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcProdEAN13)
