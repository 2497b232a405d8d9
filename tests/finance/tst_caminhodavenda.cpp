#include "tests/app/shellfixture.h"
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
    type(order.dbedtCodCli, u"2"_s);
    order.dbedtCodCliExit();
    type(order.edtCodProd, u"SE0001"_s);
    order.edtCodProdExit();
    order.cbxTipoServico->setCurrentIndex(0);
    type(order.edtKgEntrada, u"0,5"_s);
    order.edtKgEntradaExit();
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
    {
        TfrmEntMercadoria receipt(window.get());
        receipt.show();
        receipt.btnNovo->click();
        type(receipt.edtCodFornec, u"1"_s);
        receipt.edtCodFornecExit();
        type(receipt.edtNumNota, u"4512"_s);
        receipt.edtNumNotaExit();
        type(receipt.edtSerie, u"1"_s);
        receipt.rgTipo->setItemIndex(2);
        Q_EMIT receipt.rgTipo->itemClicked(2);
        receipt.edtCodProd->setText(u"1"_s);
        receipt.edtCodProdExit();
        receipt.edtQt->setText(u"10"_s);
        receipt.edtPrUnit->setText(u"18,50"_s);
        QVERIFY(receipt.btnAdicionaItem->isEnabled());
        receipt.btnAdicionaItem->click();
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        receipt.btnSalvar->click();
        const QStringList told = tests::dialogs().takeTexts();
        QCOMPARE(told.size(), 3);
        QVERIFY2(told.last().startsWith(u"A esta nota está salva com sucesso e seu estoque atualizado"_s),
                 qPrintable(told.join(u'\n')));
    }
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
    qint64 numped = 0;
    {
        TfrmVendasNQ order(window.get());
        order.show();
        order.sbNovo->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
        type(order.dbedtCodCli, codcli);
        order.dbedtCodCliExit();
        type(order.edtCodProd, u"AN0003"_s);
        order.edtCodProdExit();
        order.edtQtEnter();
        type(order.edtQt, u"2"_s);
        order.edtQtExit();
        order.edtDescExit();
        order.sbInserirClick();
        numped = order.currentOrder();
        QVERIFY(numped > 0);
        tests::dialogs().onModal(u"TfrmParcelasPedido"_s, [](QDialog *d) {
            auto &plan = *static_cast<TfrmParcelasPedido *>(d);
            const auto add = [&plan](const QString &species, const QDate &due, const QString &value) {
                plan.DBLookupComboBox1MouseActivate();
                chooseItem(plan.DBLookupComboBox1, species);
                plan.DBLookupComboBox1CloseUp();
                plan.edtVencimento->setDate(due);
                type(plan.edtValor, value);
                plan.Button1Click();
            };
            add(u"DINHEIRO"_s, QDate(2026, 3, 16), u"30,00"_s);
            add(u"CHEQUE"_s, QDate(2026, 4, 16), u"40,00"_s);
            add(u"DUPLICATA SIMPLES"_s, QDate(2026, 3, 16), u"20,00"_s);
            plan.SpeedButton1Click();
            return 0;
        });
        tests::dialogs().onModal(u"platform::PrintPreview"_s, [](QDialog *) { return 0; });
        order.sbSalvarClick();
        tests::dialogs().take();
    }
    QCOMPARE(tests::scalar(u"select concat_ws('/', codcli, vlliquido, ifnull(dtfatura, '-')) from pedido "
                           "where numped = ?"_s, {numped})
                 .toString(),
             codcli + u"/90/-"_s);
    QCOMPARE(tests::scalar(u"select count(*) from cadformapag where numped = ?"_s, {numped}).toInt(), 3);

    // The cash desk bills it, then splits it: the plan completed with the cheque's data.
    {
        TfrmFaturamento desk(window.get());
        desk.show();
        QVERIFY(desk.qryFaturar->Locate(u"numped"_s, numped));
        tests::dialogs().answer(Button::Yes);
        QTest::keyClick(desk.DBGrid1, Qt::Key_Return);
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja faturar este pedido?"_s});
        QCOMPARE(gridRows(desk.DBGrid2).size(), 1);
        QCOMPARE(tests::scalar(u"select qtestoque from cadprod where Referencia = 'AN0003'"_s).toInt(), 33);

        tests::dialogs().onModal(u"TfrmParcelamentoCaixa"_s, [](QDialog *d) {
            auto &split = *static_cast<TfrmParcelamentoCaixa *>(d);
            [&] {
                QCOMPARE(split.lblSaldo->text(), u"0,00"_s);
                QVERIFY(split.qryParcelas->Locate(u"forma"_s, u"CHEQUE"_s));
                QTest::keyClick(split.DBGrid1, Qt::Key_Return);
                QVERIFY(split.Panel4->isVisible());
                // The clerk is told where the cheque's holder is given.
                QVERIFY(split.lblChequeSemCorrentista->isVisible());
                type(split.edtEdNumCheque, u"850012"_s);
                type(split.edtEdNumBanco, u"341"_s);
                split.Button2->click();
                split.SpeedButton1->click();
            }();
            return 1;
        });
        QTest::keyClick(desk.DBGrid2, Qt::Key_Return);
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
        QCOMPARE(gridRows(desk.DBGrid2).size(), 0);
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
        TfrmGeraNotaFiscal invoicing(window.get());
        invoicing.show();
        QVERIFY(invoicing.qryPedidos->Locate(u"numped"_s, numped));
        QString paper;
        QStringList lines;
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().onModal(u"TfrmNotaFiscal"_s, [&](QDialog *d) {
            auto &invoice = *static_cast<TfrmNotaFiscal *>(d);
            lines = gridRows(invoice.grdItens);
            tests::dialogs().answer(Button::Yes);
            paper = tests::previewedPaper([&] { invoice.btnImprimir->click(); });
            return 0;
        });
        invoicing.DBGrid1DblClick();
        QCOMPARE(tests::dialogs().takeTexts(),
                 (QStringList{TfrmGeraNotaFiscal::kEmitirAgora, u"Deseja imprimir nota fiscal agora?"_s}));
        QCOMPARE(lines, QStringList{u"1|ANEL SOLITÁRIO FOLHEADO|UND|2,000|45,00"_s});
        QCOMPARE(paper, QString::fromUtf16(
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
        QVERIFY(nfe.qryListagem->Locate(u"numtranssaida"_s, invoice));
        nfe.AdicionaNota();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
        QCOMPARE(nfe.PageControl1->currentIndex(), 1);
        QCOMPARE(gridRows(nfe.grdNotas).size(), 1);
        QVERIFY(nfe.btnNovo->isVisible());
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        nfe.btnNovo->click();
        QCOMPARE(tests::dialogs().takeTexts(),
                 (QStringList{u"Deseja gerar o arquivo da NF-e agora?"_s,
                              u"Arquivo C:\\NOTAFISCAL.txt gravado com sucesso."_s}));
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
        QVERIFY(chooseItem(assembly.cbLote, codlote.toString()));
        assembly.chkFaturados->setChecked(true);
        QVERIFY(assembly.qrySemLote->Locate(u"numped"_s, numped));
        assembly.Agrupar1->trigger();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
        QCOMPARE(assembly.PageControl1->tabText(1), u"Pedidos do Lote: ROTA CAUCAIA já somam 1 pedidos"_s);
    }
    QCOMPARE(tests::scalar(u"select lote from pedido where numped = ?"_s, {numped}), codlote);

    // The receipts offer the duplicata, not the cash paid at the checkout;
    // the duplicata is received into the demo's bank.
    {
        TfrmRecebimentoCaixa receipts(window.get());
        receipts.show();
        // The duplicata and the cheque (no cheque control in the demo).
        const QStringList offered = gridRows(receipts.DBGrid1);
        QCOMPARE(offered.size(), 2);
        QVERIFY2(!offered.join(u'\n').contains(u"DINHEIRO"_s), qPrintable(offered.join(u'\n')));
        QVERIFY(receipts.qryReceber->Locate(u"numped"_s, numped));
        QCOMPARE(receipts.qryReceber->FieldByName(u"moeda"_s).AsString(), u"DUPLICATA SIMPLES"_s);
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        receipts.btnBaixar->click();
        QCOMPARE(tests::dialogs().takeTexts(),
                 (QStringList{u"Tem certeza de que quer baixar esse título e escolheu código do banco correto?"_s,
                              u"Título baixado com sucesso."_s}));
    }
    QCOMPARE(tests::scalar(u"select concat_ws('/', dtquitacao, codconta) from contasreceber "
                           "where numped = ? and parcela = 2"_s, {numped}).toString(),
             u"2026-03-16/1"_s);

    // The day closed at the cash desk: the cash settled, the cheque in hand.
    {
        TfrmFaturamento desk(window.get());
        desk.show();
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        desk.btnEncerrar->click();
        QCOMPARE(tests::dialogs().takeTexts(),
                 (QStringList{u"Tem certeza de que quer fechar o caixa?"_s, u"Caixa fechado com sucesso."_s}));
    }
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
        type(payables.edtValor, u"1.500,00"_s);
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
    {
        TfrmDepositoCheque deposit(window.get());
        deposit.show();
        QApplication::setActiveWindow(&deposit);
        deposit.btnNovo->click();
        deposit.edtNumBanco->setFocus();
        type(deposit.edtNumBanco, u"1"_s);
        deposit.edtAgencia->setFocus();
        type(deposit.edtAgencia, u"1234-5"_s);
        type(deposit.edtContaCorrente, u"98765-4"_s);
        deposit.edtCodigo->setFocus();
        type(deposit.edtCodigo, cheque.toString());
        deposit.DBGrid1->setFocus();
        deposit.btnInserir->click();
        QCOMPARE(gridRows(deposit.DBGrid1).size(), 1);
        tests::dialogs().answer(Button::Yes);
        deposit.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja salvar este depósito?"_s});
    }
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
    qint64 numped = 0;
    {
        TfrmVendasNQ order;
        order.show();
        order.sbNovo->click();
        type(order.dbedtCodCli, u"2"_s);
        order.dbedtCodCliExit();
        type(order.edtCodProd, u"AN0003"_s);
        order.edtCodProdExit();
        order.edtQtEnter();
        type(order.edtQt, u"1"_s);
        order.edtQtExit();
        order.edtDescExit();
        order.sbInserirClick();
        numped = order.currentOrder();
        // No plan at the order: the cashier takes the payment.
        tests::dialogs().onModal(u"TfrmParcelasPedido"_s, [](QDialog *d) {
            static_cast<TfrmParcelasPedido *>(d)->SpeedButton1Click();
            return 0;
        });
        tests::dialogs().onModal(u"platform::PrintPreview"_s, [](QDialog *) { return 0; });
        order.sbSalvarClick();
        tests::dialogs().take();
    }
    TfrmFaturamento desk;
    desk.show();
    QVERIFY(desk.qryFaturar->Locate(u"numped"_s, numped));
    tests::dialogs().answer(Button::Yes);
    QTest::keyClick(desk.DBGrid1, Qt::Key_Return);
    tests::dialogs().take();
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
