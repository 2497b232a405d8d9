/*
 * Holds the common working of the delivery lists: it builds the filters, turns them into SQL
 * conditions, writes deliveries and down payments into the listed order, and prints the list. The
 * derived list supplies the statement through search() and its print columns through
 * btnImprimirClick(). Its constructor adds its own controls and then calls start(), which connects
 * the filters. The writing actions take the highlighted order, ask the user, post through qryLista
 * and search again, so the grid shows the result under the current filters.
 */
#include "sales/delivery/deliverylist.h"

#include "app/charcase.h"
#include "app/logincontext.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"
#include "platform/radiogroup.h"
#include "sales/salessearch.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;

namespace sales {

namespace {


// The texts must stay in the order of the Delivery enum, because the id of the checked button is
// compared with its values. The search items below depend on SearchDate in the same way.
const QStringList kDeliveryItems{QStringLiteral("Pendentes"), QStringLiteral("Entregues"),
                                 QStringLiteral("Todos")};
const QStringList kSearchItems{QStringLiteral("Dt. Pedido"), QStringLiteral("Dt. Faturamento"),
                               QStringLiteral("Dt. Entrega"), QStringLiteral("Dt. Prev. Entrega")};

// Looks the order up by number alone, so none of the window's filters apply to it.
constexpr auto kOrder = R"(
select numped, dtpedido from pedido where numped = :numped)";

} // namespace

// The result is placed in the SQL text itself, not bound as a value, so it must come from these
// fixed names. The default serves OrderDate and also the -1 a button group gives when nothing is
// checked.
QString searchDateColumn(int item)
{
    switch (item) {
    case DeliveryListWindow::BillingDate:
        return QStringLiteral("p.dtfatura");
    case DeliveryListWindow::DeliveryDate:
        return QStringLiteral("p.DtEntrega");
    case DeliveryListWindow::ExpectedDate:
        return QStringLiteral("p.dtprevisao");
    default:
        return QStringLiteral("p.dtpedido");
    }
}

DeliveryListWindow::DeliveryListWindow(QWidget *owner, const QString &title,
                                       const char *customerField, const QString &customerCaption)
    : ReportWindow(owner)
{
    setWindowTitle(title);
    setClientSize(1000, 560);
    qryLista = dataset(QStringLiteral("qryLista"));
    // A delivery and a down payment are written into the order the list
    // shows, over the order as the list read it.
    qryLista->setUpdateTable(QStringLiteral("pedido"), QStringLiteral("numped"));
    qryVendedor = salespeopleList(this);

    btnImprimir = addButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
    btnImprimir->setIcon(Imagens(5));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    btnSair->setIcon(Imagens(6));
    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
    btnPesquisar->setIcon(Imagens(7));
    std::tie(D1, D2) =
        addPeriod(QStringLiteral("D1"), QStringLiteral("D2"), PeriodDefault::Last30Days);
    headerLayout()->addStretch(1);
    rgFiltro = platform::radioGroup(Panel2, "rgFiltro", QStringLiteral("Filtro:"), kDeliveryItems, &filtro,
                          Qt::Vertical);
    rgPesquisa =
        platform::radioGroup(Panel2, "rgPesquisa", QStringLiteral("Pesquisa:"), kSearchItems, &pesquisa,
                   Qt::Vertical);
    // setChecked() does not emit idClicked, so choosing the initial items would start no search
    // even with the signals connected.
    filtro->button(All)->setChecked(true);
    pesquisa->button(OrderDate)->setChecked(true);

    CheckBox1 = new QCheckBox(QStringLiteral("Filtrar por Vendedor"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    cbVendedor = new ListCombo(Panel2);
    cbVendedor->setObjectName(QStringLiteral("cbVendedor"));
    // Stays disabled and unfilled until CheckBox1 is ticked; CheckBox1Click() does both.
    cbVendedor->setEnabled(false);
    lblCliente = new QLabel(customerCaption, Panel2);
    edtCliente = new QLineEdit(Panel2);
    edtCliente->setObjectName(QString::fromLatin1(customerField));
    edtCliente->setMinimumWidth(260);
    setCharCase(edtCliente, CharCase::Upper);

    m_filterRow = new QHBoxLayout;
    auto *salesperson = new QVBoxLayout;
    salesperson->addWidget(CheckBox1);
    salesperson->addWidget(cbVendedor);
    auto *customer = new QVBoxLayout;
    customer->addWidget(lblCliente);
    customer->addWidget(edtCliente);
    m_filterRow->addWidget(rgFiltro);
    m_filterRow->addWidget(rgPesquisa);
    m_filterRow->addSpacing(12);
    m_filterRow->addLayout(salesperson);
    m_filterRow->addSpacing(12);
    m_filterRow->addLayout(customer);
    bodyLayout()->insertLayout(0, m_filterRow);

    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryLista);
}

// Cannot be folded into the base constructor: search() is pure virtual there, and the stretch must
// follow the widgets the derived list adds to the row, keeping them to the left.
void DeliveryListWindow::start()
{
    m_filterRow->addStretch(1);
    const auto searching = [this] { guarded([this] { search(); }); };
    onClick(btnPesquisar, [this] { search(); });
    // What is printed is the list the filters now typed give, under their
    // period: searched first, a period typed since the last search included.
    onClick(btnImprimir, [this] {
        // Called only to check the period; the conditions themselves are dropped, as search()
        // builds its own. Without this check a wrong period would go on to print whatever list was
        // there before.
        if (!conditions())
            return;
        search();
        btnImprimirClick();
    });
    onClick(btnSair, [this] { btnSairClick(); });
    connect(edtCliente, &QLineEdit::textChanged, this, searching);
    connect(filtro, &QButtonGroup::idClicked, this, searching);
    connect(pesquisa, &QButtonGroup::idClicked, this, searching);
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { guarded([this] { CheckBox1Click(); }); });
    cbVendedor->closed = [this] { search(); };
    openWithSearch(btnPesquisar);
}

