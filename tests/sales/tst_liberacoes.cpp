/*
 * Exercises the credit release window: an order and a customer are typed, the window looks both
 * up, and F2 stores one row with the justification. The helpers type into a field and then call
 * its exit handler, which does the lookup and decides whether OK is enabled. Results are read from
 * the labels, the grid of overdue titles, the messages shown and the liberacoes table. Expected
 * values assume that today is 16 March 2026, 10:30, and that the user set in init() is logged in.
 */
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "sales/releases/tfrmliberacoes.h"

#include <QLabel>
#include <QPlainTextEdit>

using platform::Button;

namespace {

// A customer with a limit of 1.000,00 and titles due 10, 5 and 4 days ago, one
// not yet due and one settled; an order of his.
void seedCustomer()
{
    tests::exec(QStringLiteral(R"(
        insert into cadcliente (codcli, cliente, endereco, cidade, uf, tel1, tel2, limcred)
        values (10, 'ANA LIMA', 'RUA DAS FLORES, 120', 'CAMPINAS', 'SP', '(19) 3232-1010', '(19) 9999-8888',
                1000),
               (11, 'BETO SEM TITULOS', '', '', '', '', '', 300))"));
    tests::exec(QStringLiteral(
        "insert into cadmoeda (codmoeda, moeda) values (1, 'DINHEIRO'), (2, 'CHEQUE PRÉ')"));
    // Counted from 16 March the due dates are 10, 5 and 4 days past, which puts a title on each
    // side of the point where the grid starts to list. The settled 999 is large enough to spoil
    // the available credit if it were counted.
    tests::exec(QStringLiteral(R"(
        insert into contasreceber (codcli, moeda, vlliq, dtvencimento, dtquitacao)
        values (10, 2, 50, '2026-03-06', null), (10, 1, 70, '2026-03-11', null),
               (10, 2, 80, '2026-03-12', null), (10, 1, 50, '2026-03-30', null),
               (10, 1, 999, '2026-01-10', '2026-01-10'))"));
    tests::exec(QStringLiteral(R"(
        insert into pedido (numped, tipopedido, status, Estatistica, codcli, dtpedido)
        values (501, 'V', 'V', 'S', 10, '2026-03-16'))"));
}

// Joins all stored releases into one text, a line per row. group_concat over no rows gives null,
// which becomes an empty string, so comparing with QString() means that nothing was stored.
QString releases()
{
    return tests::scalar(QStringLiteral(R"(
        select group_concat(concat_ws('|', CodUsur, Usuario, Data, Hora, Justificativa, Pedido, CodCli)
                            separator '\n')
        from liberacoes)"))
        .toString();
}

// Calls the exit handler itself, so the lookup runs even in a window that was never shown and has
// no focus to lose.
void typeOrder(TfrmLiberacoes &w, const QString &numped)
{
    type(w.DBEdit2, numped);
    w.DBEdit2Exit();
}

void typeCustomer(TfrmLiberacoes &w, const QString &codcli)
{
    type(w.DBEdit3, codcli);
    w.DBEdit3Exit();
}

} // namespace

class TestLiberacoes : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void abreComOUsuarioESemOk();
    void clienteMostraAtrasosEDisponivel();
    void okSoComPedidoEClienteExistentes_data();
    void okSoComPedidoEClienteExistentes();
    void justificativa_data();
    void justificativa();
    void f2ConfereOQueEstaDigitado();
    void cancelarNaoGrava();
};

void TestLiberacoes::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("liberacoes"), QStringLiteral("pedido"), QStringLiteral("cadcliente"),
                     QStringLiteral("contasreceber"), QStringLiteral("cadmoeda")});
    seedCustomer();
    // Both values come back in the stored row, as CodUsur 4 and Usuario SUPERVISOR.
    CurrentLogin = QStringLiteral("SUPERVISOR");
    CurrentUserCode = QStringLiteral("4");
}

void TestLiberacoes::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestLiberacoes::abreComOUsuarioESemOk()
{
    TfrmLiberacoes w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Liberação de Crédito"));
    QCOMPARE(w.lblUsuario->text(), QStringLiteral("SUPERVISOR"));
    QVERIFY(!w.btn1->isEnabled());
    QCOMPARE(w.btn1->text(), QStringLiteral("OK <F2>"));
    QCOMPARE(w.btn2->text(), QStringLiteral("Cancelar <ESC>"));
    // The record is already being inserted when the window opens, yet the table is still empty:
    // nothing is written until the release is confirmed.
    QCOMPARE(w.tblLiberacoes->State(), platform::DatasetState::Insert);
    QCOMPARE(releases(), QString());
    QCOMPARE(gridTitles(w.dbgrd1), QStringList({QStringLiteral("Vencimento"), QStringLiteral("Moeda"),
                                                QStringLiteral("Valor"), QStringLiteral("Atraso")}));
}

void TestLiberacoes::clienteMostraAtrasosEDisponivel()
{
    TfrmLiberacoes w;
    typeCustomer(w, QStringLiteral("10"));
    QCOMPARE(w.DBText1->text(), QStringLiteral("ANA LIMA"));
    QCOMPARE(w.DBText3->text(), QStringLiteral("CAMPINAS"));
    QCOMPARE(w.lblLimite->text(), QStringLiteral("1.000,00"));
    // 1.000,00 less the open titles 50 + 70 + 80 + 50.
    QCOMPARE(w.lblDisponivel->text(), QStringLiteral("750,00"));
    // Due 10 and 5 days ago, the most overdue first; not 4 days ago, not yet due, nor settled.
    QCOMPARE(gridRows(w.dbgrd1), QStringList({QStringLiteral("06/03/2026|CHEQUE PRÉ|50,00|10"),
                                              QStringLiteral("11/03/2026|DINHEIRO|70,00|05")}));

    // A second customer in the same window must replace everything of the first. With no titles,
    // the whole limit of 300 is available and the two overdue rows are gone.
    typeCustomer(w, QStringLiteral("11"));
    QCOMPARE(w.lblDisponivel->text(), QStringLiteral("300,00"));
    QVERIFY(gridRows(w.dbgrd1).isEmpty());
}

void TestLiberacoes::okSoComPedidoEClienteExistentes_data()
{
    QTest::addColumn<QString>("numped");
    QTest::addColumn<QString>("codcli");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("ok");
    // Each failing row has only one wrong field, so its single message and the disabled button can
    // be traced to that field.
    QTest::newRow("ambos_existem") << "501" << "10" << QStringList() << true;
    QTest::newRow("pedido_inexistente") << "999" << "10" << QStringList{QStringLiteral("Não foi encontrado o pedido.")}
                                        << false;
    QTest::newRow("pedido_vazio") << "" << "10" << QStringList{QStringLiteral("Não foi encontrado o pedido.")}
                                  << false;
    QTest::newRow("cliente_inexistente") << "501" << "77" << QStringList{QStringLiteral("Cliente não encontrado.")}
                                         << false;
}

void TestLiberacoes::okSoComPedidoEClienteExistentes()
{
    QFETCH(QString, numped);
    QFETCH(QString, codcli);
    QFETCH(QStringList, messages);
    QFETCH(bool, ok);
    TfrmLiberacoes w;
    // One answer is queued per expected message, and this must happen before the fields are typed,
    // since the messages open inside the exit handlers.
    for (int i = 0; i < messages.size(); ++i)
        tests::dialogs().answer(Button::Ok);
    typeOrder(w, numped);
    typeCustomer(w, codcli);
    QCOMPARE(tests::dialogs().takeTexts(), messages);
    QCOMPARE(w.btn1->isEnabled(), ok);
    // An order field left blank is turned into 0 and then reported as not found, like any unknown
    // number.
    if (numped.isEmpty())
        QCOMPARE(w.DBEdit2->text(), QStringLiteral("0"));
}

void TestLiberacoes::justificativa_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stored");
    // Twelve characters, but only six without the blanks at both ends, and it is refused; the next
    // row has seven and passes. So the length counts after trimming, and the limit lies between
    // six and seven.
    QTest::newRow("seis_letras_entre_brancos") << "   ABCDEF   " << false;
    QTest::newRow("sete_letras") << "ABCDEFG" << true;
}

void TestLiberacoes::justificativa()
{
    QFETCH(QString, text);
    QFETCH(bool, stored);
    TfrmLiberacoes w;
    // The window must be shown, because the checks below tell a closed window from an open one by
    // isVisible().
    w.show();
    typeOrder(w, QStringLiteral("501"));
    typeCustomer(w, QStringLiteral("10"));
    w.dbmmo1->setFocus();
    QTest::keyClicks(w.dbmmo1, text);
    // One answer serves both outcomes, as each shows exactly one message: success or the request
    // for a valid justification.
    tests::dialogs().answer(Button::Ok);
    QTest::keyClick(w.dbmmo1, Qt::Key_F2);
    if (stored) {
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Liberação feita com sucesso!!!")});
        // Date and time are compared to the second, so this holds only while the test clock stands
        // still at 10:30:00.
        QCOMPARE(releases(), QStringLiteral("4|SUPERVISOR|2026-03-16|10:30:00|ABCDEFG|501|10"));
        QVERIFY(!w.isVisible());
    } else {
        QCOMPARE(tests::dialogs().takeTexts(),
                 QStringList{QStringLiteral("Por favor, digite uma justificativa válida.")});
        QCOMPARE(releases(), QString());
        // After a refusal the window stays open with nothing stored, so the text can be corrected
        // and F2 pressed again.
        QVERIFY(w.isVisible());
    }
}

void TestLiberacoes::f2ConfereOQueEstaDigitado()
{
    TfrmLiberacoes w;
    w.show();
    typeOrder(w, QStringLiteral("501"));
    typeCustomer(w, QStringLiteral("10"));
    QTest::keyClicks(w.dbmmo1, QStringLiteral("CLIENTE ANTIGO, PAGA EM DIA"));
    // An order typed over and never left: F2 checks it before storing.
    w.DBEdit2->setFocus();
    // Only type() is used here, without the exit handler that typeOrder() calls. Order 501 had
    // been accepted, so a check that relied on the earlier lookup would store a release for 502,
    // which does not exist.
    type(w.DBEdit2, QStringLiteral("502"));
    tests::dialogs().answer(Button::Ok);
    QTest::keyClick(w.DBEdit2, Qt::Key_F2);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Não foi encontrado o pedido.")});
    QCOMPARE(releases(), QString());
    // OK had been enabled by 501 and must be taken back once 502 is not found.
    QVERIFY(!w.btn1->isEnabled());
    QVERIFY(w.isVisible());
}

void TestLiberacoes::cancelarNaoGrava()
{
    TfrmLiberacoes w;
    w.show();
    typeOrder(w, QStringLiteral("501"));
    typeCustomer(w, QStringLiteral("10"));
    // Order, customer and justification are all valid, so Escape alone is the reason that no row
    // is stored.
    QTest::keyClicks(w.dbmmo1, QStringLiteral("LIBERADO PELO GERENTE"));
    QTest::keyClick(w.dbmmo1, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(releases(), QString());
}

TARVELO_TEST_MAIN(TestLiberacoes)
#include "tst_liberacoes.moc"
