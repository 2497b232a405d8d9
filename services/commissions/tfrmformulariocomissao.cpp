/*
 * Lists the unpaid line commission of each salesperson for a billing period, breaks it down per
 * order and per product, and pays a salesperson's share. A search fixes the period in m_first and
 * m_last, and the summary, its total and the payment all work from that pair, whatever the date
 * fields say later. The two analyses are separate: each is read when a salesperson is picked in
 * its own list, with the dates in the fields at that moment. After a payment, or one refused
 * because rows changed, the summary and the open analyses are read again.
 */
#include "services/commissions/tfrmformulariocomissao.h"

#include "app/parameters.h"
#include "app/windownames.h"
#include "core/finance/commissionpayable.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"
#include "services/commissions/commissionhandoffs.h"
#include "services/commissions/commissionrules.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Open lines: unpaid, of an employee, on an order billed in the period. The
// period's orders lead, through the billing date's index.
constexpr auto kSummary = R"sql(
select straight_join i.codfunc, f.nome, sum(i.vlcomissao) total
from pedidosalvo p
join pedidoitens i on i.numped = p.numped
join cadfunc f on f.codfunc = i.codfunc
where p.dtfatura between :d1 and :d2 and i.dtpagcomissao is null
group by i.codfunc, f.nome
order by f.nome, i.codfunc
)sql";

// Keeps the same joins and filter as kSummary, so the total equals the sum of the listed rows; a
// change to one must be made in the other. Having no group by, it returns one row even when
// nothing matches, and ifnull makes that total 0.
constexpr auto kTotal = R"sql(
select straight_join ifnull(sum(i.vlcomissao), 0) total
from pedidosalvo p
join pedidoitens i on i.numped = p.numped
join cadfunc f on f.codfunc = i.codfunc
where p.dtfatura between :d1 and :d2 and i.dtpagcomissao is null
)sql";

// The analyses take their period on the order date.
constexpr auto kByOrder = R"sql(
select i.codfunc, f.nome, p.numped, p.dtpedido, sum(i.vlcomissao) total, p.comanda
from pedidoitens i
join cadfunc f on f.codfunc = i.codfunc
join pedidosalvo p on p.numped = i.numped
where i.codfunc = :codfunc and i.dtpagcomissao is null and p.dtfatura is not null
  and p.dtpedido between :d1 and :d2
group by i.codfunc, f.nome, p.numped, p.dtpedido, p.comanda
order by p.dtpedido, p.numped
)sql";

// Covers billed, unpaid lines by order date, as kByOrder does, so its figures can differ from the
// summary, which goes by billing date. An order dated 28 March and billed on 3 April counts in the
// summary for April, but here only in a period that includes 28 March.
constexpr auto kByProduct = R"sql(
select i.codfunc, f.nome, pr.codprod, pr.descricao, sum(i.qt) qt, sum(i.vlliq) vlliq,
       sum(i.vlcomissao) comissao
from pedidoitens i
join cadfunc f on f.codfunc = i.codfunc
join cadprod pr on pr.codprod = i.codprod
join pedidosalvo p on p.numped = i.numped
where i.codfunc = :codfunc and i.dtpagcomissao is null and p.dtfatura is not null
  and p.dtpedido between :d1 and :d2
group by i.codfunc, f.nome, pr.codprod, pr.descricao
order by pr.descricao, pr.codprod
)sql";

constexpr auto kEmployees = "select codfunc, nome from cadfunc order by nome, codfunc";

const QString kMoney = u"##,##0.00"_s;

// Odd rows white on gray, even rows black on white.
void stripe(DBGrid *grid)
{
    // The colours depend on the row's position alone and not on its data, so the stripes still
    // alternate after the list is read again.
    grid->datasetModel()->rowStyle = [](const Query &, int row) {
        RowStyle style;
        if (row % 2 == 0) { // the first row is record 1
            style.background = QBrush(Qt::gray);
            style.foreground = QBrush(Qt::white);
        } else {
            style.background = QBrush(Qt::white);
            style.foreground = QBrush(Qt::black);
        }
        return style;
    };
}

} // namespace

