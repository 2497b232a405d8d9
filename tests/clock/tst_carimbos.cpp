// The database server's clock is the one clock of record: a workstation whose
// clock is days off still stamps what it writes with the server's date and
// time. Each test puts the two clocks three days apart, across a new year:
// the server's moved forward, the workstation's back.

#include "app/housekeeping.h"
#include "tests/services/quotefixture.h"
#include "tests/services/serviceorderfixture.h"
#include "tests/stock/productionfixture.h"
#include "tests/stock/receiptfixture.h"
#include "tests/stock/stockfixture.h"

#include "tests/finance/cashfixture.h"
#include "tests/finance/chequefixture.h"
#include "tests/finance/partsfixture.h"
#include "tests/support/widgets.h"

#include "core/finance/holderlog.h"
#include "core/stock/stockwriter.h"
#include "finance/cashdesk/billing.h"
#include "finance/cashdesk/cashday.h"
#include "finance/cheques/chequemoves.h"
#include "finance/credit/customercredit.h"
#include "finance/cashdesk/tfrmcreddinheirocaixa.h"
#include "finance/cashdesk/tfrmrecebimentocaixa.h"
#include "finance/cheques/tfrmcadastrochequeproprio.h"
#include "finance/cheques/tfrmconciliacaoch.h"
#include "finance/cheques/tfrmcustodia.h"
#include "finance/payables/dropdownlookup.h"
#include "finance/payables/tfrmbaixadetituloapagar.h"
#include "finance/payroll/tfrmbaixavales.h"
#include "finance/cheques/tfrmcadcorrentista.h"
#include "finance/credit/tfrmlanccredcliavulso.h"
#include "finance/financing/servicereceipt.h"
#include "finance/financing/tfrmlancamentoavulsocontasreceber.h"
#include "finance/payables/tfrmcadastrocontasapagar.h"
#include "finance/payroll/tfrmfolhapgto.h"
#include "finance/payroll/tfrminclusaovale.h"
#include "finance/financing/tfrmrecibo.h"
#include "finance/transfers/tfrmdepositodinheiro.h"
#include "fiscal/cancellation/invoicecancellation.h"
#include "fiscal/invoices/invoicefromorder.h"
#include "fiscal/invoices/negotiatedinvoice.h"
#include "fiscal/inventorybook/inventorybook.h"
#include "fiscal/invoices/seried.h"
#include "fiscal/invoices/tfrmgeradornfservico.h"
#include "fiscal/layout/tfrmlayoutnf.h"
#include "fiscal/typing/typedinvoice.h"
#include "fiscal/typing/typedorder.h"
#include "platform/connection.h"
#include "platform/numbers/clock.h"
#include "platform/radiogroup.h"
#include "registers/customers/tfrmcadastroclientes.h"
#include "registers/products/massprice.h"
#include "registers/products/tfrmcadastroprodutos.h"
#include "registers/products/tfrmcustos.h"
#include "registers/tfrmcadastrodefuncionarios.h"
#include "sales/entry/ordersave.h"
#include "sales/entry/employeesale.h"
#include "sales/entry/productsaleorder.h"
#include "sales/entry/tfrmvendadeprodutos.h"
#include "sales/entry/tfrmvendas.h"
#include "sales/entry/tfrmvendasnq.h"
#include "sales/loads/loads.h"
#include "sales/loads/tfrmcadlote.h"
#include "sales/releases/tfrmliberacoes.h"
#include "sales/returns/goodsreturn.h"
#include "services/quotes/tfrmorcamentonq.h"
#include "services/employeeorders/employeeorders.h"
#include "services/scheduling/tfrmagendamento.h"
#include "stock/extract/tfrmextratoprod.h"
#include "stock/inventory/inventorycounts.h"
#include "stock/inventory/tfrmgerainventario.h"
#include "stock/production/productionorders.h"
#include "stock/production/productionrules.h"
#include "stock/production/tfrmcadmateriaprima.h"
#include "stock/production/tfrmcadprodinacabado.h"
#include "stock/purchases/tfrmpedidocompra.h"
#include "stock/receipt/tfrmentradamercadorias.h"
#include "stock/receipt/tfrmentmercadoria.h"
#include "stock/withdrawals/withdrawal.h"

#include <QLineEdit>
#include <QAbstractButton>
#include <QPushButton>

#include <functional>
#include <type_traits>

using namespace Qt::StringLiterals;
using platform::Button;
using platform::Money;

namespace {

// The two clocks differ in day, month, year and time of day, so a stamp from the wrong one shows
// whichever part a column stores. Stamps are compared as text and to the second: 09:15:00 passes,
// 16:40:00 does not. Some rows below write 2027-01-01 out as a literal and have to move with this
// value.
const QDateTime kServer(QDate(2027, 1, 1), QTime(9, 15, 0));
const QDateTime kWorkstation(QDate(2026, 12, 29), QTime(16, 40, 0));

// The stamps the server's clock gives, as the database writes them.
const QStringList kServerStamps{u"2027-01-01"_s, u"09:15:00"_s, u"2027-01-01 09:15:00"_s};

// The day and time a history text quotes ("... dia 01/01/2027 às 09:15:00
// por ..."), as the database writes a date, '|' apart; "-" for each when the
// text quotes none.
QString quotedStamps(const QString &column)
{
    // Turns "dia 01/01/2027 às 09:15:00" into "2027-01-01|09:15:00". The "-" matters because
    // concat_ws skips nulls: with it a missing date or time stays in the list as a part that
    // matches no server stamp. nullif turns an empty match into the null that ifnull looks for.
    // arg() replaces just the numbered %1, so the %d, %m and %Y of the date formats stay as they
    // are.
    return u"concat_ws('|', ifnull(date_format(str_to_date(regexp_substr(%1, '[0-9]{2}/[0-9]{2}/[0-9]{4}'), "
           u"'%d/%m/%Y'), '%Y-%m-%d'), '-'), ifnull(nullif(regexp_substr(%1, '[0-9]{2}:[0-9]{2}:[0-9]{2}'), ''), "
           u"'-'))"_s.arg(column);
}

// A holder-log row's stamps: its date, its time and those its text quotes.
QString holderStamps()
{
    // A row gives four parts, so two rows give eight. The '|' separator between rows puts them in
    // the same flat list as the parts within a row.
    return u"(select group_concat(concat_ws('|', DtPorte, HrPorte, "_s + quotedStamps(u"Historico"_s)
        + u") separator '|') from portador)"_s;
}

using Operation = std::function<void()>;

// The shop the invoice builders issue for: next number 1500, customer 10 in
// the company's state, product 1 taxed with fiscal stock above its physical.
void invoicingShop()
{
    tests::truncate({u"nfsaidas"_s, u"nfsaidasitens"_s, u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s,
                     u"cadprod"_s, u"extratoitens"_s});
    // Leaves a single parameters row, number 1, whether or not it was there before. The update
    // that follows has no where clause and relies on that.
    tests::exec(u"delete from cadparametos where codempresa <> 1"_s);
    tests::exec(u"insert ignore into cadparametos (codempresa) values (1)"_s);
    tests::exec(u"update cadparametos set numnota = 1500, SeloFiscal = 700, serienf = '1', CodCliConsumidor = 1, "
                u"cfop_venda_dentro_estado = '5102', cfop_venda_fora_estado = '6102', pericms_interno = 17, "
                u"pericms_externo = 12, VendaCeara = 'S', EspecieNF = 'VOLUMES', ObsFixaNF = 'CONFERIDA', "
                u"CFOPNotaNegociarDentro = 5917, CFOPNotaNegociarFora = 6917, CFOPNFConsolidada = 5949, "
                u"IncluiEstoque = 'N', ControlaEstoque = 'S', CriticaDadosNFe = 'N'"_s);
    tests::exec(u"update cadempresa set uf = 'SP', regrecolhimento = '1', CRT = 3"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, uf, cpf, HabilitadoNF, endereco, numero, bairro, cep, "
                u"cidade, codmunicipio) values (10, 'JOSE DAS COUVES LTDA', 'SP', '', 'S', 'RUA DAS FLORES', '10', "
                u"'CENTRO', '01000-000', 'SAO PAULO', '3550308')"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, und, punit, pcusto, custocont, percdebicms, "
                u"percdebpiscofins, percofins, cst, peso, quota, qtestoque, revenda, Calcados, ProducPropria, "
                u"materiaprima) values (1, 'PARAFUSO', 'UN', 12, 4, 4.5, 17, 1.65, 7.6, '00', 0.5, 100, 80, 'S', "
                u"'N', 'N', 'N')"_s);
    CurrentUserCode = u"7"_s;
    CurrentLogin = u"MARIA"_s;
}

// A typed order of customer 10 with one line of product 1.
qint64 typedOrder()
{
    namespace typedorder = invoicing::typedorder;
    // Called from inside an operation, so the order's own dates are stamped under the shifted
    // clocks too. lastSale goes with the dtultvenda that the typed invoice's row reads back.
    const qint64 numped = typedorder::create(10);
    typedorder::addLine(numped, 10, {.codprod = 1, .qt = 3, .punit = Money(10), .vlliq = Money(30)},
                        {.lastSale = true});
    return numped;
}

// What an invoice and its order carry of when it was issued, and `more`
// read beside it.
QString invoiceStamps(const QString &more = {})
{
    // Gives five parts: the invoice's date and time, the two dates of its lines and the order's
    // emissaonf. What `more` selects is added to these, so a row's count is 5 plus its extras.
    // distinct folds lines of the same date into one part; two different dates would come out
    // joined by a comma and match no server stamp.
    return u"select concat_ws('|', dtemissao, hremissao, (select group_concat(distinct dtsaida) from nfsaidasitens), "
           u"(select group_concat(distinct dtemissao) from nfsaidasitens), "
           u"(select emissaonf from pedido where pedido.numped = nfsaidas.numped)"_s
        + (more.isEmpty() ? QString() : u", "_s + more) + u") from nfsaidas"_s;
}

// A production lot of 5 tables (order 100) and its production order.
void productionLot()
{
    productionfixture::seed(u"S"_s, u"S"_s);
    tests::truncate({u"cadlote"_s, u"pedido"_s, u"pedidoitens"_s, u"cados"_s, u"itensos"_s, u"itensosinacabado"_s,
                     u"extratomp"_s, u"movitens"_s});
    // The lot is dated 2026-12-28, a day neither clock shows, so a date copied from the lot cannot
    // pass for a stamp.
    tests::exec(u"insert into cadlote (codlote, lote, datalote) values (1, 'CARGA NORTE', '2026-12-28')"_s);
    tests::registered(tests::Register::Customer, {1});
    tests::exec(u"insert into pedido (numped, codcli, lote, vlliquido, Estatistica) values (100, 1, 1, 50, 'S')"_s);
    tests::exec(u"insert into pedidoitens (numped, codprod, qt, lote) values (100, 10, 5, 1)"_s);
}

// Order 600 of customer 20, R$ 100,00, at the cash desk; the customer has a
// credit of R$ 25,00 from before.
void cashDesk()
{
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s, u"cadprod"_s, u"cadmoeda"_s,
                     u"contasreceber"_s, u"contaspagar"_s, u"credcli"_s, u"pedidotroca"_s, u"pedidousadoitens"_s,
                     u"extratoitens"_s, u"cadformapag"_s, u"aprcred"_s, u"liberacoes"_s, u"portador"_s});
    // The consumer is customer 99 and the order belongs to customer 20, which keeps the two apart.
    // Account 31, named here for the reversal of credits, is registered further down.
    tests::exec(u"update cadparametos set moedadinheiro = 1, ContaEstornoCredito = 31, VerEstoque = 'S', "
                u"CodCliConsumidor = 99"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo, txadministrativa) values "
                u"(1, 'DINHEIRO', 'D', 0), (4, 'BORDERO', 'BD', 0)"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, limcred) values (20, 'CARLA DIAS', 1000), "
                u"(99, 'CONSUMIDOR', 0)"_s);
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, vlliquido, Estatistica, status, tipopedido) "
                u"values (600, 20, '2026-12-28', 100, 'S', 'V', 'V')"_s);
    // The credit is stored without a DtBaixaCredito, so the one read later was written by the
    // operation under test.
    tests::exec(u"insert into credcli (codcli, valor) values (20, 25)"_s);
    tests::registered(tests::Register::Account, {31});
    partsfixture::logIn(u"JOAO"_s, u"5"_s);
}

// The registers the settlement windows read: supplier 3, management account
// 4, the cash box 1 the user works on, the cash species 1; user 7 MARIA,
// employee 12.
void settlementShop()
{
    tests::truncate({u"cadfornec"_s, u"cadcontagerencial"_s, u"cadfunc"_s, u"contaspagar"_s, u"contasreceber"_s});
    tests::exec(u"insert into cadfornec (codfornec, fornecedor) values (3, 'ACME LTDA')"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (4, 'ALUGUEL')"_s);
    // Unlike the tables truncated above, cadbanco and cadmoeda keep their rows. The upsert
    // therefore brings row 1 to known values whether or not it already exists.
    tests::exec(u"insert into cadbanco (codbanco, banco, caixa) values (1, 'CAIXA', 'S') on duplicate key update banco = values(banco), caixa = values(caixa)"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo) values (1, 'DINHEIRO', 'D') on duplicate key update moeda = values(moeda), tipo = values(tipo)"_s);
    tests::registered(tests::Register::Employee, {12});
    tests::registered(tests::Register::Account, {40});
    // The login lives in globals that outlast the operation; cleanup() calls ClearLoginContext
    // after each data row.
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentEmployeeCode = u"12"_s;
    CurrentCashAccount = u"1"_s;
}

// A button clicked as the clerk does ("Novo"), its questions and warnings
// answered with their safe button.
void clickSafely(QAbstractButton *button)
{
    // Leniency covers the click alone, so boxes raised elsewhere still need their answers queued.
    // The final take() empties the record, and a later count of boxes does not include these.
    tests::dialogs().setLenient(true);
    button->click();
    tests::dialogs().setLenient(false);
    tests::dialogs().take();
}

// A window's "Novo", in a shop `shop` sets up with `table` emptied: the row
// it stores at once.
template <class Window> Operation openedBy(void (*shop)(), const QString &table)
{
    // The lambda runs after the _data function has returned, so it holds the function pointer and
    // the table name by value. The table is emptied after `shop` has run, which also removes rows
    // that `shop` put there, and the stamps query then sees just the row "Novo" stored. Window
    // needs a member called btnNovo; a window whose button has another name gets its row written
    // out in full. A null `shop` means no setup.
    return Operation([shop, table] {
        if (shop)
            shop();
        tests::truncate({table});
        Window w;
        clickSafely(w.btnNovo);
    });
}

// A field of a row still to be posted, written as the database writes it.
QString pending(const platform::Query *row, const char *field)
{
    // The formats are those of kServerStamps, so a date gives 2027-01-01 and a time 09:15:00. A
    // field nobody filled in gives an empty text, which is not in that list and so fails the check
    // instead of dropping out of it.
    const QVariant value = row->FieldByName(QString::fromLatin1(field)).value();
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return value.toTime().toString(u"HH:mm:ss"_s);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    default:
        return value.toString();
    }
}

