/*
 * Shows the cash receipts of one billing date on two tabs, summed by species and title by title,
 * and prints either view. A search runs three queries for the same day: one for each grid and one
 * for the day's total, which both tabs display. The print buttons use what the last search loaded,
 * so a date changed afterwards counts only once it is searched. The conditions stand in kFrom and
 * again in kTitles; a change to one must be made in the other, or the totals stop matching the
 * titles.
 */
#include "reports/receivables/tfrmrelacaorecebimentocaixa.h"

#include "app/windownames.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "reports/receivables/receivableprints.h"
#include "reports/receivables/reportparts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;

namespace {

// Installments billed on the day and already taken in by a cash closing, by
// the species they hold now. A day's titles are read from the billing dates'
// index, from the titles first: left to itself, the server walked every
// title of each of the nine species (two million) to keep the day's.
constexpr auto kFrom = R"sql(
from contasreceber cr force index (ix_contasreceber_dtfaturamento)
join cadmoeda m on m.codmoeda = cr.moeda
where cr.parcela > 0
  and cr.dtfaturamento = :dia
  and cr.cxencerrado is not null
)sql";

// Grouping goes by the species' name and not its code, so two codes with the same name would share
// one row.
constexpr auto kSpecies = R"sql(
select m.moeda, sum(cr.vlliq) total
%1group by m.moeda
order by m.moeda
)sql";

// Carries its own copy of the kFrom conditions because it adds the customer join. The
// straight_join makes the server read the tables in the order written, the day's titles first.
// codrec is only a sort key here, keeping titles of the same species and customer in a steady
// order.
constexpr auto kTitles = R"sql(
select straight_join cr.dtfaturamento, m.moeda, cr.codcli, c.cliente, cr.vlliq
from contasreceber cr force index (ix_contasreceber_dtfaturamento)
join cadmoeda m on m.codmoeda = cr.moeda
join cadcliente c on c.codcli = cr.codcli
where cr.parcela > 0
  and cr.dtfaturamento = :dia
  and cr.cxencerrado is not null
order by m.moeda, c.cliente, cr.codrec
)sql";

// With a single day asked for, the group by yields one row at most, and no row at all for a day
// without receipts. A plain sum would give a row with null instead, and the IsEmpty test in
// dayTotal would no longer catch that day.
constexpr auto kTotal = R"sql(
select cr.dtfaturamento, sum(cr.vlliq) total
%1group by cr.dtfaturamento
)sql";

// Makes an empty label in bold dark red; the caller binds it to a field that supplies the text.
// The minimum width holds its place while there is nothing to show.
QLabel *maroon(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    label->setPalette(palette);
    label->setMinimumWidth(110);
    return label;
}

} // namespace

TfrmRelacaoRecebimentoCaixa::TfrmRelacaoRecebimentoCaixa(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Recebimentos do Caixa"));
    qrySintetico = dataset(QStringLiteral("qrySintetico"));
    qrySintetico->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryAnalitico = dataset(QStringLiteral("qryAnalitico"));
    qryAnalitico->setShowsNoRows(QStringLiteral("uma listagem, sem a chave de cada linha"));
    qryTotal = dataset(QStringLiteral("qryTotal"));
    qryTotal->setShowsNoRows(QStringLiteral("totais por grupo"));
    // The format is set on the dataset because the label binders in page are given none. dayTotal
    // formats the number by itself for the printouts.
    qryTotal->setDisplayFormat(QStringLiteral("total"), QStringLiteral("R$ ##,##0.00"));

    addLabel(QStringLiteral("Digite uma data para pesquisa:"));
    dt = new DateEdit(Panel1);
    dt->setObjectName(QStringLiteral("dt"));
    receivables::keepDatesWhole({dt});
    headerLayout()->addWidget(dt);
    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
    btnPesquisar->setToolTip(QStringLiteral("Essa rotina mostra somente o que passou pelo caixa do dia."));
    btnAnalitico = addButton(QStringLiteral("btnAnalitico"), QStringLiteral("Rel. Analítico"));
    btnSintetico = addButton(QStringLiteral("btnSintetico"), QStringLiteral("Rel. Sintético"));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    headerLayout()->addStretch(1);

    const QString money = receivables::MoneyMask;
    // Both grids are created without a parent. page() adopts them, so a grid made here must also
    // be passed to it.
    DBGrid1 = new DBGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qrySintetico, {gridColumn(QStringLiteral("moeda"), QStringLiteral("Moeda"), 220),
                                       gridColumn(QStringLiteral("total"), QStringLiteral("Total"), 100, money)});
    DBGrid2 = new DBGrid;
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(qryAnalitico, {gridColumn(QStringLiteral("moeda"), QStringLiteral("Moeda"), 160),
                                       gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 90, money),
                                       gridColumn(QStringLiteral("codcli"), QStringLiteral("Cód.Cliente"), 80),
                                       gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 260)});
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The label members are null until page() fills them through these addresses.
    PageControl1->addTab(page(QStringLiteral("TabSheet1"), DBGrid1, &lblTotal1, &lblData1),
                         QStringLiteral("Relatório Sintético"));
    PageControl1->addTab(page(QStringLiteral("TabSheet2"), DBGrid2, &lblTotal2, &lblData2),
                         QStringLiteral("Relatório Analítico"));
    bodyLayout()->insertWidget(0, PageControl1, 1);
    setClientSize(760, 500);

    PageControl1->setCurrentIndex(0);
    // The search reads its day from dt, so the date is set before the search button is handed to
    // openWithSearch. It is the server's day, which a wrong workstation clock does not alter.
    dt->setDate(ServerClock::today());
    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnAnalitico, [this] { btnAnaliticoClick(); });
    onClick(btnSintetico, [this] { btnSinteticoClick(); });
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
}

