/*
 * Keeps the list of fiscal counts still open and starts the work on them: opening one for a typed
 * date, typing its lines in another window, or deleting it. The count functions of the inventory
 * namespace do the writing, given fiscalCounts(), and qryInventario is what the grid shows and
 * where each handler takes the number of the current row. Each change is followed by Reopen, as
 * the query does not follow the table by itself.
 */
#include "stock/inventory/tfrmlistaconfestoque.h"

#include "app/formlayout.h"
#include "app/handoffs.h"
#include "app/windownames.h"
#include "platform/dialogs.h"
#include "platform/numbers/datetime.h"
#include "platform/windowregistry.h"
#include "stock/inventory/countwindows.h"
#include "stock/inventory/inventorycounts.h"

#include <QAction>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// A count leaves this list as soon as its atualizado is no longer 'N'; the descending number puts
// the latest on top.
constexpr auto kOpenCounts = "select * from inventario where atualizado = 'N' order by codinvent desc";

} // namespace

TfrmListaConfEstoque::TfrmListaConfEstoque(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmListaConfEstoque"));
    setWindowTitle(QStringLiteral("Conferência de Estoque"));
    qryInventario = dataset(QStringLiteral("qryInventario"), QString::fromLatin1(kOpenCounts));
    qryInventario->setShownRows(QStringLiteral("inventario"), QStringLiteral("codinvent"));
    btnNovo = HeaderButton("btnNovo", QStringLiteral("Novo"), 0);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    DBGrid1 = inventory::countGrid(this, "DBGrid1", qryInventario, inventory::countColumns(),
                                   [this] { DBGrid1DblClick(); });
    DBGrid1->setToolTip(QStringLiteral("Dê um DUPLO CLIQUE ou um ENTER sobre o intário desejado"));
    ExcluirInventario1 = inventory::popupItem(DBGrid1, "ExcluirInventario1", QStringLiteral("Excluir Inventário"),
                                              [this] { ExcluirInventario1Click(); });

    setClientSize(760, 440);
    LayOutHeaderButtons({btnNovo, btnSair});
    using namespace layout;
    VBox{Tabs{"PageControl1", {{QStringLiteral("Lista de Inventário"), Item(DBGrid1)}}}}.attachTo(Panel2);
    onClick(btnNovo, &TfrmListaConfEstoque::btnNovoClick);
    onClick(btnSair, [this] { close(); });
    qryInventario->Open();
}

void TfrmListaConfEstoque::FormKeyDown(QKeyEvent *event)
{
    // From another control the Down key only moves the focus to the grid and ends there, so the
    // selected row stays; the next press goes on to the base class.
    if (event->key() == Qt::Key_Down && !DBGrid1->hasFocus()) {
        DBGrid1->setFocus();
        return;
    }
    TfrmModelo::FormKeyDown(event);
}

void TfrmListaConfEstoque::btnNovoClick()
{
    if (!platform::Ask(this, QStringLiteral("Deseja Gerar um invetário novo?"), platform::titles::Atencao))
        return;
    const QString typed = platform::InputBox(QStringLiteral("Data do Inventário"),
                                             QStringLiteral("Informe a data do inventário nesse formato DD/MM/AAAA"),
                                             {}, this);
    // A blank answer ends without a message; only a text that cannot be read as a date gets the
    // warning below.
    if (typed.trimmed().isEmpty())
        return;
    // Read as every typed date is: "1/2/2026" and "01/02/26" too.
    const std::optional<QDate> date = platform::TryStrToDate(typed);
    if (!date) {
        platform::Warn(this, QStringLiteral("'%1' não é uma data válida.").arg(typed.trimmed()),
                       platform::titles::Atencao);
        return;
    }
    const qint64 codinvent = inventory::openCount(inventory::fiscalCounts(), *date);
    platform::Inform(this, QStringLiteral("Inventário gerado com sucesso!!!"), platform::titles::Atencao);
    qryInventario->Reopen();
    qryInventario->Locate(QStringLiteral("codinvent"), codinvent);
}

void TfrmListaConfEstoque::DBGrid1DblClick()
{
    if (!qryInventario->Active() || qryInventario->IsEmpty())
        return;
    // The number is taken before the typing window opens, because Reopen loses the current row and
    // Locate needs it to come back.
    const qint64 codinvent = qryInventario->FieldByName(QStringLiteral("codinvent")).AsInteger();
    platform::OpenWindowWith(windows::TfrmDigInventario, this, ChosenCount{codinvent});
    qryInventario->Reopen();
    qryInventario->Locate(QStringLiteral("codinvent"), codinvent);
}

void TfrmListaConfEstoque::ExcluirInventario1Click()
{
    if (!qryInventario->Active() || qryInventario->IsEmpty())
        return;
    if (!platform::Ask(this, QStringLiteral("Deseja excluir este invetário?"), platform::titles::Atencao))
        return;
    const qint64 codinvent = qryInventario->FieldByName(QStringLiteral("codinvent")).AsInteger();
    // A count with lines is refused by deleteCount itself; nothing has changed then, so the list
    // is not read again.
    if (inventory::deleteCount(inventory::fiscalCounts(), codinvent) == inventory::Deleted::HasLines) {
        platform::Warn(this, QStringLiteral("Há itens digitados para este inventário"), platform::titles::Atencao);
        return;
    }
    qryInventario->Reopen();
}

TARVELO_REGISTER_WINDOW(TfrmListaConfEstoque)
