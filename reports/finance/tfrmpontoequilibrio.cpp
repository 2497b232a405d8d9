/*
 * Works out a break-even figure for a period from three grouped queries: payments per account,
 * receipts per account and sales per product. The constructor ties each query to a grid on its own
 * tab and builds a fourth tab that holds only figures. A search reopens the three queries with the
 * same dates, adds up their rows in memory and writes the sums to the labels. The sales, the two
 * costs and the expenses then go to breakEven, whose results fill the last rows of the summary.
 * The totals come from the opened rows, so the queries must be reopened before anything is summed.
 */
#include "reports/finance/tfrmpontoequilibrio.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"
#include "reports/finance/breakeven.h"
#include "reports/sales/saleskit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// What was paid in the period per management account, expense or not; each
// account's share of all of it, 0 when nothing was paid.
constexpr auto kPayments = R"sql(
select g.codconta, g.descricao, sum(cp.vlpago) total,
       if(sum(sum(cp.vlpago)) over () = 0, 0, sum(cp.vlpago) * 100 / sum(sum(cp.vlpago)) over ()) perc_total,
       max(g.despesa) despesa
from contaspagar cp force index (ix_contaspagar_dtpagamento)
join cadcontagerencial g on g.codconta = cp.codconta
where cp.dtpagamento between :d1 and :d2
group by g.codconta, g.descricao
order by g.descricao, g.codconta
)sql";

// What was received in the period per management account.
constexpr auto kReceipts = R"sql(
select g.codconta, g.descricao, sum(cr.vlliq) total,
       if(sum(sum(cr.vlliq)) over () = 0, 0, sum(cr.vlliq) * 100 / sum(sum(cr.vlliq)) over ()) perc_total
from contasreceber cr force index (ix_contasreceber_caixa)
join cadcontagerencial g on g.codconta = cr.codconta
where cr.dtquitacao between :d1 and :d2
group by g.codconta, g.descricao
order by g.descricao, g.codconta
)sql";

// The lines of the billed orders counted in statistics, per product: their
// value (V), real cost (CR), purchase cost (CP) and number.
constexpr auto kSales = R"sql(
select straight_join pr.codprod, pr.descricao, l.vlcusto, l.vlvenda, l.custocompra, l.linhas
from (select i.codprod, sum(i.vlliq - i.vllucroreal) vlcusto, sum(i.vlliq) vlvenda,
             sum(i.qt * i.pcusto) custocompra, count(*) linhas
      from pedido p force index (ix_pedido_estatistica_fatura)
      join pedidoitens i force index (ix_pedidoitens_lucro) on i.numped = p.numped
      where p.Estatistica = 'S' and p.dtfatura between :d1 and :d2
      group by i.codprod) l
join cadprod pr force index (ix_cadprod_classe) on pr.codprod = l.codprod
order by pr.descricao, pr.codprod
)sql";

// One mask serves the datasets, the grid columns and the labels, so an amount reads the same in a
// grid and in the total above it.
const QString MoneyMask = u"##,##0.00"_s;
const QString PercentMask = u"##,##0.000 %"_s;

// A sum of an open dataset's column, as money (0 over no rows or nulls).
Money moneySum(const Query &query, const QString &field, const QString &onlyWhere = {})
{
    Money sum;
    const QueryRows rows(query);
    for (int row = 0; row < rows.count(); ++row) {
        // With a column named in onlyWhere, a row counts only when that column holds exactly "S";
        // an empty name lets all rows in. Payments of 100 on an "S" account and 40 on an "N"
        // account add up to 100 with the filter and 140 without it.
        if (!onlyWhere.isEmpty() && rows.value(row, onlyWhere).toString() != u"S"_s)
            continue;
        // Each row becomes Money before it is added, so the running sum is kept in Money and not
        // in floating point. A null reads as 0 and leaves the sum as it was.
        sum += Money::fromDouble(rows.value(row, field).toDouble());
    }
    return sum;
}

// Makes a right-aligned label for an amount. It belongs to the given page but is in no layout yet;
// the caller has to place it.
QLabel *figure(QWidget *parent, const char *name)
{
    QLabel *label = boldLabel(parent, name, 120);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Shared by the payments and the receipts, so both statements must return codconta, descricao,
// total and perc_total under these names. The despesa column of the payments is not shown; it is
// there for the filter in moneySum.
DBGrid *accountGrid(QWidget *page, const char *name, Query *query)
{
    auto *grid = new DBGrid(page);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setDataset(query, {gridColumn(u"codconta"_s, u"Cód. Conta"_s, 80),
                             gridColumn(u"descricao"_s, u"Descrição"_s, 280),
                             gridColumn(u"total"_s, u"Total"_s, 110, MoneyMask),
                             gridColumn(u"perc_total"_s, u"% Total"_s, 100, PercentMask)});
    return grid;
}

QString money(Money value)
{
    return FormatFloat(MoneyMask, value.toDouble());
}

} // namespace

