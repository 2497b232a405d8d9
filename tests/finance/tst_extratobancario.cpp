/*
 * Drives the bank statement window over a small account worked out by hand, and checks its
 * balances, its printed page and the saving, changing and deleting of lines. Before each test init
 * empties the tables, adds two bank accounts and sets the login that new lines are signed with.
 * Most tests then load handWorkedAccount, open the window with prepare and compare the labels, the
 * grid and the table itself. The expected dates count on a test clock standing at 16/03/2026.
 */
#include "app/logincontext.h"
#include "finance/reports/cashfigures.h"
#include "finance/reports/tfrmlancextratobancario.h"
#include "platform/dateedit.h"
#include "platform/print/preview.h"
#include "tests/finance/cashfixture.h"
#include "tests/support/paper.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QLabel>
#include <QTabWidget>

using namespace platform;

namespace {

// Code 5 has to match the first account added in init and the lines that statementLine writes; the
// branch and account number appear in the printed heading.
const BankStatementAccount kConta{5, QStringLiteral("BANCO AZUL"), QStringLiteral("1234"),
                                  QStringLiteral("5678-9")};

// Writes a line straight to the table, without user or entry time, so the tests can start from
// lines the window did not make.
void statementLine(int bank, const QDate &day, const char *tipo, double valor, const QString &history)
{
    tests::exec(QStringLiteral("insert into extratobancario (CodBanco, DtMov, Tipo, Valor, Historico) "
                               "values (?, ?, ?, ?, ?)"),
                {bank, day, QString::fromLatin1(tipo), valor, history});
}

// Before the period: 50,00 in and 20,00 out, so it opens with 30,00 C; the
// last movement before it is on 10/02. In it, on one day: 100,00 in, 30,00
// out, 10,00 in, typed in that order. After it and on another account:
// lines that must not count.
void handWorkedAccount()
{
    statementLine(5, QDate(2026, 2, 1), "C", 50, QStringLiteral("DEPOSITO INICIAL"));
    statementLine(5, QDate(2026, 2, 10), "D", 20, QStringLiteral("TARIFA"));
    statementLine(5, QDate(2026, 3, 5), "C", 100, QStringLiteral("CREDITO DE COBRANCA"));
    statementLine(5, QDate(2026, 3, 5), "D", 30, QStringLiteral("CHEQUE COMPENSADO 000123"));
    statementLine(5, QDate(2026, 3, 5), "C", 10, QStringLiteral("ESTORNO"));
    // One day past the default end of the period, 16/03; if it were counted, the closing balance
    // would be 999,00 too high.
    statementLine(5, QDate(2026, 3, 17), "C", 999, QStringLiteral("DEPOIS DO PERIODO"));
    statementLine(6, QDate(2026, 3, 5), "D", 700, QStringLiteral("OUTRA CONTA"));
}

// Sends the focus-out event by hand, so the field's exit handling runs even if the field does not
// really hold the focus, as can happen with a window that is not shown.
void leave(QWidget *edit)
{
    QFocusEvent event(QEvent::FocusOut);
    QApplication::sendEvent(edit, &event);
}

// paperOf runs the click that prints and gives the paper back as text, with a position in front of
// each piece.
QString printStatement(TfrmLancExtratoBancario &w)
{
    return cashfixture::paperOf([&] { w.SpeedButton1->click(); });
}

} // namespace

class tst_ExtratoBancario : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void balanceTexts_data();
    void balanceTexts();
    void opensOnTheLast30DaysWithBalances();
    void emptyPeriodAndEmptyAccount();
    void periodFromADayWithLines();
    void printsRunningBalanceAndSummary();
    void negativeBalancePrintsItsSign();
    void longStatementGoesOnToPage2();
    void newLineIsSavedAndCounted();
    void changeAndDeleteLine();
    void deleteOfALineChangedElsewhere_data();
    void deleteOfALineChangedElsewhere();
    void lineBeingTypedIsSavedOnPickingAnother();
    void badDateKeepsTheList();
};

void tst_ExtratoBancario::init()
{
    TestCase::init();
    // Both tables are emptied, so balances and row counts come from the lines a test adds itself.
    tests::truncate({QStringLiteral("extratobancario"), QStringLiteral("cadbanco")});
    tests::exec(QStringLiteral("insert into cadbanco (codbanco, banco, agencia, contacorrente, caixa) values "
                               "(5, 'BANCO AZUL', '1234', '5678-9', 'N'), (6, 'BANCO VERDE', '1', '2', 'N')"));
    // The name and code a new line is saved with; newLineIsSavedAndCounted looks for 7 and MARIA
    // in the table.
    CurrentLogin = QStringLiteral("MARIA");
    CurrentUserCode = QStringLiteral("7");
}

void tst_ExtratoBancario::balanceTexts_data()
{
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("paper");
    QTest::newRow("credor") << 1234.5 << QStringLiteral("1.234,50 C") << QStringLiteral("1.234,50 C");
    // Zero counts as D on the screen and on paper; the letter C needs a balance above zero, as the
    // one-cent row shows.
    QTest::newRow("zero") << 0.0 << QStringLiteral("0,00 D") << QStringLiteral("0,00 D");
    // The screen drops the sign and lets the letter tell, while the paper keeps both.
    QTest::newRow("devedor") << -30.0 << QStringLiteral("30,00 D") << QStringLiteral("-30,00 D");
    QTest::newRow("centavo") << 0.01 << QStringLiteral("0,01 C") << QStringLiteral("0,01 C");
}

void tst_ExtratoBancario::balanceTexts()
{
    QFETCH(double, balance);
    QFETCH(QString, screen);
    QFETCH(QString, paper);
    QCOMPARE(cashfigures::balanceOnScreen(Money::fromDouble(balance)), screen);
    QCOMPARE(cashfigures::balanceOnPaper(Money::fromDouble(balance)), paper);
}

void tst_ExtratoBancario::opensOnTheLast30DaysWithBalances()
{
    handWorkedAccount();
    TfrmLancExtratoBancario w;
    w.prepare(kConta);
    // Thirty days back from 16/03/2026: 16 days of March and 14 of February, which has 28 days
    // that year.
    QCOMPARE(w.d1->typed(), QStringLiteral("14/02/2026"));
    QCOMPARE(w.d2->typed(), QStringLiteral("16/03/2026"));
    QCOMPARE(w.PageControl1->currentWidget(), w.tsListagem);
    QCOMPARE(w.lblBanco->text(), QStringLiteral("BANCO AZUL"));
    // The lines share one date and keep the order they were entered in. The third column holds
    // money out and the fourth money in.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{
                 QStringLiteral("05/03/2026|BANCO AZUL|0,00|100,00|C|CREDITO DE COBRANCA||||"),
                 QStringLiteral("05/03/2026|BANCO AZUL|30,00|0,00|D|CHEQUE COMPENSADO 000123||||"),
                 QStringLiteral("05/03/2026|BANCO AZUL|0,00|10,00|C|ESTORNO||||"),
             }));
    // The date named is that of the last line before the period, 10/02, and not the day before the
    // period begins, 13/02.
    QCOMPARE(w.Label8->text(), QStringLiteral("Saldo até o dia 10/02/2026:"));
    QCOMPARE(w.lblSaldoInicial->text(), QStringLiteral("30,00 C"));
    QCOMPARE(w.Label9->text(), QStringLiteral("Saldo em 16/03/2026:"));
    // The opening 30,00 plus 100,00, less 30,00, plus 10,00.
    QCOMPARE(w.lblSaldoFinal->text(), QStringLiteral("110,00 C"));
    // With no line picked there is nothing to change, save or delete, so just the new and exit
    // buttons are on.
    QCOMPARE(enabledButtons(&w, {QStringLiteral("btnNovo"), QStringLiteral("btnAlterar"),
                                 QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar"),
                                 QStringLiteral("btnExcluir"), QStringLiteral("btnSair")}),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnSair")}));
    QVERIFY(!w.tsDetalhes->isEnabled());
}

void tst_ExtratoBancario::emptyPeriodAndEmptyAccount()
{
    handWorkedAccount();
    TfrmLancExtratoBancario w;
    w.prepare(kConta);
    // The period begins the day after the three lines. They now belong to the opening balance, 30
    // + 100 - 30 + 10 = 110,00, and with no line in the period the closing balance is the same.
    w.d1->setDate(QDate(2026, 3, 6));
    w.d2->setDate(QDate(2026, 3, 16));
    w.btnPesquisar->click();
    QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
    QCOMPARE(w.Label8->text(), QStringLiteral("Saldo até o dia 05/03/2026:"));
    QCOMPARE(w.lblSaldoInicial->text(), QStringLiteral("110,00 C"));
    QCOMPARE(w.lblSaldoFinal->text(), QStringLiteral("110,00 C"));

    // Opened without an account, no line can be typed.
    TfrmLancExtratoBancario none;
    QVERIFY(!none.btnNovo->isEnabled());

    TfrmLancExtratoBancario other;
    // An account with no lines has no last date to name, so the label stays empty, and a balance
    // of zero is shown with D.
    other.prepare({7, QStringLiteral("SEM LINHAS"), {}, {}});
    QCOMPARE(other.Label8->text(), QString());
    QCOMPARE(other.lblSaldoInicial->text(), QStringLiteral("0,00 D"));
    QCOMPARE(other.lblSaldoFinal->text(), QStringLiteral("0,00 D"));
}

// A period that starts on a day with lines: that day's lines are the
// period's, never also the balance before it (the day counted twice).
void tst_ExtratoBancario::periodFromADayWithLines()
{
    handWorkedAccount();
    TfrmLancExtratoBancario w;
    w.prepare(kConta);
    w.d1->setDate(QDate(2026, 3, 5));
    w.d2->setDate(QDate(2026, 3, 16));
    w.btnPesquisar->click();
    // If the three lines were counted in both places, the opening balance would be 110,00 and the
    // closing one 190,00.
    QCOMPARE(w.DBGrid1->model()->rowCount(), 3);
    QCOMPARE(w.Label8->text(), QStringLiteral("Saldo até o dia 10/02/2026:"));
    QCOMPARE(w.lblSaldoInicial->text(), QStringLiteral("30,00 C"));
    QCOMPARE(w.lblSaldoFinal->text(), QStringLiteral("110,00 C"));
}

