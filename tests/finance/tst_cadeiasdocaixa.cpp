#include "tests/finance/chequefixture.h"
#include "tests/finance/demodesk.h"
#include "tests/finance/salepath.h"
#include "tests/sales/employeesalefixture.h"
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "db/schema.h"
#include "finance/cashdesk/tfrmfaturamento.h"
#include "finance/cheques/tfrmcontrolecheques.h"
#include "finance/cheques/tfrmcustodia.h"
#include "finance/cheques/tfrmdetalhescheque.h"
#include "finance/cheques/tfrmmanutencaocheques.h"
#include "finance/cashdesk/tfrmalterachproprio.h"
#include "finance/cashdesk/tfrmcredchproprio.h"
#include "finance/cheques/tfrmcadastrochequeproprio.h"
#include "finance/cheques/tfrmrelchequesproprioutilizados.h"
#include "finance/credit/tfrmrelcredcliente.h"
#include "finance/payables/dropdownlookup.h"
#include "finance/payables/tfrmcadastrocontasapagar.h"
#include "finance/payables/tfrmchdisponiveis.h"
#include "finance/payables/tfrmlanccontaspagar.h"
#include "finance/payroll/tfrmbaixavales.h"
#include "finance/reports/tfrmlivrocaixa.h"
#include "finance/transfers/tfrmdepositodinheiro.h"
#include "finance/transfers/tfrmtransferencianumerarios.h"
#include "reports/finance/tfrmextratocontasgerenciais.h"
#include "sales/entry/tfrmparcelaspedido.h"
#include "sales/orders/tfrmconsultapedidos.h"
#include "sales/entry/tfrmvendafunc.h"
#include "sales/entry/tfrmvendadeprodutos.h"
#include "services/employeeorders/tfrmrelpedfunc.h"
#include "reports/finance/tfrmrelacaocontaspagas.h"
#include "sales/entry/tfrmvendasnq.h"
#include "finance/holders/tfrmconsultaportador.h"
#include "finance/holders/tfrmextratoportador.h"
#include "reports/receivables/tfrmdevolucaocheques.h"
#include "reports/receivables/tfrmrelcustodia.h"
#include "reports/receivables/tfrmreldepositoch.h"
#include "platform/dateedit.h"
#include "sales/returns/tfrmtrocamercadoria.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;
using platform::Button;

// What one cash-desk window leaves for another, each chain walked through the
// windows a clerk works with on the demo company: the credit an exchange of
// goods gives, listed and netted at the customer's next billing.
class TestCadeiasDoCaixa : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void creditoDaTroca();
    void chequesNaCustodiaEDevolvidos();
    void dinheiroEntreContas();
    void chequesProprios();
    void valeDaCompraDoFuncionario();
    void pedidoDoFuncionarioCancelado();
    void parcelasNoPedidoImpresso();
    void parcelasNoCupomDaVendaDeProdutos();
};

namespace {

// A cheque of MARIA DAS GRAÇAS typed by hand; its key.
qint64 typeCheque(const QString &due, const QString &value)
{
    return salepath::typeReceivable(nullptr, {.codcli = u"5"_s, .value = value, .due = due,
                                              .history = u"CHEQUE DE CONSERTO"_s, .species = u"CHEQUE"_s});
}

// The salesperson MARIA (2) buys a ring (product 1) at the shop, her sale
// finished; its order, 0 when a check failed.
qint64 buyRingAsSalesperson()
{
    qint64 numped = 0;
    [&] {
        TfrmVendaFunc w;
        w.show();
        w.btnNovo->click();
        employeesalefixture::enterEmployee(w, u"2"_s);
        employeesalefixture::addLine(w, u"1"_s, u"1"_s);
        numped = w.numped();
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.btnFinalizar->click();
        QCOMPARE(tests::dialogs().takeTexts().last(), u"Pedido gravado com sucesso."_s);
    }();
    return QTest::currentTestFailed() ? 0 : numped;
}

} // namespace

void TestCadeiasDoCaixa::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
}

void TestCadeiasDoCaixa::init()
{
    tests::TestCase::init();
    demodesk::logIn();
}

void TestCadeiasDoCaixa::cleanup()
{
    QCOMPARE(tests::titleTotalsDifference(), QString());
    QCOMPARE(tests::accountBalancesDifference(), QString());
    tests::TestCase::cleanup();
}

