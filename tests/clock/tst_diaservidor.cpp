// The server's day is the day of record: what a window decides by "today"
// (a customer in arrears, a line refused for a title five days late, the
// days a title is late, the window of days a list counts back) is decided by
// the server's day, whatever the workstation's clock says. Each probe opens
// a window, makes the gestures a clerk makes and tells what the window
// decided; it must tell the same with the workstation's clock three days
// behind the server, across the end of a month, as with both clocks on the
// server's day, and something else when the server's day is the
// workstation's (so the probe does turn on the day).

#include "tests/finance/cashfixture.h"
#include "tests/services/commissionfixture.h"
#include "tests/services/quotefixture.h"
#include "tests/services/serviceorderfixture.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/tfrmpincipal.h"
#include "app/tools/tfrmtitulosemaberto.h"
#include "finance/cashdesk/billing.h"
#include "finance/cashdesk/tfrmparcelamentocaixa.h"
#include "finance/cashdesk/tfrmrecebimentocaixa.h"
#include "finance/financing/tfrmlancamentoavulsocontasreceber.h"
#include "finance/payroll/tfrmfolhapgto.h"
#include "finance/reports/tfrmreltitulosabertos.h"
#include "fiscal/nfe/tfrmgeradorarqnfe.h"
#include "platform/dateedit.h"
#include "platform/numbers/clock.h"
#include "reports/products/tfrmprodutossemvenda.h"
#include "reports/receivables/tfrmrelacaoinadimplencia.h"
#include "sales/entry/tfrmparcelaspedido.h"
#include "sales/entry/tfrmvendadeprodutos.h"
#include "sales/entry/tfrmvendas.h"
#include "sales/entry/tfrmvendasnq.h"
#include "sales/loads/tfrmlanccontapagarlote.h"
#include "sales/releases/tfrmliberacoes.h"
#include "sales/returns/tfrmdevolucaomercgarantia.h"
#include "services/commissions/tfrmacertocomissao.h"
#include "services/scheduling/tfrmagendamento.h"
#include "tests/support/paper.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The server's day, and the workstation's three days before it.
const QDateTime kServer(QDate(2026, 4, 1), QTime(9, 15));
const QDateTime kWorkstation(QDate(2026, 3, 29), QTime(16, 40));

// Two days late by the server's day; by the workstation's not due yet.
const QDate kLateByTheServer(2026, 3, 30);
// Five days late by the server's day (what refuses credit), two by the
// workstation's.
const QDate kFiveDaysLate(2026, 3, 27);

// What a window decided, as text.
using Probe = std::function<QString()>;

QString onOff(const QWidget *w)
{
    return w->isEnabled() ? u"ligado"_s : u"desligado"_s;
}

QString count(const char *table)
{
    return tests::scalar(u"select count(*) from "_s + QString::fromLatin1(table)).toString();
}

// An open, billed title of the customer in a species (2 a cheque in every
// fixture here), due on `due`.
void title(int codcli, QDate due, double value, int moeda = 2)
{
    tests::exec(u"insert into contasreceber (numped, codcli, parcela, vlliq, dtvencimento, dtfaturamento, "
                "acertado, moeda, historico) values (0, ?, '1', ?, ?, '2026-03-01', 'S', ?, 'PARCELA')"_s,
                {codcli, value, due, moeda});
}

void setParameter(const char *column, const QVariant &value)
{
    // Column names cannot be bound; these come from the tests themselves.
    tests::exec(u"update cadparametos set %1 = ?"_s.arg(QLatin1String(column)), {value});
}

// The counter's sales order screen: customer 10 with a limit, one ring.
void salesShop()
{
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"extratoitens"_s, u"contasreceber"_s, u"cadcliente"_s,
                     u"cadprod"_s, u"cadfunc"_s, u"cadmoeda"_s, u"liberacoes"_s});
    tests::exec(u"insert into cadfunc (codfunc, nome, recebecomissao, tipovendedor) values (7, 'MARIA', 'S', 'I')"_s);
    tests::exec(u"update cadusuario set CodFunc = 7 where codusur = 1"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, fantasia, limcred, descontomiudeza, descontocorrente) "
                "values (1, 'CONSUMIDOR', 'CONSUMIDOR', 0, 0, 0), (10, 'ANA LIMA', 'ANA', 1000, 0, 0)"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo) values (1, 'DINHEIRO', 'D'), (2, 'CHEQUE', 'CH')"_s);
    tests::exec(u"insert into cadprod (codprod, Referencia, descricao, und, revenda, qtestoque, cormiudeza, "
                "vendaemouro, punit, pcusto, percomis, PerComissExt, TipoFracionamento, excluido, foradelinha) "
                "values (1, 'AN0001', 'ANEL DE PRATA', 'UN', 'S', 10, 'M', 'N', 50, 20, 0, 0, 'INTEIRO', 'N', 'N')"_s);
    tests::exec(u"update cadparametos set VerEstoque = 'N', LancContReceberPedido = 'N', VendeCliAtraso = 'S', "
                "CodCliConsumidor = 1, vlourocompra = 250, fotos = ''"_s);
    CurrentLogin = u"JOAO"_s;
    CurrentUserCode = u"1"_s;
    CurrentAlteraJuros = u"S"_s;
    CurrentProfileCode = u"1"_s;
    CodLoteAtual = u"0"_s;
    CodFuncLoteAtual = u"0"_s;
}

// A shop made by `shop`, its rule on customers in arrears set to `arrears`
// ("N" sells to no one in arrears, "X" refuses a line to whom owes five
// days), and customer 10 owing 100 due on `due`.
using Shop = void (*)();
using SetParameter = void (*)(const char *, const QVariant &);
void customerOwing(Shop shop, SetParameter set, const QString &arrears, QDate due)
{
    shop();
    set("VendeCliAtraso", arrears);
    title(10, due, 100);
}

// The cash desk's registers, customer 10 two days late by the server's day
// and customer 11 five days.
void twoCustomersLate()
{
    cashfixture::registers();
    title(10, kLateByTheServer, 100);
    title(11, kFiveDaysLate, 30);
}

// New on the counter's screen, and customer 10 typed.
void newSalesOrder(TfrmVendasNQ &w)
{
    w.sbNovo->click();
    type(w.dbedtCodCli, u"10"_s);
    w.dbedtCodCliExit();
}

// The counter's screen: a customer late only by the server's day is refused
// when the shop sells to no one in arrears.
QString salesOrderCustomer()
{
    customerOwing(salesShop, setParameter, u"N"_s, kLateByTheServer);
    TfrmVendasNQ w;
    newSalesOrder(w);
    return w.lblAtraso->text() + u" Inserir " + onOff(w.sbInserir) + u" Salvar " + onOff(w.sbSalvar);
}

// A line of a customer with a cheque five days late is refused.
QString salesOrderLine()
{
    salesShop();
    title(10, kFiveDaysLate, 100);
    TfrmVendasNQ w;
    newSalesOrder(w);
    type(w.edtCodProd, u"AN0001"_s);
    w.edtCodProdExit();
    w.edtQtEnter();
    type(w.edtQt, u"1"_s);
    w.edtQtExit();
    w.edtDescExit();
    w.sbInserirClick();
    return u"linhas " + count("pedidoitens");
}

QString quoteCustomer()
{
    customerOwing(quotefixture::seed, quotefixture::setParameter, u"N"_s, kLateByTheServer);
    TfrmOrcamentoNQ w;
    quotefixture::newQuote(w, u"10"_s);
    return u"Inserir " + onOff(w.sbInserir) + u" Salvar " + onOff(w.sbSalvar);
}

QString quoteLine()
{
    customerOwing(quotefixture::seed, quotefixture::setParameter, u"X"_s, kFiveDaysLate);
    TfrmOrcamentoNQ w;
    quotefixture::newQuote(w, u"10"_s);
    quotefixture::insertLine(w, u"AN0001"_s, u"1"_s);
    return u"linhas " + count("pedidoitens");
}

QString serviceOrderCustomer()
{
    customerOwing(serviceorderfixture::seed, serviceorderfixture::setParameter, u"N"_s, kLateByTheServer);
    TfrmServicosNQ w;
    serviceorderfixture::newOrder(w, u"10"_s);
    return u"Salvar " + onOff(w.sbSalvar);
}

