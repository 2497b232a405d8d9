#include "tests/support/widgets.h"
#include "tests/support/seed.h"
#include "tests/support/refusedcommits.h"

#include "app/handoffs.h"
#include "app/logincontext.h"
#include "platform/connection.h"
#include "platform/dialogs.h"
#include "platform/windowregistry.h"
#include "core/stock/stockwriter.h"
#include "finance/cashdesk/billing.h"
#include "sales/entry/tfrmedicaopedidovenda.h"
#include "sales/orders/ordercancellation.h"
#include "sales/orders/orderconversion.h"

#include <QButtonGroup>
#include <QLabel>
#include <QScopeGuard>
#include <QSqlQuery>

using platform::Button;

namespace {

QString edicaoRow(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toString();
}

QStringList edicaoRows(const QString &sql)
{
    QStringList rows;
    QSqlQuery q(tests::TestDatabase::connection().database_());
    q.exec(sql);
    while (q.next())
        rows << q.value(0).toString();
    return rows;
}

QStringList edicaoLines()
{
    return edicaoRows(
        QStringLiteral("select concat_ws('|', codprod, codcli, qt, punit, vldesc, vlliq, ptabela, "
                       "pcusto, vlcomissao, dtpedido) from pedidoitens where numped = 100 "
                       "order by coditem"));
}

QString edicaoHeader()
{
    return edicaoRow(QStringLiteral("select concat_ws('|', codcli, vltotal, vlliquido, vldesconto, "
                                    "ifnull(vlcomissao, '-')) from pedido where numped = 100"));
}

// The window as the orders list opens it, for order 100.
struct EditWindow
{
    EditWindow() { w.prepare(ChosenOrder{100, 10}); }
    TfrmEdicaoPedidoVenda w;
};

void typeProduct(TfrmEdicaoPedidoVenda &w, const QString &code, const QString &qt,
                 const QString &price)
{
    type(w.edtCodProd, code);
    w.edtCodProdExit();
    type(w.edtQt, qt);
    w.edtQtExit();
    type(w.edtVlUnit, price);
    w.edtVlUnitExit();
}

} // namespace

class TestEdicaoPedido : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void abreOPedidoParaVer();
    void inserirEExcluirConformeARegraDeEstoque_data();
    void inserirEExcluirConformeARegraDeEstoque();
    void excluirSoALinhaEscolhida();
    void excluirLinhaMudadaEmOutraEstacao();
    void recusaPelaLinhaMostraOPedidoInteiro();
    void recusadoPorOutraEstacaoSegue();
    void naoRevendaSoGanhaALinhaDeMovimento_data();
    void naoRevendaSoGanhaALinhaDeMovimento();
    void totaisAoSalvar_data();
    void totaisAoSalvar();
    void vendaAbaixoDoCustoSoPelaLiberacao_data();
    void vendaAbaixoDoCustoSoPelaLiberacao();
    void produtoNaoEncontradoOfereceALista();
    void descontoGlobalEAlteraCliente();
    void alteraClienteLevaOTituloPendente();
    void salvarVoltaAVerESairAcertaOTitulo();
    void salvarComDescontoGlobalAcertaOTitulo();
    void sairMantemOCreditoAproveitado();
    void faturadoFicaComOEstoqueDasLinhas_data();
    void faturadoFicaComOEstoqueDasLinhas();
    void abertaPelaListaDePedidos();
    void commitRecusadoGravaUmaVez_data();
    void commitRecusadoGravaUmaVez();
    void pedidoPerdidoEmOutraEstacao_data();
    void pedidoPerdidoEmOutraEstacao();
    void tituloFaturadoSegueCadaLinha();
};

void TestEdicaoPedido::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("pedido"), QStringLiteral("pedidoitens"),
                     QStringLiteral("extratoitens"), QStringLiteral("contasreceber"),
                     QStringLiteral("cadcliente"), QStringLiteral("cadprod"),
                     QStringLiteral("liberacaopreco")});
    tests::exec(QStringLiteral("delete from cadusuario where codusur > 1"));
    tests::exec(QStringLiteral(R"(
        insert into cadcliente (codcli, cliente, limcred) values (10, 'ANA LIMA', 0), (11, 'JOSE', 0))"));
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, descricao, ean13, revenda, qtestoque, punit, pcusto, percomis,
                             prconcorrente, materiaprima, excluido, TipoFracionamento, QtMinVenda)
        values (1, 'ANEL', '7891234567895', 'S', 10, 100, 40, 5, 0, 'N', 'N', 'INTEIRO', 0),
               (2, 'PULSEIRA', '7890000000020', 'S', 5, 150, 50, 0, 0, 'N', 'N', 'INTEIRO', 0))"));
    tests::exec(QStringLiteral(R"(
        insert into pedido (numped, codcli, dtpedido, dtprevisao, tipopedido, vltotal, vlliquido, vldesconto,
                            codusur)
        values (100, 10, '2026-03-10', '2026-03-20', 'I', 0, 0, 0, 1))"));
    tests::exec(QStringLiteral(
        "update cadparametos set VerEstoque = 'N', VendeCliAtraso = 'S', "
        "LancContReceberPedido = 'N', ImpLaser = 'N', ImpCupom = 'N', ImpMatricial = 'N'"));
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("1");
}

