// Money whose place comes from the login (the user's cash box) or from the
// parameters (an account, a bank, a payment species, the company as a
// customer) is refused when
// that place names nothing: empty, 0, or a code its register lacks. The
// program's sources are searched for the writers that read such a place:
// each is driven here with a code of nothing, or by the test named beside
// it, or says why it books no money. A writer added later fails here until
// it is driven too.
#include "tests/db/sourcescan.h"
#include "tests/finance/cashfixture.h"
#include "tests/support/testsupport.h"

#include "app/logincontext.h"
#include "app/parameters.h"
#include "core/finance/holderlog.h"
#include "finance/cards/cardsettlement.h"
#include "finance/cashdesk/billing.h"
#include "finance/cashdesk/cashday.h"
#include "finance/cashdesk/receipts.h"
#include "finance/cashdesk/replacetitles.h"
#include "finance/cheques/chequemoves.h"
#include "finance/credit/customercredit.h"
#include "platform/data/rowasread.h"
#include "stock/withdrawals/withdrawal.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Writers driven by another test with a code of nothing where they take it.
const QHash<QString, QString> kDrivenElsewhere{
    {u"finance/payables/tfrmcadastrocontasapagar.cpp"_s, u"tst_contasapagar::pagoNaHoraSemCaixaDoUsuarioRecusado"_s},
    {u"finance/cashdesk/tfrmrecebimentocaixa.cpp"_s, u"tst_recebimentocaixa::recebimentoSemCaixaDoUsuarioRecusado"_s},
    {u"finance/payroll/tfrminclusaovale.cpp"_s,
     u"tst_vales::semCaixaDoUsuarioNaoLancaNemQuita, tst_lugardodinheiro::valeSemContaNosParametros"_s},
    {u"finance/payroll/tfrmbaixavales.cpp"_s,
     u"tst_vales::semCaixaDoUsuarioNaoLancaNemQuita, tst_lugardodinheiro::valeSemContaNosParametros"_s},
    {u"finance/payroll/employeepayments.cpp"_s, u"tst_lugardodinheiro::valeSemContaNosParametros"_s},
    {u"finance/payroll/employeepayments.h"_s, u"tst_lugardodinheiro::valeSemContaNosParametros"_s},
    {u"sales/loads/tfrmlanccontapagarlote.cpp"_s,
     u"tst_carregamentoitens::refusesTripMoneyThatNamesNothing, refusesTripPaymentsWithoutAccountOrLoad"_s},
    {u"services/commissions/tfrmacertocomissao.cpp"_s, u"tst_acertocomissao::noCommissionAccountWritesNothing"_s},
    {u"services/commissions/tfrmformulariocomissao.cpp"_s,
     u"tst_acertocomissao::noCommissionAccountWritesNothing (the same core::commissionAccount)"_s},
    {u"sales/commission/tfrmbaixacomissaoquitacao.cpp"_s,
     u"tst_comissaoquitacao::payoutToAnAccountThatNamesNothing"_s},
    {u"finance/transfers/tfrmdepositodinheiro.cpp"_s, u"tst_transferencias::depositoSemContaDeTransferenciaNaoGrava"_s},
    {u"finance/transfers/tfrmtransferencianumerarios.cpp"_s, u"tst_transferencias::transferenciaRecusada"_s},
    {u"finance/transfers/moneymoves.cpp"_s, u"tst_transferencias::depositoSemContaDeTransferenciaNaoGrava"_s},
    {u"finance/transfers/moneymoves.h"_s, u"tst_transferencias::depositoSemContaDeTransferenciaNaoGrava"_s},
    {u"finance/payables/chequepaymentdialog.cpp"_s, u"tst_pagamentocheques::usuarioSemCaixaNaoProcessa"_s},
    {u"finance/payables/chequepayment.cpp"_s, u"tst_pagamentocheques::usuarioSemCaixaNaoProcessa"_s},
    {u"finance/payables/tfrmbaixadetituloapagar.cpp"_s, u"tst_baixacontaspagar::salvarRecusado, bancoDesconhecidoAoSair"_s},
    {u"sales/entry/employeesale.cpp"_s, u"tst_vendafunc::voucherAccountOfNothingRefused, closedWithoutTheCompanyCashBoxWritesNothing, cashSpeciesOfNothingRefused"_s},
    {u"finance/payroll/tfrmdespesasfuncionarios.cpp"_s, u"tst_despesas::semMoedaDoDinheiroNaoGrava"_s},
    {u"finance/cashdesk/tfrmcreddinheirocaixa.cpp"_s, u"tst_creditocaixa::semMoedaDoDinheiroNaoComeca"_s},
    {u"finance/financing/tfrmlancamentoavulsocontasreceber.cpp"_s,
     u"tst_lancamentoavulso::dinheiroSemCaixaDoUsuarioRecusado"_s},
    {u"stock/withdrawals/tfrmretiradaavulsa.cpp"_s, u"codigoDeNadaRecusado, by its withdrawal.cpp"_s},
    {u"core/finance/commissionpayable.cpp"_s, u"tst_acertocomissao::noCommissionAccountWritesNothing"_s},
    {u"core/finance/commissionpayable.h"_s, u"tst_acertocomissao::noCommissionAccountWritesNothing"_s},
    {u"stock/withdrawals/withdrawal.h"_s, u"codigoDeNadaRecusado, by its withdrawal.cpp"_s},
};

// Sources that read such a place and book no money with it, each with why.
const QHash<QString, QString> kNoMoney{
    {u"core/finance/moneyplaces.cpp"_s, u"a casa da regra"_s},
    {u"core/finance/moneyplaces.h"_s, u"a casa da regra"_s},
    {u"core/session/logincontext.cpp"_s, u"o contexto do login"_s},
    {u"core/session/logincontext.h"_s, u"o contexto do login"_s},
    {u"app/tlogin.cpp"_s, u"o login lê o caixa do usuário"_s},
    {u"app/shell/tfrmparametros.cpp"_s, u"a janela dos parâmetros: o que eles nomeiam"_s},
    {u"app/shell/commands.cpp"_s, u"habilita comandos pela empresa como cliente"_s},
    {u"registers/accounts/tfrmcadastrocontagerencial.cpp"_s, u"o cadastro de contas: o que os parâmetros nomeiam"_s},
    {u"stock/receipt/tfrmentmercadoria.cpp"_s, u"nota de entrada: documento"_s},
    {u"stock/receipt/tfrmentradamercadorias.cpp"_s, u"nota de entrada: documento"_s},
    {u"fiscal/invoices/tfrmgeranotafiscal.cpp"_s, u"nota fiscal: documento"_s},
    {u"fiscal/invoices/tfrmgeranotafiscal.h"_s, u"nota fiscal: documento"_s},
    {u"fiscal/invoices/tfrmdigitacaonfnegociar.cpp"_s, u"nota a negociar: documento"_s},
    {u"fiscal/invoices/negotiatedinvoice.h"_s, u"nota a negociar: documento"_s},
    {u"fiscal/invoices/invoicefromorder.cpp"_s, u"nota fiscal: documento"_s},
    {u"fiscal/invoices/tfrmprocurapedido.cpp"_s, u"compara o consumidor"_s},
    {u"fiscal/nfe/tfrmgeradorarqnfe.cpp"_s, u"arquivo da NF-e: compara o consumidor"_s},
    {u"fiscal/typing/typingsearches.cpp"_s, u"pesquisa: compara o consumidor"_s},
    {u"sales/entry/tfrmvendasnq.cpp"_s, u"pedido: compara o consumidor"_s},
    {u"sales/entry/tfrmvendasnqitens.cpp"_s, u"pedido: compara o consumidor"_s},
    {u"sales/entry/tfrmvendadeprodutos.cpp"_s, u"pedido: compara o consumidor"_s},
    {u"reports/sales/tfrmabcclientes.cpp"_s, u"relatório"_s},
    {u"finance/reports/tfrmrelcaixa.cpp"_s, u"relatório: lê a moeda do dinheiro"_s},
    {u"app/paymentpartswindow.cpp"_s, u"parcelas: compara o consumidor"_s},
    {u"app/paymentpartswindow.h"_s, u"parcelas: compara o consumidor"_s},
    {u"finance/cashdesk/partsdialog.h"_s, u"parcelas: compara o consumidor"_s},
    {u"finance/cashdesk/tfrmparcelamentocaixa.cpp"_s,
     u"parcelas abertas: o caixa é conferido onde o dinheiro entra"_s},
    {u"finance/cashdesk/billing.cpp"_s,
     u"as parcelas do parcelamento ficam em aberto; a compensação é percorrida aqui (faturamento)"_s},
};

// The row of each writer driven with the places of init(), which exist.
const QString kRegistered = u"cadastrado"_s;

