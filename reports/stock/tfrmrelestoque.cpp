/*
 * Shows the products for resale with their stock valued as pcusto times quantity, and previews the
 * same list as a report. The radio group picks one stock condition, and rgFiltrosClick puts it in
 * both the list query and the total query so that the two agree. The list is read in pages while
 * the total is summed by the server, so the footer covers products not yet loaded. Printing loads
 * the remaining pages first.
 */
#include "reports/stock/tfrmrelestoque.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/radiogroup.h"
#include "reports/stock/stockkit.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// %1: the stock condition of the choice made; %2: the page's clause.
constexpr auto kList = R"sql(
select p.codprod, p.descricao, p.qtestoque, p.pcusto, p.pcusto * p.qtestoque vlestoque
from cadprod p
where p.revenda = 'S' %1
%2order by p.descricao, p.codprod
limit :linhas
)sql";

// Has no page clause or limit, so it adds up every matching product. A negative quantity lowers
// the sum: -2 at 5.00 counts as -10.00.
constexpr auto kTotal = R"sql(
select sum(p.pcusto * p.qtestoque) total
from cadprod p
where p.revenda = 'S' %1
)sql";

constexpr int kPageRows = 300;
const QString MoneyMask = u"##,##0.00"_s;

// Choice 0, like -1 for nothing chosen, adds no condition. Negative stock counts as out of stock,
// so -3 is listed under choice 2.
QString stockCondition(int choice)
{
    switch (choice) {
    case 1:
        return u"and p.qtestoque > 0"_s;
    case 2:
        return u"and p.qtestoque <= 0"_s;
    default:
        return {};
    }
}

} // namespace

TfrmRelEstoque::TfrmRelEstoque(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Relação de Estoque"_s);
    qryEstoque = dataset(u"qryEstoque"_s);
    qryEstoque->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"),
                             QStringLiteral("p"));
    // The paging keys must stay the same as the list's order by; codprod tells apart products with
    // equal descriptions.
    qryEstoque->setPaging(kPageRows, {u"descricao"_s, u"codprod"_s});
    qryEstoqueTotal = dataset(u"qryEstoqueTotal"_s);
    qryEstoqueTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryEstoque->setDisplayFormat(u"pcusto"_s, MoneyMask);
    qryEstoque->setDisplayFormat(u"vlestoque"_s, MoneyMask);

    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    rgFiltros = new RadioGroup("rgFiltros", u"Filtros"_s, {u"Todos"_s, u"Com Estoque"_s, u"Sem Estoque"_s}, 3, Panel1);
    rgFiltros->setToolTip(u"Estes valores são baseados no preço de venda"_s);
    headerLayout()->addWidget(rgFiltros);
    headerLayout()->addStretch(1);
    DBGrid1 = addGrid(u"DBGrid1"_s, qryEstoque,
                      {gridColumn(u"codprod"_s, u"Código"_s, 80), gridColumn(u"descricao"_s, u"Descrição"_s, 320),
                       gridColumn(u"qtestoque"_s, u"Qtde"_s, 90), gridColumn(u"pcusto"_s, u"P. Venda"_s, 100),
                       gridColumn(u"vlestoque"_s, u"Vl. Estoque"_s, 110)});
    lblTotal = addTotal(u"Total:"_s, u"lblTotal"_s, qryEstoqueTotal, u"total"_s, MoneyMask);
    footerLayout()->addStretch(1);
    setClientSize(820, 520);

    onClick(btnSair, [this] { close(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    connect(rgFiltros, &RadioGroup::itemClicked, this, [this] { guarded([this] { rgFiltrosClick(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // The choice is set before the first read because rgFiltrosClick takes its condition from the
    // chosen index.
    rgFiltros->setItemIndex(0);
    rgFiltrosClick();
}

void TfrmRelEstoque::rgFiltrosClick()
{
    const QString condition = stockCondition(rgFiltros->itemIndex());
    // In the query %2 stands right against "order by", so a page clause that is not empty must end
    // in white space.
    reopen(qryEstoque, QString::fromUtf8(kList).arg(condition, productPageAfter(u"p"_s)));
    reopen(qryEstoqueTotal, QString::fromUtf8(kTotal).arg(condition));
}

// Describes the layout only; btnImprimirClick attaches the rows. The report sums its own total
// from the rows it is given.
GraphicReport TfrmRelEstoque::report() const
{
    GraphicReport rv;
    rv.title = u"Relação de Estoque"_s;
    rv.headerRight = {u"'Página '+Report.CurrentPage+' de '+Report.TotalPages"_s};
    rv.columns = {{u"Código"_s, u"codprod"_s, {}, Qt::AlignLeft, 8},
                  {u"Descrição"_s, u"descricao"_s, {}, Qt::AlignLeft, 40},
                  {u"Qtde"_s, u"qtestoque"_s, {}, Qt::AlignRight, 10},
                  {u"Pr. Unitário"_s, u"pcusto"_s, MoneyMask, Qt::AlignRight, 12},
                  {u"Vl Estoque"_s, u"vlestoque"_s, MoneyMask, Qt::AlignRight, 14}};
    rv.totals = {{u"Total:"_s, ReportTotal::Kind::Sum, u"vlestoque"_s, MoneyMask}};
    return rv;
}

// With 750 products and only the first page of 300 loaded, the report and its total would stop at
// 300 without fetchAll. The report holds a pointer to the local rows, so they must live until
// preview returns.
void TfrmRelEstoque::btnImprimirClick()
{
    // The design reads the list as it stands: every page of it.
    qryEstoque->fetchAll();
    GraphicReport rv = report();
    const QueryRows rows(*qryEstoque);
    rv.rows = &rows;
    rv.preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelEstoque)
