/*
 * A plain SearchDialog over cadfunc, limited to employees with recebecomissao 'S'; setup() holds
 * the whole description and the constructor adds only the FormCreate call.
 */
#include "sales/searches/tfrmpesquisaatendente.h"

#include "app/windownames.h"

namespace {

// An employee whose recebecomissao is null is left out just like one marked otherwise, since the
// comparison is then not true.
constexpr auto kAttendants = R"(
select codfunc, nome
from cadfunc
where recebecomissao = 'S'
  and nome like :texto
order by nome)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmPesquisaAtendente");
    s.caption = QStringLiteral("Procura Atendente");
    s.clientSize = QSize(460, 380);
    s.prompt = QStringLiteral("Digite o nome do Atendente:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryAtendente");
    s.sql = QString::fromLatin1(kAttendants);
    // The table and key name the row behind each grid line; codfunc serves as both key and pick.
    s.shownTable = QStringLiteral("cadfunc");
    s.shownKey = QStringLiteral("codfunc");
    s.columns = {gridColumn(QStringLiteral("codfunc"), QStringLiteral("Código"), 60),
                 gridColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 300)};
    s.pickField = QStringLiteral("codfunc");
    return s;
}

} // namespace

TfrmPesquisaAtendente::TfrmPesquisaAtendente(QWidget *owner) : SearchDialog(owner, setup())
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmPesquisaAtendente)
