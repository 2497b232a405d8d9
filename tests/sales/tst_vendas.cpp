#include "platform/connection.h"
#include "tests/support/centsweep.h"
#include "tests/support/widgets.h"
#include "tests/support/refusedcommits.h"

#include "app/logincontext.h"
#include "finance/cashdesk/tfrmfaturamento.h"
#include "platform/connection.h"
#include "platform/application.h"
#include "platform/numbers/format.h"
#include "sales/entry/countersalerules.h"
#include "sales/entry/tfrmvendas.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QKeySequence>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>

using platform::Button;
using platform::Money;

namespace {

QString vendaRow(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toString();
}

QStringList vendaRows(const QString &sql, const QVariantList &values = {})
{
    QStringList rows;
    QSqlQuery q(tests::TestDatabase::connection().database_());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    q.exec();
    while (q.next())
        rows << q.value(0).toString();
    return rows;
}

QStringList vendaLines(qint64 numped)
{
    return vendaRows(
        QStringLiteral(
            "select concat_ws('|', codprod, ifnull(codcli, '-'), qt, punit, ptabela, vldesc, "
            "vlbruto, vlliq, vlcomissao, vlcusto, codfunc, comanda, dtpedido) "
            "from pedidoitens where numped = ? order by coditem"),
        {numped});
}

QString vendaHeader(qint64 numped)
{
    return vendaRow(
        QStringLiteral("select concat_ws('|', ifnull(codcli, '-'), ifnull(vltotal, '-'), "
                       "ifnull(vldesconto, '-'), ifnull(vlliquido, '-'), ifnull(vlcomissao, '-'), "
                       "ifnull(vlcusto, '-'), codusur, ifnull(comanda, '-'), dtpedido) "
                       "from pedido where numped = ?"),
        {numped});
}

// The window in front, as the clerk has it: the fields are left by the keyboard.
void toFront(TfrmVendas &w)
{
    if (w.isActiveWindow())
        return;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// A click into the field, the text typed and the field left by Tab, as the
// clerk does: the field's step runs as the focus leaves it.
void typeAndTab(TfrmVendas &w, QLineEdit *field, const QString &text)
{
    toFront(w);
    QTest::mouseClick(field, Qt::LeftButton);
    type(field, text);
    pressTab(&w);
}

// A field the clerk passes through by Tab without typing (the proposed price).
void tabThrough(TfrmVendas &w, QLineEdit *field)
{
    toFront(w);
    QTest::mouseClick(field, Qt::LeftButton);
    pressTab(&w);
}

// The customer typed on the "Detalhes" page and left.
void enterCustomer(TfrmVendas &w, const QString &code)
{
    toFront(w);
    w.PageControl1->setCurrentIndex(0);
    typeAndTab(w, w.edtCodCli, code);
}

// A line as the seller types it, field by field on the "Itens" page, then a
// click on "Incluir Produto".
void addLine(TfrmVendas &w, const QString &codprod, const QString &qt, const QString &codfunc,
             const QString &price = {})
{
    toFront(w);
    w.PageControl1->setCurrentIndex(1);
    typeAndTab(w, w.edtCodigo, codprod);
    typeAndTab(w, w.edtQt, qt);
    typeAndTab(w, w.edtCodfunc, codfunc);
    if (!price.isNull())
        typeAndTab(w, w.edtPr, price);
    else
        tabThrough(w, w.edtPr);
    QTest::mouseClick(w.btnIncluir, Qt::LeftButton);
}

} // namespace

class TestVendas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void regras_data();
    void regras();
    void abreParadoENovoGravaOPedido();
    void clienteComTitulosEmAberto();
    void linhaComDescontoEComissao_data();
    void linhaComDescontoEComissao();
    void mesmoProdutoDuasVezesEExcluir();
    void excluirLinhaMudadaEmOutraEstacao_data();
    void excluirLinhaMudadaEmOutraEstacao();
    void atendenteTrocadoSemSairDoCampo();
    void precoPropostoNaoAlcancadoIncluiALinha_data();
    void precoPropostoNaoAlcancadoIncluiALinha();
    void numerosDigitadosEColados_data();
    void numerosDigitadosEColados();
    void recusasAbremAsPesquisas_data();
    void recusasAbremAsPesquisas();
    void clienteEscolhidoNaPesquisa_data();
    void clienteEscolhidoNaPesquisa();
    void finalizarSemLinhas();
    void finalizarFazDoPedidoUmaVenda();
    void pedidoEncerradoEmOutraEstacao_data();
    void pedidoEncerradoEmOutraEstacao();
    void cancelarEsperaAOutraEstacaoQueEncerra();
    void cancelarApagaOPedido();
    void novoPedidoDepoisDoAnterior_data();
    void novoPedidoDepoisDoAnterior();
    void commitRecusadoGravaUmaVez_data();
    void commitRecusadoGravaUmaVez();
};

void TestVendas::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("pedido"), QStringLiteral("pedidoitens"),
                     QStringLiteral("contasreceber"), QStringLiteral("cadcliente"),
                     QStringLiteral("cadprod"), QStringLiteral("cadfunc")});
    tests::exec(QStringLiteral(R"(
        insert into cadfunc (codfunc, nome, recebecomissao, comissaoespecial)
        values (7, 'MARIA', 'S', null), (8, 'PEDRO', 'S', 3), (9, 'ZECA', 'N', 0), (10, 'RUI', 'S', -1))"));
    tests::exec(QStringLiteral(R"(
        insert into cadcliente (codcli, cliente, endereco, bairro, cidade, uf, cep, tel1, obs,
                                dtultvisita, dtprimeiroservico)
        values (10, 'ANA LIMA', 'RUA B', 'ALDEOTA', 'FORTALEZA', 'CE', '60000-000', '8532221111',
                'PAGA EM DIA', '2026-01-10', null),
               (11, 'JOSE', null, null, null, null, null, null, null, null, '2025-05-05'))"));
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, descricao, punit, pcusto, percomis, qtestoque)
        values (1, 'ANEL', 100, 40, 5, 12), (2, 'BRINCO', 33.333, 10.5, 2.5, 3), (3, 'COLAR', 1.15, 1, 0, 0))"));
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("4");
}

