#include "platform/connection.h"
#include "tests/support/centsweep.h"
#include "tests/sales/employeesalefixture.h"
#include "tests/support/widgets.h"

#include <QScopeGuard>

#include "app/logincontext.h"
#include "sales/entry/employeesale.h"
#include "sales/searches/tfrmpesqfuncvend.h"
#include "sales/searches/tfrmpesqproduto.h"
#include "sales/entry/tfrmvendafunc.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

QString rowsOf(const QString &columns, const QString &from)
{
    // Rows in the order they were written (every table here has an
    // auto-increment key or is read one product at a time).
    return tests::scalar(u"select group_concat(concat_ws('|', %1) separator ' / ') from %2"_s.arg(columns, from))
        .toString();
}

QString countOf(const QString &from)
{
    return tests::scalar(u"select count(*) from %1"_s.arg(from)).toString();
}

const QStringList kButtons{u"btnNovo"_s,    u"btnCancelar"_s, u"btnFinalizar"_s, u"btnSair"_s,
                           u"btnIncluir"_s, u"btnProd"_s,     u"btnFunc"_s,      u"edtCodfunc"_s,
                           u"edtCodigo"_s,  u"edtQt"_s,       u"edtPr"_s,        u"edtPerDesc"_s};

QStringList enabledControls(TfrmVendaFunc &w)
{
    QStringList on;
    for (const QString &name : kButtons) {
        auto *c = w.findChild<QWidget *>(name);
        if (c && c->isEnabled())
            on << name;
    }
    return on;
}

// A sale of one line closed and refused with `refusal`: nothing booked, the
// stock and the order as they were, and the close still there to press.
void closeRefused(TfrmVendaFunc &w, const QString &refusal)
{
    const qint64 numped = w.numped();
    employeesalefixture::enterEmployee(w, u"5"_s);
    employeesalefixture::addLine(w, u"1"_s, u"1"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnFinalizar->click();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{u"Tem certeza de que quer encerrar o pedido?"_s, refusal}));
    QCOMPARE(countOf(u"vale"_s), u"0"_s);
    QCOMPARE(countOf(u"contaspagar"_s), u"0"_s);
    QCOMPARE(rowsOf(u"qtestoque"_s, u"cadprod where codprod = 1"_s), u"10"_s);
    QCOMPARE(rowsOf(u"ifnull(dtfatura, '-')"_s, u"pedido"_s), u"-"_s);
    QCOMPARE(w.numped(), numped);
    QVERIFY(w.btnFinalizar->isEnabled());
}

} // namespace

class TestVendaFunc : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void voucherDueDate_data();
    void voucherDueDate();
    void buttonStates();
    void saleClosedIntoVoucherPaymentAndStock();
    void fractionOfACentClosedAtTheCent();
    void sameProductTwiceAndPriceAboveList();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void closedWithoutLinesWritesNoVoucher();
    void closedWithoutTheCompanyCashBoxWritesNothing();
    void employeeDeletedMeanwhileNamedByItsPlace();
    void employeeDeletedBeforeTheFirstLineNamedByItsPlace();
    void cancelRemovesTheOrder();
    void searches();
    void clickedAsTheClerkClicks();
    void aTabOverTheProgramsZeroLeavesItUntouched();
    void aProposedPriceKeptAddsTheLine();
    void aQuantityTypedWithoutTabAddsTheLine_data();
    void aQuantityTypedWithoutTabAddsTheLine();
    void voucherAccountOfNothingRefused();
    void cashSpeciesOfNothingRefused_data();
    void cashSpeciesOfNothingRefused();
};

void TestVendaFunc::init()
{
    TestCase::init();
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"extratoitens"_s, u"cadprod"_s, u"cadfunc"_s,
                     u"vale"_s, u"contaspagar"_s});
    tests::exec(u"update cadparametos set contavale = 9, moedadinheiro = 1"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (9, 'VALES') on duplicate key update descricao = values(descricao)"_s);
    tests::exec(u"insert into cadfunc (codfunc, nome) values (5, 'CARLOS'), (6, 'BEATRIZ'), (7, 'CAMILA')"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, revenda, punit, pcusto, qtestoque, quota) values "
                u"(1, 'ANEL', 'S', 100, 40, 10, 10), (2, 'BRINCO', 'S', 19.99, 7.33, 5, 5), "
                u"(3, 'CONSERTO', 'N', 30, 0, 0, 0), (4, 'ALIANCA', 'S', 50, 20, 2, 2)"_s);
    CurrentLogin = u"JOAO"_s;
    CurrentUserCode = u"4"_s;
}

