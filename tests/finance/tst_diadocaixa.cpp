#include "tests/finance/demodesk.h"
#include "tests/finance/salepath.h"
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "db/schema.h"
#include "finance/cards/tfrmcontrolecartoes.h"
#include "finance/cards/tfrmrellanccartao.h"
#include "finance/cashdesk/tfrmcreddinheirocaixa.h"
#include "finance/cashdesk/tfrmfaturamento.h"
#include "finance/cashdesk/tfrmquitarparcial.h"
#include "finance/cashdesk/tfrmrecebimentocaixa.h"
#include "finance/financing/tfrmprocrecibo.h"
#include "finance/financing/tfrmrecibo.h"
#include "app/handoffs.h"
#include "app/tools/tfrmtitulosemaberto.h"
#include "finance/holders/tfrmconsultaportador.h"
#include "finance/holders/tfrmextratoportador.h"
#include "fiscal/customers/tfrmmovcliente.h"
#include "reports/finance/tfrmextratoconta.h"
#include "reports/finance/tfrmextratocontasgerenciais.h"
#include "reports/receivables/tfrmreldepositoch.h"
#include "finance/reports/tfrmfluxocaixareal.h"
#include "finance/reports/tfrmlivrocaixa.h"
#include "finance/reports/tfrmrelcaixa.h"
#include "finance/reports/tfrmreltitulosabertos.h"
#include "platform/dateedit.h"
#include "platform/radiogroup.h"
#include "reports/finance/tfrmmovperiodo.h"
#include "reports/finance/tfrmresultadoempresa.h"
#include "reports/receivables/tfrmanalisecontasrecebervendedor.h"
#include "reports/receivables/tfrmespeciepagamento.h"
#include "reports/receivables/tfrmrelacaocartaocredito.h"
#include "reports/receivables/tfrmrelacaoinadimplencia.h"
#include "reports/receivables/tfrmrelacaorecebimentocaixa.h"
#include "reports/receivables/tfrmtitulosliquidadosperiodo.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;
using platform::Button;

// The receivable titles of one day at the demo company's cash desk, every one
// made by the window a clerk makes it with, read by the windows and reports
// that list, sum and print them. Made once for the test functions: two orders
// billed and split (cash, cheque and duplicata; card and promissória), a title
// typed by hand, money brought into the cash box, a service receipt settled,
// the duplicata received, part of the promissória received, the cash day
// closed, the cheque deposited and the card title settled by its company.
class TestDiaDoCaixa : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void relatorioDoCaixa();
    void livroCaixa();
    void fluxoDeCaixa();
    void titulosEmAbertoNoRelatorio();
    void titulosEmAbertoNaJanelaDoDia();
    void titulosLiquidados();
    void recebimentosDoCaixa();
    void movimentacoesDoPeriodo();
    void receberPorVendedor();
    void receberPorEspecie();
    void cartoesDeCredito();
    void inadimplencia();
    void movimentacoesDoCliente();
    void extratoDeContasGerenciais();
    void chequesDepositados();
    void portadorDoCheque();
    void resultadoDaEmpresa();

private:
    qint64 m_orderA = 0; // ANA PAULA: cash 30, cheque 40, duplicata 20
    qint64 m_orderB = 0; // JOSÉ CARLOS: card 25, promissória 20
};

namespace {

void leave(QWidget *field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

void typeAndLeave(QLineEdit *field, const QString &text)
{
    type(field, text);
    leave(field);
}

} // namespace

void TestDiaDoCaixa::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    // The card company is the demo's second supplier; it takes 2,5 % of a
    // credit card sale and 1,5 % of a debit card sale.
    tests::exec(u"update cadmoeda set txadministrativa = 2.5, codfornec = 2 where codmoeda = 3"_s);
    tests::exec(u"update cadmoeda set txadministrativa = 1.5, codfornec = 2 where codmoeda = 4"_s);
    tests::TestCase::init();
    demodesk::logIn();

    // Order A, with its plan typed at the order, billed and split.
    m_orderA = salepath::saveOrder(nullptr, u"2"_s, u"AN0003"_s, u"2"_s, salepath::planCashChequeDuplicata);
    QVERIFY(m_orderA > 0);
    {
        TfrmFaturamento desk;
        desk.show();
        QVERIFY(salepath::billOrder(desk, m_orderA));
        QVERIFY(salepath::splitWithCheque(desk, u"850012"_s));
    }
    // Order B, its payment typed at the desk: the cards and the promissória.
    m_orderB = salepath::saveOrder(nullptr, u"3"_s, u"AN0003"_s, u"1"_s);
    QVERIFY(m_orderB > 0);
    QVERIFY(salepath::billAndSplit(
        nullptr, m_orderB,
        {{.species = u"CARTÃO DE CRÉDITO"_s, .due = QDate(2026, 4, 16), .value = u"15,00"_s,
          .document = u"774411"_s, .authorization = u"AUT9"_s},
         {.species = u"CARTÃO DE DÉBITO"_s, .due = QDate(2026, 3, 17), .value = u"10,00"_s,
          .document = u"774412"_s, .authorization = u"AUT10"_s},
         {.species = u"PROMISSÓRIA"_s, .due = QDate(2026, 4, 16), .value = u"20,00"_s}}));
    // A duplicata typed by hand, overdue since the first of the month.
    QVERIFY(salepath::typeReceivable(nullptr, {.codcli = u"5"_s, .value = u"100,00"_s, .due = u"01032026"_s,
                                               .history = u"CONSERTO DE COLAR"_s,
                                               .species = u"DUPLICATA SIMPLES"_s}) > 0);
    // Money brought into the cash box by the salesperson.
    {
        TfrmCredDinheiroCaixa w;
        w.show();
        w.btnNovoClick();
        typeAndLeave(w.edtCodFunc, u"2"_s);
        typeAndLeave(w.edtValor, u"50,00"_s);
        typeAndLeave(w.edtHistorico, u"suprimento de caixa"_s);
        typeAndLeave(w.edtConta, u"12"_s);
        typeAndLeave(w.edtBanco, u"1"_s);
        w.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    }
    // A service receipt of the wholesale customer, saved and settled.
    {
        TfrmRecibo w;
        w.show();
        w.btnNovo->click();
        typeAndLeave(w.EdtCodCli, u"4"_s);
        type(w.edtServico, u"CONSERTO"_s);
        typeAndLeave(w.EdtQuantidade, u"1"_s);
        typeAndLeave(w.EdtPreco, u"60,00"_s);
        w.btnInserir->click();
        tests::dialogs().answer(Button::Yes);
        w.btnSalvar->click();
        tests::dialogs().onModal(u"TfrmProcRecibo"_s, [](QDialog *d) {
            static_cast<TfrmProcRecibo *>(d)->QuitarRecibo1->trigger();
            return 1;
        });
        w.btnLocaliza->click();
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.btnQuitar->click();
        QCOMPARE(tests::dialogs().takeTexts(),
                 (QStringList{u"Deseja salvar este recibo?"_s, u"Deseja quitar este recibo?"_s,
                              u"Recibo Quitado com sucesso!!!"_s}));
    }
    // The duplicata of order A received in full.
    {
        TfrmRecebimentoCaixa w;
        w.show();
        QVERIFY(w.qryReceber->Locate(u"codrec"_s, tests::scalar(u"select codrec from contasreceber "
                                                                "where numped = ? and moeda = 5"_s, {m_orderA})));
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.btnBaixar->click();
        QCOMPARE(tests::dialogs().takeTexts().last(), u"Título baixado com sucesso."_s);
    }
    // 8,00 of the promissória of order B received.
    {
        TfrmRecebimentoCaixa w;
        w.show();
        QVERIFY(w.qryReceber->Locate(u"numped"_s, m_orderB));
        QCOMPARE(w.qryReceber->FieldByName(u"vlliq"_s).AsFloat(), 20.0);
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().onModal(u"TfrmQuitarParcial"_s, [](QDialog *d) {
            auto *partial = static_cast<TfrmQuitarParcial *>(d);
            partial->Edit1->setFocus();
            partial->Edit1->selectAll();
            QTest::keyClicks(partial->Edit1, u"8,00"_s);
            partial->Edit1Exit();
            tests::dialogs().answer(Button::Yes);
            tests::dialogs().answer(Button::Ok);
            partial->btnProcessar->click();
            return -1;
        });
        w.QuitarParcial1->trigger();
        QCOMPARE(tests::dialogs().takeTexts().size(), 3);
    }
    // The day closed.
    QVERIFY(salepath::closeCashDay(nullptr));
    // The cheque of order A deposited.
    QVERIFY(salepath::depositCheque(
        nullptr, tests::scalar(u"select codrec from contasreceber where numped = ? and moeda = 2"_s, {m_orderA})));
    // The card title settled when its company paid.
    {
        TfrmControleCartoes w;
        w.show();
        w.edtPeriodo2->setDate(QDate(2026, 4, 30));
        w.btnPesquisa->click();
        QVERIFY(w.qryCartoes->Locate(u"codmoeda"_s, 3));
        QStringList listed;
        tests::dialogs().onModal(u"TfrmRelLancCartao"_s, [&listed](QDialog *d) {
            auto *list = static_cast<TfrmRelLancCartao *>(d);
            listed = gridRows(list->DBGrid2);
            tests::dialogs().answerInput(u"16/03/2026"_s);
            tests::dialogs().answer(Button::Yes);
            list->QuitarLancamento1->trigger();
            return 0;
        });
        w.DBGrid1DblClick();
        tests::dialogs().take();
        // The card title the split made, as the card control lists it.
        QCOMPARE(listed, QStringList{u"CARTÃO DE CRÉDITO|16/03/2026|16/04/2026|2,50 %|15,00|14,62"_s});
    }
    tests::TestCase::cleanup();
}

