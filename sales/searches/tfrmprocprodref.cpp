/*
 * Searches products by description and hands back their reference. Two check boxes shape the
 * statement, but neither is connected to a search: search() reads them whenever it runs and then
 * leaves the rest to the base class. The constructor makes both before FormCreate(), since
 * search() uses their pointers unchecked.
 */
#include "sales/searches/tfrmprocprodref.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "sales/salessearch.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcProdRef");
    s.caption = QStringLiteral("Procura Produtos");
    s.clientSize = QSize(760, 440);
    s.prompt = QStringLiteral("Digite o nome do produto desejado:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    // The list follows the typing; Enter picks nothing, a row is chosen in the grid.
    s.enterStaysInEdit = true;
    s.queryName = QStringLiteral("qryLista");
    s.shownTable = QStringLiteral("cadprod");
    s.shownKey = QStringLiteral("codprod");
    s.sql = productSearchSql({});
    s.columns = {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 70),
                 gridColumn(QStringLiteral("Referencia"), QStringLiteral("Referencia"), 140),
                 gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 360),
                 gridColumn(QStringLiteral("qtestoque"), QStringLiteral("Estoque"), 80,
                            QStringLiteral("##,##0.000"))};
    // The reference is delivered, not the key codprod, so two products with the same reference
    // hand over the same value.
    s.pickField = QStringLiteral("Referencia");
    return s;
}

} // namespace

TfrmProcProdRef::TfrmProcProdRef(QWidget *owner) : SearchDialog(owner, setup())
{
    chkProdutoFinal = new QCheckBox(QStringLiteral("Somente Produto Final"), Panel2);
    chkProdutoFinal->setObjectName(QStringLiteral("chkProdutoFinal"));
    chkProdutoFinal->setChecked(true);
    // Left unticked, as a new QCheckBox is, so products without stock are listed at first.
    chkEstoque = new QCheckBox(QStringLiteral("Somente c/ Estoque"), Panel2);
    chkEstoque->setObjectName(QStringLiteral("chkEstoque"));

    addMaterialOptions(Panel2, {chkProdutoFinal, chkEstoque});
    colourByMaterial(DBGrid1);
    FormCreate();
}

// The check boxes take effect with the next change of the text.
void TfrmProcProdRef::search()
{
    // notDeleted is not given here and keeps the default of the options, as this window has no box
    // for it.
    query()->setSql(productSearchSql(
        {.finishedOnly = chkProdutoFinal->isChecked(), .inStockOnly = chkEstoque->isChecked()}));
    SearchDialog::search();
}

TARVELO_REGISTER_WINDOW(TfrmProcProdRef)