QString serviceOrderLine()
{
    customerOwing(serviceorderfixture::seed, serviceorderfixture::setParameter, u"X"_s, kFiveDaysLate);
    TfrmServicosNQ w;
    serviceorderfixture::newOrder(w, u"10"_s);
    serviceorderfixture::insertLine(w, u"SE0001"_s, u"0,1"_s);
    return u"linhas " + count("pedidoitens");
}

// The product sales form and the screen of products and services: the
// customer's arrears and the days each title is late.
QString productSalesForm()
{
    customerOwing(salesShop, setParameter, u"N"_s, kLateByTheServer);
    TfrmVendaDeProdutos w;
    w.btnNovo->click();
    type(w.edtCodCliente, u"10"_s);
    w.edtCodCliExit();
    return w.lblAtraso->text() + u" Inserir " + onOff(w.btnInserir) + u" Salvar " + onOff(w.btnSalvar);
}

QString productsAndServices()
{
    salesShop();
    title(10, kLateByTheServer, 100);
    title(10, kFiveDaysLate, 30);
    TfrmVendas w;
    w.btnNovo->click();
    type(w.edtCodCli, u"10"_s);
    w.edtCodCliExit();
    return gridRows(w.DBGrid2).join(u" / ");
}

// The supervisor's credit release lists the titles five days late.
QString creditRelease()
{
    salesShop();
    title(10, kFiveDaysLate, 100);
    TfrmLiberacoes w;
    type(w.DBEdit3, u"10"_s);
    w.DBEdit3Exit();
    return gridRows(w.dbgrd1).join(u" / ") + u" disponível " + w.lblDisponivel->text();
}

// The cash desk's receipts: the days late, the red of a title due, the
// printout's days.
QString cashDeskReceipts()
{
    twoCustomersLate();
    tests::exec(u"update cadparametos set moedadinheiro = 1, contavendamerc = 1, UsaControlCheques = 'N'"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentCashAccount = u"1"_s;
    TfrmRecebimentoCaixa w;
    QStringList seen = gridRows(w.DBGrid1);
    const QColor red(Qt::red);
    for (int row = 0; row < w.DBGrid1->model()->rowCount(); ++row) {
        const QBrush ink = w.DBGrid1->model()->index(row, 0).data(Qt::ForegroundRole).value<QBrush>();
        seen << (ink.color() == red ? u"vermelho"_s : u"sem cor"_s);
    }
    seen << u"Dias de Atraso: " + w.lblAtraso->text();
    // The days on paper; the page's own stamp of when it was printed is the
    // workstation's and stays out.
    const QStringList paper = cashfixture::paperOf([&] { w.btnImprimir->click(); }).split(u'\n');
    for (const QString &line : paper) {
        if (!line.startsWith(u"01 ") && !line.startsWith(u"02 ") && !line.startsWith(u"03 "))
            seen << line;
    }
    return seen.join(u" / ");
}

// The checkout split: points bought within their validity, and a part on
// credit refused for a title five days late.
QString checkoutSplit()
{
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s, u"cadmoeda"_s, u"contasreceber"_s,
                     u"credcli"_s, u"extratoitens"_s, u"cadformapag"_s, u"aprcred"_s, u"liberacoes"_s,
                     u"pedidoaux"_s});
    tests::exec(u"update cadparametos set moedadinheiro = 1, VerEstoque = 'N', CodCliConsumidor = 99, "
                "PontosPorReais = 1, limiteMaxParaTroca = 50, validadepontos = 365"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo, txadministrativa) values (1, 'DINHEIRO', 'D', 0), "
                "(2, 'CHEQUE', 'CH', 0), (4, 'BORDERO', 'BD', 0), (7, 'DUPLICATA', 'DS', 0)"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, limcred) values (20, 'CARLA DIAS', 1000), "
                "(99, 'CONSUMIDOR', 0)"_s);
    // The order split, and one bought just within a year of the
    // workstation's day, not of the server's.
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, vlliquido, Estatistica, status, tipopedido) "
                "values (600, 20, '2026-03-28', 100, 'S', 'V', 'V'), (590, 20, '2025-03-30', 40, 'S', 'V', 'V')"_s);
    tests::exec(u"insert into pedidoaux (numped, FormaPag, valor) values (600, 'DINHEIRO', 100)"_s);
    CurrentLogin = u"JOAO"_s;
    CurrentUserCode = u"5"_s;
    CurrentCashAccount = u"2"_s;
    if (finance::cashdesk::billOrder(600) != finance::cashdesk::BillingOutcome::Billed)
        return u"não faturou"_s;
    title(20, kFiveDaysLate, 10, 7);
    TfrmParcelamentoCaixa w;
    w.prepare({.numped = 600,
               .codcli = 20,
               .cliente = u"CARLA DIAS"_s,
               .codrec = tests::scalar(u"select codrec from contasreceber where numped = 600"_s).toLongLong(),
               .value = platform::Money(100)});
    w.show();
    const QString proposed = w.edtVencimento->typed();
    w.DBLookupComboBox1MouseActivate();
    chooseItem(w.DBLookupComboBox1, u"DUPLICATA"_s);
    w.DBLookupComboBox1CloseUp();
    type(w.edtValor, u"100,00"_s);
    w.Button1->click();
    return u"vencimento proposto " + proposed + u" pontos " + w.lblPontos->text() + u" partes " +
           count("cadformapag");
}

// The order's installments: the due dates proposed are stored with the parts
// left as proposed.
QString orderInstallments()
{
    salesShop();
    TfrmParcelasPedido d;
    d.prepare({.numped = 1, .codcli = 10, .cliente = u"ANA LIMA"_s, .total = platform::Money(300)});
    return u"vencimento " + d.edtVencimento->typed() + u" partida " + d.edtDtPartida->typed();
}

// The open titles report: the days late of each title and the states of
// the customers owing by today, over a period typed.
QString openTitlesReport()
{
    twoCustomersLate();
    TfrmRelTitulosAbertos w;
    QStringList states;
    for (int i = 0; i < w.DBLookupComboBox1->count(); ++i)
        states << w.DBLookupComboBox1->itemText(i);
    w.d2->setDate(QDate(2026, 4, 30));
    w.btnPesquisar->click();
    return gridRows(w.DBGrid1).join(u" / ") + u" estados " + states.join(u',');
}

// The appointment window: a service day typed and left, questioned when it
// is before today; `mend` answers "Sim", which puts today in its place.
QString appointmentDay(const QString &typed, bool mend)
{
    tests::truncate({u"cadagenda"_s});
    TfrmAgendamento w;
    w.btnNovo->click();
    type(w.edtDtServico, typed);
    if (mend)
        tests::dialogs().answer(platform::Button::Yes);
    w.edtDtServicoExit();
    const QString day = w.tblAgenda->FieldByName(u"dtservico"_s).AsString();
    w.btnCancelar->click();
    return day;
}

// Two days before the server's day, one after the workstation's.
QString appointmentPastDay()
{
    return appointmentDay(u"30/03/2026"_s, false);
}

QString appointmentDayMended()
{
    return appointmentDay(u"20/03/2026"_s, true);
}

// Receivables typed by hand: one customer, the company that signs receipts.
void receivablesByHand()
{
    tests::truncate({u"contasreceber"_s, u"portador"_s, u"cadcliente"_s});
    tests::exec(u"insert into cadcliente (codcli, cliente) values (6, 'ANA COSTA')"_s);
    tests::exec(u"update cadempresa set razaosocial = 'OFICINA CENTRAL LTDA' where codempresa = 1"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
}

// A due date typed and left: the warning of a date before today.
QString receivableDueDate()
{
    receivablesByHand();
    TfrmLancamentoAvulsoContasReceber w;
    w.btnNovo->click();
    type(w.edtVencimento, u"30032026"_s);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w.edtVencimento, &out);
    const QString due = w.tblContasRec->FieldByName(u"dtvencimento"_s).AsString();
    w.btnCancelar->click();
    return due;
}

