/*
 * Lists the open loads by name and cancels the one under the cursor from the grid's context menu.
 * The list is only a snapshot: loads::cancelLoad tests the load again under lock, and its answer,
 * not the grid, decides the outcome. readLoads runs at opening and after a cancellation is tried.
 */
#include "sales/loads/tfrmcancelamentolotes.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "sales/loads/loads.h"

#include <QAction>
#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

TfrmCancelamentoLotes::TfrmCancelamentoLotes(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Cancelamento de Lotes"_s);
    qryLotes = dataset(u"qryLotes"_s, QString::fromLatin1(loads::kOpenLoadsByName));
    qryLotes->setShownRows(QStringLiteral("cadlote"), QStringLiteral("codlote"));
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    DBGrid1 = new DBGrid(Panel2);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setDataset(qryLotes, {gridColumn(u"codlote"_s, u"Cód. Lote"_s, 80),
                                   gridColumn(u"lote"_s, u"Lote"_s, 380)});
    // With this policy Qt builds the context menu from the grid's own actions, so addAction is all
    // the menu needs.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    CancelarLote1 = new QAction(u"Cancelar Lote"_s, DBGrid1);
    CancelarLote1->setObjectName(u"CancelarLote1"_s);
    DBGrid1->addAction(CancelarLote1);

    setClientSize(520, 380);
    LayOutHeaderButtons({btnSair});
    layout::VBox{DBGrid1}.attachTo(Panel2);

    onClick(btnSair, [this] { close(); });
    connect(CancelarLote1, &QAction::triggered, this,
            [this] { guarded([this] { CancelarLote1Click(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    readLoads();
}

void TfrmCancelamentoLotes::readLoads()
{
    qryLotes->Close();
    qryLotes->Open();
}

void TfrmCancelamentoLotes::CancelarLote1Click()
{
    // Tested before the question, as the code below reads the current row.
    if (!qryLotes->Active() || qryLotes->IsEmpty()) {
        Warn(this, u"Não há lotes a serem cancelados."_s, titles::Atencao);
        return;
    }
    if (!Ask(this, u"Deseja cancelar esse lote?"_s, titles::Atencao))
        return;
    const qint64 codlote = qryLotes->FieldByName(u"codlote"_s).AsInteger();
    if (loads::cancelLoad(codlote) == loads::Cancelling::NotOpen)
        Warn(this,
             u"Este lote não está mais aberto: foi cancelado, encerrado ou posto em produção em outra estação."_s,
             titles::Atencao);
    // Runs after NotOpen as well, so a load closed or cancelled elsewhere leaves the list.
    readLoads();
}

TARVELO_REGISTER_WINDOW(TfrmCancelamentoLotes)
