/*
 * Lists the prices released for saved orders between two days and prints the same rows. One
 * dataset serves both: btnPesquisarClick loads qryLiberacao for the period in d1 and d2, the grid
 * shows it, and btnImprimirClick searches again before it gives those rows to the layout built by
 * report(). The totals of a line are worked out in the SQL, their sums over the period by the
 * printout. The field names in the grid, the columns and the totals all have to match the names
 * the SELECT returns.
 */
#include "reports/products/tfrmanaliseliberacaopreco.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/print/graphicreport.h"

#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Through the index of the releases by day and time, in its order. A price
// is released while its order is typed: only those of saved orders count.
constexpr auto kReleases = R"sql(
select l.data, l.hora, l.numped, l.codusuario, l.usuario, l.codprod, pr.descricao, l.qtde, l.pvenda, l.menorpreco,
       l.pliberado, l.pliberado * l.qtde total_liberado, (l.pvenda - l.pliberado) * l.qtde total_dif_pvenda,
       (l.menorpreco - l.pliberado) * l.qtde total_dif_menorpreco
from liberacaopreco l
join pedidosalvo p on p.numped = l.numped
join cadprod pr on pr.codprod = l.codprod
where l.data between :d1 and :d2
order by l.data, l.hora, l.codliberacao
)sql";

const QString MoneyMask = u"##,##0.00"_s;

} // namespace

// The order of the calls matters: the dataset exists before the grid that is bound to it, and the
// buttons before their handlers. The opening search comes last, since it reads d1, d2 and the
// dataset.
TfrmAnaliseLiberacaoPreco::TfrmAnaliseLiberacaoPreco(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Análise de Liberação de Preço"_s);
    qryLiberacao = dataset(u"qryLiberacao"_s);
    qryLiberacao->setShowsNoRows(QStringLiteral("uma listagem, sem a chave de cada linha"));
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    std::tie(d1, d2) = addPeriod(u"d1"_s, u"d2"_s, PeriodDefault::Last60Days);
    headerLayout()->addStretch(1);
    // The three totals are per line, already multiplied by the quantity. With 10 units, a sale
    // price of 12.00, a lowest price of 11.00 and a released price of 10.00 they are 100.00, (12 -
    // 10) * 10 = 20.00 and (11 - 10) * 10 = 10.00. A price released above the one compared gives a
    // negative difference.
    DBGrid1 = addGrid(u"DBGrid1"_s, qryLiberacao,
                      {gridColumn(u"data"_s, u"Data"_s, 90), gridColumn(u"hora"_s, u"Hora"_s, 70),
                       gridColumn(u"numped"_s, u"Pedido"_s, 70), gridColumn(u"codusuario"_s, u"Cód.Usu."_s, 70),
                       gridColumn(u"usuario"_s, u"Usuário"_s, 110), gridColumn(u"codprod"_s, u"Código"_s, 70),
                       gridColumn(u"descricao"_s, u"Descrição"_s, 240), gridColumn(u"qtde"_s, u"Qtde"_s, 60),
                       gridColumn(u"pvenda"_s, u"P.Venda"_s, 80, MoneyMask),
                       gridColumn(u"menorpreco"_s, u"M.Preço"_s, 80, MoneyMask),
                       gridColumn(u"pliberado"_s, u"P.Liberado"_s, 80, MoneyMask),
                       gridColumn(u"total_liberado"_s, u"Tot.Liberado"_s, 90, MoneyMask),
                       gridColumn(u"total_dif_pvenda"_s, u"Tot.P.Venda"_s, 90, MoneyMask),
                       gridColumn(u"total_dif_menorpreco"_s, u"Tot.Dif.M. Preço"_s, 110, MoneyMask)});
    setClientSize(1000, 540);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
}

// The period takes in both of its end days, as BETWEEN does; with d1 after d2 the condition
// matches no row.
void TfrmAnaliseLiberacaoPreco::btnPesquisarClick()
{
    reopen(qryLiberacao, QString::fromUtf8(kReleases), {{u"d1"_s, d1->date()}, {u"d2"_s, d2->date()}});
}

// The grid as it stands, its columns and the period's sums of the three
// totals, as the other analyses print theirs.
GraphicReport TfrmAnaliseLiberacaoPreco::report() const
{
    // The rows are not set here: the caller has to point rv.rows at them before the preview.
    GraphicReport rv;
    rv.title = windowTitle();
    AddUsualFurniture(rv);
    rv.landscape = true;
    // Fourteen columns across the page: each as wide as its title and its
    // values at every resolution the page is drawn at, the description cut to
    // what is left.
    rv.columns = {{u"Data"_s, u"data"_s, u"dd/MM/yyyy"_s, Qt::AlignLeft, 11},
                  {u"Hora"_s, u"hora"_s, {}, Qt::AlignLeft, 9},
                  {u"Pedido"_s, u"numped"_s, {}, Qt::AlignRight, 7},
                  {u"Cód.Usu."_s, u"codusuario"_s, {}, Qt::AlignRight, 9},
                  {u"Usuário"_s, u"usuario"_s, {}, Qt::AlignLeft, 11},
                  {u"Código"_s, u"codprod"_s, {}, Qt::AlignRight, 7},
                  {u"Descrição"_s, u"descricao"_s, {}, Qt::AlignLeft, 11},
                  {u"Qtde"_s, u"qtde"_s, {}, Qt::AlignRight, 6},
                  {u"P.Venda"_s, u"pvenda"_s, MoneyMask, Qt::AlignRight, 8},
                  {u"M.Preço"_s, u"menorpreco"_s, MoneyMask, Qt::AlignRight, 8},
                  {u"P.Liberado"_s, u"pliberado"_s, MoneyMask, Qt::AlignRight, 11},
                  {u"Tot.Liberado"_s, u"total_liberado"_s, MoneyMask, Qt::AlignRight, 12},
                  {u"Tot.P.Venda"_s, u"total_dif_pvenda"_s, MoneyMask, Qt::AlignRight, 12},
                  {u"Tot.Dif.M. Preço"_s, u"total_dif_menorpreco"_s, MoneyMask, Qt::AlignRight, 16}};
    // Only amounts already multiplied by the quantity are summed; the unit prices have no total,
    // since adding them up would mean nothing.
    rv.totals = {{u"Tot.Liberado:"_s, ReportTotal::Kind::Sum, u"total_liberado"_s, MoneyMask},
                 {u"Tot.P.Venda:"_s, ReportTotal::Kind::Sum, u"total_dif_pvenda"_s, MoneyMask},
                 {u"Tot.Dif.M. Preço:"_s, ReportTotal::Kind::Sum, u"total_dif_menorpreco"_s, MoneyMask}};
    // The period is read from the date fields now, not from the dataset, so it agrees with the
    // rows only because btnImprimirClick has just searched.
    setUsualParams(rv, d1, d2);
    return rv;
}

// The printout follows the period on the screen: it searches first.
void TfrmAnaliseLiberacaoPreco::btnImprimirClick()
{
    btnPesquisarClick();
    // rv keeps only the address of rows, so both are locals here and live until the preview
    // returns. Building the rows inside report() would leave a dangling pointer.
    GraphicReport rv = report();
    const QueryRows rows(*qryLiberacao);
    rv.rows = &rows;
    rv.preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmAnaliseLiberacaoPreco)
