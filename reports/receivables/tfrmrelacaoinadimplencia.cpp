/*
 * Lists open titles due before the current month for customers matched by name, with their days of
 * delay and the summed amount. The list and the total are two queries built on the same condition
 * text, so they must keep covering the same titles. Typing in the name box reopens both with one
 * set of values, and the constructor ends with that same step to give the first listing. Printing
 * takes its rows and total from the datasets as they were last opened.
 */
#include "reports/receivables/tfrmrelacaoinadimplencia.h"

#include "app/charcase.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"
#include "reports/receivables/receivableprints.h"
#include "reports/receivables/reportparts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;

namespace {

// Open titles due before the first day of the server's month, of registered
// customers; dias counts the days from the due date to the server's day.
constexpr auto kFrom = R"sql(
from contasreceber cr
join cadcliente c on c.codcli = cr.codcli
where cr.dtquitacao is null
  and cr.dtvencimento < current_date - interval (dayofmonth(current_date) - 1) day
  and c.cliente like :nome
)sql";

// Read a page at a time (platform::Query::setPaging): the grid shows every
// column, the title's key last.
constexpr auto kList = R"sql(
select cr.codcli, c.cliente, cr.numped, cr.parcela, cr.dtfaturamento, cr.dtvencimento, cr.vlliq,
       datediff(current_date, cr.dtvencimento) dias, cr.codrec
%1  and (:pagina = 0 or cr.dtvencimento > :apos_dtvencimento
       or (cr.dtvencimento = :apos_dtvencimento and cr.codrec > :apos_codrec))
order by cr.dtvencimento, cr.codrec
limit :linhas
)sql";

// Page size given to setPaging. The list's :pagina, :apos_ and :linhas parameters are not among
// the values edtClienteChange passes, so the paging has to supply them.
constexpr int kPageRows = 200;

// A sum without group by gives one row even when no title matches, and its total is then null, not
// zero. btnImprimirClick relies on that.
constexpr auto kTotal = "select sum(cr.vlliq) total\n%1";

} // namespace

TfrmRelacaoInadimplencia::TfrmRelacaoInadimplencia(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Inadimplencia"));
    qryInadimplencia = dataset(QStringLiteral("qryInadimplencia"));
    qryInadimplencia->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                                   QStringLiteral("cr"));
    // These two columns must stay the same, and in the same order, as the order by and the :apos_
    // conditions of kList. The due date alone repeats, so codrec breaks the tie: after a page
    // ending on title 57 due 10 March, the next one begins with title 58 of that same day, if
    // there is one, and goes on to later dates.
    qryInadimplencia->setPaging(kPageRows, {QStringLiteral("dtvencimento"), QStringLiteral("codrec")});
    qryTotal = dataset(QStringLiteral("qryTotal"));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    btnAtualizar = addButton(QStringLiteral("btnAtualizar"), QStringLiteral("Atualizar"));
    btnImprimir = addButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    headerLayout()->addStretch(1);

    auto *name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Digite o nome do cliente desejado:"), Panel2));
    edtCliente = new QLineEdit(Panel2);
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    edtCliente->setMinimumWidth(300);
    setCharCase(edtCliente, CharCase::Upper);
    name->addWidget(edtCliente);
    name->addStretch(1);
    bodyLayout()->insertLayout(0, name);

    // The list's columns titled as the printout heads them; the key that pages the list stays out.
    const QList<GridColumn> columns{
        gridColumn(QStringLiteral("codcli"), QStringLiteral("Código"), 90),
        gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 260),
        gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido"), 90),
        gridColumn(QStringLiteral("parcela"), QStringLiteral("Parc."), 90),
        gridColumn(QStringLiteral("dtfaturamento"), QStringLiteral("Dt Fatura"), 90),
        gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 90),
        gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 90, receivables::MoneyMask),
        gridColumn(QStringLiteral("dias"), QStringLiteral("Atraso"), 90)};
    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryInadimplencia, columns);
    lblTotal = addTotal(QStringLiteral("Total Geral:"), QStringLiteral("lblTotal"), qryTotal,
                        QStringLiteral("total"), QStringLiteral("R$ ##,##0.00"));
    footerLayout()->addStretch(1);
    auto *hint = new QLabel(
        QStringLiteral("Atenção: Este relatório está por ordem de dias de atraso para melhor analisar."), Panel2);
    hint->setObjectName(QStringLiteral("Label2"));
    footerLayout()->addWidget(hint);
    setClientSize(900, 520);

    onClick(btnAtualizar, [this] { btnAtualizarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    // The signal comes for each keystroke and also when code changes the text, which is how the
    // clear in btnAtualizarClick reaches the queries.
    connect(edtCliente, &QLineEdit::textChanged, this, [this] { guarded([this] { edtClienteChange(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // The datasets were created without SQL, so this call gives them their first text and rows.
    edtClienteChange();
}

void TfrmRelacaoInadimplencia::edtClienteChange()
{
    const QVariantMap values{{QStringLiteral("nome"), likePrefix(edtCliente->text())}};
    // The condition text goes into %1 here and in the total below. With a server day of 15 May it
    // takes off 14 days and compares with 1 May: a title due 30 April is listed with 15 days of
    // delay, while one due 2 May is left out although it is already late.
    reopen(qryInadimplencia, QString::fromUtf8(kList).arg(QString::fromUtf8(kFrom)), values);
    reopen(qryTotal, QString::fromUtf8(kTotal).arg(QString::fromUtf8(kFrom)), values);
}

void TfrmRelacaoInadimplencia::btnAtualizarClick()
{
    // Read again as they stand (the days of delay of this moment), then the
    // name is emptied, which shows every customer.
    edtClienteChange();
    // Clearing a filled box emits textChanged, so the queries run a second time, now without a
    // name. An empty box emits nothing, which is why the explicit call above is needed for the
    // refresh.
    edtCliente->clear();
}

void TfrmRelacaoInadimplencia::btnImprimirClick()
{
    const QueryRows rows(*qryInadimplencia);
    const Field &total = qryTotal->FieldByName(QStringLiteral("total"));
    // A null total is handed over as an empty text, so a listing without titles does not go
    // through the number mask.
    const GraphicReport report = receivables::defaultingReport(
        rows, total.IsNull() ? QString() : FormatFloat(receivables::MoneyMask, total.AsFloat()));
    report.preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelacaoInadimplencia)