// Writers driven here: the source, the place, what is booked and what the
// action does.
struct Drive
{
    // Compared as text with the paths the scan gives, so it has to be spelled from the source root
    // as in file.path; any other spelling leaves the writer reported as not driven.
    QString source;
    // The test splices any value but "caixa" into an update of cadparametos as the column name, so
    // it must be spelled as a column of that table.
    QString place; // "caixa" the login's, else a column of the parameters
    std::function<void()> seed;
    std::function<void()> act;
    // Read right before and right after act. The rows of "cadastrado" need it to change, so a
    // count that act does not move would fail there instead of passing every refusal for nothing.
    QString written; // a count that must stay as it was
};

// Building the table touches no data: the seeds and acts are closures that run when the test calls
// them. The test fetches its drive by position in a fresh call, so the order must be the same at
// every call. The acts take row by copy because they outlive this function.
QList<Drive> drives()
{
    using finance::HolderLog;
    // Called from inside the acts, not while the table is built: the row it reads is there only
    // after the seed has run.
    const auto row = [](const QString &table, const QString &column, qint64 value) {
        return platform::sql::RowAsRead::byKey(table, column, value);
    };
    // One action serves three rows of the table, for the cash box, the sales account and the cash
    // species. Only the place the test spoils differs between them.
    const auto chequeInHand = [row] {
        finance::cheques::receiveInHand(HolderLog::forEveryUser(), row(u"contasreceber"_s, u"codrec"_s, 50));
    };
    // Title 50 leaves dtquitacao out, so it is not among the settled titles until the cheque is
    // received; that is the change settledTitles looks for.
    const auto seedCheque = [] {
        tests::exec(u"insert into contasreceber (codrec, numped, parcela, codcli, vlliq, dtfaturamento, "
                    "dtvencimento, moeda, moedaorig, numcheque, numbanco, StatusCH, acertado) values "
                    "(50, 500, '1', 10, 150, '2026-03-10', '2026-04-10', 2, '2', '000050', '341', 'CP', 'S')"_s);
    };
    // The code 60 is fixed so that the reversal can read the credit back by its key.
    const auto seedCredit = [] {
        tests::exec(u"insert into credcli (CodCred, NumPedOrig, codcli, valor) values (60, 400, 10, 30)"_s);
    };
    const auto reverse = [row] { finance::credit::reverseCredit(row(u"credcli"_s, u"CodCred"_s, 60)); };
    // Order 500 is worth 100 and its customer holds a credit of 30, so billing meets a customer
    // with something to offset.
    const auto seedOrder = [] {
        tests::exec(u"insert into pedido (numped, codcli, dtpedido, vlliquido, Estatistica, status, tipopedido) "
                    "values (500, 10, '2026-03-16', 100, 'S', 'V', 'V')"_s);
        // This is the compensation that the billing.cpp entry of kNoMoney says is driven here; the
        // rows for the cash box, ContaEstornoCredito and moedadinheiro rest on it.
        tests::exec(u"insert into credcli (codcli, valor) values (10, 30)"_s);
    };
    // The outcome is dropped on purpose: for these places a refusal has to arrive as an exception.
    // One told by the outcome alone would leave the message empty and fail the row.
    const auto bill = [] { finance::cashdesk::billOrder(500); };
    // Eight units in stock cover the single unit the damage takes, so a lack of stock is no reason
    // for a refusal.
    const auto seedProduct = [] {
        tests::exec(u"insert into cadprod (codprod, descricao, und, qtestoque, materiaprima, pcusto, revenda) "
                    "values (3, 'ANEL PRONTO', 'UN', 8, 'N', 20, 'S')"_s);
    };
    // Reads the parameters when it runs, after the test has spoiled one of them, and hands them to
    // withdraw() as a caller would. Read any earlier, they would still hold the good codes of
    // init().
    const auto damage = [] {
        std::unique_ptr<platform::Query> p(
            ParametersColumns("codcli_empresa, moedadinheiro, ContaAvaria, contavendamerc"));
        p->Open();
        // The species and both accounts go on as the field's own variant and not as a number,
        // which keeps an empty parameter apart from a 0. The quantity goes twice, as money and as
        // typed text, and the two must agree.
        withdrawals::withdraw({.codprod = 3, .qt = platform::Money(1), .qtTyped = u"1"_s, .damaged = true,
                               .remark = u"QUEBRADO"_s},
                              {p->FieldByName(u"codcli_empresa"_s).AsInteger(), p->FieldByName(u"moedadinheiro"_s).value(),
                               p->FieldByName(u"ContaAvaria"_s).value(), p->FieldByName(u"contavendamerc"_s).value()});
    };
    // A cash title of 40 with cxencerrado left out: closing the day is what should fill it, and
    // the count of the cashday.cpp row looks at that column.
    const auto seedDay = [] {
        tests::exec(u"insert into contasreceber (codrec, numped, parcela, codcli, vlliq, dtfaturamento, dtvencimento, "
                    "moeda, moedaorig, acertado) values (51, 500, '1', 10, 40, '2026-03-16', '2026-03-16', 1, '1', "
                    "'S')"_s);
    };
    const auto close = [] { finance::cashdesk::closeCashDay(HolderLog::forEveryUser()); };
    // A card title of 100 with a rate of 2.5, so the settlement has a fee to work out as well as
    // the value itself; that is why both contaadmcartao and bancorecebimentocartao are driven with
    // it.
    const auto seedCard = [] {
        tests::exec(u"insert into contasreceber (codrec, numped, parcela, codcli, vlliq, dtfaturamento, dtvencimento, "
                    "moeda, moedaorig, txadministrativa, acertado) values (52, 500, '1', 10, 100, '2026-03-10', "
                    "'2026-04-10', 5, '5', 2.5, 'S')"_s);
        tests::exec(u"update cadmoeda set codfornec = 4 where codmoeda = 5"_s);
    };
    // settleCardTitle tells a refusal by returning its text. It is rethrown here so that
    // codigoDeNadaRecusado can treat all drives alike, as an exception with a message.
    const auto settleCard = [row] {
        if (const auto refused = finance::cards::settleCardTitle(row(u"contasreceber"_s, u"codrec"_s, 52),
                                                                 QDate(2026, 3, 16)))
            throw std::runtime_error(refused->toStdString());
    };
    // Title 53 is open and in species 4, neither cash nor card here, so receiving it in full is a
    // plain receipt that needs the cash box, the sales account and the cash species.
    const auto seedOpen = [] {
        tests::exec(u"insert into contasreceber (codrec, numped, parcela, codcli, vlliq, dtfaturamento, dtvencimento, "
                    "moeda, moedaorig, acertado) values (53, 500, '1', 10, 100, '2026-03-10', '2026-04-10', 4, '4', "
                    "'S')"_s);
    };
    const auto receive = [row] {
        finance::cashdesk::receiveInFull(HolderLog::forEveryUser(), row(u"contasreceber"_s, u"codrec"_s, 53), QString());
    };
    // The part of 100 in cadformapag equals title 54, so the exchange is neither short nor in
    // excess and the place spoiled is what is left to refuse.
    const auto seedExchange = [] {
        tests::exec(u"insert into contasreceber (codrec, numped, parcela, codcli, vlliq, dtfaturamento, dtvencimento, "
                    "moeda, moedaorig, acertado) values (54, 500, '1', 10, 100, '2026-03-10', '2026-04-10', 4, '4', "
                    "'S')"_s);
        tests::exec(u"insert into cadformapag (numped, parcela, forma, codmoeda, dtvencimento, valor, tipo) "
                    "values (500, 1, 'DINHEIRO', 1, '2026-03-16', 100, 1)"_s);
    };
    // The designated members name order, customer and the titles to replace; the parts are not
    // passed, since the seed has put them in cadformapag under the same order number.
    const auto exchange = [] {
        finance::cashdesk::writeExchange(HolderLog::forEveryUser(), {.numped = 500, .codcli = 10, .codrecs = {54}});
    };
    // Customer 11 is written with an upsert because init() does not empty cadcliente itself, and a
    // row of an earlier run may still be there. Order 501 keeps this customer apart from order 500
    // and its credit.
    const auto seedAccountOrder = [] {
        tests::exec(u"insert into cadcliente (codcli, cliente, ContaCorrente, PrazoContaCorrente) "
                    "values (11, 'CORRENTISTA', 'S', 30) on duplicate key update cliente = values(cliente), ContaCorrente = values(ContaCorrente), PrazoContaCorrente = values(PrazoContaCorrente)"_s);
        tests::exec(u"insert into pedido (numped, codcli, dtpedido, vlliquido, Estatistica, status, tipopedido) "
                    "values (501, 11, '2026-03-16', 100, 'S', 'V', 'V')"_s);
        // Harmless to the rows that spoil this column: the seed runs first and the test writes the
        // code of nothing over it afterwards.
        tests::exec(u"update cadparametos set MoedaContaCorrente = 1"_s);
    };
    // The window tells a species left out of the parameters by this outcome.
    const auto billAccount = [] {
        // The thrown text is fixed and cannot name a code, so for 99 billOrder itself has to throw
        // a message with the code in it. Any other outcome passes in silence and is judged by the
        // count.
        if (finance::cashdesk::billOrder(501) == finance::cashdesk::BillingOutcome::NoAccountSpecies)
            throw std::runtime_error(finance::cashdesk::kNoAccountSpecies.toStdString());
    };
    // The title exchanged is gone once the exchange is written.
    const QString exchanged = u"select count(*) from contasreceber where codrec = 54"_s;
    // Counts over the whole table and not for one codrec, so a settlement booked on some other
    // title would be noticed too.
    const QString settledTitles = u"select count(*) from contasreceber where dtquitacao is not null"_s;
    // A source has one row for each place it is driven with, sharing seed and act. The count may
    // differ within a source: a withdrawal without a cash box is judged by contaspagar, one
    // without a sales account by extratomp. A new row needs a count its own act changes.
    return {
        {u"finance/cheques/chequemoves.cpp"_s, u"caixa"_s, seedCheque, chequeInHand, settledTitles},
        {u"finance/cheques/chequemoves.cpp"_s, u"contavendamerc"_s, seedCheque, chequeInHand, settledTitles},
        {u"finance/credit/customercredit.cpp"_s, u"caixa"_s, seedCredit, reverse, u"select count(*) from contaspagar"_s},
        {u"finance/credit/customercredit.cpp"_s, u"ContaEstornoCredito"_s, seedCredit, reverse,
         u"select count(*) from contaspagar"_s},
        {u"finance/cashdesk/billing.cpp"_s, u"caixa"_s, seedOrder, bill, u"select count(*) from contasreceber"_s},
        {u"finance/cashdesk/billing.cpp"_s, u"ContaEstornoCredito"_s, seedOrder, bill,
         u"select count(*) from contasreceber"_s},
        {u"stock/withdrawals/withdrawal.cpp"_s, u"caixa"_s, seedProduct, damage, u"select count(*) from contaspagar"_s},
        {u"stock/withdrawals/withdrawal.cpp"_s, u"ContaAvaria"_s, seedProduct, damage,
         u"select count(*) from contaspagar"_s},
        {u"stock/withdrawals/withdrawal.cpp"_s, u"contavendamerc"_s, seedProduct, damage,
         u"select count(*) from extratomp"_s},
        {u"finance/cashdesk/cashday.cpp"_s, u"contavendamerc"_s, seedDay, close,
         u"select count(*) from contasreceber where cxencerrado is not null"_s},
        {u"finance/cards/cardsettlement.cpp"_s, u"contaadmcartao"_s, seedCard, settleCard, settledTitles},
        {u"finance/cards/cardsettlement.cpp"_s, u"bancorecebimentocartao"_s, seedCard, settleCard, settledTitles},
        {u"finance/cashdesk/receipts.cpp"_s, u"contavendamerc"_s, seedOpen, receive, settledTitles},
        {u"finance/cashdesk/receipts.cpp"_s, u"caixa"_s, seedOpen, receive, settledTitles},
        {u"finance/cashdesk/replacetitles.cpp"_s, u"caixa"_s, seedExchange, exchange, exchanged},
        {u"finance/cashdesk/replacetitles.cpp"_s, u"contavendamerc"_s, seedExchange, exchange, exchanged},
        {u"finance/cashdesk/receipts.cpp"_s, u"moedadinheiro"_s, seedOpen, receive, settledTitles},
        {u"finance/cheques/chequemoves.cpp"_s, u"moedadinheiro"_s, seedCheque, chequeInHand, settledTitles},
        {u"finance/credit/customercredit.cpp"_s, u"moedadinheiro"_s, seedCredit, reverse,
         u"select count(*) from contaspagar"_s},
        {u"stock/withdrawals/withdrawal.cpp"_s, u"moedadinheiro"_s, seedProduct, damage,
         u"select count(*) from contaspagar"_s},
        {u"finance/cards/cardsettlement.cpp"_s, u"moedadinheiro"_s, seedCard, settleCard, settledTitles},
        {u"finance/cashdesk/billing.cpp"_s, u"moedadinheiro"_s, seedOrder, bill, u"select count(*) from contasreceber"_s},
        {u"finance/cashdesk/billing.cpp"_s, u"MoedaContaCorrente"_s, seedAccountOrder, billAccount,
         u"select count(*) from contasreceber"_s},
    };
}

