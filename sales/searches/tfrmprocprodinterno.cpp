/*
 * Searches products by description with a statement rebuilt from three check boxes. setup() gives
 * the window its first SQL, the constructor makes the boxes and connects them, and from then on a
 * changed box starts search(). That method turns the ticks into SQL before the base class runs it,
 * so the boxes must exist before any search.
 */
#include "sales/searches/tfrmprocprodinterno.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "sales/salessearch.h"

#include <QCheckBox>

namespace {

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcProdInterno");
    s.caption = QStringLiteral("Procura de Produtos");
    s.clientSize = QSize(860, 440);
    s.prompt = QStringLiteral("Digite o nome do produto desejado:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryLista");
    s.shownTable = QStringLiteral("cadprod");
    s.shownKey = QStringLiteral("codprod");
    // Only a starting statement without chosen options; search() replaces it on each run with one
    // that follows the boxes.
    s.sql = productSearchSql({});
    s.searchAtCreation = false;
    s.columns = {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 70),
                 gridColumn(QStringLiteral("ean13"), QStringLiteral("Cód. Barras"), 120),
                 gridColumn(QStringLiteral("Referencia"), QStringLiteral("Referencia"), 110),
                 gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 300),
                 gridColumn(QStringLiteral("qtestoque"), QStringLiteral("Estoque"), 80,
                            QStringLiteral("##,##0.000")),
                 gridColumn(QStringLiteral("punit"), QStringLiteral("Preço"), 90,
                            QStringLiteral("##,##0.00"))};
    s.pickField = QStringLiteral("codprod");
    return s;
}

// Makes a box owned by its parent and sets its tick before the caller can connect it, so the
// starting state triggers no search.
QCheckBox *option(QWidget *parent, const char *name, const QString &caption, bool ticked)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(ticked);
    return box;
}

} // namespace

TfrmProcProdInterno::TfrmProcProdInterno(QWidget *owner) : SearchDialog(owner, setup())
{
    // The window starts with finished products only, whatever their stock, and without the deleted
    // ones.
    chkProdutoFinal =
        option(Panel2, "chkProdutoFinal", QStringLiteral("Somente Produto Final"), true);
    chkEstoque = option(Panel2, "chkEstoque", QStringLiteral("Somente c/ Estoque"), false);
    chkExcluidos = option(Panel2, "chkExcluidos", QStringLiteral("Não Mostrar Excluídos"), true);
    addMaterialOptions(Panel2, {chkProdutoFinal, chkEstoque, chkExcluidos});
    colourByMaterial(DBGrid1);
    // toggled also fires when code changes a tick, unlike clicked, so setChecked() with a new
    // state from elsewhere searches too.
    for (QCheckBox *box : {chkProdutoFinal, chkEstoque, chkExcluidos})
        connect(box, &QCheckBox::toggled, this,
                [this] { platform::guarded([this] { search(); }); });
    FormCreate();
}

void TfrmProcProdInterno::search()
{
    // The SQL has to be in place before the base search, or the list would follow the previous
    // ticks.
    query()->setSql(productSearchSql({.finishedOnly = chkProdutoFinal->isChecked(),
                                      .inStockOnly = chkEstoque->isChecked(),
                                      .notDeleted = chkExcluidos->isChecked()}));
    SearchDialog::search();
}

TARVELO_REGISTER_WINDOW(TfrmProcProdInterno)
