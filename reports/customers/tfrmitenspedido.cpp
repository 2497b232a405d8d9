/*
 * Shows the lines of one order in a grid, with their count and sum beneath. The constructor binds
 * the grid to one dataset and both totals to another, then runs prepare with an empty order so
 * that the window has a result from the start. A caller hands the wanted order over through
 * prepare, which refills both datasets.
 */
#include "reports/customers/tfrmitenspedido.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "reports/customers/customerkit.h"

#include <QLabel>
#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// A line whose product is no longer registered is neither listed nor counted.
constexpr auto kLines = R"sql(
select i.codprod, pr.descricao, i.qt, i.punit, i.vlliq
from pedidoitens i
join pedido p on p.numped = i.numped
join cadprod pr on pr.codprod = i.codprod
join cadcliente c on c.codcli = p.codcli
where i.numped = :numped and p.dtfatura is not null and p.Estatistica = 'S'
order by pr.descricao, i.codprod
)sql";

} // namespace

TfrmItensPedido::TfrmItensPedido(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Itens do Pedido"_s);
    qryItens = dataset(u"qryItens"_s);
    qryItens->setShowsNoRows(QStringLiteral("uma listagem, sem a chave de cada linha"));
    qryTotal = dataset(u"qryTotal"_s);
    qryTotal->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    headerLayout()->addStretch(1);
    DBGrid1 = addGrid(u"DBGrid1"_s, qryItens,
                      {gridColumn(u"codprod"_s, u"Código"_s, 80), gridColumn(u"descricao"_s, u"Descrição"_s, 280),
                       gridColumn(u"qt"_s, u"Qtde"_s, 70),
                       gridColumn(u"punit"_s, u"P.Unit"_s, 90, customers::MoneyMask),
                       gridColumn(u"vlliq"_s, u"Total"_s, 100, customers::MoneyMask)});
    // The two labels read the columns qtde and total, so what prepare opens in qryTotal must carry
    // those names.
    lblQuantidade = addTotal(u"Quantidade:"_s, u"lblQuantidade"_s, qryTotal, u"qtde"_s, u"00"_s);
    lblTotal = addTotal(u"Total:"_s, u"lblTotal"_s, qryTotal, u"total"_s, customers::MoneyMask);
    footerLayout()->addStretch(1);
    setClientSize(680, 480);
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    prepare({});
}

void TfrmItensPedido::prepare(const HistoryOrder &order)
{
    // The order number alone is not enough: one without a billing date, or whose Estatistica is
    // not 'S', gives an empty list.
    reopen(qryItens, QString::fromUtf8(kLines), {{u"numped"_s, order.numped}});
    // Comes after the reopening, because the figures are worked from qryItens as it then stands.
    customers::openListFigures(qryTotal, *qryItens, u"vlliq"_s);
}

TARVELO_REGISTER_WINDOW(TfrmItensPedido)
