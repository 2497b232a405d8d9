#include "tests/finance/demodesk.h"
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "db/schema.h"
#include "finance/installments/tfrmparcelamentocpagar.h"
#include "finance/payables/dropdownlookup.h"
#include "finance/payables/tfrmbaixadetituloapagar.h"
#include "finance/payables/tfrmcadastrocontasapagar.h"
#include "finance/payroll/tfrmbaixavales.h"
#include "finance/payroll/tfrmdespesasfuncionarios.h"
#include "finance/payroll/tfrmfolhapgto.h"
#include "finance/payroll/tfrminclusaovale.h"
#include "app/tools/tfrmtitulosemaberto.h"
#include "finance/reports/tfrmanaliseliqcontpagar.h"
#include "finance/reports/tfrmfluxocaixareal.h"
#include "finance/reports/tfrmlivrocaixa.h"
#include "finance/reports/tfrmrelcaixa.h"
#include "platform/dateedit.h"
#include "platform/radiogroup.h"
#include "reports/finance/tfrmanalisedespesas.h"
#include "reports/finance/tfrmcaixasimples.h"
#include "reports/finance/tfrmextratocontasgerenciais.h"
#include "reports/finance/tfrmmovcaixa.h"
#include "reports/finance/tfrmmovperiodo.h"
#include "reports/finance/tfrmpontoequilibrio.h"
#include "reports/finance/tfrmrelacaocontaspagas.h"
#include "reports/finance/tfrmresultadoempresa.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using platform::Button;

// The money that leaves the demo company on one day, every payable made by
// the window a clerk makes it with, read by the windows and reports that
// list, sum and print payments. Made once for the test functions: the rent
// typed in the payables register and later settled with a discount, the light
// bill paid at once in cash, three installments of goods bought, a voucher to
// the salesperson and its repayment, the driver's expense, and the
// salesperson's payslip.
class TestDiaDePagamentos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void titulosDoDia();
    void fluxoDeCaixa();
    void liquidacao();
    void contasPagas();
    void contasAPagar();
    void analiseDeDespesas();
    void movimentoDoCaixa();
    void caixaSimples();
    void movimentacoesDoPeriodo();
    void livroCaixa();
    void relatorioDoCaixa();
    void resultadoDaEmpresa();
    void extratoDeContasGerenciais();
    void pontoDeEquilibrio();
};

namespace {

// A bill typed in the payables register; paid at once when a species is chosen.
void typeBill(const QString &supplier, const QString &account, const QString &history, const QString &due,
              const QString &value, const QString &species = {})
{
    TfrmCadastroContasAPagar w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    type(w.edtCodFornec, supplier);
    type(w.edtContaGerencial, account);
    type(w.edtHistorico, history);
    type(w.edtDtVenc, due);
    type(w.edtValor, value);
    if (!species.isEmpty())
        QVERIFY(chooseItem(w.DBLookupComboBox1, species));
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"O registro foi salvo com sucesso."_s});
}

// Types into an amount field and leaves it for the next one, as the clerk does.
void typeAmount(QLineEdit *field, const QString &text, QWidget *next)
{
    field->setFocus();
    type(field, text);
    next->setFocus();
}

} // namespace

