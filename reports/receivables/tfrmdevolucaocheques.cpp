/*
 * Lists the received cheques whose return date falls in a period, with the customer's name as a
 * further filter, and counts, sums and prints them. The constructor ties the search button and
 * each change of the name to one search, which fills the grid and the totals from the same
 * condition and the same bound values. Printing runs that search first, takes the count and the
 * sum from its total query, and reads the rows again through a third query in an order of its own.
 */
#include "reports/receivables/tfrmdevolucaocheques.h"

#include "app/chequestates.h"
#include "app/charcase.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "reports/receivables/receivableprints.h"
#include "reports/receivables/reportparts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace platform;

namespace {

// Shared by the list, the total and the printout, so a change here moves all three together. The
// text starts and ends with a line break, which lets the callers put a select before it and an
// order by after it without adding spaces. A cheque with no return date fails the between and
// stays out.
constexpr auto kFrom = R"sql(
from contasreceber cr
join cadcliente c on c.codcli = cr.codcli
where cr.DtDevolucao between :d1 and :d2
  and cr.StatusCH in (:primeira, :segunda)
  and c.cliente like :nome
)sql";

constexpr auto kColumns = R"sql(
select cr.CodRec, cr.codcli, c.cliente, cr.numbanco, cr.numcheque, cr.vlliq, cr.DtDevolucao, cr.UsuarioDevolucao
)sql";

} // namespace

TfrmDevolucaoCheques::TfrmDevolucaoCheques(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Relação de Cheques Devolvidos"));
    qryLista = dataset(QStringLiteral("qryLista"));
    // The alias cr is the one kFrom gives contasreceber.
    qryLista->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                           QStringLiteral("cr"));
    qryTotal = dataset(QStringLiteral("qryTotal"));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryImpressao = dataset(QStringLiteral("qryImpressao"));
    qryImpressao->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));

    std::tie(d1, d2) = addPeriod(QStringLiteral("d1"), QStringLiteral("d2"), PeriodDefault::Last30Days);
    receivables::keepDatesWhole({d1, d2});
    addLabel(QStringLiteral("Digite o nome do cliente desejado:"));
    edtCliente = new QLineEdit(Panel1);
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    edtCliente->setMinimumWidth(220);
    setCharCase(edtCliente, CharCase::Upper);
    headerLayout()->addWidget(edtCliente);
    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
    btnImprimir = addButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    headerLayout()->addStretch(1);

    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryLista,
                      {gridColumn(QStringLiteral("CodRec"), QStringLiteral("Lançamento"), 80),
                       gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 280),
                       gridColumn(QStringLiteral("numbanco"), QStringLiteral("Nº Banco"), 70),
                       gridColumn(QStringLiteral("numcheque"), QStringLiteral("Nº Cheque"), 90),
                       gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 90, receivables::MoneyMask),
                       gridColumn(QStringLiteral("DtDevolucao"), QStringLiteral("Dt.Devolução"), 90),
                       gridColumn(QStringLiteral("UsuarioDevolucao"), QStringLiteral("Usuário"), 100)});
    lblQtde = addTotal(QStringLiteral("Quantidade:"), QStringLiteral("lblQtde"), qryTotal,
                       QStringLiteral("qtde"), QStringLiteral("00"));
    lblTotal = addTotal(QStringLiteral("Total:"), QStringLiteral("lblTotal"), qryTotal, QStringLiteral("total"),
                        receivables::MoneyMask);
    footerLayout()->addStretch(1);
    setClientSize(960, 520);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    connect(edtCliente, &QLineEdit::textChanged, this, [this] { guarded([this] { btnPesquisarClick(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
}

// Reads the controls anew at each call. The keys are the placeholder names in kFrom, so a
// condition added there needs its value here.
QVariantMap TfrmDevolucaoCheques::values() const
{
    return {{QStringLiteral("d1"), d1->date()},
            {QStringLiteral("d2"), d2->date()},
            {QStringLiteral("primeira"), chequestate::FirstReturn},
            {QStringLiteral("segunda"), chequestate::SecondReturn},
            {QStringLiteral("nome"), likePrefix(edtCliente->text())}};
}

void TfrmDevolucaoCheques::btnPesquisarClick()
{
    const QVariantMap binds = values();
    reopen(qryLista,
           QString::fromUtf8(kColumns) + QString::fromUtf8(kFrom) + QStringLiteral("order by cr.DtDevolucao"),
           binds);
    // An aggregate without group by gives one row even when nothing matches: the count is then 0,
    // and ifnull turns the null sum into 0. Two cheques of 100.00 and 250.50 give qtde 2 and total
    // 350.50.
    reopen(qryTotal, QStringLiteral("select count(*) qtde, ifnull(sum(cr.vlliq), 0) total") +
                         QString::fromUtf8(kFrom),
           binds);
}

void TfrmDevolucaoCheques::btnImprimirClick()
{
    SeparatorLine = receivables::Rule96;
    // The printed count and sum are read from qryTotal further down, so it has to be reopened for
    // the filters as they stand now, not as they stood at the last search.
    btnPesquisarClick();
    // One statement for every return date of the period, in date order; the
    // printout makes a block of each date.
    reopen(qryImpressao,
           QString::fromUtf8(kColumns) + QString::fromUtf8(kFrom) +
               QStringLiteral("order by cr.DtDevolucao, cr.CodRec"),
           values());
    PrintJob job(MatrixPrintProfile(windowTitle()));
    receivables::printReturnedCheques(
        job, QStringLiteral("Período: ") + d1->typed() + QStringLiteral(" a ") + d2->typed(),
        QueryRows(*qryImpressao), int(qryTotal->FieldByName(QStringLiteral("qtde")).AsInteger()),
        qryTotal->FieldByName(QStringLiteral("total")).AsMoney());
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmDevolucaoCheques)
