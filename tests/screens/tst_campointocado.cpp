// A field the clerk never typed into (the "0" or the empty field the program
// leaves in it after a line, or right after "Novo") is met by the first click
// elsewhere: that click looks nothing up and does what its button shows, once.
// Each window is driven on the demo company as a clerk drives it: keys typed
// into the fields, Tab between them, the mouse on the buttons.

#include "tests/screens/demorows.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/tfrmpincipal.h"
#include "db/schema.h"
#include "platform/dialogs.h"
#include "fiscal/invoices/tfrmgeradornfservico.h"
#include "sales/entry/tfrmvendasnq.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

// The boxes and windows met since the last look, by their texts and classes.
QStringList told()
{
    QStringList texts;
    for (const tests::RecordedDialog &d : tests::dialogs().take())
        texts << d.text;
    return texts;
}

// One move of the clerk: "click:name" (the mouse on a control), "type:name=text"
// (a click into the field, then the keys), "tab", "page:name=index" (a tab
// page brought to the front); and what comes from elsewhere: "reload:numped"
// (an order brought back to the sales order screen), "invoice:key" (a service
// invoice found), "answer:yes" (the next box answered so), "sql:statement"
// (another desk's change); "told:texts" checks the boxes and windows met
// since the last look.
void act(QWidget *window, const QString &move)
{
    const QString kind = move.section(u':', 0, 0);
    const QString rest = move.section(u':', 1);
    const QString name = rest.section(u'=', 0, 0);
    const QString value = rest.section(u'=', 1);
    if (kind == u"tab") {
        pressTab(window);
        return;
    }
    if (kind == u"told") {
        QCOMPARE(told().join(u" / "), rest);
        return;
    }
    if (kind == u"answer") {
        tests::dialogs().answer(rest == u"yes" ? Button::Yes : Button::No);
        return;
    }
    if (kind == u"sql") {
        tests::exec(rest);
        return;
    }
    if (kind == u"reload") {
        auto *order = qobject_cast<TfrmVendasNQ *>(window);
        QVERIFY(order && order->reloadOrder(rest.toLongLong()));
        return;
    }
    if (kind == u"invoice") {
        auto *invoice = qobject_cast<TfrmGeradorNFServico *>(window);
        QVERIFY(invoice && invoice->loadInvoice(rest.toLongLong()));
        return;
    }
    auto *control = window->findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    if (kind == u"click") {
        QVERIFY2(control->isVisible() && control->isEnabled(), qPrintable(name));
        QTest::mouseClick(control, Qt::LeftButton);
    } else if (kind == u"type") {
        auto *edit = qobject_cast<QLineEdit *>(control);
        QVERIFY2(edit, qPrintable(name));
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        type(edit, value);
    } else if (kind == u"page") {
        auto *tabs = qobject_cast<QTabWidget *>(control);
        QVERIFY2(tabs, qPrintable(name));
        tabs->setCurrentIndex(value.toInt());
    } else {
        QFAIL(qPrintable(move));
    }
}

} // namespace

class TestCampoIntocado : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void firstClickActs_data();
    void firstClickActs();
};

void TestCampoIntocado::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    // What the invoice typing screens need of the parameters: the sale's
    // CFOPs, the company's own customer and the CFOPs of a "nota a negociar".
    tests::exec(u"update cadparametos set cfop_venda_dentro_estado = '5102', cfop_venda_fora_estado = '6102', "
                u"codcli_empresa = 2, CFOPNotaNegociarDentro = 5917, CFOPNotaNegociarFora = 6917, "
                u"CFOPNFConsolidada = 5929"_s);
    demoOrder(900, 2).dismiss();
    demoOrder(901, 2).dismiss();
    tests::exec(u"insert into nfsaidas (numtranssaida, tipo, numnota, codcli, dtemissao) "
                u"values (110, 'S', 88, 2, '2026-03-16')"_s);
}

void TestCampoIntocado::init()
{
    tests::TestCase::init();
    tests::dialogs().setLenient(true);
    CurrentProfileCode = u"1"_s;
    CurrentUserCode = u"1"_s;
    CurrentLogin = u"ADMIN"_s;
    CurrentAlteraJuros = u"S"_s;
    CodLoteAtual = u"1"_s;
    NomeLoteAtual = u"ROTA DO LITORAL OESTE"_s;
    CodFuncLoteAtual = u"3"_s;
}

void TestCampoIntocado::cleanup()
{
    tests::dialogs().setLenient(false);
    CurrentAlteraJuros.clear();
    CodLoteAtual = u"0"_s;
    NomeLoteAtual.clear();
    CodFuncLoteAtual = u"0"_s;
    tests::TestCase::cleanup();
}

