#include "reports/receivables/tfrmanalisecontasrecebervendedor.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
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
// %1: the titles' alias; %2 the index they are read through.
constexpr auto kFrom = R"sql(
from contasreceber %1%2
join cadfunc f%1 on f%1.codfunc = %1.CodVendedor
join cadmoeda m%1 on m%1.codmoeda = %1.moeda
join cadcliente c%1 on c%1.codcli = %1.codcli
where %1.parcela > 0
)sql";

// The list runs by due date, then the salesperson's registered name, then
// the title, whichever date the period is of. A year of installments is
// hundreds of thousands: it is read a page at a time
// (platform::Query::setPaging). A page takes the due days of the next
// :linhas titles in the due dates' index (%3, the search's conditions; %4 the
// due dates the period's titles fall on, when it is a period of billing),
// which stops after them, and reads those days' titles whole from the same
// index, to sort them by name; the day the last page ended on is read again
// for the titles after its last one.
// A title billed in the period without a due date is listed too, before
// every dated one (as the order by due date puts it): its "day" is the null
// one, read on the first page of a period of billing (:semvencimento) and
// compared null-safe, so that a page ending among such titles goes on with
// the rest of them and then the dated days.
constexpr auto kList = R"sql(
select straight_join cr.vlliq, cr.numped, cr.comanda, cr.dtvencimento, cr.dtquitacao, cr.dtfaturamento,
       ifnull(fcr.apelido, fcr.nome) nome, mcr.moeda especie, ccr.cliente, ccr.codcli, cr.numbanco,
       cr.numcheque, cr.NossoNumero, cr.codrec, cr.dtvencimento dia, ifnull(fcr.nome, '') ordemvendedor
from (select cast(:apos_dia as date) dia from dual where :pagina = 1
      union
      select cast(null as date) dia from dual where :pagina = 0 and :semvencimento = 1
      union
      select x.dia
      from (select straight_join cr2.dtvencimento dia
            %1%3%4
              and cr2.dtvencimento is not null
              and (:pagina = 0 or :apos_dia is null or cr2.dtvencimento > :apos_dia)
            order by cr2.dtvencimento
            limit :linhas) x) d
join contasreceber cr force index (ix_contasreceber_dtvencimento) on cr.dtvencimento <=> d.dia
join cadfunc fcr on fcr.codfunc = cr.CodVendedor
join cadmoeda mcr on mcr.codmoeda = cr.moeda
join cadcliente ccr on ccr.codcli = cr.codcli
where cr.parcela > 0
%2  and (:pagina = 0 or cr.dtvencimento > :apos_dia
       or (:apos_dia is null and cr.dtvencimento is not null)
       or (cr.dtvencimento <=> :apos_dia
           and (ifnull(fcr.nome, '') > :apos_ordemvendedor
                or (ifnull(fcr.nome, '') = :apos_ordemvendedor and cr.codrec > :apos_codrec))))
order by cr.dtvencimento, ordemvendedor, cr.codrec
limit :linhas
)sql";

constexpr int kPageRows = 200;

const QStringList kStates{QStringLiteral("Abertos"), QStringLiteral("Quitados"), QStringLiteral("Todos")};

} // namespace