void TestVendaFunc::voucherDueDate_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("due");
    QTest::newRow("antes_do_dia_5") << QDate(2026, 3, 2) << QDate(2026, 4, 5);
    QTest::newRow("depois_do_dia_5") << QDate(2026, 3, 16) << QDate(2026, 4, 5);
    QTest::newRow("fim_de_janeiro") << QDate(2026, 1, 31) << QDate(2026, 2, 5);
    QTest::newRow("dezembro") << QDate(2026, 12, 31) << QDate(2027, 1, 5);
}

void TestVendaFunc::voucherDueDate()
{
    QFETCH(QDate, today);
    QFETCH(QDate, due);
    QCOMPARE(employeesale::voucherDueDate(today), due);
}

void TestVendaFunc::buttonStates()
{
    TfrmVendaFunc w;
    QCOMPARE(enabledControls(w), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    w.btnNovo->click();
    QCOMPARE(enabledControls(w), (QStringList{u"btnCancelar"_s, u"btnFinalizar"_s, u"btnProd"_s, u"btnFunc"_s,
                                              u"edtCodfunc"_s, u"edtCodigo"_s, u"edtQt"_s, u"edtPr"_s}));
    QCOMPARE(w.edtPerDesc->text(), u"0"_s);
    QCOMPARE(w.lblPedido->text(), QString::number(w.numped()));
    QCOMPARE(rowsOf(u"dtpedido, dtvenc, codusur, ifnull(dtfatura, '-')"_s, u"pedido"_s),
             u"2026-03-16|2026-04-05|4|-"_s);
    employeesalefixture::enterEmployee(w, u"5"_s);
    type(w.edtCodigo, u"1"_s);
    w.edtCodigoExit();
    w.edtPrExit();
    QVERIFY(w.btnIncluir->isEnabled());
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnFinalizar->click();
    QCOMPARE(enabledControls(w), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
}

// One and a half rings at a negotiated 80,00 and a repair: the order, the
// voucher due on the 5th, the paid payable and the stock of the ring only.
void TestVendaFunc::saleClosedIntoVoucherPaymentAndStock()
{
    TfrmVendaFunc w;
    w.btnNovo->click();
    const qint64 numped = w.numped();
    employeesalefixture::enterEmployee(w, u"5"_s);
    QCOMPARE(w.lblNome->text(), u"CARLOS"_s);
    type(w.edtCodigo, u"1"_s);
    w.edtCodigoExit();
    QCOMPARE(w.edtPr->text(), u"100,00"_s);
    QCOMPARE(w.lblItem->text(), u"ANEL"_s);
    type(w.edtQt, u"1,5"_s);
    w.edtQtExit();
    type(w.edtPr, u"80"_s);
    w.edtPrExit();
    QCOMPARE(w.edtPerDesc->text(), u"20"_s);
    w.btnIncluir->click();
    QVERIFY(!w.edtCodfunc->isEnabled());
    QCOMPARE(w.edtCodigo->text(), u"0"_s);
    QCOMPARE(w.edtQt->text(), u"1"_s);
    QCOMPARE(w.edtPr->text(), u"0"_s);
    QCOMPARE(w.edtPerDesc->text(), u"0"_s);
    employeesalefixture::addLine(w, u"3"_s, u"1"_s);
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"%1|1|ANEL|1,5|100,00|80,00|20,00|120,00"_s.arg(numped),
                                               u"%1|3|CONSERTO|1|30,00|30,00|0,00|30,00"_s.arg(numped)}));
    QCOMPARE(w.lblTotalComDesconto->text(), u"R$ 150,00"_s);
    QCOMPARE(w.lblTotalSemDesconto->text(), u"R$ 180,00"_s);
    QCOMPARE(w.lblVlDesconto->text(), u"R$ 30,00"_s);
    QCOMPARE(rowsOf(u"codfuncdeb, codprod, punit, qt, vldesc, ptabela, pcusto, comanda, vlbruto, vlliq, vlcusto"_s,
                    u"pedidoitens"_s),
             u"5|1|80|1.5|20|100|40|999999|150|120|60 / 5|3|30|1|0|30|0|999999|30|30|0"_s);
    // Dated billed by its closing, not by its lines, so that no report of
    // billed orders counts a sale still being typed.
    QCOMPARE(rowsOf(u"vltotal, vldesconto, vlliquido, vlcomissao, vlcusto, comanda, ifnull(dtfatura, '-'), "
                    u"codfuncdeb, ifnull(codcli, '-'), ifnull(Estatistica, '-')"_s,
                    u"pedido"_s),
             u"180|30|150|0|60|0|-|5|-|-"_s);
    QCOMPARE(rowsOf(u"codprod, dtultvenda"_s, u"cadprod where dtultvenda is not null"_s),
             u"1|2026-03-16 / 3|2026-03-16"_s);
    // Nothing moves money or stock before Finalizar.
    QCOMPARE(countOf(u"vale"_s), u"0"_s);
    QCOMPARE(rowsOf(u"qtestoque"_s, u"cadprod where codprod = 1"_s), u"10"_s);

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnFinalizar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Tem certeza de que quer encerrar o pedido?"_s, u"Pedido gravado com sucesso."_s}));
    QCOMPARE(rowsOf(u"codfunc, dtvale, dtvenc, valor, quitado, codconta, codusur, nomeusur, historico, numped"_s,
                    u"vale"_s),
             u"5|2026-03-16|2026-04-05|150|N|9|4|JOAO| - PEDIDO DE FUNCIONÁRIO DE NÚMERO %1|%1"_s.arg(numped));
    QCOMPARE(rowsOf(u"codfunc, dtlancamento, dtvencimento, dtpagamento, valor, vlpago, moeda, historico, "
                    u"codconta, quitado, codusur, nomeusur, codbanco, codusurbaixa, NUMPED"_s,
                    u"contaspagar"_s),
             u"5|2026-03-16|2026-03-16|2026-03-16|150|150|1|LANÇAMENTO REF. VALE DO FUNCIONARIO CARLOS - "
             u"CONSUMO DA LOJA|9|S|4|JOAO|1|4|%1"_s.arg(numped));
    QCOMPARE(rowsOf(u"codprod, qtestoque, quota"_s, u"cadprod where codprod in (1, 3)"_s),
             u"1|8.5|10 / 3|0|0"_s);
    QCOMPARE(rowsOf(u"codprod, qt, tipo, numped"_s, u"extratoitens where codprod = 1"_s),
             u"1|1.5|PN|%1"_s.arg(numped));
    QCOMPARE(rowsOf(u"dtfatura"_s, u"pedido"_s), u"2026-03-16"_s);
    // Closed once: a second closing or a discard of it writes nothing.
    QCOMPARE(employeesale::closeOrder(numped, 5, u"CARLOS"_s), employeesale::Outcome::Gone);
    QCOMPARE(employeesale::discardOrder(numped), employeesale::Outcome::Gone);
    QCOMPARE(countOf(u"vale"_s), u"1"_s);
    QCOMPARE(countOf(u"contaspagar"_s), u"1"_s);
    QCOMPARE(countOf(u"pedidoitens"_s), u"2"_s);
    QCOMPARE(rowsOf(u"qtestoque"_s, u"cadprod where codprod = 1"_s), u"8.5"_s);
}

