/*
 * Sums the counted orders of a period for each salesperson, by billing or by order date, and
 * prints or charts the result. A search takes the date column from the radio group, keeps it in
 * m_dateColumn and reads the footer's total and the grid's list anew. The two pop-up actions work
 * on the current row of qryLista: one prints that salesperson's orders by the date column of the
 * last search, the other hands the salesperson and the period to the chart window.
 */
#include "reports/sales/tfrmvendasvendedor.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/radiogroup.h"
#include "platform/print/printjob.h"
#include "reports/sales/saleshandoffs.h"
#include "reports/sales/saleskit.h"
#include "reports/sales/salespersonprint.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace platform;

namespace {

// %1 is the date column chosen, one of two names of the code's own, and %2
// the index of the counted orders by that date.
// Every order of the period whose customer exists, also those without a
// salesperson. The period's orders lead: from the customers the server would
// read every order of each, the whole history. The customer of each is found
// among the customers' codes gathered once (materializedSubqueries), not by a
// look-up of the register per order; straight_join keeps the server from
// turning the condition back into that join. A period without orders sums
// nothing: the footer shows no total.
constexpr auto kTotal = R"sql(
select straight_join count(*) qtde, sum(ifnull(p.vlliquido, 0)) valor
from pedido p force index (%2)
where p.Estatistica = 'S' and p.%1 between :d1 and :d2
  and p.codcli in (select c.codcli from cadcliente c)
)sql";

// The orders are summed first, through the index of the period, and only the
// few salespeople found are read then.
constexpr auto kSalespeople = R"sql(
select straight_join f.codfunc, ifnull(f.Apelido, f.nome) nome, v.total
from (select p.codfunc, sum(ifnull(p.vlliquido, 0)) total
      from pedido p force index (%2)
      where p.Estatistica = 'S' and p.%1 between :d1 and :d2
      group by p.codfunc) v
join cadfunc f on f.codfunc = v.codfunc
order by f.nome, f.codfunc
)sql";

// Both %1 take the same column, since arg replaces each occurrence of a marker, so the orders are
// listed by the date they were selected on. The inner join leaves out an order whose customer is
// not in the register.
constexpr auto kOrders = R"sql(
select p.numped, p.dtpedido, c.codcli, c.cliente, p.vlliquido
from pedido p
join cadcliente c on c.codcli = p.codcli
where p.codfunc = :codfunc and p.Estatistica = 'S' and p.%1 between :d1 and :d2
order by p.%1, c.cliente, p.numped
)sql";

// Keeps the joins and conditions of kOrders, so that the count and the sum printed describe the
// rows listed; a condition changed in one belongs in the other too. Without a group by it yields
// one row even for no orders: qtde 0 and valor null.
constexpr auto kOrdersTotal = R"sql(
select straight_join count(*) qtde, sum(ifnull(p.vlliquido, 0)) valor
from pedido p
join cadcliente c on c.codcli = p.codcli
where p.codfunc = :codfunc and p.Estatistica = 'S' and p.%1 between :d1 and :d2
)sql";

const QString MoneyMask = QStringLiteral("##,##0.00");

} // namespace

