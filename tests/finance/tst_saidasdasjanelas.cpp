#include "tests/finance/demodesk.h"
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "db/schema.h"
#include "finance/credit/tfrmlanccredcliavulso.h"
#include "finance/credit/tfrmrelcredcliente.h"
#include "finance/reports/tfrmanaliseliqcontpagar.h"
#include "finance/reports/tfrmlivrocaixa.h"
#include "finance/reports/tfrmrelcaixa.h"
#include "platform/dateedit.h"
#include "reports/finance/tfrmanalisedespesas.h"
#include "reports/finance/tfrmcaixasimples.h"
#include "reports/finance/tfrmextratocontasgerenciais.h"
#include "reports/finance/tfrmmovcaixa.h"
#include "reports/finance/tfrmmovperiodo.h"
#include "reports/finance/tfrmpontoequilibrio.h"
#include "reports/finance/tfrmrelacaocontaspagas.h"
#include "reports/finance/tfrmresultadoempresa.h"
#include "sales/loads/tfrmlanccontapagarlote.h"
#include "sales/loads/tfrmmotagemlote.h"
#include "stock/withdrawals/tfrmretiradaavulsa.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;
using platform::Button;

// The money out that windows other than the payables register book as paid
// payables, each made by the window a clerk makes it with, read by the
// reports of the money out. Made once for the test functions: the driver's
// trip expense and trip voucher on the demo's load, two damaged rings taken
// out of the stores, and a credit typed for a customer and reversed.
class TestSaidasDasJanelas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void contasPagas();
    void livroCaixa();
    void analiseDeDespesas();
    void movimentoDoCaixa();
    void pontoDeEquilibrio();
    void resultadoDaEmpresa();
    void extratoDeContasGerenciais();
};

void TestSaidasDasJanelas::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    // The trips are booked on the demo's own accounts; the damaged goods on
    // an account of their own, and the company as its own customer, as the
    // parameters name them.
    tests::exec(u"insert into cadcontagerencial (codconta, codgrupoconta, descricao, despesa, Fixa, CodContaN4) "
                "values (15, 3, 'AVARIAS', 'S', 'N', '4.01.01.03.003')"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, cidade, uf, Ativo) "
                "values (6, 'JOIAS DEMONSTRACAO LTDA', 'FORTALEZA', 'CE', 'S')"_s);
    tests::exec(u"update cadparametos set ContaAvaria = 15, codcli_empresa = 6"_s);
    tests::TestCase::init();
    demodesk::logIn();

    // The driver's lunch and his voucher for the trip of the demo's load,
    // booked from the load assembly.
    {
        TfrmMotagemLote assembly;
        assembly.show();
        QVERIFY(chooseItem(assembly.cbLote, u"1"_s));
        assembly.grdSemLoteMouseDown(); // the click that opens the list's menu
        {
            TfrmLancContaPagarLote expense(&assembly);
            expense.show();
            expense.btnNovo->click();
            type(expense.edtValor, u"62,40"_s);
            expense.edtHistorico->clear();
            type(expense.edtHistorico, u"almoço e pedágio"_s);
            tests::dialogs().answer(Button::Yes);
            expense.btnSalvar->click();
            QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja salvar este lançamento?"_s});
        }
        {
            TfrmLancValesViagem voucher(&assembly);
            voucher.show();
            voucher.btnNovo->click();
            type(voucher.edtValor, u"150,00"_s);
            voucher.edtHistorico->clear();
            type(voucher.edtHistorico, u"adiantamento"_s);
            voucher.edtData->setText(u"16/03/2026"_s);
            tests::dialogs().answer(Button::Yes);
            voucher.btnSalvar->click();
            QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja salvar este lançamento?"_s});
        }
    }
    // Two rings found damaged in the stores.
    {
        TfrmRetiradaAvulsaAlmoxarife w;
        w.show();
        w.chkTodos->click();
        type(w.edtPesquisa, u"ANEL SOL"_s);
        w.DBGrid1DblClick();
        w.edtQuantidade->setText(u"2"_s);
        w.chkAvaria->click();
        w.mmObservacao->setPlainText(u"Pedras soltas na vitrine"_s);
        tests::dialogs().answer(Button::Yes);
        w.btnInserir->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Confirma saída desta avaria?"_s});
    }
    // A credit typed for ANA PAULA, then reversed from the credit list.
    {
        TfrmLancCredCliAvulso w;
        w.show();
        QApplication::setActiveWindow(&w);
        w.btnNovo->click();
        type(w.edtValor, u"30,00"_s);
        w.edtCodCli->setFocus();
        type(w.edtCodCli, u"2"_s);
        w.edtHistorico->setFocus();
        type(w.edtHistorico, u"bonificação de aniversário"_s);
        tests::dialogs().answer(Button::Yes);
        w.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja salvar este crédito agora?"_s});
    }
    {
        TfrmRelCredCliente w;
        w.show();
        QCOMPARE(gridRows(w.DBGrid1).size(), 1);
        tests::dialogs().answer(Button::Yes);
        w.EstornarCredito1->trigger();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja estornar este crédito."_s});
    }
    tests::TestCase::cleanup();
}

void TestSaidasDasJanelas::cleanupTestCase()
{
    ClearLoginContext();
}

// By account: the trip's expense and voucher, the damage and the credit given
// back; by supplier or employee: the driver's two.
void TestSaidasDasJanelas::contasPagas()
{
    TfrmRelacaoContasPagas w;
    w.show();
    QCOMPARE(gridRows(w.grdSintetica), (QStringList{u"15|AVARIAS|37,00"_s, u"13|DESPESAS DE VIAGEM|62,40"_s,
                                                    u"11|TROCAS E DEVOLUÇÕES|-30,00"_s,
                                                    u"14|VALES DE VIAGEM|150,00"_s}));
    QCOMPARE(gridRows(w.grdFornecedor),
             (QStringList{u"16/03/2026|FRANCISCO DAS CHAGAS LIMA|62,40|16/03/2026|13|DESPESAS DE VIAGEM|"
                          "ALMOÇO E PEDÁGIO"_s,
                          u"16/03/2026|FRANCISCO DAS CHAGAS LIMA|150,00|16/03/2026|14|VALES DE VIAGEM|"
                          "ADIANTAMENTO - CHICO"_s}));
    QCOMPARE(child<QLabel>(&w, "lblTotalSintetica")->text(), u"219,40"_s);
}

// The cash book takes every one out, and the damage's receivable in beside
// its payable, so the damage moves no cash. So does the cash report, which
// reads payments to suppliers and to customers (the damage's, the credit
// given back) beside the receipts in cash; the payables liquidation,
// suppliers only.
void TestSaidasDasJanelas::livroCaixa()
{
    TfrmLivroCaixa w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"16/03/2026|3|FRANCISCO DAS CHAGAS LIMA|ALMOÇO E PEDÁGIO|0,00|62,40"_s,
                          u"16/03/2026|3|FRANCISCO DAS CHAGAS LIMA|ADIANTAMENTO - CHICO|0,00|150,00"_s,
                          u"16/03/2026|6|JOIAS DEMONSTRACAO LTDA|AVARIA DO PRODUTO: Cód. 1 - ANEL SOLITÁRIO "
                          "FOLHEADO- QTDE: 2 LANÇADO POR ADMIN|0,00|37,00"_s,
                          u"16/03/2026|2|ANA PAULA FERREIRA|ESTORNO DE CRÉDITO REFERENTE AO PEDIDO |0,00|-30,00"_s,
                          u"16/03/2026|6|JOIAS DEMONSTRACAO LTDA|AVARIA DO PRODUTO: Cod. 1 - ANEL SOLITARIO "
                          "FOLHEADO- QTDE: 2 LANCADO POR ADMIN|37,00|0,00"_s}));
    QCOMPARE((QStringList{w.lblEntradas->text(), w.lblSaidas->text(), w.lblSaldoAtual->text()}),
             (QStringList{u"37,00"_s, u"219,40"_s, u"-182,40"_s}));
    TfrmRelCaixa cash;
    cash.show();
    QCOMPARE(gridRows(cash.DBGrid1),
             (QStringList{u"16/03/2026||JOIAS DEMONSTRACAO LTDA|AVARIA DO PRODUTO: Cód. 1 - ANEL SOLITÁRIO "
                          "FOLHEADO- QTDE: 2 LANÇADO POR ADMIN|0,00|37,00"_s,
                          u"16/03/2026||ANA PAULA FERREIRA|ESTORNO DE CRÉDITO REFERENTE AO PEDIDO |0,00|-30,00"_s,
                          u"16/03/2026||JOIAS DEMONSTRACAO LTDA|VENDA DE MERCADORIAS|37,00|0,00"_s}));
    QCOMPARE(cash.lblSaidas->text(), u"7,00"_s);
    TfrmAnaliseLiqContPagar liquidation;
    liquidation.show();
    QCOMPARE(gridRows(liquidation.DBGrid1), QStringList());
}

void TestSaidasDasJanelas::analiseDeDespesas()
{
    TfrmAnaliseDespesas w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"15|AVARIAS|37,00"_s, u"13|DESPESAS DE VIAGEM|62,40"_s,
                                               u"11|TROCAS E DEVOLUÇÕES|-30,00"_s,
                                               u"14|VALES DE VIAGEM|150,00"_s}));
    QCOMPARE(w.lblValor->text(), u"219,40"_s);
}

// The cash movement and the simple cash take payments to suppliers (and, the
// simple cash, to employees of type 'A', which trips are not); the period's
// movements, every payment to a supplier or an employee.
void TestSaidasDasJanelas::movimentoDoCaixa()
{
    TfrmMovCaixa movement;
    movement.show();
    QCOMPARE(gridRows(movement.grdFornecedor) + gridRows(movement.grdDespesas), QStringList());
    TfrmCaixaSimples simple;
    simple.show();
    QCOMPARE(gridRows(simple.grdDespesas), QStringList());
    TfrmMovPeriodo period;
    period.show();
    const QString expense = tests::scalar(u"select coddebito from contaspagar where valor = 62.4"_s).toString();
    const QString voucher = tests::scalar(u"select coddebito from contaspagar where valor = 150"_s).toString();
    QCOMPARE(gridRows(period.grdPagas),
             (QStringList{u"16/03/2026|16/03/2026|%1|FRANCISCO DAS CHAGAS LIMA|62,40|ALMOÇO E PEDÁGIO"_s.arg(expense),
                          u"16/03/2026|16/03/2026|%1|FRANCISCO DAS CHAGAS LIMA|150,00|ADIANTAMENTO - CHICO"_s
                              .arg(voucher)}));
}

// Every payment on an expense account is an expense; the damage's receivable
// is a receipt on the sales account, weighed in no formula.
void TestSaidasDasJanelas::pontoDeEquilibrio()
{
    TfrmPontoEquilibrio w;
    w.show();
    QCOMPARE(gridRows(w.grdDespesas), (QStringList{u"15|AVARIAS|37,00|16,864 %"_s,
                                                   u"13|DESPESAS DE VIAGEM|62,40|28,441 %"_s,
                                                   u"11|TROCAS E DEVOLUÇÕES|-30,00|-13,674 %"_s,
                                                   u"14|VALES DE VIAGEM|150,00|68,368 %"_s}));
    QCOMPARE(w.lblTotalDespesas->text(), u"219,40"_s);
    QCOMPARE(gridRows(w.grdReceitas), QStringList{u"1|VENDA DE MERCADORIAS|37,00|100,000 %"_s});
}

void TestSaidasDasJanelas::resultadoDaEmpresa()
{
    TfrmResultadoEmpresa w;
    w.show();
    QStringList expenses;
    for (const QString &row : gridRows(w.DBGrid2))
        expenses << row.section(u'|', 0, 2);
    QCOMPARE(expenses, (QStringList{u"14|VALES DE VIAGEM|150,00"_s, u"13|DESPESAS DE VIAGEM|62,40"_s,
                                    u"15|AVARIAS|37,00"_s, u"11|TROCAS E DEVOLUÇÕES|-30,00"_s}));
    QCOMPARE(gridRows(w.DBGrid1).value(0).section(u'|', 0, 2), u"1|DINHEIRO|37,00"_s);
    QCOMPARE((QStringList{w.lblReceitas->text(), w.lblDespesas->text()}),
             (QStringList{u"R$ 37,00"_s, u"R$ 219,40"_s}));
}

// Each payment on its account in the consolidated statement's printout, the
// damage's receivable among the money in.
void TestSaidasDasJanelas::extratoDeContasGerenciais()
{
    TfrmExtratoContasGerenciais w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"15|AVARIAS"_s, u"13|DESPESAS DE VIAGEM"_s,
                                               u"11|TROCAS E DEVOLUÇÕES"_s, u"14|VALES DE VIAGEM"_s,
                                               u"1|VENDA DE MERCADORIAS"_s}));
    tests::dialogs().answer(Button::Ok);
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    tests::dialogs().take();
    for (const QString &line : {u"06  50..60+2        64  ALMOCO E PEDAGIO\n"_s, u"07  92+1..95+3      64  150,00\n"_s,
                                u"08  10..13+9        64  AVARIAS\n"_s, u"09  92+1..95+3      64  -30,00\n"_s,
                                u"10  82+8..85+3      64  37,00\n"_s, u"14  22+8..25+3      64  37,00\n"_s,
                                u"15  22+1..25+3      64  219,40\n"_s, u"16  21+4..25+3      64  -182,40\n"_s})
        QVERIFY2(paper.contains(line), qPrintable(line + paper));
}

TARVELO_TEST_MAIN(TestSaidasDasJanelas)
#include "tst_saidasdasjanelas.moc"