// 0,333 at 10,05 is 3,34665: the line, the order, the payable and the
// voucher are written at the cent, as is every money figure for the cash desk.
void TestVendaFunc::fractionOfACentClosedAtTheCent()
{
    TfrmVendaFunc w;
    w.btnNovo->click();
    employeesalefixture::enterEmployee(w, u"5"_s);
    type(w.edtCodigo, u"1"_s);
    w.edtCodigoExit();
    type(w.edtQt, u"0,333"_s);
    w.edtQtExit();
    type(w.edtPr, u"10,05"_s);
    w.edtPrExit();
    w.btnIncluir->click();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnFinalizar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Pedido gravado com sucesso."_s);
    QCOMPARE(rowsOf(u"valor"_s, u"contaspagar"_s), u"3.34"_s);
    QCOMPARE(tests::fractionsOfCent(), QStringList());
}

// A product on two lines lowers the stock by both; a price above the list
// price is taken and keeps the discount as it stood.
void TestVendaFunc::sameProductTwiceAndPriceAboveList()
{
    TfrmVendaFunc w;
    w.btnNovo->click();
    employeesalefixture::enterEmployee(w, u"6"_s);
    employeesalefixture::addLine(w, u"2"_s, u"3"_s);
    type(w.edtCodigo, u"2"_s);
    w.edtCodigoExit();
    type(w.edtQt, u"2"_s);
    w.edtQtExit();
    type(w.edtPr, u"15"_s);
    w.edtPrExit();
    const QString discount = w.edtPerDesc->text();
    QCOMPARE(discount, u"24,9625"_s);
    type(w.edtPr, u"25"_s);
    w.edtPrExit();
    QCOMPARE(w.edtPerDesc->text(), discount);
    w.btnIncluir->click();
    // The cents are cut, not rounded: 3 x 19,99 and 2 x 25.
    QCOMPARE(rowsOf(u"qt, punit, vldesc, vlbruto, vlliq, vlcusto"_s, u"pedidoitens"_s),
             u"3|19.99|0|59.97|59.97|21.99 / 2|25|24.9625|39.98|50|14.66"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnFinalizar->click();
    QCOMPARE(rowsOf(u"qtestoque"_s, u"cadprod where codprod = 2"_s), u"0"_s);
    QCOMPARE(rowsOf(u"valor"_s, u"vale"_s), u"109.97"_s);
}

void TestVendaFunc::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("search"); // opened by the refusal

    const QString employee = u"Código inexistente, por favor, verifique o código correto e tente novamente"_s;
    const QString product = u"Esse código não existe, por favor, verifique se o digitou corretamente."_s;
    const QString quantity = u"Por favor, digite um valor válido para a quantidade desejada"_s;
    QTest::newRow("funcionario_vazio") << u"edtCodfunc"_s << u""_s << employee << u"TfrmPesqFuncVend"_s;
    QTest::newRow("funcionario_inexistente") << u"edtCodfunc"_s << u"99"_s << employee << u"TfrmPesqFuncVend"_s;
    QTest::newRow("produto_vazio") << u"edtCodigo"_s << u""_s << product << u"TfrmPesqProduto"_s;
    QTest::newRow("produto_inexistente") << u"edtCodigo"_s << u"0"_s << product << u"TfrmPesqProduto"_s;
    QTest::newRow("quantidade_zero") << u"edtQt"_s << u"0"_s << quantity << QString();
    QTest::newRow("quantidade_vazia") << u"edtQt"_s << u""_s << quantity << QString();
    QTest::newRow("quantidade_texto") << u"edtQt"_s << u"abc"_s << quantity << QString();
}

// A field refused on leaving it refuses "Incluir Produto" too.
void TestVendaFunc::refusalsWriteNothing()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, box);
    QFETCH(QString, search);
    TfrmVendaFunc w;
    w.btnNovo->click();
    employeesalefixture::enterEmployee(w, u"5"_s);
    type(w.edtCodigo, u"1"_s);
    w.edtCodigoExit();
    w.edtPrExit();
    tests::dialogs().answer(Button::Ok);
    if (!search.isEmpty())
        tests::dialogs().onModal(search, [](QDialog *) { return 0; });
    auto *edit = child<QLineEdit>(&w, field.toLatin1().constData());
    type(edit, text);
    if (field == u"edtCodfunc")
        w.edtCodfuncExit();
    else if (field == u"edtCodigo")
        w.edtCodigoExit();
    else
        w.edtQtExit();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{box});
    tests::dialogs().answer(Button::Ok);
    w.btnIncluir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{box});
    QCOMPARE(countOf(u"pedidoitens"_s), u"0"_s);
    QCOMPARE(rowsOf(u"ifnull(vltotal, '-')"_s, u"pedido"_s), u"-"_s);
}

// The purchase is paid from the company's cash box 1, which every company
// starts with: a register that lost it books nothing, in words naming it,
// and the sale stays open to be closed once the cash box is back.
void TestVendaFunc::closedWithoutTheCompanyCashBoxWritesNothing()
{
    tests::exec(u"delete from cadbanco where codbanco = 1"_s);
    const auto restore = qScopeGuard(
        [] { tests::exec(u"insert ignore into cadbanco (codbanco, banco, caixa) values (1, 'CAIXA', 'S')"_s); });
    TfrmVendaFunc w;
    w.btnNovo->click();
    closeRefused(w, u"O código 1 de \"Caixa da empresa\" não está no cadastro de caixas e bancos. Nada foi gravado."_s);
}

