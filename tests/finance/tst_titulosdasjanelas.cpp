#include "tests/finance/demodesk.h"
#include "tests/finance/salepath.h"
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "db/schema.h"
#include "finance/cashdesk/tfrmfaturamento.h"
#include "finance/cashdesk/tfrmparcelamentoconciliacao.h"
#include "finance/cashdesk/tfrmrecebimentocaixa.h"
#include "finance/cashdesk/tfrmtrocanumerarios.h"
#include "finance/financing/tfrmemissaopromissoria.h"
#include "finance/maintenance/tfrmmanutencaotitulos.h"
#include "finance/reports/tfrmlivrocaixa.h"
#include "finance/reports/tfrmrelcaixa.h"
#include "finance/reports/tfrmreltitulosabertos.h"
#include "platform/dateedit.h"
#include "registers/customers/tfrmcadastroclientes.h"
#include "reports/receivables/tfrmtitulosliquidadosperiodo.h"
#include "sales/delivery/tfrmrelcontrolepedido.h"
#include "sales/entry/tfrmvendasnq.h"
#include "sales/releases/tfrmliberacoes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;
using platform::Button;

// The receivable titles the cash desk's windows make besides the plain split,
// read where other windows read them. Made once for the test functions:
// ANA PAULA's order of three rings split into a booklet of three monthly
// installments; two orders of JOSÉ CARLOS split at the desk, one in a
// promissória due today, the other in a duplicata exchanged at the receipts
// window for cash and a cheque; two orders of BIJUTERIAS SOBRALENSES billed
// and reconciled together in cash and a duplicata; the cash day closed.
class TestTitulosDasJanelas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void carne();
    void relatorioDoCaixaELivroCaixa();
    void titulosLiquidadosEAbertos();
    void controleDePedidos();
    void liberacaoDeCredito();
    void analiseDeCredito();
    void atrasoNoPedido();
    void manutencaoDeTitulos();

private:
    qint64 m_booklet = 0;     // ANA PAULA, 3 rings: three booklet installments of 45,00
    qint64 m_promissory = 0;  // JOSÉ CARLOS, a ring: a promissória of 45,00 due today
    qint64 m_exchanged = 0;   // JOSÉ CARLOS, a ring: 20,00 in cash and a cheque of 25,00
    qint64 m_reconciled = 0;  // BIJUTERIAS SOBRALENSES: the order the reconciliation booked under
    qint64 m_other = 0;       // BIJUTERIAS SOBRALENSES: the other order it paid
};

namespace {

// A sales order of rings, saved with no plan, billed at the cash desk and
// split there in the parts typed.
qint64 sellAndSplit(const QString &codcli, const QString &rings, const QList<salepath::Part> &parts)
{
    const qint64 numped = salepath::saveOrder(nullptr, codcli, u"AN0003"_s, rings);
    return numped != 0 && salepath::billAndSplit(nullptr, numped, parts) ? numped : 0;
}

} // namespace