void TestVendas::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestVendas::regras_data()
{
    QTest::addColumn<QString>("listPrice");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("percent");
    QTest::newRow("abaixo") << "100" << "90" << "10";
    QTest::newRow("um terço") << "30" << "20" << "33,3333";
    QTest::newRow("igual") << "100" << "100" << "-";
    QTest::newRow("acima") << "100" << "120" << "-";
    QTest::newRow("sem preço") << "0" << "10" << "-";
}

void TestVendas::regras()
{
    QFETCH(QString, listPrice);
    QFETCH(QString, price);
    QFETCH(QString, percent);
    const auto got = countersale::discountPercent(Money::parse(listPrice), Money::parse(price));
    QCOMPARE(got ? platform::FloatToStr(*got) : QStringLiteral("-"), percent);

    // The attendant's special rate over the product's, none when negative.
    const Money five(5);
    QCOMPARE(countersale::commissionRate(std::nullopt, five), std::optional<Money>(five));
    QCOMPARE(countersale::commissionRate(Money(), five), std::optional<Money>(five));
    QCOMPARE(countersale::commissionRate(Money(3), five), std::optional<Money>(Money(3)));
    QCOMPARE(countersale::commissionRate(Money(-1), five), std::optional<Money>());
}

void TestVendas::abreParadoENovoGravaOPedido()
{
    TfrmVendas w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Venda de Produtos e Serviços"));
    const QStringList buttons{QStringLiteral("btnNovo"),
                              QStringLiteral("btnFinalizar"),
                              QStringLiteral("btnCancel"),
                              QStringLiteral("btnSair"),
                              QStringLiteral("btnPesquisaCliente"),
                              QStringLiteral("btnProd"),
                              QStringLiteral("btnFunc"),
                              QStringLiteral("btnIncluir")};
    QCOMPARE(enabledButtons(&w, buttons), (QStringList{"btnNovo", "btnSair"}));
    QVERIFY(!w.edtCodCli->isEnabled() && !w.edtCodigo->isEnabled());
    QCOMPARE(w.Label26->text(), QStringLiteral("10:30:00"));

    w.btnNovo->click();
    QCOMPARE(
        enabledButtons(&w, buttons),
        (QStringList{"btnFinalizar", "btnCancel", "btnPesquisaCliente", "btnProd", "btnFunc"}));
    QVERIFY(w.currentOrder() > 0);
    QVERIFY(!w.edtPerDesc->isEnabled());
    QCOMPARE(w.edtComanda->text(), QStringLiteral("0"));
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    QCOMPARE(vendaHeader(w.currentOrder()), QStringLiteral("-|-|-|-|-|-|4|-|2026-03-16"));
    QVERIFY(w.fldTotalSem->isHidden());

    // Showing the lines fixes the customer.
    QVERIFY(w.edtCodCli->isEnabled());
    w.PageControl1->setCurrentIndex(1);
    QVERIFY(!w.edtCodCli->isEnabled());
}

void TestVendas::clienteComTitulosEmAberto()
{
    tests::exec(QStringLiteral(R"(
        insert into contasreceber (codcli, numped, parcela, dtfaturamento, dtvencimento, vlliq, dtquitacao)
        values (10, 500, '1', '2026-02-01', '2026-03-01', 120.5, null),
               (10, 500, '2', '2026-02-01', '2026-04-01', 120.5, null),
               (10, 400, '1', '2026-01-01', '2026-02-01', 99, '2026-02-01'),
               (11, 600, '1', '2026-01-01', '2026-02-01', 10, null))"));
    TfrmVendas w;
    w.btnNovo->click();
    enterCustomer(w, QStringLiteral("10"));
    QCOMPARE(w.DBEdit4->text(), QStringLiteral("ANA LIMA"));
    QCOMPARE(w.lblCidade->text(), QStringLiteral("FORTALEZA"));
    QCOMPARE(w.lblUltVisita->text(), QStringLiteral("10/01/2026"));
    QCOMPARE(w.DBMemo1->toPlainText(), QStringLiteral("PAGA EM DIA"));
    QCOMPARE(gridRows(w.DBGrid2), (QStringList{"500|1|01/02/2026|01/03/2026|15|120,50",
                                               "500|2|01/02/2026|01/04/2026|-16|120,50"}));

    // A customer without unsettled titles shows an empty list.
    tests::exec(QStringLiteral("update contasreceber set dtquitacao = '2026-03-10'"));
    enterCustomer(w, QStringLiteral("10"));
    QCOMPARE(gridRows(w.DBGrid2), QStringList());
}

void TestVendas::linhaComDescontoEComissao_data()
{
    QTest::addColumn<QString>("codprod");
    QTest::addColumn<QString>("qt");
    QTest::addColumn<QString>("codfunc");
    QTest::addColumn<QString>("price"); // null: the proposed list price
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("shown"); // sem, desconto, com

    QTest::newRow("desconto de 10% em 2 unidades") << "1" << "2" << "7" << "90" << "10"
                                                   << "1|10|2|90|100|10|200|180|9|80|7|0|2026-03-16"
                                                   << "10|200|20|180|9|80|4|0|2026-03-16"
                                                   << "R$ 200|R$ 20|R$ 180";
    QTest::newRow("truncado, nunca arredondado") << "2" << "3" << "7" << QString() << "0"
        << "2|10|3|33.333|33.333|0|99.99|99.99|2.49|31.5|7|0|2026-03-16"
        << "10|99.99|0|99.99|2.49|31.5|4|0|2026-03-16" << "R$ 99.99|R$ 0|R$ 99.99";
    QTest::newRow("comissão especial do atendente") << "1" << "1,5" << "8" << "100" << "0"
        << "1|10|1.5|100|100|0|150|150|4.5|60|8|0|2026-03-16" << "10|150|0|150|4.5|60|4|0|2026-03-16"
        << "R$ 150,00|R$ 0,00|R$ 150,00";
    QTest::newRow("decimais exatos") << "3" << "100" << "7" << QString() << "0"
                                     << "3|10|100|1.15|1.15|0|115|115|0|100|7|0|2026-03-16"
                                     << "10|115|0|115|0|100|4|0|2026-03-16" << "R$ 115|R$ 0|R$ 115";
}

void TestVendas::linhaComDescontoEComissao()
{
    QFETCH(QString, codprod);
    QFETCH(QString, qt);
    QFETCH(QString, codfunc);
    QFETCH(QString, price);
    QFETCH(QString, percent);
    QFETCH(QString, line);
    QFETCH(QString, header);
    QFETCH(QString, shown);

    TfrmVendas w;
    w.btnNovo->click();
    enterCustomer(w, QStringLiteral("10"));
    w.PageControl1->setCurrentIndex(1);
    typeAndTab(w, w.edtCodigo, codprod);
    QVERIFY(!w.btnIncluir->isEnabled());
    QTest::mouseClick(w.edtQt, Qt::LeftButton);
    type(w.edtQt, qt);
    // This screen writes its figures with the point: its comma key types one.
    QCOMPARE(w.edtQt->text(), QString(qt).replace(u',', u'.'));
    pressTab(&w);
    typeAndTab(w, w.edtCodfunc, codfunc);
    if (!price.isNull())
        typeAndTab(w, w.edtPr, price);
    else
        tabThrough(w, w.edtPr);
    QCOMPARE(w.edtPerDesc->text(), percent);
    QVERIFY(w.btnIncluir->isEnabled());
    w.btnIncluir->click();

    const qint64 numped = w.currentOrder();
    QCOMPARE(vendaLines(numped), QStringList{line});
    QCOMPARE(vendaHeader(numped), header);
    QCOMPARE(QStringList({w.fldTotalSem->text(), w.fldDesconto->text(), w.flfTotalCom->text()})
                 .join(u'|'),
             shown);
    QVERIFY(w.flfTotalCom->isVisible() || !w.flfTotalCom->isHidden());
    QCOMPARE(
        vendaRow(QStringLiteral("select dtultvenda from cadprod where codprod = ?"), {codprod}),
        QStringLiteral("2026-03-16"));
    // The entry is ready for the next line; a special rate keeps "Incluir" on.
    QCOMPARE(w.edtCodigo->text(), QString());
    QCOMPARE(w.edtPerDesc->text(), QStringLiteral("0"));
    QCOMPARE(w.btnIncluir->isEnabled(), codfunc == u"8");
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    // 3 x 33,333 and the others: every money figure written for the cash desk at the cent.
    QCOMPARE(tests::fractionsOfCent(), QStringList());
}

// "Incluir" takes the attendant whose code is in the field, also one typed
// again after the field's exit read another.
void TestVendas::atendenteTrocadoSemSairDoCampo()
{
    TfrmVendas w;
    w.btnNovo->click();
    enterCustomer(w, QStringLiteral("10"));
    typeAndTab(w, w.edtCodigo, QStringLiteral("1"));
    typeAndTab(w, w.edtQt, QStringLiteral("1"));
    typeAndTab(w, w.edtCodfunc, QStringLiteral("7"));
    tabThrough(w, w.edtPr);
    type(w.edtCodfunc, QStringLiteral("8"));
    w.btnIncluir->click();
    QCOMPARE(vendaRow(QStringLiteral("select concat(codfunc, '|', vlcomissao) from pedidoitens "
                                     "where numped = ?"),
                      {w.currentOrder()}),
             QStringLiteral("8|3"));
}

void TestVendas::precoPropostoNaoAlcancadoIncluiALinha_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("mouse") << 0;
    QTest::newRow("espaco") << int(Qt::Key_Space);
    QTest::newRow("enter") << int(Qt::Key_Return);
}

// Code, quantity and attendant typed, each left by Tab: the product's price
// stands proposed in "Preço negociado:", which the keyboard has not reached
// (it is on the attendant's search button). A click on "Incluir Produto"
// keeps the price and adds the line at once; at the keyboard, Tab goes on
// to the price and to the button, which Space or Enter presses.
void TestVendas::precoPropostoNaoAlcancadoIncluiALinha()
{
    QFETCH(int, key);
    TfrmVendas w;
    toFront(w);
    QTest::mouseClick(w.btnNovo, Qt::LeftButton);
    enterCustomer(w, QStringLiteral("10"));
    w.PageControl1->setCurrentIndex(1);
    typeAndTab(w, w.edtCodigo, QStringLiteral("1"));
    typeAndTab(w, w.edtQt, QStringLiteral("2"));
    typeAndTab(w, w.edtCodfunc, QStringLiteral("7"));
    QCOMPARE(w.edtPr->text(), QStringLiteral("100"));
    QVERIFY(!w.edtPr->hasFocus());
    QVERIFY(!w.btnIncluir->isEnabled());
    if (key == 0) {
        QTest::mouseClick(w.btnIncluir, Qt::LeftButton);
    } else {
        pressTab(&w);
        QVERIFY(w.edtPr->hasFocus());
        pressTab(&w);
        QVERIFY(w.btnIncluir->isEnabled());
        w.btnIncluir->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.btnIncluir, Qt::Key(key));
    }
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(vendaRows(QStringLiteral("select concat_ws('|', codprod, qt, punit, vlliq) from pedidoitens "
                                      "where numped = ?"),
                       {w.currentOrder()}),
             QStringList{QStringLiteral("1|2|100|200")});
    QVERIFY(w.edtCodigo->hasFocus());
}

// A quantity or price typed or pasted: this screen writes its figures with
// the point, so a "," or "." typed enters "." (a second is dropped with a
// beep) and a figure of one point is read by it, typed or pasted ("1.234" is
// one and some thousandths, as the field shows it); a pasted text with a
// comma is read the one way every screen reads one (thousands dots, the
// decimal comma). A text that is no such figure is refused with its reason,
// kept in the field to be mended, and adds no line.
void TestVendas::numerosDigitadosEColados_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("how"); // "teclas", "ctrl+v" or "menu"
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // the field's text once entered
    QTest::addColumn<QString>("stored"); // qt|punit|vlliq of the line, or the refusal
    const auto row = [](const char *name, const char *field, const char *how, const char *text,
                        const char *shown, const char *stored) {
        QTest::newRow(name) << QString::fromLatin1(field) << QString::fromLatin1(how)
                            << QString::fromUtf8(text) << QString::fromUtf8(shown)
                            << QString::fromUtf8(stored);
    };
    row("qtde virgula digitada", "edtQt", "teclas", "1,5", "1.5", "1.5|100|150");
    row("qtde virgula colada", "edtQt", "ctrl+v", "1,5", "1,5", "1.5|100|150");
    row("qtde virgula colada pelo menu", "edtQt", "menu", "1,5", "1,5", "1.5|100|150");
    row("qtde ponto digitado", "edtQt", "teclas", "1.5", "1.5", "1.5|100|150");
    row("qtde ponto colado", "edtQt", "ctrl+v", "1.5", "1.5", "1.5|100|150");
    row("qtde quatro casas digitada", "edtQt", "teclas", "12,3456", "12.3456", "12.3456|100|1234.56");
    row("qtde quatro casas colada", "edtQt", "ctrl+v", "12,3456", "12,3456", "12.3456|100|1234.56");
    row("qtde teclado numerico digitada", "edtQt", "teclas", "1.500", "1.500", "1.5|100|150");
    row("preco milhar e virgula colado", "edtPr", "ctrl+v", "1.234,56", "1.234,56", "2|1234.56|2469.12");
    row("preco virgula digitada", "edtPr", "teclas", "1234,56", "1234.56", "2|1234.56|2469.12");
    row("preco ponto colado", "edtPr", "ctrl+v", "1.234", "1.234", "2|1.234|2.46");
    row("preco ponto digitado", "edtPr", "teclas", "1.234", "1.234", "2|1.234|2.46");
    row("preco virgula de tres casas digitada", "edtPr", "teclas", "1,234", "1.234", "2|1.234|2.46");
    row("preco milhares colados", "edtPr", "ctrl+v", "1.234.000", "1.234.000", "2|1234000|2468000");
    row("qtde milhar mal agrupado colado", "edtQt", "ctrl+v", "1.23,4", "1.23,4",
        "'1.23,4' não é um valor numérico válido");
    // The second mark is dropped as it is typed.
    row("qtde duas marcas digitadas", "edtQt", "teclas", "1,2,3", "1.23", "1.23|100|123");
    row("preco casas demais digitado", "edtPr", "teclas", "9,87654", "9.87654",
        "'9.87654' não é um valor válido: informe o valor com até quatro casas decimais.");
    row("preco texto colado", "edtPr", "ctrl+v", "abc", "abc", "'abc' não é um valor numérico válido");
}

void TestVendas::numerosDigitadosEColados()
{
    QFETCH(QString, field);
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    // The fields' steps run by hand here, their errors shown as leaving the
    // field shows them: a figure refused is kept in its field while the
    // fields after it are still filled and "Incluir" is pressed, which a
    // clerk could not do without leaving the refused field again (the walk
    // of tst_numberfields types and leaves these fields as a clerk does).
    TfrmVendas w;
    w.btnNovo->click();
    type(w.edtCodCli, QStringLiteral("10"));
    w.edtCodCliExit();
    type(w.edtCodigo, QStringLiteral("1"));
    w.edtCodigoExit();
    auto *edit = child<QLineEdit>(&w, field.toLatin1().constData());
    const bool refused = stored.startsWith(u'\'');
    const auto enter = [&] {
        if (refused)
            tests::dialogs().answer(Button::Ok);
        if (how == u"teclas") {
            type(edit, text);
        } else if (how == u"ctrl+v") {
            paste(edit, text);
        } else {
            // The field's own menu, its "Colar" chosen.
            QGuiApplication::clipboard()->setText(text);
            edit->selectAll();
            QTimer::singleShot(0, edit, [] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                // The menu's paste is the item that shows the paste key beside it.
                const QString pasteKey =
                    u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
                QAction *colar = nullptr;
                for (QAction *action : menu ? menu->actions() : QList<QAction *>()) {
                    if (action->text().endsWith(pasteKey))
                        colar = action;
                }
                QVERIFY(colar);
                colar->trigger();
                menu->close();
            });
            QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
            QCoreApplication::sendEvent(edit, &menuEvent);
            QCoreApplication::processEvents();
        }
        QCOMPARE(edit->text(), shown);
    };
    if (edit == w.edtQt) {
        enter();
    } else {
        type(w.edtQt, QStringLiteral("2"));
    }
    platform::guarded([&] { w.edtQtExit(); });
    type(w.edtCodfunc, QStringLiteral("7"));
    w.edtCodfuncExit();
    if (edit == w.edtPr)
        enter();
    platform::guarded([&] { w.edtPrExit(); });
    if (refused) {
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{stored});
        QCOMPARE(edit->text(), shown);
        QCOMPARE(w.focusWidget(), edit);
        // "Incluir" refuses it too, or is not offered when the price was refused.
        if (edit == w.edtQt) {
            QVERIFY(w.btnIncluir->isEnabled());
            tests::dialogs().answer(Button::Ok);
            w.btnIncluir->click();
            QCOMPARE(tests::dialogs().takeTexts(), QStringList{stored});
        } else {
            QVERIFY(!w.btnIncluir->isEnabled());
        }
        QCOMPARE(vendaLines(w.currentOrder()), QStringList());
        return;
    }
    w.btnIncluir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(vendaRows(QStringLiteral("select concat_ws('|', qt, punit, vlliq) from pedidoitens "
                                      "where numped = ?"),
                       {w.currentOrder()}),
             QStringList{stored});
}

