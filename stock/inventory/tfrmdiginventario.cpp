/*
 * Sets up the typing of lines for one conference count, chosen beforehand in another window and
 * handed over through prepare. The typing itself lives in CountTypingWindow, which gets the table
 * family, the lines query, the names of the two search windows and the default quantity from the
 * constructor. prepare has to run before there is a count to type into.
 */
#include "stock/inventory/tfrmdiginventario.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/data/statement.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// The state test keeps a count that has been applied since it was picked from being opened for
// typing.
constexpr auto kCount = "select * from inventario where atualizado = 'N' and codinvent = :codinvent";

// The employee is left-joined so that a line whose codfunccont matches no one still shows. Lines
// come in coditem order.
constexpr auto kLines = R"(
select inventarioitens.coditem, cadprod.codprod, cadprod.descricao, inventario.codinvent, inventarioitens.qt,
       inventarioitens.codfunccont, cadfunc.nome
from inventarioitens
join inventario on inventario.codinvent = inventarioitens.codinvent
join cadprod on cadprod.codprod = inventarioitens.codprod
left join cadfunc on cadfunc.codfunc = inventarioitens.codfunccont
where inventario.codinvent = :codinvent
order by inventarioitens.coditem)";

} // namespace

// The base constructor has already built the typing page, so here it only needs placing.
TfrmDigInventario::TfrmDigInventario(QWidget *owner)
    : CountTypingWindow(owner, {&inventory::fiscalCounts(), QString::fromLatin1(kLines),
                                windows::TfrmProcProdInventario.toString(),
                                windows::TfrmProcFuncInventario.toString(), QStringLiteral("1")})
{
    setObjectName(QStringLiteral("frmDigInventario"));
    setWindowTitle(QStringLiteral("Digitação do Inventário"));
    qryInventario = dataset(QStringLiteral("qryInventario"), QString::fromLatin1(kCount));
    qryInventario->setShownRows(QStringLiteral("inventario"), QStringLiteral("codinvent"));
    setClientSize(820, 520);
    LayOutHeaderButtons({btnSair});
    layout::VBox{typingPage()}.attachTo(Panel2);
}

// When the count is gone or no longer open, selectCount is skipped and the window keeps the count
// it had, which is 0 in a new window.
void TfrmDigInventario::prepare(const ChosenCount &count)
{
    platform::sql::reopen(qryInventario, {{"codinvent", count.codinvent}});
    if (qryInventario->IsEmpty())
        return;
    // The date comes from the row just read, not from the caller, who passes the number.
    selectCount(count.codinvent, qryInventario->FieldByName(QStringLiteral("dtinvent")).AsDate());
}

TfrmProcProdInventario::TfrmProcProdInventario(QWidget *owner)
    : CountProductSearch(owner, "frmProcProdInventario", QStringLiteral("Procura Produto"))
{
}

TfrmProcFuncInventario::TfrmProcFuncInventario(QWidget *owner)
    : CountEmployeeSearch(owner, "frmProcFuncInventario", QStringLiteral("Procura Funcionário"))
{
}

// The searches are registered along with the typing window because it refers to them by window
// name, in the Setup above.
TARVELO_REGISTER_WINDOW(TfrmDigInventario)
TARVELO_REGISTER_WINDOW(TfrmProcProdInventario)
TARVELO_REGISTER_WINDOW(TfrmProcFuncInventario)
