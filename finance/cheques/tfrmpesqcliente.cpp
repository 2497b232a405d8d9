/*
 * Configures the shared search dialog for customers and replaces what a pick does. setup describes
 * the query, grid and names to the base class, and typing narrows the list by name. A pick sends
 * the customer's code to the target and closes the window only if the target accepts it.
 */
#include "finance/cheques/tfrmpesqcliente.h"

#include "app/windownames.h"

namespace {

constexpr auto kCustomers = R"(
select codcli, cliente, cpf, cnpj
from cadcliente
where cliente like :texto
order by cliente, codcli)";

// pickField and shownKey name columns that kCustomers must go on selecting.
SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmPesqCliente");
    s.caption = QStringLiteral("Pesquisa de Clientes");
    s.prompt = QStringLiteral("Digite do Cliente desejado:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryClientes");
    s.sql = QString::fromLatin1(kCustomers);
    s.shownTable = QStringLiteral("cadcliente");
    s.shownKey = QStringLiteral("codcli");
    s.columns = {gridColumn(QStringLiteral("codcli"), QStringLiteral("Código"), 60),
                 gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 260),
                 gridColumn(QStringLiteral("cpf"), QStringLiteral("CPF"), 110),
                 gridColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"), 130)};
    s.pickField = QStringLiteral("codcli");
    return s;
}

} // namespace

TfrmPesqCliente::TfrmPesqCliente(QWidget *owner) : SearchDialog(owner, setup())
{
    FormCreate();
}

// With no current row there is nothing to deliver. When deliverPick returns false the window stays
// open, so another customer can be chosen without searching again.
void TfrmPesqCliente::pick()
{
    if (!query()->Active() || query()->IsEmpty())
        return;
    if (deliverPick(target(), query()->FieldByName(QStringLiteral("codcli")).value()))
        close();
}

TARVELO_REGISTER_WINDOW(TfrmPesqCliente)
