/*
 * Lists counted sales by text, billing state, kind and period, with their count and sum under the
 * list. A click on a filter, a kind or the check box searches at once, while the dates are read by
 * bindSearch() at the next search. search() completes the list's SQL with the part conditions()
 * builds, runs the base search and then totals the same part. pick() delivers the order number of
 * the current row and closes only when the target accepts it.
 */
#include "sales/searches/tfrmprocpedvenda.h"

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
#include <QVBoxLayout>

namespace {

// %1 is the conditions the controls choose from the lists below, never typed text.
constexpr auto kOrders = R"(
select pedido.numped, pedido.dtpedido, pedido.codcli, cadcliente.cliente,
       cadcliente.fantasia, pedido.vlliquido, pedido.tipopedido, pedido.dtfatura,
       pedido.faturado
%1
order by pedido.numped desc)";

// A null vlliquido is added as 0 but its order is still counted: 100, null and 50 give quantidade
// 3 and Valor 150.
constexpr auto kTotals = R"(
select count(*) quantidade, sum(ifnull(pedido.vlliquido, 0)) Valor
%1)";

// Only counted sales: quotes and service orders never, nor orders withdrawn.
constexpr auto kConditions = R"(
from pedido, cadcliente
where pedido.codcli = cadcliente.codcli
  and pedido.status = 'V'
  and pedido.Estatistica = 'S'
  and %1 like :texto
  and %2
  %3
  and pedido.dtpedido between :d1 and :d2)";

struct Choice
{
    const char16_t *caption;
    const char16_t *prompt;
    const char *column;
};

// The position is the radio button's id, which selects both the prompt and the column. The order
// number is compared with like as well, hence as text: a pattern of 12% takes the orders 12, 120
// and 1234.
const Choice kFilters[] = {
    {u"Cliente", u"DIGITE O NOME DO CLIENTE", "cadcliente.cliente"},
    {u"Pedido", u"DIGITE O NÚMERO DO PEDIDO", "pedido.numped"},
    {u"Fantasia", u"DIGITE O NOME FANTASIA", "cadcliente.fantasia"},
};

// Each real condition brings its own "and", because %3 stands without one and "Todas" must leave
// nothing behind. An order whose VENDABRUTO is null is neither 'S' nor 'N' and shows up under
// "Todas" alone.
const std::pair<const char16_t *, const char *> kKinds[] = {
    {u"Bruto", "and pedido.VENDABRUTO = 'S'"},
    {u"Não-Bruto", "and pedido.VENDABRUTO = 'N'"},
    {u"Todas", ""},
};

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcPedVenda");
    s.caption = QStringLiteral("Localiza Venda");
    s.clientSize = QSize(860, 480);
    // Has to match the button the constructor checks, since the prompt changes later only on a
    // click.
    s.prompt = QString::fromUtf16(kFilters[0].prompt);
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.queryName = QStringLiteral("qryEst");
    s.sql = QString::fromLatin1(kOrders);
    s.shownTable = QStringLiteral("pedido");
    s.shownKey = QStringLiteral("numped");
    s.columns = {gridColumn(QStringLiteral("numped"), QStringLiteral("ORÇAMENTO"), 80),
                 gridColumn(QStringLiteral("dtpedido"), QStringLiteral("DATA"), 80),
                 gridColumn(QStringLiteral("codcli"), QStringLiteral("CÓDIGO"), 60),
                 gridColumn(QStringLiteral("cliente"), QStringLiteral("CLIENTE"), 260),
                 gridColumn(QStringLiteral("fantasia"), QStringLiteral("FANTASIA"), 180),
                 {QStringLiteral("vlliquido"), QStringLiteral("VALOR"), 90, Qt::AlignRight,
                  QStringLiteral("##,##0.00")}};
    s.pickField = QStringLiteral("numped");
    return s;
}

} // namespace