void TestTitulosDasJanelas::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    // The shop sells on a booklet of installments ("carnê"), its species
    // one every company starts with.
    tests::TestCase::init();
    demodesk::logIn();

    m_booklet = sellAndSplit(u"2"_s, u"3"_s, {{u"CARNÊ"_s, QDate(2026, 4, 16), u"45,00"_s},
                                                {u"CARNÊ"_s, QDate(2026, 5, 16), u"45,00"_s},
                                                {u"CARNÊ"_s, QDate(2026, 6, 16), u"45,00"_s}});
    QVERIFY(m_booklet > 0);
    m_promissory = sellAndSplit(u"3"_s, u"1"_s, {{u"PROMISSÓRIA"_s, QDate(2026, 3, 16), u"45,00"_s}});
    QVERIFY(m_promissory > 0);
    m_exchanged = sellAndSplit(u"3"_s, u"1"_s, {{u"DUPLICATA SIMPLES"_s, QDate(2026, 3, 16), u"45,00"_s}});
    QVERIFY(m_exchanged > 0);
    // The duplicata exchanged for 20,00 in cash and a cheque for April.
    {
        TfrmRecebimentoCaixa receipts;
        receipts.show();
        QVERIFY(receipts.qryReceber->Locate(u"numped"_s, m_exchanged));
        receipts.DBGrid1->selectRow(receipts.DBGrid1->currentIndex().row());
        tests::dialogs().onModal(u"TfrmTrocaNumerarios"_s, [](QDialog *d) {
            auto &exchange = *static_cast<TfrmTrocaNumerarios *>(d);
            salepath::addPart(exchange, {u"DINHEIRO"_s, QDate(2026, 3, 16), u"20,00"_s});
            salepath::addPart(exchange, {u"CHEQUE"_s, QDate(2026, 4, 16), u"25,00"_s, u"900123"_s});
            exchange.SpeedButton1->click();
            return 1;
        });
        receipts.TrocaNumerarios1->trigger();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    }
    // Two orders of the wholesale customer billed, then paid together.
    {
        m_reconciled = salepath::saveOrder(nullptr, u"4"_s, u"AN0003"_s, u"1"_s);
        m_other = salepath::saveOrder(nullptr, u"4"_s, u"AN0003"_s, u"1"_s);
        QVERIFY(m_reconciled > 0 && m_other > 0);
        TfrmFaturamento desk;
        desk.show();
        QVERIFY(salepath::billOrder(desk, m_reconciled));
        QVERIFY(salepath::billOrder(desk, m_other));
        desk.PageControl1->setCurrentIndex(1);
        QVERIFY(desk.qryPendentes->Locate(u"numped"_s, m_reconciled));
        tests::dialogs().onModal(u"TfrmParcelamentoConciliacao"_s, [](QDialog *d) {
            auto &reconciliation = *static_cast<TfrmParcelamentoConciliacao *>(d);
            salepath::addPart(reconciliation, {u"DINHEIRO"_s, QDate(2026, 3, 16), u"50,00"_s});
            salepath::addPart(reconciliation, {u"DUPLICATA SIMPLES"_s, QDate(2026, 4, 16), u"40,00"_s});
            reconciliation.SpeedButton1->click();
            return 1;
        });
        tests::dialogs().answer(Button::Yes);
        desk.ConciliarCliente1->trigger();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja conciliar os pedidos deste cliente?"_s});
    }
    QVERIFY(salepath::closeCashDay(nullptr));
    tests::TestCase::cleanup();
}

void TestTitulosDasJanelas::cleanupTestCase()
{
    ClearLoginContext();
}

// The booklet lists the order split into booklet installments and prints a
// coupon for each, stub and customer's part alike.
void TestTitulosDasJanelas::carne()
{
    TfrmEmissaoPromissoria w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"%1|2|ANA PAULA FERREIRA|3|135,00"_s.arg(m_booklet)});
    tests::dialogs().answer(Button::Yes);
    const QString paper = tests::previewedPaper([&] { w.ImprimirMatricial1->trigger(); });
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja imprimir este carnê?"_s});
    QStringList coupons;
    const QStringList texts = tests::printedTexts(paper);
    for (int i = 0; i + 1 < texts.size(); ++i)
        if (texts.at(i) == u"Parcela:"_s || texts.at(i) == u"Vencim.:"_s || texts.at(i) == u"Valor..:"_s)
            coupons << texts.at(i) + texts.at(i + 1);
    QStringList expected;
    for (const QString &due : {u"16/04/2026"_s, u"16/05/2026"_s, u"16/06/2026"_s}) {
        const QString parcela = QString::number(expected.size() / 6 + 1);
        expected << u"Valor..:45,00"_s << u"Valor..:45,00"_s << u"Parcela:"_s + parcela << u"Vencim.:"_s + due
                 << u"Parcela:"_s + parcela << u"Vencim.:"_s + due;
    }
    QCOMPARE(coupons, expected);
}

// Money in at the cash desk: the exchange's cash part, settled when it was
// made, and the reconciliation's, settled by the closing; nothing of the
// booklet, the promissória, the cheque or the duplicatas still open.
void TestTitulosDasJanelas::relatorioDoCaixaELivroCaixa()
{
    TfrmRelCaixa cash;
    cash.show();
    QCOMPARE(gridRows(cash.DBGrid1),
             (QStringList{u"16/03/2026||JOSÉ CARLOS OLIVEIRA|VENDA DE MERCADORIAS|20,00|0,00"_s,
                          u"16/03/2026||BIJUTERIAS SOBRALENSES LTDA|VENDA DE MERCADORIAS|50,00|0,00"_s}));
    QCOMPARE(cash.lblEntradas->text(), u"70,00"_s);
    TfrmLivroCaixa book;
    book.show();
    QCOMPARE(gridRows(book.DBGrid1).size(), 2);
    QCOMPARE((QStringList{book.lblEntradas->text(), book.lblSaidas->text(), book.lblSaldoAtual->text()}),
             (QStringList{u"70,00"_s, u"0,00"_s, u"70,00"_s}));
}