// What billing and the split stamp on the order, its titles and the
// payables of what they netted.
const QString kBillingStamps =
    u"select concat_ws('|', (select dtfatura from pedido where numped = 600), "
    u"(select group_concat(concat_ws('|', dtfaturamento, if(parcela = 0, null, dtvencimento), cxencerrado, "
    u"dtquitacao) separator '|') from contasreceber), "
    u"(select group_concat(concat_ws('|', dtlancamento, dtvencimento, dtpagamento) separator '|') "
    u"from contaspagar), (select group_concat(DtBaixaCredito) from credcli))"_s;

// A closing of the cash day: a cash title and a cheque billed today by the
// server's clock and a withdrawal of the day, the cheques settled at the
// closing.
void cashDayToClose()
{
    // The registers come first because the titles below refer to them.
    cashfixture::registers();
    tests::truncate({u"portador"_s, u"CadSangria"_s, u"CadAbastecimento"_s});
    tests::exec(u"update cadparametos set contavendamerc = 40, BaixaCHEncerramento = 'S'"_s);
    tests::registered(tests::Register::Account, {40});
    // Both titles carry the server's day as dtfaturamento, which makes them part of the day being
    // closed. The cheque's due date, 2027-02-01, is no server stamp, and the query of this case
    // does not read it.
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, moeda, vlliq, parcela, dtvencimento, "
                u"dtfaturamento, acertado) values (1, 500, 10, 1, 40, '1', '2027-01-01', '2027-01-01', 'S'), "
                u"(2, 500, 10, 2, 60, '2', '2027-02-01', '2027-01-01', 'S')"_s);
    // Taken at 09:00, a quarter of an hour before the server's clock stands, so it lies in the
    // past of the day being closed.
    tests::exec(u"insert into CadSangria (Valor, DtSangria, HrSangria) values (20, '2027-01-01', '09:00:00')"_s);
    partsfixture::logIn(u"JOAO"_s, u"5"_s, u"3"_s);
}

} // namespace

using Proposal = std::function<QStringList()>;

// The test tables keep these functions in typed columns, and addColumn and QFETCH find a column's
// type through its metatype.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Proposal)

class TestCarimbos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds its slots by name. A slot ending in _data fills the table for the one it is
    // named after, which then runs once per row, with cleanup() after each run.
    void cleanup();
    void carimbosDoServidor_data();
    void carimbosDoServidor();
    void carimbosDasJanelas_data();
    void carimbosDasJanelas();
    void pedidoDeFuncionarioCanceladoNoDia_data();
    void pedidoDeFuncionarioCanceladoNoDia();
    void permanenciaNaProducao();
    void anoCorrenteDoRecalculoFiscal();
};

void TestCarimbos::cleanup()
{
    // This slot takes the place of the base class's cleanup, so it has to call that one itself. It
    // does so last, after the login and the service order fixture have been reset.
    ClearLoginContext();
    serviceorderfixture::clear();
    tests::TestCase::cleanup();
}

void TestCarimbos::carimbosDoServidor_data()
{
    // Each row holds an operation to run under the shifted clocks, a query for what it stamped and
    // the number of stamps expected. The count is needed because concat_ws leaves nulls out: a
    // column that was not written would otherwise go unnoticed. A new row's count is the number of
    // single values its query yields, not the number of columns or rows.
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("stamps"); // what the operation stamped, as a query gives it, '|' apart
    QTest::addColumn<int>("count");

    QTest::newRow("extrato do estoque de um pedido")
        << Operation([] {
               // The query joins movements with a comma, not with '|'. One movement gives
               // "2027-01-01|09:15:00", two parts; a second would give a middle part
               // "09:15:00,2027-01-01" that matches nothing, so the row also holds the operation
               // to a single movement.
               stockfixture::seed();
               tests::exec(u"insert into pedido (numped, codcli) values (500, 20)"_s);
               tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt) values (500, 20, 1, 2)"_s);
               // The lines are moved inside a transaction opened here, and it is committed before
               // the stamps are read.
               platform::Transaction transaction;
               stock::moveOrderLines(500, stock::PutOnOrder);
               transaction.commit();
           })
        << u"select group_concat(concat_ws('|', dtmov, hora)) from extratoitens"_s << 2;

    QTest::newRow("entrada de mercadoria salva com o estoque")
        << Operation([] {
               receiptfixture::seed();
               TfrmEntMercadoria w;
               receiptfixture::typeHeader(w);
               // Setting the index is followed by an emitted itemClicked, so that whatever the
               // window does on the clerk's own choice runs as well. edtCodProdExit is called for
               // the same reason, since focus does not move between the fields here.
               w.rgTipo->setItemIndex(2); // "AB": both stock figures
               Q_EMIT w.rgTipo->itemClicked(2);
               w.edtCodProd->setText(u"1"_s);
               w.edtCodProdExit();
               w.edtQt->setText(u"4"_s);
               w.edtPrUnit->setText(u"7"_s);
               w.edtIcms->setText(u"0"_s);
               w.edtIpi->setText(u"0"_s);
               w.btnAdicionaItem->click();
               // Answers are queued in the order the boxes come up: two questions, then a message.
               // The size check after the save proves that three boxes appeared. The seven stamps
               // are one from the item, three from the receipt, one from the product and two from
               // the stock movement.
               tests::dialogs().answer(Button::Yes);
               tests::dialogs().answer(Button::Yes);
               tests::dialogs().answer(Button::Ok);
               w.btnSalvar->click();
               QCOMPARE(tests::dialogs().take().size(), 3);
           })
        << u"select concat_ws('|', (select group_concat(dtentrada) from nfentradasitens), "
           u"(select concat_ws('|', dtentrada, DtEntradaEstado, dtatualizacao) from nfentradas), "
           u"(select dtultcompra from cadprod where codprod = 1), "
           u"(select group_concat(concat_ws('|', dtmov, hora)) from extratoitens))"_s
        << 7;

    QTest::newRow("retirada do almoxarifado")
        << Operation([] {
               stockfixture::seed();
               // The stock is set to 100 beforehand so that the withdrawal of 2 is covered. Its
               // movement is read from extratomp, not from extratoitens as for an order's lines.
               stockfixture::setStock(3, 100, 100);
               QCOMPARE(withdrawals::withdraw({.codprod = 3, .qt = Money(2), .qtTyped = u"2"_s}),
                        withdrawals::Outcome::Done);
           })
        << u"select group_concat(concat_ws('|', dtmov, hrmov)) from extratomp"_s << 2;

    QTest::newRow("ordem de produção gerada, iniciada e finalizada")
        << Operation([] {
               productionLot();
               // The three steps depend on each other: the order's number comes from the first,
               // and it has to be started before it is finished. Six stamps come from the
               // production order itself, two from extratomp and two from movitens. A movement
               // without a date reads as 'nenhuma', which fails the comparison, where a null would
               // just have been skipped.
               const qint64 codos = production::generateOrder(1, false).codos;
               QCOMPARE(production::startOrder(codos), production::Step::Done);
               QCOMPARE(production::finishOrder(codos), production::Step::Done);
           })
        << u"select concat_ws('|', data, hora, dtinicio, horainicio, dtfim, horafim, "
           u"(select group_concat(distinct concat_ws('|', ifnull(dtmov, 'nenhuma'), hrmov)) from extratomp), "
           u"(select group_concat(distinct concat_ws('|', dtmov, hrmov)) from movitens)) from cados"_s
        << 10;

    QTest::newRow("nota fiscal gerada do pedido")
        << Operation([] {
               invoicingShop();
               // The order is dated 2026-12-20, a day of neither clock, so an invoice that took
               // its date from the order would be caught.
               tests::exec(u"insert into pedido (numped, codcli, dtpedido, dtfatura, Estatistica, desistiu) "
                           u"values (900, 10, '2026-12-20', '2026-12-20', 'S', 'N')"_s);
               tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt, punit) values (900, 10, 1, 3, 10)"_s);
               invoicing::fromorder::generate(900, true);
           })
        << invoiceStamps() << 5;

    QTest::newRow("nota fiscal digitada")
        << Operation([] {
               // Nine stamps: the invoice's five, then the line's dtpedido, the product's last
               // sale and the order's dtpedido and dtfatura.
               invoicingShop();
               invoicing::typed::build(typedOrder(), 10, invoicing::typed::Venda, {});
           })
        << invoiceStamps(u"(select group_concat(dtpedido) from pedidoitens), "
                         u"(select dtultvenda from cadprod where codprod = 1), "
                         u"(select concat_ws('|', dtpedido, dtfatura) from pedido)"_s)
        << 9;

    QTest::newRow("nota a negociar")
        << Operation([] {
               // Six stamps: the invoice's five and the dtpedido of the order's line.
               invoicingShop();
               invoicing::negotiated::build({.numped = typedOrder(), .codcli = 10});
           })
        << invoiceStamps(u"(select group_concat(dtpedido) from pedidoitens)"_s) << 6;

    // The order, its pending title, the title of the credit it used and that
    // credit's reversal, all of the one day.
    QTest::newRow("faturamento no caixa com crédito do cliente")
        << Operation([] {
               // Ten stamps: one from the order, five from the titles, three from the payable and
               // one from the credit. The query turns the due date of the title with parcela 0
               // into a null, which concat_ws skips, so that date is neither counted nor compared.
               cashDesk();
               QCOMPARE(finance::cashdesk::billOrder(600), finance::cashdesk::BillingOutcome::Billed);
           })
        << kBillingStamps << 10;

    QTest::newRow("crédito do que o parcelamento passou do pedido")
        << Operation([] {
               cashDesk();
               // The credit seeded by cashDesk is removed so that the one read afterwards can only
               // be the credit of the excess: 110 parted against an order of 100 leaves 10.
               tests::exec(u"delete from credcli"_s);
               QCOMPARE(finance::cashdesk::billOrder(600), finance::cashdesk::BillingOutcome::Billed);
               partsfixture::part(600, 1, "2026-12-29", "110");
               // Billing leaves a pending title with parcela 0, and the split has to be told its
               // key. The dates of the titles are joined by commas in the query, so the expected
               // four parts also mean that a single dated title is left once the split is written.
               const qint64 pending =
                   tests::scalar(u"select codrec from contasreceber where numped = 600 and parcela = 0"_s).toLongLong();
               QCOMPARE(finance::cashdesk::writeSplit({.numped = 600, .codcli = 20, .codrec = pending,
                                                       .value = Money(100)})
                            .outcome,
                        finance::cashdesk::SplitOutcome::Written);
           })
        << u"select concat_ws('|', (select concat_ws('|', dtlancamento, hrlancamento) from credcli), "
           u"(select dtfatura from pedido), (select group_concat(dtfaturamento) from contasreceber))"_s
        << 4;

    QTest::newRow("orçamento com uma linha, salvo")
        << Operation([] {
               quotefixture::seed();
               TfrmOrcamentoNQ w;
               quotefixture::newQuote(w, u"1"_s);
               quotefixture::insertLine(w, u"AN0001"_s, u"2"_s);
               // Saving may ask the clerk something, and what it asks is not the matter here.
               // Leniency is turned on after the line is in, so the quote and its line are still
               // entered under the strict rule.
               tests::dialogs().setLenient(true);
               quotefixture::save(w);
               tests::dialogs().setLenient(false);
               tests::dialogs().take();
           })
        << u"select concat_ws('|', dtpedido, HrPedido, (select group_concat(dtpedido) from pedidoitens), "
           u"(select dtultvenda from cadprod where codprod = 1), "
           u"(select dtultvisita from cadcliente where codcli = 1)) from pedido"_s
        << 5;

    QTest::newRow("linha de ordem de serviço")
        << Operation([] {
               serviceorderfixture::seed();
               TfrmServicosNQ w;
               // The window's dialogs are dropped without being checked; what counts is that the
               // order's date and time and the line's date are stored, three stamps in all.
               serviceorderfixture::newOrder(w, u"10"_s);
               serviceorderfixture::insertLine(w, u"SE0001"_s, u"1,5"_s);
               tests::dialogs().take();
           })
        << u"select concat_ws('|', dtpedido, HrPedido, (select group_concat(dtpedido) from pedidoitens)) "
           u"from pedido"_s
        << 3;

    QTest::newRow("linha de venda de produtos")
        << Operation([] {
               stockfixture::seed();
               // The order is inserted without a date, so the line's dtpedido cannot have been
               // copied from it.
               tests::exec(u"insert into pedido (numped, codcli) values (500, 20)"_s);
               productsale::insertLine({.numped = 500, .codcli = 20, .codprod = 1, .price = Money(4),
                                        .quantity = Money(1), .total = Money(4)});
           })
        << u"select group_concat(dtpedido) from pedidoitens"_s << 1;

    QTest::newRow("última venda do produto e visita do cliente")
        << Operation([] {
               stockfixture::seed();
               ordersave::stampSaleDate(500, 1);
               ordersave::stampVisit(500, 20);
           })
        << u"select concat_ws('|', (select dtultvenda from cadprod where codprod = 1), "
           u"(select dtultvisita from cadcliente where codcli = 20))"_s
        << 2;

    QTest::newRow("produto posto no carregamento")
        << Operation([] {
               stockfixture::seed();
               tests::truncate({u"loteitens"_s, u"cadlote"_s});
               // The load is put in by hand without dates; the two stamps read back belong to the
               // item that loadProduct adds.
               tests::exec(u"insert into cadlote (codlote, lote, codos) values (1, 'VIAGEM', 0)"_s);
               QVERIFY(loads::loadProduct(1, 1, 2, Money(4)) == loads::Loading::Loaded);
           })
        << u"select concat_ws('|', Data, Hora) from loteitens"_s << 2;

    QTest::newRow("histórico da modificação de preços em massa")
        << Operation([] {
               // The log is emptied first, so the row read back is the one this change wrote. The
               // change goes through the default connection, whose server clock is the one moved.
               tests::truncate({u"cadprod"_s, u"LogPrecos"_s});
               tests::exec(u"insert into cadprod (codprod, Referencia, descricao, pcompra, punit, pcusto) "
                           u"values (1, 'AC0001', 'ARGOLA', 10, 30, 20)"_s);
               massprice::Change change;
               change.percent = 10;
               massprice::apply(*platform::Connection::defaultConnection(), change, {});
           })
        << u"select concat_ws('|', DtPreco, HrPreco) from LogPrecos"_s << 2;

    QTest::newRow("nota fiscal cancelada")
        << Operation([] {
               invoicingShop();
               tests::exec(u"insert into pedido (numped, codcli, dtpedido, dtfatura, Estatistica, desistiu) "
                           u"values (900, 10, '2026-12-20', '2026-12-20', 'S', 'N')"_s);
               tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt, punit) values (900, 10, 1, 3, 10)"_s);
               // An invoice has to be issued before it can be cancelled. Its key is given on
               // insert, so it is read back from the table, which invoicingShop emptied and which
               // now holds that one invoice.
               invoicing::fromorder::generate(900, true);
               QCOMPARE(invoicing::cancellation::cancel(tests::scalar(u"select numtranssaida from nfsaidas"_s)
                                                            .toLongLong()),
                        invoicing::cancellation::Outcome::Cancelled);
           })
        << u"select concat_ws('|', dtemissao, dtcancel) from nfsaidas"_s << 2;

    QTest::newRow("nota da série D aberta")
        << Operation([] {
               invoicingShop();
               invoicing::seried::create(invoicing::seried::kSerieCupom);
           })
        << u"select group_concat(dtemissao) from nfsaidas"_s << 1;

    QTest::newRow("estorno do crédito do cliente")
        << Operation([] {
               cashDesk();
               // The credit is handed over as a row read by its key, taken from the table because
               // the database numbers it. Four stamps follow: the credit's DtBaixaCredito and the
               // three dates of the payable that reverses it.
               QCOMPARE(finance::credit::reverseCredit(platform::sql::RowAsRead::byKey(u"credcli"_s, u"CodCred"_s, tests::scalar(u"select CodCred from credcli"_s).toLongLong())),
                        finance::credit::Reversal::Done);
           })
        << u"select concat_ws('|', (select DtBaixaCredito from credcli), "
           u"(select concat_ws('|', dtlancamento, dtvencimento, dtpagamento) from contaspagar))"_s
        << 4;

    QTest::newRow("cheque devolvido ao cliente")
        << Operation([] {
               chequefixture::seed();
               tests::truncate({u"cadmoeda"_s});
               tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo) values (1, 'DINHEIRO', 'D'), "
                           u"(2, 'CHEQUE', 'CH')"_s);
               chequefixture::cheque(11, 2, 2, "2027-01-20", "90", "000202", u"CP"_s);
               // The log is opened before the cheque moves and is passed on by reference. open()
               // may give nothing, so the result is checked before it is dereferenced.
               const std::optional<finance::HolderLog> log = finance::HolderLog::open(nullptr);
               QVERIFY(log);
               // No value is the good outcome here. The seven stamps are the title's settlement,
               // four from the holder log and two from extratocheque.
               QCOMPARE(finance::credit::returnChequeToCustomer({.codrec = 11, .codcli = 3, .history = u"EM MAOS"_s},
                                                                *log),
                        std::nullopt);
           })
        << u"select concat_ws('|', (select dtquitacao from contasreceber), "_s + holderStamps()
               + u", (select concat_ws('|', data, hora) from extratocheque))"_s
        << 7;

    QTest::newRow("encerramento do caixa")
        << Operation([] {
               cashDayToClose();
               const std::optional<finance::HolderLog> log = finance::HolderLog::open(nullptr);
               QVERIFY(log);
               // Two is the result expected of the closing. The thirteen stamps are two for each
               // of the two titles, one for the withdrawal and four for each of two holder-log
               // rows: 4 + 1 + 8.
               QCOMPARE(finance::cashdesk::closeCashDay(*log), 2);
           })
        << u"select concat_ws('|', (select group_concat(concat_ws('|', cxencerrado, dtquitacao) separator '|') "
           u"from contasreceber), (select DtEncerramentoCaixa from CadSangria), "_s + holderStamps() + u")"_s
        << 13;

    // Both kinds of batch go through the same openBatch and differ by the table and column names
    // held in the kind, from which the query is also built. The table's name in the title keeps
    // the two rows apart. The lambda holds the pointer, not the loop variable, so it still points
    // at the right kind when the row runs.
    for (const finance::cheques::BatchKind *kind : {&finance::cheques::Custody, &finance::cheques::Deposit}) {
        QTest::addRow("lote de cheques aberto (%s)", qPrintable(kind->table))
            << Operation([kind] {
                   chequefixture::seed();
                   finance::cheques::openBatch(*kind);
               })
            << u"select concat_ws('|', %2, DtReal, %3) from %1"_s.arg(kind->table, kind->dateColumn, kind->timeColumn)
            << 3;
    }

    QTest::newRow("depósito em dinheiro aberto")
        << Operation([] {
               tests::truncate({u"depositodinheiro"_s});
               TfrmDepositoDinheiro w;
               w.btnNovo->click();
               // The deposit's day the clerk may change starts as the day stored.
               QCOMPARE(w.edtDtDeposito->text(), u"01/01/2027"_s);
           })
        << u"select concat_ws('|', DtDeposito, DtReal, HrDeposito) from depositodinheiro"_s << 3;

    QTest::newRow("pedido aberto na venda de produtos")
        << openedBy<TfrmVendaDeProdutos>(stockfixture::seed, u"pedido"_s)
        << u"select group_concat(dtpedido) from pedido"_s << 1;

    QTest::newRow("pedido aberto na digitação de pedidos")
        << Operation([] {
               stockfixture::seed();
               tests::truncate({u"pedido"_s});
               TfrmVendasNQ w;
               // This window's button is called sbNovo, so openedBy cannot be used. The edit is
               // compared as well, because the day shown to the clerk has to be the day stored.
               clickSafely(w.sbNovo);
               QCOMPARE(w.edtData->text(), u"01/01/2027"_s);
           })
        << u"select group_concat(concat_ws('|', dtpedido, HrPedido)) from pedido"_s << 2;

    QTest::newRow("venda de balcão aberta") << openedBy<TfrmVendas>(stockfixture::seed, u"pedido"_s)
        << u"select group_concat(dtpedido) from pedido"_s << 1;

    QTest::newRow("venda a funcionário aberta")
        << Operation([] {
               stockfixture::seed();
               tests::truncate({u"pedido"_s});
               employeesale::openOrder();
           })
        << u"select group_concat(dtpedido) from pedido"_s << 1;

    // openedBy takes a plain function pointer; a lambda that captures nothing converts to one.
    QTest::newRow("entrada de mercadoria aberta na janela antiga")
        << openedBy<TfrmEntradaMercadorias>([] { receiptfixture::seed(); }, u"nfentradas"_s)
        << u"select group_concat(dtentrada) from nfentradas"_s << 1;

    // The third stamp is the expected receipt date, which also starts as the server's day.
    QTest::newRow("pedido de compra aberto")
        << openedBy<TfrmPedidoCompra>([] { receiptfixture::seed(); }, u"pedidocompra"_s)
        << u"select concat_ws('|', DtPedido, HrPedido, dtPrevRec) from pedidocompra"_s << 3;

    QTest::newRow("nota de serviço aberta") << openedBy<TfrmGeradorNFServico>(nullptr, u"nfsaidas"_s)
        << u"select concat_ws('|', dtemissao, hremissao) from nfsaidas"_s << 2;

    QTest::newRow("layout de nota novo")
        << Operation([] {
               tests::truncate({u"cadlayoutnf"_s});
               TfrmLayoutNF w;
               tests::dialogs().answer(Button::Yes);
               w.btnNovo->click();
               // The date and time of a new layout are found in its description, hence
               // quotedStamps; the filter on 'NOVO %' picks out the layout just made.
               tests::dialogs().take();
           })
        << u"select "_s + quotedStamps(u"Descricao"_s) + u" from cadlayoutnf where Descricao like 'NOVO %'"_s << 2;

    QTest::newRow("recibo aberto") << openedBy<TfrmRecibo>(nullptr, u"recibo"_s)
        << u"select group_concat(dtrecibo) from recibo"_s << 1;

    QTest::newRow("recibos de serviço quitado e cancelado")
        << Operation([] {
               tests::truncate({u"recibo"_s, u"contasreceber"_s});
               tests::registered(tests::Register::Customer, {10});
               tests::registered(tests::Register::Account, {1});
               // Receipt 1 is settled and receipt 2 cancelled. The query takes dtquitacao, or
               // DtCancel where that is null, so each receipt gives one stamp, and the title of
               // the settlement gives the third. Both receipts are dated 2026-12-28 so that their
               // own date cannot pass for a stamp.
               tests::exec(u"insert into recibo (codrecibo, codcliente, dtrecibo, desconto) values "
                           u"(1, 10, '2026-12-28', 0), (2, 10, '2026-12-28', 0)"_s);
               finance::settleServiceReceipt(platform::sql::RowAsRead::byKey(u"recibo"_s, u"codrecibo"_s, 1),
                                             platform::Money(), nullptr);
               finance::cancelServiceReceipt(2, nullptr);
           })
        << u"select concat_ws('|', (select group_concat(ifnull(dtquitacao, DtCancel) separator '|') from recibo), "
           u"(select dtquitacao from contasreceber))"_s
        << 3;

    QTest::newRow("contagem de estoque gerada e aplicada")
        << Operation([] {
               stockfixture::seed();
               tests::truncate({u"cadinventario"_s, u"itensinventario"_s});
               TfrmGeraInventario w;
               tests::dialogs().answer(Button::Ok);
               w.btnNovo->click();
               tests::dialogs().take();
               // The window numbers the count, so its key is read back as the highest one in a
               // table emptied above. The count is dated on opening, its line when added, and the
               // count again when applied; the movement that applying it writes gives the last two
               // of the five stamps.
               const qint64 count = tests::scalar(u"select max(codinvent) from cadinventario"_s).toLongLong();
               inventory::addLine(inventory::physicalCounts(), count, 1, 99, 7);
               QCOMPARE(inventory::applyPhysical(count, false), inventory::Applied::Applied);
           })
        << u"select concat_ws('|', dtinvent, dtatualiza, (select group_concat(dtcont) from itensinventario), "
           u"(select group_concat(concat_ws('|', dtmov, hora)) from extratoitens)) from cadinventario"_s
        << 5;

    QTest::newRow("folha de produção aberta")
        << Operation([] {
               tests::truncate({u"producao"_s});
               production::openSheet();
           })
        << u"select group_concat(dtproducao) from producao"_s << 1;

    QTest::newRow("livro de inventário de um dia recalculado")
        << Operation([] {
               stockfixture::seed();
               tests::truncate({u"estoque"_s, u"estoquedias"_s});
               // Only the hour is compared, because the day of the book is the one asked for,
               // 2026-12-31, and not a reading of a clock.
               inventorybook::recalculate(QDate(2026, 12, 31));
           })
        << u"select group_concat(distinct hora) from estoque"_s << 1;

    QTest::newRow("estoque do dia")
        << Operation([] {
               stockfixture::seed();
               tests::truncate({u"estoque"_s, u"estoquedias"_s});
               // Here the day as well as the hour comes from the clock. distinct folds the
               // products' rows into one value, and two different ones would come out joined by a
               // comma and fail.
               QCOMPARE(shell::takeStockSnapshot(tests::TestDatabase::connection(), u"1"_s, u"JOAO"_s),
                        shell::SnapshotOutcome::Taken);
           })
        << u"select concat_ws('|', (select group_concat(distinct dtestoque) from estoque), "
           u"(select group_concat(distinct hora) from estoque))"_s
        << 2;

    QTest::newRow("troca de mercadoria aberta")
        << Operation([] {
               tests::truncate({u"troca"_s});
               goodsreturn::open();
           })
        << u"select concat_ws('|', DtTroca, HrTroca) from troca"_s << 2;

    // The settlement and receipt windows: the day a title, a voucher or a
    // cheque is settled on is the server's. Mutant to plant: the settlement
    // date of a payable taken from the workstation's day
    // (finance/payables/tfrmbaixadetituloapagar.cpp, dtpagamento from
    // platform::Clock::today()); the same for each window below.
    QTest::newRow("baixa de conta a pagar")
        << Operation([] {
               settlementShop();
               tests::exec(u"insert into contaspagar (coddebito, codfornec, codconta, dtlancamento, dtvencimento, "
                           u"valor, vljuros, vldesconto, historico) values "
                           u"(1, 3, 4, '2026-12-01', '2026-12-20', 100, 0, 0, 'NOTA 1')"_s);
               TfrmBaixaDeTituloAPagar w;
               w.show();
               w.PageControl1->setCurrentWidget(w.tsListagem);
               w.btnMostrarTodos->click();
               // The settlement works on the row that is current in the open debts, so it is
               // located before the double click that opens it.
               QVERIFY(w.qryDebitosEmAberto->Locate(u"coddebito"_s, 1));
               Q_EMIT w.DBGrid1->rowDoubleClicked();
               w.btnQuitar->click();
               QVERIFY(chooseItem(w.lkMoeda, u"DINHEIRO"_s));
               tests::dialogs().answer(Button::Yes);
               tests::dialogs().answer(Button::Ok);
               w.btnSalvar->click();
               // value(1) is the second box, the message after the question; if it did not come up
               // the result is an empty text and the comparison fails without reading past the
               // list. The query asks for quitado = 'S' too, so a payable left open gives no stamp
               // at all.
               QCOMPARE(tests::dialogs().takeTexts().value(1), u"Baixa concluída com sucesso."_s);
           })
        << u"select dtpagamento from contaspagar where coddebito = 1 and quitado = 'S'"_s << 1;
    QTest::newRow("quitação de vale")
        << Operation([] {
               settlementShop();
               tests::truncate({u"vale"_s});
               tests::exec(u"update cadfunc set nome = 'ANA SOUZA' where codfunc = 12"_s);
               tests::exec(u"update cadparametos set moedadinheiro = 1, contavale = 9"_s);
               tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (9, 'VALES') on duplicate key update descricao = values(descricao)"_s);
               // The voucher falls due on 2027-01-05, after the server's day. The title made by
               // the settlement is expected to fall due on 2027-01-01, so a due date copied from
               // the voucher would fail.
               tests::exec(u"insert into vale (codvale, codfunc, dtvale, dtvenc, valor, historico, codconta, "
                           u"quitado) values (1, 12, '2026-12-10', '2027-01-05', 150, 'ADIANTAMENTO', 9, 'N')"_s);
               TfrmBaixaVales w;
               w.show();
               tests::dialogs().answer(Button::Yes);
               tests::dialogs().answer(Button::Ok);
               w.btnQuitar->click();
               QCOMPARE(tests::dialogs().takeTexts().value(1), u"Vale quitado com sucesso."_s);
           })
        << u"select concat_ws('|', (select dtpagamento from vale where codvale = 1), "
           u"(select concat_ws('|', dtfaturamento, dtvencimento, dtquitacao) from contasreceber))"_s
        << 4;
    QTest::newRow("custódia que baixa os cheques")
        << Operation([] {
               chequefixture::seed();
               // The cheque falls due on 2027-02-10, which differs from the day it is settled on.
               // Eight stamps are expected: three from the custody, one from the title and four
               // from the holder log.
               chequefixture::cheque(10, 1, 1, "2027-02-10", "150", "000101", u"CP"_s);
               TfrmCustodia w;
               w.show();
               chequefixture::fillBatch(w, u"341"_s, {10});
               tests::dialogs().answer(Button::Yes);
               w.btnSalvar->click();
               QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja salvar esta custódia?"_s});
           })
        << u"select concat_ws('|', (select concat_ws('|', DtCustodia, DtReal, HrCustodia) from custodia), "
           u"(select dtquitacao from contasreceber where codrec = 10), "_s + holderStamps() + u")"_s
        << 8;
    QTest::newRow("conciliação de cheque")
        << Operation([] {
               chequefixture::seed();
               chequefixture::cheque(10, 1, 1, "2027-02-10", "150", "000101", u"CDP"_s);
               TfrmConciliacaoCH w;
               w.show();
               // The double click carries no row of its own; it acts on the one that is current in
               // qryCheques.
               QVERIFY(w.qryCheques->Locate(u"codrec"_s, 10));
               tests::dialogs().answer(Button::Yes);
               Q_EMIT w.DBGrid1->rowDoubleClicked();
               QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Conciliar este cheque?"_s});
           })
        << u"select concat_ws('|', (select dtquitacao from contasreceber where codrec = 10), "_s + holderStamps() +
               u")"_s
        << 5;
    QTest::newRow("recebimento de título no caixa")
        << Operation([] {
               settlementShop();
               tests::truncate({u"contasreceber"_s, u"cadcliente"_s, u"portador"_s});
               tests::exec(u"update cadparametos set moedadinheiro = 1, contavendamerc = 40, "
                           u"UsaControlCheques = 'N'"_s);
               tests::exec(u"insert into cadcliente (codcli, cliente) values (10, 'ANA')"_s);
               tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo) values (4, 'PROMISSORIA', 'PR') on duplicate key update moeda = values(moeda), tipo = values(tipo)"_s);
               // The title was billed on 2026-11-20 and fell due on 2026-12-20, so neither of its
               // own dates can be taken for the day it is received.
               tests::exec(u"insert into contasreceber (codrec, numped, codcli, moeda, vlliq, parcela, dtvencimento, "
                           u"dtfaturamento, acertado, codconta) values "
                           u"(1, 500, 10, 4, 100, '1', '2026-12-20', '2026-11-20', 'S', 4)"_s);
               TfrmRecebimentoCaixa w;
               w.show();
               QVERIFY(w.qryReceber->Locate(u"codrec"_s, 1));
               tests::dialogs().answer(Button::Yes);
               tests::dialogs().answer(Button::Ok);
               w.btnBaixar->click();
               QCOMPARE(tests::dialogs().takeTexts().value(1), u"Título baixado com sucesso."_s);
           })
        << u"select concat_ws('|', (select dtquitacao from contasreceber where codrec = 1), "_s + holderStamps() +
               u")"_s
        << 5;
    QTest::newRow("mercadoria avariada retirada")
        << Operation([] {
               stockfixture::seed();
               stockfixture::setStock(3, 100, 100);
               tests::truncate({u"contaspagar"_s, u"contasreceber"_s});
               // The same codes are handed to withdraw below as its second argument: company
               // customer 77, cash species 1 and account 31. A change to one set has to be made in
               // the other.
               tests::exec(u"update cadparametos set codcli_empresa = 77, moedadinheiro = 1, ContaAvaria = 31"_s);
               tests::registered(tests::Register::Customer, {77});
               tests::registered(tests::Register::Account, {31});
               tests::registered(tests::Register::CashBox, {1});
               CurrentCashAccount = u"1"_s;
               tests::exec(u"update cadprod set pcusto = 4 where codprod = 3"_s);
               // A damaged withdrawal leaves more behind than the plain one above: a payable with
               // three stamps, a receivable with four and the movement with two, nine in all.
               QCOMPARE(withdrawals::withdraw({.codprod = 3, .qt = Money(2), .qtTyped = u"2"_s, .damaged = true,
                                               .remark = u"QUEBRADO"_s},
                                              {.codcliEmpresa = 77, .moedaDinheiro = 1, .contaAvaria = 31,
                                               .contaVendas = 31}),
                        withdrawals::Outcome::Done);
           })
        << u"select concat_ws('|', (select concat_ws('|', dtlancamento, dtvencimento, dtpagamento) from contaspagar), "
           u"(select concat_ws('|', dtfaturamento, dtquitacao, dtvencimento, cxencerrado) from contasreceber), "
           u"(select concat_ws('|', dtmov, hrmov) from extratomp))"_s
        << 9;
}