TfrmFormularioComissao::TfrmFormularioComissao(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Formulário de Comissão a Pagar"_s);
    setClientSize(720, 500);
    qryRelatorioSintetico = dataset(u"qryRelatorioSintetico"_s);
    qryRelatorioSintetico->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryTotal = dataset(u"qryTotal"_s);
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryRelacaoAnalitica = dataset(u"qryRelacaoAnalitica"_s, QString::fromLatin1(kByOrder));
    qryRelacaoAnalitica->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryAnaliticoPorProduto = dataset(u"qryAnaliticoPorProduto"_s, QString::fromLatin1(kByProduct));
    qryAnaliticoPorProduto->setShowsNoRows(QStringLiteral("totais por grupo"));
    tblFuncionario = dataset(u"tblFuncionario"_s, QString::fromLatin1(kEmployees));
    tblFuncionario->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    qryParametros = ParametersRow(this);
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnPesquisar->setIcon(Imagens(7));
    std::tie(dt1, dt2) =
        addPeriod(u"dt1"_s, u"dt2"_s, PeriodDefault::MonthToDate, u"Digite um período:"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    btnSair->setIcon(Imagens(6));
    btnGerarComissao = addButton(u"btnGerarComissao"_s, u"Gerar"_s);
    btnGerarComissao->setVisible(false);
    headerLayout()->addStretch(1);

    // The page builders create the grids, lookup lists, print button and menu action, and attach
    // the grids to their queries. They must therefore run after the datasets above exist and
    // before the connections below, which use those widgets.
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->addTab(summaryPage(), u"Sintético"_s);
    PageControl1->addTab(
        analyticPage(DBLookupComboBox1, "DBLookupComboBox1", DBGrid2, "DBGrid2", qryRelacaoAnalitica,
                     {gridColumn(u"dtpedido"_s, u"Data"_s, 90), gridColumn(u"numped"_s, u"Pedido"_s, 80),
                      gridColumn(u"total"_s, u"Total"_s, 110, kMoney)}),
        u"Analítico por Pedido"_s);
    PageControl1->addTab(
        analyticPage(DBLookupComboBox2, "DBLookupComboBox2", DBGrid3, "DBGrid3", qryAnaliticoPorProduto,
                     {gridColumn(u"codprod"_s, u"Código"_s, 70),
                      gridColumn(u"descricao"_s, u"Descrição"_s, 260),
                      gridColumn(u"qt"_s, u"Qtde"_s, 70, u"##,#0.0"_s),
                      gridColumn(u"vlliq"_s, u"Vl. Pedido"_s, 100, kMoney),
                      gridColumn(u"comissao"_s, u"Comissão"_s, 100, kMoney)}),
        u"Analítico por Produto"_s);
    bodyLayout()->insertWidget(0, PageControl1, 1);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnSair, [this] { close(); });
    onClick(btnGerarComissao, [this] { btnGerarComissaoClick(); });
    onClick(SpeedButton3, [this] { SpeedButton3Click(); });
    connect(Gerar1, &QAction::triggered, this, [this] { guarded([this] { btnGerarComissaoClick(); }); });
    // The activated signal comes from a choice made by the user, not from setCurrentIndex, so
    // filling and clearing the lists below does not start an analysis.
    connect(DBLookupComboBox1, &QComboBox::activated, this,
            [this] { guarded([this] { DBLookupComboBox1Click(); }); });
    connect(DBLookupComboBox2, &QComboBox::activated, this,
            [this] { guarded([this] { DBLookupComboBox2Click(); }); });
    onRowChosen(DBGrid1, [this] { DBGrid1DblClick(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});

    tblFuncionario->Open();
    // One query fills both lists, so each pass goes back to the first record. The item's data
    // carries codfunc, which the analyses bind, while the user sees the name.
    for (QComboBox *list : {DBLookupComboBox1, DBLookupComboBox2}) {
        for (tblFuncionario->First(); !tblFuncionario->Eof(); tblFuncionario->Next())
            list->addItem(tblFuncionario->FieldByName(u"nome"_s).AsString(),
                          tblFuncionario->FieldByName(u"codfunc"_s).value());
        // A combo box selects its first item by itself when it is filled; -1 undoes that, so no
        // name appears chosen while its analysis is still unread.
        list->setCurrentIndex(-1);
    }
    openWithSearch(btnPesquisar);
    PageControl1->setCurrentIndex(0);
}

// Assigns lblTotal, SpeedButton3, DBGrid1 and Gerar1 as a side effect, so it can be called only
// once per window. The page has no parent here; the tab widget takes ownership when addTab
// receives it.
QWidget *TfrmFormularioComissao::summaryPage()
{
    auto *page = new QWidget;
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(u"Total:"_s, page));
    lblTotal = new QLabel(page);
    lblTotal->setObjectName(u"lblTotal"_s);
    QFont bold = lblTotal->font();
    bold.setBold(true);
    lblTotal->setFont(bold);
    QPalette palette = lblTotal->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    lblTotal->setPalette(palette);
    bar->addWidget(lblTotal);
    bar->addStretch(1);
    SpeedButton3 = new QPushButton(u"Imprimir"_s, page);
    SpeedButton3->setObjectName(u"SpeedButton3"_s);
    SpeedButton3->setIcon(Imagens(5));
    bar->addWidget(SpeedButton3);
    DBGrid1 = new DBGrid(page);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setDataset(qryRelatorioSintetico,
                        {gridColumn(u"codfunc"_s, u"Código"_s, 70),
                         gridColumn(u"nome"_s, u"Funcionário"_s, 320),
                         gridColumn(u"total"_s, u"Total"_s, 110, kMoney)});
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    Gerar1 = new QAction(u"Gerar"_s, DBGrid1);
    Gerar1->setObjectName(u"Gerar1"_s);
    DBGrid1->addAction(Gerar1);
    auto *box = new QVBoxLayout(page);
    box->addLayout(bar);
    box->addWidget(DBGrid1, 1);
    return page;
}