// Builds one tab around a grid and gives its two labels back through the pointers. The last
// character of the name becomes the suffix of the label names: TabSheet2 gives lblTotal2 and
// lblData2. A sheet name must therefore end in its own single digit.
QWidget *TfrmRelacaoRecebimentoCaixa::page(const QString &name, DBGrid *grid, QLabel **total, QLabel **day)
{
    auto *sheet = new QWidget;
    sheet->setObjectName(name);
    auto *layout = new QVBoxLayout(sheet);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Total do Período"), sheet));
    *total = maroon(sheet, QStringLiteral("lblTotal") + name.right(1));
    new LabelBinder(*total, qryTotal, QStringLiteral("total"));
    top->addWidget(*total);
    top->addSpacing(20);
    top->addWidget(new QLabel(QStringLiteral("Data da Competencia:"), sheet));
    *day = maroon(sheet, QStringLiteral("lblData") + name.right(1));
    // The date shown comes from the titles found, not from the date box, so it goes on describing
    // the loaded rows when the box is changed. Every title of a search has the same billing date,
    // so it does not matter which row is current.
    new LabelBinder(*day, qryAnalitico, QStringLiteral("dtfaturamento"));
    top->addWidget(*day);
    top->addStretch(1);
    layout->addLayout(top);
    grid->setParent(sheet);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grid, 1);
    return sheet;
}

void TfrmRelacaoRecebimentoCaixa::btnPesquisarClick()
{
    // One set of values serves the three queries, which keeps the grids and the total on the same
    // day.
    const QVariantMap values{{QStringLiteral("dia"), dt->date()}};
    reopen(qrySintetico, QString::fromUtf8(kSpecies).arg(QString::fromUtf8(kFrom)), values);
    // kTitles has no %1 to fill, unlike the other two.
    reopen(qryAnalitico, QString::fromUtf8(kTitles), values);
    reopen(qryTotal, QString::fromUtf8(kTotal).arg(QString::fromUtf8(kFrom)), values);
}

// The day's total as text for the printouts, empty when the search found nothing, since there is
// then no row to read the field from.
QString TfrmRelacaoRecebimentoCaixa::dayTotal() const
{
    return qryTotal->IsEmpty() ? QString()
                               : FormatFloat(QStringLiteral("R$  ##,##0.00"),
                                             qryTotal->FieldByName(QStringLiteral("total")).AsFloat());
}

// Takes the billing date as lblData2 already displays it, so paper and screen agree in format. The
// emptiness test keeps whatever the label holds without rows off the printout.
QString TfrmRelacaoRecebimentoCaixa::competence() const
{
    return qryAnalitico->IsEmpty() ? QString() : lblData2->text();
}

void TfrmRelacaoRecebimentoCaixa::btnAnaliticoClick()
{
    // Prints the titles already loaded and runs no new search; the heading's date and total come
    // from that same search.
    const QueryRows rows(*qryAnalitico);
    receivables::cashReceiptsByTitle(rows, competence(), dayTotal()).preview(this);
}

void TfrmRelacaoRecebimentoCaixa::btnSinteticoClick()
{
    // Takes the species rows, but the heading's date still depends on qryAnalitico through
    // competence(), so the titles query is needed for this printout too.
    const QueryRows rows(*qrySintetico);
    receivables::cashReceiptsBySpecies(rows, competence(), dayTotal()).preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelacaoRecebimentoCaixa)
