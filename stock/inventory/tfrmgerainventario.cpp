/*
 * Lists the rows of cadinventario in a grid and opens new physical counts dated today, the new row
 * being selected once the list has been read again.
 */
#include "stock/inventory/tfrmgerainventario.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "stock/inventory/countwindows.h"
#include "stock/inventory/inventorycounts.h"

#include <QPushButton>

TfrmGeraInventario::TfrmGeraInventario(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmGeraInventario"));
    setWindowTitle(QStringLiteral("Gerar Inventário"));
    qryInventario = dataset(QStringLiteral("qryInventario"),
                            QStringLiteral("select * from cadinventario order by codinvent"));
    qryInventario->setShownRows(QStringLiteral("cadinventario"), QStringLiteral("codinvent"));
    btnNovo = HeaderButton("btnNovo", QStringLiteral("Novo"), 0);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    DBGrid1 = inventory::countGrid(this, "DBGrid1", qryInventario, inventory::countColumns());

    setClientSize(760, 440);
    LayOutHeaderButtons({btnNovo, btnSair});
    layout::VBox{DBGrid1}.attachTo(Panel2);

    onClick(btnNovo, &TfrmGeraInventario::btnNovoClick);
    onClick(btnSair, [this] { close(); });
    qryInventario->Open();
}

void TfrmGeraInventario::btnNovoClick()
{
    // The date is asked of ServerClock, not of the workstation's own clock, so the date of a count
    // does not hang on the PC where it is opened.
    const qint64 codinvent = inventory::openCount(inventory::physicalCounts(), platform::ServerClock::today());
    platform::Inform(this, QStringLiteral("Inventário gerado com sucesso!!!"), platform::titles::Atencao);
    // The query still holds the rows read before the new count existed; without reading them again
    // Locate would have no such number to find.
    qryInventario->Reopen();
    qryInventario->Locate(QStringLiteral("codinvent"), codinvent);
}

TARVELO_REGISTER_WINDOW(TfrmGeraInventario)
