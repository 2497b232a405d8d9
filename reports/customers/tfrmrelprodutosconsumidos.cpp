/*
 * Lists what one customer bought in a period, for every product or for one, and prints the same
 * lines. The two dates, the customer's code in m_codcli and the product box feed both the product
 * list and the consumption query. Each change ends in consumption(), which reopens the lines and
 * then their figures. Where a product filter is on, leaving d2 or printing first refreshes the
 * box, because the code to filter by is read from it.
 */
#include "reports/customers/tfrmrelprodutosconsumidos.h"

#include "app/fieldsteps.h"
#include "app/tfrmmodelo.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"
#include "reports/customers/consumptionprint.h"
#include "reports/customers/customerkit.h"
#include "reports/sales/saleskit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// The customer's orders lead (a customer has few), through the index of
// their customer. %1: the product's condition, or nothing.
constexpr auto kConsumption = R"sql(
select straight_join p.numped, p.vlliquido, p.dtpedido, p.dtfatura, i.qt, i.punit, i.vlliq, pr.descricao,
       pr.codprod
from pedido p force index (ix_pedido_codcli)
join pedidoitens i on i.numped = p.numped
join cadprod pr on pr.codprod = i.codprod
where p.codcli = :codcli and p.Estatistica = 'S' and p.dtfatura between :d1 and :d2 %1
order by p.dtfatura, pr.descricao, p.numped, i.codprod
)sql";

// Uses the joins and conditions of kConsumption without the product's, so the box offers just the
// products that have lines in the period, each once. Keep the two in step, or the box could offer
// a product whose list comes out empty.
constexpr auto kProducts = R"sql(
select straight_join pr.codprod, pr.descricao
from pedido p force index (ix_pedido_codcli)
join pedidoitens i on i.numped = p.numped
join cadprod pr on pr.codprod = i.codprod
where p.codcli = :codcli and p.Estatistica = 'S' and p.dtfatura between :d1 and :d2
group by pr.codprod, pr.descricao
order by pr.descricao, pr.codprod
)sql";

} // namespace