// The employee gone while his sale is typed: "Finalizar" books nothing and
// the clerk reads the code and the place it came from, not the column the
// statement writes. The server refuses deleting an employee an order line
// already names, so he goes as on a database from before that guard, the one
// way left for a sale's employee to name nobody at its closing.
void TestVendaFunc::employeeDeletedMeanwhileNamedByItsPlace()
{
    TfrmVendaFunc w;
    w.btnNovo->click();
    employeesalefixture::enterEmployee(w, u"5"_s);
    employeesalefixture::addLine(w, u"1"_s, u"1"_s);
    tests::deregistered(tests::Register::Employee, {5});
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnFinalizar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Tem certeza de que quer encerrar o pedido?"_s,
                          u"O código 5 de \"Funcionário\" não está no cadastro de funcionários. Nada foi gravado."_s}));
    QCOMPARE(countOf(u"vale"_s), u"0"_s);
    QCOMPARE(countOf(u"contaspagar"_s), u"0"_s);
    QCOMPARE(rowsOf(u"qtestoque"_s, u"cadprod where codprod = 1"_s), u"10"_s);
    QVERIFY(w.btnFinalizar->isEnabled());
}

// The employee deleted at another desk after his code was looked up and
// before any line names him: "Incluir" writes no line, and the clerk reads
// the code and the field it came from.
void TestVendaFunc::employeeDeletedBeforeTheFirstLineNamedByItsPlace()
{
    TfrmVendaFunc w;
    w.btnNovo->click();
    employeesalefixture::enterEmployee(w, u"5"_s);
    tests::exec(u"delete from cadfunc where codfunc = 5"_s);
    tests::dialogs().answer(Button::Ok);
    employeesalefixture::addLine(w, u"1"_s, u"1"_s);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O código 5 de \"Funcionário\" não está no cadastro de funcionários. Nada foi gravado."_s});
    QCOMPARE(countOf(u"pedidoitens"_s), u"0"_s);
    QCOMPARE(rowsOf(u"ifnull(codfuncdeb, '-')"_s, u"pedido"_s), u"-"_s);
    QCOMPARE(rowsOf(u"qtestoque"_s, u"cadprod where codprod = 1"_s), u"10"_s);
}