// The parameters' columns that name an account, a bank, a species or a party.
QStringList placeParameters()
{
    // The first branch takes contavendamerc and, with its prefix, codcontatroca; "banco" is not
    // anchored and matches anywhere in a name; moedadinheiro comes in by "^moeda". The parties are
    // listed whole, since a looser pattern on codcli would take in columns of another kind. Case
    // is ignored because the columns are spelled both ways, as in ContaAvaria.
    static const QRegularExpression place(
        u"^(cod)?conta|^contcompra|banco|^moeda|^(codcli_empresa|codfornec_empresa|codcliconsumidor|clienteespecial)$"_s,
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    QSqlQuery columns(tests::TestDatabase::connection().database_());
    // The names come from the live schema, not from a list kept here, so a column added later
    // whose name fits the pattern joins the search by itself.
    columns.exec(u"select column_name from information_schema.columns where table_schema = database() "
                 "and table_name = 'cadparametos'"_s);
    while (columns.next())
        if (place.match(columns.value(0).toString()).hasMatch())
            found << columns.value(0).toString();
    return found;
}

} // namespace

// Two checks lean on the same table. The search makes sure a source that reads a place is
// accounted for; the data-driven test makes sure the drives listed really refuse. Removing a drive
// therefore breaks the search, unless the source is in one of the two other lists.
class TestCodigosDeNada : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void cadaEscritorComLugarDoLoginOuDosParametrosEPercorrido();
    void codigoDeNadaRecusado_data();
    void codigoDeNadaRecusado();
};

