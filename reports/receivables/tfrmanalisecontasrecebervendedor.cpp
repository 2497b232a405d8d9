#include "reports/receivables/tfrmanalisecontasrecebervendedor.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"
#include "platform/radiogroup.h"
#include "reports/receivables/receivableprints.h"
#include "reports/receivables/reportparts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;

namespace {

constexpr auto kSalespeople = R"sql(
select codfunc, ifnull(apelido, nome) nome
from cadfunc
order by 2, codfunc
)sql";

// Installments only: the pending row of a billed order (installment 0) never
// shows. The footer counts the same titles the list shows, so a title of a
// species or customer no longer registered is in neither.
// %1: the index the list or the footer reads the titles through.
constexpr auto kFrom = R"sql(
from contasreceber cr%1
join cadfunc f on f.codfunc = cr.CodVendedor
join cadmoeda m on m.codmoeda = cr.moeda
join cadcliente c on c.codcli = cr.codcli
where cr.parcela > 0
)sql";

constexpr auto kColumns = R"sql(
select straight_join cr.vlliq, cr.numped, cr.comanda, cr.dtvencimento, cr.dtquitacao, cr.dtfaturamento,
       ifnull(f.apelido, f.nome) nome, m.moeda especie, c.cliente, c.codcli, cr.numbanco,
       cr.numcheque, cr.NossoNumero, cr.codrec, %1 dia
)sql";

// A year of installments is hundreds of thousands: the list is read a page at
// a time (platform::Query::setPaging) in the order of the date column (%1)
// and the key, which its index gives, so a page stops after its rows.
constexpr auto kPage = R"sql(  and (:pagina = 0 or %1 > :apos_dia or (%1 = :apos_dia and cr.codrec > :apos_codrec))
order by %1, cr.codrec
limit :linhas
)sql";

constexpr int kPageRows = 200;

const QStringList kStates{QStringLiteral("Abertos"), QStringLiteral("Quitados"), QStringLiteral("Todos")};

} // namespace

