/*
 * Lists orders with their value, what was paid and what is still owed, colouring each row by its
 * stage. btnPesquisarClick() puts the shared filters into a union of three selects, and the
 * parcela column each select returns tells orderControlColour() which one a row came from.
 * Delivery dates and down payments go through the base class, which writes them over the listed
 * row; that is why the statement also returns the order's own columns. Printing walks the rows
 * already in qryLista and totals their balances.
 */
#include "sales/delivery/tfrmrelcontrolepedido.h"

#include "app/windownames.h"
#include "platform/data/query.h"

#include <QAction>
#include <QBrush>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace platform;

namespace {

// Three kinds of order, each with what it is worth, what was paid on
// account and what is still owed: billed and not split yet (its pending
// title), billed and split (its open installments; with :semcartao, not
// those in cheque or card species), not billed. `parcela` tells them apart:
// 0, the sum of the open installments' numbers, 1000. Each row holds too the
// order's columns a delivery and a down payment write, and the customer's
// register name apart from the order's own `cliente`. %1: the filters.
constexpr auto kList = R"(
select * from (
select p.numped NumPed, p.dtpedido, p.DtEntrega entrega, p.dtfatura, t.valor Valor,
       coalesce(p.VlEntrada, 0) Entrada, t.valor - coalesce(p.VlEntrada, 0) saldo,
       0 parcela, c.cliente nomecliente, c.fantasia Fantasia,
       coalesce(nullif(f.Apelido, ''), f.nome) vendedor, p.DtEntrega, p.VlEntrada, p.codfuncfechaos
from pedido p
join (select numped, sum(vlliq) valor from contasreceber where parcela = 0 group by numped) t
  on t.numped = p.numped
join cadcliente c on c.codcli = p.codcli
left join cadfunc f on f.codfunc = p.codfunc
where p.Estatistica = 'S'%1 and c.cliente like :cliente
union all
select p.numped, p.dtpedido, p.DtEntrega, p.dtfatura, p.vlliquido, p.vlliquido - t.aberto,
       t.aberto, t.parcelas, c.cliente, c.fantasia, coalesce(nullif(f.Apelido, ''), f.nome),
       p.DtEntrega, p.VlEntrada, p.codfuncfechaos
from pedido p
join (select r.numped, sum(r.vlliq) aberto, sum(r.parcela + 0) parcelas
      from contasreceber r
      left join cadmoeda m on m.codmoeda = r.moeda
      where r.parcela > 0 and r.dtquitacao is null
        and (:semcartao = 0 or coalesce(m.tipo, '') not in ('CH', 'CC', 'CP'))
      group by r.numped) t
  on t.numped = p.numped
join cadcliente c on c.codcli = p.codcli
left join cadfunc f on f.codfunc = p.codfunc
where p.Estatistica = 'S'%1 and c.cliente like :cliente
union all
select p.numped, p.dtpedido, p.DtEntrega, p.dtfatura, p.vlliquido, coalesce(p.VlEntrada, 0),
       p.vlliquido - coalesce(p.VlEntrada, 0), 1000, c.cliente, c.fantasia,
       coalesce(nullif(f.Apelido, ''), f.nome), p.DtEntrega, p.VlEntrada, p.codfuncfechaos
from pedido p
join cadcliente c on c.codcli = p.codcli
left join cadfunc f on f.codfunc = p.codfunc
where p.Estatistica = 'S' and p.dtfatura is null%1 and c.cliente like :cliente
) pedidos
order by NumPed)";

// The colour passed must be the one the row style uses for the same state, since these labels are
// the user's only key to the grid's colours.
QLabel *legend(QWidget *parent, const char *name, const QString &text, Qt::GlobalColor colour)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

namespace sales {

// The order of the tests decides: money paid wins over everything, then delivery, and only an
// undelivered order with nothing paid is told apart by parcela. Open installments 1 and 2 give
// parcela 3, so Red; 0 or 1000 gives Blue; a delivered order with 50 paid is still Green.
OrderControlColour orderControlColour(int parcela, bool delivered, double entrada)
{
    // For an order split into installments, entrada is its net value less what is open: 300 with
    // 200 open arrives as 100 and turns the row green, even if no down payment was ever typed.
    if (entrada > 0)
        return OrderControlColour::Green;
    if (delivered)
        return OrderControlColour::None;
    // 0 and 1000 are the fixed marks of the selects without installments. The installment select
    // takes only numbers above zero, so its sum cannot be 0.
    return parcela == 0 || parcela == 1000 ? OrderControlColour::Blue : OrderControlColour::Red;
}

} // namespace sales

TfrmRelControlePedido::TfrmRelControlePedido(QWidget *owner)
    : DeliveryListWindow(owner, QStringLiteral("Relação de Controle de Pedido"), "edtPendetes",
                         QStringLiteral("Digite o nome do cliente:"))
{
    // A second name for the same widget, not another field; the base class reads its text through
    // edtCliente.
    edtPendetes = edtCliente;
    const QString money = QStringLiteral("##,##0.00");
    CheckBox2 = new QCheckBox(QStringLiteral("Não incluir CH e Cartão"), Panel2);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    // Ticked from the start, so the first search already leaves out open installments in the CH,
    // CC and CP species.
    CheckBox2->setChecked(true);
    lblAzul = legend(Panel2, "lblAzul", QStringLiteral("Ñ Passou pelo caixa e nao foi entregue"),
                     Qt::blue);
    lblVermelho = legend(Panel2, "lblVermelho",
                         QStringLiteral("Passou pelo caixa e não foi entregue"), Qt::red);
    lblVerde = legend(Panel2, "lblVerde", QStringLiteral("Foi dado valor por conta"),
                      Qt::darkGreen);
    filterRow()->addSpacing(12);
    filterRow()->addWidget(CheckBox2, 0, Qt::AlignBottom);
    filterRow()->addSpacing(24);
    auto *colours = new QVBoxLayout;
    colours->setSpacing(0);
    colours->addWidget(lblAzul);
    colours->addWidget(lblVermelho);
    colours->addWidget(lblVerde);
    filterRow()->addLayout(colours);

    DBGrid1->setDataset(qryLista, {gridColumn(QStringLiteral("NumPed"), QStringLiteral("Pedido"), 60),
                                   gridColumn(QStringLiteral("dtpedido"), QStringLiteral("Data"), 80),
                                   gridColumn(QStringLiteral("entrega"), QStringLiteral("Entrega"), 80),
                                   gridColumn(QStringLiteral("dtfatura"), QStringLiteral("Fatura"), 80),
                                   gridColumn(QStringLiteral("Entrada"), QStringLiteral("Entrada"), 80, money),
                                   gridColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), 80, money),
                                   gridColumn(QStringLiteral("saldo"), QStringLiteral("Saldo"), 80, money),
                                   gridColumn(QStringLiteral("nomecliente"), QStringLiteral("Cliente"), 220),
                                   gridColumn(QStringLiteral("Fantasia"), QStringLiteral("Fantasia"), 160),
                                   gridColumn(QStringLiteral("vendedor"), QStringLiteral("Vendedor"), 120)});
    // Works from the row's fields, so parcela must stay in the statement although no grid column
    // shows it. A row counts as delivered as soon as entrega is not null, whatever the date.
    DBGrid1->datasetModel()->rowStyle = [](const Query &q, int) {
        RowStyle style;
        switch (sales::orderControlColour(
            int(q.FieldByName(QStringLiteral("parcela")).AsInteger()),
            !q.FieldByName(QStringLiteral("entrega")).IsNull(),
            q.FieldByName(QStringLiteral("Entrada")).AsFloat())) {
        case sales::OrderControlColour::Blue:
            style.foreground = QBrush(Qt::blue);
            break;
        case sales::OrderControlColour::Red:
            style.foreground = QBrush(Qt::red);
            break;
        case sales::OrderControlColour::Green:
            style.foreground = QBrush(Qt::darkGreen);
            break;
        // Leaves the style untouched, so delivered orders with nothing paid keep the grid's normal
        // colour.
        case sales::OrderControlColour::None:
            break;
        }
        return style;
    };

    // The popup items hang on DBGrid1, which the base constructor has already created. Each
    // handler must belong to this class, because popupItem() casts the window to the handler's
    // class.
    InformarDtEntrega1 = popupItem("InformarDtEntrega1", QStringLiteral("Informar Dt. Entrega"),
                                   &TfrmRelControlePedido::InformarDtEntrega1Click);
    InformarValordaEntrada1 =
        popupItem("InformarValordaEntrada1", QStringLiteral("Informar Valor da Entrada"),
                  &TfrmRelControlePedido::InformarValordaEntrada1Click);
    LocalizarpeloNumerodoPedido1 = popupItem(
        "LocalizarpeloNumerodoPedido1", QStringLiteral("Localizar pelo Número do Pedido"),
        &TfrmRelControlePedido::LocalizarpeloNumerodoPedido1Click);
    // Connected here because start() knows only the filters of the base class; without it a click
    // on this box would not change the list until another search.
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { guarded([this] { search(); }); });
    // Kept after CheckBox2 is created and placed, as the searches it sets going read that box.
    start();
}

// arg() replaces every %1, so the same conditions enter all three selects, and each of them must
// call the order table p. The values are bound once by name and serve all three.
void TfrmRelControlePedido::btnPesquisarClick()
{
    auto filters = conditions();
    // With a period that is not made of dates the query is not reopened, and the list of the last
    // search stays.
    if (!filters)
        return;
    // Bound in both cases, because the statement tests it itself: 0 makes the species condition
    // true for every installment, 1 lets the condition on m.tipo decide.
    filters->values.insert(QStringLiteral("semcartao"), CheckBox2->isChecked() ? 1 : 0);
    reopen(qryLista, QString::fromLatin1(kList).arg(filters->sql), filters->values);
}

void TfrmRelControlePedido::InformarDtEntrega1Click()
{
    confirmDelivery();
}

void TfrmRelControlePedido::InformarValordaEntrada1Click()
{
    askDownPayment();
}

void TfrmRelControlePedido::LocalizarpeloNumerodoPedido1Click()
{
    // Moves only within the rows now listed. The order may exist and still be outside the filters,
    // and no message is given then.
    if (const auto order = askOrder())
        qryLista->Locate(QStringLiteral("NumPed"), order->numped);
}

void TfrmRelControlePedido::btnImprimirClick()
{
    const QString money = QStringLiteral("##,##0.00");
    PrintColumns columns;
    // Headings and detail cells share the same start columns, so moving one means moving the other
    // and reworking the room of its neighbour. The customer runs from 43 to 70: 27 columns of ten
    // units make 270, and 38 letters of seven take 266. The balance has columns 90 to 96, 70
    // units, hence exactly 10 letters.
    columns.headings = {{1, QStringLiteral("Dt.Pedido")}, {10, QStringLiteral("Dt.Entrega")},
                        {20, QStringLiteral("Dt.Fatura")}, {33, QStringLiteral("Pedido")},
                        {43, QStringLiteral("Cliente")},   {70, QStringLiteral("Valor")},
                        {80, QStringLiteral("Entrada")},   {90, QStringLiteral("Saldo")}};
    // 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten): each
    // text up to the next, a blank between; the balance within the page's
    // 96 columns, by the figure rule.
    columns.detail = {
        {.column = 1, .style = Style::Cpi17, .field = QStringLiteral("dtpedido"), .room = 12},
        {.column = 10, .style = Style::Cpi17, .field = QStringLiteral("entrega"), .room = 14},
        {.column = 20, .style = Style::Cpi17, .field = QStringLiteral("dtfatura"), .room = 18},
        {.column = 33, .style = Style::Cpi17, .field = QStringLiteral("NumPed"), .room = 14},
        {.column = 43, .style = Style::Cpi17, .value = [](const PrintContext &c) {
             // Cuts the name at 30 letters, below the 38 that fit, so a long name cannot reach the
             // value column.
             return QVariant(c.text(QStringLiteral("nomecliente")).left(30));
         },
         .room = 38},
        {.column = 70, .style = Style::Cpi17, .field = QStringLiteral("Valor"), .mask = money, .room = 14},
        {.column = 80, .style = Style::Cpi17, .field = QStringLiteral("Entrada"), .mask = money, .room = 14},
        {.column = 90, .style = Style::Cpi17, .field = QStringLiteral("saldo"), .mask = money, .room = 10},
    };
    const QueryRows rows(*qryLista);
    // The total printed is the sum of the balances, not of the order values: orders of 300 and 200
    // with 100 paid on the first give 400.
    Money owed;
    for (int row = 0; row < rows.count(); ++row)
        owed += Money::fromDouble(rows.value(row, QStringLiteral("saldo")).toDouble());
    // The count is of listed rows, taken from the same rows as the sum, so the summary matches
    // what is printed above it.
    printList(columns, rows.count(), owed);
}

TARVELO_REGISTER_WINDOW(TfrmRelControlePedido)