// Leaves every place under test naming something that exists, so that a row spoils exactly one
// place and a refusal can be laid to it.
void TestCodigosDeNada::init()
{
    // The order matters: the base sets up first, the fixture registers its rows, and the
    // statements below then adjust what the fixture left.
    tests::TestCase::init();
    cashfixture::registers();
    tests::truncate({u"portador"_s, u"credcli"_s, u"pedido"_s, u"pedidoitens"_s, u"extratocheque"_s, u"extratomp"_s,
                     u"extratoitens"_s, u"cadprod"_s, u"cadformapag"_s, u"pedidotroca"_s});
    // Whatever bank the fixture gave a species is taken away, so a bank can come in through the
    // parameters and not through the species.
    tests::exec(u"update cadmoeda set codbanco = null"_s);
    // Account 1 takes the sales and account 2 the reversals, the damage and the card fees; the
    // card bank is 2, the company is customer 10 and cash is species 1. The seeds use the same
    // customer and species codes.
    tests::exec(u"update cadparametos set contavendamerc = 1, ContaEstornoCredito = 2, codcontatroca = 2, "
                "ContaAvaria = 2, contaadmcartao = 2, bancorecebimentocartao = 2, codcli_empresa = 10, "
                "moedadinheiro = 1, MoedaContaCorrente = 1, BaixaCHEncerramento = 'N', UsaControlCheques = 'N'"_s);
    // The login is held in globals. The cash box set here is the good one, and the rows of "caixa"
    // overwrite it after their seed.
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentEmployeeCode = u"3"_s;
    CurrentCashAccount = u"1"_s;
}