void TestCarimbos::carimbosDoServidor()
{
    QFETCH(Operation, operation);
    QFETCH(QString, stamps);
    QFETCH(int, count);
    {
        // The clocks are shifted for the operation alone and go back at the end of this block,
        // before the stamps are read. Rows already stored keep what was written, so the comparison
        // does not depend on the clocks any more.
        const platform::FixedClock workstation(kWorkstation);
        const tests::ServerClock server(kServer);
        operation();
        // A QCOMPARE that fails inside the operation returns from the lambda, not from this test.
        // Without this check the test would go on to compare stamps of an operation that stopped
        // halfway.
        if (QTest::currentTestFailed())
            return;
    }
    // A result such as "2027-01-01|09:15:00" splits into two parts. Empty parts are dropped, which
    // is why the count is compared before the values: a missing stamp fails there, a wrong one
    // such as 2026-12-29 in the loop.
    const QStringList written = tests::scalar(stamps).toString().split(u'|', Qt::SkipEmptyParts);
    QCOMPARE(written.size(), count);
    for (const QString &stamp : std::as_const(written))
        QVERIFY2(kServerStamps.contains(stamp), qPrintable(u"carimbo do relógio da estação: "_s + stamp));
}

// A window's new row, before the clerk saves it: the dates the program fills
// in by itself are the server's, and so is the day a date the clerk may change
// starts with when the row's own stamps are of that day.
void TestCarimbos::carimbosDasJanelas_data()
{
    // These rows are read from the window's dataset before anything is posted, so the proposal
    // returns texts instead of naming a query. Nothing is counted, because an unfilled field stays
    // in the list as an empty text.
    QTest::addColumn<Proposal>("proposal");

    // The fields of the row "Novo" began, as the row holds them.
    const auto fields = [](const platform::Query *row, std::initializer_list<const char *> names) {
        QStringList stamps;
        for (const char *name : names)
            stamps << pending(row, name);
        return stamps;
    };
    // A register window (RegisterWindow): its table's row.
    const auto registerRow = []<class Window>(std::type_identity<Window>, std::initializer_list<const char *> names) {
        // The names are copied because the array behind an initializer list is gone before the row
        // runs; the texts they point to are literals and last. The type_identity argument carries
        // no data, it just lets the lambda deduce which window to build. The fields are turned
        // into text while the window, and with it the row, still exists.
        const std::vector<const char *> kept(names);
        return Proposal([kept] {
            Window w;
            clickSafely(w.btnNovo);
            QStringList stamps;
            for (const char *name : kept)
                stamps << pending(w.table(), name);
            return stamps;
        });
    };

    QTest::newRow("cliente novo") << registerRow(std::type_identity<TfrmCadastroClientes>(), {"dtcadastro"});
    QTest::newRow("funcionário novo")
        << registerRow(std::type_identity<TfrmCadastroDeFuncionarios>(), {"dtcadastro"});
    QTest::newRow("correntista novo") << registerRow(std::type_identity<TfrmCadCorrentista>(), {"dtcadastro"});
    QTest::newRow("talão de cheque próprio novo")
        << registerRow(std::type_identity<TfrmCadastroChequeProprio>(), {"DtEmissaoTalao"});
    QTest::newRow("produto inacabado novo")
        << registerRow(std::type_identity<TfrmCadProdInacabado>(), {"dtcadastro"});
    QTest::newRow("matéria-prima nova") << registerRow(std::type_identity<TfrmCadMateriaPrima>(), {"dtcadastro"});
    QTest::newRow("carregamento novo") << registerRow(std::type_identity<TfrmCadLote>(), {"datalote"});
    QTest::newRow("vale novo") << registerRow(std::type_identity<TfrmInclusaoVale>(), {"dtvale"});
    // A payslip also proposes its due date, so two fields are compared.
    QTest::newRow("olerite novo")
        << registerRow(std::type_identity<TfrmFolhaPgto>(), {"dtlancamento", "dtvencimento"});
    QTest::newRow("conta a pagar nova")
        << registerRow(std::type_identity<TfrmCadastroContasAPagar>(), {"dtlancamento"});
    // This window and the ones below name their button or their table in a way registerRow does
    // not expect, so they spell out their steps. They take `fields` by value, since they run after
    // this function has returned.
    QTest::newRow("produto novo") << Proposal([fields] {
        TfrmCadastroProdutos w;
        clickSafely(w.btnNovoProduto);
        return fields(w.tblCadProd, {"dtcadastro"});
    });
    QTest::newRow("produto novo na formação de preços") << Proposal([fields] {
        TfrmCustos w;
        clickSafely(w.btnNovo);
        return fields(w.tblCadProd, {"dtcadastro"});
    });
    QTest::newRow("crédito avulso novo") << Proposal([fields] {
        TfrmLancCredCliAvulso w;
        clickSafely(w.btnNovo);
        return fields(w.tblCredCli, {"dtlancamento", "hrlancamento"});
    });
    QTest::newRow("crédito em dinheiro no caixa") << Proposal([fields] {
        TfrmCredDinheiroCaixa w;
        clickSafely(w.btnNovo);
        // The credit is received in cash, and the row starts with the same day as billed, due and
        // settled.
        return fields(w.tblCred, {"dtfaturamento", "dtvencimento", "dtquitacao"});
    });
    QTest::newRow("agendamento novo") << Proposal([fields] {
        TfrmAgendamento w;
        clickSafely(w.btnNovo);
        return fields(w.tblAgenda, {"dtagendamento", "dtservico"});
    });
    QTest::newRow("conta a receber avulsa nova") << Proposal([fields] {
        TfrmLancamentoAvulsoContasReceber w;
        clickSafely(w.btnNovo);
        return fields(w.tblContasRec, {"dtfaturamento", "cxencerrado"});
    });
    QTest::newRow("liberação de crédito") << Proposal([] {
        TfrmLiberacoes w;
        // No "Novo" is clicked here: showing the window is enough for the row to hold its date and
        // time.
        w.show();
        return QStringList{pending(w.tblLiberacoes, "Data"), pending(w.tblLiberacoes, "Hora")};
    });
}