void TestVendaFunc::closedWithoutLinesWritesNoVoucher()
{
    TfrmVendaFunc w;
    w.btnNovo->click();
    employeesalefixture::enterEmployee(w, u"5"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnFinalizar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"Nenhum produto foi incluído neste pedido: nenhum vale foi lançado."_s);
    for (const QString &table : {u"pedido"_s, u"vale"_s, u"contaspagar"_s})
        QCOMPARE(countOf(table), u"0"_s);
    QCOMPARE(enabledControls(w), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
}

void TestVendaFunc::cancelRemovesTheOrder()
{
    tests::exec(u"insert into pedido (numped) values (1)"_s); // another order stays
    TfrmVendaFunc w;
    w.btnNovo->click();
    employeesalefixture::enterEmployee(w, u"5"_s);
    employeesalefixture::addLine(w, u"1"_s, u"1"_s);
    employeesalefixture::addLine(w, u"4"_s, u"2"_s);
    // The window stays while the order is open.
    w.show();
    tests::dialogs().answer(Button::Ok);
    QVERIFY(!w.close());
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Finalize ou cancele o pedido antes de sair."_s});
    QVERIFY(w.isVisible());
    // No keeps the order as it is.
    tests::dialogs().answer(Button::No);
    w.btnCancelar->click();
    QCOMPARE(countOf(u"pedidoitens"_s), u"2"_s);
    QVERIFY(w.btnCancelar->isEnabled());
    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList(2, u"Tem certeza de que quer cancelar o pedido?"_s)));
    QCOMPARE(rowsOf(u"numped"_s, u"pedido"_s), u"1"_s);
    QCOMPARE(countOf(u"pedidoitens"_s), u"0"_s);
    QCOMPARE(countOf(u"vale"_s), u"0"_s);
    QCOMPARE(rowsOf(u"qtestoque"_s, u"cadprod where codprod = 1"_s), u"10"_s);
    QCOMPARE(rowsOf(u"qtestoque"_s, u"cadprod where codprod = 4"_s), u"2"_s);
    // The sale never happened: the products get back the last-sale date
    // they had (none).
    QCOMPARE(countOf(u"cadprod where dtultvenda is not null"_s), u"0"_s);
    QCOMPARE(enabledControls(w), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    QVERIFY(!w.qryItensPedido->Active());
}

void TestVendaFunc::searches()
{
    PickOpener opener;
    {
        TfrmPesqFuncVend s(&opener);
        QCOMPARE(gridRows(s.DBGrid1), (QStringList{u"6|BEATRIZ"_s, u"7|CAMILA"_s, u"5|CARLOS"_s}));
        type(s.searchEdit, u"ca"_s);
        QCOMPARE(gridRows(s.DBGrid1), (QStringList{u"7|CAMILA"_s, u"5|CARLOS"_s}));
    }
    TfrmPesqProduto s(&opener);
    QVERIFY(s.tipos->button(TfrmPesqProduto::Mercadorias)->isChecked());
    type(s.searchEdit, u"a"_s);
    QCOMPARE(gridRows(s.DBGrid1), (QStringList{u"4|ALIANCA"_s, u"1|ANEL"_s}));
    type(s.searchEdit, u""_s);
    QCOMPARE(gridRows(s.DBGrid1), (QStringList{u"4|ALIANCA"_s, u"1|ANEL"_s, u"2|BRINCO"_s}));
    s.tipos->button(TfrmPesqProduto::Servicos)->click();
    QCOMPARE(gridRows(s.DBGrid1), (QStringList{u"3|CONSERTO"_s}));
}

// The clerk's mouse alone: "Incluir Produto" clicked right after the
// negotiated price is typed adds the line (the price's step enables it, as
// Tab would), and "Finalizar" clicked with the program's "0" in the code
// closes the order at the first click, looking nothing up.
void TestVendaFunc::clickedAsTheClerkClicks()
{
    TfrmVendaFunc w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.btnNovo, Qt::LeftButton);
    QTest::mouseClick(w.edtCodfunc, Qt::LeftButton);
    type(w.edtCodfunc, u"5"_s);
    QTest::mouseClick(w.edtCodigo, Qt::LeftButton);
    type(w.edtCodigo, u"1"_s);
    QTest::mouseClick(w.edtQt, Qt::LeftButton);
    type(w.edtQt, u"1"_s);
    QTest::mouseClick(w.edtPr, Qt::LeftButton);
    type(w.edtPr, u"80"_s);
    QVERIFY(!w.btnIncluir->isEnabled());
    QTest::mouseClick(w.btnIncluir, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(rowsOf(u"codprod, punit, qt"_s, u"pedidoitens"_s), u"1|80|1"_s);
    QCOMPARE(w.edtCodigo->text(), u"0"_s);
    QVERIFY(w.edtCodigo->hasFocus());
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    QTest::mouseClick(w.btnFinalizar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Tem certeza de que quer encerrar o pedido?"_s, u"Pedido gravado com sucesso."_s}));
    QCOMPARE(countOf(u"vale"_s), u"1"_s);
}

namespace {

// A clerk's line typed at the keyboard: each field typed and left by Tab.
void typeAndTab(TfrmVendaFunc &w, QLineEdit *field, const QString &text)
{
    QCOMPARE(QApplication::focusWidget(), field);
    type(field, text);
    pressTab(&w);
}

void openAtKeyboard(TfrmVendaFunc &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.btnNovo, Qt::LeftButton);
}

} // namespace

// After a line the code holds the program's "0". Tab over it is the clerk's
// own look-up (the box and the product search); left without a pick, the
// "0" is still nobody's typing: "Finalizar" asks its question and closes the
// order, no look-up again.
void TestVendaFunc::aTabOverTheProgramsZeroLeavesItUntouched()
{
    TfrmVendaFunc w;
    openAtKeyboard(w);
    typeAndTab(w, w.edtCodfunc, u"5"_s);
    QTest::mouseClick(w.edtCodigo, Qt::LeftButton);
    typeAndTab(w, w.edtCodigo, u"1"_s);
    typeAndTab(w, w.edtQt, u"1"_s);
    typeAndTab(w, w.edtPr, u"40"_s);
    QTest::mouseClick(w.btnIncluir, Qt::LeftButton);
    QCOMPARE(rowsOf(u"codprod, punit, qt"_s, u"pedidoitens"_s), u"1|40|1"_s);
    QCOMPARE(w.edtCodigo->text(), u"0"_s);
    QVERIFY(w.edtCodigo->hasFocus());
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().onModal(u"TfrmPesqProduto"_s, [](QDialog *) { return 0; });
    pressTab(&w);
    QStringList told;
    for (const tests::RecordedDialog &d : tests::dialogs().take())
        told << d.text;
    QCOMPARE(told, (QStringList{u"Esse código não existe, por favor, verifique se o digitou corretamente."_s,
                                u"TfrmPesqProduto"_s}));
    // The search closed, the window is the clerk's again.
    QApplication::setActiveWindow(&w);
    QVERIFY(w.edtCodigo->hasFocus());
    tests::dialogs().answer(Button::No);
    QTest::mouseClick(w.btnFinalizar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Tem certeza de que quer encerrar o pedido?"_s});
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    QTest::mouseClick(w.btnFinalizar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Tem certeza de que quer encerrar o pedido?"_s, u"Pedido gravado com sucesso."_s}));
    QCOMPARE(rowsOf(u"codfunc, valor"_s, u"vale"_s), u"5|40"_s);
}

// The code and the quantity typed with Tab after each leave the keyboard in
// the negotiated price holding the product's price: kept as it stands, a
// click on "Incluir Produto" adds the line at that price, as Tab and then
// the click do.
void TestVendaFunc::aProposedPriceKeptAddsTheLine()
{
    TfrmVendaFunc w;
    openAtKeyboard(w);
    typeAndTab(w, w.edtCodfunc, u"5"_s);
    QTest::mouseClick(w.edtCodigo, Qt::LeftButton);
    typeAndTab(w, w.edtCodigo, u"1"_s);
    typeAndTab(w, w.edtQt, u"2"_s);
    QVERIFY(w.edtPr->hasFocus());
    QCOMPARE(w.edtPr->text(), u"100,00"_s);
    QVERIFY(!w.btnIncluir->isEnabled());
    QTest::mouseClick(w.btnIncluir, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(rowsOf(u"codprod, punit, qt"_s, u"pedidoitens"_s), u"1|100|2"_s);
    // The next line's "0" is no proposal: a click on the price after it
    // looks nothing up and adds nothing.
    QTest::mouseClick(w.edtPr, Qt::LeftButton);
    QTest::mouseClick(w.btnIncluir, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(countOf(u"pedidoitens"_s), u"1"_s);
}

void TestVendaFunc::aQuantityTypedWithoutTabAddsTheLine_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("mouse") << 0;
    QTest::newRow("espaco") << int(Qt::Key_Space);
    QTest::newRow("enter") << int(Qt::Key_Return);
}

// The quantity typed and "Incluir Produto" clicked without Tab: the
// quantity's step moves the keyboard on to the proposed price, whose step
// opens the button, and the click adds the line. At the keyboard the
// button, reached from the price, is pressed by Space or Enter. A quantity
// refused stops the click with its words.
void TestVendaFunc::aQuantityTypedWithoutTabAddsTheLine()
{
    QFETCH(int, key);
    TfrmVendaFunc w;
    openAtKeyboard(w);
    typeAndTab(w, w.edtCodfunc, u"5"_s);
    QTest::mouseClick(w.edtCodigo, Qt::LeftButton);
    typeAndTab(w, w.edtCodigo, u"1"_s);
    QCOMPARE(QApplication::focusWidget(), w.edtQt);
    if (key == 0) {
        type(w.edtQt, u"0"_s);
        tests::dialogs().answer(Button::Ok);
        QTest::mouseClick(w.btnIncluir, Qt::LeftButton);
        QCOMPARE(tests::dialogs().takeTexts(),
                 QStringList{u"Por favor, digite um valor válido para a quantidade desejada"_s});
        QCOMPARE(countOf(u"pedidoitens"_s), u"0"_s);
        QVERIFY(w.edtQt->hasFocus());
    }
    type(w.edtQt, u"1"_s);
    if (key == 0) {
        QTest::mouseClick(w.btnIncluir, Qt::LeftButton);
    } else {
        pressTab(&w);
        QVERIFY(w.edtPr->hasFocus());
        pressTab(&w);
        w.btnIncluir->setFocus(Qt::TabFocusReason);
        QVERIFY(w.btnIncluir->hasFocus());
        QTest::keyClick(w.btnIncluir, Qt::Key(key));
    }
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(rowsOf(u"codprod, punit, qt"_s, u"pedidoitens"_s), u"1|100|1"_s);
    QVERIFY(w.edtCodigo->hasFocus());
}

// The parameters' voucher account naming no account: "Finalizar" writes
// nothing and the order stays open as typed; with the account registered
// the next "Finalizar" closes it.
void TestVendaFunc::voucherAccountOfNothingRefused()
{
    tests::exec(u"update cadparametos set contavale = 99"_s);
    TfrmVendaFunc w;
    w.btnNovo->click();
    const qint64 numped = w.numped();
    closeRefused(w, u"A conta gerencial dos vales no cadastro de parâmetros não está cadastrada: "
                    u"o pedido não foi encerrado."_s);

    tests::exec(u"update cadparametos set contavale = 9"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnFinalizar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Tem certeza de que quer encerrar o pedido?"_s, u"Pedido gravado com sucesso."_s}));
    QCOMPARE(rowsOf(u"numped, codconta"_s, u"vale"_s), u"%1|9"_s.arg(numped));
}

void TestVendaFunc::cashSpeciesOfNothingRefused_data()
{
    QTest::addColumn<QVariant>("species");
    QTest::addColumn<QString>("refusal");
    const QString none = u"Não há moeda informada em \"Moeda do Dinheiro\" no cadastro de parâmetros: informe uma "
                         u"moeda cadastrada. Nada foi gravado."_s;
    QTest::newRow("none") << QVariant() << none;
    QTest::newRow("zero") << QVariant(0) << none;
    QTest::newRow("unregistered") << QVariant(99)
                                  << u"A moeda 99 informada em \"Moeda do Dinheiro\" no cadastro de parâmetros não "
                                     u"está cadastrada: informe uma moeda cadastrada. Nada foi gravado."_s;
}

// The paid payable is booked in the cash species: one the parameters leave
// out, or name nothing by, closes nothing and says which parameter.
void TestVendaFunc::cashSpeciesOfNothingRefused()
{
    QFETCH(QVariant, species);
    QFETCH(QString, refusal);
    tests::exec(u"delete from cadmoeda where codmoeda = 99"_s);
    tests::exec(u"update cadparametos set moedadinheiro = ?"_s, {species});
    TfrmVendaFunc w;
    w.btnNovo->click();
    closeRefused(w, refusal);
}

TARVELO_TEST_MAIN(TestVendaFunc)
#include "tst_vendafunc.moc"