void TestCodigosDeNada::cleanup()
{
    // The globals would otherwise carry a cash box of nothing, or MARIA's login, past the end of
    // the row.
    ClearLoginContext();
    tests::TestCase::cleanup();
}

// Every source that reads the user's cash box or a parameter naming a place
// books its money driven with a code of nothing, here or elsewhere, or says
// why it books none.
void TestCodigosDeNada::cadaEscritorComLugarDoLoginOuDosParametrosEPercorrido()
{
    QStringList names = placeParameters();
    // The cash box is a variable of the login and not a column of cadparametos, so the schema
    // search cannot find it.
    names << u"CurrentCashAccount"_s;
    // A set, because a source stands in the table once for each of its places.
    QSet<QString> drivenHere;
    for (const Drive &d : drives())
        drivenHere << d.source;
    QStringList unwalked;
    // The root of the search comes from the environment, so whoever runs the test has to set
    // TARVELO_SOURCE_DIR to the program's sources.
    for (const sourcescan::File &file : sourcescan::programFiles(qEnvironmentVariable("TARVELO_SOURCE_DIR"))) {
        bool reads = false;
        for (const QString &name : std::as_const(names)) {
            // The word boundaries keep a column from being found inside a longer identifier, and
            // ignoring case finds it however the SQL or the code spells it. A mention in a comment
            // counts as a read as well.
            const QRegularExpression word(u"\\b%1\\b"_s.arg(name), QRegularExpression::CaseInsensitiveOption);
            if (word.match(file.text).hasMatch()) {
                reads = true;
                break;
            }
        }
        // One list is enough to clear a source. billing.cpp stands in two: its instalments book no
        // money yet, while its compensation is driven here.
        if (!reads || drivenHere.contains(file.path) || kDrivenElsewhere.contains(file.path) ||
            kNoMoney.contains(file.path))
            continue;
        unwalked << file.path;
    }
    // The names are gathered first and checked once at the end, so a single run tells all the
    // sources to be dealt with.
    QVERIFY2(unwalked.isEmpty(),
             qPrintable(u"lê o caixa do usuário ou um lugar dos parâmetros sem percurso com um código de nada: "_s +
                        unwalked.join(u", ")));
}

