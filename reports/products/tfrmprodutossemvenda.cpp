/*
 * Lists the products in stock whose last sale is at least the typed number of days old, with three
 * figures above the grid, and prints both. btnPesquisarClick loads qryProdSem, adds up its rows
 * here in the program and puts the results in qryProdSemTot, from which the labels are filled. The
 * printout takes its figures from those labels and from the row count, not from sums of its own.
 * So report() has to follow a search, as it does in btnImprimirClick.
 */
#include "reports/products/tfrmprodutossemvenda.h"

#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "reports/sales/saleskit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Only products sold at least once in a billed order counted in statistics;
// the day of the last sale is the product's own stamp. Whether a product was
// sold is looked up product by product, stopping at its first such line,
// through indexes of the lines by product and of the orders by number, as a
// semi-join the server runs inside its reading of the products (a subquery
// run once per product cost a third more): left to itself the server gathers
// every billed line first (11 s on a shop of 100,000 products and 1,000,000
// orders).
constexpr auto kProducts = R"sql(
select pr.codprod, pr.descricao, datediff(current_date, pr.dtultvenda) dias_ult_vendas, pr.dtultvenda, pr.qtestoque,
       pr.qtestoque * pr.pcusto vlcusto
from cadprod pr
where pr.qtestoque <> 0 and pr.dtultvenda <= adddate(current_date, -:dias)
  and pr.codprod in (select i.codprod
                     from pedidoitens i force index (ix_pedidoitens_produto_pedido)
                     join pedido p force index (ix_pedido_faturado) on p.numped = i.numped
                     where p.dtfatura is not null and p.Estatistica = 'S')
order by dias_ult_vendas desc, pr.descricao, pr.codprod
)sql";

// One mask for the grid, the value label and the printed column, so that a cost reads the same in
// all three.
const QString MoneyMask = u"##,##0.00"_s;

} // namespace

