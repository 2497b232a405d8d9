/*
 * Takes one sale from the counter window to the payout of its commission, pressing the fields and
 * buttons a user would. The steps cannot be reordered, since each reads what the one before
 * stored: the order's lines, then the titles with their shares in comissaotitulo, then the
 * payout's list. Amounts are checked at each of these stops, so a cent lost on the way shows where
 * it was lost. The helpers at the top keep the sale window active, because keys and clicks go
 * through the focus.
 */
#include "tests/finance/demodesk.h"
#include "tests/finance/salepath.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "db/schema.h"
#include "sales/commission/tfrmbaixacomissaoquitacao.h"
#include "sales/commission/tfrmdetalhamentocomissao.h"
#include "sales/entry/tfrmvendas.h"

#include <QAction>
#include <QApplication>

using namespace Qt::StringLiterals;
using platform::Button;

// A counter sale two attendants sold, paid by the customer in two parts,
// billed, split and settled at the demo company's cash desk: each attendant's
// commission reaches the commission payout as his, while each title stays one
// part of the customer's payment.
class TestComissaoDosAtendentes : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void cadaAtendenteRecebeASuaComissao();
};

namespace {

void toFront(TfrmVendas &w)
{
    // Called before every field; the early return spares showing and waiting again when nothing
    // took the focus.
    if (w.isActiveWindow())
        return;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// Leaves the field by Tab, so what the window does when a field is left has run before the next
// field is filled.
void typeAndTab(TfrmVendas &w, QLineEdit *field, const QString &text)
{
    toFront(w);
    QTest::mouseClick(field, Qt::LeftButton);
    type(field, text);
    pressTab(&w);
}

// The price goes in last, after product, quantity and attendant have been left, so it stands over
// anything those fields may have filled in.
void addLine(TfrmVendas &w, const QString &codprod, const QString &qt, const QString &codfunc,
             const QString &price)
{
    toFront(w);
    w.PageControl1->setCurrentIndex(1);
    typeAndTab(w, w.edtCodigo, codprod);
    typeAndTab(w, w.edtQt, qt);
    typeAndTab(w, w.edtCodfunc, codfunc);
    typeAndTab(w, w.edtPr, price);
    QTest::mouseClick(w.btnIncluir, Qt::LeftButton);
}

// Splits at commas, so the SQL must group its rows with commas and keep them out of the values; no
// row at all gives an empty list.
QStringList rowsOf(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toString().split(u',', Qt::SkipEmptyParts);
}

} // namespace

void TestComissaoDosAtendentes::init()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    tests::TestCase::init();
    // MARIA has no rate of her own and takes the product's 5 %, set below; PEDRO has 3 % of his
    // own.
    tests::exec(u"insert into cadfunc (codfunc, nome, recebecomissao, comissaoespecial, ativo) "
                u"values (7, 'MARIA', 'S', null, 'S'), (8, 'PEDRO', 'S', 3, 'S')"_s);
    tests::exec(u"update cadprod set percomis = 5 where codprod = 1"_s);
    demodesk::logIn();
}

void TestComissaoDosAtendentes::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestComissaoDosAtendentes::cadaAtendenteRecebeASuaComissao()
{
    // Kept outside the block so the order number outlives the sale window, which is closed before
    // the cash desk starts.
    qint64 numped = 0;
    {
        TfrmVendas w;
        w.btnNovo->click();
        numped = w.currentOrder();
        toFront(w);
        w.PageControl1->setCurrentIndex(0);
        typeAndTab(w, w.edtCodCli, u"2"_s);
        addLine(w, u"1"_s, u"2"_s, u"7"_s, u"90"_s);    // MARIA: 180,00 at 5 %
        addLine(w, u"2"_s, u"3"_s, u"8"_s, u"33,33"_s); // PEDRO: 99,99 at his 3 %
        // The answers are queued before the click, in the order in which the dialogs come up.
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        QTest::mouseClick(w.btnFinalizar, Qt::LeftButton);
        QCOMPARE(tests::dialogs().takeTexts(),
                 (QStringList{u"Tem certeza de que quer encerrar o pedido?"_s, u"Pedido gravado com sucesso."_s}));
    }
    // 5 % of 180,00 is 9,00. 3 % of 99,99 is 2,9997 and is stored as 2,99: the cents are cut, not
    // rounded.
    QCOMPARE(rowsOf(u"select group_concat(concat(codfunc, '|', vlcomissao) order by coditem) "
                    u"from pedidoitens where numped = ?"_s,
                    {numped}),
             (QStringList{u"7|9"_s, u"8|2.99"_s}));
    // 100,00 and 179,99 add up to the order's 279,99.
    QVERIFY(salepath::billAndSplit(nullptr, numped,
                                   {{.species = u"DINHEIRO"_s, .due = QDate(2026, 3, 16), .value = u"100,00"_s},
                                    {.species = u"DINHEIRO"_s, .due = QDate(2026, 3, 16), .value = u"179,99"_s}}));
    QVERIFY(salepath::closeCashDay(nullptr));

    // The customer's two parts stay two titles of one salesperson each; the
    // commission of each is shared by what each attendant sold.
    QCOMPARE(rowsOf(u"select group_concat(concat(r.vlliq, '|', s.codfunc, '|', s.vlbase, '|', s.vlcomissao) "
                    u"order by r.parcela, s.codfunc) from contasreceber r "
                    u"join comissaotitulo s on s.codrec = r.codrec where r.numped = ?"_s,
                    {numped}),
             (QStringList{u"100|7|64.29|3.21"_s, u"100|8|35.71|1.07"_s, u"179.99|7|115.71|5.79"_s,
                          u"179.99|8|64.28|1.92"_s}));

    TfrmBaixaComissaoQuitacao payout;
    QCOMPARE(gridRows(payout.DBGrid1),
             (QStringList{u"7|MARIA|180,00|9,00|5,00|"_s, u"8|PEDRO|99,99|2,99|2,99|"_s}));
    // The detail and the payment below act on the row the cursor is on.
    QVERIFY(payout.qryLista->Locate(u"codfunc"_s, 8));
    tests::dialogs().onModal(u"TfrmDetalhamentoComissao"_s, [](QDialog *d) {
        auto &detail = *static_cast<TfrmDetalhamentoComissao *>(d);
        // A failed QCOMPARE leaves with a bare return, which the outer lambda cannot do as it has
        // to return the dialog's result.
        [&] {
            QCOMPARE(gridRows(detail.DBGrid1).size(), 2);
            QCOMPARE(detail.lblComissao->text(), u"2,99"_s);
        }();
        return 0;
    });
    payout.Detalhamento1->trigger();

    // PEDRO paid: his shares only; MARIA's stay to be paid.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    payout.PagarComissao1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Tem certeza de que quer pagar a comissão hoje?"_s, u"Comissão lançada com sucesso."_s}));
    QCOMPARE(tests::scalar(u"select concat(codfunc, '|', valor) from contaspagar "
                           u"where historico like 'Lançamento ref. comissão%'"_s)
                 .toString(),
             u"8|2.99"_s);
    QCOMPARE(gridRows(payout.DBGrid1), QStringList{u"7|MARIA|180,00|9,00|5,00|"_s});
    // The titles stay unmarked: a date on them would also cover MARIA's share of the same titles.
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber where numped = %1 and dtpagcomissao is not null"_s
                               .arg(numped))
                 .toInt(),
             0);
}

TARVELO_TEST_MAIN(TestComissaoDosAtendentes)
#include "tst_comissaodosatendentes.moc"
