/*
 * Searches the orders by filters and typed text, lists them with their count and total, and runs
 * commands on the chosen row: print, export, edit, turn a quote into a sale, delete. The filter
 * controls lead to btnPesquisarClick, which collects conditions and values, lets listStatements
 * pick the SQL, opens qryEst and, when it is needed, qryTotal, and leaves the figures to
 * showFound. Row commands work on a copy taken by selectedOrder and stop when its number is 0. A
 * search also stores the filter titles that the list report prints, so the report searches first.
 * Converting, deleting and opening a window for an order are followed by refreshList, which
 * repeats the search on screen.
 */
#include "sales/orders/tfrmconsultapedidos.h"

#include "app/formlayout.h"
#include "app/handoffs.h"
#include "app/logincontext.h"
#include "app/parameters.h"
#include "app/windownames.h"
#include "platform/connection.h"
#include "platform/dateedit.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"
#include "platform/print/printjob.h"
#include "sales/orders/orderconversion.h"
#include "sales/orders/orderexport.h"
#include "sales/prints/orderextraprints.h"
#include "sales/prints/orderlistprint.h"
#include "sales/prints/orderphotoprints.h"
#include "sales/prints/orderprints.h"
#include "sales/salesqueries.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <climits>

using platform::Button;
using platform::Icon;

namespace {

// Ends on a column and has no from clause, because listStatements appends either a from clause or
// ", found.quantidade, found.Valor" to it. The grid does not show tipopedido, dtfatura, status,
// codfunc and VENDABRUTO, but the row colours, the menus and selectedOrder read them, so they must
// stay in the list.
constexpr auto kOrderColumns = R"(
select pedido.numped, pedido.dtpedido, pedido.codcli, pedido.VENDABRUTO,
       cadcliente.cliente, cadcliente.fantasia, pedido.vlliquido,
       cadcliente.tel1, cadcliente.tel2, cadcliente.tel3,
       pedido.tipopedido, pedido.dtfatura, pedido.faturado, pedido.status, pedido.codfunc)";

// The inner join drops an order whose customer row is missing. A count built on this text
// therefore has to go with a list that joins the customers the same way.
constexpr auto kFrom = R"(
from pedido
join cadcliente on cadcliente.codcli = pedido.codcli)";

// A part of a name cannot seek an index, but the customers' names are read
// from their own narrow index and each customer's orders are found through
// theirs: customers first.
constexpr auto kFromCustomers = R"(
from cadcliente
straight_join pedido on pedido.codcli = cadcliente.codcli)";

// %1: the conditions the filter controls choose from the lists below, never
// typed text; typed text and dates are bound.
constexpr auto kFilters = R"(
where pedido.Estatistica = 'S'
%1)";

// The parentheses keep the three alternatives together. Without them the filters before this text
// would bind to the first alternative alone, and any order matching the fantasy name or the number
// would pass unfiltered.
constexpr auto kTyped = R"(
  and (cadcliente.cliente like :texto
       or cadcliente.fantasia like :texto
       or pedido.numped = :numero))";

// First half of the split search, used when no period narrows the orders. The number is left out
// here and looked up by the other half.
constexpr auto kTypedName = R"(
  and (cadcliente.cliente like :texto
       or cadcliente.fantasia like :texto))";

// The order of that number unless its customer's name already listed it.
constexpr auto kTypedNumberOnly = R"(
  and pedido.numped = :numero
  and (cadcliente.cliente like :texto) is not true
  and (cadcliente.fantasia like :texto) is not true)";

// `totals` empty: every row of `orders` carries the count and total of all
// the orders found, as its columns quantidade and Valor.
struct ListStatements
{
    QString orders;
    // When it is not empty, btnPesquisarClick still runs it only if the list came back full; a
    // shorter list already holds every order found and is added up in memory.
    QString totals;
};

// What the list is asked for: its filters (kFilters' `where`, with the
// period's condition when `period`), whether a filter reads the customer
// (`byCustomer`) and whether text was typed.
struct ListRequest
{
    QString filters;
    // Has to agree with `filters`: true means that their text contains :d1 and :d2, and it also
    // makes the list statement insist on the period's index.
    bool period = false;
    // Must be true as soon as a condition in `filters` names cadcliente. The untyped count leaves
    // that table out otherwise, and the server would reject the unknown column.
    bool byCustomer = false;
    bool typed = false;
    int limit = 0; // 0 lists every order
};

// The list and its count and total. The list is the highest numbers up to
// its limit (an order's number is its key, so ordering by it alone gives the
// same order as any tie-breaker after it); the count and total are one
// statement over the same orders, which reads the customers only when a
// filter or the typed text asks for them. Nothing typed, no condition on the
// name: the orders of a period are then counted from their own index alone.
// Within a period its index narrows the orders first. Without one, a
// single condition on the typed text across both tables would read every
// order, so the text is looked up twice, joined by union all: by the
// customer's name, and by the order's number through its key; an order comes
// from one side only. There the customers' names are the most of the work
// (every name read), so they are read once: the orders found are counted
// and summed in the statement that picks the page of highest numbers, from
// their numbers and values alone, and only the page's rows are then read
// whole, with their customers.
ListStatements listStatements(const ListRequest &request)
{
    const auto latin = [](const char *text) { return QString::fromLatin1(text); };
    // Left to itself, the server may walk the orders backwards by number
    // until it has found a page of the period: quick for the last days, but
    // for a month long past it would read every order since. The period's
    // index reads just the period's orders (a month of 29,000: 13 ms).
    const QString orders = request.period ? QStringLiteral("\nfrom pedido force index (ix_pedido_lista)")
                                          : QStringLiteral("\nfrom pedido");
    // Begins with a line break and the bare word join, so the untyped list can put "left" in front
    // of it and turn it into a left join without a second text.
    const QString customers = QStringLiteral("\njoin cadcliente on cadcliente.codcli = pedido.codcli");
    // ifnull makes the sum 0 when the orders found have no value at all. With no order found the
    // count is 0 but the sum is still null, as SQL defines it.
    const QString totals = QStringLiteral("select count(*) quantidade, sum(ifnull(vlliquido, 0)) Valor");
    // The limit is a whole number from the request, so it can be written straight into the
    // statement. A limit of 0 gives an empty tail and the statement lists everything.
    const QString tail = request.limit > 0 ? QStringLiteral("\nlimit %1").arg(request.limit) : QString();
    if (!request.typed) {
        // An order counted without its customer is also listed without one.
        if (!request.byCustomer)
            return {latin(kOrderColumns) + orders + QStringLiteral("\nleft") + customers + request.filters +
                        QStringLiteral("\norder by pedido.numped desc") + tail,
                    totals + QStringLiteral("\nfrom pedido") + request.filters};
        // A filter reads the customer here, so list and count both use the inner join and leave
        // out the same orders.
        return {latin(kOrderColumns) + orders + customers + request.filters +
                    QStringLiteral("\norder by pedido.numped desc") + tail,
                totals + latin(kFrom) + request.filters};
    }
    // With a period the date index has already cut the orders down, so the typed text can be
    // tested on both tables in one condition, and a separate totals statement goes with it.
    if (request.period) {
        return {latin(kOrderColumns) + orders + customers + request.filters + latin(kTyped) +
                    QStringLiteral("\norder by pedido.numped desc") + tail,
                totals + latin(kFrom) + request.filters + latin(kTyped)};
    }
    // Builds both halves of the split search around the same columns and filters, so the filters
    // hold whichever way an order is found. The halves stand in parentheses to keep their joins
    // and conditions apart.
    const auto matching = [&](const QString &columns) -> QString {
        // union all removes no duplicates; the second half's "is not true" conditions do that. If
        // 120 is typed and order 120 belongs to a customer with 120 in the name, the first half
        // lists it and the second skips it. "is not true" also lets an order through when fantasia
        // is null, where a plain "not" would give null and lose it.
        return u'(' + columns + latin(kFromCustomers) + request.filters + latin(kTypedName) +
               u")\nunion all\n(" + columns + latin(kFrom) + request.filters + latin(kTypedNumberOnly) + u')';
    };
    // The window functions are worked out before the limit cuts the rows: with 75 orders matching
    // and a limit of 30, the 30 rows each carry 75 and the total of the 75. The outer order by is
    // needed as well, because a join does not promise to keep the order of the subquery. The empty
    // second text tells btnPesquisarClick that the rows carry the totals.
    return {latin(kOrderColumns) + QStringLiteral(", found.quantidade, found.Valor"
                                                  "\nfrom (select numped, count(*) over () quantidade, "
                                                  "sum(ifnull(vlliquido, 0)) over () Valor"
                                                  "\nfrom (") +
                matching(QStringLiteral("select pedido.numped, pedido.vlliquido")) +
                QStringLiteral(") matched\norder by numped desc") + tail +
                QStringLiteral(") found\nstraight_join pedido on pedido.numped = found.numped") + customers +
                QStringLiteral("\norder by pedido.numped desc"),
            QString()};
}