// The settled and the open titles, each under the order the exchange or the
// reconciliation booked it.
void TestTitulosDasJanelas::titulosLiquidadosEAbertos()
{
    TfrmTitulosLiquidadosPeriodo settled;
    settled.show();
    settled.btnPesquisa->click();
    QCOMPARE(gridRows(settled.DBGrid1),
             (QStringList{u"16/03/2026|DINHEIRO|20,00|3|JOSÉ CARLOS OLIVEIRA|%1|N|"_s.arg(m_exchanged),
                          u"16/03/2026|DINHEIRO|50,00|4|BIJUTERIAS SOBRALENSES LTDA|%1|N|"_s.arg(m_reconciled)}));
    TfrmRelTitulosAbertos open;
    open.show();
    open.d2->setDate(QDate(2026, 6, 30));
    open.btnPesquisar->click();
    QCOMPARE(gridRows(open.DBGrid1),
             (QStringList{u"16/03/2026|16/03/2026|0|3|JOSÉ CARLOS OLIVEIRA|45,00|PROMISSÓRIA|%1|1"_s.arg(m_promissory),
                          u"16/04/2026|16/03/2026|-31|2|ANA PAULA FERREIRA|45,00|CARNÊ|%1|1"_s.arg(m_booklet),
                          u"16/04/2026|16/03/2026|-31|3|JOSÉ CARLOS OLIVEIRA|25,00|CHEQUE|%1|2"_s.arg(m_exchanged),
                          u"16/04/2026|16/03/2026|-31|4|BIJUTERIAS SOBRALENSES LTDA|40,00|DUPLICATA SIMPLES|%1|2"_s
                              .arg(m_reconciled),
                          u"16/05/2026|16/03/2026|-61|2|ANA PAULA FERREIRA|45,00|CARNÊ|%1|2"_s.arg(m_booklet),
                          u"16/06/2026|16/03/2026|-92|2|ANA PAULA FERREIRA|45,00|CARNÊ|%1|3"_s.arg(m_booklet)}));
    QCOMPARE(open.lblTotal->text(), u"R$ 245,00"_s);
}

// What each order still owes. The exchanged order: 20,00 paid and its cheque,
// which the list leaves out until asked for cheques and cards. The
// reconciliation books both orders' titles under one of them, so that one
// shows what is owed of the two against its own value (45,00, of which 5,00
// "paid"), and the other has no title left to list.
void TestTitulosDasJanelas::controleDePedidos()
{
    TfrmRelControlePedido w;
    w.show();
    const QString ana = u"%1|16/03/2026||16/03/2026|0,00|135,00|135,00|ANA PAULA FERREIRA||ADMIN"_s.arg(m_booklet);
    const QString promissory = u"%1|16/03/2026||16/03/2026|0,00|45,00|45,00|JOSÉ CARLOS OLIVEIRA||ADMIN"_s
                                   .arg(m_promissory);
    const QString reconciled = u"%1|16/03/2026||16/03/2026|5,00|45,00|40,00|BIJUTERIAS SOBRALENSES LTDA|"
                               "BIJU SOBRAL|ADMIN"_s.arg(m_reconciled);
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{ana, promissory, reconciled}));
    w.CheckBox2->click();
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{ana, promissory,
                          u"%1|16/03/2026||16/03/2026|20,00|45,00|25,00|JOSÉ CARLOS OLIVEIRA||ADMIN"_s.arg(m_exchanged),
                          reconciled}));
}

// Forty days on, the release of credit shows the customer's titles 5 days
// overdue or more: the promissória, and the cheque of the exchange.
void TestTitulosDasJanelas::liberacaoDeCredito()
{
    tests::ServerClock later(QDateTime(QDate(2026, 4, 25), QTime(9, 0)));
    TfrmLiberacoes w;
    w.show();
    type(w.DBEdit3, u"3"_s);
    w.DBEdit3Exit();
    QCOMPARE(gridRows(w.dbgrd1),
             (QStringList{u"16/03/2026|PROMISSÓRIA|45,00|40"_s, u"16/04/2026|CHEQUE|25,00|09"_s}));
    // 2.000,00 less the 70,00 still open.
    QCOMPARE(w.lblDisponivel->text(), u"1.930,00"_s);
}

// The same customer's credit analysis in the register.
void TestTitulosDasJanelas::analiseDeCredito()
{
    tests::ServerClock later(QDateTime(QDate(2026, 4, 25), QTime(9, 0)));
    TfrmCadastroClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(w.qryCliente->Locate(u"codcli"_s, 3));
    w.DBGrid1DblClick();
    QCOMPARE(gridRows(w.DBGrid3), (QStringList{u"%1|PROMISSÓRIA|16/03/2026|16/03/2026|40|45,00"_s.arg(m_promissory),
                                               u"%1|CHEQUE|16/03/2026|16/04/2026|9|25,00"_s.arg(m_exchanged)}));
    QCOMPARE(gridRows(w.DBGrid2), QStringList{u"%1|DINHEIRO|16/03/2026|16/03/2026|0|20,00"_s.arg(m_exchanged)});
    QCOMPARE((QStringList{w.lblTotAberto->text(), w.lblTotAtraso->text(), w.lblQtAtrasados->text(),
                          w.lblTotQuitado->text(), w.lblTotCompras->text(), w.lblSaldo->text()}),
             (QStringList{u"70,00"_s, u"70,00"_s, u"2"_s, u"20,00"_s, u"90,00"_s, u"1.930,00"_s}));
}

