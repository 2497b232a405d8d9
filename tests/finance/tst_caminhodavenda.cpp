#include "tests/app/shellfixture.h"
#include "tests/support/seed.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/cashdesk/tfrmfaturamento.h"
#include "finance/cashdesk/tfrmparcelamentocaixa.h"
#include "platform/dateedit.h"
#include "registers/customers/tfrmcadastroclientes.h"
#include "sales/tfrmparcelaspedido.h"
#include "sales/tfrmvendasnq.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>

using namespace Qt::StringLiterals;
using platform::Button;

// The main road of a sale so far, through the windows a user works with:
// login, the customer registered, the sales order typed and saved with its
// payment plan, billed at the cash desk and split there in cash and cheque.
class TestCaminhoDaVenda : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void pedidoAteOsTitulos();
};

void TestCaminhoDaVenda::init()
{
    tests::TestCase::init();
    shelltest::resetProgramState();
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"extratoitens"_s, u"contasreceber"_s, u"cadcliente"_s,
                     u"cadprod"_s, u"cadmoeda"_s, u"cadformapag"_s, u"credcli"_s, u"portador"_s,
                     u"bancos"_s});
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo, txadministrativa) values "
                "(1, 'DINHEIRO', 'D', 0), (2, 'CHEQUE', 'CH', 0), (3, 'BORDERO', 'BD', 0)"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, limcred) values (1, 'CONSUMIDOR', 0)"_s);
    tests::exec(u"insert into bancos (codbanco, banco) values (1, 'BANCO DO BRASIL'), (341, 'ITAU')"_s);
    // The product register is not on this road yet: the product is a row.
    tests::exec(u"insert into cadprod (codprod, Referencia, descricao, und, revenda, qtestoque, cormiudeza, "
                "vendaemouro, punit, pcusto, percomis, TipoFracionamento, excluido, foradelinha) values "
                "(1, 'AN0001', 'ANEL DE PRATA', 'UN', 'S', 10, 'M', 'N', 50, 20, 5, 'INTEIRO', 'N', 'N')"_s);
    tests::exec(u"update cadparametos set VerEstoque = 'N', LancContReceberPedido = 'S', VendeCliAtraso = 'S', "
                "moedadinheiro = 1, CodCliConsumidor = 1, fotos = ''"_s);
}

void TestCaminhoDaVenda::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestCaminhoDaVenda::pedidoAteOsTitulos()
{
    tests::ProgramFolder folder;
    shelltest::MainWindow window;
    QVERIFY(window->started());
    QVERIFY(shelltest::login(window.get(), u"ADMIN"_s, u"admin"_s));
    tests::dialogs().take();

    // The customer.
    {
        TfrmCadastroClientes customers(window.get());
        customers.show();
        QApplication::setActiveWindow(&customers);
        tests::dialogs().answer(Button::Yes); // pessoa física
        customers.btnNovo->click();
        type(customers.edtCliente, u"maria da silva"_s);
        customers.edtCpf->setFocus();
        type(customers.edtCpf, u"52998224725"_s);
        customers.edtCodMunicipio->setFocus();
        type(customers.edtCodMunicipio, u"3550308"_s);
        customers.edtEndereco->setFocus();
        customers.btnSalvar->click();
        tests::dialogs().take();
    }
    const QString codcli = tests::scalar(u"select codcli from cadcliente where cliente = 'MARIA DA SILVA'"_s).toString();
    QVERIFY(!codcli.isEmpty());

    // The sales order: a line, Save with its payment plan typed, the order printed.
    qint64 numped = 0;
    {
        TfrmVendasNQ order(window.get());
        order.show();
        order.sbNovo->click();
        type(order.dbedtCodCli, codcli);
        order.dbedtCodCliExit();
        type(order.edtCodProd, u"AN0001"_s);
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
            add(u"DINHEIRO"_s, QDate(2026, 3, 16), u"60,00"_s);
            add(u"CHEQUE"_s, QDate(2026, 4, 16), u"40,00"_s);
            plan.SpeedButton1Click();
            return 0;
        });
        tests::dialogs().onModal(u"platform::PrintPreview"_s, [](QDialog *) { return 0; });
        order.sbSalvarClick();
        tests::dialogs().take();
    }
    QCOMPARE(tests::scalar(u"select concat_ws('/', codcli, vlliquido, ifnull(dtfatura, '-')) from pedido"_s)
                 .toString(),
             codcli + u"/100/-"_s);
    QCOMPARE(tests::scalar(u"select count(*) from cadformapag where numped = ?"_s, {numped}).toInt(), 2);

    // The cash desk bills it, then splits it: the plan completed with the cheque's data.
    TfrmFaturamento desk(window.get());
    desk.show();
    QVERIFY(desk.qryFaturar->Locate(u"numped"_s, numped));
    tests::dialogs().answer(Button::Yes);
    QTest::keyClick(desk.DBGrid1, Qt::Key_Return);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja faturar este pedido?"_s});
    QCOMPARE(gridRows(desk.DBGrid2).size(), 1);
    QCOMPARE(tests::scalar(u"select qtestoque from cadprod"_s).toInt(), 8);

    tests::dialogs().onModal(u"TfrmParcelamentoCaixa"_s, [](QDialog *d) {
        auto &split = *static_cast<TfrmParcelamentoCaixa *>(d);
        [&] {
            QCOMPARE(split.lblSaldo->text(), u"0,00"_s);
            QVERIFY(split.qryParcelas->Locate(u"forma"_s, u"CHEQUE"_s));
            QTest::keyClick(split.DBGrid1, Qt::Key_Return);
            QVERIFY(split.Panel4->isVisible());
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

    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', parcela, vlliq, moeda, dtvencimento, acertado, "
                           "numcheque, numbanco, ifnull(dtquitacao, '-'), codusur, nomeusur) order by codrec) "
                           "from contasreceber where numped = ?"_s,
                           {numped})
                 .toString(),
             u"1/60/1/2026-03-16/S/0/0/-/1/ADMIN,2/40/2/2026-04-16/S/850012/341/-/1/ADMIN"_s);
    QCOMPARE(tests::scalar(u"select dtfatura from pedido"_s).toDate(), QDate(2026, 3, 16));
    QCOMPARE(tests::scalar(u"select count(*) from cadformapag"_s).toInt(), 0);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', codprod, qt, tipo)) from extratoitens"_s).toString(),
             u"1/2/SP"_s);
    // Nobody has handed a title over yet: the holder log gets its rows at the
    // cash closing and the receipts.
    QCOMPARE(tests::scalar(u"select count(*) from portador"_s).toInt(), 0);
}

TARVELO_TEST_MAIN(TestCaminhoDaVenda)
#include "tst_caminhodavenda.moc"
