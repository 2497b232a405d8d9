/*
 * Searches cadfornec by the supplier's name and offers codfornec as the pick, with the trade name
 * shown as a help to tell suppliers apart. All of it is a description handed to SearchDialog; the
 * typed text is matched against fornecedor alone, never against fantasia.
 */
#include "registers/tfrmpesquisafornecprodut.h"

#include "app/windownames.h"
#include "app/registerwindow.h"

namespace {

constexpr auto kSuppliers = R"(
select *
from cadfornec
where fornecedor like :texto
order by fornecedor)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmPesquisaFornecProdut");
    s.caption = QStringLiteral("Pesquisa Fornecedores");
    s.clientSize = QSize(680, 420);
    s.prompt = QStringLiteral("DIGITE O NOME DO FORNECEDOR");
    s.editName = QStringLiteral("MaskEdit2");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair [ESC]");
    s.escCloses = true;
    s.queryName = QStringLiteral("qryForn");
    s.sql = QString::fromLatin1(kSuppliers);
    s.shownTable = QStringLiteral("cadfornec");
    s.shownKey = QStringLiteral("codfornec");
    // The widths add up to 80 + 300 + 220 = 600, within the 680 of the client size above; a wider
    // column needs a wider window.
    s.columns = {gridColumn(QStringLiteral("codfornec"), QStringLiteral("CÓDIGO"), 80),
                 gridColumn(QStringLiteral("fornecedor"), QStringLiteral("FORNECEDOR"), 300),
                 gridColumn(QStringLiteral("fantasia"), QStringLiteral("FANTASIA"), 220)};
    s.pickField = QStringLiteral("codfornec");
    // Has to be set before the description reaches the base class, as the constructor changes
    // nothing in it afterwards.
    s.searchAtCreation = false;
    return s;
}

} // namespace

TfrmPesquisaFornecProdut::TfrmPesquisaFornecProdut(QWidget *owner) : SearchDialog(owner, setup())
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmPesquisaFornecProdut)
