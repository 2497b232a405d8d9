/*
 * Shows one supplier payment, with the titles settled together in the upper dataset and the
 * cheques and cash that paid them in the other, and prints both. The constructor only builds the
 * window and opens no query. prepare receives the codes of the chosen title and loads the two
 * datasets, so it must run before there is anything to see or print. The print button then works
 * on those loaded rows.
 */
#include "reports/receivables/tfrmrelchpagamento.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "reports/receivables/receivableprints.h"
#include "reports/receivables/reportparts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;

namespace {

// The paid titles a settlement code names.
constexpr auto kTitles = R"sql(
select cp.coddebito, cp.codfornec, f.fornecedor, f.fantasia, cp.valor, cp.vldesconto, cp.vljuros,
       cp.vlpago, cp.historico
from contaspagar cp
join cadfornec f on f.codfornec = cp.codfornec
where cp.dtpagamento is not null
  and cp.coddebitobaixa = :baixa
order by cp.coddebito
)sql";

// The cheques of the settlement with their issuer, then its cash lines.
constexpr auto kCheques = R"sql(
select pt.numbanco, pt.numcheque, pt.valor, cast(cr.codcli as char) codcli, c.cliente, pt.codrec,
       pt.coddebito, pt.dtlancamento, pt.hrlancamento, pt.usuario, pt.CodPag
from pagtitulo pt
join contasreceber cr on cr.codrec = pt.codrec
join cadcliente c on c.codcli = cr.codcli
where pt.coddebito = :baixa
  and pt.codrec <> 0
union all
select pt.numbanco, pt.numcheque, pt.valor, '000000000' codcli, 'Dinheiro' cliente, pt.codrec,
       pt.coddebito, pt.dtlancamento, pt.hrlancamento, pt.usuario, pt.CodPag
from pagtitulo pt
where pt.coddebito = :baixa
  and pt.codrec = 0
order by codrec, CodPag
)sql";

} // namespace

TfrmRelCHPagamento::TfrmRelCHPagamento(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Relação de Cheques"));
    qryTitulos = dataset(QStringLiteral("qryTitulos"));
    // The alias must be the one kTitles gives to contaspagar, and coddebito must stay in its
    // select although the grid has no column for it.
    qryTitulos->setShownRows(QStringLiteral("contaspagar"), QStringLiteral("coddebito"),
                             QStringLiteral("cp"));
    qryCheques = dataset(QStringLiteral("qryCheques"));
    // Both halves of the union in kCheques use the alias pt and select CodPag, so cheque lines and
    // cash lines alike carry their key. A change to one half must keep its columns in step with
    // the other.
    qryCheques->setShownRows(QStringLiteral("pagtitulo"), QStringLiteral("CodPag"),
                             QStringLiteral("pt"));
    btnImprimir = addButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    headerLayout()->addStretch(1);

    const QString money = receivables::MoneyMask;
    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryTitulos,
                      {gridColumn(QStringLiteral("codfornec"), QStringLiteral("Cód.Fornec."), 75),
                       gridColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"), 200),
                       gridColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"), 140),
                       gridColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 80, money),
                       gridColumn(QStringLiteral("vldesconto"), QStringLiteral("Desconto"), 80, money),
                       gridColumn(QStringLiteral("vljuros"), QStringLiteral("Juros"), 80, money),
                       gridColumn(QStringLiteral("vlpago"), QStringLiteral("Vl. Pago"), 80, money),
                       gridColumn(QStringLiteral("historico"), QStringLiteral("Histórico"), 200)});
    // A cash line has codrec 0 and no received title behind it, so the query fills in nine zeros
    // as customer code and Dinheiro as name. The real customer codes are cast to text there so
    // that both halves give the same type and the zeros are kept.
    DBGrid2 = addGrid(QStringLiteral("DBGrid2"), qryCheques,
                      {gridColumn(QStringLiteral("numbanco"), QStringLiteral("Nº Banco"), 70),
                       gridColumn(QStringLiteral("numcheque"), QStringLiteral("Nº Cheque"), 90),
                       gridColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 80, money),
                       gridColumn(QStringLiteral("codcli"), QStringLiteral("Cod.Cliente"), 80),
                       gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 200),
                       gridColumn(QStringLiteral("codrec"), QStringLiteral("Lanc. CH"), 70),
                       gridColumn(QStringLiteral("coddebito"), QStringLiteral("Lanc.Debito"), 80),
                       gridColumn(QStringLiteral("dtlancamento"), QStringLiteral("Data"), 80),
                       gridColumn(QStringLiteral("hrlancamento"), QStringLiteral("Hora"), 70),
                       gridColumn(QStringLiteral("usuario"), QStringLiteral("Usuario"), 90)});
    setClientSize(1000, 560);

    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

// Loads the payment for a title chosen in another window, trying two codes for the titles. Say
// title 500 was settled under code 480: looking for titles settled under 500 finds none, so the
// second try with 480 lists 500 and the others of that settlement. Had title 480 itself been
// chosen, and it was the reference, the first try would already find them. A null settlement code
// equals nothing in SQL and brings no rows.
void TfrmRelCHPagamento::prepare(const SupplierChequePayment &payment)
{
    // The titles of the settlement the chosen title was the reference of;
    // else those settled together with it.
    reopen(qryTitulos, QString::fromUtf8(kTitles), {{QStringLiteral("baixa"), payment.coddebito}});
    // The test reads the result of the reopen just above, so the two must stay in this order. The
    // second try replaces the empty result in the same dataset, and the grid needs no change.
    if (qryTitulos->IsEmpty())
        reopen(qryTitulos, QString::fromUtf8(kTitles), {{QStringLiteral("baixa"), payment.coddebitobaixa}});
    // The cheques are looked up by the settlement code in either case, whichever of the two tries
    // found the titles.
    reopen(qryCheques, QString::fromUtf8(kCheques), {{QStringLiteral("baixa"), payment.coddebitobaixa}});
}

void TfrmRelCHPagamento::btnImprimirClick()
{
    // The rule is set before the job is created, so it is already in place when the first line is
    // printed.
    SeparatorLine = receivables::Rule96;
    PrintJob job(MatrixPrintProfile(QStringLiteral("Relação de Cheques de Pagamento de Fornecedor")));
    // The two row readers are temporaries that end with this statement, so the printing has to
    // finish with them inside the call.
    receivables::printSupplierPayment(job, QueryRows(*qryTitulos), QueryRows(*qryCheques));
    // The job is a local object, so it is closed here, with this window passed along, before it
    // goes out of scope.
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelCHPagamento)