void TestCadeiasDoCaixa::cleanupTestCase()
{
    ClearLoginContext();
}

// JOSÉ CARLOS buys two rings and brings one back: the exchange credits him
// 45,00, the credit list shows it available, and his next purchase, a chain
// of 98,00, is billed for 53,00 with the credit used up.
void TestCadeiasDoCaixa::creditoDaTroca()
{
    const qint64 rings = salepath::saveOrder(nullptr, u"3"_s, u"AN0003"_s, u"2"_s);
    QVERIFY(rings > 0);
    QVERIFY(salepath::billAndSplit(nullptr, rings, {{u"DINHEIRO"_s, QDate(2026, 3, 16), u"90,00"_s}}));
    {
        TfrmTrocaMercadoria w;
        w.show();
        w.btnNovo->click();
        w.edtNumPed->setText(QString::number(rings));
        w.edtNumPedExit();
        w.qryItens->setRecNo(1);
        tests::dialogs().answerInput(u"1"_s);
        w.Devolver->trigger();
        tests::dialogs().answer(Button::Yes);
        w.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja processar a devolução agora?"_s});
    }
    {
        TfrmRelCredCliente w;
        w.show();
        QCOMPARE(gridRows(w.DBGrid1),
                 QStringList{u"16/03/2026|10:30:00|%1|45,00|3|JOSÉ CARLOS OLIVEIRA|Lançamento referente devolução "
                             "de mercadoria.|1|ADMIN|||||"_s.arg(rings)});
    }
    const qint64 chain = salepath::saveOrder(nullptr, u"3"_s, u"CO0001"_s, u"1"_s);
    QVERIFY(chain > 0);
    {
        TfrmFaturamento desk;
        desk.show();
        QVERIFY(desk.qryFaturar->Locate(u"numped"_s, chain));
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        QTest::keyClick(desk.DBGrid1, Qt::Key_Return);
        QCOMPARE(tests::dialogs().takeTexts(),
                 (QStringList{u"Deseja faturar este pedido?"_s,
                              u"Para este cliente existe um crédito no valor de R$ 45,00 a ser aproveitado."_s}));
        // What is left to pay waits for the split.
        QCOMPARE(gridRows(desk.DBGrid2), QStringList{u"4|%1||3|JOSÉ CARLOS OLIVEIRA|53,00"_s.arg(chain)});
    }
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', parcela, vlliq, ifnull(dtquitacao, '-')) "
                           "order by codrec) from contasreceber where numped = ?"_s,
                           {chain})
                 .toString(),
             u"1/45/2026-03-16,0/53/-"_s);
    // Used at the billing: the credit list shows when, by whom, and the
    // settled title and the reversal payable that booked the use.
    {
        const QString title = tests::scalar(u"select codrec from contasreceber where numped = ? "
                                            "and dtquitacao is not null"_s, {chain}).toString();
        const QString payable = tests::scalar(u"select coddebito from contaspagar where numped = ? "
                                              "and valor = -45"_s, {chain}).toString();
        QVERIFY(!title.isEmpty() && !payable.isEmpty());
        TfrmRelCredCliente w;
        w.show();
        QCOMPARE(gridRows(w.DBGrid1),
                 QStringList{u"16/03/2026|10:30:00|%1|45,00|3|JOSÉ CARLOS OLIVEIRA|Lançamento referente devolução "
                             "de mercadoria.|1|ADMIN|16/03/2026|ADMIN|1|%2|%3"_s.arg(rings).arg(title, payable)});
    }
}

// Two cheques of MARIA DAS GRAÇAS typed at the desk: the one for April put
// in custody at the ITAU, today's deposited and returned by the bank.
void TestCadeiasDoCaixa::chequesNaCustodiaEDevolvidos()
{
    const qint64 april = typeCheque(u"20042026"_s, u"70,00"_s);
    const qint64 today = typeCheque(u"16032026"_s, u"30,00"_s);
    {
        TfrmCustodia custody;
        custody.show();
        chequefixture::fillBatch(custody, u"341"_s, {int(april)});
        tests::dialogs().answer(Button::Yes);
        custody.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja salvar esta custódia?"_s});
    }
    // The customer is the holder of today's cheque.
    {
        TfrmManutencaoCheques cheques;
        cheques.show();
        QVERIFY(cheques.qryCheques->Locate(u"codrec"_s, today));
        tests::dialogs().answer(Button::Yes);
        cheques.InformarComoCorrentista1->trigger();
        QCOMPARE(tests::dialogs().takeTexts(),
                 QStringList{u"Deseja informar como correntista o próprio cliente?"_s});
    }
    QVERIFY(salepath::depositCheque(nullptr, today));
    {
        TfrmControleCheques w;
        w.show();
        w.situacoes->button(3)->click(); // "Depositado"
        QVERIFY(w.qryLista->Locate(u"codrec"_s, today));
        tests::dialogs().answer(Button::Yes);
        w.Devolver2->trigger();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja colocar este cheque como devolvido?"_s});
    }
    {
        TfrmRelCustodia w;
        w.show();
        QCOMPARE(gridRows(w.DBGrid1), QStringList{u"16/03/2026|20/04/2026|0|0|70,00|5|MARIA DAS GRAÇAS SILVA|"
                                                  "529.982.247-25|341|1234-X|99887-1|ADMIN"_s});
        QCOMPARE(w.lblTotal->text(), u"70,00"_s);
    }
    // Returned, the cheque is no longer a deposited one.
    {
        TfrmRelDepositoCH w;
        w.show();
        QCOMPARE(gridRows(w.DBGrid1), QStringList());
    }
    {
        TfrmDevolucaoCheques w;
        w.show();
        QCOMPARE(gridRows(w.DBGrid1), QStringList{u"%1|MARIA DAS GRAÇAS SILVA|0|0|30,00|16/03/2026|ADMIN"_s.arg(today)});
    }
    // Its history in the cheque control and among the holders.
    {
        TfrmControleCheques w;
        w.show();
        w.situacoes->button(1)->click(); // "Devolvido 1ª Vez"
        QVERIFY(w.qryLista->Locate(u"codrec"_s, today));
        QStringList history;
        tests::dialogs().onModal(u"TfrmDetalhesCheque"_s, [&history](QDialog *d) {
            history = gridRows(static_cast<TfrmDetalhesCheque *>(d)->DBGrid1);
            return 0;
        });
        QTest::keyClick(w.DBGrid1, Qt::Key_Return);
        QCOMPARE(history, (QStringList{u"CHEQUE DEPOSITADO PARA O BANCO DO BRASIL S.A.|16/03/2026|10:30:00|30,00|1|ADMIN"_s,
                                       u"CHEQUE DEVOLVIDO PELA 1ª VEZ|16/03/2026|10:30:00|30,00|1|ADMIN"_s}));
    }
    {
        TfrmConsultaPortador w;
        w.show();
        QVERIFY(w.qryTitulos->Locate(u"codrec"_s, today));
        QStringList holders;
        tests::dialogs().onModal(u"TfrmExtratoPortador"_s, [&holders](QDialog *d) {
            holders = gridRows(static_cast<TfrmExtratoPortador *>(d)->DBGrid1);
            return 0;
        });
        w.Verextrato1->trigger();
        QCOMPARE(holders,
                 (QStringList{u"ADMINISTRADOR|FUNCIONÁRIO|16/03/2026|10:30:00| Inserção de Contas a Receber Avulsa dia "
                              "16/03/2026 às 10:30:00 por ADMIN|1|ADMIN"_s,
                              u"BANCO DO BRASIL S.A.|BANCO|16/03/2026|10:30:00|Cheque enviado para Depósito ref. "
                              "Depósito: 1 dia 16/03/2026 às 10:30:00 por ADMIN|1|ADMIN"_s,
                              u"ADMINISTRADOR|FUNCIONÁRIO|16/03/2026|10:30:00|Cheque devolvido pela 1ª vez.  dia "
                              "16/03/2026 às 10:30:00 por ADMIN|1|ADMIN"_s}));
    }
}

