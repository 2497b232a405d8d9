/*
 * Lists the production orders with status 'P' and opens the materials window for the one picked.
 * The constructor builds the query, the grid over it and the exit button, then opens the query. A
 * double click or Enter in the grid leads to DBGrid1DblClick, which passes the current row's order
 * and lot on as a ProductionLot.
 */
#include "stock/production/tfrmrelospendentes.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "stock/production/productionorders.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

TfrmRelOSPendentes::TfrmRelOSPendentes(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(u"frmRelOSPendentes"_s);
    setWindowTitle(u"Relação de OS's Pendentes"_s);
    setClientSize(620, 400);
    qryOS = dataset(u"qryOS"_s, u"select codos, data, lote, qtpedidos, vlliquido, status from cados "
                                 "where status = 'P' order by codos"_s);
    qryOS->setShownRows(QStringLiteral("cados"), QStringLiteral("codos"));
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setDataset(qryOS, {gridColumn(u"codos"_s, u"Cód. OS"_s, 70), gridColumn(u"data"_s, u"Data"_s, 90),
                                gridColumn(u"lote"_s, u"Nº Lote"_s, 70),
                                gridColumn(u"qtpedidos"_s, u"Qt. Pedidos"_s, 90),
                                gridColumn(u"vlliquido"_s, u"Valor"_s, 100, u"##,##0.00"_s),
                                gridColumn(u"status"_s, u"Status"_s, 60)});
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{DBGrid1}.attachTo(Panel2);
    onClick(btnSair, &TfrmRelOSPendentes::btnSairClick);
    // Mouse and keyboard share one handler, run through guarded. Looping over the two signals in a
    // braced list works only while both have the same member function type.
    for (auto signal : {&platform::DBGrid::rowDoubleClicked, &platform::DBGrid::enterPressed})
        connect(DBGrid1, signal, this, [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    // Opened last, when the grid already has its dataset and columns.
    qryOS->Open();
}

void TfrmRelOSPendentes::DBGrid1DblClick()
{
    // With no pending order there is no current row to take codos and lote from, so the warning is
    // shown and no window is opened.
    if (qryOS->IsEmpty()) {
        platform::MessageBox(this, {.text = u"Não existe OS selecionada."_s,
                                    .title = platform::titles::Atencao,
                                    .icon = platform::Icon::Warning});
        return;
    }
    platform::OpenWindowWith(windows::TfrmRelMateriaisUsados, this,
                             ProductionLot{qryOS->FieldByName(u"codos"_s).AsInteger(),
                                           qryOS->FieldByName(u"lote"_s).AsInteger()});
}

void TfrmRelOSPendentes::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmRelOSPendentes)