TfrmAnaliseContasReceberVendedor::TfrmAnaliseContasReceberVendedor(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Análise de Contas Receber por Vendedor"));
    qryVendedor = dataset(QStringLiteral("qryVendedor"), QString::fromUtf8(kSalespeople));
    qryLista = dataset(QStringLiteral("qryLista"));
    qryLista->setPaging(kPageRows, {QStringLiteral("dia"), QStringLiteral("codrec")});
    qryTotal = dataset(QStringLiteral("qryTotal"));

    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
    btnImprimir = addButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    headerLayout()->addStretch(1);

    auto *filters = new QHBoxLayout;
    lblData = new QLabel(QStringLiteral("Vencimento:"), Panel2);
    lblData->setObjectName(QStringLiteral("lblData"));
    D1 = new DateEdit(Panel2);
    D1->setObjectName(QStringLiteral("D1"));
    D2 = new DateEdit(Panel2);
    D2->setObjectName(QStringLiteral("D2"));
    receivables::keepDatesWhole({D1, D2});
    RadioGroup2 = new platform::RadioGroup(
        "RadioGroup2", QStringLiteral("Filtro 2:"),
        {QStringLiteral("Dt. Vencimento"), QStringLiteral("Dt. Faturamento")}, 2, Panel2);
    RadioGroup1 =
        new platform::RadioGroup("RadioGroup1", QStringLiteral("Filtro:"), kStates, 3, Panel2);
    CheckBox1 = new QCheckBox(QStringLiteral("Filtrar por Vendedor"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    DBLookupComboBox1 = new receivables::ListCombo(QStringLiteral("DBLookupComboBox1"), qryVendedor,
                                                   QStringLiteral("nome"), Panel2);
    lblVendedor = new QLabel(Panel2);
    lblVendedor->setObjectName(QStringLiteral("lblVendedor"));
    lblVendedor->setMinimumWidth(160);
    QFont bold = lblVendedor->font();
    bold.setBold(true);
    lblVendedor->setFont(bold);
    auto *dates = new QVBoxLayout;
    dates->addWidget(lblData);
    auto *pair = new QHBoxLayout;
    pair->addWidget(D1);
    pair->addWidget(D2);
    dates->addLayout(pair);
    filters->addLayout(dates);
    filters->addWidget(RadioGroup2);
    filters->addWidget(RadioGroup1);
    auto *salesperson = new QVBoxLayout;
    salesperson->addWidget(CheckBox1);
    salesperson->addWidget(DBLookupComboBox1);
    filters->addLayout(salesperson);
    filters->addWidget(lblVendedor);
    filters->addStretch(1);
    bodyLayout()->insertLayout(0, filters);

    const QString money = receivables::MoneyMask;
    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryLista,
                      {gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 80),
                       gridColumn(QStringLiteral("dtquitacao"), QStringLiteral("Quitação"), 80),
                       gridColumn(QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento"), 90),
                       gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 80, money),
                       gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido"), 65),
                       gridColumn(QStringLiteral("comanda"), QStringLiteral("Comanda"), 65),
                       gridColumn(QStringLiteral("nome"), QStringLiteral("Vendedor"), 110),
                       gridColumn(QStringLiteral("especie"), QStringLiteral("F. Pagamento"), 110),
                       gridColumn(QStringLiteral("codcli"), QStringLiteral("Cód.Cli."), 60),
                       gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 200),
                       gridColumn(QStringLiteral("numbanco"), QStringLiteral("Num.Banco"), 80),
                       gridColumn(QStringLiteral("numcheque"), QStringLiteral("Num.Cheque"), 90),
                       gridColumn(QStringLiteral("NossoNumero"), QStringLiteral("Nosso Número"), 100)});
    lblQtde = addTotal(QStringLiteral("Quantidade:"), QStringLiteral("Qtde"), qryTotal, QStringLiteral("Qtde"),
                       QStringLiteral("00"));
    lblTotal = addTotal(QStringLiteral("Total:"), QStringLiteral("Total"), qryTotal, QStringLiteral("Total"), money);
    footerLayout()->addStretch(1);
    setClientSize(1150, 560);

    qryVendedor->Open();
    DBLookupComboBox1->fill();
    showSalesperson();
    const auto [first, last] = defaultPeriod(PeriodDefault::MonthToDate, Clock::today());
    D1->setDate(first);
    D2->setDate(last);
    RadioGroup2->setItemIndex(0);
    RadioGroup1->setItemIndex(0);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    const auto search = [this] { guarded([this] { btnPesquisarClick(); }); };
    connect(RadioGroup1, &platform::RadioGroup::itemClicked, this, search);
    connect(RadioGroup2, &platform::RadioGroup::itemClicked, this, search);
    connect(CheckBox1, &QCheckBox::clicked, this, search);
    connect(DBLookupComboBox1, &QComboBox::activated, this,
            [this] { guarded([this] { DBLookupComboBox1CloseUp(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
}

void TfrmAnaliseContasReceberVendedor::showSalesperson()
{
    lblVendedor->setText(qryVendedor->IsEmpty() ? QString()
                                                : qryVendedor->FieldByName(QStringLiteral("nome")).AsString());
}

void TfrmAnaliseContasReceberVendedor::DBLookupComboBox1CloseUp()
{
    // The box is keyed by the name shown: the first salesperson bearing it
    // becomes the current one.
    qryVendedor->Locate(QStringLiteral("nome"), DBLookupComboBox1->currentText());
    showSalesperson();
    btnPesquisarClick();
}

void TfrmAnaliseContasReceberVendedor::btnPesquisarClick()
{
    const bool byDueDate = RadioGroup2->itemIndex() != 1;
    lblData->setText(byDueDate ? QStringLiteral("Vencimento:") : QStringLiteral("Faturamento:"));
    QString conditions = byDueDate ? QStringLiteral("  and cr.dtvencimento between :d1 and :d2\n")
                                   : QStringLiteral("  and cr.dtfaturamento between :d1 and :d2\n");
    if (RadioGroup1->itemIndex() == 0)
        conditions += QStringLiteral("  and cr.dtquitacao is null\n");
    else if (RadioGroup1->itemIndex() == 1)
        conditions += QStringLiteral("  and cr.dtquitacao is not null\n");
    QVariantMap values{{QStringLiteral("d1"), D1->date()}, {QStringLiteral("d2"), D2->date()}};
    if (CheckBox1->isChecked()) {
        conditions += QStringLiteral("  and cr.CodVendedor = :vendedor\n");
        values.insert(QStringLiteral("vendedor"),
                      qryVendedor->IsEmpty() ? QVariant() : qryVendedor->FieldByName(QStringLiteral("codfunc")).value());
    }
    const QString dateColumn = byDueDate ? QStringLiteral("cr.dtvencimento") : QStringLiteral("cr.dtfaturamento");
    // The page reads the titles in the date's own index, which holds them in
    // the list's order, and stops after its rows; left to itself the server
    // began at the customers and sorted the whole year for each page.
    const QString inOrder = byDueDate ? QStringLiteral(" force index (ix_contasreceber_dtvencimento)")
                                      : QStringLiteral(" force index (ix_contasreceber_dtfaturamento)");
    reopen(qryLista,
           QString::fromUtf8(kColumns).arg(dateColumn) + QString::fromUtf8(kFrom).arg(inOrder) + conditions +
               QString::fromUtf8(kPage).arg(dateColumn),
           values);
    // A year is hundreds of thousands of titles: the count and sum read them
    // from the index that covers them, never the titles' rows. The index
    // holds a day's titles by salesperson and species, so consecutive titles
    // mostly look up the same ones; the titles are then summed by customer
    // before the customers are looked up, once each rather than once per
    // title (their key is unique: a customer's sum joins as its titles would).
    const QString covering = byDueDate ? QStringLiteral(" force index (ix_contasreceber_vendedor_vencimento)")
                                       : QStringLiteral(" force index (ix_contasreceber_vendedor_faturamento)");
    reopen(qryTotal,
           QStringLiteral("select ifnull(sum(g.total), 0) Total, ifnull(sum(g.qtde), 0) Qtde\n"
                          "from (select straight_join cr.codcli, sum(cr.vlliq) total, count(*) qtde\n"
                          "      from contasreceber cr%1\n"
                          "      join cadfunc f on f.codfunc = cr.CodVendedor\n"
                          "      join cadmoeda m on m.codmoeda = cr.moeda\n"
                          "      where cr.parcela > 0\n%2"
                          "      group by cr.codcli) g\n"
                          "join cadcliente c on c.codcli = g.codcli\n")
               .arg(covering, conditions),
           values);
}

void TfrmAnaliseContasReceberVendedor::btnImprimirClick()
{
    btnPesquisarClick();
    const receivables::SalespersonListing listing{
        .period = lblData->text() + u' ' + D1->typed() + QStringLiteral(" a ") + D2->typed(),
        .salesperson = QStringLiteral("Vendedor: ") +
                       (CheckBox1->isChecked() ? lblVendedor->text() : QStringLiteral("TODOS")),
        .state = QStringLiteral("Filtro: ") + RadioGroup1->itemText(),
        .count = int(qryTotal->FieldByName(QStringLiteral("Qtde")).AsInteger()),
        .total = qryTotal->FieldByName(QStringLiteral("Total")).AsMoney(),
    };
    PrintJob job(MatrixPrintProfile(QStringLiteral("Análise de Contas Receber por Vendedor")));
    receivables::printReceivablesBySalesperson(job, listing, QueryRows(*qryLista));
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmAnaliseContasReceberVendedor)
