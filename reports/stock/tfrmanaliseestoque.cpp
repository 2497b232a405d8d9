/*
 * Shows the stock in three tabs: by product, by section and by department, the last two with a
 * pie. openLists reads the departments first, because their summed stock is the total that each
 * product's share is taken of, then the overall figures, the products and the list of sections.
 * The products of a section are read when the user picks one in cbSecao, whose items carry the
 * section's code. The product grid is read in pages, so kProducts, its paging keys and
 * productPageAfter have to agree on one order.
 */
#include "reports/stock/tfrmanaliseestoque.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/print/chart.h"
#include "reports/sales/saleskit.h"
#include "reports/stock/stockkit.h"

#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// The stock of each department over the products with a section of that
// department; their sum is the total every share is taken of.
constexpr auto kDepartments = R"sql(
select d.departamento, d.coddepto, sum(p.qtestoque) estoque, sum(p.qtestoque * p.pcusto) vlcusto,
       if(sum(sum(p.qtestoque)) over () = 0, 0,
          sum(p.qtestoque) * 100 / sum(sum(p.qtestoque)) over ()) percentual
from cadprod p
join cadsecao s on s.codsecao = p.codsecao
join caddepartamento d on d.coddepto = s.coddepto
group by d.departamento, d.coddepto
order by d.departamento, d.coddepto
)sql";

// The value and the number of the products with stock, in or out of a section.
constexpr auto kTotals = R"sql(
select sum(p.qtestoque * p.pcusto) valor, count(*) itens
from cadprod p
where p.qtestoque <> 0
)sql";

// Every product with stock, its share of the departments' total (:total).
constexpr auto kProducts = R"sql(
select p.codprod, p.descricao, p.qtestoque estoque, p.qtestoque * p.pcusto vlcusto,
       if(:total = 0, 0, p.qtestoque * 100 / :total) percentual
from cadprod p
where p.qtestoque <> 0
%1order by p.descricao, p.codprod
limit :linhas
)sql";

constexpr auto kSections = R"sql(
select codsecao, secao from cadsecao order by secao, codsecao
)sql";

// The products of one section in stock, each one's share of the section's
// stock cut (not rounded) at the third decimal, on the decimal quantities.
constexpr auto kSectionProducts = R"sql(
select p.codprod, p.descricao, p.qtestoque,
       truncate(cast(p.qtestoque as decimal(20, 6)) * 100
                / sum(cast(p.qtestoque as decimal(20, 6))) over (), 3) PERC
from cadprod p
where p.codsecao = :codsecao and p.qtestoque > 0
order by p.descricao, p.codprod
)sql";

// kProducts takes this through its limit :linhas. That value and the :pagina and :apos_ ones are
// not bound in openLists; they belong to the paging set up in the constructor.
constexpr int kPageRows = 300;
// The queries give shares already multiplied by 100: 30 of 120 comes as 25, not 0.25. Three
// decimals match the cut made in kSectionProducts.
const QString PercentMask = u"##,##0.000 %"_s;
const QString MoneyMask = u"##,##0.00"_s;

// A pie has no room for a stock at or below zero: such a slice is left out
// of the drawing (the grid still lists it).
QList<PieSlice> positiveSlices(const Query &query, const QString &label, const QString &value)
{
    QList<PieSlice> slices;
    // The grid's shares count the stocks dropped here, the pie cannot: departments of 50, 60 and
    // -10 make a total of 100 and shares of 50, 60 and -10 in the grid, while the pie is given 50
    // and 60, which add up to 110.
    for (const PieSlice &s : pieSlices(query, label, value))
        if (s.value > 0)
            slices << s;
    return slices;
}

} // namespace