// The receipt of a listed title: the day it prints as its "Data:".
QString receivableReceipt()
{
    receivablesByHand();
    tests::registered(tests::Register::Species, {5});
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, vlliq, moeda, avulso) values "
                "(9, 0, 6, 150, 5, 'S')"_s);
    TfrmLancamentoAvulsoContasReceber w;
    w.PageControl1->setCurrentWidget(w.tsListagem);
    QString paper;
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    w.EmitirRecibo1->trigger();
    QStringList days;
    for (const QString &line : paper.split(u'\n'))
        if (line.contains(u"Data:"))
            days << line;
    return days.join(u" / ");
}

// The defaulting customers: titles due before this month, and their days.
QString defaultingCustomers()
{
    twoCustomersLate();
    TfrmRelacaoInadimplencia w;
    return gridRows(w.DBGrid1).join(u" / ") + u" total " + w.lblTotal->text();
}

// The warranty return looks for the sales of the last 365 days.
QString warrantyReturn()
{
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s, u"cadprod"_s, u"troca"_s, u"trocaitens"_s});
    tests::exec(u"update cadparametos set fotos = ''"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente) values (30, 'CARLOS NUNES')"_s);
    tests::exec(u"insert into cadprod (codprod, referencia, descricao, und, revenda, materiaprima, qtestoque) "
                "values (1, 'AN0001', 'ANEL SOLITARIO', 'UN', 'S', 'N', 4)"_s);
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, Estatistica, dtfatura) values "
                "(600, 30, '2026-03-01', 'S', '2026-03-01'), (601, 30, '2025-03-30', 'S', '2025-03-30')"_s);
    tests::exec(u"insert into pedidoitens (coditem, numped, codprod, qt, punit, vlliq) values "
                "(11, 600, 1, 1, 10, 10), (12, 601, 1, 1, 10, 10)"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    TfrmDevolucaoMercGarantia w;
    const QString since = w.MaskEdit1->text();
    w.btnInserir->click();
    w.edtCodCli->setText(u"30"_s);
    w.edtCodCliExit();
    w.edtCod->setText(u"AN0001"_s);
    w.edtCodExit();
    return u"desde " + since + u": " + gridRows(w.DBGrid1).join(u" / ");
}

// The due-titles window: what is due today, late, tomorrow and in two days.
QString dueTitles()
{
    tests::truncate({u"contaspagar"_s, u"contasreceber"_s, u"cadfornec"_s, u"cadcliente"_s, u"cadmoeda"_s});
    tests::exec(u"insert into cadfornec (codfornec, fornecedor) values (1, 'OURO FINO LTDA')"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente) values (10, 'MARIA DAS GRAÇAS')"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo) values (2, 'CHEQUE', 'CH')"_s);
    tests::exec(u"insert into contaspagar (codfornec, dtvencimento, valor) values (1, '2026-03-31', 10), "
                "(1, '2026-04-01', 20), (1, '2026-04-02', 30), (1, '2026-04-03', 40)"_s);
    tests::exec(u"insert into contasreceber (codcli, dtvencimento, vlliq, moeda) values (10, '2026-03-30', 50, 2), "
                "(10, '2026-04-01', 60, 2)"_s);
    TfrmTitulosEmAberto w;
    QStringList pages;
    for (int page = 0; page < w.grids.size(); ++page)
        pages << gridRows(w.grids.at(page)).join(u", ") + u" = " + w.totals.at(page)->text();
    return pages.join(u" / ");
}

// The products without a sale for the days typed, and how many days each.
QString productsWithoutSales()
{
    tests::truncate({u"cadprod"_s, u"pedido"_s, u"pedidoitens"_s});
    tests::exec(u"insert into cadprod (codprod, descricao, Referencia, und, qtestoque, pcusto, dtultvenda, revenda, "
                "materiaprima) values (100, 'ANEL OURO', 'AN01', 'UN', 5, 10, '2026-03-01', 'S', 'N')"_s);
    tests::registered(tests::Register::Customer, {10});
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, dtfatura, Estatistica) "
                "values (2001, 10, '2026-03-01', '2026-03-01', 'S')"_s);
    tests::exec(u"insert into pedidoitens (numped, codprod, qt, vlliq) values (2001, 100, 1, 50)"_s);
    TfrmProdutosSemVenda w;
    w.edtDias->setText(u"30"_s);
    w.btnPesquisar->click();
    return gridRows(w.DBGrid1).join(u" / ");
}

