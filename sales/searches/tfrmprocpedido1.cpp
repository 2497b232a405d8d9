/*
 * Lists the orders that meet a text filter, a billing state and a period, with their count and sum
 * below the grid. search() takes one from/where part from conditions(), puts it into the list's
 * SQL, lets the base class search and then asks for the totals over the same part. bindSearch()
 * supplies the values which that SQL names, so the SQL has to be set before the base search runs.
 * pick() hands over the current row's order number and closes the window only when it is accepted.
 */
#include "sales/searches/tfrmprocpedido1.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/radiogroup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// %1 is the conditions the controls choose from the lists below, never typed text.
constexpr auto kOrders = R"(
select pedido.numped, pedido.dtpedido, pedido.codcli, cadcliente.cliente,
       cadcliente.fantasia, pedido.vlliquido, pedido.tipopedido, pedido.dtfatura,
       pedido.faturado
%1
order by pedido.dtpedido, cadcliente.cliente)";

// A sum over no rows is null, so ifnull stands outside it: a period without orders gives
// quantidade 0 and Valor 0.
constexpr auto kTotals = R"(
select count(*) quantidade, ifnull(sum(pedido.vlliquido), 0) Valor
%1)";

// Shared by the list and the totals, so both cover the same orders. The inner join leaves out of
// both an order whose customer is not in cadcliente. The period includes both ends, and a start
// later than its end finds nothing.
constexpr auto kConditions = R"(
from pedido
join cadcliente on cadcliente.codcli = pedido.codcli
where pedido.Estatistica = 'S'
  and %1
  and %2
  and pedido.dtpedido between :d1 and :d2)";

// The order number is the whole text (an empty text lists every order);
// any text that is no number finds none.
constexpr auto kNumber = "(:texto = '%' or pedido.numped = :numero)";

struct Filter
{
    const char16_t *caption;
    const char *condition;
};

// The order matters: the captions become the radio buttons in this order and conditions() uses the
// checked id as the index, so id 2 picks the fantasia condition.
const Filter kFilters[] = {
    {u"Cliente", "cadcliente.cliente like :texto"},
    {u"Pedido", kNumber},
    {u"Fantasia", "cadcliente.fantasia like :texto"},
};

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcPedido1");
    s.caption = QStringLiteral("Localiza Pedido");
    s.clientSize = QSize(820, 480);
    s.prompt = QStringLiteral("Digite o nome do cliente:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    // The list follows the typing; Enter picks nothing, a row is chosen in the grid.
    s.enterStaysInEdit = true;
    s.queryName = QStringLiteral("qryLista");
    // This still holds its %1 and cannot run as it stands; search() sets the completed statement
    // first.
    s.sql = QString::fromLatin1(kOrders);
    s.shownTable = QStringLiteral("pedido");
    s.shownKey = QStringLiteral("numped");
    s.columns = {gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido/OS"), 80),
                 gridColumn(QStringLiteral("dtpedido"), QStringLiteral("Dt.Pedido"), 80),
                 gridColumn(QStringLiteral("codcli"), QStringLiteral("Código"), 60),
                 gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 260),
                 gridColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"), 160),
                 {QStringLiteral("vlliquido"), QStringLiteral("Valor"), 90, Qt::AlignRight,
                  QStringLiteral("##,##0.00")}};
    s.pickField = QStringLiteral("numped");
    return s;
}

} // namespace

TfrmProcPedido1::TfrmProcPedido1(QWidget *owner)
    : SearchDialog(owner, setup()),
      totals(this, Panel2, QStringLiteral("Quantidade:"), QStringLiteral("Total:"))
{
    QStringList filters;
    for (const Filter &f : kFilters)
        filters << QString::fromUtf16(f.caption);
    RadioGroup1 =
        platform::radioGroup(Panel2, "RadioGroup1", QStringLiteral("Filtro:"), filters, &RadioGroup1Items);
    RadioGroup1Items->button(0)->setChecked(true);

    orderPeriod(Panel2, &d1, &d2);
    CheckBox1 = new QCheckBox(QStringLiteral("Somente os Faturados"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Digite o período dos pedidos:"), Panel2));
    period->addWidget(d1);
    period->addWidget(new QLabel(QStringLiteral("a"), Panel2));
    period->addWidget(d2);
    period->addWidget(CheckBox1);
    period->addStretch(1);
    auto *options = new QVBoxLayout;
    options->addWidget(RadioGroup1);
    options->addLayout(period);

    // The list and its footer on the page "Relação de Pedidos".
    auto *body = static_cast<QVBoxLayout *>(Panel2->layout());
    // The grid leaves the panel's own layout before the tab page becomes its parent. The cast
    // above is unchecked, so Panel2 must keep a QVBoxLayout.
    body->removeWidget(DBGrid1);
    auto *pages = new QTabWidget(Panel2);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto *page = new QWidget(pages);
    auto *pageLayout = new QVBoxLayout(page);
    DBGrid1->setParent(page);
    pageLayout->addWidget(DBGrid1, 1);
    pageLayout->addLayout(totals.row);
    pages->addTab(page, QStringLiteral("Relação de Pedidos"));
    body->addLayout(options);
    body->addWidget(pages, 1);

    highlightSelectedRow(DBGrid1);
    // The filter and the dates take effect with the next change of the text
    // or of the check box.
    connect(CheckBox1, &QCheckBox::clicked, this,
            [this] { platform::guarded([this] { search(); }); });
    // Last, because search() and bindSearch() read the buttons, the dates and the check box, which
    // are null until the code above has made them.
    FormCreate();
}

QString TfrmProcPedido1::conditions() const
{
    // checkedId() is -1 when no button is checked; that becomes 0, the customer filter, instead of
    // an index before the array.
    const int filter = std::max(0, RadioGroup1Items->checkedId());
    // The box chooses between two states and never lists both: ticked gives the orders with a
    // dtfatura, unticked those without one. Both markers are filled in a single call, so the
    // inserted text is not searched for markers again.
    return QString::fromLatin1(kConditions)
        .arg(QLatin1String(kFilters[filter].condition),
             CheckBox1->isChecked() ? QStringLiteral("pedido.dtfatura is not null")
                                    : QStringLiteral("pedido.dtfatura is null"));
}

void TfrmProcPedido1::bindSearch(const QString &text)
{
    SearchDialog::bindSearch(text);
    // Only the "Pedido" condition names :numero; with the other filters the statement has no such
    // parameter.
    if (query()->paramNames().contains(QStringLiteral("numero"))) {
        bool number = false;
        const qint64 numped = text.trimmed().toLongLong(&number);
        // " 77 " binds 77, while "77a" and an empty text are no numbers and bind -1.
        query()->bind(QStringLiteral("numero"), number ? numped : -1);
    }
    query()->bind(QStringLiteral("d1"), d1->date()).bind(QStringLiteral("d2"), d2->date());
}

void TfrmProcPedido1::search()
{
    const QString where = conditions();
    query()->setSql(QString::fromLatin1(kOrders).arg(where));
    SearchDialog::search();
    // After the base search, so that the query passed along already carries the text and dates of
    // this search.
    totals.show(QString::fromLatin1(kTotals).arg(where), *query());
}

// A refused order leaves the search open for another pick.
void TfrmProcPedido1::pick()
{
    // Without an open result and a current row there is no order number to read, so the window
    // stays as it is.
    if (!query()->Active() || query()->IsEmpty())
        return;
    if (deliverPick(target(), query()->FieldByName(QStringLiteral("numped")).value()))
        close();
}

TARVELO_REGISTER_WINDOW(TfrmProcPedido1)
