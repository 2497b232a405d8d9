/*
 * Lists orders by the beginning of the customer's name and cancels the one highlighted.
 * Edit1Change() is the single place that reads the list: it runs at construction, whenever the
 * text changes and after a cancellation attempt. ExcluirPedido1Click() takes the order number from
 * the list's current row, asks for confirmation, records the row as displayed and hands both to
 * ordercancellation::cancelOrder(), whose outcome decides the message.
 */
#include "sales/orders/tfrmcancelpedidos.h"

#include "app/charcase.h"
#include "app/windownames.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "sales/orders/ordercancellation.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::Button;
using platform::Icon;

namespace {

// The number itself is not used: a returned row means the order has an invoice date, an empty
// result means it has none.
constexpr auto kInvoiced = R"(
select numped
from pedido
where numped = :numped
  and emissaonf is not null)";


} // namespace

TfrmCancelPedidos::TfrmCancelPedidos(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCancelPedidos"));
    setWindowTitle(QStringLiteral("Cancelamento de Pedidos"));
    // The order of these calls matters: layOut() and connectHandlers() use the pointers that
    // createControls() fills, and Edit1Change() reads both the edit and the list query.
    createControls();
    layOut();
    connectHandlers();
    Edit1Change();
}

void TfrmCancelPedidos::createControls()
{
    qryLista = dataset(QStringLiteral("qryLista"), ordercancellation::listSql());
    qryLista->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"));
    qryLista->setDisplayFormat(QStringLiteral("vlliquido"), QStringLiteral("##,##0.00"));

    Label1 = label("Label1", QStringLiteral("Digite o nome do cliente desejado:"));
    Label1->setParent(Panel1);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    setCharCase(Edit1, CharCase::Upper);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);

    Label2 = label("Label2", QStringLiteral("Obs.: Para excluir o pedido deve-se usar clicar com o "
                                            "botão direito do mouse sobre o pedido que se deseja "
                                            "excluir."));
    DBGrid1 = new platform::DBGrid(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    const auto value = gridColumn(QStringLiteral("vlliquido"), QStringLiteral("Valor"), 90,
                                  QStringLiteral("##,##0.00"));
    DBGrid1->setDataset(qryLista, {gridColumn(QStringLiteral("dtpedido"), QStringLiteral("Data"), 80),
                                   gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido"), 70),
                                   gridColumn(QStringLiteral("codcli"), QStringLiteral("Código"), 70),
                                   gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 420),
                                   value});
    // External sales stand out.
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &q, int) {
        platform::RowStyle style;
        // TIPOPEDIDO is not a column of the grid but must stay in the list's select: it is read
        // here for the colour and again when a cancellation records the row.
        if (q.FieldByName(QStringLiteral("TIPOPEDIDO")).AsString() == u"E")
            style.background = QBrush(Qt::yellow);
        return style;
    };
    // With this policy Qt builds the popup from the grid's own actions, so adding the action to
    // the grid is all the menu needs.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    ExcluirPedido1 = new QAction(QStringLiteral("Excluir Pedido"), DBGrid1);
    ExcluirPedido1->setObjectName(QStringLiteral("ExcluirPedido1"));
    DBGrid1->addAction(ExcluirPedido1);
}

void TfrmCancelPedidos::layOut()
{
    setClientSize(860, 480);
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    header->addWidget(Label1);
    header->addWidget(Edit1, 1);
    header->addWidget(btnSair);
    auto *body = new QVBoxLayout(Panel2);
    body->setContentsMargins(2, 2, 2, 2);
    Label2->setParent(Panel2);
    Label2->setWordWrap(true);
    body->addWidget(Label2);
    body->addWidget(DBGrid1, 1);
}

void TfrmCancelPedidos::connectHandlers()
{
    connect(Edit1, &QLineEdit::textChanged, this, [this] { platform::guarded([this] { Edit1Change(); }); });
    connect(ExcluirPedido1, &QAction::triggered, this,
            [this] { platform::guarded([this] { ExcluirPedido1Click(); }); });
    onClick(btnSair, &TfrmCancelPedidos::btnSairClick);
}