void DeliveryListWindow::btnSairClick()
{
    close();
}

// The salespeople are read again at each tick, and before search(), because conditions() takes the
// code from the combo as soon as the box is checked. Unticking leaves the combo filled but
// disabled, and its code is no longer used.
void DeliveryListWindow::CheckBox1Click()
{
    cbVendedor->setEnabled(CheckBox1->isChecked());
    if (CheckBox1->isChecked())
        cbVendedor->fill(*qryVendedor, QStringLiteral("codfunc"), QStringLiteral("nome"));
    search();
}

std::optional<DeliveryListWindow::Conditions> DeliveryListWindow::conditions() const
{
    const std::optional<Period> period = typedPeriod(D1, D2);
    if (!period)
        return std::nullopt;
    Conditions c;
    if (filtro->checkedId() == Pending)
        c.sql += QStringLiteral(" and p.DtEntrega is null");
    else if (filtro->checkedId() == Delivered)
        c.sql += QStringLiteral(" and p.DtEntrega is not null");
    c.sql += QStringLiteral(" and %1 between :d1 and :d2").arg(searchDateColumn(pesquisa->checkedId()));
    c.values.insert(QStringLiteral("d1"), period->first);
    c.values.insert(QStringLiteral("d2"), period->last);
    if (CheckBox1->isChecked()) {
        // The marker and its value are added together, so the statement never has :codfunc without
        // a value, nor a value without its marker.
        c.sql += QStringLiteral(" and p.codfunc = :codfunc");
        c.values.insert(QStringLiteral("codfunc"), cbVendedor->code());
    }
    // No condition above mentions :cliente; the list's own statement must contain it, since the
    // value is handed over even when no name was typed.
    c.values.insert(QStringLiteral("cliente"), likePrefix(edtCliente->text()));
    return c;
}

// Zero stands for "no order": the list is closed or empty, or its statement has no numped column.
// The callers stop on it before asking the user anything.
qint64 DeliveryListWindow::chosenOrder() const
{
    if (!qryLista->Active() || qryLista->IsEmpty())
        return 0;
    const Field *numped = qryLista->FindField(QStringLiteral("numped"));
    return numped ? numped->AsInteger() : 0;
}