// Each window brought, by the clerk's own keys and clicks, to where the
// keyboard rests in a field holding what the program put there; then one
// click on the button that writes. The click does what the button does at
// once (its own question, its printout), looking nothing up; the boxes the
// window's own action raises are answered with the safe button.
void TestCampoIntocado::firstClickActs_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QString>("untyped");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("venda: Finalizar após Incluir Produto")
        << u"TfrmVendas"_s
        << QStringList{u"click:btnNovo"_s, u"type:edtCodCli=2"_s, u"tab"_s, u"page:PageControl1=1"_s,
                       u"type:edtCodigo=1"_s, u"tab"_s, u"type:edtQt=1"_s, u"tab"_s, u"type:edtCodfunc=2"_s,
                       u"tab"_s, u"tab"_s, u"tab"_s, u"click:btnIncluir"_s}
        << u"edtCodigo"_s << u"btnFinalizar"_s << QStringList{u"Tem certeza de que quer encerrar o pedido?"_s};
    QTest::newRow("carregamento: Imprimir ao abrir")
        << u"TfrmLancProdCarregamento"_s << QStringList{u"click:edtCodProd"_s} << u"edtCodProd"_s
        << u"btnImprimir"_s << QStringList{u"platform::PrintPreview"_s};
    QTest::newRow("pedido de compra: Salvar após Inserir")
        << u"TfrmPedidoCompra"_s
        << QStringList{u"click:btnNovo"_s, u"type:edtFornec=1"_s, u"tab"_s, u"type:edtCodProd=AN0003"_s, u"tab"_s,
                       u"type:edtQt=2"_s, u"tab"_s, u"click:sbInserir"_s}
        << u"edtCodProd"_s << u"btnSalvar"_s << QStringList{u"platform::PrintPreview"_s};
    QTest::newRow("pedido de venda: Salvar após Inserir")
        << u"TfrmVendasNQ"_s
        << QStringList{u"click:sbNovo"_s, u"type:dbedtCodCli=2"_s, u"tab"_s, u"type:edtCodProd=AN0003"_s,
                       u"tab"_s, u"type:edtQt=1"_s, u"tab"_s, u"click:sbInserir"_s, u"click:edtCodProd"_s}
        << u"edtCodProd"_s << u"sbSalvar"_s << QStringList{u"TfrmParcelasPedido"_s, u"platform::PrintPreview"_s};
    QTest::newRow("pedido de venda recarregado: Salvar")
        << u"TfrmVendasNQ"_s << QStringList{u"reload:900"_s} << u"edtCodProd"_s << u"sbSalvar"_s
        << QStringList{u"TfrmParcelasPedido"_s, u"platform::PrintPreview"_s};
    QTest::newRow("pedido de venda recarregado: Salvar recusado, e de novo")
        << u"TfrmVendasNQ"_s
        << QStringList{u"reload:901"_s, u"sql:update pedido set codcli = 3 where numped = 901"_s,
                       u"click:sbSalvar"_s,
                       u"told:O cliente do pedido mudou em outra estação (2 na tela, 3 agora); nada foi gravado. "
                       u"A tela já mostra o pedido como está agora."_s}
        << u"edtCodProd"_s << u"sbSalvar"_s << QStringList{u"TfrmParcelasPedido"_s, u"platform::PrintPreview"_s};
    QTest::newRow("despesa de funcionário: Salvar sem funcionário")
        << u"TfrmDespesasFuncionarios"_s
        << QStringList{u"click:btnNovo"_s, u"type:edtCodConta=6"_s, u"tab"_s, u"type:edtDestino=2"_s, u"tab"_s,
                       u"type:edtHistorico=VALE DE TRANSPORTE"_s, u"tab"_s, u"type:edtValor=25"_s, u"tab"_s,
                       u"click:edtCodFunc"_s, u"answer:yes"_s}
        << u"edtCodFunc"_s << u"btnSalvar"_s << QStringList{u"Deseja confirmar esta despesa?"_s};
    QTest::newRow("digitação de nota: Salvar após Novo")
        << u"TfrmDigitacaoNF"_s << QStringList{u"click:btnNovo"_s} << u"edtCodProd"_s << u"btnSalvar"_s
        << QStringList{u"Deseja salvar esta nota?"_s};
    QTest::newRow("nota a negociar: Salvar após Novo")
        << u"TfrmDigitacaoNFNegociar"_s << QStringList{u"click:btnNovo"_s} << u"edtCodProd"_s << u"btnSalvar"_s
        << QStringList{u"Deseja salvar esta nota?"_s};
    QTest::newRow("nota de serviço: Salvar após Novo")
        << u"TfrmGeradorNFServico"_s << QStringList{u"click:btnNovo"_s} << u"edtCodCli"_s << u"btnSalvar"_s
        << QStringList{u"Deseja Salvar este processo?"_s};
    QTest::newRow("nota de serviço: Salvar após Alterar")
        << u"TfrmGeradorNFServico"_s << QStringList{u"invoice:110"_s, u"answer:yes"_s, u"click:btnAlterar"_s,
                                                         u"told:Deseja Alterar esta nota?"_s} << u"edtCodServico"_s
        << u"btnSalvar"_s << QStringList{u"Deseja Salvar este processo?"_s};
}

void TestCampoIntocado::firstClickActs()
{
    QFETCH(QString, window);
    QFETCH(QStringList, moves);
    QFETCH(QString, untyped);
    QFETCH(QString, button);
    QFETCH(QStringList, expected);

    const OpenedWindow w(window);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    if (auto *takes = dynamic_cast<platform::Takes<InvoiceCustomer> *>(static_cast<QDialog *>(w)))
        takes->prepare(InvoiceCustomer{2});
    for (const QString &move : std::as_const(moves)) {
        act(w, move);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(told(), QStringList());
    auto *field = w->findChild<QLineEdit *>(untyped);
    QVERIFY(field);
    QCOMPARE(QApplication::focusWidget(), field);
    auto *pressed = w->findChild<QAbstractButton *>(button);
    QVERIFY(pressed);
    QTest::mouseClick(pressed, Qt::LeftButton);
    QCOMPARE(told(), expected);
}

TARVELO_TEST_MAIN(TestCampoIntocado)
#include "tst_campointocado.moc"