void TestEdicaoPedido::cleanup()
{
    QCOMPARE(tests::titleTotalsDifference(), QString());
    QCOMPARE(tests::salesTotalsDifference(), QString());
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestEdicaoPedido::abreOPedidoParaVer()
{
    EditWindow e;
    TfrmEdicaoPedidoVenda &w = e.w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Edição de Pedido"));
    QCOMPARE(w.Label8->text(), QStringLiteral("Pedido: \n100"));
    QVERIFY(w.btnNovo->isHidden() && w.btnCancelar->isHidden());
    const QStringList buttons{"btnAlterar", "Button3", "Button4",
                              "btnSalvar",  "btnSair", "btnInserir"};
    QCOMPARE(enabledButtons(&w, buttons),
             (QStringList{"btnAlterar", "Button3", "Button4", "btnSair"}));
    QVERIFY(!w.DBGrid1->isEnabled() && !w.edtCodProd->isEnabled() && !w.edtQt->isEnabled());

    w.btnAlterar->click();
    QCOMPARE(enabledButtons(&w, buttons), (QStringList{"Button3", "Button4", "btnSalvar"}));
    QVERIFY(w.DBGrid1->isEnabled() && w.edtCodProd->isEnabled() && w.edtVlUnit->isEnabled());
    // While the order is being changed its customer and discount stay.
    for (QPushButton *b : {w.Button3, w.Button4}) {
        tests::dialogs().answer(Button::Ok);
        b->click();
    }
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{"Não é permitida alterações neste pedido.",
                          "Não é permitida alterações neste pedido."}));
}

void TestEdicaoPedido::inserirEExcluirConformeARegraDeEstoque_data()
{
    QTest::addColumn<QString>("verEstoque");
    QTest::addColumn<int>("kind"); // 0 Interna, 1 Externa
    QTest::addColumn<double>("stockAfterInsert");
    QTest::addColumn<QStringList>("movements");

    QTest::newRow("interna sem controle") << "N" << 0 << 10.0 << QStringList();
    QTest::newRow("externa") << "N" << 1 << 8.0 << QStringList{"1|2|PN", "1|-2|EN"};
    QTest::newRow("controle de estoque") << "S" << 0 << 8.0 << QStringList{"1|2|PN", "1|-2|EN"};
}

void TestEdicaoPedido::inserirEExcluirConformeARegraDeEstoque()
{
    QFETCH(QString, verEstoque);
    QFETCH(int, kind);
    QFETCH(double, stockAfterInsert);
    QFETCH(QStringList, movements);
    tests::exec(QStringLiteral("update cadparametos set VerEstoque = ?"), {verEstoque});
    tests::exec(QStringLiteral("update pedido set tipopedido = ?"), {kind == 1 ? "E" : "I"});
    EditWindow e;
    TfrmEdicaoPedidoVenda &w = e.w;
    w.btnAlterar->click();
    typeProduct(w, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("90"));
    QCOMPARE(w.edtVlTotal->text(), QStringLiteral("180,00"));
    QVERIFY(w.btnInserir->isEnabled());
    w.btnInserir->click();
    // The discount is the amount off the list price, per unit; the total is
    // the price times the quantity.
    QCOMPARE(edicaoLines(), QStringList{"1|10|2|90|10|180|100|40|9|2026-03-16"});
    // The header bills its line's own total; the order has no discount.
    QCOMPARE(edicaoHeader(), QStringLiteral("10|180|180|0|9"));
    QCOMPARE(
        edicaoRow(QStringLiteral("select qtestoque from cadprod where codprod = 1")).toDouble(),
        stockAfterInsert);
    QCOMPARE(edicaoRow(QStringLiteral(
                 "select concat_ws('|', dtultvenda) from cadprod where codprod = 1")),
             QStringLiteral("2026-03-16"));
    QCOMPARE(edicaoRow(QStringLiteral("select dtultvisita from cadcliente where codcli = 10")),
             QStringLiteral("2026-03-16"));
    QVERIFY(!w.btnInserir->isEnabled());

    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{"Deseja excluir esse item?"});
    QCOMPARE(edicaoLines(), QStringList());
    QCOMPARE(edicaoHeader(), QStringLiteral("10|0|0|0|0"));
    QCOMPARE(
        edicaoRow(QStringLiteral("select qtestoque from cadprod where codprod = 1")).toDouble(),
        10.0);
    QCOMPARE(edicaoRows(QStringLiteral("select concat_ws('|', codprod, qt, tipo) from extratoitens "
                                       "order by codextrato")),
             movements);
}

void TestEdicaoPedido::excluirSoALinhaEscolhida()
{
    EditWindow e;
    TfrmEdicaoPedidoVenda &w = e.w;
    w.btnAlterar->click();
    typeProduct(w, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("100"));
    w.btnInserir->click();
    typeProduct(w, QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("100"));
    w.btnInserir->click();
    QCOMPARE(edicaoLines().size(), 2);
    w.qryItensPedido->Last();
    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1->trigger();
    tests::dialogs().take();
    QCOMPARE(edicaoLines(), QStringList{"1|10|1|100|0|100|100|40|5|2026-03-16"});
    QCOMPARE(edicaoHeader(), QStringLiteral("10|100|100|0|5"));
}

// The line deleted is the line the grid showed: another workstation raised
// its quantity meanwhile, so the order keeps it, the clerk is told which
// figure changed and the grid shows it as it now is.
void TestEdicaoPedido::excluirLinhaMudadaEmOutraEstacao()
{
    EditWindow e;
    TfrmEdicaoPedidoVenda &w = e.w;
    w.btnAlterar->click();
    typeProduct(w, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("100"));
    w.btnInserir->click();
    typeProduct(w, QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("100"));
    w.btnInserir->click();
    const QString header = edicaoHeader();
    tests::SecondDesk desk;
    desk.act([] {
        tests::exec(QStringLiteral("update pedidoitens set qt = 5 where numped = 100 and qt = 3"));
    });
    w.qryItensPedido->Last();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.ExcluirItem1->trigger();
    const QStringList told = tests::dialogs().takeTexts();
    QCOMPARE(told.size(), 2);
    QVERIFY2(told[1].startsWith(QStringLiteral("A quantidade do item")) &&
                 told[1].contains(QStringLiteral("mudou em outra estação (3,00 na tela, 5,00 agora); nada foi gravado.")),
             qPrintable(told[1]));
    QCOMPARE(edicaoLines().size(), 2);
    QCOMPARE(edicaoHeader(), header);
    w.qryItensPedido->Last();
    QCOMPARE(w.qryItensPedido->FieldByName(QStringLiteral("qt")).AsFloat(), 5.0);
}

