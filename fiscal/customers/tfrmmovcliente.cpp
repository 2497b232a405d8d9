/*
 * Shows one customer's receivables and credit limit, and prints them as a credit analysis. The
 * constructor builds the controls and four queries, each taking the customer code; prepare reopens
 * them for the customer handed over and fills the labels, with showFigures turning the single row
 * of totals into text. Printing reuses those open queries and the balance already on screen, so it
 * depends on prepare having run. The totals are computed by the database, not by adding up the
 * grid rows.
 */
#include "fiscal/customers/tfrmmovcliente.h"

#include "app/formlayout.h"
#include "app/reportwindow.h"
#include "app/windownames.h"
#include "fiscal/customers/customermovementprint.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

const QString TfrmMovCliente::kSomenteAbertos = u"Imprimir somente os títulos em aberto?"_s;

namespace {

// Also supplies limcred, the credit limit that showFigures and the printout read from this query
// and not from the totals.
constexpr auto kCliente = R"(
select codcli, cliente, endereco, numero, bairro, cidade, uf, cpf, cnpj, ie, tel1, tel2, limcred
from cadcliente where codcli = :codcli)";

// A title whose species is not registered is left out of lists and figures alike.
constexpr auto kAbertos = R"(
select m.moeda as especie, r.comanda, r.dtfaturamento as data, r.dtvencimento,
       datediff(current_date, r.dtvencimento) as atraso, r.vlliq
from contasreceber r
join cadmoeda m on m.codmoeda = r.moeda
where r.codcli = :codcli and r.dtquitacao is null and r.vlliq > 0
order by r.comanda)";

// The settled counterpart of kAbertos, with the same column names so that grid and printout can
// treat both alike. Here `data` is the settlement date, the species comes from moedaorig, and the
// delay runs to the settlement day: due on the 10th and paid on the 13th gives 3, paid on the 8th
// gives -2.
constexpr auto kQuitados = R"(
select m.moeda as especie, r.comanda, r.dtquitacao as data, r.dtvencimento,
       datediff(r.dtquitacao, r.dtvencimento) as atraso, r.vlliq
from contasreceber r
join cadmoeda m on m.codmoeda = r.moedaorig
where r.codcli = :codcli and r.dtquitacao is not null and r.vlliq > 0
order by r.comanda)";

// An aggregate without group by returns one row even for a customer with no titles, and ifnull
// turns its null sums into 0. Summing a condition counts the rows where it holds. An open title
// has no settlement date, so its datediff is null and max skips it: maxatraso covers settled
// titles only. With 100 open and due yesterday, and 50 settled three days late, compras is 150,
// aberto and atraso are 100, quitado is 50 and maxatraso is 3.
constexpr auto kFiguras = R"(
select count(*) as qtcompras, ifnull(sum(r.vlliq), 0) as compras,
       ifnull(sum(r.dtquitacao is null), 0) as qtaberto,
       ifnull(sum(if(r.dtquitacao is null, r.vlliq, 0)), 0) as aberto,
       ifnull(sum(r.dtquitacao is null and r.dtvencimento < current_date), 0) as qtatrasados,
       ifnull(sum(if(r.dtquitacao is null and r.dtvencimento < current_date, r.vlliq, 0)), 0) as atraso,
       ifnull(sum(r.dtquitacao is not null), 0) as qtquitado,
       ifnull(sum(if(r.dtquitacao is not null, r.vlliq, 0)), 0) as quitado,
       ifnull(max(datediff(r.dtquitacao, r.dtvencimento)), 0) as maxatraso
from contasreceber r
join cadmoeda m on m.codmoeda = r.moeda
where r.codcli = :codcli)";

// Shared by the grids' value column and the labels, so that an amount looks the same in both.
const QString kMoney = u"##,##0.00"_s;

QList<platform::GridColumn> columns(const QString &dateCaption, const QString &secondDate)
{
    QList<platform::GridColumn> list{gridColumn(u"especie"_s, u"Moeda"_s, 110),
                                     gridColumn(u"comanda"_s, u"Comanda"_s, 80)};
    // An empty secondDate picks the order for open titles: `data` under dateCaption, then the due
    // date. Otherwise the due date comes first and `data` follows under secondDate, and
    // dateCaption is not used.
    if (secondDate.isEmpty())
        list << gridColumn(u"data"_s, dateCaption, 90) << gridColumn(u"dtvencimento"_s, u"Vencimento"_s, 90);
    else
        list << gridColumn(u"dtvencimento"_s, u"Vencimento"_s, 90) << gridColumn(u"data"_s, secondDate, 90);
    list << gridColumn(u"atraso"_s, u"Atraso"_s, 60) << gridColumn(u"vlliq"_s, u"Valor"_s, 90, kMoney);
    return list;
}

} // namespace