// The order may be gone from the new list, so the result of Locate is not checked. Under
// Pendentes, for example, an order given its delivery date no longer meets the filter.
void DeliveryListWindow::refreshOn(qint64 numped)
{
    search();
    // A search that stops before opening the query can leave the list closed, and then there is no
    // row to look for.
    if (qryLista->Active())
        qryLista->Locate(QStringLiteral("numped"), numped);
}

// The order number is taken before the dialogs open and carried through to the write, so the
// answers apply to the order that was highlighted at the click.
void DeliveryListWindow::confirmDelivery()
{
    const qint64 numped = chosenOrder();
    if (numped == 0)
        return;
    if (!platform::Ask(nullptr, QStringLiteral("Deseja confirmar esta entrega?"), platform::titles::Atencao))
        return;
    const QString typed = InputBox(QStringLiteral("Data de Entrega"),
                                   QStringLiteral("Informe a data de entrega DD/MM/AAAA:"), {}, this);
    // An empty answer is reported here, before StrToDate, and the order is left as it was.
    if (typed.trimmed().isEmpty()) {
        platform::Warn(nullptr, QStringLiteral("Data de entrega não informada."), platform::titles::Atencao);
        return;
    }
    const QDate delivered = StrToDate(typed);
    // The date and the code of the logged-in user go in one write, so a delivery is not stored
    // without the person who confirmed it.
    writeListedOrder(numped, {{QStringLiteral("DtEntrega"), delivered},
                              {QStringLiteral("codfuncfechaos"), CurrentUserCode.toLongLong()}});
    refreshOn(numped);
}

// The typed amount replaces the order's VlEntrada and is not added to it: with 50 stored, typing
// 80 leaves 80, not 130. An empty or zero answer ends without a message and keeps the stored
// amount.
void DeliveryListWindow::askDownPayment()
{
    const qint64 numped = chosenOrder();
    if (numped == 0)
        return;
    const QString typed = InputBox(QStringLiteral("Valor da Entrada"),
                                   QStringLiteral("Informe o valor da entrada"), {}, this);
    if (typed.trimmed().isEmpty() || typed.trimmed() == u"0")
        return;
    const Money value = Money::parseTyped(typed);
    // Catches a zero typed in another form than the plain "0" tested above.
    if (value.isZero())
        return;
    // What was paid on account is subtracted from what is owed: a negative
    // figure would show the customer owing more than the order is worth.
    if (value.isNegative()) {
        platform::Warn(nullptr, platform::typedNumberError(typed, platform::TypedNumber::amount()),
                       platform::titles::Atencao);
        return;
    }
    writeListedOrder(numped, {{QStringLiteral("VlEntrada"), value.toDouble()}});
    refreshOn(numped);
}

// All the values go into one Edit and Post, so they are written together or not at all. The fields
// named must be columns of the list's statement, as they are reached through FieldByName.
void DeliveryListWindow::writeListedOrder(qint64 numped, const QList<QPair<QString, QVariant>> &values)
{
    // The row is found again by number rather than trusting the current position. If the order is
    // no longer listed nothing is written, and the caller's refreshOn() still brings the list up
    // to date.
    if (!qryLista->Locate(QStringLiteral("numped"), numped))
        return;
    qryLista->Edit();
    for (const auto &[field, value] : values)
        qryLista->FieldByName(field).setValue(value);
    try {
        qryLista->Post();
    } catch (const std::exception &) {
        // Refused (another workstation changed the order since the list read
        // it, or deleted it): nothing was written, and the row shows the
        // order as it now is.
        qryLista->Cancel();
        // Passed on so that the caller does not continue to refreshOn() as if the write had
        // succeeded.
        throw;
    }
}

// The order is looked for in the table, not in the list, so a number can be found here although
// the filters keep its row out of the grid. A caller that then locates it in the list has to allow
// for that.
std::optional<DeliveryListWindow::FoundOrder> DeliveryListWindow::askOrder()
{
    const QString typed = InputBox(QStringLiteral("Localiza pelo número do pedido"),
                                   QStringLiteral("Informe o número do pedido"), {}, this);
    bool number = false;
    const qint64 numped = typed.trimmed().toLongLong(&number);
    // Text such as "12a" fails the conversion as a whole, and so does an empty answer; neither
    // reaches the database.
    if (!number) {
        platform::Warn(nullptr, QStringLiteral("Informe um numero de pedido válido"), platform::titles::Atencao);
        return std::nullopt;
    }
    Query order(nullptr);
    order.setSql(QString::fromLatin1(kOrder));
    order.bind(QStringLiteral("numped"), numped);
    order.Open();
    if (order.IsEmpty()) {
        platform::Warn(nullptr, QStringLiteral("Não foi localizado este pedido."), platform::titles::Atencao);
        return std::nullopt;
    }
    return FoundOrder{numped, order.FieldByName(QStringLiteral("dtpedido")).AsDate()};
}

