/*
 * Two search windows run on one dialog: common() fills the frame they share, then customers() and
 * products() add the table, the grid columns and the field handed back. The constructors give the
 * finished setup to SearchDialog and then call FormCreate.
 */
#include "sales/returns/warrantysearches.h"

#include "app/windownames.h"

namespace {

// The code is cast to text so that the same :texto can match it; bound as 12%, it finds codes 12,
// 120 and 1234.
constexpr auto kCustomers = R"(
select codcli, cliente
from cadcliente
where cliente like :texto or cast(codcli as char) like :texto
order by cliente)";

// A product with a null revenda is kept, since ifnull turns it into '', while a null materiaprima
// drops the row. The brackets hold the two likes together, because "and" binds tighter than "or".
constexpr auto kProducts = R"(
select codprod, referencia, descricao
from cadprod
where (descricao like :texto or referencia like :texto)
  and ifnull(revenda, '') <> 'N'
  and materiaprima = 'N'
order by descricao)";

// The setup is incomplete on return: the caller still has to give shownTable, shownKey, columns
// and pickField.
SearchDialog::Setup common(const char *name, const QString &caption, const QString &prompt,
                           const char *sql)
{
    SearchDialog::Setup s;
    s.objectName = QString::fromLatin1(name);
    s.caption = caption;
    s.clientSize = QSize(620, 400);
    s.prompt = prompt;
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair [ESC]");
    s.escCloses = true;
    s.queryName = QStringLiteral("qryLista");
    s.sql = QString::fromLatin1(sql);
    return s;
}

SearchDialog::Setup customers()
{
    SearchDialog::Setup s = common("frmProcCli6", QStringLiteral("Procura Cliente"),
                                   QStringLiteral("DIGITE O NOME DO CLENTE DESEJADO"), kCustomers);
    s.shownTable = QStringLiteral("cadcliente");
    s.shownKey = QStringLiteral("codcli");
    s.columns = {gridColumn(QStringLiteral("codcli"), QStringLiteral("CÓDIGO"), 70),
                 gridColumn(QStringLiteral("cliente"), QStringLiteral("CLIENTE"), 420)};
    s.pickField = QStringLiteral("codcli");
    return s;
}

SearchDialog::Setup products()
{
    SearchDialog::Setup s = common("frmProcProd3", QStringLiteral("Procura Itens"),
                                   QStringLiteral("DIGITE A REFENCIA OU A DESCRIÇÃO DO PRODUTO"), kProducts);
    s.shownTable = QStringLiteral("cadprod");
    s.shownKey = QStringLiteral("codprod");
    s.columns = {gridColumn(QStringLiteral("referencia"), QStringLiteral("REFERENCIA"), 100),
                 gridColumn(QStringLiteral("descricao"), QStringLiteral("DESCRIÇÃO"), 390)};
    // Rows are keyed by codprod, yet the pick returns the reference, so the select must keep both
    // columns.
    s.pickField = QStringLiteral("referencia");
    return s;
}

} // namespace

TfrmProcCli6::TfrmProcCli6(QWidget *owner) : SearchDialog(owner, customers())
{
    FormCreate();
}

TfrmProcProd3::TfrmProcProd3(QWidget *owner) : SearchDialog(owner, products())
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcCli6)
TARVELO_REGISTER_WINDOW(TfrmProcProd3)
