/*
 * Describes the account search window to SearchDialog: setup() fills in its names, the query by
 * description and the grid columns, and the constructor passes that to the base class before
 * calling FormCreate.
 */
#include "registers/accounts/tfrmpesquisacontacontabil.h"

#include "app/windownames.h"

namespace {

constexpr auto kAccounts = R"(
select *
from cadcontacontabilnv4
where descricao like :texto
order by descricao)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmPesquisaContaContabil");
    s.caption = QStringLiteral("Pesquisa Conta Contábil");
    s.prompt = QStringLiteral("Digite o nome da Conta Desejada:");
    s.editName = QStringLiteral("MaskEdit2");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryConta");
    s.sql = QString::fromLatin1(kAccounts);
    s.shownTable = QStringLiteral("cadcontacontabilnv4");
    s.shownKey = QStringLiteral("codcontan4");
    s.columns = {gridColumn(QStringLiteral("codcontan4"), QStringLiteral("Conta"), 120),
                 gridColumn(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 360)};
    // The pick hands over the account's code, not its description, so the query must go on
    // returning codcontan4; select * sees to that.
    s.pickField = QStringLiteral("codcontan4");
    return s;
}

} // namespace

TfrmPesquisaContaContabil::TfrmPesquisaContaContabil(QWidget *owner)
    : SearchDialog(owner, setup())
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmPesquisaContaContabil)
