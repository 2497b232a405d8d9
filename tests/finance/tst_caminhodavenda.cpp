#include "tests/app/shellfixture.h"
#include "tests/finance/salepath.h"
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/cashdesk/tfrmfaturamento.h"
#include "finance/cashdesk/tfrmparcelamentocaixa.h"
#include "finance/cashdesk/tfrmrecebimentocaixa.h"
#include "finance/cheques/tfrmdepositocheque.h"
#include "finance/payables/tfrmcadastrocontasapagar.h"
#include "finance/reports/tfrmlivrocaixa.h"
#include "finance/reports/tfrmrelcaixa.h"
#include "fiscal/invoices/tfrmgeranotafiscal.h"
#include "fiscal/invoices/tfrmnotafiscal.h"
#include "fiscal/nfe/nfetxtfile.h"
#include "fiscal/nfe/tfrmgeradorarqnfe.h"
#include "db/schema.h"
#include "platform/dateedit.h"
#include "platform/radiogroup.h"
#include "platform/settings.h"
#include "registers/customers/tfrmcadastroclientes.h"
#include "reports/stock/tfrmanaliseestoque.h"
#include "sales/entry/tfrmparcelaspedido.h"
#include "sales/entry/tfrmvendasnq.h"
#include "sales/loads/tfrmcadlote.h"
#include "sales/loads/tfrmmotagemlote.h"
#include "services/serviceorders/tfrmservicosnq.h"
#include "stock/receipt/tfrmentmercadoria.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>

using namespace Qt::StringLiterals;
using platform::Button;

// The main road of a sale through the windows a user works with, on the demo
// company as the run command makes it, with no row written by hand: login, the
// goods received from the demo's supplier, the customer registered, the sales
// order of a demo product typed and saved with its payment plan, billed at the
// cash desk and split there in cash, cheque and duplicata; its invoice
// generated and printed on the demo's form, and its NF-e file written; the
// order put on a delivery load; the duplicata received, the day closed, a
// payable saved, the cheque deposited and the day's money read in the cash
// book. Beside it, what else a person meets first on the demo: the stock by
// department, a plating service priced by its gold, a demo customer buying on
// a promissória at the cash desk.
class TestCaminhoDaVenda : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void estoquePorDepartamento();
    void servicoDeBanhoPeloOuro();
    void pedidoAteOsTitulos();
    void promissoriaDeClienteDaDemonstracao();
};

void TestCaminhoDaVenda::initTestCase()
{
    // The demo company exactly as the run command makes it: the starting rows
    // the test database has, then the demo through the same loader.
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
}

void TestCaminhoDaVenda::init()
{
    tests::TestCase::init();
    shelltest::resetProgramState();
}

void TestCaminhoDaVenda::cleanup()
{
    QCOMPARE(tests::titleTotalsDifference(), QString());
    QCOMPARE(tests::salesTotalsDifference(), QString());
    ClearLoginContext();
    tests::TestCase::cleanup();
}

// Every section of the demo has its department: the stock is shared out
// among them, not shown as 0 % everywhere.
void TestCaminhoDaVenda::estoquePorDepartamento()
{
    TfrmAnaliseEstoque analysis;
    QCOMPARE(gridRows(analysis.grdDepartamento),
             (QStringList{u"ACESSÓRIOS|100|44,053 %|5.700,00"_s, u"JOIAS E SEMIJOIAS|127|55,947 %|2.553,92"_s,
                          u"SERVIÇOS|0|0,000 %|0,00"_s}));
}

// The demo's plating service, on half a kilo of a customer's pieces: priced by
// the gold it lays on them (bath 0,002 and labour 0,003 of gold a gram, gold
// at R$ 350,75: R$ 1,7538 a gram), and its printout shows the labour index the
// screen shows.
void TestCaminhoDaVenda::servicoDeBanhoPeloOuro()
{
    CurrentLogin = u"ADMIN"_s;
    CurrentUserCode = u"1"_s;
    TfrmServicosNQ order;
    order.show();
    order.sbNovo->click();
    salepath::typeServiceLine(order, u"SE0001"_s);
    QCOMPARE(order.edtUnGr->text(), u"1,7538"_s);
    QCOMPARE(order.edtTotal->text(), u"876,90"_s);
    order.sbInserirClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    const QStringList line = gridRows(order.DBGrid1);
    QCOMPARE(line.size(), 1);
    QVERIFY2(line.first().contains(u"|0,0030|"_s), qPrintable(line.first()));
    QString paper;
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&paper](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    order.sbSalvarClick();
    tests::dialogs().take();
    // The line's "BANHO" and "M.OBRA", and its total.
    QStringList printed;
    for (const QString &row : paper.split(u'\n')) {
        if (row.startsWith(u"15  "_s))
            printed << row.section(u"  64  "_s, 1);
    }
    QVERIFY2(printed.contains(u"0,0020"_s) && printed.contains(u"0,0030"_s) && printed.contains(u"876,90"_s),
             qPrintable(printed.join(u'\n')));
    ClearLoginContext();
}

void TestCaminhoDaVenda::pedidoAteOsTitulos()
{
    tests::ProgramFolder folder;
    shelltest::MainWindow window;
    QVERIFY(window->started());
    QVERIFY(shelltest::login(window.get(), u"ADMIN"_s, u"admin"_s));
    tests::dialogs().take();

    // The goods received: ten rings bought from the demo's supplier, into the
    // physical and the fiscal stock.
    QVERIFY(salepath::receiveRings(window.get()));
    QCOMPARE(tests::scalar(u"select concat_ws('/', qtestoque, quota) from cadprod where Referencia = 'AN0003'"_s)
                 .toString(),
             u"35/35"_s);

    // The customer.
    {
        TfrmCadastroClientes customers(window.get());
        customers.show();
        QApplication::setActiveWindow(&customers);
        tests::dialogs().answer(Button::Yes); // pessoa física
        customers.btnNovo->click();
        type(customers.edtCliente, u"maria da silva"_s);
        customers.edtCpf->setFocus();
        type(customers.edtCpf, u"27634589128"_s);
        customers.edtCodMunicipio->setFocus();
        type(customers.edtCodMunicipio, u"3550308"_s);
        customers.edtEndereco->setFocus();
        customers.btnSalvar->click();
        tests::dialogs().take();
    }
    const QString codcli = tests::scalar(u"select codcli from cadcliente where cliente = 'MARIA DA SILVA'"_s).toString();
    QVERIFY(!codcli.isEmpty());

    // The sales order of a demo product: a new order starts with the consumer
    // customer, the customer typed over it; Save asks for the installments.
    const qint64 numped = salepath::saveOrder(window.get(), codcli, u"AN0003"_s, u"2"_s,
                                              salepath::planCashChequeDuplicata);
    QVERIFY(numped > 0);
    QCOMPARE(tests::scalar(u"select concat_ws('/', codcli, vlliquido, ifnull(dtfatura, '-')) from pedido "
                           "where numped = ?"_s, {numped})
                 .toString(),
             codcli + u"/90/-"_s);
    QCOMPARE(tests::scalar(u"select count(*) from cadformapag where numped = ?"_s, {numped}).toInt(), 3);

    // The cash desk bills it, then splits it: the plan completed with the cheque's data.
    {
        TfrmFaturamento desk(window.get());
        desk.show();
        QVERIFY(salepath::billOrder(desk, numped));
        QCOMPARE(gridRows(desk.DBGrid2).size(), 1);
        QCOMPARE(tests::scalar(u"select qtestoque from cadprod where Referencia = 'AN0003'"_s).toInt(), 33);
        QVERIFY(salepath::splitWithCheque(desk, u"850012"_s));
    }
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', parcela, vlliq, moeda, dtvencimento, "
                           "numcheque, numbanco, ifnull(dtquitacao, '-')) order by codrec) "
                           "from contasreceber where numped = ?"_s,
                           {numped})
                 .toString(),
             u"1/30/1/2026-03-16/0/0/-,2/20/5/2026-03-16/0/0/-,3/40/2/2026-04-16/850012/341/-"_s);

    // The fiscal clerk invoices the billed order and prints it on the form:
    // the order's price, the fiscal stock lowered, the physical stock left
    // where the billing put it, the counters advanced.
    {
        salepath::PrintedInvoice printed;
        QVERIFY(salepath::printInvoice(window.get(), numped, &printed));
        QCOMPARE(printed.lines, QStringList{u"1|ANEL SOLITÁRIO FOLHEADO|UND|2,000|45,00"_s});
        QCOMPARE(printed.paper, QString::fromUtf16(
            u"== página 1 de 1 ==\n"
            u"03  70..70          32  X\n"
            u"03  85..84+6       129  1\n"
            u"08  2..18+4        128  VENDA DE MERCADORIA ADQUIRIDA\n"
            u"08  35..36+4       128  6102\n"
            u"11  2..11+8        128  MARIA DA SILVA - 6\n"
            u"11  55..62+4       128  276.345.891-28\n"
            u"11  85..90         128  16/03/2026\n"
            u"13  72..77         128  00.000-000\n"
            u"15  2..6+4         128  SAO PAULO\n"
            u"15  40..40+2       128  SP\n"
            u"20  2..1+6         128  1\n"
            u"20  10..22+8       128  ANEL SOLITARIO FOLHEADO\n"
            u"20  45..45+8       128  UND\n"
            u"20  51+2..50+8     128  2\n"
            u"20  62+4..64+4     128  45,00\n"
            u"20  74+4..76+4     128  90,00\n"
            u"20  89+4..89+6     128  18\n"
            u"40  4+4..6+4       128  90,00\n"
            u"40  22+4..24+4     128  16,20\n"
            u"40  80+4..82+4     128  90,00\n"
            u"42  80+4..82+4     128  90,00\n"
            u"48  2..1+6         128  2\n"
            u"48  63..64+4       128  0,00\n"
            u"48  78..79+4       128  0,00\n"
            u"62  85..84+6       129  1\n"));
    }
    QCOMPARE(tests::scalar(u"select concat_ws('/', numnota, serie, SeloFiscal, codcli, cfop, pericms, baseicms, "
                           "vlicms, vlprod, vlnota, QtVolumes, Especie) from nfsaidas where numped = ?"_s,
                           {numped})
                 .toString(),
             u"1/1/1/"_s + codcli + u"/6102/18/90/16.2/90/90/2/VOLUMES"_s);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', i.codprod, i.qtsaida, i.prvenda, i.vltotalnf, "
                           "i.aliqicms, i.vlicms)) from nfsaidasitens i join nfsaidas n using (numtranssaida) "
                           "where n.numped = ?"_s,
                           {numped})
                 .toString(),
             u"1/2/45/90/18/16.2"_s);
    QCOMPARE(tests::scalar(u"select concat_ws('/', qtestoque, quota) from cadprod where Referencia = 'AN0003'"_s)
                 .toString(),
             u"33/33"_s);
    QCOMPARE(tests::scalar(u"select concat_ws('/', emissaonf, numnota) from pedido where numped = ?"_s, {numped})
                 .toString(),
             u"2026-03-16/1"_s);
    QCOMPARE(tests::scalar(u"select concat_ws('/', numnota, SeloFiscal) from cadparametos"_s).toString(), u"2/2"_s);

    // The NF-e file of the invoice, for the outside issuer program: the
    // invoice put on the work list and the file written from its tab.
    const QVariant invoice = tests::scalar(u"select numtranssaida from nfsaidas where numped = ?"_s, {numped});
    {
        TfrmGeradorArqNFe nfe(window.get());
        nfe.show();
        QVERIFY(salepath::writeNfeFile(nfe, invoice));
    }
    {
        QFile file(platform::windowsPath(QString::fromLatin1(nfe::kFilePath)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(file.readAll());
        QVERIFY2(text.startsWith(u"NOTAFISCAL|1\r\n"_s), qPrintable(text));
        // The company, the customer and the ring, as the demo has them.
        for (const QString &record : {u"\r\nC02|11222333000181"_s, u"|MARIA DA SILVA|"_s, u"|71171900|"_s})
            QVERIFY2(text.contains(record), qPrintable(record + u"\n"_s + text));
    }
    QVERIFY(!tests::scalar(u"select ChaveNFe from nfsaidas where numtranssaida = ?"_s, {invoice})
                 .toString()
                 .trimmed()
                 .isEmpty());

    // A delivery load registered for the demo's driver, and the billed order
    // put on it.
    {
        TfrmCadLote load(window.get());
        load.show();
        QApplication::setActiveWindow(&load);
        load.btnNovo->click();
        type(load.edtLote, u"rota caucaia"_s);
        type(load.edtDtSaida, u"17032026"_s);
        load.edtCodFunc->setFocus();
        type(load.edtCodFunc, u"3"_s);
        load.edtLote->setFocus();
        QCOMPARE(load.lblNomeFunc->text(), u"FRANCISCO DAS CHAGAS LIMA"_s);
        load.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    }
    const QVariant codlote = tests::scalar(u"select codlote from cadlote where lote = 'ROTA CAUCAIA'"_s);
    QVERIFY(codlote.isValid());
    {
        TfrmMotagemLote assembly(window.get());
        assembly.show();
        // The demo's own load is offered beside the one just registered.
        QVERIFY(chooseItem(assembly.cbLote, u"1"_s));
        QCOMPARE(assembly.lblNomeLote->text(), u"ROTA DO LITORAL OESTE"_s);
        QVERIFY(salepath::putOnLoad(assembly, codlote.toString(), numped));
        QCOMPARE(assembly.PageControl1->tabText(1), u"Pedidos do Lote: ROTA CAUCAIA já somam 1 pedidos"_s);
    }
    QCOMPARE(tests::scalar(u"select lote from pedido where numped = ?"_s, {numped}), codlote);

    // The receipts offer the duplicata, not the cash paid at the checkout;
    // the duplicata is received into the demo's bank.
    QVERIFY(salepath::receiveDuplicata(window.get(), numped));
    QCOMPARE(tests::scalar(u"select concat_ws('/', dtquitacao, codconta) from contasreceber "
                           "where numped = ? and parcela = 2"_s, {numped}).toString(),
             u"2026-03-16/1"_s);

    // The day closed at the cash desk: the cash settled, the cheque in hand.
    QVERIFY(salepath::closeCashDay(window.get()));
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', parcela, ifnull(dtquitacao, '-'), codconta, "
                           "ifnull(StatusCH, '-')) order by parcela) from contasreceber where numped = ?"_s,
                           {numped})
                 .toString(),
             u"1/2026-03-16/1/-,2/2026-03-16/1/-,3/-/1/CP"_s);

    // A payable of the demo's supplier, booked to one of the demo's accounts.
    {
        TfrmCadastroContasAPagar payables(window.get());
        payables.show();
        QApplication::setActiveWindow(&payables);
        payables.btnNovo->click();
        type(payables.edtCodFornec, u"1"_s);
        type(payables.edtContaGerencial, u"4"_s);
        type(payables.edtHistorico, u"ALUGUEL DE MARÇO"_s);
        type(payables.edtDtVenc, u"20032026"_s);
        type(payables.edtValor, u"1500,00"_s);
        tests::dialogs().answer(Button::Ok);
        payables.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"O registro foi salvo com sucesso."_s});
    }
    QCOMPARE(tests::scalar(u"select concat_ws('/', codfornec, codconta, valor) from contaspagar"_s)
                 .toString(),
             u"1/4/1500"_s);

    // The cheque deposited into the demo's bank.
    const QVariant cheque =
        tests::scalar(u"select codrec from contasreceber where numped = ? and parcela = 3"_s, {numped});
    QVERIFY(salepath::depositCheque(window.get(), cheque));
    QCOMPARE(tests::scalar(u"select count(*) from depositoitens where CodRec = ?"_s, {cheque}).toInt(), 1);

    // The cash book of the day: the money received and the cheque deposited.
    {
        TfrmLivroCaixa book(window.get());
        book.show();
        book.btnPesquisar->click();
        const QStringList rows = gridRows(book.DBGrid1);
        QVERIFY2(!rows.isEmpty(), "o livro caixa do dia veio vazio");
        QVERIFY2(book.lblEntradas->text() != u"0,00"_s, qPrintable(rows.join(u'\n')));
    }
    // The cash report of the day, reached from the reports menu after the
    // closing: the cash received at the checkout and the duplicata received.
    {
        TfrmRelCaixa report(window.get());
        report.show();
        report.btnPesquisar->click();
        const QStringList rows = gridRows(report.DBGrid1);
        QVERIFY2(!rows.isEmpty(), "o relatório do caixa do dia veio vazio");
        QCOMPARE(report.lblEntradas->text(), u"50,00"_s);
    }
    tests::dialogs().take();
}

