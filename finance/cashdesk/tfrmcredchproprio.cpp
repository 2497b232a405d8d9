/*
 * Lists the company's own cheques that have no payment date and opens the picked one in the dialog
 * that writes it out to the cash box. Only the cheque's key is passed on; that dialog reads the
 * row itself. The list is then read again, and a cheque used there drops out because its
 * DtPagamento is now filled.
 */
#include "finance/cashdesk/tfrmcredchproprio.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "finance/cashdesk/tfrmalterachproprio.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

#include <QPushButton>

namespace {

// The inner join leaves out a cheque whose CodBanco has no row in bancos.
constexpr auto kAvailable = R"(
select c.CodCheque, c.CodBanco, b.banco, c.NumCheque
from cadchequeproprio c
join bancos b on b.codbanco = c.CodBanco
where c.DtPagamento is null
order by b.banco, c.NumCheque)";

} // namespace

TfrmCredCHProprio::TfrmCredCHProprio(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCredCHProprio"));
    setWindowTitle(QStringLiteral("Crédito de Cheque Próprio no Caixa"));
    qryLista = dataset(QStringLiteral("qryLista"), QString::fromLatin1(kAvailable));
    qryLista->setShownRows(QStringLiteral("cadchequeproprio"), QStringLiteral("CodCheque"),
                           QStringLiteral("c"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryLista,
                        {gridColumn(QStringLiteral("CodBanco"), QStringLiteral("Num.Banco"), 75,
                                    QStringLiteral("000")),
                         gridColumn(QStringLiteral("banco"), QStringLiteral("Banco"), 260),
                         gridColumn(QStringLiteral("NumCheque"), QStringLiteral("Num.Cheque"), 85)});
    setClientSize(480, 340);
    LayOutHeaderButtons({btnSair});
    layout::VBox{DBGrid1}.attachTo(Panel2);
    onClick(btnSair, &TfrmCredCHProprio::btnSairClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // Double click and Enter share one handler; both signals have the same type, so one loop
    // connects them.
    for (auto signal : {&platform::DBGrid::rowDoubleClicked, &platform::DBGrid::enterPressed})
        connect(DBGrid1, signal, this, [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    qryLista->Open();
}

void TfrmCredCHProprio::DBGrid1DblClick()
{
    // With no cheque available there is no current row to take a key from.
    if (!qryLista->Active() || qryLista->IsEmpty())
        return;
    // The key may be out of date by now, so the dialog checks the cheque again before it edits it.
    platform::OpenWindowWith(
        windows::TfrmAlteraCHProprio, this,
        OwnChequeForCash{qryLista->FieldByName(QStringLiteral("CodCheque")).AsInteger()});
    // A leaf used leaves the list.
    qryLista->Refresh();
}

void TfrmCredCHProprio::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmCredCHProprio)
