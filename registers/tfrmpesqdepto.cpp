/*
 * Searches caddepartamento by department name and offers the code of the row picked. The window
 * has no logic of its own: setup() describes the texts, the query and the grid, and SearchDialog
 * works from that description.
 */
#include "registers/tfrmpesqdepto.h"

#include "app/windownames.h"
#include "app/registerwindow.h"

namespace {

constexpr auto kDepartments = R"(
select *
from caddepartamento
where departamento like :texto
order by departamento)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmPesqDepto");
    s.caption = QStringLiteral("Pesquisa Departamento");
    s.prompt = QStringLiteral("DIGITE O DEPARTAMENTO");
    s.editName = QStringLiteral("edtDepartamentoPesquisa");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair [ESC]");
    s.escCloses = true;
    s.queryName = QStringLiteral("qryDepto");
    s.sql = QString::fromLatin1(kDepartments);
    s.shownTable = QStringLiteral("caddepartamento");
    // The key, the grid columns and the pick field are names of columns that the query has to
    // return; a change to its select list must keep them.
    s.shownKey = QStringLiteral("coddepto");
    s.columns = {gridColumn(QStringLiteral("coddepto"), QStringLiteral("CÓDIGO"), 80),
                 gridColumn(QStringLiteral("departamento"), QStringLiteral("DEPARTAMENTO"), 380)};
    s.pickField = QStringLiteral("coddepto");
    return s;
}

} // namespace

TfrmPesqDepto::TfrmPesqDepto(QWidget *owner) : SearchDialog(owner, setup())
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmPesqDepto)
