/*
 * Lists the open conference counts and applies the selected one to the fiscal stock. The
 * constructor ties the query to the grid and the pop-up item to AtualizaInventario1Click, which
 * asks twice, hands the count's number to inventory::applyFiscal and reads the list again. The
 * window holds no state of its own beyond the query's current row; whether a count may still be
 * applied is decided by applyFiscal under its lock, not by the list on screen.
 */
#include "stock/inventory/tfrmatualizacontagem.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/dialogs.h"
#include "stock/inventory/countwindows.h"
#include "stock/inventory/inventorycounts.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

namespace {

// An applied count has 'S' here, so it drops out of the list at the next reading.
constexpr auto kOpenCounts = "select * from inventario where atualizado = 'N' order by codinvent desc";

} // namespace

TfrmAtualizaContagem::TfrmAtualizaContagem(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmAtualizaContagem"));
    setWindowTitle(QStringLiteral("Atualização de Contagem"));
    qryInventario = dataset(QStringLiteral("qryInventario"), QString::fromLatin1(kOpenCounts));
    qryInventario->setShownRows(QStringLiteral("inventario"), QStringLiteral("codinvent"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    DBGrid1 = inventory::countGrid(this, "DBGrid1", qryInventario,
                                   {gridColumn(QStringLiteral("codinvent"), QStringLiteral("Inventário"), 80),
                                    gridColumn(QStringLiteral("dtinvent"), QStringLiteral("Data"), 90),
                                    gridColumn(QStringLiteral("usuario"), QStringLiteral("Usuário"), 150),
                                    gridColumn(QStringLiteral("atualizado"), QStringLiteral("Atualizado"), 80)});
    AtualizaInventario1 = inventory::popupItem(DBGrid1, "AtualizaInventario1", QStringLiteral("Atualiza Inventário"),
                                               [this] { AtualizaInventario1Click(); });
    setClientSize(620, 420);
    LayOutHeaderButtons({btnSair});
    layout::VBox{DBGrid1}.attachTo(Panel2);
    onClick(btnSair, [this] { close(); });
    // Opened last, once the grid that shows the rows is in place.
    qryInventario->Open();
}

// Nothing is written until both questions have been answered yes.
void TfrmAtualizaContagem::AtualizaInventario1Click()
{
    QApplication::beep();
    platform::Warn(this, QStringLiteral("Lembre-se de fazer antes de atualizar um BACKUP do banco de dados."),
                   platform::titles::Atencao);
    if (!platform::Ask(this, QStringLiteral("Deseja atualizar o inventário?"), platform::titles::Atencao))
        return;
    // With no current row there is no number to read below.
    if (!qryInventario->Active() || qryInventario->IsEmpty())
        return;
    // Taken from the row under the cursor before the second question, so the answer applies to
    // this count.
    const qint64 codinvent = qryInventario->FieldByName(QStringLiteral("codinvent")).AsInteger();
    if (!platform::Ask(this, QStringLiteral("Deseja atualizar inventário?"), platform::titles::Atencao))
        return;
    const inventory::Applied outcome = inventory::applyFiscal(codinvent);
    // Read again even after a refusal, so a count applied elsewhere in the meantime leaves the
    // list too.
    qryInventario->Reopen();
    // AlreadyApplied and NoCount share this one message. A success shows none; the count simply
    // disappears from the list.
    if (outcome != inventory::Applied::Applied)
        platform::Warn(this, QStringLiteral("Este inventário já está atualizado. Não é possível prosseguir a operação"),
                       platform::titles::Atencao);
}

TARVELO_REGISTER_WINDOW(TfrmAtualizaContagem)