// Another desk changes a line and the header's observation while the order
// is being changed here: the deletion of that line is refused naming both,
// the window shows the whole order as it now is, and the same deletion
// pressed again goes through instead of being refused once more for the
// header the first refusal left as read.
void TestEdicaoPedido::recusaPelaLinhaMostraOPedidoInteiro()
{
    EditWindow e;
    TfrmEdicaoPedidoVenda &w = e.w;
    w.show();
    w.btnAlterar->click();
    typeProduct(w, QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("100"));
    w.btnInserir->click();
    tests::SecondDesk desk;
    desk.act([] {
        tests::exec(QStringLiteral("update pedidoitens set qt = 5 where numped = 100 and qt = 3"));
        tests::exec(QStringLiteral("update pedido set obs1 = 'ENTREGAR CEDO' where numped = 100"));
    });
    w.qryItensPedido->Last();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.ExcluirItem1->trigger();
    const QStringList told = tests::dialogs().takeTexts();
    QCOMPARE(told.size(), 2);
    QVERIFY2(told[1].startsWith(QStringLiteral("A quantidade do item")) &&
                 told[1].endsWith(QStringLiteral("mudou em outra estação (3,00 na tela, 5,00 agora); nada foi "
                                                 "gravado. Outra estação mudou: A observação do pedido (vazio na "
                                                 "tela, ENTREGAR CEDO agora). A tela já mostra o pedido como está "
                                                 "agora.")),
             qPrintable(told[1]));
    QCOMPARE(w.tblPedido->FieldByName(QStringLiteral("obs1")).AsString(), QStringLiteral("ENTREGAR CEDO"));
    w.qryItensPedido->Last();
    QCOMPARE(w.qryItensPedido->FieldByName(QStringLiteral("qt")).AsFloat(), 5.0);
    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{"Deseja excluir esse item?"});
    QCOMPARE(edicaoLines().size(), 0);
    QCOMPARE(edicaoRow(QStringLiteral("select obs1 from pedido where numped = 100")), QStringLiteral("ENTREGAR CEDO"));
}

// Another desk changes the order while it is being changed here: the line
// typed, and then the Save, are refused, each time with the order shown as
// it now is and what was typed kept, and pressed again each goes through;
// the close box meanwhile names the way on, and once saved leaves.
void TestEdicaoPedido::recusadoPorOutraEstacaoSegue()
{
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq) "
                               "values (100, 10, 1, 1, 100, 100)"));
    tests::exec(QStringLiteral("update pedido set vltotal = 100, vlliquido = 100"));
    // The refusal's own words, as the main window shows a connection's.
    platform::Connection &connection = tests::TestDatabase::connection();
    connection.onError = [](const QString &message) { platform::Warn(nullptr, message, platform::titles::Atencao); };
    const auto unhooked = qScopeGuard([&] { connection.onError = nullptr; });
    // Each refusal names what the other desk changed, shown and now.
    const QString refused = QStringLiteral("O registro foi alterado por outro usuário; nada foi gravado. Outra estação "
                                           "mudou: %1. A tela já mostra o registro como está agora, com o que foi "
                                           "digitado.");
    EditWindow e;
    TfrmEdicaoPedidoVenda &w = e.w;
    w.show();
    w.btnAlterar->click();
    typeProduct(w, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("150"));
    tests::SecondDesk desk;
    desk.act([] {
        tests::exec(QStringLiteral("insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq) "
                                   "values (100, 10, 1, 1, 100, 100)"));
        tests::exec(QStringLiteral("update pedido set vltotal = 200, vlliquido = 200"));
    });
    tests::dialogs().answer(Button::Ok);
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{refused.arg(QStringLiteral("O valor total do pedido (100 na tela, 200 agora); O valor do "
                                                    "pedido (100 na tela, 200 agora)"))});
    QCOMPARE(edicaoLines().size(), 2);
    // The other desk's line and total are shown; the line typed waits.
    QCOMPARE(w.qryItensPedido->RecordCount(), 2);
    QCOMPARE(w.lblTotal->text(), QStringLiteral("200,00"));
    QCOMPARE(w.edtCodProd->text(), QStringLiteral("2"));
    QCOMPARE(w.edtVlUnit->text(), QStringLiteral("150"));
    QVERIFY(w.btnInserir->isEnabled());
    w.btnInserir->click();
    QCOMPARE(edicaoLines().size(), 3);
    QCOMPARE(edicaoHeader(), QStringLiteral("10|350|350|0|0"));

    desk.act([] { tests::exec(QStringLiteral("update pedido set obs1 = 'ENTREGAR CEDO'")); });
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{"Deseja encerrar esse pedido?",
                          refused.arg(QStringLiteral("A observação do pedido (vazio na tela, ENTREGAR CEDO agora)"))}));
    QVERIFY(w.btnSalvar->isEnabled());
    // The close box, while only the Save ends the change, says so.
    tests::dialogs().answer(Button::Ok);
    closeByWindowManager(&w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{"Salve o pedido antes de sair."});
    QVERIFY(w.isVisible());
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{"Deseja encerrar esse pedido?"});
    QCOMPARE(edicaoRow(QStringLiteral("select concat_ws('|', obs1, vltotal, vlliquido) from pedido")),
             QStringLiteral("ENTREGAR CEDO|350|350"));
    QVERIFY(w.btnSair->isEnabled() && w.btnAlterar->isEnabled());
    closeByWindowManager(&w);
    QVERIFY(tests::dialogs().takeTexts().isEmpty());
    QVERIFY(!w.isVisible());
}