// fillSalespeople reads the columns by position, code first and name second, so their order
// matters. A null Apelido falls back to nome; an empty one does not.
constexpr auto kSalespeople = R"(
select codfunc, ifnull(Apelido, nome) nome2
from cadfunc
where recebecomissao = 'S'
order by nome2)";

// Returns the same two columns in the same order as kSalespeople, since FormCreate can put it in
// that query's place. An employee who earns no commission gives no row, and the window then keeps
// the full list.
constexpr auto kOwnSalesperson = R"(
select codfunc, ifnull(Apelido, nome) nome2
from cadfunc
where codfunc = :codfunc
  and recebecomissao = 'S')";

constexpr auto kAccountingTerm = R"(
update pedido
set PrazoEntrega = :prazo
where numped = :numped)";

// A row means that the pre-sale still has an open title: billing date set, instalment 0, not
// settled. EditarPedido looks only at whether a row exists.
constexpr auto kPendingPreSaleTitle = R"(
select codrec
from contasreceber
where numped = :numped
  and acertado <> 'S'
  and dtfaturamento is not null
  and parcela = 0)";

constexpr auto kPreSale = R"(
select numped
from pedido
where numped = :numped
  and tipopedido = 'P')";

// Read by ImprimirMarkUpClick as the figure proposed in its input box. That method later declares
// a local constant of the same name.
constexpr auto kMarkUp = R"(
select MackUP
from cadcliente
where codcli = :codcli)";

// One radio button and the SQL it adds. The position in the array becomes the button's id, so
// reordering an array also changes which button the constructor's code preselects and which title
// the report prints.
struct Choice
{
    const char16_t *caption;
    // Starts with "and" because it follows the where of kFilters. An empty condition means no
    // restriction and is dropped before the conditions are joined.
    const char *condition;
};

// Billed is decided by the billing date, the same column that makes a row grey in the grid, and
// not by the column faturado.
const Choice kBilling[] = {
    {u"Faturados", "and pedido.dtfatura is not null"},
    {u"Não Faturados ", "and pedido.dtfatura is null"},
    {u"Todos", ""},
};
// Runs parallel to kBilling and is read with the same button id, so an entry added to one needs
// its partner in the other and a new bound in searchConditions.
const char16_t *const kBillingTitles[] = {u"SOMENTE FATURADOS", u"NÃO FATURADOS", u"TODOS"};

// These conditions are added to those of kKinds, not put in their place. "Interno" here together
// with "Orçamento" there asks for tipopedido 'I' and 'O' at once and finds nothing.
const Choice kSaleTypes[] = {
    {u"Interno", "and pedido.tipopedido = 'I'"},
    {u"Externo", "and pedido.tipopedido = 'E'"},
    {u"Pré-Venda", "and pedido.tipopedido = 'P'"},
    {u"Todos", ""},
};

// Sales are those of the sales order screen ('V') and of the product sales
// form ('I', 'E', 'P'); "Todos" lists every kind.
const Choice kKinds[] = {
    {u"   Orç. Bruto", "and pedido.tipopedido = 'O' and pedido.VENDABRUTO = 'S'"},
    {u"   Orçamento", "and pedido.tipopedido = 'O' and pedido.VENDABRUTO = 'N'"},
    {u"   Venda", "and pedido.tipopedido in ('V', 'I', 'E', 'P')"},
    {u"   Serviço", "and pedido.tipopedido = 'S'"},
    {u"   Todos", ""},
};
// Runs parallel to kKinds. The two quote kinds share one title, so the report's heading does not
// tell gross quotes from the others.
const char16_t *const kKindTitles[] = {u"Orçamentos", u"Orçamentos", u"Vendas", u"Serviços",
                                       u"Todos"};

// Ids 0 and 1 read cadcliente, and btnPesquisarClick relies on exactly that to set byCustomer. A
// further condition on the customer must come before "Todas", with that test widened.
const Choice kDistributors[] = {
    {u"Somente Distribuidor", "and cadcliente.revenda = 'S'"},
    // A customer never marked either way is no distributor.
    {u"Sem Distribuidor", "and ifnull(cadcliente.revenda, 'N') <> 'S'"},
    {u"Todas", ""},
};

template <std::size_t N>
QStringList captions(const Choice (&choices)[N])
{
    QStringList list;
    for (const Choice &c : choices)
        list << QString::fromUtf16(c.caption);
    return list;
}

// checkedId gives -1 while no button is chosen. That, like an id past the end, yields an empty
// text and so no restriction.
template <std::size_t N>
QString conditionOf(const Choice (&choices)[N], int index)
{
    return index >= 0 && index < int(N) ? QString::fromLatin1(choices[index].condition) : QString();
}

// Builds a titled box of radio buttons whose ids are the positions in `items`, and hands the
// button group back through `group`; the box owns it. The marks go in front of the first items.
// They are created on the panel, but become children of the box once their row joins its layout.
QGroupBox *radioGroup(QWidget *parent, const char *name, const QString &title,
                      const QStringList &items, QButtonGroup **group, bool across,
                      const QList<QWidget *> &marks = {})
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    *group = new QButtonGroup(box);
    QBoxLayout *layout = across ? static_cast<QBoxLayout *>(new QHBoxLayout(box))
                                : static_cast<QBoxLayout *>(new QVBoxLayout(box));
    layout->setSpacing(across ? 10 : 2);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], box);
        b->setObjectName(box->objectName() + QString::number(i));
        (*group)->addButton(b, i);
        if (i < marks.size()) {
            auto *row = new QHBoxLayout;
            row->setSpacing(6);
            row->addWidget(marks[i]);
            row->addWidget(b, 1);
            layout->addLayout(row);
        } else if (!marks.isEmpty()) {
            // Lined up with the items that have a colour beside them.
            auto *row = new QHBoxLayout;
            row->setSpacing(6);
            row->addSpacing(marks.first()->width() + row->spacing());
            row->addWidget(b, 1);
            layout->addLayout(row);
        } else {
            layout->addWidget(b);
        }
    }
    layout->addStretch(1);
    return box;
}

// A colour square of the legend beside the kind filter.
QLineEdit *legend(QWidget *parent, const char *name, const QColor &colour)
{
    auto *mark = new QLineEdit(parent);
    mark->setObjectName(QString::fromLatin1(name));
    mark->setFixedSize(9, 9);
    mark->setFrame(false);
    mark->setReadOnly(true);
    // Keeps the squares out of the tab order, since they are line edits used only for their fill
    // colour.
    mark->setFocusPolicy(Qt::NoFocus);
    QPalette p = mark->palette();
    p.setColor(QPalette::Base, colour);
    mark->setPalette(p);
    return mark;
}

// Also serves as a classification: menuFor takes blue to mean a sale, so changing a colour here
// can change the menu a row gets. An unknown type returns an invalid colour, and the row style
// then leaves the text colour as it was.
QColor kindColour(const QString &tipopedido)
{
    if (tipopedido == u"O")
        return Qt::red;
    if (tipopedido == u"S")
        return Qt::darkGreen;
    if (tipopedido == u"V" || tipopedido == u"I" || tipopedido == u"E" || tipopedido == u"P")
        return Qt::blue;
    return {};
}

// The menu owns the action. Object names repeat between menus, for example ImprimirOrcamento in
// PopupMenu1 and PopupMenu3, so a lookup by name has to start at the menu and not at the window.
QAction *item(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

// The order of the calls matters. The grid takes qryEst, so the datasets come first; the handlers
// need the controls and the menu; FormCreate comes last because it sets starting values and runs
// the first search.
TfrmConsultaPedidos::TfrmConsultaPedidos(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmConsultaPedidos"));
    setWindowTitle(QStringLiteral("Consulta de Pedidos"));
    createDatasets();
    createControls();
    createMenus();
    layOut();
    connectHandlers();
    FormCreate();
}

// qryEst and qryTotal get no SQL here, because each search writes its own. qryVendedor starts with
// the full list of salespeople, which FormCreate may replace with the user's own entry.
void TfrmConsultaPedidos::createDatasets()
{
    qryEst = dataset(QStringLiteral("qryEst"));
    qryEst->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"));
    qryEst->setDisplayFormat(QStringLiteral("vlliquido"), QStringLiteral("##,##0.00"));
    qryTotal = dataset(QStringLiteral("qryTotal"));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryVendedor = dataset(QStringLiteral("qryVendedor"), QString::fromLatin1(kSalespeople));
    qryVendedor->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    qryParametos = ParametersRow(this, QStringLiteral("qryParametos"));
}

void TfrmConsultaPedidos::createControls()
{
    btnPesquisar = HeaderButton("btnPesquisar", QStringLiteral("Pesquisar [F5]"), 7);
    btnImprimir = HeaderButton("btnImprimir", QStringLiteral("Imprimir Relatório [F3]"), 5);
    btnImp = HeaderButton("btnImp", QStringLiteral("Imprimir Pedido"), 5);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair [ESC]"), 6);

    d1 = new platform::DateEdit(Panel2);
    d1->setObjectName(QStringLiteral("d1"));
    d1->addCalendar();
    d2 = new platform::DateEdit(Panel2);
    d2->setObjectName(QStringLiteral("d2"));
    d2->addCalendar();
    CheckBox2 = new QCheckBox(QStringLiteral("FILTRAR"), Panel2);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setChecked(true);
    SpinEdit1 = new QSpinBox(Panel2);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // 0 is allowed and means no limit; the list report relies on it.
    SpinEdit1->setRange(0, INT_MAX);
    SpinEdit1->setValue(30);
    SpinEdit1->setMinimumWidth(70);

    RadioGroup2 = radioGroup(Panel2, "RadioGroup2", QStringLiteral("Filtro Faturamento:"),
                             captions(kBilling), &RadioGroup2Items, false);
    // The marks follow the order of kKinds. Edit5 and Edit2 are both red because both quote kinds
    // have tipopedido 'O', which kindColour paints red.
    Edit5 = legend(Panel2, "Edit5", Qt::red);
    Edit2 = legend(Panel2, "Edit2", Qt::red);
    Edit3 = legend(Panel2, "Edit3", Qt::blue);
    Edit4 = legend(Panel2, "Edit4", Qt::darkGreen);
    RadioGroup4 = radioGroup(Panel2, "RadioGroup4", QStringLiteral("Filtro por Operação"),
                             captions(kKinds), &RadioGroup4Items, false, {Edit5, Edit2, Edit3, Edit4});
    RadioGroup4Items->button(4)->setChecked(true);
    RadioGroup3 = radioGroup(Panel2, "RadioGroup3", QStringLiteral("Tipo de Pedido:"),
                             captions(kSaleTypes), &RadioGroup3Items, false);
    RadioGroup5 = radioGroup(Panel2, "RadioGroup5", QStringLiteral("Vendas Distribuidor"),
                             captions(kDistributors), &RadioGroup5Items, false);
    // The window opens with distributors left out. That condition reads the customer, so the first
    // search already counts through the join with cadcliente.
    RadioGroup5Items->button(1)->setChecked(true);

    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(320);
    // setText sends the cursor to the end, so its position is saved and put back; without that,
    // typing in the middle of a word would jump after one letter. setText does not emit
    // textEdited, so the handler does not call itself.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int at = Edit1->cursorPosition();
        Edit1->setText(text.toUpper());
        Edit1->setCursorPosition(at);
    });
    CheckBox1 = new QCheckBox(QStringLiteral("Filtrar por Vendedor"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    DBLookupComboBox1 = new QComboBox(Panel2);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(200);
    DBLookupComboBox1->setEnabled(false);
    DBText3 = label("DBText3");
    Label5 = label("Label5");
    Label7 = label("Label7");
    Label8 = label("Label8");

    DBGrid1 = new platform::DBGrid(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    const QString money = QStringLiteral("##,##0.00");
    // The columns are a choice from what the query returns. Commands read the hidden fields from
    // qryEst itself, not from the grid.
    DBGrid1->setDataset(qryEst, {gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido/OS"), 80),
                                 gridColumn(QStringLiteral("dtpedido"), QStringLiteral("Dt.Pedido"), 80),
                                 gridColumn(QStringLiteral("codcli"), QStringLiteral("Código"), 81),
                                 gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 212),
                                 gridColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"), 175),
                                 gridColumn(QStringLiteral("vlliquido"), QStringLiteral("Valor"), 79, money),
                                 gridColumn(QStringLiteral("tel1"), QStringLiteral("TEL 1"), 100),
                                 gridColumn(QStringLiteral("tel2"), QStringLiteral("TEL 2"), 100),
                                 gridColumn(QStringLiteral("tel3"), QStringLiteral("TEL 3"), 100)});
    // The kind's colour is applied after the billing colours and wins over them: a billed quote is
    // red on light grey. The white text remains only on a billed order whose type kindColour does
    // not know.
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &q, int) {
        platform::RowStyle style;
        if (!q.FieldByName(QStringLiteral("dtfatura")).IsNull()) {
            style.background = QColor(Qt::lightGray);
            style.foreground = QColor(Qt::white);
        }
        const QColor kind = kindColour(q.FieldByName(QStringLiteral("tipopedido")).AsString());
        if (kind.isValid())
            style.foreground = kind;
        return style;
    };
    // The chosen row stands out black on yellow whatever its kind.
    QPalette palette = DBGrid1->palette();
    palette.setColor(QPalette::Highlight, Qt::yellow);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    DBGrid1->setPalette(palette);

    DBText1 = label("DBText1");
    lblTotal = label("lblTotal", QStringLiteral("TOTAL"));
    DBText2 = label("DBText2");
    for (QLabel *l : {DBText1, DBText2}) {
        l->setMinimumWidth(100);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
    }
}

