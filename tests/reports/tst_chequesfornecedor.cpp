#include "finance/maintenance/tfrmmanutencaotitulos.h"
#include "finance/payables/dropdownlookup.h"
#include "finance/payables/tfrmbaixadetituloapagar.h"
#include "finance/payables/tfrmchequepagamento.h"
#include "finance/payables/tfrmpagamentotitulos.h"
#include "platform/print/printdata.h"
#include "reports/receivables/tfrmrelchequespagfornece.h"
#include "reports/receivables/tfrmrelchpagamento.h"
#include "reports/receivables/tfrmrelcredfornec.h"
#include "tests/reports/receivablefixture.h"
#include "tests/support/widgets.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>

using namespace platform;
using namespace receivablefixture;

namespace {

// A received cheque of species 2 (CHEQUE), still in hand.
qint64 cheque(int codcli, const char *number, double value)
{
    return title({{QStringLiteral("codcli"), codcli}, {QStringLiteral("numbanco"), QStringLiteral("001")},
                  {QStringLiteral("numcheque"), QString::fromLatin1(number)}, {QStringLiteral("vlliq"), value},
                  {QStringLiteral("moeda"), 2}, {QStringLiteral("StatusCH"), QStringLiteral("CP")},
                  {QStringLiteral("Custodiado"), QStringLiteral("N")},
                  {QStringLiteral("TransfFornec"), QStringLiteral("N")}});
}

// Open payables as the register leaves them: code, supplier, due day of
// March, value, history.
void payables(const QList<std::tuple<int, int, int, double, const char *>> &rows)
{
    for (const auto &[coddebito, codfornec, due, valor, historico] : rows)
        tests::exec(QStringLiteral("insert into contaspagar (coddebito, codfornec, dtlancamento, dtvencimento, "
                                   "valor, vldesconto, vljuros, historico, quitado) "
                                   "values (?, ?, '2026-03-01', ?, ?, 0, 0, ?, 'N')"),
                    {coddebito, codfornec, day(due), valor, QString::fromLatin1(historico)});
}

// Received cheques typed into a payment dialog and inserted, a credit agreed
// to when one passes the debt; the rest paid in cash when `cashRest`; then
// processed, the supplier given the credit.
void payInDialog(ChequePaymentDialog &d, const QList<qint64> &cheques, bool cashRest)
{
    const auto shown = [](QLabel *label) { return Money::parse(label->text()); };
    for (const qint64 codrec : cheques) {
        type(d.edtLancamento, QString::number(codrec));
        d.edtLancamentoExit();
        QVERIFY(d.btnInserir->isEnabled());
        if (shown(d.lblValorCheque) > shown(d.lblSaldo))
            tests::dialogs().answer(Button::Yes); // a cheque past the debt: a credit
        d.btnInserir->click();
    }
    if (cashRest) {
        tests::dialogs().answer(Button::Yes);
        d.btnSaldarDinheiro->click();
    }
    tests::dialogs().answer(Button::Yes); // process
    if (d.lblSaldo->text().startsWith(u'-'))
        tests::dialogs().answer(Button::Yes); // a credit for the supplier
}

// Titles of one supplier paid together at the settlement window, the list's
// cursor on `cursor`.
void payTogether(const QList<int> &titles, int cursor, const QList<qint64> &cheques, bool cashRest)
{
    TfrmBaixaDeTituloAPagar w;
    w.show();
    w.btnMostrarTodos->click();
    // The cursor moves to each in turn, ending on `cursor`; the selection
    // then takes them all.
    QList<int> order = titles;
    order.removeAll(cursor);
    order.append(cursor);
    QList<int> rows;
    for (int coddebito : order) {
        QVERIFY(w.qryDebitosEmAberto->Locate(QStringLiteral("coddebito"), coddebito));
        rows << w.qryDebitosEmAberto->currentRow();
    }
    for (int row : rows)
        w.DBGrid1->selectionModel()->select(w.DBGrid1->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(w.qryDebitosEmAberto->FieldByName(QStringLiteral("coddebito")).AsInteger(), cursor);
    bool paid = false;
    tests::dialogs().onModal(QStringLiteral("TfrmPagamentoTitulos"), [&](QDialog *dialog) {
        auto *d = static_cast<TfrmPagamentoTitulos *>(dialog);
        payInDialog(*d, cheques, cashRest);
        d->btnSair->click();
        paid = !d->isVisible();
        return 1;
    });
    w.BaixarTitulosSelecionados1->trigger();
    QVERIFY(paid);
}

// One title settled at the settlement window with the cheque species, paid
// in its cheque dialog; or, with no cheques, in cash.
void payAlone(int coddebito, const QList<qint64> &cheques)
{
    TfrmBaixaDeTituloAPagar w;
    w.show();
    w.btnMostrarTodos->click();
    QVERIFY(w.qryDebitosEmAberto->Locate(QStringLiteral("coddebito"), coddebito));
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    w.btnQuitar->click();
    if (cheques.isEmpty()) {
        QVERIFY(chooseItem(w.lkMoeda, QStringLiteral("DINHEIRO")));
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.btnSalvar->click();
    } else {
        tests::dialogs().answer(Button::Yes); // the cheque species
        tests::dialogs().onModal(QStringLiteral("TfrmChequePagamento"), [&](QDialog *dialog) {
            auto *d = static_cast<TfrmChequePagamento *>(dialog);
            payInDialog(*d, cheques, false);
            tests::dialogs().answer(Button::Yes); // the settlement's own question
            tests::dialogs().answer(Button::Ok);
            d->btnSair->click();
            return 1;
        });
        QVERIFY(chooseItem(w.lkMoeda, QStringLiteral("CHEQUE")));
    }
    QCOMPARE(tests::dialogs().takeTexts().last(), QStringLiteral("Baixa concluída com sucesso."));
}

// The settlement of a payable reversed in the titles maintenance.
void reverse(int coddebito)
{
    TfrmManutencaoTitulos w;
    w.show();
    QVERIFY(w.qryPagar->Locate(QStringLiteral("coddebito"), coddebito));
    tests::dialogs().answer(Button::Yes);
    w.EstornarBaixa2->trigger();
}

// Made through the windows that write them: titles 20 and 21 of FORNECEDOR X
// paid together on 10/03, the list's cursor on 20, with the cheques of JOAO
// and MARIA and 100,00 in cash; title 22 of ZETA paid alone on 11/03 by one
// cheque of PEDRO, leaving ZETA a credit of 20,00; title 23 of ZETA paid in
// cash; title 24 of ZETA still open.
void payments()
{
    const qint64 joao = cheque(10, "700001", 250);
    const qint64 maria = cheque(11, "700002", 150);
    const qint64 pedro = cheque(12, "700003", 80);
    payables({{20, 4, 5, 300, "NF 100"}, {21, 4, 8, 200, "NF 101"}, {22, 5, 9, 60, "NF 200"},
              {23, 5, 9, 40, "NF 201"}, {24, 5, 30, 70, "NF 202"}});
    {
        tests::ServerClock clock(QDateTime(day(10), QTime(10, 0)));
        payTogether({21, 20}, 20, {joao, maria}, true);
    }
    tests::ServerClock clock(QDateTime(day(11), QTime(9, 0)));
    CurrentLogin = QStringLiteral("ANA");
    payAlone(22, {pedro});
    payAlone(23, {});
    CurrentLogin = QStringLiteral("MARIA");
    tests::dialogs().take();
}

// The payment window the list opens for its current row, as the handler finds it.
void choose(TfrmRelChequesPagFornece &list, int row, const std::function<void(TfrmRelCHPagamento &)> &look)
{
    list.qryLista->setRecNo(row);
    tests::dialogs().onModal(QStringLiteral("TfrmRelCHPagamento"), [&](QDialog *d) {
        look(*static_cast<TfrmRelCHPagamento *>(d));
        return 0;
    });
    QTest::keyClick(list.DBGrid1, Qt::Key_Return);
}

} // namespace

class tst_ChequesFornecedor : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void titlesPaidWithCheques();
    void titlesReadPastTheFirstPage();
    void eitherTitleOfAPaymentShowsTheSameTitles();
    void paymentPrintout();
    void supplierCredits();
    void creditOfAPaymentReversed_data();
    void creditOfAPaymentReversed();
};

void tst_ChequesFornecedor::init()
{
    TestCase::init();
    registers();
    CurrentLogin = QStringLiteral("MARIA");
    CurrentUserCode = QStringLiteral("7");
    CurrentEmployeeCode = QStringLiteral("3");
    CurrentCashAccount = QStringLiteral("1");
}

void tst_ChequesFornecedor::cleanup()
{
    ClearLoginContext();
    TestCase::cleanup();
}

void tst_ChequesFornecedor::titlesPaidWithCheques()
{
    payments();
    TfrmRelChequesPagFornece w;
    // Neither the title paid in cash nor the open one.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{QStringLiteral("20|05/03/2026|10/03/2026|300,00|FORNECEDOR X|X LTDA|NF 100"),
                          QStringLiteral("21|08/03/2026|10/03/2026|200,00|FORNECEDOR X|X LTDA|NF 101"),
                          QStringLiteral("22|09/03/2026|11/03/2026|60,00|ZETA|Z|NF 200")}));
    type(w.edtFornecedor, QStringLiteral("ze"));
    QCOMPARE(gridRows(w.DBGrid1), QStringList{QStringLiteral("22|09/03/2026|11/03/2026|60,00|ZETA|Z|NF 200")});
    type(w.edtFornecedor, QStringLiteral("%"));
    QCOMPARE(gridRows(w.DBGrid1), QStringList());
}

