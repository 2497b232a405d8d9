/*
 * Builds the SQL that compares quota with qtestoque in cadprod, and the window that lists, totals
 * and prints the result. A radio index becomes a Filter, which picks the extra condition placed in
 * both statements, so the list and its totals cover the same products. search() reads the
 * description box and the filter, then reopens qryLista and qryTotal with one set of values.
 * Printing lays the rows already in qryLista out as a report, without a new search. The aliases in
 * the list statement tie the SQL to the grid, the footer and the report columns, so renaming one
 * means changing them all.
 */
#include "stock/extract/tfrmrelacaoconferenciaestoque.h"

#include "app/charcase.h"
#include "app/windownames.h"
#include "platform/print/graphicreport.h"
#include "platform/print/printdata.h"
#include "platform/radiogroup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace conference {

namespace {

// %1 the filter's condition.
constexpr auto kList = R"(
select codprod, descricao, quota, qtestoque, quota - qtestoque regulador, cadprod.custocont,
       (quota - qtestoque) * custocont vl_regulador
from cadprod
where cadprod.descricao like :texto%1
order by cadprod.descricao)";

// Keeps the same where clause as the list, or the footer would total other rows than the grid
// shows. With quota 10, qtestoque 7 and custocont 2.50 a product adds 7.50; with 7 and 10 it takes
// 7.50 away, so the two directions offset each other in the sum. The ifnull gives 0 when no
// product matches, where sum alone gives null.
constexpr auto kTotals = R"(
select count(*) qtde, ifnull(sum((quota - qtestoque) * custocont), 0) vl_regulador
from cadprod
where cadprod.descricao like :texto%1)";

// The text goes straight after :texto, so its leading line break also ends the parameter's name. A
// null in quota or qtestoque satisfies neither comparison: such a product is listed under All
// alone.
QString condition(Filter filter)
{
    switch (filter) {
    case Filter::WithDifference:
        return QStringLiteral("\n  and quota <> qtestoque");
    case Filter::WithoutDifference:
        return QStringLiteral("\n  and quota = qtestoque");
    case Filter::All:
        break;
    }
    return {};
}

} // namespace

QString listSql(Filter filter)
{
    // For All the placeholder is replaced by nothing and the where clause ends at the description.
    return QString::fromLatin1(kList).arg(condition(filter));
}

QString totalsSql(Filter filter)
{
    return QString::fromLatin1(kTotals).arg(condition(filter));
}

// Worded apart from the radio captions because it stands alone on paper, under the report's title.
// All leaves the switch and takes the last return.
QString filterTitle(Filter filter)
{
    switch (filter) {
    case Filter::WithDifference:
        return QStringLiteral("Todos com diferença");
    case Filter::WithoutDifference:
        return QStringLiteral("Todos sem diferença");
    case Filter::All:
        break;
    }
    return QStringLiteral("Todos");
}

} // namespace conference

// The datasets are made first because the grid and the footer totals are bound to them, and the
// signals are connected before the opening search is asked for.
TfrmRelacaoConferenciaEstoque::TfrmRelacaoConferenciaEstoque(QWidget *owner) : ReportWindow(owner)
{
    setObjectName(QStringLiteral("frmRelacaoConferenciaEstoque"));
    setWindowTitle(QStringLiteral("Relação de Conferencia de Estoque"));
    setClientSize(900, 540);
    qryLista = dataset(QStringLiteral("qryLista"));
    qryLista->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    qryTotal = dataset(QStringLiteral("qryTotal"));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    btnImprimir = addButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    // Every change searches at once; the button stays hidden for the base's opening search.
    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
    btnPesquisar->hide();
    addLabel(QStringLiteral("Digite a desrição do produto:"));
    edtDescricao = new QLineEdit(Panel1);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMinimumWidth(260);
    setCharCase(edtDescricao, CharCase::Upper);
    headerLayout()->addWidget(edtDescricao);
    // The captions follow the order of conference::Filter, since filter() casts the index: 0 is
    // All, 1 WithDifference, 2 WithoutDifference. Reordering one side alone would run the wrong
    // condition.
    rgFiltro = new platform::RadioGroup(
        "rgFiltro", QStringLiteral("Filtro"),
        {QStringLiteral("Todos"), QStringLiteral("Com Diferença"), QStringLiteral("Sem Diferença")}, 3, Panel1);
    rgFiltro->setItemIndex(0);
    headerLayout()->addWidget(rgFiltro);
    headerLayout()->addStretch(1);
    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryLista,
                      {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 70),
                       gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 300),
                       gridColumn(QStringLiteral("quota"), QStringLiteral("Qt Reservado"), 90),
                       gridColumn(QStringLiteral("qtestoque"), QStringLiteral("Qtde"), 80),
                       gridColumn(QStringLiteral("regulador"), QStringLiteral("Qt Regulador"), 90),
                       gridColumn(QStringLiteral("custocont"), QStringLiteral("Valor "), 90, QStringLiteral("##,##0.00")),
                       gridColumn(QStringLiteral("vl_regulador"), QStringLiteral("Total"), 100,
                                  QStringLiteral("##,##0.00"))});
    // Both footer figures come from qryTotal, so they are computed by the database and not by
    // walking the grid's rows.
    lblQuantidade = addTotal(QStringLiteral("Quantidade:"), QStringLiteral("lblQuantidade"), qryTotal,
                             QStringLiteral("qtde"), QStringLiteral("00"));
    lblTotal = addTotal(QStringLiteral("Total:"), QStringLiteral("lblTotal"), qryTotal, QStringLiteral("vl_regulador"),
                        QStringLiteral("##,##0.00"));
    footerLayout()->addStretch(1);

    onClick(btnPesquisar, [this] { search(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    // Each change of the text runs both statements: typing three letters one by one makes three
    // searches.
    connect(edtDescricao, &QLineEdit::textChanged, this, [this] { platform::guarded([this] { search(); }); });
    connect(rgFiltro, &platform::RadioGroup::itemClicked, this, [this] { platform::guarded([this] { search(); }); });
    // Stays last: the opening search goes through btnPesquisar, so its handler, the edit box and
    // the radio group must already be in place.
    openWithSearch(btnPesquisar);
}

conference::Filter TfrmRelacaoConferenciaEstoque::filter() const
{
    // An index of -1, no button chosen, is raised to 0 and so reads as All.
    return static_cast<conference::Filter>(std::max(rgFiltro->itemIndex(), 0));
}

void TfrmRelacaoConferenciaEstoque::search()
{
    // One map serves both statements, as each names :texto and nothing else.
    const QVariantMap values{{QStringLiteral("texto"), platform::likePrefix(edtDescricao->text())}};
    reopen(qryLista, conference::listSql(filter()), values);
    reopen(qryTotal, conference::totalsSql(filter()), values);
}

// Describes the layout only; the rows are attached by btnImprimirClick. The field names must be
// those selected by the list statement.
platform::GraphicReport TfrmRelacaoConferenciaEstoque::report() const
{
    platform::GraphicReport rv;
    rv.title = QStringLiteral("Relação de Conferência de Estoque");
    rv.headerCentre = {platform::ReportText(conference::filterTitle(filter()), true)};
    rv.headerRight = {platform::ReportText(QStringLiteral("'Página '+Report.CurrentPage+' de '+Report.TotalPages")),
                      platform::ReportText(QStringLiteral("'Impresso em: '+Report.DateShort+' '+Report.TimeShort"))};
    rv.columns = {{QStringLiteral("Código"), QStringLiteral("codprod"), {}, Qt::AlignLeft, 7},
                  {QStringLiteral("Descrição"), QStringLiteral("descricao"), {}, Qt::AlignLeft, 34},
                  {QStringLiteral("Qt Reservado"), QStringLiteral("quota"), QStringLiteral("0.###"), Qt::AlignRight, 10},
                  {QStringLiteral("Qtde"), QStringLiteral("qtestoque"), QStringLiteral("0.###"), Qt::AlignRight, 9},
                  {QStringLiteral("Qt Regulador"), QStringLiteral("regulador"), QStringLiteral("0.###"), Qt::AlignRight,
                   10},
                  {QStringLiteral("Valor"), QStringLiteral("custocont"), QStringLiteral("##,##0.00"), Qt::AlignRight, 10},
                  {QStringLiteral("Total"), QStringLiteral("vl_regulador"), QStringLiteral("##,##0.00"), Qt::AlignRight,
                   11}};
    // The report counts and sums the rows it is given instead of taking the figures from qryTotal.
    rv.totals = {{QStringLiteral("Quantidade:"), platform::ReportTotal::Kind::Count, {}, QStringLiteral("00")},
                 {QStringLiteral("Total:"), platform::ReportTotal::Kind::Sum, QStringLiteral("vl_regulador"),
                  QStringLiteral("##,##0.00")}};
    rv.setParam(QStringLiteral("tipo"), conference::filterTitle(filter()));
    return rv;
}

void TfrmRelacaoConferenciaEstoque::btnImprimirClick()
{
    platform::GraphicReport rv = report();
    platform::QueryRows rows(*qryLista);
    // The report keeps only a pointer to the rows, so this local must live until preview()
    // returns.
    rv.rows = &rows;
    rv.preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelacaoConferenciaEstoque)
