/*
 * Shows open supplier and customer titles on six pages by due date, each with a grid and a total.
 * A row of kPages describes a page, and its index is also the tab index, the button id and the
 * position in TabSheets, tabButtons, lists, totalQueries, grids and totals, so these must stay in
 * step. reread runs a page's two queries: FormCreate calls it for all pages, and showing or
 * right-clicking a page calls it again where its flags say so. A tab button changes PageControl1,
 * whose signal then updates the button, the heading and the data.
 */
#include "app/tools/tfrmtitulosemaberto.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>

namespace {

// The open titles due in a period of days from the server's day, the day of
// record: from :de (none: every day before) to :ate.
constexpr auto kPayables = R"(
select cadfornec.codfornec, cadfornec.fornecedor,
       contaspagar.dtvencimento, contaspagar.valor
from contaspagar, cadfornec
where contaspagar.codfornec = cadfornec.codfornec
  and (:de is null or dtvencimento >= adddate(current_date, :de))
  and dtvencimento <= adddate(current_date, :ate)
  and dtpagamento is null
order by dtvencimento)";
// The join with cadmoeda leaves out a title whose moeda has no row there, although the total below
// still counts it.
constexpr auto kReceivables = R"(
select cadcliente.codcli, cadcliente.cliente,
       contasreceber.dtvencimento, vlliq, cadmoeda.moeda
from contasreceber, cadcliente, cadmoeda
where contasreceber.codcli = cadcliente.codcli
  and (:de is null or dtvencimento >= adddate(current_date, :de))
  and dtvencimento <= adddate(current_date, :ate)
  and dtquitacao is null
  and cadmoeda.codmoeda = contasreceber.moeda
order by dtvencimento)";

// The totals count every open title, also one whose supplier or customer row
// is missing.
constexpr auto kPayablesTotal = R"(
select sum(valor)
from contaspagar
where (:de is null or dtvencimento >= adddate(current_date, :de))
  and dtvencimento <= adddate(current_date, :ate)
  and dtpagamento is null)";
constexpr auto kReceivablesTotal = R"(
select sum(vlliq)
from contasreceber
where (:de is null or dtvencimento >= adddate(current_date, :de))
  and dtvencimento <= adddate(current_date, :ate)
  and dtquitacao is null)";

// Serves the amounts in the grids; the totals take their mask from the page, some of them with
// "R$".
const QString kMoney = QStringLiteral("##,##0.00");

// Describes one page. Both ends of the period are included: 0 and 0 mean today, 1 and 1 tomorrow,
// kOverdue and -1 everything up to yesterday.
struct Page
{
    const char *caption;
    // Chooses the receivables queries and the customer columns; otherwise the page uses the
    // payables.
    bool customers;
    // The period in days from today; from: kOverdue for every day before.
    int from;
    int to;
    // Null on the customer pages, where columnsOf does not read it.
    const char *supplierTitle;
    const char *totalMask;
    // Without this flag, showing the page keeps the rows that were read earlier.
    bool rereadOnShow;
    bool rereadOnRightClick;
};
// A marker, not a number of days: reread turns it into null, so it never reaches the date
// arithmetic in SQL.
constexpr int kOverdue = INT_MIN;

const Page kPages[] = {
    {"Títulos de Fornecedores Vencendo Hoje", false, 0, 0, "Fornecedor", "R$ ##,##0.00", true,
     false},
    {"Títulos de Fornecedores Vencidos", false, kOverdue, -1, "Forncedor", "R$ ##,##0.00", true,
     true},
    {"Títulos de Clientes Vencendo Hoje", true, 0, 0, nullptr, "R$ ##,##0.00", false, false},
    {"Títulos de Clientes Vencidos", true, kOverdue, -1, nullptr, "R$ ##,##0.00", true, false},
    {"Títulos de Fornecedores Vencendo Amanhã", false, 1, 1, "Fornecedor", "##,##0.00", true, true},
    {"Títulos de Fornecedores Vencendo em 2 Dias", false, 2, 2, "Fornecedor", "##,##0.00", true,
     true},
};
// An index into kPages counted from 0, so it has to follow if the rows are reordered.
constexpr int kFirstShown = 4; // due tomorrow

QList<platform::GridColumn> columnsOf(const Page &page)
{
    const auto column = [](const char *field, const char *caption, int width,
                           const QString &mask = {}) {
        return gridColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width, mask);
    };
    // The field names must match those the page's query selects, and the two kinds of query share
    // just dtvencimento.
    if (page.customers)
        return {column("dtvencimento", "Vencimento", 90), column("codcli", "Código", 70),
                column("cliente", "Cliente", 330), column("moeda", "Tipo", 140),
                column("vlliq", "Valor", 110, kMoney)};
    return {column("dtvencimento", "Vencimento", 90), column("codfornec", "Código", 70),
            column("fornecedor", page.supplierTitle, 420), column("valor", "Valor", 110, kMoney)};
}

} // namespace

TfrmTitulosEmAberto::TfrmTitulosEmAberto(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmTitulosEmAberto"));
    setWindowTitle(QStringLiteral("Títulos em Aberto"));
    createControls();
    layOut();
    connectHandlers();
    FormCreate();
}

void TfrmTitulosEmAberto::createControls()
{
    Label2 = label("Label2");
    QFont big = Label2->font();
    big.setPointSize(12);
    big.setBold(true);
    Label2->setFont(big);
    SpeedButton1 = HeaderButton("SpeedButton1", QStringLiteral("Sair"), 6);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Six long captions do not fit one row: the tabs stand in rows of buttons.
    PageControl1->tabBar()->hide();
    m_tabGroup = new QButtonGroup(this);
    for (int i = 0; i < int(std::size(kPages)); ++i) {
        const Page &page = kPages[i];
        // Object names count from 1 while indexes count from 0: page 0 owns TabSheet1, tab1 and
        // qryLista1.
        const QString n = QString::number(i + 1);
        auto *sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet") + n);
        // With this policy a right click arrives as customContextMenuRequested, which
        // connectHandlers ties to the page.
        sheet->setContextMenuPolicy(Qt::CustomContextMenu);
        PageControl1->addTab(sheet, QString::fromUtf8(page.caption));
        TabSheets << sheet;

        auto *tab = new QToolButton(this);
        tab->setObjectName(QStringLiteral("tab") + n);
        tab->setText(QString::fromUtf8(page.caption));
        tab->setCheckable(true);
        tab->setContextMenuPolicy(Qt::CustomContextMenu);
        tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The id is the page index, which idClicked later passes straight to setCurrentIndex.
        m_tabGroup->addButton(tab, i);
        tabButtons << tab;

        platform::Query *list = dataset(QStringLiteral("qryLista") + n,
                                        QString::fromLatin1(page.customers ? kReceivables : kPayables));
        platform::Query *total =
            dataset(QStringLiteral("qryTotal") + n,
                    QString::fromLatin1(page.customers ? kReceivablesTotal : kPayablesTotal));
        // A notice of what falls due: the titles are listed without their
        // keys, and nothing acts on them from here.
        list->setShowsNoRows(QStringLiteral("aviso de vencimentos, sem a chave dos títulos"));
        total->setShowsNoRows(QStringLiteral("um total somado das linhas"));
        lists << list;
        totalQueries << total;
        auto *grid = new platform::DBGrid(sheet);
        grid->setObjectName(QStringLiteral("DBGrid") + n);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setDataset(list, columnsOf(page));
        grids << grid;
        auto *sum = new QLabel(sheet);
        sum->setObjectName(QStringLiteral("lblTotal") + n);
        sum->setFont(big);
        sum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totals << sum;
    }
}

