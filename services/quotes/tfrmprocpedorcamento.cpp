/*
 * Lists quotes of a chosen period, filter and kind of sale, with their count and sum below the
 * grid. The controls are turned into one block of SQL conditions, which search() puts into both
 * the list query and the totals query, so the two cover the same rows. Clicking a filter, a kind
 * or the check box searches again at once. Picking a row first checks whether a billed quote may
 * still be changed, and only then hands over to the base class.
 */
#include "services/quotes/tfrmprocpedorcamento.h"

#include "app/windownames.h"
#include "platform/application.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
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
constexpr auto kQuotes = R"(
select pedido.numped, pedido.dtpedido, pedido.codcli, cadcliente.cliente,
       cadcliente.fantasia, pedido.vlliquido, pedido.tipopedido, pedido.dtfatura,
       pedido.faturado
%1
order by pedido.numped desc, cadcliente.cliente)";

// Count gives 0 when no quote matches, while sum gives null. The ifnull only makes a single quote
// without a value add 0.
constexpr auto kTotals = R"(
select count(*) quantidade, sum(ifnull(pedido.vlliquido, 0)) Valor
%1)";

// Quotes counted in statistics; the number is matched as text from its start.
constexpr auto kConditions = R"(
from pedido, cadcliente
where pedido.codcli = cadcliente.codcli
  and pedido.status = 'O'
  and pedido.Estatistica = 'S'
  and %1 like :texto
  and %2
  %3
  and pedido.dtpedido between :d1 and :d2)";

// A billed quote may be changed only while its pending title has no species.
constexpr auto kPendingTitle = R"(
select count(*)
from contasreceber
where NumPed = :numped
  and parcela = 0
  and (trim(moeda) is null or moeda = 0))";

// A filter button's caption, the prompt shown once it is clicked, and the column it searches. The
// column is pasted into the SQL as it stands, so it must remain a fixed name from this table and
// never come from input.
struct Choice
{
    const char16_t *caption;
    const char16_t *prompt;
    const char *column;
};

// The position in this table is the button id: conditions() and the click handler index it
// directly, and the constructor checks button 0 as the default. Reordering the entries changes
// that default.
const Choice kFilters[] = {
    {u"Cliente", u"Digite o nome do cliente:", "cadcliente.cliente"},
    {u"Pedido", u"Digite o número do pedido:", "pedido.numped"},
    {u"Fantasia", u"Digite o nome fantasia:", "cadcliente.fantasia"},
};

// Wholesale quotes ('K') are listed with "Todas" only.
const std::pair<const char16_t *, const char *> kKinds[] = {
    {u"Bruto", "and pedido.VENDABRUTO = 'S'"},
    {u"Não-Bruto", "and pedido.VENDABRUTO = 'N'"},
    {u"Todas", ""},
};

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcPedOrcamento");
    s.caption = QStringLiteral("Localiza Orçamentos");
    s.clientSize = QSize(900, 500);
    s.prompt = QStringLiteral("DIGITE O NOME DO CLIENTE");
    s.queryName = QStringLiteral("qryEst");
    // This text still holds its %1 and cannot run yet; search() replaces it with the completed
    // statement before the list is opened.
    s.sql = QString::fromLatin1(kQuotes);
    s.shownTable = QStringLiteral("pedido");
    s.shownKey = QStringLiteral("numped");
    s.searchAtCreation = false; // the period's fields come first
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

TfrmProcPedOrcamento::TfrmProcPedOrcamento(QWidget *owner) : QuoteSearch(owner, setup())
{
    // Label4 is the base class's own prompt label under another name, so changing its text changes
    // the prompt of the search field.
    Label4 = promptLabel;
    Label4->setObjectName(QStringLiteral("Label4"));
    QStringList filters, kinds;
    for (const Choice &c : kFilters)
        filters << QString::fromUtf16(c.caption);
    for (const auto &[caption, condition] : kKinds)
        kinds << QString::fromUtf16(caption);
    RadioGroup1 =
        platform::radioGroup(Panel2, "RadioGroup1", QStringLiteral("Filtro:"), filters, &RadioGroup1Items);
    RadioGroup1Items->button(0)->setChecked(true);
    RadioGroup5 = platform::radioGroup(Panel2, "RadioGroup5", QStringLiteral("Tipo de Venda:"), kinds,
                             &RadioGroup5Items);
    // Button 2 is "Todas", the last entry of kKinds, whose empty condition leaves the kind of sale
    // open. The index must follow if entries are added or moved.
    RadioGroup5Items->button(2)->setChecked(true);
    CheckBox1 = new QCheckBox(QStringLiteral("Somente os Faturados"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    d1 = new platform::DateEdit(Panel2);
    d1->setObjectName(QStringLiteral("d1"));
    d1->addCalendar();
    d2 = new platform::DateEdit(Panel2);
    d2->setObjectName(QStringLiteral("d2"));
    d2->addCalendar();
    // The period starts from the server's date, not the workstation's. The 60 days go back from
    // today: on 31 March of a non-leap year the list starts at 30 January, and "between" includes
    // both end dates.
    const QDate today = platform::ServerClock::today();
    d1->setDate(today.addDays(-60));
    d2->setDate(today);

    auto *period = new QGroupBox(QStringLiteral("PERÍODO"), Panel2);
    auto *dates = new QHBoxLayout(period);
    dates->addWidget(d1);
    dates->addWidget(new QLabel(QStringLiteral("a"), period));
    dates->addWidget(d2);
    auto *options = new QHBoxLayout;
    options->addWidget(period);
    options->addWidget(RadioGroup1);
    options->addWidget(RadioGroup5);
    options->addWidget(CheckBox1);
    options->addStretch(1);
    fieldColumn()->insertLayout(0, options);

    qryTotal = dataset(QStringLiteral("qryTotal"));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    lblQuantidade = label("lblQuantidade");
    lblTotal = label("lblTotal");
    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    for (const auto &[caption, value] : {std::pair{QStringLiteral("QUANTIDADE"), lblQuantidade},
                                         {QStringLiteral("TOTAL"), lblTotal}}) {
        value->setMinimumWidth(100);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFrameShape(QFrame::StyledPanel);
        footer->addWidget(new QLabel(caption, Panel2));
        footer->addWidget(value);
    }
    body()->addLayout(footer);

    // Shared by the check box and the kinds of sale, which need nothing beyond a new search. The
    // filter buttons have their own handler because the prompt must change too.
    const auto searchAgain = [this] { platform::guarded([this] { search(); }); };
    // idClicked comes from the user's clicks and not from setChecked, so setting the defaults
    // above starts no search. The id is used directly as an index into kFilters.
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this](int id) {
        platform::guarded([this, id] {
            Label4->setText(QString::fromUtf16(kFilters[id].prompt));
            search();
        });
    });
    connect(CheckBox1, &QCheckBox::clicked, this, searchAgain);
    connect(RadioGroup5Items, &QButtonGroup::idClicked, this, searchAgain);
    FormCreate();
    // The first search comes last because it reads the dates, both radio groups and the check box,
    // and writes to qryTotal and the two footer labels.
    search();
}