void TestDiaDoCaixa::cleanupTestCase()
{
    ClearLoginContext();
}

// The cash received on the day in the cash species, by customers, against the
// card company's fee paid.
void TestDiaDoCaixa::relatorioDoCaixa()
{
    TfrmRelCaixa w;
    w.show();
    // Order A's cash 30 and duplicata 20, the credit card 15 its company
    // paid, 8 of the promissória and the service receipt's 60.
    QCOMPARE(w.lblEntradas->text(), u"133,00"_s);
    QCOMPARE(w.lblSaidas->text(), u"0,38"_s);
    QCOMPARE(w.lblSaldoFinal->text(), u"132,62"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 6);
}

// Every movement of money of the day: the settled titles of customers and
// employees in, the card fee and the cheque deposited out.
void TestDiaDoCaixa::livroCaixa()
{
    TfrmLivroCaixa w;
    w.show();
    QCOMPARE(w.lblEntradas->text(), u"183,00"_s);
    QCOMPARE(w.lblSaidas->text(), u"40,38"_s);
    QCOMPARE(w.lblSaldoAtual->text(), u"142,62"_s);
    QCOMPARE(w.lblSaldoAnterior->text(), u"0,00"_s);
}

// The money still to come, due from the first of March to the end of April:
// the deposited cheque, the debit card, the promissória's balance and the
// typed duplicata.
void TestDiaDoCaixa::fluxoDeCaixa()
{
    TfrmFluxoCaixaReal w;
    w.show();
    w.d1->setDate(QDate(2026, 3, 1));
    w.d2->setDate(QDate(2026, 4, 30));
    w.btnPesquisar->click();
    QCOMPARE(w.lblReceitas->text(), u"162,00"_s);
    QCOMPARE(w.lblDespesas->text(), u"0,00"_s);
    QCOMPARE(w.lblResultado->text(), u"162,00"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 4);
}

void TestDiaDoCaixa::titulosEmAbertoNoRelatorio()
{
    TfrmRelTitulosAbertos w;
    w.show();
    // Up to today: the typed duplicata, due on the first.
    QCOMPARE(gridRows(w.DBGrid1),
             QStringList{u"01/03/2026|16/03/2026|15|5|MARIA DAS GRAÇAS SILVA|100,00|DUPLICATA SIMPLES|0|1"_s});
    // To the end of April the cheque and the promissória's balance too; the
    // debit card never.
    w.d2->setDate(QDate(2026, 4, 30));
    w.btnPesquisar->click();
    QCOMPARE(w.lblQtde->text(), u"3"_s);
    QCOMPARE(w.lblTotal->text(), u"R$ 152,00"_s);
}

void TestDiaDoCaixa::titulosEmAbertoNaJanelaDoDia()
{
    TfrmTitulosEmAberto w;
    w.show();
    QCOMPARE(gridRows(w.grids.at(3)), QStringList{u"01/03/2026|5|MARIA DAS GRAÇAS SILVA|DUPLICATA SIMPLES|100,00"_s});
    QCOMPARE(w.totals.at(3)->text(), u"R$ 100,00"_s);
}