TfrmAnaliseEstoque::TfrmAnaliseEstoque(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Análise de Nível de Estoque"_s);
    qryProdutos = dataset(u"qryProdutos"_s);
    qryProdutos->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"),
                              QStringLiteral("p"));
    // The keys name the order by of kProducts, with the code to tell equal descriptions apart.
    // After a last row ARROZ, 10 the next page starts at ARROZ with a code above 10, then goes on
    // to later descriptions; with other keys rows would be missed or repeated.
    qryProdutos->setPaging(kPageRows, {u"descricao"_s, u"codprod"_s});
    qryTotal = dataset(u"qryTotal"_s);
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qrySecoes = dataset(u"qrySecoes"_s, QString::fromUtf8(kSections));
    qrySecoes->setShownRows(QStringLiteral("cadsecao"), QStringLiteral("codsecao"));
    qrySecao = dataset(u"qrySecao"_s);
    qrySecao->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"),
                           QStringLiteral("p"));
    qryDepartamento = dataset(u"qryDepartamento"_s);
    qryDepartamento->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryProdutos->setDisplayFormat(u"vlcusto"_s, MoneyMask);
    qryProdutos->setDisplayFormat(u"percentual"_s, PercentMask);
    qrySecao->setDisplayFormat(u"PERC"_s, PercentMask);
    qryDepartamento->setDisplayFormat(u"percentual"_s, PercentMask);
    qryDepartamento->setDisplayFormat(u"vlcusto"_s, MoneyMask);

    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    headerLayout()->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    bodyLayout()->insertWidget(0, PageControl1, 1);

    QWidget *analise = addPage(PageControl1, "tsAnalise", u"Análise de Estoque"_s);
    // Tied to the fields of qryTotal: openLists reopens that query and sets no text on these
    // labels.
    lblValorEstoque = totalLabel(analise, "lblValorEstoque", qryTotal, u"valor"_s, MoneyMask);
    lblQtdeItens = totalLabel(analise, "lblQtdeItens", qryTotal, u"itens"_s, u"0"_s);
    auto *figures = new QGridLayout;
    figures->addWidget(new QLabel(u"Valor do Estoque:"_s, analise), 0, 0);
    figures->addWidget(lblValorEstoque, 0, 1);
    figures->addWidget(new QLabel(u"Quantidade de Itens:"_s, analise), 1, 0);
    figures->addWidget(lblQtdeItens, 1, 1);
    figures->setColumnStretch(2, 1);
    grdProdutos = new DBGrid(analise);
    grdProdutos->setObjectName(u"grdProdutos"_s);
    grdProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdProdutos->setDataset(qryProdutos, {gridColumn(u"codprod"_s, u"Código"_s, 80),
                                          gridColumn(u"descricao"_s, u"Descrição"_s, 300),
                                          gridColumn(u"estoque"_s, u"Estoque"_s, 90),
                                          gridColumn(u"vlcusto"_s, u"Vl Custo"_s, 110, MoneyMask),
                                          gridColumn(u"percentual"_s, u"Percentual"_s, 110, PercentMask)});
    auto *analiseBox = new QVBoxLayout(analise);
    analiseBox->addLayout(figures);
    analiseBox->addWidget(grdProdutos, 1);

    QWidget *secao = addPage(PageControl1, "tsSecao", u"Por Seção"_s);
    cbSecao = new QComboBox(secao);
    cbSecao->setObjectName(u"cbSecao"_s);
    cbSecao->setMinimumWidth(240);
    grdSecao = new DBGrid(secao);
    grdSecao->setObjectName(u"grdSecao"_s);
    grdSecao->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSecao->setDataset(qrySecao, {gridColumn(u"descricao"_s, u"Descrição"_s, 240),
                                    gridColumn(u"qtestoque"_s, u"Estoque"_s, 80),
                                    gridColumn(u"PERC"_s, u"Percentual"_s, 100, PercentMask)});
    DBChart1 = chartView(secao, "DBChart1");
    auto *secaoPick = new QHBoxLayout;
    secaoPick->addWidget(cbSecao);
    secaoPick->addStretch(1);
    // The pie writes each product's name beside it: the chart takes the more room.
    auto *secaoBody = new QHBoxLayout;
    secaoBody->addWidget(grdSecao, 2);
    secaoBody->addWidget(DBChart1, 3);
    auto *secaoBox = new QVBoxLayout(secao);
    secaoBox->addLayout(secaoPick);
    secaoBox->addLayout(secaoBody, 1);

    QWidget *depto = addPage(PageControl1, "tsDepartamento", u"Por Departamento"_s);
    grdDepartamento = new DBGrid(depto);
    grdDepartamento->setObjectName(u"grdDepartamento"_s);
    grdDepartamento->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDepartamento->setDataset(qryDepartamento, {gridColumn(u"departamento"_s, u"Departamento"_s, 200),
                                                  gridColumn(u"estoque"_s, u"Estoque"_s, 90),
                                                  gridColumn(u"percentual"_s, u"Percentual"_s, 100, PercentMask),
                                                  gridColumn(u"vlcusto"_s, u"Custo Estoque"_s, 110, MoneyMask)});
    DBChart2 = chartView(depto, "DBChart2");
    auto *deptoBox = new QHBoxLayout(depto);
    deptoBox->addWidget(grdDepartamento, 2);
    deptoBox->addWidget(DBChart2, 3);
    setClientSize(1200, 600);

    onClick(btnSair, [this] { close(); });
    // activated is sent for the user's choice, not for changes made by code, so filling the list
    // in openLists starts no query for a section. Picking the same section again does read it
    // anew.
    connect(cbSecao, &QComboBox::activated, this, [this] { guarded([this] { cbSecaoCloseUp(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});

    PageControl1->setCurrentIndex(1);
    openLists();
}

void TfrmAnaliseEstoque::openLists()
{
    reopen(qryDepartamento, QString::fromUtf8(kDepartments));
    // Needs qryDepartamento open. Products outside the departments are not in this sum but are
    // listed by kProducts, so the listed shares can add up to more than 100: with 200 in the
    // departments, a product of 50 outside them still shows 25. A total of 0 gives shares of 0 by
    // the if in the query.
    const double total = columnSum(*qryDepartamento, u"estoque"_s);
    reopen(qryTotal, QString::fromUtf8(kTotals));
    // The clause begins with "and", so it has to follow a condition, and its alias has to be the
    // one kProducts gives cadprod.
    reopen(qryProdutos, QString::fromUtf8(kProducts).arg(productPageAfter(u"p"_s)), {{u"total"_s, total}});
    showChart(DBChart2, createPieChart(positiveSlices(*qryDepartamento, u"departamento"_s, u"estoque"_s),
                                       {.marks = PieMarks::LabelAndPercent, .legend = false}));

    // Read before clear, which drops the items and with them the choice.
    const QVariant chosen = cbSecao->currentData();
    qrySecoes->Close();
    qrySecoes->Open();
    cbSecao->clear();
    for (qrySecoes->First(); !qrySecoes->Eof(); qrySecoes->Next())
        cbSecao->addItem(qrySecoes->FieldByName(u"secao"_s).AsString(), qrySecoes->FieldByName(u"codsecao"_s).value());
    // Qt selects the first item added to an empty list, so without this line a section would look
    // chosen that was never read. findData gives -1 for a section no longer there, which also
    // leaves nothing chosen.
    cbSecao->setCurrentIndex(chosen.isValid() ? cbSecao->findData(chosen) : -1);
}

void TfrmAnaliseEstoque::cbSecaoCloseUp()
{
    if (cbSecao->currentIndex() < 0)
        return;
    // The code comes from the item's data, so two sections of the same name stay apart. The query
    // already asks for stock above zero, so positiveSlices drops nothing here and the pie shows
    // the rows of the grid.
    reopen(qrySecao, QString::fromUtf8(kSectionProducts), {{u"codsecao"_s, cbSecao->currentData()}});
    showChart(DBChart1, createPieChart(positiveSlices(*qrySecao, u"descricao"_s, u"qtestoque"_s),
                                       {.marks = PieMarks::LabelAndPercent, .legend = false}));
}

TARVELO_REGISTER_WINDOW(TfrmAnaliseEstoque)
