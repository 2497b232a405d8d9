/*
 * Lets the user find a customer by name and moves one order to that customer. setup() configures
 * the inherited search dialog, and prepare() stores the order number, without which pick() does
 * nothing. pick() asks for confirmation, passes the highlighted customer's code to
 * changeCustomer() and turns the outcome into a warning or silence. changeCustomer() does the
 * database work by itself and reports through its return value, so it needs no open window.
 */
#include "sales/orders/tfrmalteracliente.h"

#include "app/windownames.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "sales/salesqueries.h"

using platform::Button;
using platform::Icon;

namespace {

constexpr auto kCustomers = R"(
select codcli, cliente
from cadcliente
where cliente like :texto
order by cliente)";

// "for update" keeps the row locked until the transaction ends, so the two columns tested after
// this read cannot change between the test and the updates.
constexpr auto kLockOrder = R"(
select dtfatura, Estatistica
from pedido
where numped = :numped
for update)";

constexpr auto kOrderCustomer = "update pedido set codcli = :codcli where numped = :numped";
constexpr auto kLinesCustomer = "update pedidoitens set codcli = :codcli where numped = :numped";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmAlteraCliente");
    s.caption = QStringLiteral("Altera Cliente");
    s.clientSize = QSize(560, 400);
    s.prompt = QStringLiteral("Digite o nome do cliente desejado:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryClientes");
    s.sql = QString::fromLatin1(kCustomers);
    s.shownTable = QStringLiteral("cadcliente");
    s.shownKey = QStringLiteral("codcli");
    s.columns = {gridColumn(QStringLiteral("codcli"), QStringLiteral("Código"), 70),
                 gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 400)};
    s.pickField = QStringLiteral("codcli");
    return s;
}

} // namespace

const QString TfrmAlteraCliente::kBilled = QStringLiteral(
    "Este pedido já foi faturado em outra estação; o cliente não foi alterado.");
const QString TfrmAlteraCliente::kWithdrawn = QStringLiteral(
    "Este pedido foi cancelado em outra estação; o cliente não foi alterado.");
const QString TfrmAlteraCliente::kDeleted = QStringLiteral(
    "Este pedido foi excluído em outra estação; o cliente não foi alterado.");

TfrmAlteraCliente::TfrmAlteraCliente(QWidget *owner) : SearchDialog(owner, setup())
{
    FormCreate();
}

void TfrmAlteraCliente::prepare(const ChosenOrder &order)
{
    m_numped = order.numped.toLongLong();
}

TfrmAlteraCliente::Outcome TfrmAlteraCliente::changeCustomer(qint64 numped, const QVariant &codcli)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> Outcome {
        // Created inside the retried function, so each attempt has its own transaction and reads
        // the order afresh. The early returns below leave it without a commit, before anything was
        // written.
        platform::Transaction transaction;
        const auto order = platform::sql::rows(kLockOrder, {{"numped", numped}});
        if (order->IsEmpty())
            return Outcome::Deleted;
        // Cancelled with its invoice: the header stays, out of every list.
        if (order->FieldByName(QStringLiteral("Estatistica")).AsString() == u"N")
            return Outcome::Withdrawn;
        // Tested after Estatistica: an order with both a billing date and "N" is reported as
        // Withdrawn, not as Billed.
        if (!order->FieldByName(QStringLiteral("dtfatura")).IsNull())
            return Outcome::Billed;
        // The customer's code is stored in the header and again in every line, so both updates
        // must be committed together or the order would name two customers.
        salesql::run(kOrderCustomer, {{"codcli", codcli}, {"numped", numped}});
        salesql::run(kLinesCustomer, {{"codcli", codcli}, {"numped", numped}});
        transaction.commit();
        return Outcome::Changed;
    });
}

void TfrmAlteraCliente::pick()
{
    // Zero is the value m_numped has until prepare() gives it an order, so a pick without one ends
    // here.
    if (!query()->Active() || query()->IsEmpty() || m_numped == 0)
        return;
    // Ask would show the question icon; this question warns.
    if (platform::MessageBox(this, {.text = QStringLiteral("Deseja alterar o cliente deste pedido?"),
                                    .title = platform::titles::Atencao,
                                    .icon = Icon::Warning,
                                    .buttons = Button::Yes | Button::No,
                                    .defaultButton = Button::Yes}) != Button::Yes)
        return;
    switch (changeCustomer(m_numped, query()->FieldByName(QStringLiteral("codcli")).value())) {
    case Outcome::Changed:
        break;
    case Outcome::Billed:
        platform::Warn(this, kBilled, platform::titles::Atencao);
        break;
    case Outcome::Withdrawn:
        platform::Warn(this, kWithdrawn, platform::titles::Atencao);
        break;
    case Outcome::Deleted:
        platform::Warn(this, kDeleted, platform::titles::Atencao);
        break;
    }
    // Reached after each outcome, refusals included: the order cannot be moved any more, so there
    // is no second choice to offer.
    close();
}

TARVELO_REGISTER_WINDOW(TfrmAlteraCliente)