// A trip expense left with the day "Dt. Lançamento:" proposes: booked due
// and paid on the day it is entered.
QString tripExpenseDay()
{
    tests::truncate({u"contaspagar"_s, u"cadcontagerencial"_s});
    tests::exec(u"update cadparametos set ContaDespesaViagem = 30, moedadinheiro = '5'"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao, despesa) values "
                u"(30, 'DESPESAS DE VIAGEM', 'S')"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"4"_s;
    CodLoteAtual = u"7"_s;
    NomeLoteAtual = u"SERTAO NORTE"_s;
    CodFuncLoteAtual = u"3"_s;
    TfrmLancContaPagarLote w;
    const QString proposed = w.edtData->typed();
    w.btnNovo->click();
    w.edtValor->setText(u"50,00"_s);
    tests::dialogs().answer(platform::Button::Yes);
    w.btnSalvar->click();
    return u"proposto " + proposed + u" gravado " +
           tests::scalar(u"select concat_ws('|', dtlancamento, dtvencimento, dtpagamento) from contaspagar"_s)
               .toString();
}

// The NF-e generator opens on the invoices not yet sent up to today: one
// issued now, dated by the server as every invoice is, is among them.
QString invoicesNotGenerated()
{
    tests::truncate({u"nfsaidas"_s, u"nfsaidasitens"_s, u"notas_nfe"_s, u"cadcliente"_s});
    tests::exec(u"update cadparametos set serienf = '1', CodCliConsumidor = 999"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente) values (1, 'CONFECÇÕES ÁGUA LTDA')"_s);
    tests::exec(u"insert into nfsaidas (numtranssaida, numnota, serie, cfop, dtemissao, hremissao, codcli, vlnota, "
                u"EntSai) values (1, 1234, '1', '5102', current_date, current_time, 1, 105, 'SAIDA')"_s);
    tests::registered(tests::Register::Product, {10});
    tests::exec(u"insert into nfsaidasitens (numsaidas, numtranssaida, numnota, codprod, cfop, qtsaida, prvenda, "
                u"vltotalnf) values (1, 1, 1234, 10, '5102', 1, 105, 105)"_s);
    TfrmGeradorArqNFe w;
    return gridRows(w.grdListagem).join(u" / ");
}

// The payslips' list opens on the month up to today: a payslip saved now,
// due on the day the window proposes (the server's), is in it.
QString payslipsListed()
{
    tests::truncate({u"contaspagar"_s, u"cadfunc"_s});
    tests::exec(u"insert into cadfunc (codfunc, nome) values (12, 'ANA SOUZA')"_s);
    tests::exec(u"insert into contaspagar (codfunc, dtlancamento, dtvencimento, valor, vlpago, Olerite) "
                u"values (12, current_date, current_date, 1500, 1500, 'S')"_s);
    TfrmFolhaPgto w;
    return gridRows(w.DBGrid1).join(u" / ");
}

// The commission receipt says the salesperson was paid on the day the
// commission is booked: the server's.
QString commissionReceiptDay()
{
    commissionfixture::clear();
    commissionfixture::customers();
    commissionfixture::salesperson(5, u"ANA"_s, u"ANA MARIA DA SILVA"_s, u"123.456.789-09"_s);
    commissionfixture::order({101, 5, u"C"_s, 100, 10});
    commissionfixture::line({101, 5, 10});
    tests::exec(u"insert into cadempresa (codempresa, fantasia, razaosocial, cnpj, cidade) values "
                u"(1, 'JOIAS BRILHO', 'BRILHO COMERCIO DE JOIAS LTDA', '12.345.678/0001-90', 'LIMEIRA')"_s);
    TfrmAcertoComissao w;
    if (!w.qryLista2->Locate(u"codfunc"_s, 5))
        return u"sem vendedora"_s;
    tests::dialogs().answerInput(QString());
    const QString paper = tests::previewedPaper([&] { w.ImprimirRecibo1->trigger(); });
    QStringList days;
    for (const QString &line : paper.split(u'\n'))
        if (line.contains(u"DECLARO"_s) || line.contains(u"LIMEIRA,"_s))
            days << line;
    return days.join(u" / ");
}

} // namespace

