/*
 * Turns the general SearchDialog into a search over the management accounts. A local function
 * fills one Setup with the texts, the SQL, the grid columns and the field to hand back, and the
 * constructor passes it to the base class. The window is then registered under its class name.
 */
#include "finance/payables/tfrmpesquisacontagerencial.h"

#include "app/windownames.h"

namespace {

// Every account, those without a description too, until the user types.
constexpr auto kSearch = R"(
select *
from cadcontagerencial
where (:texto = '%' or descricao like :texto)
order by descricao)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmPesquisaContaGerencial");
    s.caption = QStringLiteral("Pesquisa Conta Gerencial");
    s.prompt = QStringLiteral("Digite o nome da conta gerencial:");
    s.editName = QStringLiteral("edt");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryContaGerencial");
    s.sql = QString::fromLatin1(kSearch);
    s.shownTable = QStringLiteral("cadcontagerencial");
    s.shownKey = QStringLiteral("codconta");
    s.columns = {gridColumn(QStringLiteral("codconta"), QStringLiteral("Código:"), 70),
                 gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição:"), 360)};
    s.pickField = QStringLiteral("codconta");
    return s;
}

} // namespace

TfrmPesquisaContaGerencial::TfrmPesquisaContaGerencial(QWidget *owner)
    : SearchDialog(owner, setup())
{
    // The field belongs to the base, which has built it by now; edt is a second name for it, set
    // before FormCreate runs.
    edt = searchEdit;
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmPesquisaContaGerencial)
