/*
 * Builds a search window for finished products: setup() gathers the texts, query, columns and pick
 * field, and the constructor hands them to SearchDialog before calling FormCreate.
 */
#include "stock/production/tfrmprocprod.h"

#include "app/windownames.h"

namespace {

// The null test is needed because revenda <> 'N' is not true for a null in SQL: a product with 'S'
// or null is listed, one with 'N' is left out.
constexpr auto kProducts = R"(
select codprod, descricao
from cadprod
where descricao like :texto
  and (revenda <> 'N' or revenda is null)
  and materiaprima = 'N'
order by descricao)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcProd");
    s.caption = QStringLiteral("Procura de Produtos");
    s.prompt = QStringLiteral("Digite o nome do produto desejado:");
    s.editName = QStringLiteral("edtPesquisa");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryProdutos");
    s.sql = QString::fromLatin1(kProducts);
    s.shownTable = QStringLiteral("cadprod");
    s.shownKey = QStringLiteral("codprod");
    s.columns = {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 80),
                 gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 400)};
    s.pickField = QStringLiteral("codprod");
    return s;
}

} // namespace

TfrmProcProd::TfrmProcProd(QWidget *owner) : SearchDialog(owner, setup())
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcProd)
