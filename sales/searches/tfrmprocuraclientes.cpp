/*
 * Searches customers by name and hands the chosen code to the target field. The two ways of
 * picking, pick() and pickByEnter(), meet in pickInto() and differ only in whether the target's
 * follow-up step runs with the delivery.
 */
#include "sales/searches/tfrmprocuraclientes.h"

#include "app/windownames.h"
#include "platform/data/query.h"

#include <QLineEdit>

namespace {

// The fixed statement needs no search() of its own; a customer whose name is null never matches.
constexpr auto kCustomers = R"(
select *
from cadcliente
where cliente like :texto
order by cliente)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcuraClientes");
    s.caption = QStringLiteral("Procura de Clientes");
    s.clientSize = QSize(820, 420);
    s.prompt = QStringLiteral("Digite o nome do cliente desejado:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryClientes");
    s.sql = QString::fromLatin1(kCustomers);
    s.shownTable = QStringLiteral("cadcliente");
    s.shownKey = QStringLiteral("codcli");
    s.columns = {gridColumn(QStringLiteral("codcli"), QStringLiteral("Código"), 60),
                 gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 220),
                 gridColumn(QStringLiteral("endereco"), QStringLiteral("Endereço"), 180),
                 gridColumn(QStringLiteral("bairro"), QStringLiteral("Bairro"), 100),
                 gridColumn(QStringLiteral("cidade"), QStringLiteral("Cidade"), 100),
                 gridColumn(QStringLiteral("cpf"), QStringLiteral("CPF"), 110)};
    s.pickField = QStringLiteral("codcli");
    return s;
}

} // namespace

TfrmProcuraClientes::TfrmProcuraClientes(QWidget *owner) : SearchDialog(owner, setup())
{
    FormCreate();
}

void TfrmProcuraClientes::pick()
{
    pickInto(true);
}

void TfrmProcuraClientes::pickByEnter()
{
    pickInto(false);
}

void TfrmProcuraClientes::pickInto(bool runStep)
{
    if (!query()->Active() || query()->IsEmpty())
        return;
    // A copy of the target, so clearing its step below affects this pick alone.
    SearchTarget into = target();
    if (!runStep)
        into.after = nullptr;
    // Focus moves before the delivery, so if the follow-up step sends it elsewhere, that later
    // choice stands.
    if (into.field)
        into.field->setFocus();
    // The result is not looked at: the window closes after a delivery whatever the target answers.
    deliverPick(into, query()->FieldByName(QStringLiteral("codcli")).value());
    close();
}

TARVELO_REGISTER_WINDOW(TfrmProcuraClientes)
