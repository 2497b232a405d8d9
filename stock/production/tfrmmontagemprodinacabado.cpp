/*
 * Configures BillWindow for the old model's unfinished products, whose bills list raw materials.
 * kProducts and kComponents feed the two searches through :texto, and kBill reads the lines of the
 * product given as :produto. The aliases codigo, descricao, unidade, qt and chave give the queries
 * the same column names as those of the other bill windows.
 */
#include "stock/production/tfrmmontagemprodinacabado.h"

#include "app/windownames.h"

namespace {

constexpr auto kProducts = R"(
select codprodi codigo, descricao, unidade
from cadprodinacabado
where descricao like :texto
order by descricao)";

// Raw materials have a table of their own here, so no filter on the kind of product is needed.
constexpr auto kComponents = R"(
select codmateria codigo, descricao, unidade
from cadmateriaprima
where descricao like :texto
order by descricao)";

// chave is the key of the bill line, not of the material: one material entered twice gives two
// rows with the same codigo and different chave. A line whose material is not in cadmateriaprima
// is dropped by the join.
constexpr auto kBill = R"(
select cadmateriaprima.codmateria codigo, cadmateriaprima.descricao, cadmaterialprodi.qt,
       cadmateriaprima.unidade, cadmaterialprodi.codmaterialprodi chave
from cadmaterialprodi
join cadmateriaprima on cadmateriaprima.codmateria = cadmaterialprodi.codmateriaprima
where cadmaterialprodi.codprodi = :produto
order by cadmateriaprima.descricao)";

} // namespace

// Both searches start unread: listsAtOpening and productsAtOpening are false. productUnit is true
// because kProducts returns unidade.
TfrmMontagemProdInacabado::TfrmMontagemProdInacabado(QWidget *owner)
    : BillWindow(owner, {.objectName = "frmMontagemProdInacabado",
                          .caption = QStringLiteral("Montagem do Produto Inacabado"),
                          .level = production::Level::Unfinished,
                          .model = production::Model::Old,
                          .productPrompt = QStringLiteral("Digite a descrição do produto desejado:"),
                          .productsSql = QString::fromLatin1(kProducts),
                          .productUnit = true,
                          .componentPrompt = QStringLiteral("Digite a descrição da matéria prima a ser usada:"),
                          .componentsSql = QString::fromLatin1(kComponents),
                          .billSql = QString::fromLatin1(kBill),
                          .billCaption = QStringLiteral("Matéria-Prima Usada"),
                          .billDescriptionTitle = QStringLiteral("Descrição"),
                          .listsAtOpening = false,
                          .productsAtOpening = false,
                          .anyKeyPicks = true,
                          .tabReadsBill = true,
                          .clock = true,
                          .productPanelCommands = {QStringLiteral("CadMateriaPrima"), QStringLiteral("CadProdInacabado")}})
{
}

TARVELO_REGISTER_WINDOW(TfrmMontagemProdInacabado)
