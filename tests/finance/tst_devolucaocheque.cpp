/*
 * Hands received cheques back through the window and checks the three things written: the holder
 * log, the cheque history and the title itself. A test chooses a customer, picks a title in the
 * cheque search and presses btnProcessar, in that order, since the search needs a customer and the
 * button stays disabled until a cheque is picked. Box answers and search handlers are queued
 * before the click that opens them. The written helper folds the three tables into one string, so
 * a single comparison shows a complete hand-back or that a refusal changed nothing.
 */
#include "tests/support/refusedcommits.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/credit/creditlookups.h"
#include "finance/credit/tfrmdevolucaochequecliente.h"
#include "platform/radiogroup.h"

#include <QCheckBox>
#include <QApplication>
#include <QLabel>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

// A receivable title of customer codcli: species 2 is a cheque, 5 a duplicata.
void receivable(int codrec, int codcli, int numped, int species, const char *numcheque,
                const QVariant &state = {}, const QVariant &settled = {})
{
    // The species goes into moeda as a number and into moedaorig as text. One row of
    // processoRecusado changes moedaorig alone and is refused, so that column decides whether the
    // title is a cheque. State and settlement default to null.
    tests::exec(u"insert into contasreceber (codrec, numped, parcela, codcli, vlliq, "
                u"dtfaturamento, dtvencimento, "
                "moeda, moedaorig, numcheque, numbanco, StatusCH, dtquitacao) "
                "values (?, ?, '1', ?, 150.75, '2026-03-01', '2026-04-10', ?, ?, ?, '341', ?, ?)"_s,
                {codrec, numped, codcli, species, QString::number(species),
                 QString::fromLatin1(numcheque), state, settled});
}

// What the hand-back writes: the holder log, the cheque history, the title.
QString written(int codrec)
{
    // Only the title part is filtered by codrec; the log and history parts read their whole
    // tables. With no rows group_concat gives null and concat_ws drops that part, so before a
    // hand-back title 10 reads "CP|-". Nullable columns are coalesced to '-' to keep their place,
    // and the dates of the log and history are reduced to whether they are filled.
    return tests::scalar(
               u"select concat_ws(' / ', "
               "(select group_concat(concat_ws('|', CodRec, CodCli, coalesce(CodFunc, '-'), "
               "Historico, "
               "CodUsuario, Usuario, DtPorte is not null) order by CodPortador) from portador), "
               "(select group_concat(concat_ws('|', codrec, valor, historico, codusuario, usuario, "
               "data is not null) "
               "order by codextr) from extratocheque), "
               "(select concat_ws('|', coalesce(StatusCH, '-'), coalesce(dtquitacao, '-')) "
               "from contasreceber where codrec = ?))"_s,
               {codrec})
        .toString();
}

void chooseCustomer(TfrmDevolucaoChequeCliente &w, const QString &code)
{
    // Focus has to enter the code field and then leave it for the lookup to run, so the caller
    // must have made the window active.
    w.edtCodCli->setFocus();
    type(w.edtCodCli, code);
    w.edtHistorico->setFocus(); // the customer is looked up
}

// Opens the cheque search and picks the title; the boxes the pick raised are
// the test's to answer.
void pickTitle(TfrmDevolucaoChequeCliente &w, int codrec, bool onlyCheques = true,
               bool *stayedOpen = nullptr)
{
    // Registered before the click on btnPesquisar, which opens the search. The captures are
    // copies, so `stayedOpen` is a copied pointer and the flag it points to must outlive the
    // click.
    tests::dialogs().onModal(u"TfrmPesquisaCheque"_s, [=](QDialog *d) {
        auto *search = qobject_cast<TfrmPesquisaCheque *>(d);
        // Has to be set before Locate, because a title of another species is not listed while the
        // box is ticked.
        search->chkSomenteCheques->setChecked(onlyCheques);
        search->query()->Locate(u"codrec"_s, codrec);
        search->pick();
        // Read straight after the pick: a refused pick leaves the search visible.
        if (stayedOpen)
            *stayedOpen = search->isVisible();
        return 0;
    });
    w.btnPesquisar->click();
}

} // namespace