// Money taken from the cash box to the bank: a transfer and a deposit.
void TestCadeiasDoCaixa::dinheiroEntreContas()
{
    {
        TfrmTransferenciaNumerarios w;
        w.show();
        w.edtValor->setText(u"75,50"_s);
        w.edtOrigem->setText(u"1"_s);
        w.edtOrigemExit();
        w.edtDestino->setText(u"2"_s);
        type(w.edtHistorico, u"troco do dia"_s);
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.btnProcessar->click();
        QCOMPARE(tests::dialogs().takeTexts().last(), u"Transferência feita com sucesso!!!"_s);
    }
    {
        TfrmDepositoDinheiro w;
        w.show();
        w.btnNovo->click();
        type(w.edtNumBanco, u"1"_s);
        w.edtNumBancoExit();
        type(w.edtAgencia, u"1234-5"_s);
        type(w.edtContaCorrente, u"98765-4"_s);
        type(w.edtValor, u"200,00"_s);
        type(w.edtOrigem, u"1"_s);
        w.edtOrigemExit();
        // A destination nobody has (its search left without a pick) would be
        // money sent nowhere: refused at "Salvar", the deposit kept in hand
        // to be mended, nothing moved.
        type(w.edtDestino, u"99"_s);
        tests::dialogs().onModal(u"TfrmProcBanco9"_s, [](QDialog *) { return 0; });
        w.edtDestinoExit();
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(),
                 (QStringList{u"Deseja salvar este depósito?"_s,
                              u"Por favor, informe um caixa ou banco cadastrado para o campo Destino."_s}));
        QCOMPARE(tests::scalar(u"select count(*) from depositodinheiro where CodBancoDest = 99"_s).toInt(), 0);
        QVERIFY(w.btnSalvar->isEnabled());
        type(w.edtDestino, u"2"_s);
        w.edtDestinoExit();
        type(w.edtHistorico, u"depósito do caixa"_s);
        tests::dialogs().answer(Button::Yes);
        w.btnSalvar->click();
        tests::dialogs().take();
    }
    // In the cash book, each leaves one box and reaches the other.
    {
        TfrmLivroCaixa w;
        w.show();
        const QStringList rows = gridRows(w.DBGrid1);
        for (const QString &row : {u"16/03/2026|2|BANCO DO BRASIL|TROCO DO DIA|75,50|0,00"_s,
                                   u"16/03/2026|1|CAIXA|TROCO DO DIA|0,00|75,50"_s,
                                   u"16/03/2026|2|BANCO DO BRASIL|DEPOSITO DO CAIXA|200,00|0,00"_s,
                                   u"16/03/2026|1|CAIXA|DEPOSITO DO CAIXA|0,00|200,00"_s})
            QVERIFY2(rows.contains(row), qPrintable(row + u"\n"_s + rows.join(u'\n')));
    }
    // The consolidated statement counts the deposit out of the cash.
    {
        TfrmExtratoContasGerenciais w;
        w.show();
        tests::dialogs().answer(Button::Ok);
        const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
        tests::dialogs().take();
        QVERIFY2(paper.contains(u"10..23          64  Deposito em Dinheiro\n"_s) &&
                     paper.contains(u"92+1..95+3      64  200,00\n"_s),
                 qPrintable(paper));
    }
}

