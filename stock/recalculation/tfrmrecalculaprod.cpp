/*
 * Asks for confirmation, runs recalculation::rebuildPhysical inside the button's click and reports
 * success; the second button just closes the window. The rebuild runs on the window's own thread,
 * so the window does not react to input until it returns.
 */
#include "stock/recalculation/tfrmrecalculaprod.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/dialogs.h"
#include "stock/recalculation/stockrecalculation.h"

#include <QApplication>
#include <QPushButton>

TfrmRecalculaProd::TfrmRecalculaProd(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmRecalculaProd"));
    setWindowTitle(QStringLiteral("Recalculo de Estoque"));
    btnRecalculo = button("btnRecalculo", QStringLiteral("Recálculo de Produtos"), 2);
    btnSair = button("btnSair", QStringLiteral("Sair"), 6);
    setClientSize(360, 140);
    using namespace layout;
    VBox{HBox{Stretch{}, btnRecalculo, btnSair, Stretch{}}}.attachTo(Panel2);
    Panel1->hide();
    onClick(btnRecalculo, &TfrmRecalculaProd::btnRecalculoClick);
    onClick(btnSair, [this] { close(); });
}

void TfrmRecalculaProd::btnRecalculoClick()
{
    if (!platform::Ask(this, QStringLiteral("Deseja Recalcular Estoque?"), platform::titles::Atencao))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        recalculation::rebuildPhysical();
    } catch (...) {
        // The override cursor goes on an application-wide stack, so a failing rebuild has to pop
        // it too, or the wait cursor would stay. The rethrow skips the success message.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    platform::Inform(this, QStringLiteral("Estoque Recalculados com sucesso"), platform::titles::Informacao);
}

TARVELO_REGISTER_WINDOW(TfrmRecalculaProd)