// A service put in and taken out where the stock rule moves the stock: its
// movement rows are written, its stock stays where it was.
void TestEdicaoPedido::naoRevendaSoGanhaALinhaDeMovimento_data()
{
    QTest::addColumn<QString>("verEstoque");
    QTest::addColumn<int>("kind"); // 0 Interna, 1 Externa
    QTest::newRow("externa") << "N" << 1;
    QTest::newRow("controle de estoque") << "S" << 0;
}

void TestEdicaoPedido::naoRevendaSoGanhaALinhaDeMovimento()
{
    QFETCH(QString, verEstoque);
    QFETCH(int, kind);
    tests::exec(QStringLiteral("update cadparametos set VerEstoque = ?"), {verEstoque});
    tests::exec(QStringLiteral("update pedido set tipopedido = ?"), {kind == 1 ? "E" : "I"});
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, descricao, revenda, qtestoque, punit, pcusto, percomis, prconcorrente,
                             materiaprima, excluido, TipoFracionamento, QtMinVenda)
        values (3, 'CONSERTO', 'N', 4, 30, 0, 0, 0, 'N', 'N', 'INTEIRO', 0))"));
    EditWindow e;
    TfrmEdicaoPedidoVenda &w = e.w;
    w.btnAlterar->click();
    typeProduct(w, QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("30"));
    w.btnInserir->click();
    QCOMPARE(edicaoLines().size(), 1);
    QCOMPARE(edicaoRow(QStringLiteral("select qtestoque from cadprod where codprod = 3")).toDouble(), 4.0);
    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1->trigger();
    tests::dialogs().take();
    QCOMPARE(edicaoLines(), QStringList());
    QCOMPARE(edicaoRow(QStringLiteral("select qtestoque from cadprod where codprod = 3")).toDouble(), 4.0);
    QCOMPARE(edicaoRows(QStringLiteral("select concat_ws('|', codprod, qt, tipo) from extratoitens "
                                       "order by codextrato")),
             (QStringList{"3|2|PN", "3|-2|EN"}));
}

// The header bills the lines' own total less the order's own discount: a
// line sold below its list price is no discount of the order, and a
// "Desconto Global" (given on the order's first line, of 100) stays through
// the lines put in after it.
void TestEdicaoPedido::totaisAoSalvar_data()
{
    QTest::addColumn<bool>("billedPreSale");
    QTest::addColumn<QString>("globalDiscount"); // empty: none
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("header"); // vltotal|vlliquido|vldesconto
    QTest::addColumn<QString>("title");  // the pending title after Sair; "-": none

    QTest::newRow("abaixo da lista") << false << QString() << "90" << "180|180|0" << "-";
    QTest::newRow("desconto global antes da linha") << false << "30" << "100" << "300|270|30" << "-";
    QTest::newRow("pré-venda faturada") << true << QString() << "90" << "180|180|0" << "180";
}

void TestEdicaoPedido::totaisAoSalvar()
{
    QFETCH(bool, billedPreSale);
    QFETCH(QString, globalDiscount);
    QFETCH(QString, price);
    QFETCH(QString, header);
    QFETCH(QString, title);
    if (billedPreSale) {
        tests::exec(QStringLiteral("update pedido set tipopedido = 'P', dtfatura = '2026-03-16'"));
        tests::exec(QStringLiteral("insert into contasreceber (codcli, numped, parcela, vlliq, acertado, "
                                   "dtfaturamento, dtvencimento) "
                                   "values (10, 100, 0, 0, 'N', '2026-03-16', '2026-03-16')"));
    }
    if (!globalDiscount.isEmpty())
        tests::exec(QStringLiteral("insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq) "
                                   "values (100, 10, 2, 1, 100, 100)"));
    EditWindow e;
    TfrmEdicaoPedidoVenda &w = e.w;
    if (!globalDiscount.isEmpty()) {
        tests::dialogs().answerInput(globalDiscount);
        w.Button4->click();
    }
    w.btnAlterar->click();
    typeProduct(w, QStringLiteral("1"), QStringLiteral("2"), price);
    w.btnInserir->click();
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{"Deseja encerrar esse pedido?"});
    const QString totals = QStringLiteral("select concat_ws('|', vltotal, vlliquido, vldesconto) from pedido");
    QCOMPARE(edicaoRow(totals), header);
    w.show();
    w.btnSair->click();
    QCOMPARE(edicaoRow(totals), header);
    QCOMPARE(edicaoRows(QStringLiteral("select vlliq from contasreceber")).value(0, QStringLiteral("-")),
             title);
}

void TestEdicaoPedido::vendaAbaixoDoCustoSoPelaLiberacao_data()
{
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("log");
    QTest::newRow("supervisor aceito")
        << "segredo" << QStringList{"1|10|3|30|70|90|100|40|4.5|2026-03-16"} << "1|JOAO|30|3|5|SUPER";
    QTest::newRow("senha errada") << "outra" << QStringList() << "";
}