// The list and grid parameters are references to the window's own pointers, still null at the
// call, and are filled in here; this lets one builder serve both analysis tabs. The object names
// are passed in because each tab's widgets need their own.
QWidget *TfrmFormularioComissao::analyticPage(QComboBox *&list, const char *listName, DBGrid *&grid,
                                              const char *gridName, Query *rows,
                                              const QList<GridColumn> &columns)
{
    auto *page = new QWidget;
    list = new QComboBox(page);
    list->setObjectName(QString::fromLatin1(listName));
    list->setMinimumContentsLength(30);
    grid = new DBGrid(page);
    grid->setObjectName(QString::fromLatin1(gridName));
    grid->setDataset(rows, columns);
    stripe(grid);
    auto *bar = new QHBoxLayout;
    bar->addWidget(list);
    bar->addStretch(1);
    auto *box = new QVBoxLayout(page);
    box->addLayout(bar);
    box->addWidget(grid, 1);
    return page;
}

// Reads the rows and the total with one period map, so both cover the same dates. It uses the
// period of the last search and not the date fields, so a date edited without searching does not
// alter the list when it is read again after a payment or a conference.
void TfrmFormularioComissao::readSummary()
{
    const QVariantMap period{{u"d1"_s, m_first}, {u"d2"_s, m_last}};
    reopen(qryRelatorioSintetico, QString::fromLatin1(kSummary), period);
    reopen(qryTotal, QString::fromLatin1(kTotal), period);
    lblTotal->setText(FormatFloat(kMoney, qryTotal->FieldByName(u"total"_s).AsFloat()));
}

// An analysis that is not open is skipped, because no salesperson has yet been chosen for its
// query.
void TfrmFormularioComissao::readAnalytics()
{
    for (Query *rows : {qryRelacaoAnalitica, qryAnaliticoPorProduto})
        if (rows->Active())
            rows->Refresh();
}

void TfrmFormularioComissao::btnPesquisarClick()
{
    // Both dates are read before either member is set. If reading one of them throws, m_first and
    // m_last still describe the list on screen, and that pair is what a payment uses.
    const QDate first = dt1->date();
    const QDate last = dt2->date();
    m_first = first;
    m_last = last;
    readSummary();
}

// Reads the orders of the chosen salesperson with the dates now in the fields; no new search of
// the summary is needed. With no name selected the list stays as it was.
void TfrmFormularioComissao::DBLookupComboBox1Click()
{
    if (DBLookupComboBox1->currentIndex() < 0)
        return;
    m_byOrder = {dt1->date(), dt2->date()};
    reopen(qryRelacaoAnalitica, QString::fromLatin1(kByOrder),
           {{u"codfunc"_s, DBLookupComboBox1->currentData()},
            {u"d1"_s, m_byOrder.first},
            {u"d2"_s, m_byOrder.second}});
}

// Works like the order analysis but from its own list and period, so the two tabs can show
// different salespeople and dates at the same time.
void TfrmFormularioComissao::DBLookupComboBox2Click()
{
    if (DBLookupComboBox2->currentIndex() < 0)
        return;
    m_byProduct = {dt1->date(), dt2->date()};
    reopen(qryAnaliticoPorProduto, QString::fromLatin1(kByProduct),
           {{u"codfunc"_s, DBLookupComboBox2->currentData()},
            {u"d1"_s, m_byProduct.first},
            {u"d2"_s, m_byProduct.second}});
}