// The order matters: the queries exist before the grid and totals built on them, and consumption()
// runs last because it reads both date edits.
TfrmRelProdutosConsumidos::TfrmRelProdutosConsumidos(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Relação de Produtos Consumidos"_s);
    qryConsumo = dataset(u"qryConsumo"_s);
    qryConsumo->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"),
                             QStringLiteral("p"));
    qryTotal = dataset(u"qryTotal"_s);
    qryTotal->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    qryProduto = dataset(u"qryProduto"_s);
    qryProduto->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryConsumo->setDisplayFormat(u"numped"_s, u"00000"_s);
    qryConsumo->setDisplayFormat(u"vlliquido"_s, customers::MoneyMask);
    qryConsumo->setDisplayFormat(u"punit"_s, customers::MoneyMask);
    qryConsumo->setDisplayFormat(u"vlliq"_s, customers::MoneyMask);

    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    addLabel(u"Cliente:"_s);
    lblCliente = addLabel(QString());
    lblCliente->setObjectName(u"lblCliente"_s);
    QFont bold = lblCliente->font();
    bold.setBold(true);
    lblCliente->setFont(bold);
    lblCliente->setMinimumWidth(260);
    std::tie(d1, d2) = addPeriod(u"d1"_s, u"d2"_s, PeriodDefault::Today);
    // Replaces the default first date, so that the period starts out as everything from 1900 up to
    // today.
    d1->setText(u"01/01/1900"_s);
    headerLayout()->addStretch(1);

    auto *product = new QVBoxLayout;
    product->addWidget(new QLabel(u"Selecione o Item que deseja analisar:"_s, Panel2));
    auto *pick = new QHBoxLayout;
    cbProduto = new RefreshingCombo(Panel2);
    cbProduto->setObjectName(u"cbProduto"_s);
    cbProduto->setMinimumWidth(320);
    cbProduto->setEnabled(false);
    // The dates may have changed since the box was last filled, so its products are read again
    // before it opens.
    cbProduto->beforePopup = [this] { loadProducts(); };
    pick->addWidget(cbProduto);
    chkProduto = new QCheckBox(u"Filtrar por Produtos"_s, Panel2);
    chkProduto->setObjectName(u"chkProduto"_s);
    pick->addWidget(chkProduto);
    pick->addStretch(1);
    product->addLayout(pick);
    bodyLayout()->insertLayout(0, product);

    // Titled as the printout heads the columns it prints.
    DBGrid1 = addGrid(u"DBGrid1"_s, qryConsumo,
                      {gridColumn(u"numped"_s, u"Pedido"_s, 70), gridColumn(u"vlliquido"_s, u"Vl. Pedido"_s, 90),
                       gridColumn(u"dtpedido"_s, u"Dt. Pedido"_s, 85), gridColumn(u"dtfatura"_s, u"Dt.Fatura"_s, 85),
                       gridColumn(u"qt"_s, u"Qtde."_s, 70), gridColumn(u"punit"_s, u"Pr.Unit."_s, 90),
                       gridColumn(u"vlliq"_s, u"Sub-Total"_s, 90), gridColumn(u"descricao"_s, u"Descrição"_s, 280),
                       gridColumn(u"codprod"_s, u"Código"_s, 70)});
    lblQtde = addTotal(u"Qtde:"_s, u"lblQtde"_s, qryTotal, u"qtde"_s, u"00"_s);
    lblTotal = addTotal(u"Total:"_s, u"lblTotal"_s, qryTotal, u"total"_s, customers::MoneyMask);
    footerLayout()->addStretch(1);
    setClientSize(900, 560);

    onClick(btnSair, [this] { close(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    connect(chkProduto, &QCheckBox::clicked, this, [this] { guarded([this] { chkProdutoClick(); }); });
    // activated comes from a choice by the user, not from setCurrentIndex, so refilling the box in
    // loadProducts() does not run the consumption query by itself.
    connect(cbProduto, &QComboBox::activated, this, [this] { guarded([this] { cbProdutoCloseUp(); }); });
    (new FieldSteps(this))->onExit(d2, [this] { d2Exit(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    consumption(QVariant());
}

void TfrmRelProdutosConsumidos::prepare(const ConsumingCustomer &customer)
{
    // Must be set before consumption(), which binds it. The lines start with every product,
    // whatever the box holds.
    m_codcli = customer.codcli;
    lblCliente->setText(customer.cliente);
    consumption(QVariant());
}

void TfrmRelProdutosConsumidos::loadProducts()
{
    // Kept before the box is cleared, which would lose it.
    const QVariant chosen = cbProduto->currentData();
    reopen(qryProduto, QString::fromUtf8(kProducts),
           {{u"codcli"_s, m_codcli}, {u"d1"_s, d1->date()}, {u"d2"_s, d2->date()}});
    cbProduto->clear();
    for (qryProduto->First(); !qryProduto->Eof(); qryProduto->Next())
        cbProduto->addItem(qryProduto->FieldByName(u"descricao"_s).AsString(),
                           qryProduto->FieldByName(u"codprod"_s).value());
    const int again = chosen.isValid() ? cbProduto->findData(chosen) : -1;
    // The former product stays chosen if the period still has it, else the first one is taken, or
    // none from an empty list. With product 12 chosen and a new period without it, findData gives
    // -1 and index 0 is picked, the first by description.
    cbProduto->setCurrentIndex(again >= 0 ? again : (cbProduto->count() > 0 ? 0 : -1));
}

void TfrmRelProdutosConsumidos::consumption(const QVariant &codprod)
{
    QVariantMap values{{u"codcli"_s, m_codcli}, {u"d1"_s, d1->date()}, {u"d2"_s, d2->date()}};
    QString condition;
    if (codprod.isValid()) {
        // Nothing picked from an empty list: no line matches.
        condition = u"and pr.codprod = :codprod"_s;
        // Bound only together with the condition that names it; without a product the statement
        // has no :codprod.
        values.insert(u"codprod"_s, codprod);
    }
    reopen(qryConsumo, QString::fromUtf8(kConsumption).arg(condition), values);
    // Totals vlliq, the value of the line. vlliquido belongs to the order and repeats on each of
    // its lines, so an order of 100.00 with three lines would count as 300.00.
    customers::openListFigures(qryTotal, *qryConsumo, u"vlliq"_s);
}

void TfrmRelProdutosConsumidos::chkProdutoClick()
{
    // Ticking only enables and fills the box; the lines in the grid stay until a product is
    // picked, d2 is left or the printout is asked for. Unticking brings every product back at
    // once.
    cbProduto->setEnabled(chkProduto->isChecked());
    if (chkProduto->isChecked())
        loadProducts();
    else
        consumption(QVariant());
}

void TfrmRelProdutosConsumidos::cbProdutoCloseUp()
{
    // Code 0 is a valid QVariant, so the product condition stays in the statement. An invalid one
    // would drop it and list every product.
    consumption(cbProduto->currentIndex() >= 0 ? cbProduto->currentData() : QVariant(0));
}

void TfrmRelProdutosConsumidos::d2Exit()
{
    cbProduto->setEnabled(chkProduto->isChecked());
    if (chkProduto->isChecked()) {
        // The box is refilled first, as the next call filters by whatever product it then holds.
        loadProducts();
        cbProdutoCloseUp();
    } else {
        consumption(QVariant());
    }
}

void TfrmRelProdutosConsumidos::btnImprimirClick()
{
    // The lines printed are those of the box's product, which the header names.
    if (chkProduto->isChecked()) {
        // The dates may have been edited since the last search, so box and lines are both read
        // again before printing. If the chosen product has no line in the new period, the first of
        // the list is printed in its place, and the header follows it.
        loadProducts();
        cbProdutoCloseUp();
    } else {
        consumption(QVariant());
    }
    SeparatorLine = QString(96, u'-');
    PrintJob job(MatrixPrintProfile(u"Relação de Consumo de Produtos"_s));
    // Reads the rows of qryConsumo as just reopened above; the product's name comes from the box
    // that filtered them.
    printConsumption(job, QueryRows(*qryConsumo), lblCliente->text(),
                     chkProduto->isChecked() ? cbProduto->currentText() : u"Todos os Produtos"_s);
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelProdutosConsumidos)