void TestCarimbos::carimbosDasJanelas()
{
    QFETCH(Proposal, proposal);
    QStringList proposed;
    {
        const platform::FixedClock workstation(kWorkstation);
        const tests::ServerClock server(kServer);
        proposed = proposal();
        // As above, a check that fails inside the proposal returns from the lambda only, and the
        // test has to stop on its own.
        if (QTest::currentTestFailed())
            return;
    }
    // An empty list would pass the loop below without comparing anything.
    QVERIFY(!proposed.isEmpty());
    for (const QString &stamp : std::as_const(proposed))
        QVERIFY2(kServerStamps.contains(stamp), qPrintable(u"carimbo do relógio da estação: "_s + stamp));
}

// An employee's order is cancelled only on the day it was taken, the day its
// row carries: the server's, whatever the workstation's clock says.
void TestCarimbos::pedidoDeFuncionarioCanceladoNoDia_data()
{
    QTest::addColumn<QString>("dtpedido");
    QTest::addColumn<int>("outcome");
    // The two days are those of the two clocks. 2027-01-01 has to be accepted and 2026-12-29
    // refused; a rule that asked the workstation would give exactly the opposite. The outcomes are
    // kept as int, a type the test table can hold and print as it is.
    QTest::newRow("do dia do servidor") << u"2027-01-01"_s << int(services::Cancellation::Cancelled);
    QTest::newRow("do dia da estação") << u"2026-12-29"_s << int(services::Cancellation::NotToday);
}

