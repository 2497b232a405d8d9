/*
 * Lists one salesperson's customers for a period, with three figures beneath, and prints the same
 * list. The salesperson arrives through prepare, which fills in the dates, the code and the name
 * and searches at once; the button repeats the search with whatever dates are then typed. The list
 * and its figures are opened together, and the printout reads both datasets after a fresh search.
 */
#include "reports/customers/tfrmpositivacao.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "reports/customers/customerkit.h"
#include "reports/customers/positivation.h"

#include <QLabel>
#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

TfrmPositivacao::TfrmPositivacao(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Prositivação de Clientes"_s);
    qryLista = dataset(u"qryLista"_s);
    qryLista->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"),
                           QStringLiteral("c"));
    qryTotal = dataset(u"qryTotal"_s);
    qryTotal->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));

    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    std::tie(D1, D2) = addPeriod(u"D1"_s, u"D2"_s, PeriodDefault::MonthToDate, u"Dt. Pedido:"_s);
    addLabel(u"Vendedor(a):"_s);
    lblVendedor = addLabel(QString());
    lblVendedor->setObjectName(u"lblVendedor"_s);
    QFont bold = lblVendedor->font();
    bold.setBold(true);
    lblVendedor->setFont(bold);
    lblVendedor->setMinimumWidth(200);
    headerLayout()->addStretch(1);

    DBGrid1 = addGrid(u"DBGrid1"_s, qryLista, positivation::customerColumns());
    lblQuantidade = addTotal(u"Quantidade:"_s, u"lblQuantidade"_s, qryTotal, u"qtde"_s, u"00"_s);
    lblPositivados = addTotal(u"Positivados:"_s, u"lblPositivados"_s, qryTotal, u"positiva"_s, u"00"_s);
    lblValor = addTotal(u"Valor Total:"_s, u"lblValor"_s, qryTotal, u"valor"_s, customers::MoneyMask);
    footerLayout()->addStretch(1);
    setClientSize(800, 520);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
}

// The dates and the code are set before the search because it reads them from the edits and from
// m_codfunc. The name takes no part in the search; it is shown, and later printed, from the label.
void TfrmPositivacao::prepare(const SalespersonPositivation &salesperson)
{
    D1->setText(salesperson.d1);
    D2->setText(salesperson.d2);
    // A handover without a code falls back to 0, the same value the window starts with, so the
    // search is given a number in either case.
    m_codfunc = salesperson.codfunc.isValid() ? salesperson.codfunc : QVariant(0);
    btnPesquisarClick();
    lblVendedor->setText(salesperson.nome);
}

void TfrmPositivacao::btnPesquisarClick()
{
    positivation::openCustomers(qryLista, D1->date(), D2->date(), m_codfunc);
    // The figures take the list's dataset as input, so the list has to be opened first.
    positivation::openTotals(qryTotal, *qryLista);
}

void TfrmPositivacao::btnImprimirClick()
{
    // Searches again so that the rows and figures agree with the dates printed above them, even
    // when a date was changed after the last search.
    btnPesquisarClick();
    PrintJob job(MatrixPrintProfile(u"Positivação de Clientes"_s));
    positivation::print(job, QueryRows(*qryLista),
                        {D1->typed(), D2->typed(), lblVendedor->text(), qryTotal->FieldByName(u"qtde"_s).value(),
                         qryTotal->FieldByName(u"valor"_s).value(), qryTotal->FieldByName(u"positiva"_s).value()},
                        false);
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmPositivacao)