// Compares the whole page, positions included, so a moved column fails as surely as a wrong
// figure. The summary counts the period's lines alone: 30,00 out, and 100,00 plus 10,00 in. The
// opening 30,00 is not among the credits but does count in the final balance, 30 + 110 - 30 =
// 110,00, so it is by chance that the last two figures are equal.
void tst_ExtratoBancario::printsRunningBalanceAndSummary()
{
    handWorkedAccount();
    TfrmLancExtratoBancario w;
    w.prepare(kConta);
    // 30,00 C before; 100,00 in, 30,00 out, 10,00 in: 130,00 C, 100,00 C, 110,00 C.
    // A credit stands under "Débito", a debit under "Crédito".
    QCOMPARE(printStatement(w), QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  26+3..63+7       8  Extrato Bancario\n"
        u"02  37..53          33  Banco: BANCO AZUL\n"
        u"02  86+2..95        64  Pagina: 1 de 1\n"
        u"03  31..59          32  Agencia: 1234 - Conta: 5678-9\n"
        u"04  29+5..60+5      32  Periodo: 14/02/2026 a 16/03/2026\n"
        u"06  1..2+8          64  Data\n"
        u"06  10..15+3        64  Historico\n"
        u"06  68..71+2        64  Debito\n"
        u"06  78..81+9        64  Credito\n"
        u"06  88..90+5        64  Saldo\n"
        u"07  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"08  10..18+8        65  Saldo Anterior\n"
        u"08  92+1..96        65  30,00 C\n"
        u"09  1..7            64  05/03/2026\n"
        u"09  10..22+3        64  CREDITO DE COBRANCA\n"
        u"09  70+1..73+3      64  100,00\n"
        u"09  81+5..83+3      64  0,00\n"
        u"09  91+4..96        64  130,00 C\n"
        u"10  1..7            64  05/03/2026\n"
        u"10  10..25+8        64  CHEQUE COMPENSADO 000123\n"
        u"10  71+5..73+3      64  0,00\n"
        u"10  80+8..83+3      64  30,00\n"
        u"10  91+4..96        64  100,00 C\n"
        u"11  1..7            64  05/03/2026\n"
        u"11  10..13+9        64  ESTORNO\n"
        u"11  70+8..73+3      64  10,00\n"
        u"11  81+5..83+3      64  0,00\n"
        u"11  91+4..96        64  110,00 C\n"
        u"12  1..96           33  ------------------------------------------------------------------------------------------------\n"
        u"14  1..12           33  Resumo.....:\n"
        u"15  1..12           33  Debitos....:\n"
        u"15  34..38          33  30,00\n"
        u"16  1..12           33  Creditos...:\n"
        u"16  33..38          33  110,00\n"
        u"17  1..12           33  Saldo Final:\n"
        u"17  33..38          33  110,00\n"));
}

void tst_ExtratoBancario::negativeBalancePrintsItsSign()
{
    // The account's sole line lies inside the period, so the statement opens at zero and closes at
    // -80,50.
    statementLine(5, QDate(2026, 3, 2), "D", 80.5, QStringLiteral("SAQUE"));
    TfrmLancExtratoBancario w;
    w.prepare(kConta);
    QCOMPARE(w.lblSaldoFinal->text(), QStringLiteral("80,50 D"));
    const QString paper = printStatement(w);
    // The spaces in front make sure the opening balance is a whole figure and not the tail of a
    // longer one such as 80,00.
    QVERIFY2(paper.contains(QStringLiteral("  0,00 D\n")), qPrintable(paper));
    QVERIFY2(paper.contains(QStringLiteral("-80,50 D\n")), qPrintable(paper));
    QVERIFY2(paper.contains(QStringLiteral("Saldo Final:\n")), qPrintable(paper));
    QVERIFY2(paper.contains(QStringLiteral("  -80,50\n")), qPrintable(paper));
}