void TestEdicaoPedido::vendaAbaixoDoCustoSoPelaLiberacao()
{
    QFETCH(QString, senha);
    QFETCH(QStringList, lines);
    QFETCH(QString, log);
    tests::exec(QStringLiteral(
                    "insert into cadusuario (codusur, login, senha, perfil, status, LiberaPreco) "
                    "values (5, 'SUPER', ?, 1, 'S', 'S')"),
                {tests::quickHash(QStringLiteral("segredo"))});
    EditWindow e;
    TfrmEdicaoPedidoVenda &w = e.w;
    w.btnAlterar->click();
    type(w.edtCodProd, QStringLiteral("1"));
    w.edtCodProdExit();
    type(w.edtQt, QStringLiteral("3"));
    // Leaving the price asks; No stops the line there.
    type(w.edtVlUnit, QStringLiteral("30"));
    tests::dialogs().answer(Button::No);
    w.edtVlUnitExit();
    QCOMPARE(
        tests::dialogs().takeTexts(),
        QStringList{"Valor de venda menor que o custo do produto. Deseja liberar mesmo assim?"});
    QVERIFY(!w.btnInserir->isEnabled());

    // Inserting asks again; Yes hands the line to the supervisor, who puts it
    // in once or not at all.
    w.btnInserir->setEnabled(true);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(QStringLiteral("TfrmLiberacaoPreco2"), [senha](QDialog *d) {
        type(child<QLineEdit>(d, "edtLogin"), QStringLiteral("SUPER"));
        type(child<QLineEdit>(d, "edtSenha"), senha);
        child<QPushButton>(d, "BitBtn1")->click();
        return -1;
    });
    if (senha != u"segredo")
        tests::dialogs().answer(Button::Ok);
    w.btnInserir->click();
    tests::dialogs().take();
    QCOMPARE(edicaoLines(), lines);
    QCOMPARE(edicaoRow(QStringLiteral("select concat_ws('|', codusuario, usuario, pliberado, qtde, "
                                      "codsupervisor, supervisor) from liberacaopreco")),
             log);
    QVERIFY(!w.btnInserir->isEnabled());
}

void TestEdicaoPedido::produtoNaoEncontradoOfereceALista()
{
    EditWindow e;
    TfrmEdicaoPedidoVenda &w = e.w;
    w.btnAlterar->click();
    for (int mode : {0, 1}) {
        w.RadioGroup1Items->button(mode)->click();
        type(w.edtCodProd, QStringLiteral("999"));
        tests::dialogs().answer(Button::Yes);
        const QString search =
            mode == 0 ? QStringLiteral("TfrmProcItens") : QStringLiteral("TfrmProcItensEAN13");
        int listed = 0;
        tests::dialogs().onModal(search, [&listed](QDialog *d) {
            type(child<QLineEdit>(d, "Edit1"), QStringLiteral("PUL"));
            auto *grid = child<platform::DBGrid>(d, "DBGrid1");
            listed = int(gridRows(grid).size());
            Q_EMIT grid->rowDoubleClicked();
            return -1;
        });
        w.edtCodProdExit();
        QCOMPARE(listed, 1);
        QCOMPARE(
            tests::dialogs().takeTexts(),
            QStringList{"Este produto não foi encontrado. Deseja procurar em uma lista agora?"});
        // The pick goes into the code and is looked up at once.
        QCOMPARE(w.edtCodProd->text(),
                 mode == 0 ? QStringLiteral("2") : QStringLiteral("7890000000020"));
        QCOMPARE(w.edtVlUnit->text(), QStringLiteral("150,00"));
        QVERIFY(w.btnInserir->isEnabled());
    }
}

void TestEdicaoPedido::descontoGlobalEAlteraCliente()
{
    tests::exec(
        QStringLiteral("insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq) "
                       "values (100, 10, 1, 1, 100, 100), (100, 10, 2, 1, 200, 200)"));
    EditWindow e;
    TfrmEdicaoPedidoVenda &w = e.w;
    tests::dialogs().answerInput(QStringLiteral("30"));
    w.Button4->click();
    QCOMPARE(edicaoRow(QStringLiteral(
                 "select concat_ws('|', vlliquido, vldesconto, vltotal) from pedido")),
             QStringLiteral("270|30|300"));
    tests::dialogs().answerInput(QStringLiteral("0"));
    w.Button4->click();
    QCOMPARE(edicaoRow(QStringLiteral(
                 "select concat_ws('|', vlliquido, vldesconto, vltotal) from pedido")),
             QStringLiteral("300|0|300"));
    tests::dialogs().answerInput(QString()); // cancelled: nothing
    w.Button4->click();
    // A discount above the lines would leave a negative net and, at "Sair", a
    // negative title: refused, the order as it was. The whole of the lines is a
    // discount still.
    tests::dialogs().answerInput(QStringLiteral("300,01"));
    tests::dialogs().answer(Button::Ok);
    w.Button4->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{"O desconto não pode passar do total dos itens: R$ 300,00."});
    QCOMPARE(edicaoRow(QStringLiteral(
                 "select concat_ws('|', vlliquido, vldesconto, vltotal) from pedido")),
             QStringLiteral("300|0|300"));
    tests::dialogs().answerInput(QStringLiteral("300"));
    w.Button4->click();
    QCOMPARE(edicaoRow(QStringLiteral(
                 "select concat_ws('|', vlliquido, vldesconto, vltotal) from pedido")),
             QStringLiteral("0|300|300"));

    tests::dialogs().answerInput(QStringLiteral("77"));
    tests::dialogs().answer(Button::Ok);
    w.Button3->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{"Cliente inexistente"});
    QCOMPARE(edicaoRows(QStringLiteral("select distinct codcli from pedidoitens")),
             QStringList{"10"});
    tests::dialogs().answerInput(QStringLiteral("11"));
    w.Button3->click();
    QCOMPARE(edicaoRow(QStringLiteral("select codcli from pedido")), QStringLiteral("11"));
    QCOMPARE(edicaoRows(QStringLiteral("select distinct codcli from pedidoitens")),
             QStringList{"11"});
    QCOMPARE(w.edtCodCliente->text(), QStringLiteral("11"));
    tests::dialogs().take();
}