void TfrmConsultaPedidos::createMenus()
{
    // Gives a menu its own Excluir action below a separator. There is one per menu, and m_excluir
    // gathers them so the window can reach them together.
    const auto excluir = [this](QMenu *menu) {
        menu->addSeparator();
        QAction *a = item(menu, "Excluir", QStringLiteral("Excluir"));
        connect(a, &QAction::triggered, this, [this] { platform::guarded([this] { ExcluirClick(); }); });
        m_excluir << a;
    };
    // The general menu, with the three kinds of printout. showRowMenu uses it when the list is
    // empty or the row's type has no menu of its own.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    connect(item(PopupMenu1, "ImprimirOrcamento", QStringLiteral("Imprimir Orçamento")), &QAction::triggered,
            this, [this] { platform::guarded([this] { ImprimirOrcamentoClick(); }); });
    connect(item(PopupMenu1, "ImprimirVendas", QStringLiteral("Imprimir Vendas")), &QAction::triggered,
            this, [this] { platform::guarded([this] { ImprimirVendasClick(); }); });
    connect(item(PopupMenu1, "ImprimirServicos", QStringLiteral("Imprimir Serviços")), &QAction::triggered,
            this, [this] { platform::guarded([this] { ImprimirServicosClick(); }); });
    excluir(PopupMenu1);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    // Adds an item that calls the given method. The inner lambdas copy the method pointer, because
    // they run long after this call has returned.
    const auto on = [this](QMenu *menu, const char *name, const QString &caption,
                           void (TfrmConsultaPedidos::*handler)()) {
        QAction *a = item(menu, name, caption);
        connect(a, &QAction::triggered, this,
                [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); });
        return a;
    };
    on(PopupMenu3, "ImprimirOrcamento", QStringLiteral("Imprimir Orçamento"),
       &TfrmConsultaPedidos::ImprimirOrcamentoClick);
    on(PopupMenu3, "ImprimirOrcamentoComFoto", QStringLiteral("Imprimir Orçamento Com Foto"),
       &TfrmConsultaPedidos::ImprimirOrcamentoComFotoClick);
    // Kept in a member like the service order item below, so its state can be changed after the
    // menu is built.
    m_tornarVenda = on(PopupMenu3, "TornarVenda", QStringLiteral("Tornar Venda"),
                       &TfrmConsultaPedidos::TornarVendaClick);
    on(PopupMenu3, "GerarExcel", QStringLiteral("Gerar Excel"), &TfrmConsultaPedidos::GerarExcelClick);
    on(PopupMenu3, "ImprimirMarkUp", QStringLiteral("Imprimir Orçamento com Mark Up do Cliente"),
       &TfrmConsultaPedidos::ImprimirMarkUpClick);
    on(PopupMenu3, "ImprimirMostruario", QStringLiteral("Imprimir Mostruário"),
       &TfrmConsultaPedidos::ImprimirMostruarioClick);
    excluir(PopupMenu3);

    PopupMenu4 = new QMenu(this);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    on(PopupMenu4, "ImprimirVendas", QStringLiteral("Imprimir Vendas"),
       &TfrmConsultaPedidos::ImprimirVendasClick);
    on(PopupMenu4, "ImprimirVendasComFoto", QStringLiteral("Imprimir Vendas Com Foto"),
       &TfrmConsultaPedidos::ImprimirVendasComFotoClick);
    excluir(PopupMenu4);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    on(PopupMenu2, "ImprimirServicos", QStringLiteral("Imprimir Serviços"),
       &TfrmConsultaPedidos::ImprimirServicosClick);
    // Kept because showRowMenu enables or disables this item each time a menu is about to open.
    m_consultaOS = on(PopupMenu2, "ConsultaSituacaoOS", QStringLiteral("Consulta Situação O.S"),
                      &TfrmConsultaPedidos::ConsultaSituacaoOSClick);
    excluir(PopupMenu2);
}

void TfrmConsultaPedidos::layOut()
{
    setClientSize(1010, 640);
    LayOutHeaderButtons({btnPesquisar, btnImprimir, btnImp, btnSair});
    using namespace layout;
    auto *period = new QGroupBox(QStringLiteral("Digite o período dos pedidos:"), Panel2);
    VBox{HBox{d1, u"a", d2, CheckBox2, Stretch{}}}.attachTo(period);
    auto *limit = new QGroupBox(QStringLiteral("Limite de pedidos:"), Panel2);
    VBox{HBox{SpinEdit1, Stretch{}}}.attachTo(limit);
    // The design's two captions over the field read as one sentence.
    auto *search = new QGroupBox(QStringLiteral("Digite o Número do Pedido, Cliente ou Nome Fantasia:"), Panel2);
    VBox{HBox{Edit1, u"[ENTER]"}}.attachTo(search);
    auto *salesperson = new QGroupBox(QStringLiteral("Vendedor"), Panel2);
    VBox{CheckBox1, DBLookupComboBox1, DBText3}.attachTo(salesperson);

    // The filters keep their own height; the grid takes the rest.
    auto *filters = new QWidget(Panel2);
    VBox{HBox{VBox{period, search, Stretch{}}, RadioGroup2, RadioGroup4, RadioGroup3, RadioGroup5,
              VBox{salesperson, limit, Stretch{}}, Stretch{}}}
        .attachTo(filters);
    // Without this the nested layout would add its own margins and the filters would not line up
    // with the grid below.
    filters->layout()->setContentsMargins(0, 0, 0, 0);
    filters->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    VBox{filters,
         DBGrid1,
         HBox{Label5, u"Início:", Label7, u"Fim:", Label8, Stretch{}, u"QUANTIDADE", DBText1, lblTotal,
              DBText2}}
        .attachTo(Panel2);
}

// Joins the controls to the search and the row commands. It runs before FormCreate, so a signal
// that also fires when code sets a value needs its own protection, such as m_created for the
// dates.
void TfrmConsultaPedidos::connectHandlers()
{
    onClick(btnPesquisar, &TfrmConsultaPedidos::btnPesquisarClick);
    onClick(btnImprimir, &TfrmConsultaPedidos::btnImprimirClick);
    onClick(btnImp, &TfrmConsultaPedidos::btnImpClick);
    onClick(btnSair, &TfrmConsultaPedidos::btnSairClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}, {Qt::Key_F5, btnPesquisar}, {Qt::Key_F3, btnImprimir}});

    const auto searchAgain = [this] { platform::guarded([this] { btnPesquisarClick(); }); };
    // idClicked comes from the user's click and not from setChecked, so the buttons FormCreate
    // preselects start no search.
    for (QButtonGroup *group : {RadioGroup2Items, RadioGroup3Items, RadioGroup4Items, RadioGroup5Items})
        connect(group, &QButtonGroup::idClicked, this, searchAgain);
    // valueChanged fires for code as well as for the user, and already while a number is being
    // typed. btnImprimirClick blocks the signals around its own changes for this reason.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, searchAgain);
    for (platform::DateEdit *day : {d1, d2}) {
        // Searched again once a whole date stands in the field, never on the
        // day and month of one still being typed.
        connect(day, &QLineEdit::textChanged, this, [this, day, searchAgain](const QString &text) {
            // m_created holds back the searches that FormCreate's setDate calls would start before
            // the window is ready. A space in the typed text means that digits are still missing,
            // and TryStrToDate turns away a complete text that is no date.
            if (m_created && !day->typed().contains(u' ') && platform::TryStrToDate(text))
                searchAgain();
        });
    }
    connect(CheckBox1, &QCheckBox::clicked, this, [this, searchAgain](bool on) {
        DBLookupComboBox1->setEnabled(on);
        searchAgain();
    });
    // The search looks at the check box and not at whether the date fields are enabled, so it can
    // run before they change. Their dates stay in place and count again when the box is ticked.
    connect(CheckBox2, &QCheckBox::clicked, this, [this, searchAgain](bool on) {
        searchAgain();
        d1->setEnabled(on);
        d2->setEnabled(on);
    });
    // activated answers the user's choice only. fillSalespeople sets the index from code, and that
    // starts no search.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this, searchAgain](int) {
        DBText3->setText(DBLookupComboBox1->currentText());
        searchAgain();
    });
    DBLookupComboBox1->installEventFilter(this);
    Edit1->installEventFilter(this);
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this,
            [this] { platform::guarded([this] { btnImpClick(); }); });
    connect(DBGrid1, &platform::DBGrid::enterPressed, this,
            [this] { platform::guarded([this] { btnImpClick(); }); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { platform::guarded([this, at] { showRowMenu(at); }); });
    // Both signals keep the number of listed rows right, however the rows of qryEst came to
    // change.
    connect(qryEst, &platform::Query::rowsReset, this, &TfrmConsultaPedidos::showCount);
    connect(qryEst, &platform::Query::rowsChanged, this, &TfrmConsultaPedidos::showCount);
}

