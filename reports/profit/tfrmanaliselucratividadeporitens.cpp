#include "reports/profit/tfrmanaliselucratividadeporitens.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "reports/profit/profitkit.h"
#include "reports/sales/saleskit.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// One row per line of the billed orders counted in statistics, by description
// and product: the averages per product are summed from them in this order.
constexpr auto kLines = R"sql(
select straight_join pr.codprod, pr.descricao, i.punit, i.qt, i.vlliq, i.vllucro, i.perlucro, i.vllucroreal,
       i.perlucroreal
from pedido p force index (ix_pedido_estatistica_fatura)
join pedidoitens i force index (ix_pedidoitens_lucro) on i.numped = p.numped
join cadprod pr force index (ix_cadprod_classe) on pr.codprod = i.codprod
where p.Estatistica = 'S' and p.dtfatura between :d1 and :d2
order by pr.descricao, pr.codprod, i.coditem
)sql";

const QString MoneyMask = u"##,##0.00"_s;
const QString PercentMask = u"##,##0.000 %"_s;

} // namespace

TfrmAnaliseLucratividadePorItens::TfrmAnaliseLucratividadePorItens(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Análise de Lucratividade por Itens"_s);
    qryProdutos = dataset(u"qryProdutos"_s);
    qryProdutos->setShowsNoRows(QStringLiteral("uma listagem, sem a chave de cada linha"));
    qryMedProd = dataset(u"qryMedProd"_s);
    qryMedProd->setShowsNoRows(QStringLiteral("médias calculadas das linhas de outro conjunto"));
    setAverageFormats(qryProdutos, {});
    setAverageFormats(qryMedProd, u"##,##0.00"_s);

    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    std::tie(edtDt1, edtDt2) =
        addPeriod(u"edtDt1"_s, u"edtDt2"_s, PeriodDefault::Today, u"Informe o período para pesquisa:"_s);
    headerLayout()->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    bodyLayout()->insertWidget(0, PageControl1, 1);
    QWidget *itens = addPage(PageControl1, "tsItens", u"Relação de Itens"_s);
    grdProdutos = new DBGrid(itens);
    grdProdutos->setObjectName(u"grdProdutos"_s);
    grdProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdProdutos->setDataset(qryProdutos,
                            {gridColumn(u"codprod"_s, u"Código"_s, 60), gridColumn(u"descricao"_s, u"Descrição"_s, 240),
                             gridColumn(u"punit"_s, u"Preço Venda"_s, 90, MoneyMask), gridColumn(u"qt"_s, u"Qtde"_s, 70),
                             gridColumn(u"vlliq"_s, u"Valor Total"_s, 90, MoneyMask),
                             gridColumn(u"vllucro"_s, u"Valor do Lucro"_s, 95, MoneyMask),
                             gridColumn(u"perlucro"_s, u"% Lucro"_s, 90, PercentMask),
                             gridColumn(u"vllucroreal"_s, u"Vl Lucro Real"_s, 90, MoneyMask),
                             gridColumn(u"perlucroreal"_s, u"% Lucro Real"_s, 90, PercentMask)});
    (new QVBoxLayout(itens))->addWidget(grdProdutos);
    grdMedProd = productAveragesGrid(addPage(PageControl1, "tsMedias", u"Média de Lucro por Produto"_s),
                                     qryMedProd);
    setClientSize(1000, 540);

    // The averages per product come from the lines as they are read, in
    // the statement's order (a product's lines together, by description),
    // whatever order the line grid shows them in: a month's lines are not
    // read a second time.
    qryProdutos->OnRowsRead = [this](const QSqlRecord &columns, const std::vector<QVariantList> &lines) {
        ProductAverages averages = productAveragesOf(columns, lines);
        qryMedProd->OpenRows(averages.columns, std::move(averages.rows));
    };

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    PageControl1->setCurrentIndex(0);
    openWithSearch(btnPesquisar);
}

void TfrmAnaliseLucratividadePorItens::btnPesquisarClick()
{
    // Closed before the dates are read: a date that is none stops the search
    // with the lists left empty.
    qryProdutos->Close();
    qryMedProd->Close();
    const QVariantMap period{{u"d1"_s, edtDt1->date()}, {u"d2"_s, edtDt2->date()}};
    reopen(qryProdutos, QString::fromUtf8(kLines), period);
}

TARVELO_REGISTER_WINDOW(TfrmAnaliseLucratividadePorItens)