void TfrmCancelPedidos::Edit1Change()
{
    // The query is closed before the new prefix is bound and then opened again. This loses the
    // current row, so a caller that wants to stay on an order must locate it afterwards.
    qryLista->Close();
    qryLista->bind(QStringLiteral("texto"), platform::likePrefix(Edit1->text()));
    qryLista->Open();
}

void TfrmCancelPedidos::ExcluirPedido1Click()
{
    if (!qryLista->Active() || qryLista->IsEmpty())
        return;
    // Kept as a plain number because the list is closed and read again further down, when its
    // current row no longer tells which order was meant.
    const qint64 numped = qryLista->FieldByName(QStringLiteral("numped")).AsInteger();
    if (!platform::Ask(this, QStringLiteral("Tem certeza de que deseja excluir esse pedido?"), platform::titles::Atencao))
        return;
    platform::Query invoiced(nullptr);
    invoiced.setSql(QString::fromLatin1(kInvoiced));
    invoiced.bind(QStringLiteral("numped"), numped).Open();
    // Read from the order itself after the first answer, not taken from the list. It brings up the
    // second question and is also passed on to cancelOrder().
    const bool hasInvoice = !invoiced.IsEmpty();
    if (hasInvoice &&
        !platform::Ask(this, QStringLiteral("Para este pedido já fôra emitida Nota Fiscal. Deseja assim "
                                            "mesmo excluí-lo?"), platform::titles::Atencao))
        return;
    // The list is read by a union, whose columns are told of no table: the
    // order as listed is its columns taken one by one.
    platform::sql::RowAsRead listed =
        platform::sql::RowAsRead::byKey(QStringLiteral("pedido"), QStringLiteral("numped"), numped);
    // These are the values the user saw when confirming. If the order no longer matches them,
    // cancelOrder() throws RowChanged, handled below, instead of cancelling an order that has
    // become a different one.
    for (const char *column : {"dtpedido", "codcli", "vlliquido", "TIPOPEDIDO"})
        listed.with(QString::fromLatin1(column), qryLista->FieldByName(QString::fromLatin1(column)).value());
    // The text names the value in the message about a change; for order 1523 it reads "O valor do
    // pedido 1523".
    listed.figure(QStringLiteral("vlliquido"), QStringLiteral("O valor do pedido %1").arg(numped));
    // The customer by code and name, as the register holds it when told.
    listed.figure(QStringLiteral("codcli"), QStringLiteral("O cliente do pedido %1").arg(numped),
                  [](const QVariant &codcli) -> QString {
                      const QString name =
                          platform::sql::value("select cliente from cadcliente where codcli = :codcli",
                                               {{"codcli", codcli}})
                              .toString()
                              .trimmed();
                      // Code 12 with the name "LOJA SUL" is told as "12 LOJA SUL"; a blank name
                      // leaves just "12".
                      return name.isEmpty() ? codcli.toString() : codcli.toString() + u' ' + name;
                  });
    // Handed to cancelOrder() to be filled, and shown only for the outcome Kept.
    QString kept;
    ordercancellation::Outcome outcome = ordercancellation::Outcome::Changed;
    try {
        outcome = ordercancellation::cancelOrder(numped, hasInvoice, &kept, &listed);
    } catch (const platform::sql::RowChanged &changed) {
        // The list is read again and put back on the same order before the warning, so the user
        // sees the present values behind the message.
        Edit1Change();
        qryLista->Locate(QStringLiteral("numped"), numped);
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    }
    switch (outcome) {
    case ordercancellation::Outcome::Changed:
        platform::Warn(this, ordercancellation::kChanged, platform::titles::Atencao);
        break;
    case ordercancellation::Outcome::Netted:
        platform::Warn(this, ordercancellation::kNetted, platform::titles::Atencao);
        break;
    case ordercancellation::Outcome::Kept:
        platform::Warn(this, kept, platform::titles::Atencao);
        break;
    // Both of these end without a message; the list read again below shows the result.
    case ordercancellation::Outcome::Deleted:
    case ordercancellation::Outcome::Withdrawn:
        break;
    }
    // Done for refusals too, since a refusal can mean that the rows on screen are out of date.
    Edit1Change();
}

void TfrmCancelPedidos::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmCancelPedidos)