void TestVendas::excluirLinhaMudadaEmOutraEstacao_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("lines");
    QTest::newRow("quantidade mudada")
        << QStringLiteral("update pedidoitens set qt = 5 where numped = ? and codprod = 1 and qt = 2")
        << QStringLiteral("(2,00 na tela, 5,00 agora); nada foi gravado.") << 3;
    QTest::newRow("outra linha do produto")
        << QStringLiteral("insert into pedidoitens (numped, codprod, qt, punit, vlliq) values (?, 1, 1, 90, 90)")
        << QStringLiteral("Outra estação lançou mais ") << 4;
}

// Every line of the product deleted is a line the grid showed, as it showed
// it: another workstation raised the quantity of one of them, or put in one
// more line of it, meanwhile, so none goes, the clerk is told what changed
// and the grid shows the order as it now is.
void TestVendas::excluirLinhaMudadaEmOutraEstacao()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, told);
    QFETCH(int, lines);
    TfrmVendas w;
    w.btnNovo->click();
    enterCustomer(w, QStringLiteral("10"));
    addLine(w, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("90"));
    addLine(w, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("7"));
    addLine(w, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("100"));
    const qint64 numped = w.currentOrder();
    const QString header = vendaHeader(numped);
    tests::SecondDesk desk;
    desk.act([&] { tests::exec(meanwhile, {numped}); });
    QVERIFY(w.qryItensPedido->Locate(QStringLiteral("codprod"), 1));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.ExcluirItem1->trigger();
    const QStringList texts = tests::dialogs().takeTexts();
    QVERIFY2(texts.size() == 2 && texts[1].contains(told), qPrintable(texts.join(QStringLiteral(" / "))));
    QCOMPARE(vendaLines(numped).size(), lines);
    QCOMPARE(vendaHeader(numped), header);
    QCOMPARE(gridRows(w.DBGrid1).size(), lines);
}

void TestVendas::mesmoProdutoDuasVezesEExcluir()
{
    TfrmVendas w;
    w.btnNovo->click();
    enterCustomer(w, QStringLiteral("10"));
    addLine(w, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("90"));
    addLine(w, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("7"));
    addLine(w, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("7"),
            QStringLiteral("100"));
    const qint64 numped = w.currentOrder();
    QCOMPARE(vendaRow(QStringLiteral(
                          "select sum(vlliq) from pedidoitens where numped = ? and codprod = 1"),
                      {numped}),
             QStringLiteral("290"));
    QCOMPARE(vendaHeader(numped), QStringLiteral("10|333.33|10|323.33|15.33|130.5|4|0|2026-03-16"));

    // A negative special rate adds nothing, but the product's sale date is stamped.
    addLine(w, QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("10"));
    QCOMPARE(vendaLines(numped).size(), 3);
    QCOMPARE(vendaRow(QStringLiteral("select dtultvenda from cadprod where codprod = 3")),
             QStringLiteral("2026-03-16"));

    // Deleting either line of a product removes every line of it.
    QVERIFY(w.qryItensPedido->Locate(QStringLiteral("codprod"), 1));
    tests::dialogs().answer(Button::No);
    w.ExcluirItem1->trigger();
    QCOMPARE(vendaLines(numped).size(), 3);
    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1->trigger();
    const QList<tests::RecordedDialog> asked = tests::dialogs().take();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[1].text, QStringLiteral("Tem certeza de que quer excluir esse item?"));
    QCOMPARE(asked[1].title, QStringLiteral("Pergunta"));
    QCOMPARE(
        vendaRows(QStringLiteral("select codprod from pedidoitens where numped = ?"), {numped}),
        QStringList{"2"});
    QCOMPARE(vendaHeader(numped), QStringLiteral("10|33.33|0|33.33|0.83|10.5|4|0|2026-03-16"));
    QCOMPARE(w.flfTotalCom->text(), QStringLiteral("R$ 33.33"));
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
}

void TestVendas::recusasAbremAsPesquisas_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("search"); // empty: none opens

    QTest::newRow("cliente inexistente") << "edtCodCli" << "99"
                                         << "Esse código de cliente não foi encontrado em nossos "
                                            "registros, por favor, pesquise em nossos "
                                            "registros."
                                         << "TfrmProcuraClientes";
    QTest::newRow("cliente vazio") << "edtCodCli" << "" << "" << "TfrmProcuraClientes";
    QTest::newRow("produto inexistente") << "edtCodigo" << "77"
        << "Esse código não existe, por favor, verifique se o digitou corretamente."
        << "TfrmPesquisaProdutos";
    QTest::newRow("produto vazio") << "edtCodigo" << ""
        << "Esse código não existe, por favor, verifique se o digitou corretamente."
        << "TfrmPesquisaProdutos";
    QTest::newRow("quantidade zero") << "edtQt" << "0"
        << "Por favor, digite um valor válido para a quantidade desejada" << "";
    QTest::newRow("quantidade vazia") << "edtQt" << ""
        << "Por favor, digite um valor válido para a quantidade desejada" << "";
    QTest::newRow("atendente inexistente") << "edtCodfunc" << "55"
        << "Código inexistente, por favor, verifique o código correto e tente novamente"
        << "TfrmPesquisaAtendente";
}