// Sets the starting filters, decides whether the user is tied to his own orders, and only then
// searches. The salesperson has to be settled before that search, or it would list other people's
// orders.
void TfrmConsultaPedidos::FormCreate()
{
    // Only profile 1 sees the total in money; the count of orders stays visible to other users.
    const bool administrator = CurrentProfileCode == u"1";
    lblTotal->setVisible(administrator);
    DBText2->setVisible(administrator);
    // The server's day, so what it dated today is in the period.
    const QDate today = platform::ServerClock::today();
    // between includes both ends, so the period covers eleven days: opened on the 20th, it runs
    // from the 10th to the 20th.
    d1->setDate(today.addDays(-10));
    d2->setDate(today);
    RadioGroup3Items->button(3)->setChecked(true);
    RadioGroup2Items->button(2)->setChecked(true);

    // A salesperson sees only his own orders.
    qryVendedor->Open();
    // Asked through a separate query, so qryVendedor keeps the full list when the user turns out
    // not to be a salesperson.
    platform::Query own(nullptr);
    own.setSql(QString::fromLatin1(kOwnSalesperson));
    own.bind(QStringLiteral("codfunc"), CurrentEmployeeCode.toLongLong());
    own.Open();
    // An empty employee code converts to 0, so it is ruled out here instead of trusting that no
    // employee has the code 0.
    if (!CurrentEmployeeCode.isEmpty() && !own.IsEmpty()) {
        qryVendedor->Close();
        qryVendedor->setSql(QString::fromLatin1(kOwnSalesperson));
        qryVendedor->bind(QStringLiteral("codfunc"), CurrentEmployeeCode.toLongLong());
        qryVendedor->Open();
        // Ticked and locked: searchConditions then adds the salesperson's condition to each
        // search, and the user cannot untick it. The combo box holds just his own entry.
        CheckBox1->setChecked(true);
        CheckBox1->setEnabled(false);
        DBLookupComboBox1->setEnabled(false);
    }
    fillSalespeople();
    // From here on a changed date starts a search.
    m_created = true;
    btnPesquisarClick();
}

// Refills the combo box and keeps the chosen salesperson by code, since positions shift when names
// are added. If that code is gone, findData gives -1 and max turns it into 0, the first entry.
// With no salespeople the index stays -1, which searchConditions checks for.
void TfrmConsultaPedidos::fillSalespeople()
{
    const QVariant chosen = DBLookupComboBox1->currentData();
    DBLookupComboBox1->clear();
    for (int row = 0; row < qryVendedor->RecordCount(); ++row)
        DBLookupComboBox1->addItem(qryVendedor->valueAt(row, 1).toString(), qryVendedor->valueAt(row, 0));
    const int at = chosen.isValid() ? DBLookupComboBox1->findData(chosen) : 0;
    DBLookupComboBox1->setCurrentIndex(std::max(0, at));
    DBText3->setText(DBLookupComboBox1->currentText());
}

bool TfrmConsultaPedidos::eventFilter(QObject *watched, QEvent *event)
{
    // The salespeople are read again whenever the user opens the list.
    if (watched == DBLookupComboBox1 && event->type() == QEvent::MouseButtonPress &&
        DBLookupComboBox1->isEnabled()) {
        // The event is not consumed here. The combo box still receives the mouse press afterwards
        // and opens with the entries just read.
        platform::guarded([this] {
            qryVendedor->Refresh();
            fillSalespeople();
        });
    }
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Moves from the search field into the list, where Enter prints the chosen order.
        // Returning true keeps the key from the line edit.
        if (key == Qt::Key_Down) {
            DBGrid1->setFocus();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            platform::guarded([this] { btnPesquisarClick(); });
            // Focus returns to the field so another search can be typed at once, and the key goes
            // no further.
            Edit1->setFocus();
            return true;
        }
    }
    return TfrmModelo::eventFilter(watched, event);
}

// Turns the filter controls into the where text and, along the way, stores the titles that the
// list report prints. Those titles therefore describe the latest search, not the state of the
// controls at a later moment.
QString TfrmConsultaPedidos::searchConditions()
{
    QStringList conditions;
    const int billing = RadioGroup2Items->checkedId();
    conditions << conditionOf(kBilling, billing);
    m_billingTitle = billing >= 0 && billing < 3 ? QString::fromUtf16(kBillingTitles[billing])
                                                 : QStringLiteral("TODOS");
    conditions << conditionOf(kSaleTypes, RadioGroup3Items->checkedId());
    m_salespersonTitle = QStringLiteral("TODOS");
    // The condition needs a salesperson actually chosen, or :codfunc would be asked for with no
    // code behind it. Only the parameter goes into the text; searchValues supplies the code.
    if (qryVendedor->Active() && !qryVendedor->IsEmpty() && CheckBox1->isChecked() &&
        DBLookupComboBox1->currentIndex() >= 0) {
        conditions << QStringLiteral("and pedido.codfunc = :codfunc");
        m_salespersonTitle = DBLookupComboBox1->currentText();
    }
    const int kind = RadioGroup4Items->checkedId();
    conditions << conditionOf(kKinds, kind);
    m_kindTitle = kind >= 0 && kind < 5 ? QString::fromUtf16(kKindTitles[kind]) : QString();
    conditions << conditionOf(kDistributors, RadioGroup5Items->checkedId());
    conditions.removeAll(QString());
    if (CheckBox2->isChecked())
        conditions << QStringLiteral("and pedido.dtpedido between :d1 and :d2");
    // With "Faturados" chosen, distributors left out, and no period or salesperson, the result is:
    // where pedido.Estatistica = 'S' and pedido.dtfatura is not null and
    // ifnull(cadcliente.revenda, 'N') <> 'S'.
    return QString::fromLatin1(kFilters)
        .arg(conditions.isEmpty() ? QString() : QStringLiteral("  ") + conditions.join(u"\n  "));
}

// Collects more values than a given statement may use; btnPesquisarClick binds those the statement
// names. The keys must match the parameter names in the SQL texts.
QVariantMap TfrmConsultaPedidos::searchValues() const
{
    QVariantMap values{{QStringLiteral("texto"), platform::likeContains(Edit1->text())},
                       {QStringLiteral("numero"), DigitsOnly(Edit1->text())}};
    if (CheckBox2->isChecked()) {
        values.insert(QStringLiteral("d1"), d1->date());
        values.insert(QStringLiteral("d2"), d2->date());
    }
    if (CheckBox1->isChecked())
        values.insert(QStringLiteral("codfunc"), DBLookupComboBox1->currentData());
    return values;
}

// Runs the search on screen from start to end. The list is opened first because its number of rows
// decides whether the totals statement has to run at all.
void TfrmConsultaPedidos::btnPesquisarClick()
{
    // A search asked for while one is still running is dropped, so the two queries are not closed
    // and reopened underneath it.
    if (m_searching)
        return;
    m_searching = true;
    // Clears the flag on an exception too; otherwise one failed search would block every later
    // one.
    const auto done = qScopeGuard([this] { m_searching = false; });
    // Shown, by the workstation's clock: no stamp.
    Label7->setText(platform::Clock::currentTime().toString(QStringLiteral("HH:mm:ss")));
    const int limit = SpinEdit1->value();
    const int distributors = RadioGroup5Items->checkedId();
    const ListStatements statements = listStatements(
        {.filters = searchConditions(),
         .period = CheckBox2->isChecked(),
         .byCustomer = distributors >= 0 && distributors < 2,
         .typed = !Edit1->text().isEmpty(),
         .limit = limit});
    const QVariantMap values = searchValues();
    const auto open = [&values](platform::Query *query, const QString &sql) {
        query->Close();
        query->setSql(sql);
        // Values without a parameter in the chosen statement are passed over: an untyped search,
        // for example, has neither :texto nor :numero.
        const QStringList used = query->paramNames();
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (used.contains(it.key(), Qt::CaseInsensitive))
                query->bind(it.key(), it.value());
        }
        query->Open();
    };
    open(qryEst, statements.orders);
    m_totalsInRows = statements.totals.isEmpty();
    // With a limit of 30, 12 rows mean that everything found is listed and no second statement is
    // needed. Exactly 30 rows may be a cut-off page, so the totals are asked for. Closing qryTotal
    // matters, because showFound reads its open state as the sign of where the figures are.
    if (m_totalsInRows || limit == 0 || qryEst->RecordCount() < limit)
        qryTotal->Close(); // every order found is listed, or the rows carry the count and total
    else
        open(qryTotal, statements.totals);
    showFound();
    // Shown, by the workstation's clock: no stamp.
    Label8->setText(platform::Clock::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

// Takes the count and total from one of three places: the columns of the rows, the listed rows
// added up, or qryTotal. It relies on m_totalsInRows and the state of qryTotal as the search left
// them.
void TfrmConsultaPedidos::showFound()
{
    if (m_totalsInRows) {
        const bool any = qryEst->Active() && !qryEst->IsEmpty();
        // Any row will do, since each carries the same two figures. With no row there is nothing
        // to read, so both figures are 0.
        m_found = any ? qryEst->FieldByName(QStringLiteral("quantidade")).AsInteger() : 0;
        m_foundTotal = any ? qryEst->FieldByName(QStringLiteral("Valor")).AsFloat() : 0;
    } else if (!qryTotal->Active()) {
        m_found = qryEst->RecordCount();
        m_foundTotal = 0;
        // The column is looked up once before the loop instead of by name for each row.
        const int value = qryEst->FieldByName(QStringLiteral("vlliquido")).index();
        for (int row = 0; row < qryEst->RecordCount(); ++row)
            m_foundTotal += qryEst->valueAt(row, value).toDouble();
    } else {
        m_found = qryTotal->FieldByName(QStringLiteral("quantidade")).AsInteger();
        m_foundTotal = qryTotal->FieldByName(QStringLiteral("Valor")).AsFloat();
    }
    showCount();
    DBText1->setText(QString::number(m_found));
    DBText2->setText(
        platform::FormatFloat(QStringLiteral("##,##0.00"), platform::Money::fromDouble(m_foundTotal)));
}

// After a window opened from the list changed, billed or deleted an order:
// the rows, the count and the total are read again with the search on
// screen, and the list stays on the order.
void TfrmConsultaPedidos::refreshList(qint64 numped)
{
    // Before the first search there is nothing to repeat.
    if (!qryEst->Active())
        return;
    qryEst->Refresh();
    // Refreshed only if the last search needed it; otherwise showFound adds up the rows just read
    // again. The SQL has not changed, so m_totalsInRows still holds.
    if (qryTotal->Active())
        qryTotal->Refresh();
    showFound();
    if (numped != 0)
        qryEst->Locate(QStringLiteral("numped"), numped);
}

// Shows the number of rows listed, while DBText1 shows the number found: with a limit of 30 and 75
// orders found, they read 30 and 75.
void TfrmConsultaPedidos::showCount()
{
    Label5->setText(QStringLiteral("A quantidade de pedidos é de: ") +
                    QString::number(qryEst->Active() ? qryEst->RecordCount() : 0));
}

void TfrmConsultaPedidos::btnSairClick()
{
    close();
}

// Chooses by the order's type: 'O' a quote, 'S' a service, and whatever kindColour paints blue
// ('V', 'I', 'E', 'P') a sale. Other types get the general menu.
QMenu *TfrmConsultaPedidos::menuFor(const QString &tipopedido) const
{
    if (tipopedido == u"O")
        return PopupMenu3;
    if (tipopedido == u"S")
        return PopupMenu2;
    if (kindColour(tipopedido) == QColor(Qt::blue))
        return PopupMenu4;
    return PopupMenu1;
}

// Opens the menu that fits the row under the mouse.
void TfrmConsultaPedidos::showRowMenu(const QPoint &at)
{
    const QModelIndex index = DBGrid1->indexAt(at);
    // The commands act on the current row, so the clicked row is selected first. A click below the
    // last row keeps the earlier selection.
    if (index.isValid())
        DBGrid1->selectRow(index.row());
    QMenu *menu = PopupMenu1;
    if (qryEst->Active() && !qryEst->IsEmpty())
        menu = menuFor(qryEst->FieldByName(QStringLiteral("tipopedido")).AsString());
    // Checked at each opening, so the item can be used only when that window is registered.
    m_consultaOS->setEnabled(
        platform::WindowRegistry::instance().contains(windows::TfrmConsultaOS));
    // A scroll area reports the position in the coordinates of its viewport, so the viewport does
    // the conversion to the screen.
    menu->popup(DBGrid1->viewport()->mapToGlobal(at));
}

// Copies the row's values, so a command can keep using them after the list has been read again. A
// number of 0 stands for no order and is what callers test.
ListedOrder TfrmConsultaPedidos::selectedOrder() const
{
    ListedOrder order;
    if (!qryEst->Active() || qryEst->IsEmpty())
        return order;
    const auto field = [this](const char *name) -> const platform::Field & {
        return qryEst->FieldByName(QString::fromLatin1(name));
    };
    order.numped = field("numped").AsInteger();
    order.codcli = field("codcli").AsInteger();
    order.cliente = field("cliente").AsString();
    order.vlliquido = field("vlliquido").AsMoney();
    order.codfunc = field("codfunc").AsInteger();
    order.status = field("status").AsString();
    order.tipopedido = field("tipopedido").AsString();
    order.vendaBruto = field("VENDABRUTO").AsString();
    return order;
}

// Fills `order` in any case and returns false when no row is chosen; callers then leave without a
// message.
bool TfrmConsultaPedidos::haveOrder(ListedOrder &order) const
{
    order = selectedOrder();
    return order.numped != 0;
}

// Reads the parameters again on each call, so a folder changed while this window is open is used
// at once. Without a parameter row the folder is empty.
QString TfrmConsultaPedidos::photoFolder() const
{
    qryParametos->Close();
    qryParametos->Open();
    return qryParametos->IsEmpty() ? QString() : qryParametos->FieldByName(QStringLiteral("fotos")).AsString();
}

// ---- the order documents

void TfrmConsultaPedidos::printOrder(OrderDocumentKind document)
{
    ListedOrder order;
    if (!haveOrder(order))
        return;
    SeparatorLine = QString(94, u'-');
    // The data is read before the print job is created, so a failing query leaves no job half
    // started.
    const OrderDocument data = readOrderDocument(order, document, photoFolder());
    platform::PrintJob job(orderDocumentProfile(document));
    printOrderDocument(job, data);
    job.close(this);
}

void TfrmConsultaPedidos::ImprimirOrcamentoClick()
{
    printOrder(OrderDocumentKind::Quote);
}

void TfrmConsultaPedidos::ImprimirVendasClick()
{
    printOrder(OrderDocumentKind::Sale);
}

void TfrmConsultaPedidos::ImprimirServicosClick()
{
    printOrder(OrderDocumentKind::Service);
}

// Chooses the document by the status column, whereas the menus go by tipopedido. A status other
// than 'O', 'V' or 'S' prints nothing.
void TfrmConsultaPedidos::btnImpClick()
{
    const ListedOrder order = selectedOrder();
    if (order.numped == 0)
        return;
    if (order.status == u"O")
        ImprimirOrcamentoClick();
    else if (order.status == u"V")
        ImprimirVendasClick();
    else if (order.status == u"S")
        ImprimirServicosClick();
}

// ---- the photo, mark-up and showcase printouts and the export

void TfrmConsultaPedidos::ImprimirOrcamentoComFotoClick()
{
    ListedOrder order;
    if (!haveOrder(order))
        return;
    const platform::TableRows lines = readPhotoLines(order.numped, photoFolder());
    platform::PrintJob job(photoQuoteProfile());
    printPhotoQuote(job, lines, placeholderPhoto());
    job.close(this);
}

void TfrmConsultaPedidos::ImprimirVendasComFotoClick()
{
    ListedOrder order;
    if (!haveOrder(order))
        return;
    const platform::TableRows lines = readPhotoLines(order.numped, photoFolder());
    // Shown as a report preview, while the quote with photos goes through a print job.
    photoSaleReport(lines).preview(this);
}

// Proposes the customer's stored markup, lets the user change it for this printout, and prints the
// quote with it. The typed figure is not written back to the customer.
void TfrmConsultaPedidos::ImprimirMarkUpClick()
{
    ListedOrder order;
    if (!haveOrder(order))
        return;
    platform::Query customer(nullptr);
    customer.setSql(QString::fromLatin1(kMarkUp));
    customer.bind(QStringLiteral("codcli"), order.codcli);
    customer.Open();
    // A customer without a row counts as 0, and the box then proposes "0".
    const double stored = customer.IsEmpty() ? 0 : customer.FieldByName(QStringLiteral("MackUP")).AsFloat();
    const QString typed =
        platform::InputBox(QStringLiteral("Impressão por Mark Up do Cliente"),
                           QStringLiteral("INFORME O MARK UP DO CLIENTE"),
                           stored == 0 ? QStringLiteral("0") : platform::FloatToStr(stored), this);
    if (typed.isEmpty())
        return;
    // The customer's markup as the customer register takes it.
    constexpr platform::TypedNumber kMarkUp = platform::TypedNumber::amount();
    // From here kMarkUp means the local number rule, which hides the SQL text of the same name
    // used above. The check has to come before the reading, because the optional is used further
    // down without being tested.
    if (const QString refused = platform::typedNumberError(typed, kMarkUp); !refused.isEmpty()) {
        platform::Warn(this, refused, platform::titles::Atencao);
        return;
    }
    const std::optional<double> markUp = platform::readTypedNumber(typed, kMarkUp);
    const MarkUpQuote quote = readMarkUpQuote(order.numped, *markUp);
    // Nothing to print, so the method leaves before a print job is created.
    if (quote.lines.count() == 0)
        return;
    SeparatorLine = QString(94, u'-');
    platform::PrintJob job(markUpProfile());
    printMarkUpQuote(job, quote);
    job.close(this);
}

void TfrmConsultaPedidos::ImprimirMostruarioClick()
{
    ListedOrder order;
    if (!haveOrder(order))
        return;
    // Read once for two folders, so both come from the same row; photoFolder would give only the
    // first.
    qryParametos->Close();
    qryParametos->Open();
    const auto folder = [this](const char *column) {
        return qryParametos->IsEmpty() ? QString()
                                       : qryParametos->FieldByName(QString::fromLatin1(column)).AsString();
    };
    const platform::TableRows lines = readShowcaseLines(order.numped);
    platform::PrintJob job(showcaseProfile());
    printShowcase(job, lines, folder("fotos"), folder("fotosprod"));
    job.close(this);
}

void TfrmConsultaPedidos::GerarExcelClick()
{
    ListedOrder order;
    if (!haveOrder(order))
        return;
    exportOrderLines(order, this);
}

// ---- the list report

void TfrmConsultaPedidos::btnImprimirClick()
{
    // The report covers the whole list; the grid then goes back to a page.
    SpinEdit1->blockSignals(true);
    // Signals are blocked because this change would start a search through valueChanged, in
    // addition to the one called explicitly below.
    SpinEdit1->setValue(0);
    SpinEdit1->blockSignals(false);
    // Searches with no limit. It also refreshes the titles and m_found, which the report takes
    // further down.
    btnPesquisarClick();
    // Puts the list back to 50 rows on whichever way the method is left. It is declared before the
    // report's objects and so runs after they are destroyed; qryEst is not searched again while
    // they use it.
    const auto restore = qScopeGuard([this] {
        SpinEdit1->blockSignals(true);
        SpinEdit1->setValue(50);
        SpinEdit1->blockSignals(false);
        // Runs inside the destructor of the scope guard, where an escaping exception would end the
        // program.
        platform::guarded([this] { btnPesquisarClick(); });
    });
    OrderListReport report;
    report.period = d1->typed() + QStringLiteral(" a ") + d2->typed();
    report.kindTitle = m_kindTitle;
    report.billingTitle = m_billingTitle;
    report.salespersonTitle = m_salespersonTitle;
    const platform::QueryRows rows(*qryEst);
    // One row with the column names the totals statement uses, filled from the figures on screen
    // so that paper and window agree.
    const platform::TableRows totals({QStringLiteral("quantidade"), QStringLiteral("Valor")},
                                     {{m_found, m_foundTotal}});
    platform::PrintJob job(orderListProfile());
    printOrderList(job, report, rows, totals);
    job.close(this);
}

// ---- commands no control invokes

void TfrmConsultaPedidos::ConsultaSituacaoOSClick()
{
    // Reached from PopupMenu2, whose item showRowMenu enables only while this window is
    // registered.
    openForOrder(windows::TfrmConsultaOS);
}

// Hands the order's number and customer to a window and then reads the list again. The number
// comes from the copy taken beforehand, so refreshList can find the order again.
void TfrmConsultaPedidos::openForOrder(QStringView window)
{
    const ListedOrder order = selectedOrder();
    if (order.numped == 0)
        return;
    platform::OpenWindowWith(window, this, ChosenOrder{order.numped, order.codcli});
    refreshList(order.numped);
}

// Refuses in this order: a billed order other than a pre-sale, an external order, a pre-sale
// without an open title. A billed pre-sale passes the first test and can still be edited as long
// as kPendingPreSaleTitle finds its title.
void TfrmConsultaPedidos::EditarPedido()
{
    const ListedOrder order = selectedOrder();
    if (order.numped == 0)
        return;
    const auto refuse = [this](const QString &text) {
        platform::Warn(this, text, platform::titles::Atencao);
    };
    // Taken from the row as listed; the pre-sale's title further down is looked up in the
    // database.
    const bool billed = !qryEst->FieldByName(QStringLiteral("dtfatura")).IsNull();
    if (billed && order.tipopedido != u"P") {
        refuse(QStringLiteral("Este pedido não pode ser editado pelo fato de já ter sido faturado."));
        return;
    }
    if (order.tipopedido == u"E") {
        refuse(QStringLiteral("Este pedido não pode ser editado pelo fato de ser um pedido externo."));
        return;
    }
    if (order.tipopedido == u"P" &&
        readFirstRow(QString::fromLatin1(kPendingPreSaleTitle), {{QStringLiteral("numped"), order.numped}})
            .isEmpty()) {
        refuse(QStringLiteral("Este pedido já está acertado, não pode mais ser alterado."));
        return;
    }
    openForOrder(windows::TfrmEdicaoPedidoVenda);
}

void TfrmConsultaPedidos::AlterarPrazoPrestacaoContas()
{
    const ListedOrder order = selectedOrder();
    if (order.numped == 0)
        return;
    const QString term = platform::InputBox(QStringLiteral("Alteração de Prazo de Prestação de Contas"),
                                            QStringLiteral("Digite o Prazo da Prestação de Contas"), {}, this);
    // An empty answer leaves the order's term as it is.
    if (term.isEmpty())
        return;
    platform::Query write(nullptr);
    write.setSql(QString::fromLatin1(kAccountingTerm));
    write.bind(QStringLiteral("prazo"), term).bind(QStringLiteral("numped"), order.numped);
    // The list is not read again, since the term is not among its columns.
    write.ExecSQL();
}

void TfrmConsultaPedidos::CondicaoPagamento()
{
    // Goes to the window that takes a ChosenOrder and edits the delivery term and payment
    // condition.
    openForOrder(windows::TfrmCondicaoPagamento);
}

void TfrmConsultaPedidos::TermoPreVenda()
{
    const ListedOrder order = selectedOrder();
    if (order.numped == 0)
        return;
    if (readFirstRow(QString::fromLatin1(kPreSale), {{QStringLiteral("numped"), order.numped}}).isEmpty())
        platform::Warn(this, QStringLiteral("Este não é uma Pré-venda."), platform::titles::Atencao);
}

// The shared frame of the smaller printouts: the same data is read for each, and only the profile
// and the layout function differ.
void TfrmConsultaPedidos::printExtra(const platform::PrintProfile &profile,
                                     void (*print)(platform::PrintJob &, const OrderExtra &))
{
    ListedOrder order;
    if (!haveOrder(order))
        return;
    const OrderExtra data = readOrderExtra(order);
    platform::PrintJob job(profile);
    print(job, data);
    job.close(this);
}

void TfrmConsultaPedidos::ImprimirCupom()
{
    printExtra(receiptProfile(), printReceipt);
}

void TfrmConsultaPedidos::ImprimirFormularioOS()
{
    printExtra(serviceFormProfile(), printServiceForm);
}

void TfrmConsultaPedidos::ImprimirOrcamentoMatricial()
{
    printExtra(compactQuoteProfile(), printCompactQuote);
}

void TfrmConsultaPedidos::ImprimirEspelhoPedido()
{
    ListedOrder order;
    if (!haveOrder(order))
        return;
    // Asked before anything is read, so a No costs no query.
    if (!platform::Ask(this, QStringLiteral("Deseja imprimir esse pedido agora?"), platform::titles::Pergunta))
        return;
    const OrderExtra data = readOrderExtra(order);
    orderMirrorReport(data).preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmConsultaPedidos)

// ---- quote to sale, deletion

namespace {

// The inner join gives no row for a user without a profile. TornarVendaClick treats the empty
// answer like 'N' and refuses.
constexpr auto kMayChangeQuotes = R"(
select AlteraOrcamento
from cadusuario
join cadperfil on cadusuario.perfil = cadperfil.codperfil
where cadusuario.codusur = :codusur)";

constexpr auto kBillingDate = "select dtfatura from pedido where numped = :numped";
constexpr auto kInProduction = "select count(*) from situacao where numped = :numped";
// Gives 1 for an order not yet billed and 0 for a billed one. An order deleted meanwhile also
// gives 0, so ExcluirClick stops there too.
constexpr auto kNotBilled = "select count(*) from pedido where dtfatura is null and numped = :numped";

const QString kNoDeleteRight = QStringLiteral("Usuário sem autorização para excluisão de pedido");
const QString kFinancialDone = QStringLiteral("Não posso mais excluir. Já foi gerado financeiro.");

// The order's row as the list shows it: its value a figure, its customer by
// the order's own column (the list shows the customer's name beside it),
// told with the name it stands for. A quote given to another customer since
// would otherwise be billed or deleted under the one listed.
platform::sql::RowAsRead listedOrder(const platform::Query &list, const QString &value)
{
    // Records the row as it was listed, so that conversion and deletion can tell whether it has
    // changed. `value` is the wording for the value column, which differs between the two callers.
    return platform::sql::RowAsRead::of(list, QStringLiteral("pedido"), QStringLiteral("numped"))
        .figure(QStringLiteral("codcli"), QStringLiteral("O cliente do pedido"),
                [](const QVariant &codcli) -> QString {
                    const QString name =
                        salesql::value("select cliente from cadcliente where codcli = :codcli",
                                       {{"codcli", codcli}})
                            .toString();
                    // Customer 42 named LOJA SUL reads "42 LOJA SUL". Without a name the code
                    // stands alone, so the message still says which customer is meant.
                    return name.isEmpty() ? codcli.toString() : codcli.toString() + u' ' + name;
                })
        .figure(QStringLiteral("vlliquido"), value);
}

} // namespace

// Makes the checks that come before a sale and then opens the payment split window with the
// quote's data. The order runs from billed already, through changed since listed, credit and open
// title, to the user's right and his confirmation.
void TfrmConsultaPedidos::TornarVendaClick()
{
    const ListedOrder order = selectedOrder();
    if (order.numped == 0)
        return;
    const auto box = [this](const QString &text, Icon icon, platform::Buttons buttons = Button::Ok,
                            Button preset = Button::None) {
        return platform::MessageBox(this, {.text = text, .title = platform::titles::Atencao, .icon = icon, .buttons = buttons, .defaultButton = preset});
    };
    // Used twice: for an order that has a billing date, and for a quote that has no pending title
    // left.
    const QString billed = QStringLiteral("Esse pedido já está faturado");
    // Turned into a sale already: it carries its billing date.
    if (!salesql::value(kBillingDate, {{"numped", order.numped}}).isNull()) {
        box(billed, Icon::Information);
        return;
    }
    // The quote is converted as the list shows it: its value checked for
    // credit, written into its pending title and split is the one on the row.
    // Changed or deleted at another workstation since, nothing is written and
    // the list shows the row as it now is.
    const platform::sql::RowAsRead shown = listedOrder(*qryEst, QStringLiteral("O valor do pedido"));
    // Tells what changed and then reads the list again, so the user sees the present row before
    // trying once more.
    const auto refused = [&](const QString &changed) {
        box(changed, Icon::Warning);
        refreshList(order.numped);
    };
    if (const QString changed = orderconversion::quoteChanged(shown); !changed.isEmpty()) {
        refused(changed);
        return;
    }
    // Credit is checked on the value shown in the list, which the comparison just above found
    // unchanged.
    const orderconversion::QuoteCredit credit = orderconversion::readQuoteCredit(order.codcli, order.vlliquido);
    if (credit.refused) {
        box(orderconversion::creditRefusal(credit), Icon::Warning);
        return;
    }
    // Declared outside the try because its title, value and lines are needed for the split below.
    orderconversion::QuoteToConvert quote;
    try {
        quote = orderconversion::pendingTitleOfQuote(shown, order.codcli);
    } catch (const platform::sql::RowChanged &changed) {
        refused(changed.message());
        return;
    }
    // A codrec of 0 means that no pending title was found, which is reported as an order already
    // billed.
    if (quote.codrec == 0) {
        box(billed, Icon::Information);
        return;
    }
    const QString right = salesql::value(kMayChangeQuotes, {{"codusur", CurrentUserCode}}).toString();
    if (right.isEmpty() || right == u"N") {
        box(QStringLiteral("Você não tem previlégio suficiente para realizar esta operação."), Icon::Warning);
        return;
    }
    // No is preselected, so pressing Enter by habit does not convert the quote.
    if (box(QStringLiteral("Deseja tornar esse Orçamento em Venda?"), Icon::Question, Button::Yes | Button::No,
            Button::No) != Button::Yes)
        return;
    OrderPaymentSplit split;
    split.numped = order.numped;
    split.codcli = order.codcli;
    split.cliente = order.cliente;
    split.codrec = quote.codrec;
    // The value comes from the pending title that was just read, so the split goes with the same
    // record as codrec.
    split.value = quote.value;
    split.quoteConversion = true;
    split.lines = quote.lines;
    platform::OpenWindowWith(windows::TfrmParcelamentoCaixa, this, split);
    // Runs whether or not the sale was completed in the window, because the list cannot tell
    // which.
    refreshList(order.numped);
}

// Deletes an order after its checks: the user's right, production, billing, and a confirmation.
// deleteOrder gets the listed row as well and can still refuse.
void TfrmConsultaPedidos::ExcluirClick()
{
    const ListedOrder order = selectedOrder();
    if (order.numped == 0)
        return;
    if (CurrentExcluiPedido != u"S") {
        platform::Inform(this, kNoDeleteRight, platform::titles::Informacao);
        return;
    }
    const auto box = [this](const QString &text, Icon icon, platform::Buttons buttons = Button::Ok) {
        return platform::MessageBox(this, {.text = text, .title = platform::titles::Atencao, .icon = icon, .buttons = buttons});
    };
    // An order in production stops everyone but profile 1, who gets an extra question here and the
    // usual confirmation later.
    if (salesql::value(kInProduction, {{"numped", order.numped}}).toInt() > 0) {
        if (CurrentProfileCode != u"1") {
            box(QStringLiteral("Não posso mais excluir. Pedido em produção."), Icon::Warning);
            return;
        }
        if (box(QStringLiteral("Pedido em produção. Deseja excluir mesmo assim?"), Icon::Question,
                Button::Yes | Button::No) != Button::Yes)
            return;
    }
    // Applies to profile 1 as well: once an order is billed, no answer lets it be deleted here.
    if (salesql::value(kNotBilled, {{"numped", order.numped}}).toInt() == 0) {
        box(kFinancialDone, Icon::Warning);
        return;
    }
    if (box(QStringLiteral("Tem certeza de que deseja excluir?"), Icon::Question, Button::Yes | Button::No) !=
        Button::Yes)
        return;
    // Billed by a cash desk since the check, or kept by another document
    // made of it: nothing is deleted.
    // Deleted as the list shows it: an order changed at another workstation
    // since is named and kept, and the list shows it as it now is.
    const platform::sql::RowAsRead listed =
        listedOrder(*qryEst, QStringLiteral("O valor do pedido %1").arg(order.numped));
    // deleteOrder can fill this with the reason for keeping the order. If it refuses and leaves
    // the text empty, the message about the financial entries is shown.
    QString kept;
    try {
        if (!orderconversion::deleteOrder(order.numped, &kept, &listed))
            box(kept.isEmpty() ? kFinancialDone : kept, Icon::Warning);
    } catch (const platform::sql::RowChanged &changed) {
        // The list is read again before the message, so the row already shows its present values
        // when the user reads what changed.
        refreshList(order.numped);
        box(changed.message(), Icon::Warning);
        return;
    }
    // Reached after a deletion and after a refusal by deleteOrder, since in both cases the listed
    // row may be out of date.
    refreshList(order.numped);
}