void DeliveryListWindow::printList(const PrintColumns &columns, int orders, Money total)
{
    const QString money = QStringLiteral("##,##0.00");
    QList<Cell> header{
        {.line = 1, .column = 48, .align = Align::Centre, .style = Style::Expanded,
         .text = QStringLiteral("Relatório de Entrega Diária")},
        {.line = 1, .column = 96, .align = Align::Right, .style = Style::Cpi20,
         .value = [](const PrintContext &c) {
             // arg() fills in only %1; the &page& mark stays in the text handed to the printing.
             return QVariant(QStringLiteral("Página %1 de &page&").arg(c.page));
         },
         .room = 25},
        {.line = 2, .column = 96, .align = Align::Right, .style = Style::Cpi20,
         .text = QStringLiteral("Impresso por: ") + CurrentLogin},
        {.line = 3, .column = 96, .align = Align::Right, .style = Style::Cpi20,
         .value = [](const PrintContext &c) { return QVariant(printedAt(c)); }, .room = 32},
        {.line = 3, .column = 48, .align = Align::Centre, .style = Style::Cpi12 | Style::Bold,
         .text = QStringLiteral("Filtro: ") + filtro->checkedButton()->text()},
        {.line = 5, .column = 1, .text = SeparatorLine},
    };
    if (CheckBox1->isChecked())
        header.append({.line = 2, .column = 1, .style = Style::Cpi17 | Style::Bold,
                       .text = QStringLiteral("Vendedor(a): ") + cbVendedor->currentText().left(20)});
    // Names the date searched on together with the period as typed, for example "Dt. Pedido: " and
    // the two dates. When the search is by expected date the line is not added.
    if (pesquisa->checkedId() != ExpectedDate)
        header.append({.line = 2, .column = 48, .align = Align::Centre, .style = Style::Cpi12,
                       .text = pesquisa->checkedButton()->text() + QStringLiteral(": ") +
                               D1->typed() + QStringLiteral(" a ") + D2->typed()});
    for (const auto &[column, text] : columns.headings)
        header.append({.line = 4, .column = column, .style = Style::Cpi17, .text = text});

    Listing listing;
    listing.pageHeader = header;
    listing.bodyLast = 64;
    listing.detail.cells = columns.detail;
    listing.total.cells = {
        {.line = 0, .column = 1, .style = Style::Cpi12 | Style::Bold,
         .text = QStringLiteral("Resumo:")},
        {.line = 2, .column = 1, .style = Style::Cpi12, .text = QStringLiteral("Quantidade:")},
        {.line = 2, .column = 30, .style = Style::Cpi12, .field = QStringLiteral("qtde"),
         .mask = QStringLiteral("00"), .room = 67},
        {.line = 3, .column = 1, .style = Style::Cpi12, .text = QStringLiteral("Total.....:")},
        {.line = 3, .column = 30, .style = Style::Cpi12, .field = QStringLiteral("total"),
         .mask = money, .room = 67},
    };
    // The total cells read their figures by field name, so the two numbers are presented as a
    // table of one row. Its column names must match the fields "qtde" and "total" used above.
    const TableRows summaryRows({QStringLiteral("qtde"), QStringLiteral("total")},
                                {{orders, QVariant::fromValue(total)}});
    // printListing() receives a pointer to this context, so it and its row must live until the
    // call returns.
    const PrintContext summary(summaryRows, 0);
    PrintJob job(MatrixPrintProfile(windowTitle()));
    printListing(job, listing, QueryRows(*qryLista), &summary);
    job.close(this);
}

} // namespace sales
