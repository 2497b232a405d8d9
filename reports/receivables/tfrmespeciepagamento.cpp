/*
 * Lists the titles billed in a period, filtered by payment form and customer name, with a total
 * below the grid. A change of form or name, like the search button, goes through one search
 * method, which builds the optional condition, the species codes and the bound values once and
 * hands them to both statements. The list is read a page at a time while the total is summed over
 * the whole selection, so the two must keep the same conditions. Printing repeats the search and
 * passes on the list's query.
 */
#include "reports/receivables/tfrmespeciepagamento.h"

#include "app/charcase.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/radiogroup.h"
#include "reports/receivables/receivableprints.h"
#include "reports/receivables/reportparts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace platform;

namespace {

// The species a title was created with (moedaorig); its name comes as
// moeda_1, beside the title's own moeda. A year is hundreds of thousands of
// titles: what picks them and orders them is read from an index that holds
// those columns in the list's order (the titles' own rows only for the
// page's), and the total sums them by customer before looking the customers
// up (their keys are unique: a customer's sum joins as each of its titles
// would). %1: the payment form's condition, when one is chosen; %2 the
// registered species' codes (receivables::speciesCodes).
constexpr auto kPage = R"sql(
select cr.codcli, c.cliente, cr.codrec, cr.comanda, cr.numped, cr.parcela, cr.vlliq, cr.dtfaturamento,
       cr.dtvencimento, cr.dtquitacao, cr.FormaPag, cr.moeda, m.moeda moeda_1
from (select straight_join t.dtfaturamento, t.codrec
      from contasreceber t force index (ix_contasreceber_faturamento_titulos)
      join cadcliente c on c.codcli = t.codcli
      where c.cliente like :nome
        and t.dtfaturamento between :d1 and :d2%1
        and t.moedaorig in (%2)
        and (:pagina = 0 or t.dtfaturamento > :apos_dtfaturamento
             or (t.dtfaturamento = :apos_dtfaturamento and t.codrec > :apos_codrec))
      order by t.dtfaturamento, t.codrec
      limit :linhas) pagina
join contasreceber cr on cr.codrec = pagina.codrec
join cadcliente c on c.codcli = cr.codcli
join cadmoeda m on m.codmoeda = cr.moedaorig
order by pagina.dtfaturamento, pagina.codrec
)sql";

// With titles of 100 and 50 for customer 7 and 30 for customer 9, g holds 150 and 30; a name that
// matches only customer 7 gives 150, and one that matches nobody gives 0 through ifnull. The
// list's join to cadmoeda is not repeated here: the species condition in %2 already keeps to
// registered codes.
constexpr auto kTotal = R"sql(
select ifnull(sum(g.total), 0) total
from (select t.codcli, sum(t.vlliq) total
      from contasreceber t force index (ix_contasreceber_faturamento_titulos)
      where t.dtfaturamento between :d1 and :d2%1
        and t.moedaorig in (%2)
      group by t.codcli) g
join cadcliente c on c.codcli = g.codcli
where c.cliente like :nome
)sql";

constexpr int kPageRows = 200;

} // namespace