// The titles settled on the day, under the species each was made with.
void TestDiaDoCaixa::titulosLiquidados()
{
    TfrmTitulosLiquidadosPeriodo w;
    w.show();
    w.btnPesquisa->click();
    QStringList rows = gridRows(w.DBGrid1);
    rows.sort();
    // The service receipt is a settled title of its customer like any other.
    QCOMPARE(rows, (QStringList{u"16/03/2026|CARTÃO DE CRÉDITO|15,00|3|JOSÉ CARLOS OLIVEIRA|%1|N|"_s.arg(m_orderB),
                                u"16/03/2026|DINHEIRO|30,00|2|ANA PAULA FERREIRA|%1|N|"_s.arg(m_orderA),
                                u"16/03/2026|DINHEIRO|60,00|4|BIJUTERIAS SOBRALENSES LTDA||N|"
                                "Lancamento Ref. a Recibo 1 feito por ADMIN"_s,
                                u"16/03/2026|DUPLICATA SIMPLES|20,00|2|ANA PAULA FERREIRA|%1|N|"_s.arg(m_orderA),
                                u"16/03/2026|PROMISSÓRIA|8,00|3|JOSÉ CARLOS OLIVEIRA|%1|N|"_s.arg(m_orderB)}));
    QCOMPARE(w.lblTotal->text(), u"R$ 133,00"_s);
}

// What went through the closed cash desk on the day, by the species each
// title holds now.
void TestDiaDoCaixa::recebimentosDoCaixa()
{
    TfrmRelacaoRecebimentoCaixa w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"CARTÃO DE DÉBITO|10,00"_s, u"CHEQUE|40,00"_s, u"DINHEIRO|73,00"_s,
                                               u"DUPLICATA SIMPLES|100,00"_s, u"PROMISSÓRIA|12,00"_s}));
    QCOMPARE(w.lblTotal1->text(), u"R$ 235,00"_s);
}

// The installments billed on the day, by the species each holds now, against
// the card fee paid.
void TestDiaDoCaixa::movimentacoesDoPeriodo()
{
    TfrmMovPeriodo w;
    w.show();
    QCOMPARE(gridRows(w.grdFaturamento).size(), 7);
    QCOMPARE(gridRows(w.grdPagas).size(), 1);
    QString paper;
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&paper](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    w.btnImprimir->click();
    QVERIFY2(paper.contains(u"135,00"_s), qPrintable(paper));
}

void TestDiaDoCaixa::receberPorVendedor()
{
    TfrmAnaliseContasReceberVendedor w;
    w.show();
    w.D2->setDate(QDate(2026, 4, 30));
    w.RadioGroup1->setItemIndex(2);
    Q_EMIT w.RadioGroup1->itemClicked(2);
    QCOMPARE(w.lblQtde->text(), u"07"_s);
    QCOMPARE(w.lblTotal->text(), u"135,00"_s);
    w.RadioGroup1->setItemIndex(0);
    Q_EMIT w.RadioGroup1->itemClicked(0);
    QCOMPARE(w.lblTotal->text(), u"62,00"_s);
}

void TestDiaDoCaixa::receberPorEspecie()
{
    TfrmEspeciePagamento w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid1).size(), 9);
    QCOMPARE(w.lblTotal->text(), u"295,00"_s);
    // "Avista" and "Aprazo" go by the form a title typed by hand records: the
    // typed duplicata, typed "A Prazo"; the titles of the checkout split
    // record none and are listed under "Todos" alone.
    w.RadioGroup1->setItemIndex(1);
    Q_EMIT w.RadioGroup1->itemClicked(1);
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    QCOMPARE(w.lblTotal->text(), u"100,00"_s);
    w.RadioGroup1->setItemIndex(0);
    Q_EMIT w.RadioGroup1->itemClicked(0);
    QCOMPARE(gridRows(w.DBGrid1), QStringList());
}

void TestDiaDoCaixa::cartoesDeCredito()
{
    TfrmRelacaoCartaoCredito w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid2), QStringList{u"CARTÃO DE DÉBITO|1,50 %|10,00|9,85"_s});
}

// A month on, the typed duplicata and the debit card still open are in default.
void TestDiaDoCaixa::inadimplencia()
{
    tests::ServerClock later(QDateTime(QDate(2026, 4, 20), QTime(9, 0)));
    TfrmRelacaoInadimplencia w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid1).size(), 2);
    QCOMPARE(w.lblTotal->text(), u"R$ 110,00"_s);
}

// The fiscal clerk's look at a customer's credit: order B's open debit card
// and promissória balance, its settled credit card and part of the promissória.
void TestDiaDoCaixa::movimentacoesDoCliente()
{
    TfrmMovCliente w;
    w.prepare(InvoiceCustomer{3});
    w.show();
    QCOMPARE(gridRows(w.grdAbertos), (QStringList{u"CARTÃO DE DÉBITO||16/03/2026|17/03/2026|-1|10,00"_s,
                                                  u"PROMISSÓRIA||16/03/2026|16/04/2026|-31|12,00"_s}));
    // Settled titles under the species they were made with.
    QCOMPARE(gridRows(w.grdQuitados), (QStringList{u"CARTÃO DE CRÉDITO||16/04/2026|16/03/2026|-31|15,00"_s,
                                                   u"PROMISSÓRIA||16/04/2026|16/03/2026|-31|8,00"_s}));
    QCOMPARE((QStringList{w.lblCompras->text(), w.lblAberto->text(), w.lblAtraso->text(), w.lblQuitado->text(),
                          w.lblSaldo->text()}),
             (QStringList{u"4 - 45,00"_s, u"2 - 22,00"_s, u"0,00"_s, u"2 - 23,00"_s, u"1.978,00"_s}));
}

// The money of the day by management account: sales, the cash brought in,
// the card fee, and the cheque deposited.
void TestDiaDoCaixa::extratoDeContasGerenciais()
{
    TfrmExtratoContasGerenciais w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"8|TAXAS DE CARTÃO"_s, u"12|TRANSFERÊNCIA ENTRE CAIXA E BANCOS"_s,
                                               u"1|VENDA DE MERCADORIAS"_s}));
    QVERIFY(w.qryLista->Locate(u"codconta"_s, 1));
    QStringList shown;
    tests::dialogs().onModal(u"TfrmExtratoConta"_s, [&shown](QDialog *d) {
        auto *account = static_cast<TfrmExtratoConta *>(d);
        shown << account->lblEntradas->text() << account->lblSaidas->text() << account->lblSaldoAtual->text();
        shown << QString::number(gridRows(account->DBGrid1).size());
        return 0;
    });
    w.DBGrid1DblClick();
    QCOMPARE(shown, (QStringList{u"133,00"_s, u"0,00"_s, u"133,00"_s, u"5"_s}));
}

void TestDiaDoCaixa::chequesDepositados()
{
    TfrmRelDepositoCH w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    QCOMPARE(w.lblQtde->text(), u"01"_s);
    QCOMPARE(w.lblTotal->text(), u"40,00"_s);
}

// The cheque's holders: taken at the split, deposited in the bank.
void TestDiaDoCaixa::portadorDoCheque()
{
    TfrmConsultaPortador w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    QStringList history;
    tests::dialogs().onModal(u"TfrmExtratoPortador"_s, [&history](QDialog *d) {
        history = gridRows(static_cast<TfrmExtratoPortador *>(d)->DBGrid1);
        return 0;
    });
    w.Verextrato1->trigger();
    QCOMPARE(history, (QStringList{u"ADMINISTRADOR|FUNCIONÁRIO|16/03/2026|10:30:00|Fechamento de caixa dia "
                                   "16/03/2026 às 10:30:00 por ADMIN|1|ADMIN"_s,
                                   u"BANCO DO BRASIL S.A.|BANCO|16/03/2026|10:30:00|Cheque enviado para Depósito "
                                   "ref. Depósito: 1 dia 16/03/2026 às 10:30:00 por ADMIN|1|ADMIN"_s}));
}

// The revenue received on the day by the species each title was made with,
// the money brought in and the service receipt among it, against the card fee.
void TestDiaDoCaixa::resultadoDaEmpresa()
{
    TfrmResultadoEmpresa w;
    w.show();
    QStringList revenue;
    for (const QString &row : gridRows(w.DBGrid1))
        revenue << row.section(u'|', 0, 2);
    QCOMPARE(revenue, (QStringList{u"1|DINHEIRO|140,00"_s, u"5|DUPLICATA SIMPLES|20,00"_s,
                                   u"3|CARTÃO DE CRÉDITO|15,00"_s, u"6|PROMISSÓRIA|8,00"_s}));
    QCOMPARE(w.lblReceitas->text(), u"R$ 183,00"_s);
    QCOMPARE(w.lblDespesas->text(), u"R$ 0,38"_s);
    QCOMPARE(w.lblResultado->text(), u"R$ 182,62"_s);
}

TARVELO_TEST_MAIN(TestDiaDoCaixa)
#include "tst_diadocaixa.moc"
