/*
 * Supplies MaterialsWindow with the three queries of the new model, in which finished, unfinished
 * and raw items are all rows of cadprod. Each query takes the sheet as :codproducao and returns
 * codigo, descricao, unidade and qt.
 */
#include "stock/production/tfrmcontrolemateriaisnovo.h"

#include "app/windownames.h"

namespace {

// Quantities are summed per product before the having clause tests them: lines of 5 and -5 give 0
// and the product is left out, as is one with a negative total.
constexpr auto kFinished = R"(
select cadprod.codprod codigo, cadprod.descricao, cadprod.und unidade, sum(producaoitens.qt) qt
from producaoitens
join cadprod on cadprod.codprod = producaoitens.codprod
where cadprod.revenda = 'S'
  and producaoitens.codproducao = :codproducao
group by cadprod.codprod, cadprod.descricao, cadprod.und
having sum(producaoitens.qt) > 0
order by cadprod.descricao)";

constexpr auto kUnfinished = R"(
select u.codprod codigo, u.descricao, u.und unidade, sum(l.qt * m.qt) qt
from producaoitens l
join cadmaterial m on m.codprod = l.codprod
join cadprod u on u.codprod = m.codprodi
where l.codproducao = :codproducao
group by u.codprod, u.descricao, u.und
order by u.descricao)";

// Multiplies down both bill levels: 10 made, 2 unfinished each and 3 raw units in each of those
// give 10 * 2 * 3 = 60. A raw material reached by several paths is added up into one row.
constexpr auto kRaw = R"(
select r.codprod codigo, r.descricao, r.und unidade, sum(l.qt * m.qt * mp.qt) qt
from producaoitens l
join cadmaterial m on m.codprod = l.codprod
join cadprod u on u.codprod = m.codprodi
join cadmaterialprodi mp on mp.codprodi = u.codprod
join cadprod r on r.codprod = mp.codmateriaprima
where l.codproducao = :codproducao
group by r.codprod, r.descricao, r.und
order by r.descricao)";

} // namespace

TfrmControleMateriaisNovo::TfrmControleMateriaisNovo(QWidget *owner)
    : MaterialsWindow(owner, {.objectName = "frmControleMateriaisNovo",
                              .caption = QStringLiteral("Controle de Materiais - NOVO"),
                              .finishedSql = QString::fromLatin1(kFinished),
                              .unfinishedSql = QString::fromLatin1(kUnfinished),
                              .rawSql = QString::fromLatin1(kRaw)})
{
}

TARVELO_REGISTER_WINDOW(TfrmControleMateriaisNovo)
