/*
 * Shows a period's orders summed per salesperson and per customer on two tabs, with overall totals
 * in the footer, and prints the salespeople's list. A search fills both lists through openAnalysis
 * and then adds up the totals from the customers' list, so the three datasets always stem from one
 * search. Printing searches again first, and choosing a salesperson's row opens another window
 * with that salesperson and the period.
 */
#include "reports/customers/tfrmanalisedepositivacaoclientes.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "reports/customers/customerhandoffs.h"
#include "reports/customers/customerkit.h"
#include "reports/customers/positivation.h"
#include "reports/sales/saleskit.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

TfrmAnaliseDePositivacaoClientes::TfrmAnaliseDePositivacaoClientes(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Análise de Positivação de Clientes"_s);
    qryVendedor = dataset(u"qryVendedor"_s);
    qryVendedor->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryLista = dataset(u"qryLista"_s);
    // The last argument is the alias that the customers' statement gives cadcliente, so the two
    // must change together.
    qryLista->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"),
                           QStringLiteral("c"));
    qryTotal = dataset(u"qryTotal"_s);
    qryTotal->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));

    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    std::tie(D1, D2) = addPeriod(u"D1"_s, u"D2"_s, PeriodDefault::MonthToDate, u"Dt. Pedido:"_s);
    headerLayout()->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    bodyLayout()->insertWidget(0, PageControl1, 1);
    // Both tabs are built alike: the grid is tied to its dataset here, before any search has run,
    // and is returned so that the caller can keep it.
    const auto page = [this](const char *name, const QString &caption, Query *list, const char *gridName,
                             const QList<GridColumn> &columns) {
        QWidget *w = addPage(PageControl1, name, caption);
        auto *grid = new DBGrid(w);
        grid->setObjectName(QString::fromLatin1(gridName));
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setDataset(list, columns);
        auto *box = new QVBoxLayout(w);
        box->addWidget(grid);
        return grid;
    };
    grdVendedor = page("tsVendedor", u"Resultado por Vendedor"_s, qryVendedor, "grdVendedor",
                       positivation::salespersonColumns());
    grdVendedor->setToolTip(u"Dê um duplo clique e veja de forma analítica"_s);
    grdCliente = page("tsCliente", u"Resultado Geral por Cliente"_s, qryLista, "grdCliente",
                      positivation::customerColumns());
    lblQuantidade = addTotal(u"Quantidade:"_s, u"lblQuantidade"_s, qryTotal, u"qtde"_s, u"00"_s);
    lblPositivados = addTotal(u"Positivados:"_s, u"lblPositivados"_s, qryTotal, u"positiva"_s, u"00"_s);
    lblValor = addTotal(u"Valor Total:"_s, u"lblValor"_s, qryTotal, u"valor"_s, customers::MoneyMask);
    footerLayout()->addStretch(1);
    setClientSize(800, 540);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    onRowChosen(grdVendedor, [this] { grdVendedorDblClick(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // Comes after the click handlers are connected and the grids and totals exist, since the
    // search relies on all of them.
    openWithSearch(btnPesquisar);
    PageControl1->setCurrentIndex(0);
}

// The order matters: openTotals sums the rows of qryLista, so that list must already be open for
// the same period. Its number of rows becomes the count of customers reached.
void TfrmAnaliseDePositivacaoClientes::btnPesquisarClick()
{
    const QDate d1 = D1->date(), d2 = D2->date();
    positivation::openAnalysis(qryLista, qryVendedor, d1, d2);
    positivation::openTotals(qryTotal, *qryLista);
}

void TfrmAnaliseDePositivacaoClientes::btnImprimirClick()
{
    // Searching again makes the printed lines and totals agree with the dates now in the fields,
    // even if they were changed after the last search.
    btnPesquisarClick();
    PrintJob job(MatrixPrintProfile(u"Análise de Positivação de Clientes"_s));
    // The empty string stands for the salesperson, which leaves that subtitle out, and the final
    // true selects the salespeople's columns.
    positivation::print(job, QueryRows(*qryVendedor),
                        {D1->typed(), D2->typed(), QString(), qryTotal->FieldByName(u"qtde"_s).value(),
                         qryTotal->FieldByName(u"valor"_s).value(), qryTotal->FieldByName(u"positiva"_s).value()},
                        true);
    job.close(this);
}

void TfrmAnaliseDePositivacaoClientes::grdVendedorDblClick()
{
    // The dates are handed over as typed and not as QDate values. With an empty list the code
    // stays an invalid QVariant and the name empty, and the window is opened all the same.
    SalespersonPositivation chosen{D1->typed(), D2->typed(), QVariant(), QString()};
    if (!qryVendedor->IsEmpty()) {
        chosen.codfunc = qryVendedor->FieldByName(u"codfunc"_s).value();
        chosen.nome = qryVendedor->FieldByName(u"nome"_s).AsString();
    }
    OpenWindowWith(windows::TfrmPositivacao, this, chosen);
}

TARVELO_REGISTER_WINDOW(TfrmAnaliseDePositivacaoClientes)