void tst_ExtratoBancario::longStatementGoesOnToPage2()
{
    for (int i = 1; i <= 56; ++i)
        statementLine(5, QDate(2026, 3, 1), "C", 1, QStringLiteral("LINHA %1").arg(i));
    TfrmLancExtratoBancario w;
    w.prepare(kConta);
    const QString paper = printStatement(w);
    // The text starts with a page mark, so the split gives an empty first piece, which is skipped;
    // what remains is one piece per page.
    const QStringList pages = paper.split(QStringLiteral("== página "), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    QVERIFY2(pages[0].contains(QRegularExpression(QStringLiteral("\n08 [^\n]*Saldo Anterior\n"))),
             qPrintable(pages[0]));
    // The line break after the number keeps LINHA 1 from matching LINHA 10 and the like.
    QVERIFY(pages[0].contains(QRegularExpression(QStringLiteral("\n09 [^\n]*LINHA 1\n"))));
    QVERIFY(pages[0].contains(QRegularExpression(QStringLiteral("\n63 [^\n]*LINHA 55\n"))));
    // The first line of the second page stands on row 8, where the first page has the opening
    // balance; that balance is not printed again.
    QVERIFY2(pages[1].contains(QRegularExpression(QStringLiteral("\n08 [^\n]*LINHA 56\n"))),
             qPrintable(pages[1]));
    // The running balance carries on across the page break: 56 lines of 1,00.
    QVERIFY(pages[1].contains(QRegularExpression(QStringLiteral("\n08 [^\n]*56,00 C\n"))));
}

void tst_ExtratoBancario::newLineIsSavedAndCounted()
{
    handWorkedAccount();
    TfrmLancExtratoBancario w;
    w.prepare(kConta);
    w.btnNovo->click();
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QVERIFY(w.tsDetalhes->isEnabled());
    // While a line is being typed the window can be left neither by the exit button nor by
    // starting another line; it has to be saved or cancelled.
    QCOMPARE(enabledButtons(&w, {QStringLiteral("btnNovo"), QStringLiteral("btnSalvar"),
                                 QStringLiteral("btnCancelar"), QStringLiteral("btnSair")}),
             (QStringList{QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar")}));
    // A new line is dated today by the window; the test does not type a date.
    QCOMPARE(w.DBEdit3->text(), QStringLiteral("16/03/2026"));
    type(w.DBEdit1, QStringLiteral("TED RECEBIDA"));
    leave(w.DBEdit1);
    type(w.DBEdit2, QStringLiteral("1000,25"));
    leave(w.DBEdit2);
    w.tipos->button(1)->click(); // Débito
    w.btnSalvar->click();
    // Account, user and time of entry are filled in by the window and not typed. The exact time
    // can be compared because the check counts on a clock held at 10:30:00.
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', CodBanco, DtMov, Tipo, Valor, Historico, "
                                          "CodUsuario, Usuario, DtLancamento, HrLancamento) "
                                          "from extratobancario where Historico = 'TED RECEBIDA'"))
                 .toString(),
             QStringLiteral("5|2026-03-16|D|1000.25|TED RECEBIDA|7|MARIA|2026-03-16|10:30:00"));
    QCOMPARE(w.DBGrid1->model()->rowCount(), 4);
    // The 110,00 C from before less 1.000,25 is -890,25, shown without its sign and with D.
    QCOMPARE(w.lblSaldoFinal->text(), QStringLiteral("890,25 D"));
    QVERIFY(!w.tsDetalhes->isEnabled());
}

void tst_ExtratoBancario::changeAndDeleteLine()
{
    handWorkedAccount();
    TfrmLancExtratoBancario w;
    w.prepare(kConta);
    // Locate moves the list to the line, and the double-click handler, called directly, opens
    // whichever line the list stands on.
    w.qryLista->Locate(QStringLiteral("Historico"), QStringLiteral("ESTORNO"));
    w.DBGrid1DblClick();
    QCOMPARE(w.DBEdit1->text(), QStringLiteral("ESTORNO"));
    // Picking a line shows it without opening it for change; "Alterar" has to be pressed before
    // the delete button is on.
    QCOMPARE(enabledButtons(&w, {QStringLiteral("btnNovo"), QStringLiteral("btnAlterar")}),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnAlterar")}));
    w.btnAlterar->click();
    QVERIFY(w.btnExcluir->isEnabled());
    type(w.DBEdit2, QStringLiteral("15"));
    leave(w.DBEdit2);
    w.btnSalvar->click();
    // The line went from 10,00 to 15,00, so the balance rises by 5,00 from 110,00.
    QCOMPARE(w.lblSaldoFinal->text(), QStringLiteral("115,00 C"));

    // No keeps the line; Yes deletes it.
    w.qryLista->Locate(QStringLiteral("Historico"), QStringLiteral("ESTORNO"));
    w.DBGrid1DblClick();
    w.btnAlterar->click();
    tests::dialogs().answer(Button::No);
    w.btnExcluir->click();
    QCOMPARE(w.DBGrid1->model()->rowCount(), 3);
    // A disabled button ignores click(), so "Alterar" is switched on here before the second
    // attempt.
    w.btnAlterar->setEnabled(true);
    w.btnAlterar->click();
    tests::dialogs().answer(Button::Yes);
    w.btnExcluir->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{QStringLiteral("Tem certeza de que quer excluir esse registro?"),
                          QStringLiteral("Tem certeza de que quer excluir esse registro?")}));
    QCOMPARE(w.DBGrid1->model()->rowCount(), 2);
    // The 115,00 from before less the deleted credit of 15,00.
    QCOMPARE(w.lblSaldoFinal->text(), QStringLiteral("100,00 C"));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from extratobancario where Historico = 'ESTORNO'")).toInt(), 0);
}