TfrmProcPedVenda::TfrmProcPedVenda(QWidget *owner)
    : SalesSearch(owner, setup()),
      totals(this, Panel2, QStringLiteral("QUANTIDADE"), QStringLiteral("TOTAL"))
{
    QStringList filters, kinds;
    for (const Choice &c : kFilters)
        filters << QString::fromUtf16(c.caption);
    for (const auto &[caption, condition] : kKinds)
        kinds << QString::fromUtf16(caption);
    RadioGroup1 =
        platform::radioGroup(Panel2, "RadioGroup1", QStringLiteral("Filtro:"), filters, &RadioGroup1Items);
    RadioGroup1Items->button(0)->setChecked(true);
    CheckBox1 = new QCheckBox(QStringLiteral("SOMENTE FATURADOS"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    RadioGroup5 = platform::radioGroup(Panel2, "RadioGroup5", QStringLiteral("Tipo de Venda:"), kinds,
                             &RadioGroup5Items);
    // Index 2 is "Todas" in kKinds, so this number must follow if the list is reordered.
    RadioGroup5Items->button(2)->setChecked(true);
    orderPeriod(Panel2, &d1, &d2);
    auto *period = new QGroupBox(QStringLiteral("PERÍODO"), Panel2);
    auto *dates = new QHBoxLayout(period);
    dates->addWidget(d1);
    dates->addWidget(new QLabel(QStringLiteral("a"), period));
    dates->addWidget(d2);

    auto *options = new QHBoxLayout;
    options->addWidget(RadioGroup1);
    options->addWidget(CheckBox1);
    options->addWidget(RadioGroup5);
    options->addWidget(period);
    options->addStretch(1);
    // Position 0 puts the options above what the column already holds.
    fieldColumn()->insertLayout(0, options);

    body()->addLayout(totals.row);

    // idClicked reports clicks and not setChecked(), so a filter checked from code changes neither
    // the prompt nor the list. The id is used as an index into kFilters without a check.
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this](int id) {
        platform::guarded([this, id] {
            promptLabel->setText(QString::fromUtf16(kFilters[id].prompt));
            search();
        });
    });
    connect(CheckBox1, &QCheckBox::clicked, this,
            [this] { platform::guarded([this] { search(); }); });
    connect(RadioGroup5Items, &QButtonGroup::idClicked, this,
            [this] { platform::guarded([this] { search(); }); });
    // Kept at the end: a search needs all three choices and both dates, and their pointers are
    // null before this constructor fills them.
    FormCreate();
}

QString TfrmProcPedVenda::conditions() const
{
    // With no button checked the id is -1 and falls back to 0. For the kind that means "Bruto",
    // not the "Todas" checked at the start.
    const int filter = std::max(0, RadioGroup1Items->checkedId());
    const int kind = std::max(0, RadioGroup5Items->checkedId());
    // For "Fantasia", a ticked box and "Bruto" the part holds cadcliente.fantasia like :texto,
    // pedido.dtfatura is not null and pedido.VENDABRUTO = 'S'. An unticked box asks for unbilled
    // orders only, not for both sorts.
    return QString::fromLatin1(kConditions)
        .arg(QLatin1String(kFilters[filter].column),
             CheckBox1->isChecked() ? QStringLiteral("pedido.dtfatura is not null")
                                    : QStringLiteral("pedido.dtfatura is null"),
             QLatin1String(kKinds[kind].second));
}

void TfrmProcPedVenda::bindSearch(const QString &text)
{
    SalesSearch::bindSearch(text);
    // Both dates can be bound without asking for their names first, since kConditions holds :d1
    // and :d2 whatever is chosen.
    query()->bind(QStringLiteral("d1"), d1->date()).bind(QStringLiteral("d2"), d2->date());
}

void TfrmProcPedVenda::search()
{
    // Built once and used twice, so the list and its totals cannot differ in their conditions.
    const QString where = conditions();
    query()->setSql(QString::fromLatin1(kOrders).arg(where));
    SalesSearch::search();
    totals.show(QString::fromLatin1(kTotals).arg(where), *query());
}

// A refused order leaves the search open for another pick.
void TfrmProcPedVenda::pick()
{
    // A closed or empty list has no current row to deliver.
    if (!query()->Active() || query()->IsEmpty())
        return;
    if (deliverPick(target(), query()->FieldByName(QStringLiteral("numped")).value()))
        close();
}

TARVELO_REGISTER_WINDOW(TfrmProcPedVenda)