// A received cheque handed back to its customer.
class TestDevolucaoCheque : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void devolucao_data();
    void devolucao();
    void pesquisa_data();
    void pesquisa();
    void escolhaRecusada_data();
    void escolhaRecusada();
    void processoRecusado_data();
    void processoRecusado();
    void clienteTrocadoDescartaCheque();
};

void TestDevolucaoCheque::init()
{
    tests::TestCase::init();
    tests::truncate({u"contasreceber"_s, u"cadcliente"_s, u"portador"_s, u"extratocheque"_s});
    // Emptying a table does not drop its triggers, so one left by a run that stopped before
    // cleanup would make each update of a title fail.
    tests::exec(u"drop trigger if exists tst_titulo_falha"_s);
    // Customer 1 has only a cpf and customer 2 only a cnpj and an ie.
    tests::exec(
        u"insert into cadcliente (codcli, cliente, cpf, cnpj, ie, endereco, numero, cidade, "
        u"bairro, uf) values "
        "(1, 'JOAO DA SILVA', '123.456.789-09', null, null, 'RUA DAS FLORES', '120', 'CURITIBA', "
        "'CENTRO', "
        "'PR'), (2, 'MARIA SOUZA', null, '11.222.333/0001-81', '90.111.222-33', 'AV. BRASIL', '9', "
        "'LONDRINA', 'VILA', 'PR')"_s);
    // Title 10 is the one handed back: a cheque, unsettled and not yet returned. The others each
    // differ in one respect the search or the pick must notice, such as 11 being settled and 14
    // belonging to customer 2.
    receivable(10, 1, 500, 2, "000123", u"CP"_s);
    receivable(11, 1, 501, 2, "000124", {}, u"2026-03-05"_s);
    receivable(12, 1, 510, 5, ""); // a duplicata of the same customer
    receivable(13, 1, 502, 2, "000125", u"CDC"_s, u"2026-03-02"_s); // already with the customer
    receivable(14, 2, 503, 2, "770001", u"CA"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentEmployeeCode = u"12"_s;
}

void TestDevolucaoCheque::cleanup()
{
    // One row of processoRecusado creates this trigger; dropping it here covers a test that ended
    // early on a failed check.
    tests::exec(u"drop trigger if exists tst_titulo_falha"_s);
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestDevolucaoCheque::devolucao_data()
{
    QTest::addColumn<QString>("employee");
    QTest::newRow("usuario_com_funcionario") << u"12"_s;
    // The hand-back asks for no employee code: the customer is the holder.
    QTest::newRow("usuario_sem_funcionario") << u"0"_s;
}

void TestDevolucaoCheque::devolucao()
{
    QFETCH(QString, employee);
    // Replaces the employee set by init, before the window is created.
    CurrentEmployeeCode = employee;
    TfrmDevolucaoChequeCliente w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCOMPARE(w.edtCodCli->text(), u"0"_s);
    // Nothing can be processed until a cheque has been picked; choosing the customer is not
    // enough.
    QVERIFY(!w.btnProcessar->isEnabled());
    chooseCustomer(w, u"1"_s);
    QCOMPARE(
        (QStringList{w.lblCliente->text(), w.lblEndereco->text(), w.lblNumero->text(),
                     w.lblCidade->text(), w.lblUF->text()}),
        (QStringList{u"JOAO DA SILVA"_s, u"RUA DAS FLORES"_s, u"120"_s, u"CURITIBA"_s, u"PR"_s}));
    pickTitle(w, 10);
    QVERIFY(w.btnProcessar->isEnabled());
    QCOMPARE((QStringList{w.lblNumCheque->text(), w.lblVencimento->text(), w.lblValor->text()}),
             (QStringList{u"000123"_s, u"10/04/2026"_s, u"150,75"_s}));
    type(w.edtHistorico, u"devolvido a pedido"_s);
    // The question and the closing message each take one answer. The commit that is run again must
    // not ask again, or the list of boxes compared below would be longer.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    {
        // The server refuses the first commit: the hand-back runs again
        // unseen and is written once.
        const tests::RefusedCommits refused(1);
        // The click has to happen while `refused` is alive, and its count is read before the block
        // ends.
        w.btnProcessar->click();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja mudar o portador?"_s, u"Processo concluído com sucesso."_s}));
    // The typed history is stored in capitals with the moment and the login appended. The employee
    // shows as '-' in both data rows, even with employee 12 logged in. The title ends as CDC with
    // a settlement date, and a second write by the repeated commit would add another entry to the
    // log or history part.
    QCOMPARE(written(10),
             u"10|1|-|DEVOLVIDO A PEDIDO - 16/03/2026 às 10:30:00 por MARIA|7|MARIA|1 / "
             "10|150.75|CHEQUE ENTREGUE AO CLIENTE JOAO DA SILVA POR MARIA|7|MARIA|1 / "
             "CDC|2026-03-16"_s);
    // Success empties the window, so the same cheque cannot be processed by a second click.
    QVERIFY(!w.btnProcessar->isEnabled());
    QCOMPARE(w.lblNumCheque->text(), QString());
}

// `codrecs` lists the expected titles in grid order. 14 is in none of the rows, because it belongs
// to customer 2.
void TestDevolucaoCheque::pesquisa_data()
{
    QTest::addColumn<int>("filter"); // Cliente, Lançamento, Nº. Cheque, CPF, CNPJ, IE, Pedido
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind"); // -1 none chosen, Abertos, Quitados, Todos
    QTest::addColumn<bool>("onlyCheques");
    QTest::addColumn<QString>("codrecs");
    QTest::newRow("ao_abrir") << 0 << QString() << -1 << true << u"10 11 13"_s;
    QTest::newRow("todas_as_especies") << 0 << QString() << -1 << false << u"10 11 12 13"_s;
    QTest::newRow("nome_pelo_inicio") << 0 << u"JOAO"_s << -1 << true << u"10 11 13"_s;
    // MARIA exists, but as the other customer: a name filter does not reach past the chosen one.
    QTest::newRow("nome_de_outro") << 0 << u"MARIA"_s << -1 << true << QString();
    // "1" begins 10, 11, 12 and 13 and still finds nothing, since this filter compares the whole
    // number.
    QTest::newRow("lancamento_exato") << 1 << u"1"_s << -1 << true << QString();
    QTest::newRow("lancamento") << 1 << u"11"_s << -1 << true << u"11"_s;
    // Text that is no number gives an empty list; the filter is not simply ignored.
    QTest::newRow("lancamento_ilegivel") << 1 << u"1X"_s << -1 << true << QString();
    // A beginning is enough here: "00012" finds 000123, 000124 and 000125.
    QTest::newRow("cheque_pelo_inicio") << 2 << u"00012"_s << -1 << true << u"10 11 13"_s;
    QTest::newRow("cpf_pelo_inicio") << 3 << u"123."_s << -1 << true << u"10 11 13"_s;
    QTest::newRow("pedido_exato") << 6 << u"50"_s << -1 << false << QString();
    // Order 510 is the duplicata, so it is found only with the cheque box unticked.
    QTest::newRow("pedido") << 6 << u"510"_s << -1 << false << u"12"_s;
    // Open means without a settlement date: of the cheques only 10 qualifies, and 11 and 13 go to
    // the settled row below.
    QTest::newRow("abertos") << 0 << QString() << 0 << true << u"10"_s;
    QTest::newRow("quitados") << 0 << QString() << 1 << true << u"11 13"_s;
    QTest::newRow("todos") << 0 << QString() << 2 << false << u"10 11 12 13"_s;
}

// The search lists only the chosen customer's titles; the number filters
// match exactly, the others the beginning.
void TestDevolucaoCheque::pesquisa()
{
    QFETCH(int, filter);
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(bool, onlyCheques);
    QFETCH(QString, codrecs);
    TfrmDevolucaoChequeCliente w;
    w.show();
    QApplication::setActiveWindow(&w);
    chooseCustomer(w, u"1"_s);
    QStringList found;
    QString count;
    QString opening;
    tests::dialogs().onModal(u"TfrmPesquisaCheque"_s, [&](QDialog *d) {
        auto *search = qobject_cast<TfrmPesquisaCheque *>(d);
        // Taken before anything is touched, so it records the state the search opens in.
        opening = u"%1 %2 %3"_s.arg(search->RadioGroup1->itemIndex())
                      .arg(search->RadioGroup2->itemIndex())
                      .arg(search->chkSomenteCheques->isChecked());
        search->RadioGroup1->button(filter)->click();
        // -1 leaves the group with no button chosen, as it was on opening.
        if (kind >= 0)
            search->RadioGroup2->button(kind)->click();
        search->chkSomenteCheques->setChecked(onlyCheques);
        type(search->Edit1, text);
        // The first column of the grid is the codrec.
        for (const QString &row : gridRows(search->DBGrid1))
            found << row.section(u'|', 0, 0);
        count = search->lblQuantidade->text();
        search->leave();
        return 0;
    });
    w.btnPesquisar->click();
    QCOMPARE(opening, u"0 -1 1"_s); // "Cliente", no kind, only cheques
    QCOMPARE(found.join(u' '), codrecs);
    // The count is padded to two digits: three titles read "03" and an empty list "00".
    QCOMPARE(count,
             u"Quantidade: "_s + QStringLiteral("%1").arg(found.size(), 2, 10, QLatin1Char('0')));
    // Leaving the search without a pick gives the window nothing to process.
    QVERIFY(!w.btnProcessar->isEnabled());
}

// Title 13 is a cheque already marked CDC; title 12 is a duplicata.
void TestDevolucaoCheque::escolhaRecusada_data()
{
    QTest::addColumn<int>("codrec");
    QTest::addColumn<QString>("box");
    QTest::newRow("ja_devolvido") << 13 << u"Este cheque foi devolvido para o cliente."_s;
    QTest::newRow("duplicata_sem_somente_cheques")
        << 12
        << u"Este lançamento não é um cheque e não pode ser devolvido ao cliente como cheque."_s;
}

// A title that cannot go back as a cheque is refused at the pick: the search
// stays open and the window has nothing to process. A title of another
// species is refused too, though the search lists it once "Somente Cheques"
// is unticked: handing it back would settle a debt nobody paid and write a
// cheque history for what is no cheque.
void TestDevolucaoCheque::escolhaRecusada()
{
    QFETCH(int, codrec);
    QFETCH(QString, box);
    TfrmDevolucaoChequeCliente w;
    w.show();
    QApplication::setActiveWindow(&w);
    chooseCustomer(w, u"1"_s);
    bool stayedOpen = false;
    tests::dialogs().answer(Button::Ok);
    // The box is unticked so that title 12 is in the list and can be picked at all.
    pickTitle(w, codrec, false, &stayedOpen);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{box});
    QVERIFY(stayedOpen);
    QVERIFY(!w.btnProcessar->isEnabled());
    QCOMPARE(tests::scalar(u"select count(*) from portador"_s).toInt(), 0);
}

// `boxes` starts with the question in each row, so these checks run after the user has answered
// it. `answer` is for the question; the boxes after it get Ok.
void TestDevolucaoCheque::processoRecusado_data()
{
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("meanwhile"); // run after the pick
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("boxes");
    const QString question = u"Deseja mudar o portador?"_s;
    QTest::newRow("resposta_nao") << u"ENTREGUE"_s << u"12"_s << QString() << int(Button::No)
                                  << QStringList{question};
    // Four letters once the outer blanks are taken off, which is too short.
    QTest::newRow("historico_de_quatro")
        << u"  ABCD  "_s << u"12"_s << QString() << int(Button::Yes)
        << QStringList{question, u"Por favor, digite um histórico válido"_s};
    // The statement plays another workstation acting between pick and click. The refusal shows
    // that the title is read again when processing, not trusted as it was when picked.
    QTest::newRow("devolvido_noutra_estacao")
        << u"ENTREGUE"_s << u"12"_s
        << u"update contasreceber set StatusCH = 'CDC' where codrec = 10"_s << int(Button::Yes)
        << QStringList{question, u"Este cheque foi devolvido para o cliente."_s};
    // Only moedaorig changes; moeda still holds 2, and the title is refused as no cheque.
    QTest::newRow("especie_trocada_noutra_estacao")
        << u"ENTREGUE"_s << u"12"_s
        << u"update contasreceber set moedaorig = '5' where codrec = 10"_s << int(Button::Yes)
        << QStringList{
               question,
               u"Este lançamento não é um cheque e não pode ser devolvido ao cliente como cheque."_s};
    QTest::newRow("excluido_noutra_estacao")
        << u"ENTREGUE"_s << u"12"_s << u"delete from contasreceber where codrec = 10"_s
        << int(Button::Yes)
        << QStringList{question, u"Este lançamento foi excluído por outro usuário."_s};
    // The title's update fails after the log and history rows: none stays.
    QTest::newRow("falha_ao_baixar_o_titulo")
        << u"ENTREGUE"_s << u"12"_s
        << u"create trigger tst_titulo_falha before update on contasreceber for each row "
           "signal sqlstate '45000' set message_text = 'falha'"_s
        << int(Button::Yes) << QStringList{question};
}

// Each refusal writes nothing and never reports success.
void TestDevolucaoCheque::processoRecusado()
{
    QFETCH(QString, history);
    QFETCH(QString, employee);
    QFETCH(QString, meanwhile);
    QFETCH(int, answer);
    QFETCH(QStringList, boxes);
    CurrentEmployeeCode = employee;
    TfrmDevolucaoChequeCliente w;
    w.show();
    QApplication::setActiveWindow(&w);
    chooseCustomer(w, u"1"_s);
    pickTitle(w, 10);
    w.edtHistorico->setText(history);
    // Must run after the pick: done earlier, the search itself would refuse the title or no longer
    // list it.
    if (!meanwhile.isEmpty())
        tests::exec(meanwhile);
    // Taken after `meanwhile`, so the change made there is part of the starting point and only
    // what the window writes can make a difference.
    const QString before = written(10);
    tests::dialogs().answer(Button(answer));
    // Starts at 1 because the question, at 0, already has its answer.
    for (qsizetype i = 1; i < boxes.size(); ++i)
        tests::dialogs().answer(Button::Ok);
    const bool failing = meanwhile.startsWith(u"create trigger");
    // Only the trigger row lets through boxes that were not announced; in the others an unexpected
    // box should still count.
    tests::dialogs().setLenient(failing); // the server's error boxes
    w.btnProcessar->click();
    // The dialog helper is shared, so leniency is switched off again as soon as the click returns.
    tests::dialogs().setLenient(false);
    const QStringList shown = tests::dialogs().takeTexts();
    // Compares only the leading boxes, since in the trigger row the server's error may add more
    // after the question.
    QCOMPARE(shown.mid(0, boxes.size()), boxes);
    QVERIFY(!shown.contains(u"Processo concluído com sucesso."_s));
    QCOMPARE(written(10), before);
    // These two counts do not depend on the title, which one row has deleted.
    QCOMPARE(tests::scalar(u"select count(*) from portador"_s).toInt(), 0);
    QCOMPARE(tests::scalar(u"select count(*) from extratocheque"_s).toInt(), 0);
}

// A cheque picked for one customer is dropped when another is chosen, so it
// is never handed to somebody else.
void TestDevolucaoCheque::clienteTrocadoDescartaCheque()
{
    TfrmDevolucaoChequeCliente w;
    w.show();
    QApplication::setActiveWindow(&w);
    chooseCustomer(w, u"1"_s);
    pickTitle(w, 10);
    QVERIFY(w.btnProcessar->isEnabled());
    // The cheque number is emptied and the button disabled together, so the pick for customer 1
    // cannot be processed for customer 2.
    chooseCustomer(w, u"2"_s);
    QVERIFY(!w.btnProcessar->isEnabled());
    QCOMPARE(w.lblNumCheque->text(), QString());

    // no customer: the search of customers opens, and the cheque search waits
    bool searched = false;
    // Registered before the empty code is entered, because leaving the field is what opens this
    // search. It is left without choosing anybody.
    tests::dialogs().onModal(u"TfrmProcCli4"_s, [&searched](QDialog *d) {
        searched = d->windowTitle() == u"Procura Cliente";
        return 0;
    });
    chooseCustomer(w, QString());
    QVERIFY(searched);
    // With nobody chosen the field goes back to "0", the value it has when the window opens.
    QCOMPARE(w.edtCodCli->text(), u"0"_s);
    // Only the warning is prepared for, with no handler for the cheque search: the click must stop
    // at the message.
    tests::dialogs().answer(Button::Ok);
    w.btnPesquisar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Por favor, informe o cliente antes de pesquisar o cheque."_s});
}

TARVELO_TEST_MAIN(TestDevolucaoCheque)
#include "tst_devolucaocheque.moc"