void TestCarimbos::pedidoDeFuncionarioCanceladoNoDia()
{
    QFETCH(QString, dtpedido);
    QFETCH(int, outcome);
    // Here the clocks stay shifted to the end of the test, because the day is compared when the
    // order is cancelled and not read from a stamp afterwards.
    const platform::FixedClock workstation(kWorkstation);
    const tests::ServerClock server(kServer);
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"vale"_s, u"contaspagar"_s});
    tests::registered(tests::Register::Employee, {3});
    tests::exec(u"insert into pedido (numped, dtpedido, codfuncdeb) values (700, ?, 3)"_s, {dtpedido});
    QCOMPARE(int(services::cancelEmployeeOrder(700)), outcome);
}

// A stage started by the server's clock (the reception at Save, the sectors
// from the production status window) ends by it too: the time in a stage
// and its days are never negative, whatever the workstation's clock says.
void TestCarimbos::permanenciaNaProducao()
{
    const platform::FixedClock workstation(kWorkstation);
    const tests::ServerClock server(kServer);
    serviceorderfixture::seed();
    TfrmServicosNQ w;
    serviceorderfixture::newOrder(w, u"10"_s);
    // The order's number is kept because the order is reloaded by it further down.
    const qint64 numped = w.CurrentServiceOrder();
    serviceorderfixture::insertLine(w, u"SE0001"_s, u"1,5"_s);
    serviceorderfixture::save(w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(u"select DataHoraInicio from situacao where reparticao = 'RECEBIMENTO'"_s).toDateTime(),
             kServer);

    // Forwarded to expedition two hours ago, as the status window does it.
    tests::exec(u"insert into situacao (numped, codcli, codItem, status, reparticao, codReparticao, DataHoraInicio, "
                u"codusurfinalizacao) select numped, 10, coditem, 'INICIADO', 'EXPEDIÇÃO', 9, "
                u"current_timestamp - interval 2 hour, 0 from pedidoitens"_s);
    // This and the stage inserted above are written straight to the tables, behind the open
    // window, so the order has to be reloaded before it is saved again.
    tests::exec(u"update pedidoitens set kgsaida = kgentrada - 50"_s);
    QVERIFY(w.reloadOrder(numped));
    serviceorderfixture::save(w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    // The stage began two hours before the server's time, at 07:15, and ends at 09:15: a stay of
    // 02:00:00 and no days. Ended by the workstation's clock it would stop on 2026-12-29 at 16:40,
    // before it began, and the stay would be negative.
    QCOMPARE(tests::scalar(u"select concat_ws('|', status, DataHoraFim, permanencia, DiasDemora) from situacao "
                           u"where reparticao = 'EXPEDIÇÃO'"_s)
                 .toString(),
             u"ENTREGUE|2027-01-01 09:15:00|02:00:00|0"_s);
    QCOMPARE(tests::scalar(u"select dtconclusao from pedidoitens"_s).toDate(), kServer.date());
}

// The fiscal rebuild starts from the counts applied for the year before the
// server's: with the server in 2027, the count of 2026 and none of the
// documents of earlier years, though the workstation still says 2026.
void TestCarimbos::anoCorrenteDoRecalculoFiscal()
{
    const platform::FixedClock workstation(kWorkstation);
    const tests::ServerClock server(kServer);
    stockfixture::seed();
    // The 99 set here and the entry of 5 dated 2025 are there to be left out. The rebuild has to
    // end at 10, the figure counted for 2026-12-31; with the entry added it would be 15.
    stockfixture::setStock(1, 0, 99);
    stockfixture::entry(u"A"_s, QDate(2025, 5, 2), {{1, 5}});
    const auto &family = inventory::fiscalCounts();
    const qint64 count = inventory::openCount(family, QDate(2026, 12, 31));
    inventory::addLine(family, count, 1, 10, 7);
    // The count is applied before the rebuild, which starts from applied counts.
    QCOMPARE(inventory::applyFiscal(count), inventory::Applied::Applied);

    TfrmExtratoProd w;
    // The answers follow the order in which the rebuild asks: yes to the first question, no to the
    // second, then the closing message, whose text is checked below.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::No);
    tests::dialogs().answer(Button::Ok);
    w.btnRecalcular->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Estoque recalculado com sucesso!!!"_s);
    QCOMPARE(stockfixture::fiscal(1), 10.0);
}

// The test class is declared in this source file, so the code generated for its Q_OBJECT is
// included here, after the class.
TARVELO_TEST_MAIN(TestCarimbos)
#include "tst_carimbos.moc"