// Builds the from and where part shared by list and totals. With "Pedido", the check box clear and
// "Bruto", it yields "pedido.numped like :texto", "pedido.dtfatura is null" and "and
// pedido.VENDABRUTO = 'S'". A clear check box therefore lists only quotes not yet billed, not both
// sorts.
QString TfrmProcPedOrcamento::conditions() const
{
    // checkedId() is -1 when no button is checked; max turns that into 0, the first entry, so the
    // table index stays valid.
    const int filter = std::max(0, RadioGroup1Items->checkedId());
    const int kind = std::max(0, RadioGroup5Items->checkedId());
    return QString::fromLatin1(kConditions)
        .arg(QLatin1String(kFilters[filter].column),
             CheckBox1->isChecked() ? QStringLiteral("pedido.dtfatura is not null")
                                    : QStringLiteral("pedido.dtfatura is null"),
             QLatin1String(kKinds[kind].second));
}

// Adds the period to what the base class binds. The names must match :d1 and :d2 in kConditions.
void TfrmProcPedOrcamento::bindSearch(const QString &text)
{
    QuoteSearch::bindSearch(text);
    query()->bind(QStringLiteral("d1"), d1->date()).bind(QStringLiteral("d2"), d2->date());
}

void TfrmProcPedOrcamento::search()
{
    // A period that is no date stops here, the list keeping its rows.
    const QDate from = d1->date();
    const QDate to = d2->date();
    // Built once and used twice, so that the totals cannot describe other conditions than the
    // list.
    const QString where = conditions();
    // The statement must be replaced before the base search, which then works with the conditions
    // currently chosen.
    query()->setSql(QString::fromLatin1(kQuotes).arg(where));
    QuoteSearch::search();
    qryTotal->Close();
    qryTotal->setSql(QString::fromLatin1(kTotals).arg(where));
    // The text is taken from the list query's parameter instead of the edit field, so the totals
    // match on exactly the value the list used. This needs the base search to have run first.
    qryTotal->bind(QStringLiteral("texto"), query()->ParamByName(QStringLiteral("texto")).value());
    qryTotal->bind(QStringLiteral("d1"), from).bind(QStringLiteral("d2"), to);
    qryTotal->Open();
    lblQuantidade->setText(qryTotal->FieldByName(QStringLiteral("quantidade")).AsString());
    lblTotal->setText(platform::FormatFloat(
        QStringLiteral("##,##0.00"), qryTotal->FieldByName(QStringLiteral("Valor")).AsMoney()));
}

// Refuses a quote that has a billing date and no pending title. A billed quote with one such title
// goes through, and so does an unbilled one with none. With the list closed or empty nothing
// happens.
void TfrmProcPedOrcamento::pick()
{
    if (!query()->Active() || query()->IsEmpty())
        return;
    const QVariant numped = query()->FieldByName(QStringLiteral("numped")).value();
    // A separate local query leaves the list and its current row untouched. A count always returns
    // one row, so its first field can be read without testing for an empty result.
    platform::Query pending(nullptr);
    pending.setSql(QString::fromLatin1(kPendingTitle));
    pending.bind(QStringLiteral("numped"), numped);
    pending.Open();
    if (pending.fieldAt(0).AsInteger() == 0 &&
        !query()->FieldByName(QStringLiteral("dtfatura")).IsNull()) {
        platform::Warn(this, QStringLiteral("Não posso alterar esse pedido"), platform::titles::Atencao);
        return;
    }
    QuoteSearch::pick();
}

TARVELO_REGISTER_WINDOW(TfrmProcPedOrcamento)