// Two leaves of the company's cheque book: one pays the rent, the other feeds
// the cash box.
void TestCadeiasDoCaixa::chequesProprios()
{
    {
        TfrmCadastroChequeProprio w;
        w.show();
        for (const QString &number : {u"501"_s, u"502"_s}) {
            w.btnNovo->click();
            const int index = w.rgBanco->findText(u"BANCO DO BRASIL S.A."_s);
            QVERIFY(index >= 0);
            w.rgBanco->setCurrentIndex(index);
            Q_EMIT w.rgBanco->activated(index);
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(w.edtNumCheque, &in);
            type(w.edtNumCheque, number);
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(w.edtNumCheque, &out);
            w.btnSalvar->click();
        }
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    }
    // The rent of the demo's supplier paid with leaf 501.
    {
        TfrmCadastroContasAPagar w;
        w.show();
        QApplication::setActiveWindow(&w);
        w.btnNovo->click();
        type(w.edtCodFornec, u"1"_s);
        type(w.edtContaGerencial, u"4"_s);
        type(w.edtHistorico, u"ALUGUEL DE ABRIL"_s);
        type(w.edtDtVenc, u"16032026"_s);
        type(w.edtValor, u"800,00"_s);
        w.edtHistorico->setFocus();
        tests::dialogs().answer(Button::Ok);
        tests::dialogs().onModal(u"TfrmCHDisponiveis"_s, [](QDialog *d) {
            auto *list = static_cast<TfrmCHDisponiveis *>(d);
            if (!list->qryCheques->Locate(u"NumCheque"_s, 501))
                return 0;
            tests::dialogs().onModal(u"TfrmLancContasPagar"_s, [](QDialog *l) {
                auto *launch = static_cast<TfrmLancContasPagar *>(l);
                launch->btnAlterar->click();
                tests::dialogs().answer(Button::Yes);
                launch->btnSalvar->click();
                return 1;
            });
            QTest::keyClick(list->DBGrid1, Qt::Key_Return);
            tests::dialogs().answer(Button::Ok);
            list->btnSair->click();
            return 1;
        });
        QVERIFY(chooseItem(w.DBLookupComboBox1, u"CHEQUE PRÓPRIO"_s));
        QCOMPARE(tests::dialogs().takeTexts().last(), u"O registro foi salvo com sucesso."_s);
    }
    // Leaf 502 of 300,00 into the cash box.
    {
        TfrmCredCHProprio w;
        w.show();
        QVERIFY(w.qryLista->Locate(u"NumCheque"_s, 502));
        tests::dialogs().onModal(u"TfrmAlteraCHProprio"_s, [](QDialog *dialog) {
            auto *d = static_cast<TfrmAlteraCHProprio *>(dialog);
            d->btnAlterar->click();
            type(d->edtValor, u"300"_s);
            d->btnSalvar->click();
            return 1;
        });
        QTest::keyClick(w.DBGrid1, Qt::Key_Return);
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    }
    {
        TfrmRelChequesProprioUtilizados w;
        w.show();
        w.btnPesquisar->click();
        QCOMPARE(gridRows(w.DBGrid1),
                 (QStringList{u"1|001|BANCO DO BRASIL S.A.|501|16/03/2026|800,00|FOLHEADOS LIMEIRA INDÚSTRIA LTDA|"
                              "ALUGUEL DE ABRIL|16/03/2026|ADMIN|16/03/2026|ADMIN"_s,
                              u"2|001|BANCO DO BRASIL S.A.|502|16/03/2026|300,00|CAIXA EMPRESA|CHEQUE USADO PARA "
                              "ALIMENTAR CAIXA DA EMPRESA POR ADMIN EM 16/03/2026 10:30:00|16/03/2026|ADMIN|"
                              "16/03/2026|ADMIN"_s}));
    }
    // The consolidated statement of the accounts prints each leaf among the
    // money in, by the day it was used.
    {
        TfrmExtratoContasGerenciais w;
        w.show();
        tests::dialogs().answer(Button::Ok);
        const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
        tests::dialogs().take();
        const QStringList rows = tests::printedLines(paper);
        for (const QString &row : {u"16/03/2026|Credito de Cheque Pro|FOLHEADOS LIMEIRA INDUSTR|ALUGUEL DE ABRIL|"
                                   "800,00|0,00"_s,
                                   u"16/03/2026|Credito de Cheque Pro|CAIXA EMPRESA|CHEQUE USADO PARA ALIMENTAR CA|"
                                   "300,00|0,00"_s})
            QVERIFY2(rows.contains(row), qPrintable(row + u"\n"_s + rows.join(u'\n')));
    }
    // The cash book takes both leaves in, and the rent out.
    {
        TfrmLivroCaixa w;
        w.show();
        const QStringList rows = gridRows(w.DBGrid1);
        for (const QString &row : {u"16/03/2026|1|FOLHEADOS LIMEIRA INDÚSTRIA LTDA|ALUGUEL DE ABRIL|0,00|800,00"_s,
                                   u"16/03/2026|1|FOLHEADOS LIMEIRA INDÚSTRIA LTDA|ALUGUEL DE ABRIL|800,00|0,00"_s,
                                   u"16/03/2026|1|CAIXA EMPRESA|CHEQUE USADO PARA ALIMENTAR CAIXA DA EMPRESA POR ADMIN "
                                   "EM 16/03/2026 10:30:00|300,00|0,00"_s})
            QVERIFY2(rows.contains(row), qPrintable(row + u"\n"_s + rows.join(u'\n')));
    }
}

