/*
 * Configures LotMaterialsWindow to list a lot's needs without starting the order: starts is false,
 * and the query sums the quantities ordered in the lot for each product.
 */
#include "stock/production/tfrmrelmateriaisusados.h"

#include "app/windownames.h"

namespace {

// No section is read here, so a product for resale that has none is listed too. Quantities of 2
// and 4 on two orders of the lot give a single row with qt 6.
constexpr auto kItems = R"(
select cadprod.codprod, cadprod.descricao, sum(pedidoitens.qt) qt
from cadprod
join pedidoitens on pedidoitens.codprod = cadprod.codprod
join pedidosalvo pedido on pedido.numped = pedidoitens.numped
where cadprod.revenda = 'S'
  and pedidoitens.lote = :lote
group by cadprod.codprod, cadprod.descricao
order by cadprod.descricao)";

} // namespace

TfrmRelMateriaisUsados::TfrmRelMateriaisUsados(QWidget *owner)
    : LotMaterialsWindow(
          owner,
          {.objectName = "frmRelMateriaisUsados",
           .caption = QStringLiteral("Relação de Materiais Usados"),
           .button = QStringLiteral("Imprimir \"OS\""),
           .starts = false,
           .itemsSql = QString::fromLatin1(kItems),
           .itemsTitle = QStringLiteral("ITENS A SEREM FABRICADOS DO CARREGAMENTO: "),
           .itemsQuantityTitle = 80,
           .unfinishedTitle = QStringLiteral("PRODUTOS INACABADOS A SEREM FABRICADOS DO CARREGAMENTO: "),
           .rawTitle = QStringLiteral("MATERIA-PRIMA A SER UTILIZADA DO CARREGAMENTO: ")})
{
}

TARVELO_REGISTER_WINDOW(TfrmRelMateriaisUsados)
