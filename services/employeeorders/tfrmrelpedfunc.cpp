/*
 * Lists the orders charged to employees while a name is being typed, and prints or cancels from
 * that list. Each change of the text reads qryLista again. The current row then drives the rest:
 * its number and employee select the lines for the order form, and the values it shows go along
 * with a cancellation, to be compared with the database. When the order turns out changed, gone or
 * cancelled, the list is read again.
 */
#include "services/employeeorders/tfrmrelpedfunc.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"
#include "platform/print/printdata.h"
#include "services/employeeorders/employeeorders.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

// The controls must exist before they are laid out and connected. The last call fills the list at
// once, with no name typed yet.
TfrmRelPedFunc::TfrmRelPedFunc(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Relação de Pedidos de Funcionários"_s);
    createControls();
    layOut();
    connect(Edit1, &QLineEdit::textChanged, this, [this] { guarded([this] { Edit1Change(); }); });
    onClick(SpeedButton1, &TfrmRelPedFunc::SpeedButton1Click);
    onClick(btnSair, [this] { close(); });
    connect(ImprimirPedido1, &QAction::triggered, this, [this] { guarded([this] { ImprimirPedido1Click(); }); });
    connect(CancelarPedido1, &QAction::triggered, this, [this] { guarded([this] { CancelarPedido1Click(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    Edit1Change();
}

void TfrmRelPedFunc::createControls()
{
    qryLista = dataset(u"qryLista"_s, QString::fromLatin1(services::kEmployeeOrders));
    // Table, key and alias of the rows in the SELECT; CancelarPedido1Click names the same three,
    // so they change together with the query.
    qryLista->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"), QStringLiteral("p"));
    qryItens = dataset(u"qryItens"_s, QString::fromLatin1(services::kEmployeeOrderLines));
    qryItens->setShownRows(QStringLiteral("pedidoitens"), QStringLiteral("coditem"),
                           QStringLiteral("i"));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(u"Edit1"_s);
    setCharCase(Edit1, CharCase::Upper);
    SpeedButton1 = HeaderButton("SpeedButton1", u"Imprimir"_s, 5);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    DBGrid1 = new DBGrid(Panel2);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    // Built apart from the other columns because its colour and weight have to be set before the
    // grid receives it.
    GridColumn valor = gridColumn(u"vlliquido"_s, u"Valor"_s, 100, u"##,##0.00"_s);
    valor.background = QBrush(QColor(0xf0, 0xf8, 0xff));
    valor.bold = true;
    DBGrid1->setDataset(qryLista, {gridColumn(u"dtpedido"_s, u"Data"_s, 80),
                                   gridColumn(u"numped"_s, u"Pedido"_s, 70), valor,
                                   gridColumn(u"nome"_s, u"Nome"_s, 240),
                                   gridColumn(u"cpf"_s, u"CPF"_s, 110),
                                   gridColumn(u"endereco"_s, u"Endereço"_s, 220),
                                   gridColumn(u"bairro"_s, u"Bairro"_s, 140),
                                   gridColumn(u"cidade"_s, u"Cidade"_s, 140)});
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    ImprimirPedido1 = new QAction(u"Imprimir Pedido"_s, DBGrid1);
    ImprimirPedido1->setObjectName(u"ImprimirPedido1"_s);
    // Keeps the cancellation apart from the printing in the menu, against a slip of the mouse.
    auto *separator = new QAction(DBGrid1);
    separator->setSeparator(true);
    CancelarPedido1 = new QAction(u"Cancelar Pedido"_s, DBGrid1);
    CancelarPedido1->setObjectName(u"CancelarPedido1"_s);
    DBGrid1->addActions({ImprimirPedido1, separator, CancelarPedido1});
}

void TfrmRelPedFunc::layOut()
{
    setClientSize(900, 480);
    using namespace layout;
    VBox{Form{{u"Digite o nome do Funcionário:", Edit1}}, DBGrid1}.attachTo(Panel2);
    LayOutHeaderButtons({SpeedButton1, btnSair});
}

// Runs on every keystroke and also serves as the refresh after a cancellation, always with the
// name now in the box. The match is on the beginning: SIL finds names that start with SIL, not
// those with it further in.
void TfrmRelPedFunc::Edit1Change()
{
    qryLista->Close();
    qryLista->bind(u"nome"_s, likePrefix(Edit1->text()));
    qryLista->Open();
}

void TfrmRelPedFunc::SpeedButton1Click()
{
    // The list prints every order, whatever name was typed.
    Edit1->clear();
    // Qt sends textChanged only if the text really changes, so clearing an empty box would read
    // nothing. This call makes sure the printed rows are freshly read.
    Edit1Change();
    services::printEmployeeOrders(this, QueryRows(*qryLista));
}

void TfrmRelPedFunc::ImprimirPedido1Click()
{
    // Without a current row there is no order to print.
    if (!qryLista->Active() || qryLista->IsEmpty())
        return;
    qryItens->Close();
    // Both values come from the current row, since the query for the lines asks for the order and
    // the employee together.
    qryItens->bind(u"numped"_s, qryLista->FieldByName(u"numped"_s).value());
    qryItens->bind(u"codfuncdeb"_s, qryLista->FieldByName(u"codfuncdeb"_s).value());
    qryItens->Open();
    // The whole list is passed with the position of the current row, so the form's heading needs
    // no query of its own.
    const QueryRows orders(*qryLista);
    services::printEmployeeOrder(this, orders, orders.current(), QueryRows(*qryItens));
}

void TfrmRelPedFunc::CancelarPedido1Click()
{
    if (!qryLista->Active() || qryLista->IsEmpty())
        return;
    // Kept in a variable because the list may be read again before the number is used to find the
    // order.
    const qint64 numped = qryLista->FieldByName(u"numped"_s).AsInteger();
    // Cancelled as the list shows it: an order whose value changed at another
    // workstation since is named and kept, and the list shows it as it is.
    const sql::RowAsRead listed = sql::RowAsRead::of(*qryLista, u"pedido"_s, u"numped"_s, u"p"_s)
                                      .figure(u"vlliquido"_s, u"O valor do pedido %1"_s.arg(numped));
    // Only a starting value: the switch is reached after the call has set the outcome, as the
    // catch returns.
    services::Cancellation outcome = services::Cancellation::Gone;
    try {
        outcome = services::cancelEmployeeOrder(numped, &listed);
    } catch (const sql::RowChanged &changed) {
        // Reads the list and returns to the order before the warning appears, so the new value is
        // already visible behind the message.
        Edit1Change();
        qryLista->Locate(u"numped"_s, numped);
        Warn(this, changed.message(), titles::Atencao);
        return;
    }
    // Too late a day or a repaid voucher leaves the order as listed, so those cases return without
    // a new search. Gone and Cancelled go on to it, and the order drops out of the list.
    switch (outcome) {
    case services::Cancellation::NotToday:
        Warn(this, u"Só é permitido cancelamento de pedido no mesmo dia que ele é digitado."_s,
             titles::Atencao);
        return;
    case services::Cancellation::Repaid:
        Warn(this, u"O vale deste pedido já foi quitado. Não é possível cancelar o pedido."_s, titles::Atencao);
        return;
    case services::Cancellation::Gone:
        Warn(this, u"Este pedido já foi cancelado em outra estação."_s, titles::Atencao);
        break;
    case services::Cancellation::Cancelled:
        break;
    }
    Edit1Change();
}

TARVELO_REGISTER_WINDOW(TfrmRelPedFunc)
