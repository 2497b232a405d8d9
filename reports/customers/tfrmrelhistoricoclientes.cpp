/*
 * Lets the user pick a customer and opens the billed orders of the one picked. The constructor
 * sets a tab page into the body the base class provides and has the base build its customer list
 * there; a choice in that list arrives at customerChosen(), which passes the customer's code on to
 * the orders window.
 */
#include "reports/customers/tfrmrelhistoricoclientes.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "reports/customers/customerhandoffs.h"
#include "reports/sales/saleskit.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

TfrmRelHistoricoClientes::TfrmRelHistoricoClientes(QWidget *owner) : CustomerPicker(owner)
{
    setWindowTitle(u"Histórico de Clientes"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    headerLayout()->addStretch(1);
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    QWidget *page = addPage(PageControl1, "tsClientes", u"Relação de Clientes"_s);
    bodyLayout()->insertWidget(0, PageControl1, 1);
    auto *note = new QLabel(u"Escolha o cliente na aba \"Relação de Clientes\" e dê um duplo clique sobre ele "
                            u"para ver o seu histórico."_s,
                            Panel2);
    note->setObjectName(u"lblNota"_s);
    bodyLayout()->insertWidget(1, note);
    setClientSize(640, 520);
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // The list goes into the page made by addPage, so the page must exist first.
    createList(page, u"Digite o nome do cliente:"_s, {});
}

void TfrmRelHistoricoClientes::customerChosen()
{
    // With no row to read, an invalid QVariant is handed over instead of a field's value.
    OpenWindowWith(windows::TfrmRelPedidos, this,
                   CustomerHistory{qryCliente->IsEmpty() ? QVariant() : qryCliente->FieldByName(u"codcli"_s).value()});
}

TARVELO_REGISTER_WINDOW(TfrmRelHistoricoClientes)
