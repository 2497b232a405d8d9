/*
 * Supplies MaterialsWindow with the three queries of the old model, in which unfinished products
 * and raw materials come from cadprodinacabado and cadmateriaprima instead of cadprod. The aliases
 * codigo, descricao, unidade and qt give the three results one shape.
 */
#include "stock/production/tfrmcontrolematerias.h"

#include "app/windownames.h"

namespace {

// Every product for resale on the sheet: after the save the consumed ones
// show with their negative quantities.
constexpr auto kFinished = R"(
select cadprod.codprod codigo, cadprod.descricao, cadprod.und unidade, sum(producaoitens.qt) qt
from producaoitens
join cadprod on cadprod.codprod = producaoitens.codprod
where cadprod.revenda = 'S'
  and producaoitens.codproducao = :codproducao
group by cadprod.codprod, cadprod.descricao, cadprod.und
order by cadprod.descricao)";

// One level of the bill: a line of 10 whose product takes 2 of an unfinished one needs 20.
// Products without rows in cadmaterial drop out through the join.
constexpr auto kUnfinished = R"(
select u.codprodi codigo, u.descricao, u.unidade, sum(l.qt * m.qt) qt
from producaoitens l
join cadmaterial m on m.codprod = l.codprod
join cadprodinacabado u on u.codprodi = m.codprodi
where l.codproducao = :codproducao
group by u.codprodi, u.descricao, u.unidade
order by u.descricao)";

// Goes one level deeper than kUnfinished: with 3 raw units in each unfinished product, the same
// line needs 10 * 2 * 3 = 60. Grouping by codmateria merges the needs of different products.
constexpr auto kRaw = R"(
select r.codmateria codigo, r.descricao, r.unidade, sum(l.qt * m.qt * mp.qt) qt
from producaoitens l
join cadmaterial m on m.codprod = l.codprod
join cadprodinacabado u on u.codprodi = m.codprodi
join cadmaterialprodi mp on mp.codprodi = u.codprodi
join cadmateriaprima r on r.codmateria = mp.codmateriaprima
where l.codproducao = :codproducao
group by r.codmateria, r.descricao, r.unidade
order by r.descricao)";

} // namespace

TfrmControleMaterias::TfrmControleMaterias(QWidget *owner)
    : MaterialsWindow(owner, {.objectName = "frmControleMaterias",
                              .caption = QStringLiteral("Controle de Materiais"),
                              .finishedSql = QString::fromLatin1(kFinished),
                              .unfinishedSql = QString::fromLatin1(kUnfinished),
                              .rawSql = QString::fromLatin1(kRaw)})
{
}

TARVELO_REGISTER_WINDOW(TfrmControleMaterias)