void TestDiaDePagamentos::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    tests::TestCase::init();
    demodesk::logIn();

    // The rent, due on the 20th, and the light bill paid at once in cash.
    typeBill(u"1"_s, u"4"_s, u"ALUGUEL DE MARÇO"_s, u"20032026"_s, u"1500,00"_s);
    typeBill(u"2"_s, u"5"_s, u"CONTA DE LUZ"_s, u"16032026"_s, u"300,00"_s, u"DINHEIRO"_s);
    // Three installments of goods bought, monthly from the first of March.
    {
        TfrmParcelamentoCPagar w;
        w.show();
        w.btnNovoClick();
        type(w.edtCodFornec, u"1"_s);
        type(w.edtConta, u"3"_s);
        type(w.edtValor, u"200,00"_s);
        type(w.edtParcela, u"3"_s);
        type(w.edtHistorico, u"compra de aneis"_s);
        type(w.edtNota, u"4512"_s);
        type(w.edtDuplicata, u"dp-7"_s);
        w.edtDtEmissao->setDate(QDate(2026, 3, 1));
        w.edtVencimento->setDate(QDate(2026, 3, 1));
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.btnInserir->click();
        QCOMPARE(tests::dialogs().takeTexts(),
                 (QStringList{u"Deseja processar as parcelas agora?"_s, u"Lançamentos feitos com sucesso."_s}));
    }
    // The rent settled early with a discount of 15,00.
    {
        TfrmBaixaDeTituloAPagar w;
        w.show();
        w.PageControl1->setCurrentWidget(w.tsListagem);
        w.btnMostrarTodos->click();
        QVERIFY(w.qryDebitosEmAberto->Locate(u"historico"_s, u"ALUGUEL DE MARÇO"_s));
        Q_EMIT w.DBGrid1->rowDoubleClicked();
        w.btnQuitar->click();
        type(w.edtDesconto, u"15"_s);
        QVERIFY(chooseItem(w.lkMoeda, u"DINHEIRO"_s));
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts().last(), u"Baixa concluída com sucesso."_s);
    }
    // A voucher to the salesperson, repaid the same day.
    {
        TfrmInclusaoVale w;
        w.show();
        w.btnNovo->click();
        type(w.edtCodFunc, u"2"_s);
        type(w.edtDtVenc, u"05042026"_s);
        type(w.edtValor, u"100,00"_s);
        w.memHistorico->setPlainText(u"ADIANTAMENTO"_s);
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts().last(), u"Vale gravado com sucesso!"_s);
    }
    {
        TfrmBaixaVales w;
        w.show();
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.btnQuitar->click();
        QCOMPARE(tests::dialogs().takeTexts().last(), u"Vale quitado com sucesso."_s);
    }
    // The driver's lunch on the road, on the light and telephone account.
    {
        TfrmDespesasFuncionarios w;
        w.show();
        w.btnNovo->click();
        type(w.edtCodFunc, u"3"_s);
        type(w.edtCodConta, u"5"_s);
        type(w.edtDestino, u"1"_s);
        type(w.edtHistorico, u"almoço na rota"_s);
        type(w.edtValor, u"45,90"_s);
        tests::dialogs().answer(Button::Yes);
        w.btnSalvar->click();
        tests::dialogs().take();
    }
    // The salesperson's payslip: 1.000,00 of base salary less 80,00 of INSS.
    {
        TfrmFolhaPgto w;
        w.show();
        QApplication::setActiveWindow(&w);
        w.btnNovo->click();
        w.edtCodFunc->setFocus();
        type(w.edtCodFunc, u"2"_s);
        w.edtSalBase->setFocus();
        typeAmount(w.edtSalBase, u"1000,00"_s, w.edtINSS);
        typeAmount(w.edtINSS, u"80"_s, w.edtSalFamilia);
        w.buttonGroupOf(w.rgTipo)->button(0)->click();
        w.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    }
    tests::TestCase::cleanup();
}

void TestDiaDePagamentos::cleanupTestCase()
{
    ClearLoginContext();
}

// The supplier's installment of the first is overdue; nothing else of a
// supplier is open today.
void TestDiaDePagamentos::titulosDoDia()
{
    TfrmTitulosEmAberto w;
    w.show();
    QCOMPARE(gridRows(w.grids.at(0)), QStringList());
    QCOMPARE(gridRows(w.grids.at(1)), QStringList{u"01/03/2026|1|FOLHEADOS LIMEIRA INDÚSTRIA LTDA|200,00"_s});
    QCOMPARE(w.totals.at(1)->text(), u"R$ 200,00"_s);
}

// What is still to be paid up to the end of May: the three installments (the
// payslip is no payable to be paid: it keeps no account and no value due).
void TestDiaDePagamentos::fluxoDeCaixa()
{
    TfrmFluxoCaixaReal w;
    w.show();
    w.d1->setDate(QDate(2026, 3, 1));
    w.d2->setDate(QDate(2026, 5, 31));
    w.btnPesquisar->click();
    QCOMPARE(gridRows(w.DBGrid1).size(), 3);
    QCOMPARE(w.lblDespesas->text(), u"-600,00"_s);
    QCOMPARE(w.lblReceitas->text(), u"0,00"_s);
    QCOMPARE(w.lblResultado->text(), u"-600,00"_s);
}

// The suppliers paid: the rent less its discount and the light bill.
void TestDiaDePagamentos::liquidacao()
{
    TfrmAnaliseLiqContPagar w;
    w.show();
    QCOMPARE(w.lblQtde->text(), u"02"_s);
    QCOMPARE(w.lblTotal->text(), u"1.785,00"_s);
}

void TestDiaDePagamentos::contasPagas()
{
    TfrmRelacaoContasPagas w;
    w.show();
    QCOMPARE(gridRows(w.grdSintetica), (QStringList{u"4|ALUGUEL|1.485,00"_s, u"5|ENERGIA, ÁGUA E TELEFONE|345,90"_s,
                                                    u"6|SALÁRIOS E VALES|100,00"_s}));
    // The suppliers and the employees paid.
    QCOMPARE(gridRows(w.grdFornecedor).size(), 4);
    QCOMPARE(child<QLabel>(&w, "lblTotalSintetica")->text(), u"1.930,90"_s);
}

void TestDiaDePagamentos::contasAPagar()
{
    TfrmRelacaoContasAPagar w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    QCOMPARE(child<QLabel>(&w, "lblTotal")->text(), u"200,00"_s);
}

// What fell due in the last month and was paid, by account.
void TestDiaDePagamentos::analiseDeDespesas()
{
    TfrmAnaliseDespesas w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"5|ENERGIA, ÁGUA E TELEFONE|345,90"_s,
                                               u"6|SALÁRIOS E VALES|100,00"_s}));
    QCOMPARE(w.lblQuantidade->text(), u"03"_s);
    QCOMPARE(w.lblValor->text(), u"445,90"_s);
}

// Every demo account of a payment is an expense account.
void TestDiaDePagamentos::movimentoDoCaixa()
{
    TfrmMovCaixa w;
    w.show();
    QCOMPARE(gridRows(w.grdFornecedor), QStringList());
    QCOMPARE(gridRows(w.grdDespesas).size(), 2);
    QCOMPARE(w.lblSaldoInicial->text(), u"0,00"_s);
    QCOMPARE(w.lblResultado->text(), u"-1.785,00"_s);
}

// Payments of type A only: the register's bills.
void TestDiaDePagamentos::caixaSimples()
{
    TfrmCaixaSimples w;
    w.show();
    QCOMPARE(gridRows(w.grdDespesas).size(), 2);
    QCOMPARE(w.lblDespesas->text(), u"1.785,00"_s);
    QCOMPARE(w.lblResultado->text(), u"-1.785,00"_s);
}

void TestDiaDePagamentos::movimentacoesDoPeriodo()
{
    TfrmMovPeriodo w;
    w.show();
    QCOMPARE(gridRows(w.grdFaturamento), QStringList());
    QCOMPARE(gridRows(w.grdPagas).size(), 4);
}

// The voucher repaid in, everything paid out.
void TestDiaDePagamentos::livroCaixa()
{
    TfrmLivroCaixa w;
    w.show();
    QCOMPARE(w.lblEntradas->text(), u"100,00"_s);
    QCOMPARE(w.lblSaidas->text(), u"1.930,90"_s);
    QCOMPARE(w.lblSaldoAtual->text(), u"-1.830,90"_s);
}

// The suppliers paid; an employee's repayment is no receipt of a customer.
void TestDiaDePagamentos::relatorioDoCaixa()
{
    TfrmRelCaixa w;
    w.show();
    QCOMPARE(w.lblEntradas->text(), u"0,00"_s);
    QCOMPARE(w.lblSaidas->text(), u"1.785,00"_s);
}

void TestDiaDePagamentos::resultadoDaEmpresa()
{
    TfrmResultadoEmpresa w;
    w.show();
    QStringList expenses;
    for (const QString &row : gridRows(w.DBGrid2))
        expenses << row.section(u'|', 0, 2);
    QCOMPARE(expenses, (QStringList{u"4|ALUGUEL|1.485,00"_s, u"5|ENERGIA, ÁGUA E TELEFONE|345,90"_s,
                                    u"6|SALÁRIOS E VALES|100,00"_s}));
    QCOMPARE(w.lblDespesas->text(), u"R$ 1.930,90"_s);
    // The voucher repaid, in cash.
    QStringList revenue;
    for (const QString &row : gridRows(w.DBGrid1))
        revenue << row.section(u'|', 0, 2);
    QCOMPARE(revenue, QStringList{u"1|DINHEIRO|100,00"_s});
    QCOMPARE(w.lblReceitas->text(), u"R$ 100,00"_s);
}

void TestDiaDePagamentos::extratoDeContasGerenciais()
{
    TfrmExtratoContasGerenciais w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"4|ALUGUEL"_s, u"5|ENERGIA, ÁGUA E TELEFONE"_s,
                                               u"6|SALÁRIOS E VALES"_s}));
}

// The day's payments as the break-even analysis weighs them: every account
// paid, and the expenses among them, with no sale to cover them.
void TestDiaDePagamentos::pontoDeEquilibrio()
{
    TfrmPontoEquilibrio w;
    w.show();
    QCOMPARE(gridRows(w.grdDespesas), (QStringList{u"4|ALUGUEL|1.485,00|76,907 %"_s,
                                                   u"5|ENERGIA, ÁGUA E TELEFONE|345,90|17,914 %"_s,
                                                   u"6|SALÁRIOS E VALES|100,00|5,179 %"_s}));
    QCOMPARE(w.lblTotalDespesas->text(), u"1.930,90"_s);
    // The voucher repaid is money in on its account, weighed in no formula.
    QCOMPARE(gridRows(w.grdReceitas), QStringList{u"6|SALÁRIOS E VALES|100,00|100,000 %"_s});
    QCOMPARE((QStringList{w.lblPontoEquilibrio->text(), w.lblMargem->text(), w.lblPercMargem->text()}),
             (QStringList{u"0,00"_s, u"-1.930,90"_s, u"0,000 %"_s}));
}

TARVELO_TEST_MAIN(TestDiaDePagamentos)
#include "tst_diadepagamentos.moc"
