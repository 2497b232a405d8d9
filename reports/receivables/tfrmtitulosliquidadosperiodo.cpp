/*
 * Shows the titles settled in a period, narrowed by the start of the customer's name, with their
 * total, and prints them. The search button, a change of the name and leaving the second date all
 * lead to btnPesquisaClick, which reopens the list and the total from one set of values. The grid
 * and the total label are tied to the two queries and take their contents from them. Printing
 * first clears the name and searches again, then reads both queries.
 */
#include "reports/receivables/tfrmtitulosliquidadosperiodo.h"

#include "app/charcase.h"
#include "app/windownames.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "reports/receivables/receivableprints.h"
#include "reports/receivables/reportparts.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;

namespace {

// Titles of registered customers settled in the period; the species shown
// is the one the title was created with. A period's settled titles can be
// hundreds of thousands: the list is read a page at a time
// (platform::Query::setPaging), its keys picked and ordered from an index
// that holds what they are picked by (the titles' own rows only for the
// page's), and the total sums them by customer before looking the customers
// up (their keys are unique: a customer's sum joins as each of its titles
// would).
// %1: the registered species' codes (receivables::speciesCodes).
constexpr auto kTitles = R"sql(
select cr.codrec, cr.dtquitacao, cr.codcli, c.cliente, cr.avulso, cr.numped, cr.moedaorig, m.moeda,
       cr.vlliq, cr.historico
from (select straight_join t.dtquitacao, t.codrec
      from contasreceber t force index (ix_contasreceber_quitacao_titulos)
      join cadcliente c on c.codcli = t.codcli
      where t.dtquitacao between :d1 and :d2
        and t.moedaorig in (%1)
        and c.cliente like :nome
        and (:pagina = 0 or t.dtquitacao > :apos_dtquitacao
             or (t.dtquitacao = :apos_dtquitacao and t.codrec > :apos_codrec))
      order by t.dtquitacao, t.codrec
      limit :linhas) pagina
join contasreceber cr on cr.codrec = pagina.codrec
join cadcliente c on c.codcli = cr.codcli
join cadmoeda m on m.codmoeda = cr.moedaorig
order by pagina.dtquitacao, pagina.codrec
)sql";

// Rows in one page of the list; the total does not depend on it.
constexpr int kPageRows = 200;

// Has the period, species and name conditions of kTitles but none of its page conditions, so it
// covers the whole period even while the list holds only its first 200 rows. Two titles of 100 and
// 50 of one customer leave the inner select as a single row of 150. With no titles it still
// returns one row, whose total is null.
constexpr auto kTotal = R"sql(
select sum(g.total) total
from (select t.codcli, sum(t.vlliq) total
      from contasreceber t force index (ix_contasreceber_quitacao_titulos)
      where t.dtquitacao between :d1 and :d2
        and t.moedaorig in (%1)
      group by t.codcli) g
join cadcliente c on c.codcli = g.codcli
where c.cliente like :nome
)sql";

// Leaving the second date runs the search; switching to another window is no leaving.
class LeaveStep : public QObject
{
public:
    // The parent owns the filter, so it needs no other owner.
    LeaveStep(QObject *parent, std::function<void()> step) : QObject(parent), m_step(std::move(step)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // A popup opened over the field, such as a menu, also takes the focus without the user
            // having left the date, so it starts no search.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                guarded(m_step);
        }
        // False lets the field go on to handle its own loss of focus.
        return false;
    }

private:
    std::function<void()> m_step;
};

} // namespace