// Forty days on, an order of the customer with the overdue promissória takes
// no line until a release names it; the booklet's customer, whose overdue
// installment is no cheque, promissória or duplicata, takes hers at once.
void TestTitulosDasJanelas::atrasoNoPedido()
{
    tests::ServerClock later(QDateTime(QDate(2026, 4, 25), QTime(9, 0)));
    const auto typeRing = [](TfrmVendasNQ &order) { salepath::typeOrderLine(order, u"AN0003"_s, u"1"_s); };
    const auto lines = [](qint64 numped) {
        return tests::scalar(u"select count(*) from pedidoitens where numped = ?"_s, {numped}).toInt();
    };
    TfrmVendasNQ order;
    order.show();
    order.sbNovo->click();
    type(order.dbedtCodCli, u"3"_s);
    order.dbedtCodCliExit();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    const qint64 numped = order.currentOrder();
    tests::dialogs().answer(Button::Ok);
    typeRing(order);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Existem títulos em atraso deste cliente."_s});
    QCOMPARE(lines(numped), 0);
    {
        TfrmLiberacoes release;
        release.show();
        type(release.DBEdit2, QString::number(numped));
        release.DBEdit2Exit();
        type(release.DBEdit3, u"3"_s);
        release.DBEdit3Exit();
        release.dbmmo1->setPlainText(u"CLIENTE ANTIGO, PAGA NO SABADO"_s);
        tests::dialogs().answer(Button::Ok);
        release.btn1->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Liberação feita com sucesso!!!"_s});
    }
    typeRing(order);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(lines(numped), 1);

    TfrmVendasNQ booklet;
    booklet.show();
    booklet.sbNovo->click();
    type(booklet.dbedtCodCli, u"2"_s);
    booklet.dbedtCodCliExit();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    typeRing(booklet);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(lines(booklet.currentOrder()), 1);
}

// The supervisor's maintenance lists the titles the desk made; a settled one
// is not deleted until its settlement is reversed, and reversed it is open
// again for the reports of open titles and out of the cash report.
void TestTitulosDasJanelas::manutencaoDeTitulos()
{
    TfrmManutencaoTitulos w;
    w.show();
    type(w.Edit1, u"JOSÉ"_s);
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"3|JOSÉ CARLOS OLIVEIRA|45,00|16/03/2026|16/03/2026|"_s,
                                               u"3|JOSÉ CARLOS OLIVEIRA|20,00|16/03/2026|16/03/2026|16/03/2026"_s,
                                               u"3|JOSÉ CARLOS OLIVEIRA|25,00|16/03/2026|16/04/2026|"_s}));
    QVERIFY(w.qryReceber->Locate(u"vlliq"_s, 20.0));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.ExcluirLancamento1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja excluir este lançamento?"_s, u"Este título já está baixado."_s}));
    QCOMPARE(w.qryReceber->FieldByName(u"vlliq"_s).AsFloat(), 20.0);
    tests::dialogs().answer(Button::Yes);
    w.EstornarBaixa1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja estornar a baixa desse título?"_s});
    QCOMPARE(gridRows(w.DBGrid1).at(1), u"3|JOSÉ CARLOS OLIVEIRA|20,00|16/03/2026|16/03/2026|"_s);
    TfrmRelCaixa cash;
    cash.show();
    QCOMPARE(cash.lblEntradas->text(), u"50,00"_s);
    TfrmRelTitulosAbertos open;
    open.show();
    QCOMPARE(gridRows(open.DBGrid1),
             (QStringList{u"16/03/2026|16/03/2026|0|3|JOSÉ CARLOS OLIVEIRA|45,00|PROMISSÓRIA|%1|1"_s.arg(m_promissory),
                          u"16/03/2026|16/03/2026|0|3|JOSÉ CARLOS OLIVEIRA|20,00|DINHEIRO|%1|1"_s.arg(m_exchanged)}));
}

TARVELO_TEST_MAIN(TestTitulosDasJanelas)
#include "tst_titulosdasjanelas.moc"