TfrmEspeciePagamento::TfrmEspeciePagamento(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Relaçaõ de Contas a Receber por Espécie de Pagamento"));
    qryLista = dataset(QStringLiteral("qryLista"));
    // The alias cr is that of contasreceber in kPage's outer select; inside the page's subquery
    // the same table is t.
    qryLista->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                           QStringLiteral("cr"));
    // These columns are kPage's order and the names behind its :apos_ placeholders, so the three
    // change together. Many titles share a billing date, and codrec breaks the tie: after a page
    // that ends at 10 March, codrec 500, the next one starts with that day's codrec above 500 and
    // then later days. By the date alone, the rest of that day would be lost or repeated.
    qryLista->setPaging(kPageRows, {QStringLiteral("dtfaturamento"), QStringLiteral("codrec")});
    qryTotal = dataset(QStringLiteral("qryTotal"));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));

    std::tie(d1, d2) = addPeriod(QStringLiteral("d1"), QStringLiteral("d2"), PeriodDefault::Last60Days,
                                 QStringLiteral("Data de Faturamento:"));
    receivables::keepDatesWhole({d1, d2});
    RadioGroup1 = new platform::RadioGroup(
        "RadioGroup1", QStringLiteral("Filtro:"),
        {QStringLiteral("Avista"), QStringLiteral("Aprazo"), QStringLiteral("Todos")}, 3, Panel1);
    headerLayout()->addWidget(RadioGroup1);
    addLabel(QStringLiteral("Digite o nome do cliente:"));
    edtCliente = new QLineEdit(Panel1);
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    edtCliente->setMinimumWidth(200);
    setCharCase(edtCliente, CharCase::Upper);
    headerLayout()->addWidget(edtCliente);
    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
    btnImprimir = addButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    headerLayout()->addStretch(1);

    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryLista,
                      {gridColumn(QStringLiteral("codcli"), QStringLiteral("Código"), 60),
                       gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 220),
                       gridColumn(QStringLiteral("codrec"), QStringLiteral("Lanc."), 70),
                       gridColumn(QStringLiteral("comanda"), QStringLiteral("Comanda"), 65),
                       gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido"), 65),
                       gridColumn(QStringLiteral("parcela"), QStringLiteral("Parc."), 45),
                       gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 85, receivables::MoneyMask),
                       gridColumn(QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento"), 90),
                       gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 80),
                       gridColumn(QStringLiteral("dtquitacao"), QStringLiteral("Quitação"), 80),
                       gridColumn(QStringLiteral("FormaPag"), QStringLiteral("Esp."), 40),
                       gridColumn(QStringLiteral("moeda_1"), QStringLiteral("Forma Pagmento"), 130)});
    lblTotal = addTotal(QStringLiteral("Total:"), QStringLiteral("lblTotal"), qryTotal, QStringLiteral("total"),
                        receivables::MoneyMask);
    footerLayout()->addStretch(1);
    setClientSize(1100, 520);

    RadioGroup1->setItemIndex(2);
    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    const auto search = [this] { guarded([this] { btnPesquisarClick(); }); };
    connect(RadioGroup1, &platform::RadioGroup::itemClicked, this, search);
    connect(edtCliente, &QLineEdit::textChanged, this, search);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
}

void TfrmEspeciePagamento::btnPesquisarClick()
{
    QVariantMap values{{QStringLiteral("d1"), d1->date()},
                       {QStringLiteral("d2"), d2->date()},
                       {QStringLiteral("nome"), likePrefix(edtCliente->text())}};
    QString form;
    // Index 0 asks for FormaPag "A" and index 1 for "P". Any other index, no choice included,
    // leaves both the condition and its bind out, so titles with a null FormaPag then show too;
    // the two must be added together.
    if (RadioGroup1->itemIndex() == 0 || RadioGroup1->itemIndex() == 1) {
        form = QStringLiteral("\n        and t.FormaPag = :forma");
        values.insert(QStringLiteral("forma"), RadioGroup1->itemIndex() == 0 ? QStringLiteral("A") : QStringLiteral("P"));
    }
    // Called once, before either statement opens, and its result fills %2 in both, so the list and
    // the total cover the same species.
    const QString species = receivables::speciesCodes(values);
    reopen(qryLista, QString::fromUtf8(kPage).arg(form, species), values);
    reopen(qryTotal, QString::fromUtf8(kTotal).arg(form, species), values);
}

void TfrmEspeciePagamento::btnImprimirClick()
{
    // The printout has no statement of its own and is fed from qryLista, so the search runs again
    // first to bring that query in line with the filters on screen.
    btnPesquisarClick();
    PrintJob job(MatrixPrintProfile(QStringLiteral("Relação de Contas Receber por Espécie de Pagamento")));
    receivables::printReceivablesBySpecies(
        job, QStringLiteral("Período: ") + d1->typed() + QStringLiteral(" a ") + d2->typed(), QueryRows(*qryLista));
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmEspeciePagamento)
