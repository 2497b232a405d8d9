#include "reports/sales/tfrmabcprodutos.h"

#include "app/charcase.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/decimal.h"
#include "platform/radiogroup.h"
#include "reports/sales/saleskit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// The billed lines are summed per product first (from the totals the orders
// keep); the products found are read then by a hashed join (hashedJoin), the
// description prefix among them.
// `perc` comes with the measure ranked and becomes the row's share as the
// rows are read (shareOfRowsRead), over the rows that remain, so the shares
// of a ranking add up to 100. A window summing the ranking on the server
// would keep all its rows in a temporary table and sort them once more.
// %1: the products' sums, %2: the products' condition, %3: the measure
// ranked.
constexpr auto kRanking = R"sql(
select straight_join s.codprod, pr.descricao, s.qt `SUM(pedidoitens.qt)`, s.vl `SUM(pedidoitens.vlliq)`,
       s.%3 perc
from (%1) s
join cadprod pr ignore index (primary) on pr.codprod = s.codprod %2
order by s.%3 desc, s.codprod
)sql";

// Each row's measure, in column `column`, as its share in percent of the
// measure of all the rows. As the server would divide: a row without a
// measure, or a whole of nothing, gives no share. The sums kept carry six
// decimals, so the whole is summed in millionths, exactly, each read as the
// decimal figure it is.
void shareOfRowsRead(std::vector<QVariantList> &rows, int column)
{
    qint64 millionths = 0;
    for (const QVariantList &row : rows)
        millionths += platform::Decimal::countOf(row.at(column).toDouble(), 6,
                                                 platform::RoundingMode::HalfAwayFromZero);
    const double whole = double(millionths) / 1e6;
    for (QVariantList &row : rows) {
        QVariant &value = row[column];
        if (!value.isNull())
            value = whole == 0 ? QVariant() : QVariant(value.toDouble() * 100 / whole);
    }
}

const QString MoneyMask = u"##,##0.00"_s;

} // namespace