// A billed pre-sale not yet split: the title it still owes follows the new
// customer, or the cash desk, which looks for it under the order's customer,
// no longer finds it. A title already settled stays whose it is.
void TestEdicaoPedido::alteraClienteLevaOTituloPendente()
{
    tests::exec(QStringLiteral("update pedido set tipopedido = 'P', dtfatura = '2026-03-16', vlliquido = 100"));
    tests::exec(QStringLiteral("insert into contasreceber (codcli, numped, parcela, vlliq, acertado, moeda, "
                               "dtfaturamento, dtvencimento) values "
                               "(10, 100, 0, 80, 'N', null, '2026-03-16', '2026-03-16'), "
                               "(10, 100, 1, 20, 'S', 1, '2026-03-16', '2026-03-16')"));
    EditWindow e;
    TfrmEdicaoPedidoVenda &w = e.w;
    tests::dialogs().answerInput(QStringLiteral("11"));
    w.Button3->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(edicaoRows(QStringLiteral("select concat_ws('|', parcela, codcli) from contasreceber "
                                       "order by parcela")),
             (QStringList{"0|11", "1|10"}));
}

void TestEdicaoPedido::salvarVoltaAVerESairAcertaOTitulo()
{
    tests::exec(QStringLiteral("insert into contasreceber (codcli, numped, parcela, vlliq) "
                               "values (10, 100, 0, 1), (10, 100, 1, 1)"));
    EditWindow e;
    TfrmEdicaoPedidoVenda &w = e.w;
    w.btnAlterar->click();
    typeProduct(w, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("150"));
    w.btnInserir->click();
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{"Deseja encerrar esse pedido?"});
    QVERIFY(w.btnAlterar->isEnabled() && w.btnSair->isEnabled() && !w.btnSalvar->isEnabled());
    // Viewing again, the order shows its lines and total as saved, and a
    // change of the whole order acts on them.
    QCOMPARE(w.qryItensPedido->RecordCount(), 1);
    QCOMPARE(w.lblTotal->text(), QStringLiteral("300,00"));
    tests::dialogs().answerInput(QStringLiteral("0"));
    w.Button4->click();
    QVERIFY(tests::dialogs().takeTexts().isEmpty());
    // Saved again, the stock stays as the lines left it.
    QCOMPARE(edicaoRow(QStringLiteral("select qtestoque from cadprod where codprod = 2")),
             QStringLiteral("5"));
    QCOMPARE(edicaoRow(QStringLiteral("select concat_ws('|', vltotal, vlliquido) from pedido")),
             QStringLiteral("300|300"));

    w.show();
    w.btnSair->click();
    QVERIFY(!w.isVisible());
    QCOMPARE(edicaoRows(QStringLiteral("select vlliq from contasreceber order by parcela")),
             (QStringList{"300", "1"}));
}

// A billed pre-sale with a discount over the whole order, saved again with a
// line more: the header and the title it still owes are written together,
// from the same net, before any "Sair".
void TestEdicaoPedido::salvarComDescontoGlobalAcertaOTitulo()
{
    tests::exec(QStringLiteral("update pedido set tipopedido = 'P', dtfatura = '2026-03-16', vltotal = 300, "
                               "vlliquido = 300"));
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq) "
                               "values (100, 10, 2, 2, 150, 300)"));
    tests::exec(QStringLiteral("insert into contasreceber (codcli, numped, parcela, vlliq, acertado, moeda, "
                               "dtfaturamento, dtvencimento) values (10, 100, 0, 300, 'N', null, '2026-03-16', "
                               "'2026-03-16')"));
    EditWindow e;
    TfrmEdicaoPedidoVenda &w = e.w;
    tests::dialogs().answerInput(QStringLiteral("30"));
    w.Button4->click();
    w.btnAlterar->click();
    typeProduct(w, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("100"));
    w.btnInserir->click();
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{"Deseja encerrar esse pedido?"});
    QCOMPARE(edicaoRow(QStringLiteral("select concat_ws('|', vltotal, vlliquido, vldesconto) from pedido")),
             QStringLiteral("400|370|30"));
    QCOMPARE(edicaoRow(QStringLiteral("select vlliq from contasreceber where parcela = 0")), QStringLiteral("370"));
}

// A billed order whose billing used a credit of 20: its pending title is the
// net less the credit. Sair moves it to the new net, still less the credit.
void TestEdicaoPedido::sairMantemOCreditoAproveitado()
{
    tests::exec(QStringLiteral("update pedido set vlliquido = 100, dtfatura = '2026-03-16'"));
    tests::exec(QStringLiteral("insert into contasreceber (codcli, numped, parcela, vlliq, acertado, moeda, "
                               "dtquitacao) values (10, 100, 0, 80, 'N', null, null), "
                               "(10, 100, 1, 20, 'S', 1, '2026-03-16')"));
    EditWindow e;
    TfrmEdicaoPedidoVenda &w = e.w;
    tests::exec(QStringLiteral("update pedido set vlliquido = 130"));
    w.show();
    w.btnSair->click();
    QCOMPARE(edicaoRows(QStringLiteral("select vlliq from contasreceber order by parcela")),
             (QStringList{"110", "20"}));
}

// A billed order holds the stock of its lines whatever the stock option at
// the change: each line put in or taken out takes or gives back its goods as
// it is written, so the window's every way out ("Sair" as well as "Salvar",
// or a program stopped) leaves the stock equal to the lines. A line put in
// takes its goods at once even where the stock falls at the cash desk: the
// order has been through the cash desk already, so nothing else would ever
// take them.
void TestEdicaoPedido::faturadoFicaComOEstoqueDasLinhas_data()
{
    QTest::addColumn<QString>("verEstoque");
    QTest::newRow("baixa_no_caixa") << "N";
    QTest::newRow("baixa_na_gravacao") << "S";
}