TfrmVendasVendedor::TfrmVendasVendedor(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Relatório de Vendas por Vendedor"));
    qryLista = dataset(QStringLiteral("qryLista"));
    qryLista->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"),
                           QStringLiteral("f"));
    qryTotal = dataset(QStringLiteral("qryTotal"));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryPedidos = dataset(QStringLiteral("qryPedidos"));
    qryPedidos->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"),
                             QStringLiteral("p"));
    qryTotalPedidos = dataset(QStringLiteral("qryTotalPedidos"));
    qryTotalPedidos->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryLista->setDisplayFormat(QStringLiteral("total"), MoneyMask);

    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
    btnImprimir = addButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    std::tie(D1, D2) = addPeriod(QStringLiteral("D1"), QStringLiteral("D2"), PeriodDefault::MonthToDate);
    // The order of the choices matters: btnPesquisarClick takes index 1 for the order date and
    // anything else for the billing date.
    RadioGroup1 = new RadioGroup("RadioGroup1", QStringLiteral("Filtro:"),
                                  {QStringLiteral("Dt. Faturamento"), QStringLiteral("Dt. Pedido")}, 2, Panel2);
    // Set before itemClicked is connected, so the preset can start no search.
    RadioGroup1->setItemIndex(0);
    headerLayout()->addStretch(1);
    auto *filter = new QHBoxLayout;
    filter->addWidget(RadioGroup1);
    filter->addStretch(1);
    bodyLayout()->insertLayout(0, filter);

    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryLista,
                      {gridColumn(QStringLiteral("nome"), QStringLiteral("Vendedor"), 300),
                       gridColumn(QStringLiteral("total"), QStringLiteral("Total"), 120, MoneyMask)});
    DBGrid1->setToolTip(
        QStringLiteral("Clique com o botão direito e analise melhor o desempenho de cada vendedor"));
    PopupMenu1 = new QMenu(DBGrid1);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MostrarGrafico1 = PopupMenu1->addAction(QStringLiteral("Mostrar Gráfico"));
    MostrarGrafico1->setObjectName(QStringLiteral("MostrarGrafico1"));
    ListadePedidos1 = PopupMenu1->addAction(QStringLiteral("Lista de Pedidos"));
    ListadePedidos1->setObjectName(QStringLiteral("ListadePedidos1"));
    // With this policy Qt sends the signal connected below instead of opening a menu itself. The
    // point comes in the viewport's coordinates, so it is the viewport that maps it to the screen.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    lblTotal = addTotal(QStringLiteral("Total:"), QStringLiteral("lblTotal"), qryTotal,
                        QStringLiteral("valor"), MoneyMask);
    footerLayout()->addStretch(1);
    setClientSize(640, 480);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    // A click on a date choice searches at once, which keeps m_dateColumn in step with the choice
    // shown.
    connect(RadioGroup1, &RadioGroup::itemClicked, this, [this] { guarded([this] { btnPesquisarClick(); }); });
    connect(MostrarGrafico1, &QAction::triggered, this, [this] { guarded([this] { MostrarGrafico1Click(); }); });
    connect(ListadePedidos1, &QAction::triggered, this, [this] { guarded([this] { ListadePedidos1Click(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
}

QString TfrmVendasVendedor::dateIndex() const
{
    // The index has to lead to the column in the where clause. It goes into force index, and the
    // server refuses the whole query when the table has no index of that name, so a renamed index
    // must be changed here too.
    return m_dateColumn == QLatin1String("dtpedido") ? QStringLiteral("ix_pedido_vendas_pedido")
                                                    : QStringLiteral("ix_pedido_vendas_fatura");
}

void TfrmVendasVendedor::btnPesquisarClick()
{
    // Set before the queries are built, because dateIndex reads it. With the second choice,
    // kSalespeople gets dtpedido for %1 and ix_pedido_vendas_pedido for %2. Names of columns and
    // indexes cannot be bound as parameters, so they are put into the text; the dates are bound as
    // :d1 and :d2.
    m_dateColumn = RadioGroup1->itemIndex() == 1 ? QStringLiteral("dtpedido") : QStringLiteral("dtfatura");
    const QVariantMap period{{QStringLiteral("d1"), D1->date()}, {QStringLiteral("d2"), D2->date()}};
    reopen(qryTotal, materializedSubqueries(QString::fromUtf8(kTotal).arg(m_dateColumn, dateIndex())), period);
    reopen(qryLista, QString::fromUtf8(kSalespeople).arg(m_dateColumn, dateIndex()), period);
}

void TfrmVendasVendedor::btnImprimirClick()
{
    // Searches again first, so that the rows and the total printed belong to the dates and the
    // choice named in the heading.
    btnPesquisarClick();
    PrintJob job(MatrixPrintProfile(QStringLiteral("Análise de Vendas por Vendedor")));
    printSalespersonSummary(job, QueryRows(*qryLista),
                            {D1->typed(), D2->typed(), choiceText(RadioGroup1),
                             qryTotal->FieldByName(QStringLiteral("valor")).value()});
    job.close(this);
}

void TfrmVendasVendedor::ListadePedidos1Click()
{
    // With an empty list codfunc is null, and p.codfunc = null holds for no row: the order list is
    // empty, the count 0 and the sum null.
    const QVariantMap values{{QStringLiteral("d1"), D1->date()},
                             {QStringLiteral("d2"), D2->date()},
                             {QStringLiteral("codfunc"), qryLista->IsEmpty()
                                                             ? QVariant()
                                                             : qryLista->FieldByName(QStringLiteral("codfunc")).value()}};
    reopen(qryPedidos, QString::fromUtf8(kOrders).arg(m_dateColumn), values);
    reopen(qryTotalPedidos, QString::fromUtf8(kOrdersTotal).arg(m_dateColumn), values);
    {
        PrintJob job(MatrixPrintProfile(QStringLiteral("Relação de Pedidos")));
        // The date's name follows m_dateColumn, not the radio group, so the heading names the
        // column the two queries used.
        printSalespersonOrders(job, QueryRows(*qryPedidos),
                               {D1->typed(), D2->typed(),
                                m_dateColumn == QLatin1String("dtpedido") ? QStringLiteral("Dt. Pedido")
                                                                          : QStringLiteral("Dt. Faturamento"),
                                qryLista->IsEmpty() ? QString() : qryLista->FieldByName(QStringLiteral("nome")).AsString(),
                                qryTotalPedidos->FieldByName(QStringLiteral("qtde")).value(),
                                qryTotalPedidos->FieldByName(QStringLiteral("valor")).value()});
        job.close(this);
    }
    // Comes after the job's block: the heading takes nome from the current row of qryLista, which
    // this search reads anew, and the job is closed and destroyed by then.
    btnPesquisarClick();
}

void TfrmVendasVendedor::MostrarGrafico1Click()
{
    // Starts with a null codfunc and an empty name, which is what the chart window receives when
    // the list is empty.
    SalespersonEvolution evolution{D1->typed(), D2->typed(), QVariant(), QString()};
    if (!qryLista->IsEmpty()) {
        evolution.codfunc = qryLista->FieldByName(QStringLiteral("codfunc")).value();
        evolution.nome = qryLista->FieldByName(QStringLiteral("nome")).AsString();
    }
    OpenWindowWith(windows::TfrmGrafEvolutivo, this, evolution);
}

TARVELO_REGISTER_WINDOW(TfrmVendasVendedor)
