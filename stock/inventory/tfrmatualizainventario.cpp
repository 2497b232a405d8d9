/*
 * Lists the open inventory counts and applies the selected one to the physical stock, if wanted
 * with every uncounted product set to 0. AtualizaInventario1Click takes the number from the
 * query's current row, collects the two answers, and leaves the work to inventory::applyPhysical,
 * which checks the count's state again under a lock. The progress bar only frames that single
 * call, and the list is read again afterwards.
 */
#include "stock/inventory/tfrmatualizainventario.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "stock/inventory/countwindows.h"
#include "stock/inventory/inventorycounts.h"

#include <QAction>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Oldest number first; applied counts are left out.
constexpr auto kOpenCounts = "select * from cadinventario where atualizado = 'N' order by codinvent";
// Serves only to scale the progress bar.
constexpr auto kLineCount = "select count(*) from itensinventario where codinvent = :codinvent";

} // namespace

TfrmAtualizaInventario::TfrmAtualizaInventario(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmAtualizaInventario"));
    setWindowTitle(QStringLiteral("Atualiza Inventário"));
    qryInventario = dataset(QStringLiteral("qryInventario"), QString::fromLatin1(kOpenCounts));
    qryInventario->setShownRows(QStringLiteral("cadinventario"), QStringLiteral("codinvent"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    DBGrid1 = inventory::countGrid(this, "DBGrid1", qryInventario,
                                   {gridColumn(QStringLiteral("codinvent"), QStringLiteral("Inventário"), 80),
                                    gridColumn(QStringLiteral("dtinvent"), QStringLiteral("Data"), 90),
                                    gridColumn(QStringLiteral("usuario"), QStringLiteral("Usuário"), 150),
                                    gridColumn(QStringLiteral("atualizado"), QStringLiteral("Atualizado"), 80)});
    AtualizaInventario1 = inventory::popupItem(DBGrid1, "AtualizaInventario1", QStringLiteral("Atualiza Inventário"),
                                               [this] { AtualizaInventario1Click(); });
    // Starts at 0 and is given its range when a count is applied.
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);

    setClientSize(620, 420);
    LayOutHeaderButtons({btnSair});
    layout::VBox{DBGrid1, ProgressBar1}.attachTo(Panel2);
    onClick(btnSair, [this] { close(); });
    qryInventario->Open();
}

// Returning at the first question changes nothing; a "no" to the second still applies the count,
// but only to the products that have a line.
void TfrmAtualizaInventario::AtualizaInventario1Click()
{
    if (!qryInventario->Active() || qryInventario->IsEmpty())
        return;
    const qint64 codinvent = qryInventario->FieldByName(QStringLiteral("codinvent")).AsInteger();
    if (!platform::Ask(this, QStringLiteral("Deseja atualizar inventário?"), platform::titles::Atencao))
        return;
    // Preset to No because a yes reaches every product of the register without a line: one with 30
    // in stock that was merely overlooked would be set to 0.
    const bool zero = platform::Ask(this, QStringLiteral("Deseja zerar todos os itens que não foram contados?"),
                                    platform::titles::Atencao, platform::Preset::No);
    // The count is applied whole in one transaction: the bar shows its size
    // and then that it is done.
    const int lines = platform::sql::value(kLineCount, {{"codinvent", codinvent}}).toInt();
    // A range of 0 to 0 would turn the bar into Qt's moving busy display, so a count without lines
    // gets 0 to 1. With 40 lines it runs from 0 to 40. The zero lines are not in this figure, as
    // applyPhysical adds them later.
    ProgressBar1->setRange(0, std::max(lines, 1));
    ProgressBar1->setValue(0);
    // Runs in the window's own thread, so the bar cannot move until it returns.
    const inventory::Applied outcome = inventory::applyPhysical(codinvent, zero);
    // The bar marks the end of the call whatever its outcome; the messages below tell success from
    // refusal.
    ProgressBar1->setValue(ProgressBar1->maximum());
    // Comes before the messages, so the list behind them is already up to date.
    qryInventario->Reopen();
    // Both AlreadyApplied and NoCount end here, without the success message.
    if (outcome != inventory::Applied::Applied) {
        platform::Warn(this, QStringLiteral("Este inventário já está atualizado. Não é possível prosseguir a operação"),
                       platform::titles::Atencao);
        return;
    }
    platform::Inform(this, QStringLiteral("Contagem atualizada com sucesso!!!"), platform::titles::Informacao);
}

TARVELO_REGISTER_WINDOW(TfrmAtualizaInventario)