void TestEdicaoPedido::faturadoFicaComOEstoqueDasLinhas()
{
    QFETCH(QString, verEstoque);
    // Two rings saved and billed while the billing lowered the stock: 10 - 2.
    tests::exec(QStringLiteral("update pedido set Estatistica = 'S', status = 'V', vltotal = 200, vlliquido = 200"));
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq) "
                               "values (100, 10, 1, 2, 100, 200)"));
    QCOMPARE(finance::cashdesk::billOrder(100), finance::cashdesk::BillingOutcome::Billed);
    const QString ring = QStringLiteral("select qtestoque from cadprod where codprod = 1");
    const QString taken = QStringLiteral("select sum(qt) from extratoitens where codprod = 1");
    QCOMPARE(edicaoRow(ring), QStringLiteral("8"));
    tests::exec(QStringLiteral("update cadparametos set VerEstoque = ?"), {verEstoque});
    {
        EditWindow e;
        TfrmEdicaoPedidoVenda &w = e.w;
        w.btnAlterar->click();
        typeProduct(w, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("100"));
        w.btnInserir->click();
        QCOMPARE(edicaoRow(ring), QStringLiteral("7"));
        w.btnSairClick();
        QCOMPARE(edicaoRow(ring), QStringLiteral("7"));
        QCOMPARE(edicaoRow(taken), QStringLiteral("3"));
        QCOMPARE(edicaoRow(QStringLiteral("select vlliq from contasreceber where parcela = 0")),
                 QStringLiteral("300"));
    }
    EditWindow e;
    TfrmEdicaoPedidoVenda &w = e.w;
    w.btnAlterar->click();
    w.qryItensPedido->First();
    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1->trigger();
    tests::dialogs().take();
    w.btnSairClick();
    QCOMPARE(edicaoRow(ring), QStringLiteral("9"));
    QCOMPARE(edicaoRow(taken), QStringLiteral("1"));
}

void TestEdicaoPedido::abertaPelaListaDePedidos()
{
    QVERIFY(platform::WindowRegistry::instance().contains(QStringLiteral("TfrmEdicaoPedidoVenda")));
    QVERIFY(platform::WindowRegistry::instance().contains(QStringLiteral("TfrmConsultaOS")));
    QVERIFY(platform::WindowRegistry::instance().contains(QStringLiteral("TfrmCondicaoPagamento")));
}

// Each action's commit refused once by the server: the action runs again
// whole, unseen, and what it writes is there once.
void TestEdicaoPedido::commitRecusadoGravaUmaVez_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("written");
    const QString state = QStringLiteral(
        "select concat_ws(' ', (select concat_ws('|', codcli, vltotal, vlliquido, vldesconto) from pedido), "
        "(select group_concat(concat_ws('|', codcli, codprod, qt, vlliq) order by coditem) from pedidoitens), "
        "(select qtestoque from cadprod where codprod = 1), "
        "(select ifnull(group_concat(concat_ws('|', qt, tipo) order by codextrato), '-') from extratoitens), "
        "(select group_concat(vlliq order by parcela) from contasreceber))");
    QTest::newRow("inserir") << "inserir" << state;
    QTest::newRow("excluir") << "excluir" << state;
    QTest::newRow("altera_cliente") << "altera_cliente" << state;
    QTest::newRow("desconto_global") << "desconto_global" << state;
    QTest::newRow("sair") << "sair" << state;
}

void TestEdicaoPedido::commitRecusadoGravaUmaVez()
{
    QFETCH(QString, action);
    QFETCH(QString, written);
    tests::exec(QStringLiteral("update cadparametos set VerEstoque = 'S'"));
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq) "
                               "values (100, 10, 1, 2, 100, 200)"));
    tests::exec(QStringLiteral("update pedido set vltotal = 200, vlliquido = 200"));
    // The line was saved while the Save lowered the stock: its row took it.
    if (action == u"excluir")
        QVERIFY(stock::move({.codprod = 1, .qt = stock::Quantity(2), .tipo = stock::PutOnOrder, .numped = 100,
                             .codcli = 10}));
    tests::exec(QStringLiteral("insert into contasreceber (codcli, numped, parcela, vlliq, acertado, "
                               "dtfaturamento, dtvencimento) "
                               "values (10, 100, 0, 1, 'N', '2026-03-16', '2026-03-16')"));
    EditWindow e;
    TfrmEdicaoPedidoVenda &w = e.w;
    if (action == u"inserir" || action == u"excluir")
        w.btnAlterar->click();
    if (action == u"inserir")
        typeProduct(w, QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("100"));
    if (action == u"excluir")
        tests::dialogs().answer(Button::Yes);
    if (action == u"altera_cliente")
        tests::dialogs().answerInput(QStringLiteral("11"));
    if (action == u"desconto_global")
        tests::dialogs().answerInput(QStringLiteral("30"));
    if (action == u"sair")
        w.show();
    {
        const tests::RefusedCommits refused(1);
        if (action == u"inserir")
            w.btnInserir->click();
        else if (action == u"excluir")
            w.ExcluirItem1->trigger();
        else if (action == u"altera_cliente")
            w.Button3->click();
        else if (action == u"desconto_global")
            w.Button4->click();
        else
            w.btnSair->click();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(),
             action == u"excluir" ? QStringList{"Deseja excluir esse item?"} : QStringList());
    const QHash<QString, QString> expected{
        {QStringLiteral("inserir"), QStringLiteral("10|500|500|0 10|1|2|200,10|1|3|300 7 3|PN 1")},
        {QStringLiteral("excluir"), QStringLiteral("10|0|0|0 10 2|PN,-2|EN 1")},
        {QStringLiteral("altera_cliente"), QStringLiteral("11|200|200|0 11|1|2|200 10 - 1")},
        {QStringLiteral("desconto_global"), QStringLiteral("10|200|170|30 10|1|2|200 10 - 1")},
        {QStringLiteral("sair"), QStringLiteral("10|200|200|0 10|1|2|200 10 - 200")},
    };
    QCOMPARE(edicaoRow(written), expected.value(action));
}