// The search writes to the queries, date fields and figure labels created here, so all of them
// must exist before one can run; openWithSearch is therefore the last call.
TfrmPontoEquilibrio::TfrmPontoEquilibrio(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Análise de Ponto de Equilíbio"_s);
    qryDespesas = dataset(u"qryDespesas"_s);
    // Each row is a sum over many payments of one account, not a record of a table; the receipts
    // below are the same.
    qryDespesas->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryReceitas = dataset(u"qryReceitas"_s);
    qryReceitas->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryVendas = dataset(u"qryVendas"_s);
    // Unlike the account totals, each row here stands for one product. The table, key and alias
    // repeat those in kSales, so a change of alias there has to be made here too.
    qryVendas->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"),
                            QStringLiteral("pr"));
    for (Query *q : {qryDespesas, qryReceitas}) {
        q->setDisplayFormat(u"total"_s, MoneyMask);
        // The statements already multiply the share by 100: an account with 30 out of 120 arrives
        // as 25, and the mask has only to write it with its sign.
        q->setDisplayFormat(u"perc_total"_s, PercentMask);
    }
    // Only the two amounts the grid shows get a mask; custocompra and linhas are read by the
    // search alone.
    qryVendas->setDisplayFormat(u"vlcusto"_s, MoneyMask);
    qryVendas->setDisplayFormat(u"vlvenda"_s, MoneyMask);

    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    std::tie(dt1, dt2) = addPeriod(u"dt1"_s, u"dt2"_s, PeriodDefault::Today, u"Informe o período para pesquisa:"_s);
    headerLayout()->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    bodyLayout()->insertWidget(0, PageControl1, 1);

    QWidget *despesas = addPage(PageControl1, "tsDespesas", u"Total Despesas"_s);
    lblTotalDespesas = figure(despesas, "lblTotalDespesas");
    grdDespesas = accountGrid(despesas, "grdDespesas", qryDespesas);
    auto *despesasTop = new QHBoxLayout;
    despesasTop->addWidget(new QLabel(u"Total Despesas:"_s, despesas));
    despesasTop->addWidget(lblTotalDespesas);
    despesasTop->addStretch(1);
    // Built on the page, this layout becomes the page's own; the row of the total has no parent
    // until addLayout hands it over.
    auto *despesasBox = new QVBoxLayout(despesas);
    despesasBox->addLayout(despesasTop);
    despesasBox->addWidget(grdDespesas, 1);

    QWidget *receitas = addPage(PageControl1, "tsReceitas", u"Total Receitas"_s);
    lblTotalReceitas = figure(receitas, "lblTotalReceitas");
    grdReceitas = accountGrid(receitas, "grdReceitas", qryReceitas);
    auto *receitasTop = new QHBoxLayout;
    receitasTop->addWidget(new QLabel(u"Total Receitas:"_s, receitas));
    receitasTop->addWidget(lblTotalReceitas);
    receitasTop->addStretch(1);
    auto *receitasBox = new QVBoxLayout(receitas);
    receitasBox->addLayout(receitasTop);
    receitasBox->addWidget(grdReceitas, 1);

    QWidget *vendas = addPage(PageControl1, "tsVendas", u"Total Venda de Produtos"_s);
    lblTotalPedidos = figure(vendas, "lblTotalPedidos");
    lblTotalVenda = figure(vendas, "lblTotalVenda");
    lblTotalCusto = figure(vendas, "lblTotalCusto");
    grdVendas = new DBGrid(vendas);
    grdVendas->setObjectName(u"grdVendas"_s);
    grdVendas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdVendas->setDataset(qryVendas, {gridColumn(u"codprod"_s, u"Código"_s, 80),
                                      gridColumn(u"descricao"_s, u"Descrição"_s, 280),
                                      gridColumn(u"vlcusto"_s, u"Vl Custo"_s, 110, MoneyMask),
                                      gridColumn(u"vlvenda"_s, u"Vl Venda"_s, 110, MoneyMask)});
    auto *vendasTop = new QGridLayout;
    vendasTop->addWidget(new QLabel(u"Total de Pedidos:"_s, vendas), 0, 0);
    vendasTop->addWidget(lblTotalPedidos, 0, 1);
    vendasTop->addWidget(new QLabel(u"Total da Venda:"_s, vendas), 0, 2);
    vendasTop->addWidget(lblTotalVenda, 0, 3);
    vendasTop->addWidget(new QLabel(u"Total da Vl. Custo:"_s, vendas), 0, 4);
    vendasTop->addWidget(lblTotalCusto, 0, 5);
    // The captions and figures fill columns 0 to 5; the empty column 6 takes the spare width and
    // keeps them together at the left.
    vendasTop->setColumnStretch(6, 1);
    auto *vendasBox = new QVBoxLayout(vendas);
    vendasBox->addLayout(vendasTop);
    vendasBox->addWidget(grdVendas, 1);

    QWidget *resumo = addPage(PageControl1, "tsResumo", u"Resumo"_s);
    lblResReceitas = figure(resumo, "lblResReceitas");
    lblResDespesas = figure(resumo, "lblResDespesas");
    lblResPedidos = figure(resumo, "lblResPedidos");
    lblResVenda = figure(resumo, "lblResVenda");
    lblResCusto = figure(resumo, "lblResCusto");
    lblPontoEquilibrio = figure(resumo, "lblPontoEquilibrio");
    lblMargem = figure(resumo, "lblMargem");
    lblPercMargem = figure(resumo, "lblPercMargem");
    auto *summary = new QGridLayout;
    int row = 0;
    for (const auto &[caption, label] : QList<std::pair<QString, QLabel *>>{
             {u"Total Receitas:"_s, lblResReceitas},
             {u"Total Despesas:"_s, lblResDespesas},
             {u"Total de Pedidos:"_s, lblResPedidos},
             {u"Total da Venda:"_s, lblResVenda},
             {u"Total da Vl. Custo:"_s, lblResCusto},
             {u"Ponto de Equilíbrio:"_s, lblPontoEquilibrio}}) {
        auto *text = new QLabel(caption, resumo);
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        summary->addWidget(text, row, 0);
        // The row moves on only here, after caption and figure are both placed. Six pairs fill
        // rows 0 to 5 and leave row at 6 for the margin.
        summary->addWidget(label, row++, 1);
    }
    // The margin has a row of its own because it takes four cells: caption, first figure, equals
    // sign and percentage.
    auto *margem = new QLabel(u"% Margem de Lucro:"_s, resumo);
    margem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    summary->addWidget(margem, row, 0);
    summary->addWidget(lblMargem, row, 1);
    summary->addWidget(new QLabel(u" = "_s, resumo), row, 2);
    summary->addWidget(lblPercMargem, row, 3);
    summary->setColumnStretch(4, 1);
    // Row 7 is empty and takes the spare height, so the figures stay at the top of the page.
    summary->setRowStretch(row + 1, 1);
    new QVBoxLayout(resumo);
    resumo->layout()->addItem(summary);
    setClientSize(900, 520);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    PageControl1->setCurrentIndex(0);
    openWithSearch(btnPesquisar);
}