TfrmProdutosSemVenda::TfrmProdutosSemVenda(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Relação de Produtos Sem Vendas"_s);
    qryProdSem = dataset(u"qryProdSem"_s);
    // The last argument is the alias cadprod has in kProducts; the two have to change together.
    qryProdSem->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"),
                             QStringLiteral("pr"));
    // Has no SQL of its own: openFigures fills it after each search with the values worked out in
    // btnPesquisarClick.
    qryProdSemTot = dataset(u"qryProdSemTot"_s);
    qryProdSemTot->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    qryProdSem->setDisplayFormat(u"vlcusto"_s, MoneyMask);

    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    addLabel(u"Pesquisar Produtos sem vendas a mais de:"_s);
    // The same 30 comes back when the field is left empty, in edtDiasExit and in
    // btnPesquisarClick; a new default has to change in all three places.
    edtDias = new QLineEdit(u"30"_s, Panel1);
    edtDias->setObjectName(u"edtDias"_s);
    decimalField(edtDias, TypedNumber::count());
    edtDias->setMaximumWidth(60);
    headerLayout()->addWidget(edtDias);
    addLabel(u"dias."_s);
    headerLayout()->addStretch(1);

    auto *figures = new QHBoxLayout;
    // Adds a caption and a label tied to one field of qryProdSemTot. The field names passed below
    // have to be those btnPesquisarClick gives to openFigures. Capturing by reference is enough,
    // since the lambda is used only while the constructor runs.
    const auto figure = [&](const QString &caption, const char *name, const QString &field, const QString &mask) {
        figures->addWidget(new QLabel(caption, Panel2));
        QLabel *label = totalLabel(Panel2, name, qryProdSemTot, field, mask);
        figures->addWidget(label);
        figures->addSpacing(20);
        return label;
    };
    lblQuantidade = figure(u"Quantidade de Itens:"_s, "lblQuantidade", u"quantidade"_s, u"0"_s);
    lblMedia = figure(u"Média de Dias Sem Venda:"_s, "lblMedia", u"media_dias_ult_vendas"_s, u"0"_s);
    lblValor = figure(u"Valor de Custo do Estoque:"_s, "lblValor", u"valor"_s, MoneyMask);
    figures->addStretch(1);
    // Position 0 puts the figures ahead of whatever else the body holds.
    bodyLayout()->insertLayout(0, figures);
    DBGrid1 = addGrid(u"DBGrid1"_s, qryProdSem,
                      {gridColumn(u"codprod"_s, u"Código"_s, 70), gridColumn(u"descricao"_s, u"Descrição"_s, 300),
                       gridColumn(u"dias_ult_vendas"_s, u"Dias Ultima Venda"_s, 120),
                       gridColumn(u"dtultvenda"_s, u"Última Venda"_s, 100),
                       gridColumn(u"vlcusto"_s, u"Vl. Custo"_s, 100, MoneyMask),
                       gridColumn(u"qtestoque"_s, u"Estoque"_s, 80)});
    setClientSize(860, 540);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    (new FieldSteps(this))->onExit(edtDias, [this] { edtDiasExit(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
}

// Leaving the field searches, so the list follows the days typed without a click on the button.
void TfrmProdutosSemVenda::edtDiasExit()
{
    if (edtDias->text().trimmed().isEmpty())
        edtDias->setText(u"30"_s);
    btnPesquisarClick();
}

void TfrmProdutosSemVenda::btnPesquisarClick()
{
    // Repeated from edtDiasExit because the button and the printout can come here without passing
    // through it.
    if (edtDias->text().trimmed().isEmpty())
        edtDias->setText(u"30"_s);
    // Without a valid whole number the search stops before touching either dataset: the list and
    // the figures stay as they were.
    const std::optional<qint64> days = typedWholeOrTell(edtDias);
    if (!days)
        return;
    // The limit day itself counts: with 30 days on 31 March the query asks for a last sale up to 1
    // March, exactly 30 days before. A product with no last sale date is left out, since a
    // comparison with null is not true.
    reopen(qryProdSem, QString::fromUtf8(kProducts), {{u"dias"_s, *days}});
    // The figures of the products listed, each once.
    const QueryRows rows(*qryProdSem);
    // Summed over the rows already read, which spares a second run of a costly query. Products
    // with 30, 45 and 90 days give a mean of 165 / 3 = 55. Negative stock is listed too and lowers
    // the value: costs of 100.00, 250.50 and -20.00 give 330.50.
    double daysSum = 0, value = 0;
    for (int row = 0; row < rows.count(); ++row) {
        daysSum += rows.value(row, u"dias_ult_vendas"_s).toDouble();
        value += rows.value(row, u"vlcusto"_s).toDouble();
    }
    const int n = rows.count();
    // An empty list has a count of 0 but a null mean and value; this also avoids dividing 0 by 0.
    openFigures(qryProdSemTot, {{u"quantidade"_s, n},
                                {u"media_dias_ult_vendas"_s, n > 0 ? QVariant(daysSum / n) : QVariant()},
                                {u"valor"_s, n > 0 ? QVariant(value) : QVariant()}});
}

// Lays out the page and fills its parameters, but leaves the rows to the caller. The totals are
// texts that read parameters, so the paper shows the very figures on the screen.
GraphicReport TfrmProdutosSemVenda::report() const
{
    GraphicReport rv;
    rv.title = u"Relatório Produtos Sem Vendas"_s;
    rv.headerCentre = {ReportText(u"'Produtos sem vendas a mais de: '+Param.D1+' dias.'"_s)};
    rv.headerRight = {u"'Página '+Report.CurrentPage+' de '+Report.TotalPages"_s};
    rv.columns = {{u"Código"_s, u"codprod"_s, {}, Qt::AlignLeft, 8},
                  {u"Produto"_s, u"descricao"_s, {}, Qt::AlignLeft, 40},
                  {u"Qt. Dias"_s, u"dias_ult_vendas"_s, {}, Qt::AlignRight, 8},
                  {u"Dt. Ult. Venda"_s, u"dtultvenda"_s, u"dd/MM/yyyy"_s, Qt::AlignRight, 12},
                  {u"Estoque"_s, u"qtestoque"_s, {}, Qt::AlignRight, 10},
                  {u"Vl. Custo"_s, u"vlcusto"_s, MoneyMask, Qt::AlignRight, 12}};
    rv.totals = {{u"Quantidade de Itens:"_s, ReportTotal::Kind::Text, {}, {}, u"Param.D2"_s},
                 {u"Valor de Custo do Estoque:"_s, ReportTotal::Kind::Text, {}, {}, u"Param.Valor"_s},
                 {u"Média de Dias Sem Venda:"_s, ReportTotal::Kind::Text, {}, {}, u"Param.Media"_s}};
    // D1 carries the days typed and D2 the number of products; neither is a date here.
    rv.setParam(u"D1"_s, edtDias->text());
    rv.setParam(u"D2"_s, QString::number(qryProdSem->Active() ? qryProdSem->RecordCount() : 0));
    rv.setParam(u"Valor"_s, lblValor->text());
    rv.setParam(u"Media"_s, lblMedia->text());
    return rv;
}

void TfrmProdutosSemVenda::btnImprimirClick()
{
    btnPesquisarClick();
    // The search may have stopped at the typed days with no list loaded before; there is then
    // nothing to print.
    if (!qryProdSem->Active())
        return;
    if (qryProdSem->IsEmpty()) {
        MessageBox(this, {.text = u"Não há vendas nesse período."_s, .title = titles::Atencao, .icon = Icon::Warning,
                          .buttons = Button::Ok});
        return;
    }
    // rv keeps only the address of rows, so rows has to live until the preview returns.
    GraphicReport rv = report();
    const QueryRows rows(*qryProdSem);
    rv.rows = &rows;
    rv.preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmProdutosSemVenda)
