/*
 * Lists the supplier credits that still stand and their sum. Both queries take their conditions
 * from kStanding, so the total covers exactly the conditions of the list. They have no parameters
 * and are opened once, at the end of the constructor; the window offers no search or refresh of
 * its own.
 */
#include "reports/receivables/tfrmrelcredfornec.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "reports/receivables/reportparts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace platform;

namespace {

// A credit is booked under the payable of the payment that left it, which
// names the supplier. It stands while that payment does: its payable still
// paid, and no title settled under the same settlement code reopened since
// (a payment reversed in the titles maintenance leaves no credit).
constexpr auto kStanding = R"sql(
from pagtitulocred pc
join contaspagar cp on cp.coddebito = pc.coddebito
left join cadfornec f on f.codfornec = cp.codfornec
where cp.dtpagamento is not null
  and not exists (select 1
                  from contaspagar reaberto
                  where reaberto.coddebitobaixa = coalesce(cp.coddebitobaixa, cp.coddebito)
                    and reaberto.dtpagamento is null)
)sql";

// The settlement code in kStanding falls back to the payable's own code when it has none. A credit
// under payable 700 settled under 690 drops out once a title with code 690 is unpaid; with a null
// code, titles settled under 700 are checked instead. The left join keeps a credit whose supplier
// is not registered, with empty names. The id ends the sort so that credits of the same moment
// keep a steady order.
constexpr auto kCredits = R"sql(
select pc.dtlancamento, pc.hrlancamento, cp.codfornec, f.fornecedor, f.fantasia, pc.valor,
       pc.coddebito, pc.usuario
%1
order by pc.dtlancamento, pc.hrlancamento, pc.coddebito, pc.id
)sql";

// Without credits the sum would be null; ifnull turns it into 0, so the footer has a number to
// show.
constexpr auto kTotal = "select ifnull(sum(pc.valor), 0) total %1";

} // namespace

TfrmRelCredFornec::TfrmRelCredFornec(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Relação de Crédito de Fornecedores"));
    // The shared conditions fill %1 in both texts. The SQL is complete from the start, so no later
    // step has to supply it.
    qryLista = dataset(QStringLiteral("qryLista"), QString::fromUtf8(kCredits).arg(QString::fromUtf8(kStanding)));
    qryLista->setShowsNoRows(QStringLiteral("créditos listados sem a chave de cada um"));
    qryTotal = dataset(QStringLiteral("qryTotal"), QString::fromUtf8(kTotal).arg(QString::fromUtf8(kStanding)));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    headerLayout()->addStretch(1);
    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryLista,
                      {gridColumn(QStringLiteral("dtlancamento"), QStringLiteral("Data"), 80),
                       gridColumn(QStringLiteral("hrlancamento"), QStringLiteral("Hora"), 70),
                       gridColumn(QStringLiteral("codfornec"), QStringLiteral("Cód.Fornec."), 80),
                       gridColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"), 220),
                       gridColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"), 160),
                       gridColumn(QStringLiteral("valor"), QStringLiteral("Crédito"), 90, receivables::MoneyMask),
                       gridColumn(QStringLiteral("coddebito"), QStringLiteral("Lanc.Debito"), 80),
                       gridColumn(QStringLiteral("usuario"), QStringLiteral("Usuário"), 90)});
    lblTotal = addTotal(QStringLiteral("Total:"), QStringLiteral("lblTotal"), qryTotal, QStringLiteral("total"),
                        receivables::MoneyMask);
    footerLayout()->addStretch(1);
    setClientSize(900, 480);
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // Opened last, when the grid and the total label are already attached to their datasets.
    qryLista->Open();
    qryTotal->Open();
}

TARVELO_REGISTER_WINDOW(TfrmRelCredFornec)
