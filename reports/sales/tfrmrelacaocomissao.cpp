/*
 * Lists the commission per salesperson for the orders billed in a period and prints that list with
 * its total. A search runs two queries over the same period, one for the rows of the grid and one
 * for the total in the footer. Printing searches first, then joins what report() builds with the
 * rows of qryComissao. The salesperson is taken from each order line and not from the order, so
 * one order can count for several people.
 */
#include "reports/sales/tfrmrelacaocomissao.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// The lines of the period's billed orders, through the billing date's index,
// summed per salesperson before the few salespeople found are read. The sum
// keeps the name the grid shows as its title.
constexpr auto kList = R"sql(
select straight_join f.codfunc, f.nome, l.comissao `SUM(pedidoitens.vlcomissao)`
from (select i.codfunc, sum(i.vlcomissao) comissao
      from pedidosalvo p
      join pedidoitens i on i.numped = p.numped
      where p.dtfatura between :d1 and :d2
      group by i.codfunc) l
join cadfunc f on f.codfunc = l.codfunc
order by f.nome, f.codfunc
)sql";

// Joined with cadfunc although no column of it is read: lines whose salesperson is not registered
// there are dropped, as they are in kList. Without the join the total could exceed the sum of the
// rows.
constexpr auto kTotal = R"sql(
select sum(i.vlcomissao) `SUM(pedidoitens.vlcomissao)`
from pedidosalvo p
join pedidoitens i on i.numped = p.numped
join cadfunc f on f.codfunc = i.codfunc
where p.dtfatura between :d1 and :d2
)sql";

// Both queries give their sum this alias, and the grid column spells it out again, so a change has
// to reach all of them.
const QString kSum = u"SUM(pedidoitens.vlcomissao)"_s;

} // namespace

TfrmRelacaoComissao::TfrmRelacaoComissao(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Relatório de Comissão"_s);
    setClientSize(600, 440);
    qryComissao = dataset(u"qryComissao"_s);
    qryComissao->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"),
                              QStringLiteral("f"));
    qryTotal = dataset(u"qryTotal"_s);
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnPesquisar->setIcon(Imagens(7));
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnImprimir->setIcon(Imagens(5));
    std::tie(dt1, dt2) =
        addPeriod(u"dt1"_s, u"dt2"_s, PeriodDefault::Last90Days, u"Digite um período:"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    btnSair->setIcon(Imagens(6));
    headerLayout()->addStretch(1);
    // Titled as the printout heads the columns.
    DBGrid1 = addGrid(u"DBGrid1"_s, qryComissao,
                      {gridColumn(u"codfunc"_s, u"Código"_s, 70), gridColumn(u"nome"_s, u"Funcionário"_s, 300),
                       gridColumn(u"SUM(pedidoitens.vlcomissao)"_s, u"Valor"_s, 110)});
    lblTotal = addTotal(u"Total:"_s, u"lblTotal"_s, qryTotal, kSum, u"R$ ##,##0.00"_s);
    footerLayout()->addStretch(1);
    auto *reminder = new QLabel(u"Lembre-se: Esse relatório mostra as comissões pagas e não pagas."_s, Panel2);
    reminder->setObjectName(u"lblLembrete"_s);
    bodyLayout()->addWidget(reminder);
    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // The list stays empty until the user searches.
}

// An order with a line of 10 for one salesperson and a line of 5 for another adds 10 to the first
// row, 5 to the second and 15 to the total. The two queries share one map, so they cover the same
// period.
void TfrmRelacaoComissao::btnPesquisarClick()
{
    const QVariantMap period{{u"d1"_s, dt1->date()}, {u"d2"_s, dt2->date()}};
    reopen(qryComissao, QString::fromUtf8(kList), period);
    qryComissao->setDisplayFormat(kSum, u"##,##0.00"_s);
    reopen(qryTotal, QString::fromUtf8(kTotal), period);
}

// Builds the title, the columns and the total but attaches no rows; btnImprimirClick does that
// before the preview.
GraphicReport TfrmRelacaoComissao::report() const
{
    GraphicReport rv;
    rv.title = u"Relação de Comissão"_s;
    rv.columns = {{u"Código"_s, u"codfunc"_s, {}, Qt::AlignLeft, 8},
                  {u"Funcionário"_s, u"nome"_s, {}, Qt::AlignLeft, 40},
                  {u"Valor"_s, kSum, u"##,##0.00"_s, Qt::AlignRight, 14}};
    // The total is printed from a parameter, as text already formatted below, and is not summed
    // from the printed rows. The name after Param. must match the one given to setParam.
    rv.totals = {{u"Total:"_s, ReportTotal::Kind::Text, {}, {}, u"Param.TOTAL"_s}};
    // Before the first search qryTotal is not open and has no field to read, so the total is 0.
    const double total = qryTotal->Active() && !qryTotal->IsEmpty()
                             ? qryTotal->FieldByName(kSum).AsFloat()
                             : 0.0;
    rv.setParam(u"TOTAL"_s, FormatFloat(u"##,##0.00"_s, total));
    return rv;
}

// The printout follows the period on the screen: it searches first.
void TfrmRelacaoComissao::btnImprimirClick()
{
    btnPesquisarClick();
    GraphicReport rv = report();
    // The report holds only a pointer to the rows, so this local has to live until the preview
    // call returns.
    const QueryRows rows(*qryComissao);
    rv.rows = &rows;
    rv.preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelacaoComissao)