void TestCodigosDeNada::codigoDeNadaRecusado_data()
{
    // The position travels through the data table because the Drive itself holds closures, which
    // are no handy type for a test column.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("code");
    const QList<Drive> all = drives();
    // Twenty-three drives by four codes make 92 rows. The fourth code of each drive is the
    // counter-proof, on the places of init().
    for (int i = 0; i < all.size(); ++i)
        for (const QString &code : {QString(), u"0"_s, u"99"_s, kRegistered})
            QTest::addRow("%s %s=%s", qPrintable(all[i].source.section(u'/', -1)), qPrintable(all[i].place),
                          qPrintable(code.isEmpty() ? u"vazio"_s : code))
                << i << code;
}

// Seeds, spoils one place, acts, and then asks for both a message and an untouched count. Either
// alone would prove too little: a message may follow a write, and an unchanged count may hide a
// silent skip.
void TestCodigosDeNada::codigoDeNadaRecusado()
{
    QFETCH(int, index);
    QFETCH(QString, code);
    const Drive drive = drives().at(index);
    // Makes sure 99 names nothing in the registers of banks, accounts and species, whatever the
    // fixture or an earlier test put there.
    tests::exec(u"delete from cadbanco where codbanco = 99"_s);
    tests::exec(u"delete from cadcontagerencial where codconta = 99"_s);
    tests::exec(u"delete from cadmoeda where codmoeda = 99"_s);
    // Must come before the place is spoiled, as a seed may write parameters of its own, and before
    // the first count, or its rows would be taken for the act's.
    drive.seed();
    if (code == kRegistered) {
        // The same action on the places the company has goes through: a
        // refusal above is the place's, not the fixture's.
        const QVariant before = tests::scalar(drive.written);
        // The catch turns a refusal into a failure that shows its text, which tells which place or
        // row of the fixture was wrong.
        try {
            drive.act();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        // Different, not greater: an exchange takes the count of title 54 from 1 down to 0, while
        // the settlements raise theirs.
        QVERIFY(tests::scalar(drive.written) != before);
        return;
    }
    if (drive.place == u"caixa")
        CurrentCashAccount = code;
    else
        tests::exec(u"update cadparametos set %1 = ?"_s.arg(drive.place),
                    {code.isEmpty() ? QVariant() : QVariant(code.toInt())});
    // Taken after the seed and after the place is spoiled, so any difference later is the act's
    // own.
    const QVariant before = tests::scalar(drive.written);
    QString told;
    try {
        drive.act();
    } catch (const std::exception &e) {
        told = QString::fromUtf8(e.what());
    }
    QVERIFY2(!told.isEmpty(), "um código de nada foi aceito");
    // A code that was really typed has to be named in the refusal, so the user can find it in the
    // register. For empty and 0 any message will do.
    if (code == u"99")
        QVERIFY2(told.contains(u"99"_s), qPrintable(told));
    // Catches an act that refuses only after it has booked something and left it in place.
    QCOMPARE(tests::scalar(drive.written), before);
}

TARVELO_TEST_MAIN(TestCodigosDeNada)

#include "tst_codigosdenada.moc"