// Desk A has order 100 in "Alterar" with a line typed; desk B deletes it
// from the orders list, cancels it (an invoiced one stays, withdrawn), or
// bills it and splits its title. A's next press (each of the ways on) says
// so once and leaves the change: the window closes over an order it can no
// longer show, or returns to viewing a billed one, whose "Sair" leaves.
void TestEdicaoPedido::pedidoPerdidoEmOutraEstacao_data()
{
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("closes");
    const QString deleted = QStringLiteral("O pedido 100 foi excluído em outra estação; nada foi gravado.");
    const QString cancelled = QStringLiteral("O pedido 100 foi cancelado em outra estação; nada foi gravado.");
    const QString billed = QStringLiteral(
        "O pedido 100 foi faturado em outra estação e não pode mais ser alterado; nada foi gravado.");
    QTest::newRow("excluído, Salvar") << "excluido" << "Salvar" << deleted << true;
    QTest::newRow("excluído, Inserir") << "excluido" << "Inserir" << deleted << true;
    QTest::newRow("excluído, fechar") << "excluido" << "fechar" << deleted << true;
    QTest::newRow("excluído, Excluir Item") << "excluido" << "ExcluirItem" << deleted << true;
    QTest::newRow("cancelado, Salvar") << "cancelado" << "Salvar" << cancelled << true;
    QTest::newRow("cancelado, fechar") << "cancelado" << "fechar" << cancelled << true;
    QTest::newRow("faturado, Salvar") << "faturado" << "Salvar" << billed << false;
    QTest::newRow("faturado, fechar") << "faturado" << "fechar" << billed << false;
}

void TestEdicaoPedido::pedidoPerdidoEmOutraEstacao()
{
    QFETCH(QString, elsewhere);
    QFETCH(QString, press);
    QFETCH(QString, told);
    QFETCH(bool, closes);
    tests::exec(QStringLiteral("update pedido set Estatistica = 'S', vltotal = 100, vlliquido = 100"));
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq) "
                               "values (100, 10, 1, 1, 100, 100)"));
    if (elsewhere == u"cancelado")
        tests::exec(QStringLiteral("update pedido set emissaonf = '2026-03-11'"));
    EditWindow e;
    TfrmEdicaoPedidoVenda &w = e.w;
    w.show();
    w.btnAlterar->click();
    typeProduct(w, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("150"));
    tests::SecondDesk desk;
    desk.act([&] {
        if (elsewhere == u"excluido")
            QVERIFY(orderconversion::deleteOrder(100));
        else if (elsewhere == u"cancelado")
            QCOMPARE(ordercancellation::cancelOrder(100, true), ordercancellation::Outcome::Withdrawn);
        else
            tests::exec(QStringLiteral("update pedido set dtfatura = '2026-03-12'"));
    });
    tests::dialogs().answer(Button::Ok);
    if (press == u"Salvar") {
        w.btnSalvar->click();
    } else if (press == u"Inserir") {
        w.btnInserir->click();
    } else if (press == u"ExcluirItem") {
        w.qryItensPedido->First();
        w.ExcluirItem1->trigger();
    } else {
        closeByWindowManager(&w);
    }
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{told});
    QCOMPARE(edicaoRow(QStringLiteral("select count(*) from pedidoitens where codprod = 2")), QStringLiteral("0"));
    if (!closes) {
        QVERIFY(w.isVisible());
        QVERIFY(w.btnSair->isEnabled() && !w.btnSalvar->isEnabled());
        QCOMPARE(w.qryItensPedido->RecordCount(), 1);
        closeByWindowManager(&w);
        QVERIFY(tests::dialogs().takeTexts().isEmpty());
    }
    QVERIFY(!w.isVisible());
}

// A billed pre-sale owing its pending title of 300: a line of 100 put in
// moves the title to 400 with the line, and the line taken out brings it
// back, each in the line's own transaction. Left there (the workstation
// stopped, or the cash desk splitting the title meanwhile), the title owes
// what the lines make.
void TestEdicaoPedido::tituloFaturadoSegueCadaLinha()
{
    tests::exec(QStringLiteral("update pedido set tipopedido = 'P', Estatistica = 'S', dtfatura = '2026-03-16', "
                               "vltotal = 300, vlliquido = 300"));
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq) "
                               "values (100, 10, 2, 2, 150, 300)"));
    tests::exec(QStringLiteral("insert into contasreceber (codcli, numped, parcela, vlliq, acertado, moeda, "
                               "dtfaturamento, dtvencimento) values (10, 100, 0, 300, 'N', null, '2026-03-16', "
                               "'2026-03-16')"));
    const QString title = QStringLiteral("select vlliq from contasreceber where numped = 100 and parcela = 0");
    EditWindow e;
    TfrmEdicaoPedidoVenda &w = e.w;
    w.btnAlterar->click();
    typeProduct(w, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("100"));
    w.btnInserir->click();
    QCOMPARE(edicaoRow(QStringLiteral("select concat_ws('|', vltotal, vlliquido) from pedido")),
             QStringLiteral("400|400"));
    QCOMPARE(edicaoRow(title), QStringLiteral("400"));
    QVERIFY(w.qryItensPedido->Locate(QStringLiteral("codprod"), 1));
    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1->trigger();
    tests::dialogs().take();
    QCOMPARE(edicaoRow(title), QStringLiteral("300"));
}

TARVELO_TEST_MAIN(TestEdicaoPedido)
#include "tst_edicaopedido.moc"
