/*
 * A plain SearchDialog over cadfunc: setup() describes the statement, grid and pick, and the
 * constructor passes it on before calling FormCreate.
 */
#include "sales/searches/tfrmpesqfuncvend.h"

#include "app/windownames.h"

namespace {

// Employees are not filtered by any status, only by name; a null nome matches no pattern, so such
// a row does not appear.
constexpr auto kEmployees = R"(
select codfunc, nome
from cadfunc
where nome like :texto
order by nome)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmPesqFuncVend");
    s.caption = QStringLiteral("Procura Funcionário");
    s.clientSize = QSize(460, 380);
    s.prompt = QStringLiteral("Digite o nome do Funcionário:");
    s.editName = QStringLiteral("Edit2");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryFuncionario");
    s.sql = QString::fromLatin1(kEmployees);
    s.shownTable = QStringLiteral("cadfunc");
    s.shownKey = QStringLiteral("codfunc");
    s.columns = {gridColumn(QStringLiteral("codfunc"), QStringLiteral("Código"), 60),
                 gridColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 300)};
    // The name is what the user searches by, but the code is what is handed back.
    s.pickField = QStringLiteral("codfunc");
    return s;
}

} // namespace

TfrmPesqFuncVend::TfrmPesqFuncVend(QWidget *owner) : SearchDialog(owner, setup())
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmPesqFuncVend)