void tst_ChequesFornecedor::titlesReadPastTheFirstPage()
{
    payments();
    // 230 more cheque titles of FORNECEDOR X, numbered below and above ZETA's
    // 22, with an open one and a cash one among them: the list is read a page
    // of 200 at a time, and the pages follow each other in the supplier's
    // name, then the title's number.
    tests::exec(QStringLiteral(
        "insert into contaspagar (coddebito, codfornec, dtvencimento, dtpagamento, valor, vldesconto, vljuros, "
        "vlpago, moeda, coddebitobaixa, historico) "
        "select seq, 4, '2026-03-01', if(seq = 500, null, '2026-03-02'), 10, 0, 0, 10, if(seq = 501, '1', '2'), "
        "seq, concat('NF ', seq) from seq_300_to_531"));
    TfrmRelChequesPagFornece w;
    const QueryRows rows(*w.qryLista);
    QStringList expected;
    for (int code : {20, 21})
        expected << QStringLiteral("FORNECEDOR X|%1").arg(code);
    for (int code = 300; code <= 531; ++code)
        if (code != 500 && code != 501)
            expected << QStringLiteral("FORNECEDOR X|%1").arg(code);
    expected << QStringLiteral("ZETA|22");
    QStringList listed;
    for (int row = 0; row < rows.count(); ++row)
        listed << rows.value(row, QStringLiteral("fornecedor")).toString() + u'|' +
                      rows.value(row, QStringLiteral("coddebito")).toString();
    QCOMPARE(listed, expected);
}

void tst_ChequesFornecedor::eitherTitleOfAPaymentShowsTheSameTitles()
{
    payments();
    TfrmRelChequesPagFornece w;
    for (int row : {1, 2}) {
        bool shown = false;
        choose(w, row, [&](TfrmRelCHPagamento &p) {
            shown = true;
            QCOMPARE(gridRows(p.DBGrid1),
                     (QStringList{QStringLiteral("4|FORNECEDOR X|X LTDA|300,00|0,00|0,00|300,00|NF 100"),
                                  QStringLiteral("4|FORNECEDOR X|X LTDA|200,00|0,00|0,00|200,00|NF 101")}));
            // The cash line first (its number and bank "0", as the payment
            // writes them), then the cheques by their titles, all under the
            // settlement's code, whichever title was the list's current row.
            QStringList cheques;
            for (const QString &r : gridRows(p.DBGrid2))
                cheques << r.section(u'|', 0, 6);
            QCOMPARE(cheques, (QStringList{QStringLiteral("0|0|100,00|000000000|Dinheiro|0|21"),
                                           QStringLiteral("001|700001|250,00|10|JOAO|1|21"),
                                           QStringLiteral("001|700002|150,00|11|MARIA|2|21")}));
        });
        QVERIFY2(shown, qPrintable(QStringLiteral("linha %1").arg(row)));
    }
}

