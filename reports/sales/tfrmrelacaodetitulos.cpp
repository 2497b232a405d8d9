#include "reports/sales/tfrmrelacaodetitulos.h"

#include "app/windownames.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/numbers/datetime.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Not joined with the orders: every title of the city billed in the period,
// typed by hand or of an order kept out of the statistics alike. Customers
// without a city and those with an empty one are taken alike, so the city
// row of the analysis that has no name opens its titles too.
constexpr auto kTitles = R"sql(
select c.cidade, r.codcli, c.cliente, r.vlliq, r.moeda, datediff(r.dtvencimento, r.dtfaturamento) prazo,
       m.moeda nomemoeda, r.dtfaturamento, r.dtvencimento
from contasreceber r
join cadcliente c on c.codcli = r.codcli
join cadmoeda m on m.codmoeda = r.moeda
where r.dtfaturamento between :d1 and :d2 and ifnull(c.cidade, '') = ifnull(:cidade, '')
order by c.cidade, c.cliente, m.moeda, r.codrec
)sql";

} // namespace

TfrmRelacaoDeTitulos::TfrmRelacaoDeTitulos(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Relação de Títulos"_s);
    qryTitulos = dataset(u"qryTitulos"_s, QString::fromUtf8(kTitles));
    qryTitulos->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                             QStringLiteral("r"));
    btnSair = button("btnSair", u"Sair"_s, 6);
    lblCidade = new QLabel(Panel1);
    lblCidade->setObjectName(u"lblCidade"_s);
    QFont bold = lblCidade->font();
    bold.setBold(true);
    lblCidade->setFont(bold);
    lblCidade->setMinimumWidth(240);
    auto *header = new QHBoxLayout(Panel1);
    header->addWidget(btnSair);
    header->addWidget(new QLabel(u"Cidade:"_s, Panel1));
    header->addWidget(lblCidade);
    header->addStretch(1);

    DBGrid1 = new DBGrid(Panel2);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataset(qryTitulos, {gridColumn(u"cliente"_s, u"Cliente"_s, 260),
                                     gridColumn(u"vlliq"_s, u"Valor"_s, 100, u"##,##0.00"_s),
                                     gridColumn(u"prazo"_s, u"Prazo (dias)"_s, 90),
                                     gridColumn(u"nomemoeda"_s, u"Moeda"_s, 120),
                                     gridColumn(u"dtfaturamento"_s, u"Faturamento"_s, 90),
                                     gridColumn(u"dtvencimento"_s, u"Vencimento"_s, 90)});
    (new QVBoxLayout(Panel2))->addWidget(DBGrid1);
    setClientSize(840, 480);
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

void TfrmRelacaoDeTitulos::prepare(const CityTitles &city)
{
    lblCidade->setText(city.cidade.toString());
    qryTitulos->Close();
    qryTitulos->bind(u"d1"_s, StrToDate(city.dt1));
    qryTitulos->bind(u"d2"_s, StrToDate(city.dt2));
    qryTitulos->bind(u"cidade"_s, city.cidade);
    qryTitulos->Open();
}

TARVELO_REGISTER_WINDOW(TfrmRelacaoDeTitulos)
