/*
 * Sets up the window for the bill of a finished product entirely through the settings handed to
 * BillWindow. Three queries feed it: one finds products, one finds components and one lists the
 * chosen product's bill. The first two read cadprod and tell their rows apart by the materiaprima
 * mark. Aliases such as codigo and unidade give the columns the same names from one query to the
 * next.
 */
#include "stock/production/tfrmnovamontprodutos.h"

#include "app/windownames.h"

namespace {

constexpr auto kProducts = R"(
select codprod codigo, descricao
from cadprod
where materiaprima = 'N'
  and descricao like :texto
order by descricao)";

constexpr auto kComponents = R"(
select codprod codigo, descricao, und unidade
from cadprod
where materiaprima = 'I'
  and descricao like :texto
order by descricao)";

// Here codprod is the product being made and codprodi the one it takes. chave is the key of the
// bill line itself, not the component's code. The inner join leaves out a line whose component has
// no cadprod row.
constexpr auto kBill = R"(
select componente.codprod codigo, componente.descricao, cadmaterial.qt, componente.und unidade,
       cadmaterial.codmaterial chave
from cadmaterial
join cadprod componente on componente.codprod = cadmaterial.codprodi
where cadmaterial.codprod = :produto
order by componente.descricao)";

} // namespace

TfrmNovaMontProdutos::TfrmNovaMontProdutos(QWidget *owner)
    : BillWindow(owner, {.objectName = "frmNovaMontProdutos",
                          .caption = QStringLiteral("Montagem de Produtos - NOVO"),
                          .level = production::Level::Finished,
                          .model = production::Model::New,
                          .productPrompt = QStringLiteral("Digite a descrição do Produto Final desejado:"),
                          .productsSql = QString::fromLatin1(kProducts),
                          .productUnit = false,
                          .componentPrompt = QStringLiteral("Digite a descrição do produto inacabado a ser usado:"),
                          .componentsSql = QString::fromLatin1(kComponents),
                          .billSql = QString::fromLatin1(kBill),
                          .billCaption = QStringLiteral("Produtos inacabados a serem usados"),
                          .billDescriptionTitle = QStringLiteral("Descricao"),
                          .listsAtOpening = true,
                          .productsAtOpening = true,
                          .anyKeyPicks = false,
                          .tabReadsBill = false,
                          .clock = false,
                          .productPanelCommands = {QStringLiteral("CadProduto")}})
{
}

TARVELO_REGISTER_WINDOW(TfrmNovaMontProdutos)