// The cash line prints the number and bank "0" the payment gives it.
void tst_ChequesFornecedor::paymentPrintout()
{
    payments();
    TfrmRelChequesPagFornece w;
    QString paper;
    choose(w, 1, [&](TfrmRelCHPagamento &p) { paper = tests::previewedPaper([&] { p.btnImprimir->click(); }); });
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  18+5..71+5      17  Relacao de Cheques de Pagamento de Fornecedor\n"
        u"06  1..28           33  Titulo(s) de Fornecedor(es):\n"
        u"08  1..4+2          64  Codigo\n"
        u"08  15..21          64  Fornecedor\n"
        u"08  90..92+5        64  Valor\n"
        u"09  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"10  1..0+7          64  4\n"
        u"10  15..22+4        64  FORNECEDOR X\n"
        u"10  92+1..95+3      64  300,00\n"
        u"11  1..0+7          64  4\n"
        u"11  15..22+4        64  FORNECEDOR X\n"
        u"11  92+1..95+3      64  200,00\n"
        u"12  1..14           33  Quantidade: 02\n"
        u"12  70..75          33  Valor:\n"
        u"12  90..95          33  500,00\n"
        u"17  1..41           33  Relacao de Cheques e Dinheiro Utilizados:\n"
        u"19  1..6+3          64  No Cheque\n"
        u"19  15..19+6        64  No Banco\n"
        u"19  25..28+9        64  Cliente\n"
        u"19  90..92+5        64  Valor\n"
        u"20  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"21  1..0+7          64  0\n"
        u"21  15..14+7        64  0\n"
        u"21  25..29+6        64  Dinheiro\n"
        u"21  92+1..95+3      64  100,00\n"
        u"22  1..4+2          64  700001\n"
        u"22  15..16+1        64  001\n"
        u"22  25..26+8        64  JOAO\n"
        u"22  92+1..95+3      64  250,00\n"
        u"23  1..4+2          64  700002\n"
        u"23  15..16+1        64  001\n"
        u"23  25..27+5        64  MARIA\n"
        u"23  92+1..95+3      64  150,00\n"
        u"24  1..14           33  Quantidade: 03\n"
        u"24  70..75          33  Valor:\n"
        u"24  90..95          33  500,00\n"));
}

void tst_ChequesFornecedor::supplierCredits()
{
    payments();
    TfrmRelCredFornec w;
    QCOMPARE(gridRows(w.DBGrid1),
             QStringList{QStringLiteral("11/03/2026|09:00:00|5|ZETA|Z|20,00|22|ANA")});
    QCOMPARE(w.lblTotal->text(), QStringLiteral("20,00"));
}

void tst_ChequesFornecedor::creditOfAPaymentReversed_data()
{
    QTest::addColumn<int>("reversed");
    QTest::addColumn<QStringList>("credits");
    QTest::addColumn<QString>("total");
    const QString alone = QStringLiteral("16/03/2026|10:30:00|5|ZETA|Z|20,00|30|MARIA");
    const QString together = QStringLiteral("16/03/2026|10:30:00|5|ZETA|Z|30,00|32|MARIA");
    QTest::newRow("nenhum") << 0 << QStringList{alone, together} << QStringLiteral("50,00");
    QTest::newRow("pago_sozinho") << 30 << QStringList{together} << QStringLiteral("30,00");
    // One title of a payment of several is not reversed alone (its cheques
    // stay with the supplier): the payment and its credit stand, as reopening
    // that title alone would let it be paid again.
    QTest::newRow("pago_com_outro") << 31 << QStringList{alone, together} << QStringLiteral("50,00");
    QTest::newRow("codigo_da_baixa") << 32 << QStringList{alone, together} << QStringLiteral("50,00");
}

// A supplier's credit stands while the payment that left it does: reversed
// in the titles maintenance, it is no longer listed nor summed.
void tst_ChequesFornecedor::creditOfAPaymentReversed()
{
    QFETCH(int, reversed);
    QFETCH(QStringList, credits);
    QFETCH(QString, total);
    payables({{30, 5, 20, 60, "NF 300"}, {31, 5, 20, 50, "NF 301"}, {32, 5, 21, 50, "NF 302"}});
    payAlone(30, {cheque(10, "700010", 80)});
    payTogether({32, 31}, 31, {cheque(11, "700011", 130)}, false);
    tests::dialogs().take();
    if (reversed != 0) {
        tests::dialogs().setLenient(true);
        reverse(reversed);
        tests::dialogs().setLenient(false);
        const QStringList told = tests::dialogs().takeTexts();
        QCOMPARE(told.filter(QStringLiteral("Nada foi estornado.")).size(), reversed == 30 ? 0 : 1);
    }
    TfrmRelCredFornec w;
    QCOMPARE(gridRows(w.DBGrid1), credits);
    QCOMPARE(w.lblTotal->text(), total);
}

TARVELO_TEST_MAIN(tst_ChequesFornecedor)
#include "tst_chequesfornecedor.moc"