TfrmABCProdutos::TfrmABCProdutos(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"ABC de Produtos"_s);
    qryABC = dataset(u"qryABC"_s);
    qryABC->setShowsNoRows(QStringLiteral("uma listagem, sem a chave de cada linha"));
    qryTotal = dataset(u"qryTotal"_s);
    qryTotal->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    qryABC->setDisplayFormat(u"SUM(pedidoitens.qt)"_s, u"##,#0.0"_s);
    qryABC->setDisplayFormat(u"SUM(pedidoitens.vlliq)"_s, MoneyMask);
    qryABC->setDisplayFormat(u"perc"_s, u"##,##0.000 %"_s);
    qryABC->OnRowsRead = [](const QSqlRecord &columns, std::vector<QVariantList> &rows) {
        shareOfRowsRead(rows, columns.indexOf(u"perc"_s));
    };

    btnPesquisa = addButton(u"btnPesquisa"_s, u"Pesquisa"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    std::tie(dt1, dt2) = addPeriod(u"dt1"_s, u"dt2"_s, PeriodDefault::Last90Days, u"Digite o período"_s);
    headerLayout()->addStretch(1);

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"Digite a descrição do Produto desejado:"_s, Panel2));
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setMinimumWidth(240);
    setCharCase(Edit1, CharCase::Upper);
    filters->addWidget(Edit1);
    RadioGroup1 = new RadioGroup("RadioGroup1", u"Tipo do Relatório"_s,
                                  {u"Por Quantidade"_s, u"Por Valor"_s}, 2, Panel2);
    RadioGroup1->setItemIndex(0);
    filters->addWidget(RadioGroup1);
    filters->addStretch(1);
    bodyLayout()->insertLayout(0, filters);

    // Titled as the printout heads its columns.
    DBGrid1 = addGrid(u"DBGrid1"_s, qryABC,
                      {gridColumn(u"codprod"_s, u"Código"_s, 70), gridColumn(u"descricao"_s, u"Descrição"_s, 320),
                       gridColumn(u"SUM(pedidoitens.qt)"_s, u"Qtde"_s, 90),
                       gridColumn(u"SUM(pedidoitens.vlliq)"_s, u"Valor"_s, 110),
                       gridColumn(u"perc"_s, u"Perc."_s, 90)});
    lblQuantidade = addTotal(u"Quantidade:"_s, u"lblQuantidade"_s, qryTotal, u"SUM(pedidoitens.qt)"_s, {});
    lblTotal = addTotal(u"Total:"_s, u"lblTotal"_s, qryTotal, u"SUM(pedidoitens.vlliq)"_s, MoneyMask);
    footerLayout()->addStretch(1);
    setClientSize(900, 560);

    onClick(btnPesquisa, [this] { btnPesquisaClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { guarded([this] { btnPesquisaClick(); }); });
    connect(RadioGroup1, &RadioGroup::itemClicked, this, [this] { guarded([this] { btnPesquisaClick(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisa);
}

void TfrmABCProdutos::btnPesquisaClick()
{
    const ProductTotals totals =
        productTotals(SalesDate::Billing, SalesCounted::InStatistics, dt1->date(), dt2->date());
    QVariantMap values = totals.values;
    QString products;
    if (!Edit1->text().isEmpty()) {
        products = u"and pr.descricao like :descricao"_s;
        values.insert(u"descricao"_s, likePrefix(Edit1->text()));
    }
    const QString measure = RadioGroup1->itemIndex() == 1 ? u"vl"_s : u"qt"_s;
    reopen(qryABC, hashedJoin(QString::fromUtf8(kRanking).arg(totals.sql, products, measure)), values);
    // The totals are the sums of the rows just read.
    const bool any = !qryABC->IsEmpty();
    openFigures(qryTotal, {{u"SUM(pedidoitens.qt)"_s, any ? QVariant(columnSum(*qryABC, u"SUM(pedidoitens.qt)"_s)) : QVariant()},
                           {u"SUM(pedidoitens.vlliq)"_s,
                            any ? QVariant(columnSum(*qryABC, u"SUM(pedidoitens.vlliq)"_s)) : QVariant()}});
}

GraphicReport TfrmABCProdutos::report() const
{
    GraphicReport rv;
    rv.title = u"Relatório de ABC de Produtos"_s;
    AddUsualFurniture(rv);
    rv.headerLeft = {ReportText(u"'Tipo: '+Param.Tipo"_s)};
    rv.columns = {{u"Código"_s, u"codprod"_s, {}, Qt::AlignLeft, 8},
                  {u"Descrição"_s, u"descricao"_s, {}, Qt::AlignLeft, 40},
                  {u"Qtde"_s, u"SUM(pedidoitens.qt)"_s, u"##,#0.0"_s, Qt::AlignRight, 10},
                  {u"Perc."_s, u"perc"_s, u"##,##0.000 %"_s, Qt::AlignRight, 10},
                  {u"Valor"_s, u"SUM(pedidoitens.vlliq)"_s, MoneyMask, Qt::AlignRight, 12}};
    rv.totals = {{u"Quantidade:"_s, ReportTotal::Kind::Sum, u"SUM(pedidoitens.qt)"_s, u"##,#0.0"_s},
                 {u"Qt. Itens:"_s, ReportTotal::Kind::Count, {}, u"00"_s},
                 {u"Total:"_s, ReportTotal::Kind::Sum, u"SUM(pedidoitens.vlliq)"_s, MoneyMask}};
    setUsualParams(rv, dt1, dt2);
    rv.setParam(u"Tipo"_s, choiceText(RadioGroup1));
    return rv;
}

void TfrmABCProdutos::btnImprimirClick()
{
    // The rows as they are on the screen, without a new search.
    GraphicReport rv = report();
    const QueryRows rows(*qryABC);
    rv.rows = &rows;
    rv.preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmABCProdutos)
