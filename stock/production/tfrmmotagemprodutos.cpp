/*
 * Configures BillWindow for the old model's finished products, whose bills list unfinished ones.
 * The products come from cadprod, the components from cadprodinacabado, and the lines that tie
 * them from cadmaterial. BillWindow holds the behaviour; this class supplies the queries, texts
 * and options.
 */
#include "stock/production/tfrmmotagemprodutos.h"

#include "app/windownames.h"

namespace {

// Only rows with materiaprima equal to 'N' are listed, so a null there leaves a product out. No
// unit is selected, which goes with productUnit = false below.
constexpr auto kProducts = R"(
select codprod codigo, descricao
from cadprod
where materiaprima = 'N'
  and descricao like :texto
order by descricao)";

constexpr auto kComponents = R"(
select codprodi codigo, descricao, unidade
from cadprodinacabado
where descricao like :texto
order by descricao)";

// Reads cadmaterial, the level above cadmaterialprodi: codprod is the finished product and
// codprodi the unfinished one it takes. chave identifies the line itself, so repeated components
// remain apart.
constexpr auto kBill = R"(
select cadprodinacabado.codprodi codigo, cadprodinacabado.descricao, cadmaterial.qt,
       cadprodinacabado.unidade, cadmaterial.codmaterial chave
from cadmaterial
join cadprodinacabado on cadprodinacabado.codprodi = cadmaterial.codprodi
where cadmaterial.codprod = :produto
order by cadprodinacabado.descricao)";

} // namespace

// The level has to agree with the tables in the queries: Finished goes with cadmaterial. The
// product list is read at opening, although listsAtOpening is false.
TfrmMotagemProdutos::TfrmMotagemProdutos(QWidget *owner)
    : BillWindow(owner, {.objectName = "frmMotagemProdutos",
                          .caption = QStringLiteral("Montagem de Produtos"),
                          .level = production::Level::Finished,
                          .model = production::Model::Old,
                          .productPrompt = QStringLiteral("Digite a descrição do produto desejado:"),
                          .productsSql = QString::fromLatin1(kProducts),
                          .productUnit = false,
                          .componentPrompt = QStringLiteral("Digite a descrição do produto inacabado a ser usado:"),
                          .componentsSql = QString::fromLatin1(kComponents),
                          .billSql = QString::fromLatin1(kBill),
                          .billCaption = QStringLiteral("Produtos inacabados a serem usados"),
                          .billDescriptionTitle = QStringLiteral("Descricao"),
                          .listsAtOpening = false,
                          .productsAtOpening = true,
                          .anyKeyPicks = false,
                          .tabReadsBill = true,
                          .clock = true,
                          .productPanelCommands = {QStringLiteral("CadProdInacabado"), QStringLiteral("CadProduto")}})
{
}

TARVELO_REGISTER_WINDOW(TfrmMotagemProdutos)