void TestVendas::recusasAbremAsPesquisas()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, search);
    TfrmVendas w;
    w.btnNovo->click();
    if (!message.isEmpty())
        tests::dialogs().answer(Button::Ok);
    // The product search lives with the registers, not in this program's part under test.
    const bool registered = search != u"TfrmPesquisaProdutos";
    if (!search.isEmpty() && registered)
        tests::dialogs().onModal(search, [](QDialog *) { return 0; });
    else if (!search.isEmpty())
        tests::dialogs().answer(Button::Ok);
    // Each field's refusal is asked of its step alone, run by hand on the
    // window as "Novo" leaves it: a clerk could reach the product's fields
    // only through a customer, whose own step would stand first.
    auto *edit = child<QLineEdit>(&w, field.toLatin1().constData());
    type(edit, typed);
    if (field == u"edtCodCli")
        w.edtCodCliExit();
    else if (field == u"edtCodigo")
        w.edtCodigoExit();
    else if (field == u"edtQt")
        w.edtQtExit();
    else
        w.edtCodfuncExit();
    QStringList expected;
    if (!message.isEmpty())
        expected << message;
    if (!search.isEmpty())
        expected << (registered ? search
                                : QStringLiteral("Esta tela não está disponível nesta versão do programa."));
    QStringList got;
    for (const tests::RecordedDialog &d : tests::dialogs().take())
        got << d.text;
    QCOMPARE(got, expected);
    QVERIFY(!w.btnIncluir->isEnabled());
    QCOMPARE(vendaRow(QStringLiteral("select count(*) from pedidoitens")), QStringLiteral("0"));
}

void TestVendas::clienteEscolhidoNaPesquisa_data()
{
    QTest::addColumn<bool>("enter"); // else a double-click
    QTest::newRow("duplo clique: o passo do cliente corre") << false;
    QTest::newRow("enter: o passo corre ao sair do campo") << true;
}

// The pick goes into the customer field, which takes the focus; a double-click
// reads the customer at once, Enter leaves it to the field's exit.
void TestVendas::clienteEscolhidoNaPesquisa()
{
    QFETCH(bool, enter);
    TfrmVendas w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.btnNovo->click();
    tests::dialogs().onModal(QStringLiteral("TfrmProcuraClientes"), [&](QDialog *d) {
        type(child<QLineEdit>(d, "Edit1"), QStringLiteral("ANA"));
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        if (enter)
            QTest::keyClick(grid, Qt::Key_Return);
        else
            Q_EMIT grid->rowDoubleClicked();
        return -1;
    });
    w.btnPesquisaCliente->click();
    QCOMPARE(w.edtCodCli->text(), QStringLiteral("10"));
    QCOMPARE(QApplication::focusWidget(), w.edtCodCli);
    QCOMPARE(w.DBEdit4->text(), enter ? QString() : QStringLiteral("ANA LIMA"));
    QTest::keyClick(w.edtCodCli, Qt::Key_Tab);
    QCOMPARE(w.DBEdit4->text(), QStringLiteral("ANA LIMA"));
    QCOMPARE(gridRows(w.DBGrid2), QStringList());
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
}

void TestVendas::finalizarSemLinhas()
{
    TfrmVendas w;
    w.btnNovo->click();
    const qint64 numped = w.currentOrder();
    enterCustomer(w, QStringLiteral("10"));
    tests::dialogs().answer(Button::No);
    w.btnFinalizar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{"Tem certeza de que quer encerrar o pedido?"});
    QVERIFY(w.btnFinalizar->isEnabled());

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnFinalizar->click();
    QCOMPARE(
        tests::dialogs().takeTexts(),
        (QStringList{"Tem certeza de que quer encerrar o pedido?", "Pedido gravado com sucesso."}));
    // Kept with its date and user only; the customer's visit is stamped all the same.
    QCOMPARE(vendaHeader(numped), QStringLiteral("-|-|-|-|-|-|4|-|2026-03-16"));
    QCOMPARE(vendaRow(QStringLiteral(
                 "select concat_ws('|', dtultvisita, dtprimeiroservico) from cadcliente "
                 "where codcli = 10")),
             QStringLiteral("2026-03-16|2026-03-16"));
    QVERIFY(w.btnNovo->isEnabled() && w.btnSair->isEnabled() && !w.btnFinalizar->isEnabled());
    QCOMPARE(w.edtComanda->text(), QString());

    // A first service already dated keeps its date.
    w.btnNovo->click();
    enterCustomer(w, QStringLiteral("11"));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnFinalizar->click();
    tests::dialogs().take();
    QCOMPARE(vendaRow(QStringLiteral(
                 "select concat_ws('|', dtultvisita, dtprimeiroservico) from cadcliente "
                 "where codcli = 11")),
             QStringLiteral("2026-03-16|2025-05-05"));
}

QString orderKind(qint64 numped)
{
    return vendaRow(QStringLiteral("select concat_ws('|', ifnull(tipopedido, '-'), ifnull(status, '-'), "
                                   "ifnull(Estatistica, '-'), ifnull(faturado, '-')) from pedido where numped = ?"),
                    {numped});
}

bool billable(qint64 numped)
{
    TfrmFaturamento desk;
    desk.show();
    return desk.qryFaturar->Locate(QStringLiteral("numped"), numped);
}

// A counter sale is a sale once "Finalizar" closed it: before, the cash desk
// does not bill it (it may still change, or be cancelled); after, it does,
// as a sales order ('V') counted in statistics.
void TestVendas::finalizarFazDoPedidoUmaVenda()
{
    TfrmVendas w;
    w.btnNovo->click();
    const qint64 numped = w.currentOrder();
    enterCustomer(w, QStringLiteral("10"));
    addLine(w, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("7"));
    QCOMPARE(orderKind(numped), QStringLiteral("-|-|-|-"));
    QVERIFY(!billable(numped));

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    QTest::mouseClick(w.btnFinalizar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{"Tem certeza de que quer encerrar o pedido?", "Pedido gravado com sucesso."}));
    QCOMPARE(orderKind(numped), QStringLiteral("V|V|S|N"));
    QVERIFY(billable(numped));
    // The cash desk, opened twice meanwhile, leaves the commission to the
    // salesperson of the lines, whom the header names for the commission
    // lists and the titles billing writes.
    QCOMPARE(
        vendaRow(QStringLiteral(
                     "select concat_ws('|', codfunc, vlcomissao) from pedido where numped = ?"),
                 {numped}),
        QStringLiteral("7|10"));
}

