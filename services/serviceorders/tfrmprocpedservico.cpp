/*
 * Finds service orders by customer, number and period, and shows their count and total under the
 * list. search() builds one set of conditions and uses it in two statements, the list's and the
 * totals', binding the same text, number and dates to both so that they describe the same orders.
 * pick() stands between the list and the service order screen and holds back billed orders that
 * may no longer be changed. The fields, the totals dataset and its labels must all exist before
 * the first search.
 */
#include "services/serviceorders/tfrmprocpedservico.h"

#include "app/tfrmmodelo.h"
#include "app/windownames.h"
#include "platform/application.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// %1 is the billing condition of the check box, never typed text.
constexpr auto kConditions = R"(
from pedido
join cadcliente on cadcliente.codcli = pedido.codcli
where pedido.status = 'S'
  and pedido.Estatistica = 'S'
  and (cadcliente.cliente like :texto
       or pedido.numped = :numero
       or cadcliente.fantasia like :texto)
  and %1
  and pedido.dtpedido between :d1 and :d2)";

// dtfatura has no column in the grid, but pick() reads it from the current row to tell a billed
// order, so it has to stay in the select.
constexpr auto kOrders = R"(
select pedido.numped, pedido.dtpedido, pedido.codcli, cadcliente.cliente,
       cadcliente.fantasia, pedido.vlliquido, pedido.dtfatura
%1
order by pedido.numped desc, cadcliente.cliente)";

// An aggregate without group by returns one row even when no order matches: the count is 0 and the
// outer ifnull turns the null sum into 0, so search() has a row to read for an empty list too.
constexpr auto kTotals = R"(
select count(*) quantidade, ifnull(sum(ifnull(pedido.vlliquido, 0)), 0) Valor
%1)";

// A billed order may be changed only while its pending title has no species.
constexpr auto kPendingTitle = R"(
select count(*)
from contasreceber
where NumPed = :numped
  and parcela = 0
  and (trim(moeda) is null or moeda = 0))";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcPedServico");
    s.caption = QStringLiteral("Localiza Serviços");
    s.clientSize = QSize(900, 500);
    s.prompt = QStringLiteral("DIGITE O NOME DO CLIENTE OU NOME FANTASIA OU Nº DO PEDIDO");
    s.queryName = QStringLiteral("qryEst");
    // This text still holds its %1 marker and cannot run as it stands; search() sets the completed
    // statement before the list is first opened.
    s.sql = QString::fromLatin1(kOrders);
    s.shownTable = QStringLiteral("pedido");
    s.shownKey = QStringLiteral("numped");
    s.match = SearchDialog::Match::Contains;
    s.searchOnEnter = true;
    s.searchAtCreation = false; // the period's fields come first
    s.columns = {gridColumn(QStringLiteral("numped"), QStringLiteral("PEDIDO / OS"), 80),
                 gridColumn(QStringLiteral("dtpedido"), QStringLiteral("DATA"), 80),
                 gridColumn(QStringLiteral("codcli"), QStringLiteral("CÓDIGO"), 60),
                 gridColumn(QStringLiteral("cliente"), QStringLiteral("CLIENTE"), 260),
                 gridColumn(QStringLiteral("fantasia"), QStringLiteral("FANTASIA"), 180),
                 {QStringLiteral("vlliquido"), QStringLiteral("VALOR"), 90, Qt::AlignRight | Qt::AlignVCenter,
                  QStringLiteral("##,##0.00")}};
    s.pickField = QStringLiteral("numped");
    return s;
}

// The box switches between two separate lists: ticked shows billed orders only, unticked shows
// unbilled ones only, and neither shows both together.
QString conditions(bool billed)
{
    return QString::fromLatin1(kConditions)
        .arg(billed ? QStringLiteral("pedido.dtfatura is not null")
                    : QStringLiteral("pedido.dtfatura is null"));
}

// The order number the text names: its digits, or a number no order has.
QString numberOf(const QString &text)
{
    // Digits are taken from the whole text, so "ANA 12" looks for order 12 as well as for
    // customers matching the text. Text without digits still needs a value for :numero, hence the
    // zeros.
    const QString digits = TfrmModelo::DigitsOnly(text);
    return digits.isEmpty() ? QStringLiteral("00000000000") : digits;
}

} // namespace