Q_DECLARE_METATYPE(Probe)

class TestDiaServidor : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void decididoPeloDiaDoServidor_data();
    void decididoPeloDiaDoServidor();
};

void TestDiaServidor::cleanup()
{
    ClearLoginContext();
    CodLoteAtual = u"0"_s;
    CodFuncLoteAtual = u"0"_s;
    tests::TestCase::cleanup();
}

void TestDiaServidor::decididoPeloDiaDoServidor_data()
{
    QTest::addColumn<Probe>("probe");
    QTest::newRow("pedido: cliente em atraso") << Probe(salesOrderCustomer);
    QTest::newRow("pedido: linha de quem deve há cinco dias") << Probe(salesOrderLine);
    QTest::newRow("orçamento: cliente em atraso") << Probe(quoteCustomer);
    QTest::newRow("orçamento: linha de quem deve há cinco dias") << Probe(quoteLine);
    QTest::newRow("ordem de serviço: cliente em atraso") << Probe(serviceOrderCustomer);
    QTest::newRow("ordem de serviço: linha de quem deve há cinco dias") << Probe(serviceOrderLine);
    QTest::newRow("venda de produtos: cliente em atraso") << Probe(productSalesForm);
    QTest::newRow("venda de produtos e serviços: dias de atraso") << Probe(productsAndServices);
    QTest::newRow("liberação de crédito") << Probe(creditRelease);
    QTest::newRow("recebimento no caixa e sua impressão") << Probe(cashDeskReceipts);
    QTest::newRow("parcelas do pedido: vencimentos propostos") << Probe(orderInstallments);
    QTest::newRow("parcelamento no caixa") << Probe(checkoutSplit);
    QTest::newRow("relação de títulos em aberto") << Probe(openTitlesReport);
    QTest::newRow("inadimplência") << Probe(defaultingCustomers);
    QTest::newRow("devolução em garantia: 365 dias") << Probe(warrantyReturn);
    QTest::newRow("títulos a vencer") << Probe(dueTitles);
    QTest::newRow("produtos sem venda") << Probe(productsWithoutSales);
    QTest::newRow("agendamento: dia do serviço passado") << Probe(appointmentPastDay);
    QTest::newRow("agendamento: \"Sim\" põe o dia de hoje") << Probe(appointmentDayMended);
    QTest::newRow("lançamento avulso: vencimento passado") << Probe(receivableDueDate);
    QTest::newRow("lançamento avulso: data do recibo") << Probe(receivableReceipt);
    QTest::newRow("despesa de viagem: dia proposto e gravado") << Probe(tripExpenseDay);
    QTest::newRow("NF-e: não geradas até hoje") << Probe(invoicesNotGenerated);
    QTest::newRow("folha de pagamento: olerites do mês") << Probe(payslipsListed);
    QTest::newRow("recibo de comissão: dia declarado") << Probe(commissionReceiptDay);
}

void TestDiaServidor::decididoPeloDiaDoServidor()
{
    QFETCH(Probe, probe);
    const auto seen = [&](const QDateTime &server, const QDateTime &workstation) -> QString {
        tests::ServerClock serverClock(server);
        platform::FixedClock workstationClock(workstation);
        // The boxes a window shows are part of what it decided.
        tests::dialogs().setLenient(true);
        const auto strict = qScopeGuard([] { tests::dialogs().setLenient(false); });
        const QString decided = probe();
        return decided + u" | " + tests::dialogs().takeTexts().join(u" / ");
    };
    const QString onTheServersDay = seen(kServer, kServer);
    QCOMPARE(seen(kServer, kWorkstation), onTheServersDay);
    const QString onTheWorkstationsDay = seen(kWorkstation, kWorkstation);
    QVERIFY2(onTheWorkstationsDay != onTheServersDay, qPrintable(onTheServersDay));
}

TARVELO_TEST_MAIN(TestDiaServidor)
#include "tst_diaservidor.moc"
