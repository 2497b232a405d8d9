/*
 * Configures BillWindow for the new model's unfinished products. Product and raw material are both
 * rows of cadprod, told apart by materiaprima: 'I' for the products and 'S' for the components.
 * The bill lines come from cadmaterialprodi.
 */
#include "stock/production/tfrmnovamontprodinacabados.h"

#include "app/windownames.h"

namespace {

// und is renamed to unidade so that the column has the same name as in the old model's queries, as
// productUnit = true expects a unit.
constexpr auto kProducts = R"(
select codprod codigo, descricao, und unidade
from cadprod
where materiaprima = 'I'
  and descricao like :texto
order by descricao)";

constexpr auto kComponents = R"(
select codprod codigo, descricao, und unidade
from cadprod
where materiaprima = 'S'
  and descricao like :texto
order by descricao)";

// codprodi and codmateriaprima hold cadprod codes here, whereas the old model's window matches the
// same columns of cadmaterialprodi with its separate registers. Changing the table's meaning
// therefore affects both windows.
constexpr auto kBill = R"(
select materia.codprod codigo, materia.descricao, cadmaterialprodi.qt, materia.und unidade,
       cadmaterialprodi.codmaterialprodi chave
from cadmaterialprodi
join cadprod materia on materia.codprod = cadmaterialprodi.codmateriaprima
where cadmaterialprodi.codprodi = :produto
order by materia.descricao)";

} // namespace

// Differs from the old window in reading its lists at opening and in leaving anyKeyPicks,
// tabReadsBill and clock off. CadProduto is the single panel command, since one register holds
// both kinds of row.
TfrmNovaMontProdInacabados::TfrmNovaMontProdInacabados(QWidget *owner)
    : BillWindow(owner, {.objectName = "frmNovaMontProdInacabados",
                          .caption = QStringLiteral("Montagem do Produto Inacabados - NOVO"),
                          .level = production::Level::Unfinished,
                          .model = production::Model::New,
                          .productPrompt = QStringLiteral("Digite a descrição do produto desejado:"),
                          .productsSql = QString::fromLatin1(kProducts),
                          .productUnit = true,
                          .componentPrompt = QStringLiteral("Digite a descrição da matéria prima a ser usada:"),
                          .componentsSql = QString::fromLatin1(kComponents),
                          .billSql = QString::fromLatin1(kBill),
                          .billCaption = QStringLiteral("Matéria-Prima Usada"),
                          .billDescriptionTitle = QStringLiteral("Descrição"),
                          .listsAtOpening = true,
                          .productsAtOpening = true,
                          .anyKeyPicks = false,
                          .tabReadsBill = false,
                          .clock = false,
                          .productPanelCommands = {QStringLiteral("CadProduto")}})
{
}

TARVELO_REGISTER_WINDOW(TfrmNovaMontProdInacabados)
