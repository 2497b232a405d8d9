/*
 * Lists paid supplier titles whose species is of type CH, narrowed by the supplier's name as it is
 * typed. Each change of the text reopens the one query, which is read in pages ordered by supplier
 * and title. Choosing a row passes its two codes to the payment window, which looks up the
 * settlement by itself.
 */
#include "reports/receivables/tfrmrelchequespagfornece.h"

#include "app/charcase.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/windowregistry.h"
#include "reports/receivables/receivablehandoffs.h"
#include "reports/receivables/reportparts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace platform;

namespace {

// Paid titles of a cheque species, of the suppliers whose name starts with
// the text typed; read a page at a time (platform::Query::setPaging). The
// page's keys are sorted from the suppliers' titles index, which holds the
// conditions' columns, and only the page's own titles are then read: sorting
// whole titles, every paid cheque title was read and sorted for each page.
constexpr auto kTitles = R"sql(
select cp.coddebito, cp.coddebitobaixa, cp.dtvencimento, cp.dtpagamento, cp.vlpago,
       f.fornecedor, f.fantasia, cp.historico
from (select straight_join f.fornecedor, cp.coddebito
      from cadfornec f
      join contaspagar cp force index (ix_contaspagar_fornecedor_pago) on cp.codfornec = f.codfornec
      where cp.dtpagamento is not null
        and cp.moeda in (select codmoeda from cadmoeda where tipo = 'CH')
        and f.fornecedor like :nome
        and (:pagina = 0 or f.fornecedor > :apos_fornecedor
             or (f.fornecedor = :apos_fornecedor and cp.coddebito > :apos_coddebito))
      order by f.fornecedor, cp.coddebito
      limit :linhas) pagina
join contaspagar cp on cp.coddebito = pagina.coddebito
join cadfornec f on f.codfornec = cp.codfornec
order by pagina.fornecedor, pagina.coddebito
)sql";

// Page size given to setPaging; the limit stands in the inner select of kTitles, so the outer
// joins read only that many titles.
constexpr int kPageRows = 200;

} // namespace

TfrmRelChequesPagFornece::TfrmRelChequesPagFornece(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Relação de cheques usados para pagamento de fornecedores"));
    qryLista = dataset(QStringLiteral("qryLista"), QString::fromUtf8(kTitles));
    qryLista->setShownRows(QStringLiteral("contaspagar"), QStringLiteral("coddebito"), QStringLiteral("cp"));
    // The same keys, in the same order, as the inner select's order by and :apos_ conditions. A
    // supplier has many titles, so the name alone cannot mark where a page ended: after ALFA with
    // title 120 come ALFA's titles above 120, then the names that follow.
    qryLista->setPaging(kPageRows, {QStringLiteral("fornecedor"), QStringLiteral("coddebito")});
    addLabel(QStringLiteral("Digite o nome do fornecedor:"));
    edtFornecedor = new QLineEdit(Panel1);
    edtFornecedor->setObjectName(QStringLiteral("edtFornecedor"));
    edtFornecedor->setMinimumWidth(260);
    setCharCase(edtFornecedor, CharCase::Upper);
    headerLayout()->addWidget(edtFornecedor);
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    headerLayout()->addStretch(1);

    // coddebitobaixa is selected without being a column here, because DBGrid1DblClick needs it. It
    // must stay in the query.
    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryLista,
                      {gridColumn(QStringLiteral("coddebito"), QStringLiteral("Lançamento"), 80),
                       gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 80),
                       gridColumn(QStringLiteral("dtpagamento"), QStringLiteral("Pagamento"), 80),
                       gridColumn(QStringLiteral("vlpago"), QStringLiteral("Valor"), 90, receivables::MoneyMask),
                       gridColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"), 220),
                       gridColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"), 160),
                       gridColumn(QStringLiteral("historico"), QStringLiteral("Histórico"), 240)});
    setClientSize(1000, 500);

    onClick(btnSair, [this] { close(); });
    connect(edtFornecedor, &QLineEdit::textChanged, this, [this] { guarded([this] { edtFornecedorChange(); }); });
    onRowChosen(DBGrid1, [this] { DBGrid1DblClick(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // The first listing, with the name still empty. The SQL given at creation has a :nome
    // parameter, and this call supplies its value.
    edtFornecedorChange();
}

void TfrmRelChequesPagFornece::edtFornecedorChange()
{
    // Only the name is passed; the page parameters in the same text are left to the paging set up
    // in the constructor.
    reopen(qryLista, QString::fromUtf8(kTitles), {{QStringLiteral("nome"), likePrefix(edtFornecedor->text())}});
}

void TfrmRelChequesPagFornece::DBGrid1DblClick()
{
    // Without rows there is no current title to take the codes from.
    if (qryLista->IsEmpty())
        return;
    // The values are positional: the title's own code first, then the code it was settled under.
    // The payment window tries them in that order to find the titles, so swapping them would
    // change which settlement it shows.
    OpenWindowWith(windows::TfrmRelCHPagamento, this,
                   SupplierChequePayment{qryLista->FieldByName(QStringLiteral("coddebito")).value(),
                                         qryLista->FieldByName(QStringLiteral("coddebitobaixa")).value()});
}

TARVELO_REGISTER_WINDOW(TfrmRelChequesPagFornece)
