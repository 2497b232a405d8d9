/*
 * Searches u_cadmercosul by name and offers the CodNCM of the line picked. The query groups the
 * rows, so a line of the grid may stand for several table rows; setup() therefore names no table
 * or key, unlike a plain list, and gives a reason in showsNoRows instead.
 */
#include "registers/tfrmprocnomenclatura.h"

#include "app/windownames.h"
#include "app/registerwindow.h"

namespace {

// Several rows may share a code: one line per code.
constexpr auto kCodes = R"(
select min(codmercosul) as codmercosul, CodNCM, min(NomeNCM) as NomeNCM
from u_cadmercosul
where NomeNCM like :texto
group by CodNCM
order by NomeNCM)";

// The name filter works before the grouping: if one code has the names "Bola" and "Bolsa", the
// text "Bols" leaves only the second, and the line shows "Bolsa"; "Bol" keeps both and min() shows
// "Bola".
SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcNomenclatura");
    s.caption = QStringLiteral("Procura da Nomenclatura do Mercosul");
    s.clientSize = QSize(680, 420);
    s.prompt = QStringLiteral("Digite o nome da Nomenclatura desejada:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("SpeedButton1");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryLista");
    s.sql = QString::fromLatin1(kCodes);
    s.showsNoRows = QStringLiteral("totais por grupo");
    s.columns = {gridColumn(QStringLiteral("CodNCM"), QStringLiteral("Código"), 100),
                 gridColumn(QStringLiteral("NomeNCM"), QStringLiteral("Nomenclatura"), 520)};
    s.pickField = QStringLiteral("CodNCM");
    return s;
}

} // namespace

TfrmProcNomenclatura::TfrmProcNomenclatura(QWidget *owner) : SearchDialog(owner, setup())
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcNomenclatura)
