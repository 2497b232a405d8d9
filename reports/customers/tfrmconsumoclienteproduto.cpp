/*
 * Lets the user pick a customer by name and opens the window of consumed products for that choice.
 * The list, its search and the row events come from CustomerPicker; this class adds the exit
 * button, the extra columns and what happens on a choice.
 */
#include "reports/customers/tfrmconsumoclienteproduto.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "reports/customers/customerhandoffs.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

TfrmConsumoClienteProduto::TfrmConsumoClienteProduto(QWidget *owner) : CustomerPicker(owner)
{
    setWindowTitle(u"Consumo de Clientes X Produtos"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    headerLayout()->addStretch(1);
    auto *list = new QWidget(Panel2);
    bodyLayout()->insertWidget(0, list, 1);
    setClientSize(900, 520);
    onClick(btnSair, [this] { close(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // Creates DBGrid1 and runs the first search, so the tooltip can only be set after it.
    createList(list, u"Digite o nome do cliente desejado:"_s,
               {u"endereco"_s, u"bairro"_s, u"cidade"_s, u"uf"_s, u"cpf"_s, u"cnpj"_s});
    DBGrid1->setToolTip(u"Dê um duplo click ou pressione enter sobre o cliente desejado."_s);
}

void TfrmConsumoClienteProduto::customerChosen()
{
    // A name that matches nobody leaves the list empty; the warning then returns before any field
    // is read from a missing row.
    if (qryCliente->IsEmpty()) {
        MessageBox(this, {.text = u"Não há cliente selecionado."_s, .title = titles::Atencao, .icon = Icon::Warning,
                          .buttons = Button::Ok});
        return;
    }
    OpenWindowWith(windows::TfrmRelProdutosConsumidos, this,
                   ConsumingCustomer{qryCliente->FieldByName(u"codcli"_s).value(),
                                     qryCliente->FieldByName(u"cliente"_s).AsString()});
}

TARVELO_REGISTER_WINDOW(TfrmConsumoClienteProduto)