TfrmAnaliseContasReceberVendedor::TfrmAnaliseContasReceberVendedor(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Análise de Contas Receber por Vendedor"));
    qryVendedor = dataset(QStringLiteral("qryVendedor"), QString::fromUtf8(kSalespeople));
    qryVendedor->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    qryLista = dataset(QStringLiteral("qryLista"));
    qryLista->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                           QStringLiteral("cr"));
    qryLista->setPaging(kPageRows, {QStringLiteral("dia"), QStringLiteral("ordemvendedor"), QStringLiteral("codrec")});
    qryTotal = dataset(QStringLiteral("qryTotal"));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));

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
    const auto [first, last] = defaultPeriod(PeriodDefault::MonthToDate, ServerClock::today());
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
    // The search's conditions on the titles of alias %1.
    QString conditions = byDueDate ? QStringLiteral("  and %1.dtvencimento between :d1 and :d2\n")
                                   : QStringLiteral("  and %1.dtfaturamento between :d1 and :d2\n");
    if (RadioGroup1->itemIndex() == 0)
        conditions += QStringLiteral("  and %1.dtquitacao is null\n");
    else if (RadioGroup1->itemIndex() == 1)
        conditions += QStringLiteral("  and %1.dtquitacao is not null\n");
    QVariantMap values{{QStringLiteral("d1"), D1->date()}, {QStringLiteral("d2"), D2->date()}};
    if (CheckBox1->isChecked()) {
        conditions += QStringLiteral("  and %1.CodVendedor = :vendedor\n");
        values.insert(QStringLiteral("vendedor"),
                      qryVendedor->IsEmpty() ? QVariant() : qryVendedor->FieldByName(QStringLiteral("codfunc")).value());
    }
    // A year is hundreds of thousands of titles: the count and sum read them
    // from the index that covers them, never the titles' rows. A title's
    // salesperson and species are checked against the registered keys read
    // just before (receivables::registeredKeys), not looked up for each
    // title; the titles are then summed by customer before the customers are
    // looked up, once each rather than once per title (their key is unique: a
    // customer's sum joins as its titles would). By billing date the same
    // reading gives the first and the last due date of the titles found (the
    // index holds it).
    const QString covering = byDueDate ? QStringLiteral(" force index (ix_contasreceber_vendedor_vencimento)")
                                       : QStringLiteral(" force index (ix_contasreceber_vendedor_faturamento)");
    QVariantMap totalValues = values;
    const QString salespeople = receivables::salespeopleCodes(totalValues);
    const QString species = receivables::speciesCodes(totalValues);
    reopen(qryTotal,
           QStringLiteral("select ifnull(sum(g.total), 0) Total, ifnull(sum(g.qtde), 0) Qtde%3\n"
                          "from (select cr.codcli, sum(cr.vlliq) total, count(*) qtde%4\n"
                          "      from contasreceber cr%1\n"
                          "      where cr.parcela > 0\n%2"
                          "        and cr.CodVendedor in (%5)\n"
                          "        and cr.moeda in (%6)\n"
                          "      group by cr.codcli) g\n"
                          "join cadcliente c on c.codcli = g.codcli\n")
               .arg(covering, conditions.arg(QStringLiteral("cr")),
                    byDueDate ? QString() : QStringLiteral(", min(g.desde) desde, max(g.ate) ate"),
                    byDueDate ? QString() : QStringLiteral(", min(cr.dtvencimento) desde, max(cr.dtvencimento) ate"),
                    salespeople, species),
           totalValues);
    // A period of billing: the due dates of the titles found bound the walk
    // through the due dates' index (the list's titles are the footer's).
    QString dueSpan;
    QVariantMap listValues = values;
    listValues.insert(QStringLiteral("semvencimento"), byDueDate ? 0 : 1);
    if (!byDueDate) {
        const auto dayOf = [&](const QString &name) {
            const Field &f = qryTotal->FieldByName(name);
            return f.IsNull() ? QVariant(D1->date()) : f.value();
        };
        listValues.insert(QStringLiteral("desde"), dayOf(QStringLiteral("desde")));
        listValues.insert(QStringLiteral("ate"), dayOf(QStringLiteral("ate")));
        dueSpan = QStringLiteral("  and cr2.dtvencimento between :desde and :ate\n");
    }
    reopen(qryLista,
           QString::fromUtf8(kList)
               .arg(QString::fromUtf8(kFrom).arg(QStringLiteral("cr2"),
                                                 QStringLiteral(" force index (ix_contasreceber_dtvencimento)")),
                    conditions.arg(QStringLiteral("cr")), conditions.arg(QStringLiteral("cr2")), dueSpan),
           listValues);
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