// A demo customer buys one ring and pays it on a promissória the cashier
// types at the cash desk: the customer's credit limit takes it.
void TestCaminhoDaVenda::promissoriaDeClienteDaDemonstracao()
{
    CurrentLogin = u"ADMIN"_s;
    CurrentUserCode = u"1"_s;
    // The cashier works at the company's cash box, where the split's titles
    // enter the day.
    CurrentCashAccount = u"1"_s;
    // No plan at the order: the cashier takes the payment.
    const qint64 numped = salepath::saveOrder(nullptr, u"2"_s, u"AN0003"_s, u"1"_s);
    QVERIFY(numped > 0);
    TfrmFaturamento desk;
    desk.show();
    QVERIFY(salepath::billOrder(desk, numped));
    QStringList told;
    tests::dialogs().onModal(u"TfrmParcelamentoCaixa"_s, [&told](QDialog *d) {
        auto &split = *static_cast<TfrmParcelamentoCaixa *>(d);
        split.DBLookupComboBox1MouseActivate();
        chooseItem(split.DBLookupComboBox1, u"PROMISSÓRIA"_s);
        split.DBLookupComboBox1CloseUp();
        split.edtVencimento->setEnabled(true);
        split.edtVencimento->setDate(QDate(2026, 4, 16));
        type(split.edtValor, u"45,00"_s);
        split.Button1->click();
        told = tests::dialogs().takeTexts();
        split.SpeedButton1->click();
        return 1;
    });
    QVERIFY(desk.qryPendentes->Locate(u"numped"_s, numped));
    QTest::keyClick(desk.DBGrid2, Qt::Key_Return);
    tests::dialogs().take();
    QCOMPARE(told, QStringList());
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', parcela, vlliq, moeda) order by codrec) "
                           "from contasreceber where numped = ?"_s,
                           {numped})
                 .toString(),
             u"1/45/6"_s);
    ClearLoginContext();
}

TARVELO_TEST_MAIN(TestCaminhoDaVenda)
#include "tst_caminhodavenda.moc"