TfrmProcPedServico::TfrmProcPedServico(QWidget *owner) : QuoteSearch(owner, setup())
{
    CheckBox1 = new QCheckBox(QStringLiteral("Somente os Faturados"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    d1 = new platform::DateEdit(Panel2);
    d1->setObjectName(QStringLiteral("d1"));
    d1->addCalendar();
    d2 = new platform::DateEdit(Panel2);
    d2->setObjectName(QStringLiteral("d2"));
    d2->addCalendar();
    const QDate today = platform::ServerClock::today();
    // between includes both ends, so the starting period covers 61 days counting today. The day
    // comes from the server's clock, not the workstation's.
    d1->setDate(today.addDays(-60));
    d2->setDate(today);

    auto *period = new QGroupBox(QStringLiteral("PERÍODO"), Panel2);
    auto *dates = new QHBoxLayout(period);
    dates->addWidget(d1);
    dates->addWidget(new QLabel(QStringLiteral("a"), period));
    dates->addWidget(d2);
    auto *options = new QHBoxLayout;
    options->addWidget(period);
    options->addWidget(CheckBox1);
    options->addStretch(1);
    fieldColumn()->insertLayout(0, options);
    fieldRow()->addWidget(new QLabel(QStringLiteral("[ENTER PARA BUSCAR]"), Panel2));

    qryTotal = dataset(QStringLiteral("qryTotal"));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    lblQuantidade = label("lblQuantidade");
    lblTotal = label("lblTotal");
    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    for (const auto &[caption, value] : {std::pair{QStringLiteral("Quantidade:"), lblQuantidade},
                                         {QStringLiteral("Total:"), lblTotal}}) {
        value->setMinimumWidth(100);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFrameShape(QFrame::StyledPanel);
        footer->addWidget(new QLabel(caption, Panel2));
        footer->addWidget(value);
    }
    body()->addLayout(footer);

    connect(CheckBox1, &QCheckBox::clicked, this,
            [this] { platform::guarded([this] { search(); }); });
    FormCreate();
    // Called from the constructor, this runs this class's own search(), which reads the period,
    // the check box, qryTotal and both labels; it must stay after they are created.
    search();
}

void TfrmProcPedServico::bindSearch(const QString &text)
{
    QuoteSearch::bindSearch(text);
    // The list's statement has three parameters besides the search text. The totals statement
    // takes the same three in search(), so a parameter added to the shared conditions must be
    // bound in both places.
    query()->bind(QStringLiteral("numero"), numberOf(text));
    query()->bind(QStringLiteral("d1"), d1->date()).bind(QStringLiteral("d2"), d2->date());
}

void TfrmProcPedServico::search()
{
    // A period that is no date stops here, with the list left empty.
    query()->Close();
    qryTotal->Close();
    const QDate from = d1->date();
    const QDate to = d2->date();
    // Built once for both statements, so the count and total cover exactly the conditions the list
    // was filtered by. A period whose start is after its end is a valid date pair that matches
    // nothing: an empty list with zero totals.
    const QString where = conditions(CheckBox1->isChecked());
    query()->setSql(QString::fromLatin1(kOrders).arg(where));
    QuoteSearch::search();
    qryTotal->setSql(QString::fromLatin1(kTotals).arg(where));
    // Copied from the list's own parameter rather than from the edit, so the totals match with the
    // same pattern the list used. This needs the list's search to have run first.
    qryTotal->bind(QStringLiteral("texto"), query()->ParamByName(QStringLiteral("texto")).value());
    qryTotal->bind(QStringLiteral("numero"), numberOf(searchEdit->text()));
    qryTotal->bind(QStringLiteral("d1"), from).bind(QStringLiteral("d2"), to);
    qryTotal->Open();
    lblQuantidade->setText(qryTotal->FieldByName(QStringLiteral("quantidade")).AsString());
    lblTotal->setText(platform::FormatFloat(
        QStringLiteral("##,##0.00"), qryTotal->FieldByName(QStringLiteral("Valor")).AsMoney()));
}

void TfrmProcPedServico::pick()
{
    if (!query()->Active() || query()->IsEmpty())
        return;
    const QVariant numped = query()->FieldByName(QStringLiteral("numped")).value();
    platform::Query pending(nullptr);
    pending.setSql(QString::fromLatin1(kPendingTitle));
    pending.bind(QStringLiteral("numped"), numped);
    pending.Open();
    // Both conditions are needed: an unbilled order may have no pending title and is still picked.
    // A billed order with a count of 1 passes too; billed with a count of 0 is refused, and the
    // early return leaves the base pick undone. The title is read now but dtfatura comes from the
    // listed row, so the service order screen checks both again under a lock when it saves.
    if (pending.fieldAt(0).AsInteger() == 0 &&
        !query()->FieldByName(QStringLiteral("dtfatura")).IsNull()) {
        platform::Warn(this, QStringLiteral("Não posso alterar esse pedido"), platform::titles::Atencao);
        return;
    }
    QuoteSearch::pick();
}

TARVELO_REGISTER_WINDOW(TfrmProcPedServico)
