/*
 * Sums the orders of a period by product, by customer and by salesperson, each list in its own tab
 * with its own printout. The constructor binds one query to each grid and a fourth, qryTotal, to
 * the total labels of the three tabs. A search reopens the three lists for the dates in the boxes
 * and then takes the total from the salespeople's rows, so the lists must be open first. Printing
 * searches again, builds the tab's design and hands it that tab's rows. The tab numbers 0, 1 and 2
 * tie the buttons, the designs and the queries together.
 */
#include "reports/sales/tfrmrelacaovendas.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"
#include "reports/sales/saleskit.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Each list sums its facts first, the products' from the totals the orders
// keep and the others through the period's index of the orders. The register
// is then read in the list's order through its index by name, each entry
// looking its group up among the sums: no sort of the list and no read of the
// registers' wide rows (a year is 100,000 products). The index by name holds
// the code after the name, so equal names come by code. %1: the products'
// sums.
constexpr auto kProducts = R"sql(
select straight_join pr.codprod, pr.descricao, s.qt `SUM(pedidoitens.qt)`, s.vl `SUM(pedidoitens.vlliq)`
from cadprod pr force index (ix_cadprod_descricao)
join (%1) s on s.codprod = pr.codprod
order by pr.descricao, pr.codprod
)sql";

// The customers' column keeps the name the printout reads, though it holds
// the orders' net totals.
constexpr auto kCustomers = R"sql(
select straight_join c.codcli, c.cliente, s.vl `SUM(pedidoitens.vlliq)`
from cadcliente c force index (ix_cadcliente_cliente)
join (select p.codcli, sum(p.vlliquido) vl
      from pedido p force index (ix_pedido_vendas_pedido)
      where p.Estatistica = 'S' and p.dtpedido between :d1 and :d2
      group by p.codcli) s on s.codcli = c.codcli
order by c.cliente, c.codcli
)sql";

// Here the sums drive the join and cadfunc is looked up once for each of them, the reverse of the
// two lists above, so the rows are sorted at the end. The join is an inner one: a sum whose
// codfunc is null or has no row in cadfunc drops out of the list, and so out of the total taken
// from it.
constexpr auto kSalespeople = R"sql(
select straight_join f.codfunc, f.nome, s.vl `SUM(pedido.vlliquido)`
from (select p.codfunc, sum(p.vlliquido) vl
      from pedido p force index (ix_pedido_vendas_pedido)
      where p.Estatistica = 'S' and p.dtpedido between :d1 and :d2
      group by p.codfunc) s
join cadfunc f on f.codfunc = s.codfunc
order by f.nome, f.codfunc
)sql";

// Shared by the datasets, the total labels and the printed columns, so that screen and paper show
// a figure alike. The quantities use it too and show two decimals.
const QString MoneyMask = u"##,##0.00"_s;

} // namespace