void TfrmPontoEquilibrio::btnPesquisarClick()
{
    // Closed before the dates are read: a date that is none stops the search
    // with the list left empty.
    qryDespesas->Close();
    // The same two dates bound three different columns: dtpagamento for payments, dtquitacao for
    // receipts and dtfatura for orders. Both ends are included.
    const QVariantMap period{{u"d1"_s, dt1->date()}, {u"d2"_s, dt2->date()}};
    // The period's facts are read once, into their groups; the totals add the groups up.
    reopen(qryDespesas, QString::fromUtf8(kPayments), period);
    reopen(qryReceitas, QString::fromUtf8(kReceipts), period);
    reopen(qryVendas, QString::fromUtf8(kSales), period);

    // The grid lists payments on all joined accounts, but this total takes only those marked as
    // expenses. It can be less than the sum of the grid's column, and perc_total remains a share
    // of all the payments listed.
    const Money expenses = moneySum(*qryDespesas, u"total"_s, u"despesa"_s);
    const Money received = moneySum(*qryReceitas, u"total"_s);
    const Money sales = moneySum(*qryVendas, u"vlvenda"_s);
    // The statement takes the cost as value less real profit: a line sold for 100 with a real
    // profit of 30 adds 70 here.
    const Money realCost = moneySum(*qryVendas, u"vlcusto"_s);
    // Quantity times pcusto, so 3 pieces at 20 add 60. It has no label or grid column and is
    // summed only for breakEven.
    const Money purchaseCost = moneySum(*qryVendas, u"custocompra"_s);
    const qint64 lines = qint64(columnSum(*qryVendas, u"linhas"_s));

    lblTotalDespesas->setText(money(expenses));
    lblTotalReceitas->setText(money(received));
    lblTotalPedidos->setText(QString::number(lines));
    lblTotalVenda->setText(money(sales));
    lblTotalCusto->setText(money(realCost));
    // The summary repeats the sums already taken, so its figures agree with those on the other
    // tabs.
    lblResReceitas->setText(money(received));
    lblResDespesas->setText(money(expenses));
    lblResPedidos->setText(QString::number(lines));
    lblResVenda->setText(money(sales));
    lblResCusto->setText(money(realCost));
    // What was received is not passed on: the receipts are shown for comparison and have no part
    // in the break-even result.
    const BreakEvenResult result = breakEven(
        {.sales = sales, .realCost = realCost, .purchaseCost = purchaseCost, .expenses = expenses});
    // The three results arrive as finished text, so no mask is applied here; their format is
    // decided in breakEven.
    lblPontoEquilibrio->setText(result.point);
    lblMargem->setText(result.margin);
    lblPercMargem->setText(result.percent);
}

TARVELO_REGISTER_WINDOW(TfrmPontoEquilibrio)