void TfrmTitulosEmAberto::layOut()
{
    setClientSize(845, 486);
    LayOutHeaderButtons({SpeedButton1});
    // The cast is not checked at run time: Panel1 must already have a layout, and it must be a
    // QHBoxLayout. Position 1 puts the heading after the first item, and its stretch gives it the
    // spare width.
    auto *header = static_cast<QHBoxLayout *>(Panel1->layout());
    header->insertWidget(1, Label2, 1);
    Label2->setParent(Panel1);
    for (int i = 0; i < TabSheets.size(); ++i) {
        using namespace layout;
        auto *caption = new QLabel(QStringLiteral("Total:"), TabSheets.at(i));
        caption->setFont(totals.at(i)->font());
        VBox{grids.at(i), HBox{Stretch{}, caption, totals.at(i)}}.attachTo(TabSheets.at(i));
    }
    auto *tabs = new QGridLayout;
    tabs->setSpacing(2);
    // Three buttons to a row: index 4 lands in row 1, column 1, both counted from 0.
    for (int i = 0; i < tabButtons.size(); ++i)
        tabs->addWidget(tabButtons.at(i), i / 3, i % 3);
    auto *body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    body->addLayout(tabs);
    body->addWidget(PageControl1, 1);
}

void TfrmTitulosEmAberto::connectHandlers()
{
    onClick(SpeedButton1, &TfrmTitulosEmAberto::SpeedButton1Click);
    // Clicking the button of the page already shown changes no index, so currentChanged stays
    // silent and nothing is read again.
    connect(m_tabGroup, &QButtonGroup::idClicked, PageControl1, &QTabWidget::setCurrentIndex);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        // Needed when the page is changed from code, as FormCreate does. setChecked does not emit
        // idClicked, so this does not loop back.
        tabButtons.at(page)->setChecked(true);
        platform::guarded([this, page] { TabSheetShow(page); });
    });
    for (int i = 0; i < TabSheets.size(); ++i) {
        // The sheet and its button share one handler, so a right click on a button reaches its
        // page even while another is shown.
        const auto popup = [this, i] { platform::guarded([this, i] { TabSheetContextPopup(i); }); };
        connect(TabSheets.at(i), &QWidget::customContextMenuRequested, this, popup);
        connect(tabButtons.at(i), &QWidget::customContextMenuRequested, this, popup);
    }
}

void TfrmTitulosEmAberto::FormCreate()
{
    // Every page is read up front, since a page without rereadOnShow would otherwise open empty.
    for (int i = 0; i < TabSheets.size(); ++i)
        reread(i);
    // The tab widget starts at index 0, so moving to 4 fires currentChanged, which sets the
    // heading, checks the button and reads that page again. Index 0 would fire nothing and leave
    // the heading unset.
    PageControl1->setCurrentIndex(kFirstShown);
}

void TfrmTitulosEmAberto::reread(int page)
{
    const Page &p = kPages[page];
    // The list and the total get the same limits, so that both cover the same period.
    for (platform::Query *query : {lists.at(page), totalQueries.at(page)}) {
        query->Close();
        // A null :de makes the first condition of the query true and so removes the lower limit.
        // For the overdue pages on the 10th, :ate of -1 then gives everything due up to the 9th.
        query->bind(QStringLiteral("de"), p.from == kOverdue ? QVariant() : QVariant(p.from));
        query->bind(QStringLiteral("ate"), p.to);
        query->Open();
    }
    showTotal(page);
}

// A page without open titles shows no total, rather than zero.
void TfrmTitulosEmAberto::showTotal(int page)
{
    platform::Query *total = totalQueries.at(page);
    // A sum over no rows still returns one row, holding null, so testing for an empty result alone
    // would not be enough.
    const bool none = total->IsEmpty() || total->fieldAt(0).IsNull();
    totals.at(page)->setText(
        none ? QString()
             : platform::FormatFloat(QString::fromLatin1(kPages[page].totalMask),
                                     total->fieldAt(0).AsFloat()));
}

void TfrmTitulosEmAberto::TabSheetShow(int page)
{
    // The heading is set before the queries run, so it already names the page if reading fails.
    Label2->setText(QString::fromUtf8(kPages[page].caption));
    if (kPages[page].rereadOnShow)
        reread(page);
}

void TfrmTitulosEmAberto::TabSheetContextPopup(int page)
{
    Label2->setText(QString::fromUtf8(kPages[page].caption));
    // This flag is separate from rereadOnShow: the first page reads again when shown but not on a
    // right click.
    if (kPages[page].rereadOnRightClick)
        reread(page);
}

void TfrmTitulosEmAberto::SpeedButton1Click()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmTitulosEmAberto)
