/*
 * Provides three search windows: purchase orders by supplier and period, products by description,
 * and suppliers by name. Each is a SearchDialog driven by a Setup that starts from base() and adds
 * its own query, columns and pick field. The order window also puts two date edits in the header,
 * binds them in bindSearch and runs its first search itself, because the edits do not exist while
 * the base class is being built.
 */
#include "stock/purchases/purchasesearches.h"

#include "app/fieldsteps.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/numbers/clock.h"
#include "platform/windowregistry.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// Both ends of the period included.
constexpr auto kOrders = R"(
select pedidocompra.*, cadfornec.fornecedor, cadfornec.tel1
from pedidocompra
join cadfornec on cadfornec.codfornec = pedidocompra.CodFornec
where cadfornec.fornecedor like :texto
  and pedidocompra.DtPedido between :de and :ate
order by pedidocompra.NumPed desc)";

constexpr auto kProducts = R"(
select codprod, descricao, Referencia
from cadprod
where descricao like :texto
order by descricao)";

// There is no order by here, so the order of the suppliers is left to the database.
constexpr auto kSuppliers = R"(
select codfornec, fornecedor, fantasia, tel1
from cadfornec
where fornecedor like :texto)";

// Fills in what the three windows share. The result is not usable alone: the caller still has to
// set the query, the shown table and key, the columns and the pick field. A caller may also
// override a value, as orderSetup does with the client size.
SearchDialog::Setup base(const char *name, const QString &caption, const QString &prompt)
{
    SearchDialog::Setup s;
    s.objectName = QString::fromLatin1(name);
    s.caption = caption;
    s.clientSize = QSize(760, 420);
    s.prompt = prompt;
    s.editName = QStringLiteral("edtPesquisa");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair [ESC]");
    s.escCloses = true;
    s.queryName = QStringLiteral("qryPesquisa");
    return s;
}

SearchDialog::Setup orderSetup()
{
    SearchDialog::Setup s =
        base("frmPesquisaPedidoCompra", QStringLiteral("Pesquisa Pedido de Compra"), QStringLiteral("DIGITE O FORNECEDOR:"));
    s.clientSize = QSize(900, 420);
    s.sql = QString::fromLatin1(kOrders);
    s.shownTable = QStringLiteral("pedidocompra");
    s.shownKey = QStringLiteral("NumPed");
    // The typed text may stand anywhere in the supplier's name. The other two setups leave match
    // at its default.
    s.match = SearchDialog::Match::Contains;
    s.columns = {gridColumn(QStringLiteral("DtPedido"), QStringLiteral("Data"), 80),
                 gridColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), 90, QStringLiteral("##,##0.00")),
                 gridColumn(QStringLiteral("dtPrevRec"), QStringLiteral("Previsão"), 80),
                 gridColumn(QStringLiteral("DtRecReal"), QStringLiteral("Recebido"), 80),
                 gridColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"), 260),
                 gridColumn(QStringLiteral("tel1"), QStringLiteral("Telefone"), 100),
                 gridColumn(QStringLiteral("NumPed"), QStringLiteral("Pedido"), 70),
                 gridColumn(QStringLiteral("CodFornec"), QStringLiteral("Cód. Fornec."), 80)};
    s.pickField = QStringLiteral("NumPed");
    // The query needs the two dates, which are created only in the body of the derived
    // constructor, so the search is held back here and called at the end of that constructor.
    s.searchAtCreation = false;
    return s;
}

SearchDialog::Setup productSetup()
{
    SearchDialog::Setup s = base("frmPesquisaProdPedidoCOmpra", QStringLiteral("Pesquisa Produto"),
                                 QStringLiteral("DIGITE A DESCRIÇÃO DO PRODUTO:"));
    s.sql = QString::fromLatin1(kProducts);
    s.shownTable = QStringLiteral("cadprod");
    s.shownKey = QStringLiteral("codprod");
    s.columns = {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 70),
                 gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 400),
                 gridColumn(QStringLiteral("Referencia"), QStringLiteral("Referência"), 120)};
    // The pick hands over Referencia, although the rows are keyed by codprod; whoever opens this
    // window receives the reference and not the code.
    s.pickField = QStringLiteral("Referencia");
    return s;
}

SearchDialog::Setup supplierSetup()
{
    SearchDialog::Setup s =
        base("frmPesquisaFornecedor", QStringLiteral("Pesquisa por Fornecedor"), QStringLiteral("DIGITE O FORNECEDOR"));
    s.sql = QString::fromLatin1(kSuppliers);
    s.shownTable = QStringLiteral("cadfornec");
    s.shownKey = QStringLiteral("codfornec");
    s.columns = {gridColumn(QStringLiteral("codfornec"), QStringLiteral("Código"), 70),
                 gridColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"), 300),
                 gridColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"), 200),
                 gridColumn(QStringLiteral("tel1"), QStringLiteral("Telefone"), 110)};
    s.pickField = QStringLiteral("codfornec");
    return s;
}

} // namespace

// ---------------------------------------------------------------- orders

TfrmPesquisaPedidoCompra::TfrmPesquisaPedidoCompra(QWidget *owner) : SearchDialog(owner, orderSetup())
{
    edtDtInicial = new platform::DateEdit(Panel1);
    edtDtInicial->setObjectName(QStringLiteral("edtDtInicial"));
    edtDtFinal = new platform::DateEdit(Panel1);
    edtDtFinal->setObjectName(QStringLiteral("edtDtFinal"));
    // The day comes from the server clock, not from the local machine. The period opens 30 days
    // back with both ends included: on 31 March it runs from 1 March, which is 31 days.
    const QDate today = platform::ServerClock::today();
    edtDtInicial->setDate(today.addDays(-30));
    edtDtFinal->setDate(today);
    for (auto *edit : {edtDtInicial, edtDtFinal})
        edit->setMinimumWidth(100);
    // Inserting at 2, 3, 4 and 5 in this order gives label, edit, label, edit; whatever stood at
    // position 2 or later moves to the right of them. Changing the order of these calls changes
    // the layout.
    header()->insertWidget(2, new QLabel(QStringLiteral("De:"), Panel1));
    header()->insertWidget(3, edtDtInicial);
    header()->insertWidget(4, new QLabel(QStringLiteral("Até:"), Panel1));
    header()->insertWidget(5, edtDtFinal);
    auto *steps = new FieldSteps(this);
    // Leaving either date runs the search again with both dates and the current text, so no
    // separate button is needed to apply a new period.
    steps->onExit(edtDtInicial, [this] { search(); });
    steps->onExit(edtDtFinal, [this] { search(); });
    FormCreate();
    // Comes last, when both edits exist and hold their dates, and stands in for the search that
    // orderSetup turned off.
    search();
}

// Extends the base binding with the period, so a search always uses the dates shown at that
// moment. kOrders takes three parameters, and de and ate must be bound before it runs.
void TfrmPesquisaPedidoCompra::bindSearch(const QString &text)
{
    SearchDialog::bindSearch(text);
    // A date that does not read is refused with the conversion's message,
    // and the list stays as it was: taken as no end, it would list orders
    // of any day under a period the clerk believes is kept.
    query()->bind(QStringLiteral("de"), edtDtInicial ? edtDtInicial->date() : QVariant());
    query()->bind(QStringLiteral("ate"), edtDtFinal ? edtDtFinal->date() : QVariant());
}

// ---------------------------------------------------------------- products

TfrmPesquisaProdPedidoCOmpra::TfrmPesquisaProdPedidoCOmpra(QWidget *owner) : SearchDialog(owner, productSetup())
{
    // The setup holds all that is particular to this window, so the body adds nothing of its own.
    // Unlike the order window it makes no search call, because productSetup leaves
    // searchAtCreation at its default.
    FormCreate();
}

// ---------------------------------------------------------------- suppliers

TfrmPesquisaFornecedor::TfrmPesquisaFornecedor(QWidget *owner) : SearchDialog(owner, supplierSetup())
{
    // Works as the product window does, with supplierSetup; its pick is the supplier's code.
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmPesquisaPedidoCompra)
TARVELO_REGISTER_WINDOW(TfrmPesquisaProdPedidoCOmpra)
TARVELO_REGISTER_WINDOW(TfrmPesquisaFornecedor)