// Builds the layout and the total but leaves rows unset; the caller must point it at the data
// before previewing. The total is the text already formatted in lblTotal, so the printed figure is
// the one on screen and is not added up again.
GraphicReport TfrmFormularioComissao::report() const
{
    GraphicReport rv;
    rv.title = u"Relação de Comissão a Pagar"_s;
    rv.headerCentre = {ReportText(u"'Gerado '+Report.DateLong"_s)};
    rv.columns = {{u"Código"_s, u"codfunc"_s, {}, Qt::AlignLeft, 8},
                  {u"Funcionário"_s, u"nome"_s, {}, Qt::AlignLeft, 40},
                  {u"Valor"_s, u"total"_s, kMoney, Qt::AlignRight, 14}};
    rv.totals = {{u"Total:"_s, ReportTotal::Kind::Text, {}, {}, u"Param.TOTAL"_s}};
    rv.setParam(u"TOTAL"_s, lblTotal->text());
    return rv;
}

void TfrmFormularioComissao::SpeedButton3Click()
{
    GraphicReport rv = report();
    // The report holds only a pointer to rows, so this object has to stay in scope until preview
    // returns.
    const QueryRows rows(*qryRelatorioSintetico);
    rv.rows = &rows;
    rv.preview(this);
}

void TfrmFormularioComissao::DBGrid1DblClick()
{
    if (!qryRelatorioSintetico->Active() || qryRelatorioSintetico->IsEmpty())
        return;
    OpenWindowWith(windows::TfrmRelConfComissao, this,
                   CommissionConference{dt1->typed(), dt2->typed(),
                                        qryRelatorioSintetico->FieldByName(u"codfunc"_s).AsInteger(),
                                        qryRelatorioSintetico->FieldByName(u"nome"_s).AsString()});
    // Kept before readSummary reopens the query and loses the current row. The list is read again
    // because commission can change while the conference is open, and the same salesperson is then
    // looked up in it.
    const QVariant codfunc = qryRelatorioSintetico->FieldByName(u"codfunc"_s).value();
    readSummary();
    qryRelatorioSintetico->Locate(u"codfunc"_s, codfunc);
}

// Pays the highlighted salesperson's open lines of the period the list was
// searched with, at the total the list shows: lines billed, changed or paid
// elsewhere since refuse the payment, and the list is read again.
void TfrmFormularioComissao::btnGerarComissaoClick()
{
    if (!qryRelatorioSintetico->Active() || qryRelatorioSintetico->IsEmpty())
        return;
    // The three values are copied from the row before the question is asked and before any reading
    // again, so the payment concerns the salesperson and total that the user was looking at.
    const qint64 codfunc = qryRelatorioSintetico->FieldByName(u"codfunc"_s).AsInteger();
    const QString nome = qryRelatorioSintetico->FieldByName(u"nome"_s).AsString();
    const Money shown = qryRelatorioSintetico->FieldByName(u"total"_s).AsMoney();
    if (!Ask(this, u"Tem certeza de que quer pagar a comissão hoje?"_s, titles::Atencao, Preset::No)) {
        Inform(this, u"Operação abortada com sucesso."_s, titles::Atencao);
        return;
    }
    // Reopened so that an account entered in the parameters while this window was open is picked
    // up.
    qryParametros->Close();
    qryParametros->Open();
    const QVariant account = qryParametros->IsEmpty()
                                 ? QVariant()
                                 : qryParametros->FieldByName(u"contacomissao"_s).value();
    // A missing parameters row, a null account and one made of blanks all end here, before
    // anything is paid.
    if (account.isNull() || account.toString().trimmed().isEmpty()) {
        Warn(this, u"Informe a conta de comissão nos parâmetros antes de pagar a comissão."_s,
             titles::Atencao);
        return;
    }
    std::optional<services::Payment> paid;
    try {
        paid = services::payBilledLines(codfunc, m_first, m_last, finance::commissionHistory(nome), account,
                                        shown, nome);
    } catch (const sql::RowChanged &changed) {
        // The lists are read again before the warning, so the new figures are already behind the
        // message. Only RowChanged is handled here; other exceptions leave the method without
        // reading the lists again.
        readSummary();
        readAnalytics();
        qryRelatorioSintetico->Locate(u"codfunc"_s, codfunc);
        Warn(this, changed.message(), titles::Atencao);
        return;
    }
    // Paid lines have a dtpagcomissao and so drop out of every query here. Reading again also
    // serves the case below, where an empty result means that no line was left to pay.
    readSummary();
    readAnalytics();
    if (!paid) {
        Warn(this, u"Não há comissão a pagar para este vendedor no período."_s, titles::Atencao);
        return;
    }
    Inform(this, u"Comissão lançada com sucesso."_s, titles::Atencao);
}

TARVELO_REGISTER_WINDOW(TfrmFormularioComissao)