void tst_ExtratoBancario::deleteOfALineChangedElsewhere_data()
{
    QTest::addColumn<bool>("otherFirst"); // desk B's change before desk A read the line
    QTest::newRow("mudada_depois_de_lida") << false;
    QTest::newRow("mudada_antes_de_lida") << true;
}

// Desk A has the line of 100,00 open ("Alterar") and deletes it after desk B
// changed it to 5.000,00: a delete is judged as a Save of the same line is,
// so nothing is deleted, A is told the figure with what it showed and what
// the line holds now, and the window shows the line as it now is. Changed
// before A read it, the line A saw is the line deleted.
void tst_ExtratoBancario::deleteOfALineChangedElsewhere()
{
    QFETCH(bool, otherFirst);
    handWorkedAccount();
    // Changes the line through a second connection, as another desk would. The update has to hit
    // exactly one row, or the exception reaches finish() as its text; an empty text means the
    // change went through.
    const auto otherDesk = [] {
        tests::OtherWorkstation other([](platform::Connection &c, tests::OtherWorkstation &) {
            if (c.execute(QStringLiteral("update extratobancario set Valor = 5000 "
                                         "where Historico = 'CREDITO DE COBRANCA'"),
                          {})
                    .numRowsAffected() != 1)
                throw std::runtime_error("a outra estação não mudou a linha");
        });
        QCOMPARE(other.finish(), QString());
    };
    if (otherFirst)
        otherDesk();
    TfrmLancExtratoBancario w;
    w.prepare(kConta);
    QVERIFY(w.qryLista->Locate(QStringLiteral("Historico"), QStringLiteral("CREDITO DE COBRANCA")));
    w.DBGrid1DblClick();
    w.btnAlterar->click();
    // At this point the window already holds 100,00 as the value it read, so the table and the
    // screen disagree when the delete is asked for.
    if (!otherFirst)
        otherDesk();
    // One answer is queued but the changed case brings up two boxes, so the lenient mode covers
    // that one click and is switched off straight after.
    tests::dialogs().setLenient(true);
    tests::dialogs().answer(Button::Yes);
    w.btnExcluir->click();
    const QStringList told = tests::dialogs().takeTexts();
    tests::dialogs().setLenient(false);
    // The other desk's value is part of the condition: 1 means the changed line survived, 0 that
    // it was deleted.
    const int left = tests::scalar(QStringLiteral("select count(*) from extratobancario "
                                                  "where Historico = 'CREDITO DE COBRANCA' and Valor = 5000"))
                         .toInt();
    if (otherFirst) {
        QCOMPARE(told, QStringList{QStringLiteral("Tem certeza de que quer excluir esse registro?")});
        QCOMPARE(left, 0);
        return;
    }
    QCOMPARE(told, (QStringList{QStringLiteral("Tem certeza de que quer excluir esse registro?"),
                                QStringLiteral("O valor do lançamento mudou em outra estação (100,00 na tela, "
                                               "5.000,00 agora); nada foi gravado.")}));
    QCOMPARE(left, 1);
    QCOMPARE(w.DBEdit2->text(), QStringLiteral("5.000,00"));
    // The line now counts with 5.000,00: 30 + 5000 - 30 + 10.
    QCOMPARE(w.lblSaldoFinal->text(), QStringLiteral("5.010,00 C"));
    QVERIFY(w.qryLista->Locate(QStringLiteral("Historico"), QStringLiteral("CREDITO DE COBRANCA")));
    // The list has been read again as well, not just the field and the label.
    QCOMPARE(w.qryLista->FieldByName(QStringLiteral("Credito")).AsFloat(), 5000.0);
    // Idle, on the line as it now is: "Alterar" takes it up again.
    QCOMPARE(enabledButtons(&w, {QStringLiteral("btnNovo"), QStringLiteral("btnAlterar"),
                                 QStringLiteral("btnSalvar"), QStringLiteral("btnExcluir")}),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnAlterar")}));
}

// A new line typed, or a picked one changed, and then another line picked
// on the list: the typed one is saved as "Salvar" saves it and the window is
// idle again, on the line picked.
void tst_ExtratoBancario::lineBeingTypedIsSavedOnPickingAnother()
{
    handWorkedAccount();
    TfrmLancExtratoBancario w;
    w.prepare(kConta);
    w.btnNovo->click();
    type(w.DBEdit1, QStringLiteral("TED RECEBIDA"));
    leave(w.DBEdit1);
    type(w.DBEdit2, QStringLiteral("40"));
    leave(w.DBEdit2);
    // Goes back to the list with the new line still unsaved; picking a line there is what saves
    // it.
    w.PageControl1->setCurrentWidget(w.tsListagem);
    w.qryLista->Locate(QStringLiteral("Historico"), QStringLiteral("ESTORNO"));
    w.DBGrid1DblClick();
    // No type was clicked for this line, so C is what a new line starts with.
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', Tipo, Valor) from extratobancario "
                                          "where Historico = 'TED RECEBIDA'"))
                 .toString(),
             QStringLiteral("C|40"));
    QCOMPARE(w.DBEdit1->text(), QStringLiteral("ESTORNO"));
    QCOMPARE(enabledButtons(&w, {QStringLiteral("btnNovo"), QStringLiteral("btnAlterar"),
                                 QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar")}),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnAlterar")}));

    // The second round does the same with an existing line that is being changed: its 15 must be
    // in the table once another line has been picked.
    w.btnAlterar->click();
    type(w.DBEdit2, QStringLiteral("15"));
    leave(w.DBEdit2);
    w.PageControl1->setCurrentWidget(w.tsListagem);
    w.qryLista->Locate(QStringLiteral("Historico"), QStringLiteral("TED RECEBIDA"));
    w.DBGrid1DblClick();
    QCOMPARE(tests::scalar(QStringLiteral("select Valor from extratobancario where Historico = 'ESTORNO'"))
                 .toString(),
             QStringLiteral("15"));
    QCOMPARE(w.DBEdit1->text(), QStringLiteral("TED RECEBIDA"));
    // The save ended the edit and picking the next line did not begin one.
    QVERIFY(!w.tblExtrato->Editing());
}

void tst_ExtratoBancario::badDateKeepsTheList()
{
    handWorkedAccount();
    TfrmLancExtratoBancario w;
    w.prepare(kConta);
    // The emptied field still holds the separators of its mask, which is why the message quotes
    // blanks and slashes.
    w.d2->clear();
    tests::dialogs().answer(Button::Ok);
    w.btnPesquisar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("'  /  /    ' não é uma data válida")});
    // The search stops at the bad date, and the lines and balance from the opening search stay on
    // the screen.
    QCOMPARE(w.DBGrid1->model()->rowCount(), 3);
    QCOMPARE(w.lblSaldoFinal->text(), QStringLiteral("110,00 C"));
}

TARVELO_TEST_MAIN(tst_ExtratoBancario)
#include "tst_extratobancario.moc"