void TestVendas::pedidoEncerradoEmOutraEstacao_data()
{
    QTest::addColumn<QString>("meanwhile"); // at the other workstation, the same order
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("answers"); // the clerk's to the boxes before the refusal
    const QString finished = QStringLiteral(
        "update pedido set tipopedido = 'V', status = 'V', faturado = 'N', Estatistica = 'S' where numped = ?");
    const QString deleted = QStringLiteral("delete from pedido where numped = ?");
    for (const auto &[name, meanwhile] : {std::pair{"encerrado", finished}, std::pair{"excluido", deleted}}) {
        QTest::addRow("%s, Incluir", name) << meanwhile << "btnIncluir" << QStringList();
        QTest::addRow("%s, Finalizar", name) << meanwhile << "btnFinalizar" << QStringList{"yes"};
        QTest::addRow("%s, Cancelar", name) << meanwhile << "btnCancel" << QStringList{"yes"};
    }
}

// The same counter sale, left unfinished, may be offered at a login at
// another workstation and finished or removed there while this screen still
// holds it: it then takes no line, is not finished again and, finished,
// is not deleted by this screen's "Cancelar".
void TestVendas::pedidoEncerradoEmOutraEstacao()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, button);
    QFETCH(QStringList, answers);
    TfrmVendas w;
    w.btnNovo->click();
    const qint64 numped = w.currentOrder();
    enterCustomer(w, QStringLiteral("10"));
    addLine(w, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("7"));
    if (button == u"btnIncluir") {
        typeAndTab(w, w.edtCodigo, QStringLiteral("2"));
        typeAndTab(w, w.edtQt, QStringLiteral("1"));
        typeAndTab(w, w.edtCodfunc, QStringLiteral("7"));
        tabThrough(w, w.edtPr);
    }
    const QString header = vendaHeader(numped);
    const QString kind = orderKind(numped);
    tests::SecondDesk desk;
    desk.act([&] { tests::exec(meanwhile, {numped}); });
    const QString after = orderKind(numped);
    for (int i = 0; i < answers.size(); ++i)
        tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    QTest::mouseClick(child<QPushButton>(&w, button.toLatin1().constData()), Qt::LeftButton);
    const QStringList texts = tests::dialogs().takeTexts();
    QVERIFY2(!texts.isEmpty() && texts.last() == u"Este pedido já foi encerrado ou excluído em outra estação.",
             qPrintable(texts.join(QStringLiteral(" / "))));
    QVERIFY(kind != after);
    QCOMPARE(orderKind(numped), after);
    QCOMPARE(vendaLines(numped).size(), 1);
    if (meanwhile.startsWith(u"update"))
        QCOMPARE(vendaHeader(numped), header);
    QVERIFY(w.btnNovo->isEnabled() && !w.btnFinalizar->isEnabled());
    QCOMPARE(w.currentOrder(), 0);
}

// "Cancelar" while the other workstation is finishing the same order (its
// transaction still open): the cancel waits for it and then leaves the sale
// as finished there, rather than deleting it from what it read before.
void TestVendas::cancelarEsperaAOutraEstacaoQueEncerra()
{
    TfrmVendas w;
    w.btnNovo->click();
    const qint64 numped = w.currentOrder();
    enterCustomer(w, QStringLiteral("10"));
    addLine(w, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("7"));
    tests::OtherWorkstation other(tests::heldUntilWaitedFor([numped](platform::Connection &connection) {
        connection.execute(QStringLiteral("update pedido set tipopedido = 'V', status = 'V', faturado = 'N', "
                                          "Estatistica = 'S' where numped = ?"),
                           {numped});
    }));
    other.waitUntilReached();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    QTest::mouseClick(w.btnCancel, Qt::LeftButton);
    QCOMPARE(other.finish(), QString());
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{"Tem certeza de que quer cancelar o pedido?",
                          "Este pedido já foi encerrado ou excluído em outra estação."}));
    QCOMPARE(orderKind(numped), QStringLiteral("V|V|S|N"));
    QCOMPARE(vendaLines(numped).size(), 1);
}

// The lines stamped their products' last sale; the order dropped, each gets
// back the date it had, or the later one of a sale still standing.
void TestVendas::cancelarApagaOPedido()
{
    tests::exec(QStringLiteral("update cadprod set dtultvenda = '2026-02-01' where codprod in (1, 2)"));
    tests::exec(QStringLiteral("insert into pedido (numped, codcli, dtpedido, Estatistica) values (900, 11, "
                               "'2026-02-20', 'S')"));
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codprod, qt, dtpedido) values (900, 2, 1, "
                               "'2026-02-20')"));
    TfrmVendas w;
    w.btnNovo->click();
    const qint64 numped = w.currentOrder();
    enterCustomer(w, QStringLiteral("10"));
    addLine(w, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("7"));
    addLine(w, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("8"));
    tests::dialogs().answer(Button::No);
    w.btnCancel->click();
    QCOMPARE(w.PageControl1->currentIndex(), 1);
    QCOMPARE(vendaLines(numped).size(), 2);

    tests::dialogs().answer(Button::Yes);
    w.btnCancel->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{"Tem certeza de que quer cancelar o pedido?",
                          "Tem certeza de que quer cancelar o pedido?"}));
    QCOMPARE(
        vendaRow(QStringLiteral("select count(*) from pedidoitens where numped = ?"), {numped}),
        QStringLiteral("0"));
    QCOMPARE(vendaRow(QStringLiteral("select count(*) from pedido where numped = ?"), {numped}),
             QStringLiteral("0"));
    QCOMPARE(vendaRow(QStringLiteral("select group_concat(ifnull(dtultvenda, '-') order by codprod) from cadprod")),
             QStringLiteral("2026-02-01,2026-02-20,-"));
    QVERIFY(w.btnNovo->isEnabled() && !w.btnCancel->isEnabled());
    QCOMPARE(w.edtComanda->text(), QStringLiteral("0"));
}