// createControls must run first, because the layout, the click handlers and the Escape key all use
// the pointers it sets.
TfrmMovCliente::TfrmMovCliente(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Movimentações do Cliente"_s);
    createControls();
    layOut();
    onClick(btnImprimir, &TfrmMovCliente::btnImprimirClick);
    onClick(btnSair, &TfrmMovCliente::btnSairClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

void TfrmMovCliente::createControls()
{
    // The queries are only defined here, with their :codcli still unbound; prepare opens them.
    qryCliente = dataset(u"qryCliente"_s, QString::fromLatin1(kCliente));
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryAbertos = dataset(u"qryAbertos"_s, QString::fromLatin1(kAbertos));
    // The last argument is the alias contasreceber has in the query text; it must change together
    // with the SQL.
    qryAbertos->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                             QStringLiteral("r"));
    qryQuitados = dataset(u"qryQuitados"_s, QString::fromLatin1(kQuitados));
    qryQuitados->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                              QStringLiteral("r"));
    qryFiguras = dataset(u"qryFiguras"_s, QString::fromLatin1(kFiguras));
    // A row of totals stands for no single table row, so this query is declared with a reason in
    // place of a table and key.
    qryFiguras->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    btnImprimir = HeaderButton("btnImprimir", u"Imprimir Análise de Crédito"_s, 5);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    // Goes through the addresses of the members so that the loop can assign them. A label added to
    // the class must be listed here, or it stays null when layOut places it.
    for (QLabel **l : {&lblCliente, &lblEndereco, &lblCNPJ, &lblCPF, &lblNumero, &lblCidade, &lblUF, &lblIE,
                       &lblCompras, &lblAberto, &lblUtilizado, &lblAtraso, &lblQtAtrasados, &lblQuitado,
                       &lblMaxAtraso, &lblLimite, &lblSaldo}) {
        *l = new QLabel(this);
        (*l)->setMinimumWidth(110);
    }
    // This list copies the pointers, so it has to be built after the loop above has created the
    // labels; before it, every entry would be null and setObjectName would be called on nothing.
    const QList<std::pair<QLabel *, const char *>> names{
        {lblCliente, "lblCliente"},   {lblEndereco, "lblEndereco"},       {lblCNPJ, "lblCNPJ"},
        {lblCPF, "lblCPF"},           {lblNumero, "lblNumero"},           {lblCidade, "lblCidade"},
        {lblUF, "lblUF"},             {lblIE, "lblIE"},                   {lblCompras, "lblCompras"},
        {lblAberto, "lblAberto"},     {lblUtilizado, "lblUtilizado"},     {lblAtraso, "lblAtraso"},
        {lblQtAtrasados, "lblQtAtrasados"}, {lblQuitado, "lblQuitado"}, {lblMaxAtraso, "lblMaxAtraso"},
        {lblLimite, "lblLimite"},     {lblSaldo, "lblSaldo"}};
    for (const auto &[l, name] : names)
        l->setObjectName(QString::fromLatin1(name));
    // Name and address need more than the 110 set for all labels in the loop, so this must come
    // after it.
    lblCliente->setMinimumWidth(300);
    lblEndereco->setMinimumWidth(300);
    grdAbertos = new platform::DBGrid(this);
    grdAbertos->setObjectName(u"grdAbertos"_s);
    // With no second caption the columns run Faturamento, Vencimento; the settled grid below gets
    // Vencimento, Quitação.
    grdAbertos->setDataset(qryAbertos, columns(u"Faturamento"_s, {}));
    grdQuitados = new platform::DBGrid(this);
    grdQuitados->setObjectName(u"grdQuitados"_s);
    grdQuitados->setDataset(qryQuitados, columns({}, u"Quitação"_s));
}

void TfrmMovCliente::layOut()
{
    setClientSize(900, 600);
    LayOutHeaderButtons({btnImprimir, btnSair});
    using namespace layout;
    VBox{Form{{u"Cliente:", lblCliente, u"CNPJ:", lblCNPJ},
              {u"Endereço:", lblEndereco, u"CPF:", lblCPF},
              {u"Número:", lblNumero, u"Insc. Estadual:", lblIE},
              {u"Cidade:", lblCidade, u"UF:", lblUF}},
         HBox{Tabs{"pgcTitulos",
                   {{u"Contas Receber em Aberto"_s, grdAbertos}, {u"Contas Receber Quitadas"_s, grdQuitados}}},
              Form{{u"Total em Compras:", lblCompras},
                   {u"Total em Aberto...:", lblAberto},
                   {u"Total em Atraso:", lblAtraso},
                   {u"Qt. Títulos Atrasados:", lblQtAtrasados},
                   {u"Total Quitado.....:", lblQuitado},
                   {u"Máximo Atraso..........:", lblMaxAtraso},
                   {u"Limite de Crédito Concedido:", lblLimite},
                   {u"Limite de Crédito Utilizado:", lblUtilizado},
                   {u"Saldo Limite de Crédito:", lblSaldo}}}}
        .attachTo(Panel2);
}

