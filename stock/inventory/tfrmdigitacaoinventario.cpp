/*
 * Offers the open inventory counts on one page and the typing of their lines on a second. A double
 * click or Enter on the list passes the number and date to selectCount and turns to the typing
 * page, whose boxes, checks and inserts belong to CountTypingWindow. Once a line has gone in,
 * lineInserted closes the list's query, while the chosen count stays with the base class.
 */
#include "stock/inventory/tfrmdigitacaoinventario.h"

#include "app/formlayout.h"
#include "app/windownames.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Counts already applied take no more lines, so they are not offered.
constexpr auto kOpenCounts = "select * from cadinventario where atualizado = 'N' order by codinvent";

// A line added for a product nobody counted names no employee.
constexpr auto kLines = R"(
select itensinventario.coditem, cadprod.codprod, cadprod.descricao, cadinventario.codinvent, itensinventario.qt,
       itensinventario.codfunccont, cadfunc.nome
from itensinventario
join cadinventario on cadinventario.codinvent = itensinventario.codinvent
join cadprod on cadprod.codprod = itensinventario.codprod
left join cadfunc on cadfunc.codfunc = itensinventario.codfunccont
where cadinventario.codinvent = :codinvent
order by itensinventario.coditem)";

} // namespace

// The last Setup value makes an empty quantity box count as 0. The typing page comes ready from
// the base class and becomes the second tab.
TfrmDigitacaoInventario::TfrmDigitacaoInventario(QWidget *owner)
    : CountTypingWindow(owner, {&inventory::physicalCounts(), QString::fromLatin1(kLines),
                                windows::TfrmProcProdInv.toString(), windows::TfrmProcFuncInv.toString(),
                                QStringLiteral("0")})
{
    setObjectName(QStringLiteral("frmDigitacaoInventario"));
    setWindowTitle(QStringLiteral("Digitação do Inventário"));
    qryInventario = dataset(QStringLiteral("qryInventario"), QString::fromLatin1(kOpenCounts));
    qryInventario->setShownRows(QStringLiteral("cadinventario"), QStringLiteral("codinvent"));
    // This handler is what connects the list to the typing page; it also runs on Enter.
    DBGrid1 = inventory::countGrid(this, "DBGrid1", qryInventario, inventory::countColumns(),
                                   [this] { DBGrid1DblClick(); });

    setClientSize(820, 520);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{Tabs{"PageControl1", {{QStringLiteral("Inventários"), Item(DBGrid1)},
                               {QStringLiteral("Digitação"), Item(typingPage())}}}}
        .attachTo(Panel2);
    // Looked up by object name, so it has to follow the building of the tabs, and the name must
    // match the one given there.
    PageControl1 = findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    qryInventario->Open();
    // Starts on the list, since there is no count to type into until one is picked.
    PageControl1->setCurrentIndex(0);
}

// Also the way to change to another count while the list is open.
void TfrmDigitacaoInventario::DBGrid1DblClick()
{
    // Fails as well when lineInserted has closed the query, so the fields below are read only from
    // an open, filled list.
    if (!qryInventario->Active() || qryInventario->IsEmpty())
        return;
    // The count is selected before the page turns, so the typing page never comes up with the
    // previous one's lines.
    selectCount(qryInventario->FieldByName(QStringLiteral("codinvent")).AsInteger(),
                qryInventario->FieldByName(QStringLiteral("dtinvent")).AsDate());
    PageControl1->setCurrentIndex(1);
    // Follows the page change so that the box is visible when it takes the focus.
    edtCodProd->setFocus();
}

void TfrmDigitacaoInventario::lineInserted()
{
    // Makes Active() false, so a double click on the list no longer changes the count being typed.
    qryInventario->Close();
}

TfrmProcProdInv::TfrmProcProdInv(QWidget *owner)
    : CountProductSearch(owner, "frmProcProdInv", QStringLiteral("Procurar Produto"))
{
}

TfrmProcFuncInv::TfrmProcFuncInv(QWidget *owner)
    : CountEmployeeSearch(owner, "frmProcFuncInv", QStringLiteral("Procura Funcionário"))
{
}

// The typing window refers to both searches by these class names, through its Setup.
TARVELO_REGISTER_WINDOW(TfrmDigitacaoInventario)
TARVELO_REGISTER_WINDOW(TfrmProcProdInv)
TARVELO_REGISTER_WINDOW(TfrmProcFuncInv)