// The datasets are made before the tabs because the grids and total labels are bound to them as
// they are built.
TfrmRelacaoVendas::TfrmRelacaoVendas(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Relação de Vendas"_s);
    qryProd = dataset(u"qryProd"_s);
    // The third argument is the alias kProducts gives to cadprod. The customers' and salespeople's
    // queries below do the same with c and f, so an alias changed in a statement must change here
    // as well.
    qryProd->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"),
                          QStringLiteral("pr"));
    qryCli = dataset(u"qryCli"_s);
    qryCli->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"),
                         QStringLiteral("c"));
    qryFunc = dataset(u"qryFunc"_s);
    qryFunc->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"),
                          QStringLiteral("f"));
    qryTotal = dataset(u"qryTotal"_s);
    // This dataset holds a computed figure and no rows of a register, so there is no table or key
    // to name.
    qryTotal->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    // The field names are the backquoted aliases of the statements, matched as text. An alias
    // changed in the SQL must be changed here, in the grid columns, in the printed columns and,
    // for the salespeople, in the sum behind the total.
    qryProd->setDisplayFormat(u"SUM(pedidoitens.qt)"_s, MoneyMask);
    qryProd->setDisplayFormat(u"SUM(pedidoitens.vlliq)"_s, MoneyMask);
    qryCli->setDisplayFormat(u"SUM(pedidoitens.vlliq)"_s, MoneyMask);
    qryFunc->setDisplayFormat(u"SUM(pedido.vlliquido)"_s, MoneyMask);

    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    std::tie(dt1, dt2) = addPeriod(u"dt1"_s, u"dt2"_s, PeriodDefault::Last90Days, u"Período dos Pedidos:"_s);
    headerLayout()->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    bodyLayout()->insertWidget(0, PageControl1, 1);
    // Builds one tab. The grid, the button and the label come in as references to the window's
    // fields, so each call also fills those in. The label is bound to the same field of qryTotal
    // each time, which is why the three tabs show one total.
    const auto tab = [this](const char *page, const QString &caption, Query *query, DBGrid *&grid,
                            const char *gridName, const QList<GridColumn> &columns, QPushButton *&print,
                            const char *printName, QLabel *&total, const char *totalName) {
        QWidget *w = addPage(PageControl1, page, caption);
        grid = new DBGrid(w);
        grid->setObjectName(QString::fromLatin1(gridName));
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setDataset(query, columns);
        print = new QPushButton(u"Imprimir"_s, w);
        print->setObjectName(QString::fromLatin1(printName));
        total = totalLabel(w, totalName, qryTotal, u"total"_s, MoneyMask);
        auto *foot = new QHBoxLayout;
        foot->addWidget(print);
        foot->addStretch(1);
        foot->addWidget(new QLabel(u"Total:"_s, w));
        foot->addWidget(total);
        auto *box = new QVBoxLayout(w);
        box->addWidget(grid, 1);
        box->addLayout(foot);
    };
    // Each grid titled as its printout heads the columns.
    tab("tsProduto", u"Produto"_s, qryProd, grdProd, "grdProd",
        {gridColumn(u"codprod"_s, u"Código"_s, 70), gridColumn(u"descricao"_s, u"Produto"_s, 320),
         gridColumn(u"SUM(pedidoitens.qt)"_s, u"Qtde"_s, 90), gridColumn(u"SUM(pedidoitens.vlliq)"_s, u"Valor"_s, 110)},
        btnImprimirProd, "btnImprimirProd", lblTotalProd, "lblTotalProd");
    tab("tsClientes", u"Clientes"_s, qryCli, grdCli, "grdCli",
        {gridColumn(u"codcli"_s, u"Código"_s, 70), gridColumn(u"cliente"_s, u"Cliente"_s, 320),
         gridColumn(u"SUM(pedidoitens.vlliq)"_s, u"Valor"_s, 110)},
        btnImprimirCli, "btnImprimirCli", lblTotalCli, "lblTotalCli");
    tab("tsVendedores", u"Vendedores"_s, qryFunc, grdFunc, "grdFunc",
        {gridColumn(u"codfunc"_s, u"Código"_s, 70), gridColumn(u"nome"_s, u"Vendedor"_s, 320),
         gridColumn(u"SUM(pedido.vlliquido)"_s, u"Valor"_s, 110)},
        btnImprimirFunc, "btnImprimirFunc", lblTotalFunc, "lblTotalFunc");
    setClientSize(900, 560);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnSair, [this] { close(); });
    // The numbers follow the order in which the tabs were added and select both the design in
    // report() and the query in print().
    onClick(btnImprimirProd, [this] { print(0); });
    onClick(btnImprimirCli, [this] { print(1); });
    onClick(btnImprimirFunc, [this] { print(2); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    PageControl1->setCurrentIndex(0);
    // Left for last: a search reads both dates and refills the datasets that the grids and labels
    // above are bound to.
    openWithSearch(btnPesquisar);
}

// Refills the three lists and then the total, in that order, since the total is summed from rows
// already read. Salespeople's rows of 100.00 and 50.00 give 150.00 under each of the tabs.
void TfrmRelacaoVendas::btnPesquisarClick()
{
    const QVariantMap period{{u"d1"_s, dt1->date()}, {u"d2"_s, dt2->date()}};
    // The statement and its values belong together: sql takes the place of %1 in kProducts, and
    // values holds what it binds. The other two lists bind d1 and d2 themselves.
    const ProductTotals products =
        productTotals(SalesDate::Order, SalesCounted::InStatistics, dt1->date(), dt2->date());
    reopen(qryProd, QString::fromUtf8(kProducts).arg(products.sql), products.values);
    reopen(qryCli, QString::fromUtf8(kCustomers), period);
    // Must be open before the figures below. With no rows the total becomes null rather than 0.
    reopen(qryFunc, QString::fromUtf8(kSalespeople), period);
    // The total is that of the salespeople's list: an order without one is left out.
    openFigures(qryTotal, {{u"total"_s, qryFunc->IsEmpty() ? QVariant()
                                                          : QVariant(columnSum(*qryFunc, u"SUM(pedido.vlliquido)"_s))}});
}

// Builds the design only; the caller still has to set the rows. A tab other than 0 or 1 gets the
// salespeople's design.
GraphicReport TfrmRelacaoVendas::report(int tab) const
{
    GraphicReport rv;
    const QString printedBy = u"'Impresso por: '+Param.Usuario"_s;
    const QString printedOn = u"'Impresso em: '+Report.DateShort+' '+Report.TimeShort"_s;
    const QString page = u"'Página '+Report.CurrentPage+' de '+Report.TotalPages"_s;
    switch (tab) {
    case 0:
        rv.title = u"Relação de Vendas por Produtos"_s;
        rv.columns = {{u"Código"_s, u"codprod"_s, {}, Qt::AlignLeft, 8},
                      {u"Produto"_s, u"descricao"_s, {}, Qt::AlignLeft, 44},
                      {u"Qtde"_s, u"SUM(pedidoitens.qt)"_s, MoneyMask, Qt::AlignRight, 10},
                      {u"Valor"_s, u"SUM(pedidoitens.vlliq)"_s, MoneyMask, Qt::AlignRight, 12}};
        break;
    case 1:
        rv.title = u"Relatório de Vendas por Clientes"_s;
        rv.columns = {{u"Código"_s, u"codcli"_s, {}, Qt::AlignLeft, 8},
                      {u"Cliente"_s, u"cliente"_s, {}, Qt::AlignLeft, 50},
                      {u"Valor"_s, u"SUM(pedidoitens.vlliq)"_s, MoneyMask, Qt::AlignRight, 12}};
        break;
    default:
        rv.title = u"Relatório de Vendas por Vendedor"_s;
        rv.columns = {{u"Código"_s, u"codfunc"_s, {}, Qt::AlignLeft, 8},
                      {u"Vendedor"_s, u"nome"_s, {}, Qt::AlignLeft, 50},
                      {u"Valor"_s, u"SUM(pedido.vlliquido)"_s, MoneyMask, Qt::AlignRight, 12}};
        break;
    }
    // The salespeople's heading has no print date and words its period without the colon.
    if (tab == 2) {
        rv.headerRight = {page, printedBy};
        rv.headerCentre = {ReportText(u"'Período ' +Param.D1+' a ' +Param.D2"_s)};
    } else {
        rv.headerRight = {page, printedBy, printedOn};
        rv.headerCentre = {ReportText(u"'Período: '+Param.D1+' a '+Param.D2"_s)};
    }
    // Printed from a parameter instead of being added up from the printed rows, so paper and
    // screen carry the same total.
    rv.totals = {{u"Total:"_s, ReportTotal::Kind::Text, {}, {}, u"Param.Total"_s}};
    setUsualParams(rv, dt1, dt2);
    // Blank when no search has opened the figures yet.
    rv.setParam(u"Total"_s, qryTotal->Active() ? qryTotal->FieldByName(u"total"_s).DisplayText() : QString());
    return rv;
}

// Searches first so that the rows, the total and the period in the heading all belong to the dates
// now in the boxes. report() reads qryTotal, so it has to come after the search.
void TfrmRelacaoVendas::print(int tab)
{
    btnPesquisarClick();
    GraphicReport rv = report(tab);
    // The report keeps only a pointer to these rows, so they have to stay alive until preview()
    // returns.
    const QueryRows rows(tab == 0 ? *qryProd : tab == 1 ? *qryCli : *qryFunc);
    rv.rows = &rows;
    rv.preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelacaoVendas)