// The salesperson buys a ring at the shop: the voucher waits in the voucher
// settlement, which closes it when she pays.
void TestCadeiasDoCaixa::valeDaCompraDoFuncionario()
{
    QVERIFY(buyRingAsSalesperson() > 0);
    TfrmBaixaVales w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"1|16/03/2026|2|MARIA APARECIDA DOS SANTOS|05/04/2026|45,00"_s});
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnQuitar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Vale quitado com sucesso."_s);
    QCOMPARE(gridRows(w.DBGrid1), QStringList());
    QCOMPARE(tests::scalar(u"select concat_ws('|', codfunc, vlliq, dtquitacao) from contasreceber "
                           "where codfunc = 2"_s).toString(),
             u"2|45|2026-03-16"_s);
}

// An employee's purchase cancelled on its day from the list of employee
// orders: its voucher leaves the voucher settlement, its paid payable the
// paid payables, and the ring comes back on the shelf.
void TestCadeiasDoCaixa::pedidoDoFuncionarioCancelado()
{
    const double before = tests::scalar(u"select qtestoque from cadprod where codprod = 1"_s).toDouble();
    const qint64 numped = buyRingAsSalesperson();
    QVERIFY(numped > 0);
    QCOMPARE(tests::scalar(u"select qtestoque from cadprod where codprod = 1"_s).toDouble(), before - 1);
    const auto paidToMaria = [] {
        TfrmRelacaoContasPagas paid;
        paid.show();
        return int(gridRows(paid.grdFornecedor).filter(u"MARIA APARECIDA DOS SANTOS"_s).size());
    };
    QCOMPARE(paidToMaria(), 2);
    {
        TfrmBaixaVales vouchers;
        vouchers.show();
        QCOMPARE(gridRows(vouchers.DBGrid1).size(), 1);
    }
    TfrmRelPedFunc w;
    w.show();
    QVERIFY(w.qryLista->Locate(u"numped"_s, numped));
    w.CancelarPedido1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QVERIFY(!w.qryLista->Locate(u"numped"_s, numped));
    QCOMPARE(tests::scalar(u"select qtestoque from cadprod where codprod = 1"_s).toDouble(), before);
    QCOMPARE(paidToMaria(), 1);
    {
        TfrmBaixaVales vouchers;
        vouchers.show();
        QCOMPARE(gridRows(vouchers.DBGrid1), QStringList());
    }
    // The purchase whose voucher she already repaid stays: undoing it would
    // keep her money with no voucher to show for it.
    const qint64 repaid = tests::scalar(u"select numped from vale where quitado = 'S'"_s).toLongLong();
    QVERIFY(w.qryLista->Locate(u"numped"_s, repaid));
    tests::dialogs().answer(Button::Ok);
    w.CancelarPedido1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O vale deste pedido já foi quitado. Não é possível cancelar o pedido."_s});
    QCOMPARE(tests::scalar(u"select count(*) from pedido where numped = ?"_s, {repaid}).toInt(), 1);
    QCOMPARE(paidToMaria(), 1);
}