void TestVendas::novoPedidoDepoisDoAnterior_data()
{
    QTest::addColumn<QString>("ending"); // the button that ends the first order
    QTest::addColumn<QString>("visit");  // the first customer's last visit then
    QTest::newRow("finalizado") << "btnFinalizar" << "16/03/2026";
    QTest::newRow("cancelado") << "btnCancel" << "10/01/2026";
}

// A new order starts clean whatever the last one left on the screen, and a
// customer typed again replaces the one shown.
void TestVendas::novoPedidoDepoisDoAnterior()
{
    QFETCH(QString, ending);
    QFETCH(QString, visit);
    tests::exec(QStringLiteral(R"(
        insert into contasreceber (codcli, numped, parcela, dtfaturamento, dtvencimento, vlliq, dtquitacao)
        values (10, 500, '1', '2026-02-01', '2026-03-01', 120.5, null),
               (11, 600, '1', '2026-01-01', '2026-02-01', 10, null))"));
    const QStringList titlesOf10{"500|1|01/02/2026|01/03/2026|15|120,50"};
    TfrmVendas w;
    w.btnNovo->click();
    const qint64 first = w.currentOrder();
    enterCustomer(w, QStringLiteral("10"));
    QCOMPARE(gridRows(w.DBGrid2), titlesOf10);
    tests::dialogs().answer(Button::Yes);
    if (ending == u"btnFinalizar")
        tests::dialogs().answer(Button::Ok);
    child<QPushButton>(&w, ending.toLatin1().constData())->click();
    tests::dialogs().take();

    w.btnNovo->click();
    QVERIFY(w.currentOrder() > first);
    QCOMPARE(w.lblPedido->text(), QString::number(w.currentOrder()));
    QCOMPARE(w.edtComanda->text(), QStringLiteral("0"));
    QCOMPARE(gridRows(w.DBGrid2), QStringList());

    enterCustomer(w, QStringLiteral("11"));
    QCOMPARE(QStringList({w.DBEdit4->text(), w.lblCidade->text(), w.lblUltVisita->text(),
                          w.DBMemo1->toPlainText()}),
             (QStringList{"JOSE", "", "", ""}));
    QCOMPARE(gridRows(w.DBGrid2), QStringList{"600|1|01/01/2026|01/02/2026|43|10,00"});
    enterCustomer(w, QStringLiteral("10"));
    QCOMPARE(QStringList({w.DBEdit4->text(), w.lblCidade->text(), w.lblUltVisita->text(),
                          w.DBMemo1->toPlainText()}),
             (QStringList{"ANA LIMA", "FORTALEZA", visit, "PAGA EM DIA"}));
    QCOMPARE(gridRows(w.DBGrid2), titlesOf10);
    QVERIFY(tests::dialogs().take().isEmpty());
}

// Each action's commit refused once by the server: the action runs again
// whole, unseen, and what it writes is there once.
void TestVendas::commitRecusadoGravaUmaVez_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("written"); // order, lines, the customer's visit dates
    QTest::addColumn<bool>("orderOpen");
    QTest::newRow("incluir") << "incluir" << QStringList() << "10|199.99 1|1|100,2|3|99.99 2026-01-10|-" << true;
    QTest::newRow("excluir") << "excluir" << QStringList{"Tem certeza de que quer excluir esse item?"}
                             << "10|0 - 2026-01-10|-" << true;
    QTest::newRow("finalizar")
        << "finalizar"
        << QStringList{"Tem certeza de que quer encerrar o pedido?", "Pedido gravado com sucesso."}
        << "10|100 1|1|100 2026-03-16|2026-03-16" << false;
    QTest::newRow("cancelar") << "cancelar" << QStringList{"Tem certeza de que quer cancelar o pedido?"}
                              << "- - 2026-01-10|-" << false;
}

void TestVendas::commitRecusadoGravaUmaVez()
{
    QFETCH(QString, action);
    QFETCH(QStringList, boxes);
    QFETCH(QString, written);
    QFETCH(bool, orderOpen);
    TfrmVendas w;
    w.btnNovo->click();
    enterCustomer(w, QStringLiteral("10"));
    addLine(w, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("7"));
    if (action == u"incluir") {
        typeAndTab(w, w.edtCodigo, QStringLiteral("2"));
        typeAndTab(w, w.edtQt, QStringLiteral("3"));
        typeAndTab(w, w.edtCodfunc, QStringLiteral("7"));
        tabThrough(w, w.edtPr);
    } else if (action == u"finalizar") {
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
    } else {
        tests::dialogs().answer(Button::Yes);
    }
    {
        const tests::RefusedCommits refused(1);
        if (action == u"incluir")
            w.btnIncluir->click();
        else if (action == u"excluir")
            w.ExcluirItem1->trigger();
        else if (action == u"finalizar")
            w.btnFinalizar->click();
        else
            w.btnCancel->click();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(), boxes);
    QCOMPARE(vendaRow(QStringLiteral(
                 "select concat_ws(' ', "
                 "ifnull((select concat_ws('|', codcli, ifnull(vlliquido, 0)) from pedido), '-'), "
                 "ifnull((select group_concat(concat_ws('|', codprod, qt, vlliq) order by coditem) "
                 "from pedidoitens), '-'), "
                 "(select concat_ws('|', dtultvisita, ifnull(dtprimeiroservico, '-')) from cadcliente "
                 "where codcli = 10))")),
             written);
    QCOMPARE(w.btnFinalizar->isEnabled(), orderOpen);
}

TARVELO_TEST_MAIN(TestVendas)
#include "tst_vendas.moc"
