/*
 * Configures LotMaterialsWindow for an order still to be started: starts is true, and the query
 * sums what the lot's sales orders ask of each product and reads its section.
 */
#include "stock/production/tfrmrelitensmateria.h"

#include "app/windownames.h"

namespace {

// Only products for resale with a section are listed to be made.
constexpr auto kItems = R"(
select cadprod.codprod, cadprod.descricao, sum(pedidoitens.qt) qt, cadsecao.secao
from cadprod
join pedidoitens on pedidoitens.codprod = cadprod.codprod
join pedidosalvo pedido on pedido.numped = pedidoitens.numped
join cadsecao on cadsecao.codsecao = cadprod.codsecao
where cadprod.revenda = 'S'
  and pedidoitens.lote = :lote
group by cadprod.codprod, cadprod.descricao, cadsecao.secao
order by cadprod.descricao)";

} // namespace

// kItems gives one row for a product that several of the lot's orders ask for: 3 on one order and
// 5 on another come out as qt 8. The section is in the grouping as well because it is selected
// beside the sum.
TfrmRelItensMateria::TfrmRelItensMateria(QWidget *owner)
    : LotMaterialsWindow(
          owner,
          {.objectName = "frmRelItensMateria",
           .caption = QStringLiteral("Relação de Itens e Matéria Prima a \"OS\""),
           .button = QStringLiteral("Gerar e Imprimir \"OS\""),
           .starts = true,
           .itemsSql = QString::fromLatin1(kItems),
           .itemsTitle = QStringLiteral("ITENS A SEREM FABRICADOS DO CARREGAMENTO:"),
           .itemsQuantityTitle = 85,
           .unfinishedTitle = QStringLiteral("PRODUTOS INACABADOS A SEREM FABRICADOS NO CARREGAMENTO: "),
           .rawTitle = QStringLiteral("MATERIA-PRIMA A SER UTILIZADA NO CARREGAMENTO: ")})
{
}

TARVELO_REGISTER_WINDOW(TfrmRelItensMateria)