// The installments typed at the order's Save reach its printout.
void TestCadeiasDoCaixa::parcelasNoPedidoImpresso()
{
    TfrmVendasNQ order;
    order.show();
    order.sbNovo->click();
    type(order.dbedtCodCli, u"4"_s);
    order.dbedtCodCliExit();
    salepath::typeOrderLine(order, u"AN0003"_s, u"2"_s);
    const qint64 numped = order.currentOrder();
    tests::dialogs().onModal(u"TfrmParcelasPedido"_s, [](QDialog *d) {
        auto &plan = *static_cast<TfrmParcelasPedido *>(d);
        // Three installments: cash and the duplicata today, the cheque in a month.
        type(plan.edtQtParcelas, u"3"_s);
        plan.edtQtParcelasExit();
        salepath::planCashChequeDuplicata(plan);
        plan.SpeedButton1Click();
        return 0;
    });
    const QString paper = tests::previewedPaper([&] { order.sbSalvarClick(); });
    tests::dialogs().take();
    // Each installment with its number of three, value, due date and term,
    // in the order they fall due.
    QStringList plan;
    for (const QString &row : paper.split(u'\n')) {
        if ((row.startsWith(u"55 "_s) || row.startsWith(u"56 "_s) || row.startsWith(u"57 "_s)) &&
            !row.contains(u"  |"_s) && !row.contains(u"___"_s) && !row.contains(u"BIJUTERIAS"_s))
            plan << row.section(u"  "_s, -1).trimmed();
    }
    QCOMPARE(plan, (QStringList{u"01/03"_s, u"30,00"_s, u"16/03/2026"_s, u"0"_s, u"0"_s,
                                u"03/03"_s, u"20,00"_s, u"16/03/2026"_s, u"0"_s, u"0"_s,
                                u"02/03"_s, u"40,00"_s, u"16/04/2026"_s, u"31"_s, u"0"_s}));
    QVERIFY(paper.contains(u"59  3..22           32  Prazo Medio: 10 Dias\n"_s));

    // The same numbers when the orders list prints the sale again.
    TfrmConsultaPedidos list;
    list.show();
    list.RadioGroup4Items->button(2)->click(); // the sales
    list.RadioGroup5Items->button(2)->click(); // a distributor's among them
    QVERIFY(list.qryEst->Locate(u"numped"_s, numped));
    const QString again = tests::previewedPaper([&] { list.ImprimirVendasClick(); });
    tests::dialogs().take();
    for (const QString &label : {u"55  3..7            32  01/03\n"_s, u"56  3..7            32  03/03\n"_s,
                                 u"57  3..7            32  02/03\n"_s})
        QVERIFY2(again.contains(label), qPrintable(label + again.section(u"54  3..9"_s, 1)));
}

// The installments typed at the Save of the product sales form reach its
// coupon once the cash desk billed the order and the form saves it again.
void TestCadeiasDoCaixa::parcelasNoCupomDaVendaDeProdutos()
{
    // The shop prints its sales on the roll printer's coupon alone.
    tests::exec(u"update cadparametos set ImpCupom = 'S', ImpMatricial = 'N'"_s);
    TfrmVendaDeProdutos w;
    w.show();
    tests::dialogs().answer(Button::No); // no commission
    w.btnNovo->click();
    type(w.edtCodCliente, u"4"_s);
    w.edtCodCliExit();
    w.RadioGroup1Items->button(0)->click();
    type(w.edtCodProd, u"1"_s);
    w.edtCodProdExit();
    type(w.edtQt, u"2"_s);
    w.edtQtExit();
    type(w.edtVlUnit, u"45,00"_s);
    type(w.edtdesconto, u"0"_s);
    w.edtdescontoExit();
    w.btnInserir->click();
    const qint64 numped = w.currentOrder();
    tests::dialogs().onModal(u"TfrmParcelasPedido"_s, [](QDialog *d) {
        auto &plan = *static_cast<TfrmParcelasPedido *>(d);
        salepath::planCashChequeDuplicata(plan);
        plan.SpeedButton1Click();
        return 0;
    });
    tests::dialogs().answer(Button::Yes);
    w.btnSalvarClick();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Neste pedido tem comissão?"_s, u"Deseja encerrar esse pedido?"_s}));
    {
        TfrmFaturamento desk;
        desk.show();
        QVERIFY(salepath::billOrder(desk, numped));
    }
    tests::dialogs().onModal(u"TfrmProcPedido1"_s, [&](QDialog *d) {
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        if (grid->dataset()->Locate(u"numped"_s, numped))
            QTest::keyClick(grid, Qt::Key_Return);
        return 0;
    });
    w.btnLocalizarClick();
    tests::dialogs().answer(Button::Yes);
    const QString paper = tests::previewedPaper([&] { w.btnSalvarClick(); });
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja encerrar esse pedido?"_s});
    // Each installment by its due date: the cash and the duplicata today,
    // the cheque in a month.
    const QStringList rows = tests::printedLines(paper);
    const int at = int(rows.indexOf(u"FORMA DE PAGAMENTO"_s));
    QVERIFY2(at > 0, qPrintable(paper));
    QCOMPARE(rows.mid(at + 1, 6), (QStringList{u"DINHEIRO"_s, u"30,00"_s, u"DUPLICATA SIMPLES"_s, u"20,00"_s,
                                               u"CHEQUE"_s, u"40,00"_s}));
}

TARVELO_TEST_MAIN(TestCadeiasDoCaixa)
#include "tst_cadeiasdocaixa.moc"
