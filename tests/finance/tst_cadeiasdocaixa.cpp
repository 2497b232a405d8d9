#include "tests/finance/chequefixture.h"
#include "tests/finance/salepath.h"
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "db/schema.h"
#include "finance/cashdesk/tfrmfaturamento.h"
#include "finance/cashdesk/tfrmparcelamentocaixa.h"
#include "finance/cheques/tfrmcontrolecheques.h"
#include "finance/cheques/tfrmcustodia.h"
#include "finance/cheques/tfrmdetalhescheque.h"
#include "finance/cheques/tfrmmanutencaocheques.h"
#include "finance/credit/tfrmrelcredcliente.h"
#include "finance/financing/tfrmlancamentoavulsocontasreceber.h"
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
};

namespace {

// The order billed at the desk and split in one part of `species`.
void billAndSplit(qint64 numped, const QString &species, const QString &value)
{
    TfrmFaturamento desk;
    desk.show();
    QVERIFY(salepath::billOrder(desk, numped));
    tests::dialogs().onModal(u"TfrmParcelamentoCaixa"_s, [&](QDialog *d) {
        auto &split = *static_cast<TfrmParcelamentoCaixa *>(d);
        split.DBLookupComboBox1MouseActivate();
        chooseItem(split.DBLookupComboBox1, species);
        split.DBLookupComboBox1CloseUp();
        split.edtVencimento->setEnabled(true);
        split.edtVencimento->setDate(QDate(2026, 3, 16));
        type(split.edtValor, value);
        split.Button1->click();
        split.SpeedButton1->click();
        return 1;
    });
    QVERIFY(desk.qryPendentes->Locate(u"numped"_s, numped));
    QTest::keyClick(desk.DBGrid2, Qt::Key_Return);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
}

// A cheque of MARIA DAS GRAÇAS typed by hand; its key.
qint64 typeCheque(const QString &due, const QString &value)
{
    TfrmLancamentoAvulsoContasReceber w;
    w.show();
    w.btnNovo->click();
    type(w.edtCodCli, u"5"_s);
    type(w.edtValor, value);
    type(w.edtVencimento, due);
    w.edtHistorico->setPlainText(u"CHEQUE DE CONSERTO"_s);
    QTest::mousePress(w.DBLookupComboBox1, Qt::LeftButton);
    w.DBLookupComboBox1->hidePopup();
    const int index = w.DBLookupComboBox1->findText(u"CHEQUE"_s);
    w.DBLookupComboBox1->setCurrentIndex(index);
    Q_EMIT w.DBLookupComboBox1->activated(index);
    tests::dialogs().setLenient(true);
    w.btnSalvar->click();
    tests::dialogs().setLenient(false);
    tests::dialogs().take();
    return tests::scalar(u"select max(codrec) from contasreceber"_s).toLongLong();
}

} // namespace

void TestCadeiasDoCaixa::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
}

void TestCadeiasDoCaixa::init()
{
    tests::TestCase::init();
    CurrentLogin = u"ADMIN"_s;
    CurrentUserCode = u"1"_s;
    CurrentCashAccount = u"1"_s;
    CurrentEmployeeCode = u"1"_s;
    CurrentProfileCode = u"1"_s;
    CurrentCompanyCode = u"1"_s;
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
    billAndSplit(rings, u"DINHEIRO"_s, u"90,00"_s);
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
    // Used at the billing: the credit list shows when and by whom.
    {
        TfrmRelCredCliente w;
        w.show();
        QCOMPARE(gridRows(w.DBGrid1),
                 QStringList{u"16/03/2026|10:30:00|%1|45,00|3|JOSÉ CARLOS OLIVEIRA|Lançamento referente devolução "
                             "de mercadoria.|1|ADMIN|16/03/2026|ADMIN|1||"_s.arg(rings)});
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

TARVELO_TEST_MAIN(TestCadeiasDoCaixa)
#include "tst_cadeiasdocaixa.moc"