// Can be called again for another customer: the four queries are reopened with the new code and
// the labels overwritten. All four must be open before showFigures, which reads the limit from
// qryCliente and the rest from qryFiguras.
void TfrmMovCliente::prepare(const InvoiceCustomer &customer)
{
    platform::sql::reopen(qryCliente, {{"codcli", customer.codcli}});
    platform::sql::reopen(qryAbertos, {{"codcli", customer.codcli}});
    platform::sql::reopen(qryQuitados, {{"codcli", customer.codcli}});
    platform::sql::reopen(qryFiguras, {{"codcli", customer.codcli}});
    const platform::Query &c = *qryCliente;
    lblCliente->setText(c.FieldByName(u"cliente"_s).AsString());
    lblEndereco->setText(c.FieldByName(u"endereco"_s).AsString());
    lblCNPJ->setText(c.FieldByName(u"cnpj"_s).AsString());
    lblCPF->setText(c.FieldByName(u"cpf"_s).AsString());
    lblNumero->setText(c.FieldByName(u"numero"_s).AsString());
    lblCidade->setText(c.FieldByName(u"cidade"_s).AsString());
    lblUF->setText(c.FieldByName(u"uf"_s).AsString());
    lblIE->setText(c.FieldByName(u"ie"_s).AsString());
    showFigures();
}

// Labels for a group of titles join count and sum, as in "2 - 1.250,00". Overdue titles have their
// count and their sum in separate labels.
void TfrmMovCliente::showFigures()
{
    const platform::Query &f = *qryFiguras;
    const auto money = [&f](const char *field) {
        return platform::FormatFloat(kMoney, f.FieldByName(QString::fromLatin1(field)).AsMoney());
    };
    const auto count = [&f](const char *field) { return f.FieldByName(QString::fromLatin1(field)).AsString(); };
    lblCompras->setText(count("qtcompras") + u" - "_s + money("compras"));
    lblAberto->setText(count("qtaberto") + u" - "_s + money("aberto"));
    // The credit used is the total still open, so this label repeats lblAberto.
    lblUtilizado->setText(count("qtaberto") + u" - "_s + money("aberto"));
    lblAtraso->setText(money("atraso"));
    lblQtAtrasados->setText(count("qtatrasados"));
    lblQuitado->setText(count("qtquitado") + u" - "_s + money("quitado"));
    lblMaxAtraso->setText(count("maxatraso"));
    const platform::Money limit = qryCliente->FieldByName(u"limcred"_s).AsMoney();
    lblLimite->setText(platform::FormatFloat(kMoney, limit));
    // With a limit of 1.000,00 and 1.250,00 open the balance is -250,00, so it can go below zero.
    // A limit of zero or less shows 0,00 whatever is open. btnImprimirClick reads this text back,
    // so its format matters beyond the screen.
    lblSaldo->setText(limit > platform::Money()
                          ? platform::FormatFloat(kMoney, limit - f.FieldByName(u"aberto"_s).AsMoney())
                          : u"0,00"_s);
}

void TfrmMovCliente::btnImprimirClick()
{
    // Before prepare has run, or when the customer code found no record, there is nothing to print
    // and the click does nothing.
    if (!qryCliente->Active() || qryCliente->IsEmpty())
        return;
    const bool onlyOpen = platform::Ask(this, kSomenteAbertos, platform::titles::Atencao);
    const platform::Query &f = *qryFiguras;
    // Takes the balance from the label so that paper and screen agree, including the 0,00 for a
    // customer without a limit. The thousands dots are removed before parsing: "1.250,00" becomes
    // "1250,00".
    QString balance = lblSaldo->text();
    balance.remove(u'.');
    // Names and values are paired by position, so both lists must keep the same order. The names
    // are the ones the summary's cells look up.
    const platform::TableRows figures(
        {u"compras"_s, u"aberto"_s, u"atraso"_s, u"quitado"_s, u"maxatraso"_s, u"qtatrasados"_s, u"limcred"_s,
         u"disponivel"_s},
        {{QVariant::fromValue(f.FieldByName(u"compras"_s).AsMoney()),
          QVariant::fromValue(f.FieldByName(u"aberto"_s).AsMoney()),
          QVariant::fromValue(f.FieldByName(u"atraso"_s).AsMoney()),
          QVariant::fromValue(f.FieldByName(u"quitado"_s).AsMoney()), f.FieldByName(u"maxatraso"_s).AsInteger(),
          f.FieldByName(u"qtatrasados"_s).AsInteger(),
          QVariant::fromValue(qryCliente->FieldByName(u"limcred"_s).AsMoney()),
          QVariant::fromValue(platform::Money::parse(balance))}});
    // These adapters are locals because the print data holds only pointers to them; they must
    // outlive the call to printCustomerMovement.
    const platform::QueryRows customer(*qryCliente);
    const platform::QueryRows open(*qryAbertos);
    const platform::QueryRows settled(*qryQuitados);
    platform::PrintJob job(MatrixPrintProfile(u"Análise de Crédito"_s));
    // Answering yes passes a null `settled`, which drops that section altogether; an empty list
    // would instead push the summary two lines lower.
    printCustomerMovement(job, {.customer = platform::PrintContext(customer, customer.current()),
                                .open = &open,
                                .settled = onlyOpen ? nullptr : &settled,
                                .figures = &figures});
    job.close(this);
}

void TfrmMovCliente::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmMovCliente)