// The queries are made first because the label binder and the grid are given them, and the search
// is wired only once the fields it reads exist.
TfrmTitulosLiquidadosPeriodo::TfrmTitulosLiquidadosPeriodo(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Títulos Liquidados por Período"));
    qryAnalitico = dataset(QStringLiteral("qryAnalitico"));
    // Table, key and alias are those of the outer select in kTitles, where contasreceber is cr;
    // the alias t exists only inside the derived table.
    qryAnalitico->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                               QStringLiteral("cr"));
    // These keys must stay the same, in the same order, as the order by of kTitles and its :apos_
    // parameters. Many titles can share a settlement date, so codrec breaks the tie: after a page
    // ending on 10 March at codrec 57, the next one takes that day's titles above 57, then the
    // later days.
    qryAnalitico->setPaging(kPageRows, {QStringLiteral("dtquitacao"), QStringLiteral("codrec")});
    qryTotal = dataset(QStringLiteral("qryTotal"));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));

    std::tie(edtDt1, edtDt2) = addPeriod(QStringLiteral("edtDt1"), QStringLiteral("edtDt2"),
                                         PeriodDefault::Last30Days, QStringLiteral("Período de Pagamento:"));
    receivables::keepDatesWhole({edtDt1, edtDt2});
    addLabel(QStringLiteral("Digite no nome do cliente desejado:"));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(240);
    setCharCase(Edit1, CharCase::Upper);
    headerLayout()->addWidget(Edit1);
    btnPesquisa = addButton(QStringLiteral("btnPesquisa"), QStringLiteral("Pesquisar"));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    headerLayout()->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *pageLayout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), page);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    top->addWidget(btnImprimir);
    top->addSpacing(20);
    top->addWidget(new QLabel(QStringLiteral("Total do Período:"), page));
    lblTotal = new QLabel(page);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    QFont bold = lblTotal->font();
    bold.setBold(true);
    lblTotal->setFont(bold);
    QPalette maroon = lblTotal->palette();
    maroon.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    lblTotal->setPalette(maroon);
    lblTotal->setMinimumWidth(120);
    qryTotal->setDisplayFormat(QStringLiteral("total"), QStringLiteral("R$ ##,##0.00"));
    // The binder fills the label from the query, so btnPesquisaClick only has to reopen qryTotal.
    new LabelBinder(lblTotal, qryTotal, QStringLiteral("total"));
    top->addWidget(lblTotal);
    top->addStretch(1);
    pageLayout->addLayout(top);
    DBGrid1 = new DBGrid(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Each field named here must be a column of the outer select in kTitles; the species appears
    // by its name, moeda, not by its code.
    DBGrid1->setDataset(qryAnalitico,
                        {gridColumn(QStringLiteral("dtquitacao"), QStringLiteral("Quitação"), 80),
                         gridColumn(QStringLiteral("moeda"), QStringLiteral("Forma"), 120),
                         gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 85, receivables::MoneyMask),
                         gridColumn(QStringLiteral("codcli"), QStringLiteral("Cód.Cliente"), 75),
                         gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 220),
                         gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido"), 65),
                         gridColumn(QStringLiteral("avulso"), QStringLiteral("Avulso"), 50),
                         gridColumn(QStringLiteral("historico"), QStringLiteral("Histórico"), 220)});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    pageLayout->addWidget(DBGrid1, 1);
    PageControl1->addTab(page, QStringLiteral("Relação Sintética"));
    bodyLayout()->insertWidget(0, PageControl1, 1);
    setClientSize(1000, 540);

    onClick(btnPesquisa, [this] { btnPesquisaClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    // The signal comes with every change of the text, including the clear() in btnImprimirClick,
    // so typing three letters one by one searches three times.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { guarded([this] { btnPesquisaClick(); }); });
    // Only the second date has this filter: a change to the first one shows in the list at the
    // next search, however that is started.
    edtDt2->installEventFilter(new LeaveStep(edtDt2, [this] { btnPesquisaClick(); }));
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisa);
}

// Both queries get the same values and species, so the total always belongs to the list beside it.
// The page parameters of kTitles are not set here; they belong to the paging set up in the
// constructor.
void TfrmTitulosLiquidadosPeriodo::btnPesquisaClick()
{
    QVariantMap values{{QStringLiteral("d1"), edtDt1->date()},
                       {QStringLiteral("d2"), edtDt2->date()},
                       {QStringLiteral("nome"), likePrefix(Edit1->text())}};
    const QString species = receivables::speciesCodes(values);
    reopen(qryAnalitico, QString::fromUtf8(kTitles).arg(species), values);
    reopen(qryTotal, QString::fromUtf8(kTotal).arg(species), values);
}

void TfrmTitulosLiquidadosPeriodo::btnImprimirClick()
{
    SeparatorLine = receivables::Rule96;
    // The printout covers every customer of the period: the name is cleared
    // (which searches) and the search runs again.
    Edit1->clear();
    // Clearing a name that is already empty signals no change and so searches nothing; this call
    // makes sure the dates as they now stand are the ones printed.
    btnPesquisaClick();
    PrintJob job(MatrixPrintProfile(windowTitle()));
    // The heading takes the dates as typed, while the rows and the total come from the two queries
    // just reopened.
    receivables::printSettledTitles(
        job, QStringLiteral("Período: ") + edtDt1->typed() + QStringLiteral(" a ") + edtDt2->typed(),
        QueryRows(*qryAnalitico), qryTotal->FieldByName(QStringLiteral("total")).AsMoney());
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmTitulosLiquidadosPeriodo)
