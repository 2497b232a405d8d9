/*
 * Lists the orders of a period with the profit figures stored on them, optionally narrowed by
 * customer name, and shows the current row's customer in labels under the grid. No search button
 * exists: leaving a date field or changing the name text runs Pesquisar, which closes qryPedido,
 * reads the header fields and reopens the statement with what they hold. The constructor wires
 * those signals and then runs the first search itself. Choosing a row hands its order number to
 * the order window as an OrderProfit.
 */
#include "reports/profit/tfrmanalisedelucratividadeporpedido.h"

#include "app/charcase.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/windowregistry.h"
#include "reports/profit/profithandoffs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Orders counted in statistics taken in the period, billed or not. %1: the
// customer's name condition.
constexpr auto kOrders = R"sql(
select p.dtpedido, p.dtfatura, p.numped, c.cliente, p.perlucro, p.perlucroreal, p.vlpcustovenda,
       p.vlpcustovendareal, p.vlliquido, p.vltotal, p.vldesconto, p.percdesconto,
       c.codcli, c.bairro, c.cidade, c.tel1, c.tel2
from pedido p force index (ix_pedido_vendas_pedido)
join cadcliente c on c.codcli = p.codcli
where p.Estatistica = 'S' and p.dtpedido between :d1 and :d2 %1
order by c.cliente, p.numped
)sql";

const QString MoneyMask = u"##,##0.00"_s;

} // namespace

TfrmAnaliseDeLucratividadePorPedido::TfrmAnaliseDeLucratividadePorPedido(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Análise de Lucratividade por Pedido"_s);
    qryPedido = dataset(u"qryPedido"_s);
    // These names repeat the statement's "pedido p" and its numped column, so a change of alias in
    // kOrders has to be made here too.
    qryPedido->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"),
                            QStringLiteral("p"));
    // The two profit percentages keep three decimals; percdesconto is a percentage as well, but
    // goes with the money fields below at two.
    for (const char *field : {"perlucro", "perlucroreal"})
        qryPedido->setDisplayFormat(QString::fromLatin1(field), u"##,##0.000"_s);
    for (const char *field : {"vlpcustovenda", "vlpcustovendareal", "vlliquido", "vltotal", "vldesconto", "percdesconto"})
        qryPedido->setDisplayFormat(QString::fromLatin1(field), MoneyMask);

    std::tie(d1, d2) = addPeriod(u"d1"_s, u"d2"_s, PeriodDefault::MonthToDate, u"Data do Pedido:"_s);
    headerLayout()->addWidget(new QLabel(u"Digite o nome do Cliente Desejado:"_s, Panel1));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setMinimumWidth(240);
    setCharCase(Edit1, CharCase::Upper);
    headerLayout()->addWidget(Edit1);
    headerLayout()->addStretch(1);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);

    DBGrid1 = addGrid(u"DBGrid1"_s, qryPedido,
                      {gridColumn(u"dtpedido"_s, u"Dt. Pedido"_s, 85),
                       gridColumn(u"dtfatura"_s, u"Dt. Faturamento"_s, 115),
                       gridColumn(u"numped"_s, u"Pedido"_s, 70),
                       gridColumn(u"cliente"_s, u"Cliente"_s, 200),
                       gridColumn(u"perlucro"_s, u"% Lucro"_s, 75),
                       gridColumn(u"perlucroreal"_s, u"% Lucro Real"_s, 85),
                       gridColumn(u"vlpcustovenda"_s, u"Custo Venda"_s, 90),
                       gridColumn(u"vlpcustovendareal"_s, u"Custo Venda Real"_s, 125),
                       gridColumn(u"vlliquido"_s, u"Vl. Líquido"_s, 90),
                       gridColumn(u"vltotal"_s, u"Valor Total"_s, 90),
                       gridColumn(u"vldesconto"_s, u"Desconto"_s, 80),
                       gridColumn(u"percdesconto"_s, u"% Desconto"_s, 80)});

    // The customer of the current row.
    auto *customer = new QGridLayout;
    // A pair takes two neighbouring grid columns, the caption in the given one and the bound label
    // in the next. Callers therefore start at columns 0 and 2, and column 4 is left to take up the
    // spare width.
    const auto pair = [this, customer](int row, int column, const QString &caption, const char *name,
                                       const char *field) {
        customer->addWidget(new QLabel(caption, Panel2), row, column);
        QLabel *value = boundLabel(name, qryPedido, QString::fromLatin1(field));
        value->setMinimumWidth(120);
        customer->addWidget(value, row, column + 1);
    };
    pair(0, 0, u"Cliente:"_s, "lblCliente", "cliente");
    pair(0, 2, u"Código.:"_s, "lblCodigo", "codcli");
    pair(1, 0, u"Bairro.:"_s, "lblBairro", "bairro");
    pair(1, 2, u"Cidade:"_s, "lblCidade", "cidade");
    pair(2, 0, u"Tel. 1..:"_s, "lblTel1", "tel1");
    pair(2, 2, u"Tel. 2..:"_s, "lblTel2", "tel2");
    customer->setColumnStretch(4, 1);
    footerLayout()->addLayout(customer, 1);
    setClientSize(1180, 560);

    onClick(btnSair, [this] { close(); });
    for (DateEdit *edit : {d1, d2})
        connect(edit, &QLineEdit::editingFinished, this, [this] { guarded([this] { Pesquisar(); }); });
    // textChanged comes with each change of the text, so the query runs again at every letter.
    // m_byName is not reset anywhere: once the name has been touched, an emptied edit still
    // searches with the condition in place.
    connect(Edit1, &QLineEdit::textChanged, this, [this] {
        guarded([this] {
            m_byName = true;
            Pesquisar();
        });
    });
    onRowChosen(DBGrid1, [this] { DBGrid1DblClick(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // Runs last because it reads both date edits and fills the dataset the grid and labels are
    // bound to. m_byName is still false here, so the first list holds all customers.
    Pesquisar();
}

void TfrmAnaliseDeLucratividadePorPedido::Pesquisar()
{
    // Closed before the dates are read: a date that is none stops the search
    // with the list left empty.
    qryPedido->Close();
    QVariantMap values{{u"d1"_s, d1->date()}, {u"d2"_s, d2->date()}};
    QString condition;
    // Condition and value go in together: typing ANA puts "and c.cliente like :cliente" in place
    // of %1 and binds the text made by likePrefix. Without a name %1 becomes empty and no cliente
    // value is bound. The typed text itself does not enter the SQL.
    if (m_byName) {
        condition = u"and c.cliente like :cliente"_s;
        values.insert(u"cliente"_s, likePrefix(Edit1->text()));
    }
    reopen(qryPedido, QString::fromUtf8(kOrders).arg(condition), values);
}

// Runs for the row chosen in the grid. The order number is read from the dataset's current row, so
// that row decides which order opens.
void TfrmAnaliseDeLucratividadePorPedido::DBGrid1DblClick()
{
    // No order on the screen: nothing to open.
    if (!qryPedido->Active() || qryPedido->IsEmpty())
        return;
    OpenWindowWith(windows::TfrmAnPedido, this, OrderProfit{qryPedido->FieldByName(u"numped"_s).value()});
}

TARVELO_REGISTER_WINDOW(TfrmAnaliseDeLucratividadePorPedido)
