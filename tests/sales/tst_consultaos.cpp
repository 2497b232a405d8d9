/*
 * Drives the service-order status window and the payment-terms window through their actions,
 * panels and keys, and checks the outcome in the database and, where it matters, in the grids.
 * Before each test a fresh fixture is written: order 200 with three lines and two passages on its
 * first line, and order 201 with one line and one passage, which show whether an action strays
 * beyond its own order. Tests of the status window open it on order 200, move its cursor to a
 * passage or a line, queue the dialog answers and then trigger the action. The answers must be
 * ready beforehand because the question comes up inside the trigger.
 */
#include "tests/support/widgets.h"
#include "tests/support/refusedcommits.h"

#include "app/handoffs.h"
#include "app/logincontext.h"
#include "platform/numbers/clock.h"
#include "sales/orders/tfrmconsultaos.h"

#include <QFrame>
#include <QSqlQuery>

using platform::Button;

namespace {

// Returns one text per passage, in codSituacao order, with the fields joined by '|'. concat_ws
// leaves out null arguments, so the nullable fields go through ifnull(..., '-'); without it the
// later fields would move left and comparisons by position would fail. Counting from 0, field 3 is
// the closer's name, 6 the end, and 9 and 10 are the weights, hence section(u'|', 9) in the weight
// tests. The condition is pasted into the statement as it stands, so it must be valid SQL.
QStringList stageRows(const QString &where = QStringLiteral("1 = 1"))
{
    QStringList rows;
    QSqlQuery q(tests::TestDatabase::connection().database_());
    q.exec(
        QStringLiteral(
            "select concat_ws('|', codItem, reparticao, status, ifnull(usuariofinalizacao, '-'), "
            "ifnull(codusurfinalizacao, '-'), DataHoraInicio, ifnull(DataHoraFim, '-'), "
            "ifnull(DiasDemora, '-'), ifnull(permanencia, '-'), ifnull(pesoEntrada, '-'), "
            "ifnull(pesoSaida, '-')) from situacao where %1 order by codSituacao")
            .arg(where));
    while (q.next())
        rows << q.value(0).toString();
    return rows;
}

// Opens the window on order 200 of customer 10 without showing it. Tests therefore ask isHidden(),
// which tells whether a widget itself was hidden; isVisible() would be false for each child of an
// unshown window.
struct StatusWindow
{
    StatusWindow() { w.prepare(ChosenOrder{200, 10}); }
    TfrmConsultaOS w;
};

} // namespace

// Qt Test runs init() before and cleanup() after each test slot, and around each data row of a
// slot that has a matching _data slot. A test can therefore delete or rewrite the fixture freely.
class TestConsultaOS : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void linhasEPassagens();
    void encerrar_data();
    void encerrar();
    void excluirPassagem();
    void pesosGravadosJuntos();
    void pesosRecusadosNaoGravamNada();
    void apagarProducao();
    void reiniciarProducao();
    void condicoesDaProposta();
    void commitRecusadoGravaUmaVez_data();
    void commitRecusadoGravaUmaVez();
};

void TestConsultaOS::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("pedido"), QStringLiteral("pedidoitens"),
                     QStringLiteral("cadprod"), QStringLiteral("situacao")});
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, referencia, descricao, und, indbanho)
        values (1, 'BH1', 'BANHO OURO', 'GR', 0.2), (2, 'RP1', 'REPARO', 'UN', 0))"));
    tests::registered(tests::Register::Customer, {10, 11});
    tests::exec(QStringLiteral(R"(
        insert into pedido (numped, codcli, tipopedido, PrazoEntrega, CondicaoPagamento)
        values (200, 10, 'S', '10 DIAS', 'A VISTA'), (201, 11, 'S', null, null))"));
    tests::exec(QStringLiteral(R"(
        insert into pedidoitens (coditem, numped, codcli, codprod, tiposervico, qt, punit, kgentrada,
                                 kgsaida, vlliq, indice)
        values (1, 200, 10, 1, 'DOURAR', 1, 5, 2500, null, 100, 2),
               (2, 200, 10, 2, 'SOLDA', 2, 7.5, 1000, 900, 15, 1),
               (3, 200, 10, 1, 'PRATEAR', 1, 3, 0, null, 30, 1),
               (4, 201, 11, 2, 'SOLDA', 1, 1, 500, null, 1, 1))"));
    // The closed passage carries user 2, ANA, while the login set below is user 4, JOAO, so a
    // closer that gets overwritten can be told from one that was kept.
    tests::exec(QStringLiteral(R"(
        insert into situacao (codSituacao, numped, codcli, codItem, codReparticao, reparticao, status,
                              DataHoraInicio, DataHoraFim, codUsuario, usuario, codusurfinalizacao,
                              usuariofinalizacao, pesoEntrada, pesoSaida, DiasDemora, permanencia)
        values (1, 200, 10, 1, 1, 'RECEBIMENTO', 'FINALIZADO', '2026-03-09 08:00:00', '2026-03-10 09:00:00',
                2, 'ANA', 2, 'ANA', 2.5, 2.5, 1, '25:00:00'),
               (2, 200, 10, 1, 3, 'BANHO', 'INICIADO', '2026-03-14 08:00:00', null, 2, 'ANA', null, null,
                2.5, null, null, null),
               (3, 201, 11, 4, 1, 'RECEBIMENTO', 'INICIADO', '2026-03-15 08:00:00', null, 2, 'ANA', null,
                null, 0.5, null, null, null))"));
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("4");
    // Stage times are the server's: the server's clock stands at the moment
    // the rows below expect, the workstation's four days and hours off, so a
    // time taken from the workstation shows in every comparison.
    tests::exec(QStringLiteral("set timestamp = unix_timestamp('2026-03-16 10:30:00')"));
    platform::Clock::fix(QDateTime(QDate(2026, 3, 20), QTime(18, 5)));
}

void TestConsultaOS::cleanup()
{
    // The timestamp variable belongs to the database session, so it would outlast the test on the
    // same connection if it were not put back.
    tests::exec(QStringLiteral("set timestamp = default"));
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestConsultaOS::linhasEPassagens()
{
    StatusWindow s;
    TfrmConsultaOS &w = s.w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Consulta Situação da O.S"));
    QCOMPARE(gridRows(w.DBGrid3),
             (QStringList{"BH1|BANHO OURO|DOURAR||GR|2.500,000||0,200||5,000|100,000",
                          "RP1|REPARO|SOLDA||UN|1.000,000|900,000|0,000||7,500|15,000",
                          "BH1|BANHO OURO|PRATEAR||GR|0,000||0,200||3,000|30,000"}));
    // Days and time run up to the server's present moment, even for the passage already closed:
    // from 9 March 08:00 to 16 March 10:30 is 7 days and 2:30, shown as 170:30:00 and not as the
    // stored 25:00:00. The days column shows one less than the whole days elapsed, 6 for those 7.
    // The workstation's clock would have given 274:05.
    QCOMPARE(
        gridRows(w.DBGrid2),
        (QStringList{"RECEBIMENTO|FINALIZADO|09/03/2026 08:00:00|10/03/2026 09:00:00|6|170:30:00|"
                     "2,500|2,500|ANA|ANA",
                     "BANHO|INICIADO|14/03/2026 08:00:00||1|50:30:00|2,500||ANA|"}));
    // The service kind stands out in bold; the other columns keep the grid's font.
    const QAbstractItemModel *lines = w.DBGrid3->model();
    QVERIFY(lines->index(0, 2).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!lines->index(0, 1).data(Qt::FontRole).isValid());
    QVERIFY(w.Panel4->isHidden());
    // Another line shows its own passages.
    w.qryLista->Next();
    QCOMPARE(gridRows(w.DBGrid2), QStringList());
}

// Each row names a passage, its time before closing and the stored row expected afterwards. The
// expected day count is one below the whole days elapsed: 50:30 hours hold 2 days and give 1, and
// 1778:30 hours hold 74 days and give 73.
void TestConsultaOS::encerrar_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("started"); // the passage's start, when not the fixture's
    QTest::addColumn<QString>("shown");   // its time in the grid before closing
    QTest::addColumn<QString>("after");
    QTest::newRow("aberta") << 2 << QString() << "50:30:00"
        << "1|BANHO|FINALIZADO|JOAO|4|2026-03-14 08:00:00|2026-03-16 10:30:00|1|50:30:00|2.5|-";
    // A passage closed before keeps its closer, its end and its figures.
    QTest::newRow("ja encerrada") << 1 << QString() << "170:30:00"
                                  << "1|RECEBIMENTO|FINALIZADO|ANA|2|2026-03-09 "
                                     "08:00:00|2026-03-10 09:00:00|1|25:00:00|2.5|2.5";
    // Open since New Year: 1778:30 hours, more than a TIME holds. It closes,
    // with the most a TIME holds and its whole days; the grid shows its own time.
    QTest::newRow("aberta ha mais de 35 dias")
        << 2 << "2026-01-01 08:00:00" << "1778:30:00"
        << "1|BANHO|FINALIZADO|JOAO|4|2026-01-01 08:00:00|2026-03-16 10:30:00|73|838:59:59|2.5|-";
}

void TestConsultaOS::encerrar()
{
    QFETCH(int, stage);
    QFETCH(QString, started);
    QFETCH(QString, shown);
    QFETCH(QString, after);
    const QString where = QStringLiteral("codSituacao = %1").arg(stage);
    // The start is changed before the window opens, so that the window's first read already has
    // it.
    if (!started.isEmpty())
        tests::exec(QStringLiteral("update situacao set DataHoraInicio = ? where ") + where, {started});
    StatusWindow s;
    TfrmConsultaOS &w = s.w;
    QVERIFY(w.qrySituacao->Locate(QStringLiteral("codSituacao"), stage));
    QCOMPARE(w.qrySituacao->FieldByName(QStringLiteral("tempo")).AsString(), shown);
    const QStringList before = stageRows(where);
    // Answering No must leave the row untouched; the same action answered Yes then does the
    // closing. The question is asked both times, also for a passage that is already closed, hence
    // two recorded dialogs.
    tests::dialogs().answer(Button::No);
    w.Encerrar1->trigger();
    QCOMPARE(stageRows(where), before);
    tests::dialogs().answer(Button::Yes);
    w.Encerrar1->trigger();
    const QList<tests::RecordedDialog> asked = tests::dialogs().take();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[1].text, QStringLiteral("Deseja FINALIZAR?"));
    QCOMPARE(asked[1].title, QStringLiteral("Atenção"));
    QCOMPARE(stageRows(where), QStringList{after});
}

void TestConsultaOS::excluirPassagem()
{
    StatusWindow s;
    TfrmConsultaOS &w = s.w;
    QVERIFY(w.qrySituacao->Locate(QStringLiteral("codSituacao"), 2));
    tests::dialogs().answer(Button::No);
    w.Excluir1->trigger();
    QCOMPARE(stageRows().size(), 3);
    tests::dialogs().answer(Button::Yes);
    w.Excluir1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{"Deseja excluir?", "Deseja excluir?"}));
    // Item 1 had two passages; the one left shows that only the current one was deleted, and the
    // grid must have read the table again to agree.
    QCOMPARE(stageRows(QStringLiteral("codItem = 1")).size(), 1);
    QCOMPARE(gridRows(w.DBGrid2).size(), 1);
}

// Both weights are edited in one panel and stored by one save. The panel opens from a double click
// or from Enter, and the grid stays disabled meanwhile, which keeps the user from moving to
// another passage in mid-edit.
void TestConsultaOS::pesosGravadosJuntos()
{
    StatusWindow s;
    TfrmConsultaOS &w = s.w;
    QVERIFY(w.qrySituacao->Locate(QStringLiteral("codSituacao"), 2));
    Q_EMIT w.DBGrid2->rowDoubleClicked();
    QVERIFY(!w.Panel4->isHidden());
    QVERIFY(!w.DBGrid2->isEnabled());
    type(w.DBEdit1, QStringLiteral("2,4"));
    type(w.DBEdit2, QStringLiteral("2,35"));
    // "X" drops what was typed.
    w.btnFechar->click();
    QVERIFY(w.Panel4->isHidden());
    QVERIFY(w.DBGrid2->isEnabled());
    QCOMPARE(stageRows(QStringLiteral("codSituacao = 2")).value(0).section(u'|', 9),
             QStringLiteral("2.5|-"));

    Q_EMIT w.DBGrid2->enterPressed();
    type(w.DBEdit1, QStringLiteral("2,4"));
    type(w.DBEdit2, QStringLiteral("2,35"));
    w.btnSalvar->click();
    QVERIFY(w.Panel4->isHidden());
    QCOMPARE(stageRows(QStringLiteral("codSituacao = 2")).value(0).section(u'|', 9),
             QStringLiteral("2.4|2.35"));
    // Saving must leave the cursor on the passage that was weighed, and the grid's second row must
    // show the new figures.
    QCOMPARE(w.qrySituacao->FieldByName(QStringLiteral("codSituacao")).AsInteger(), 2);
    QCOMPARE(gridRows(w.DBGrid2).value(1).section(u'|', 6, 7), QStringLiteral("2,400|2,350"));
}

void TestConsultaOS::pesosRecusadosNaoGravamNada()
{
    StatusWindow s;
    TfrmConsultaOS &w = s.w;
    QVERIFY(w.qrySituacao->Locate(QStringLiteral("codSituacao"), 2));
    Q_EMIT w.DBGrid2->rowDoubleClicked();
    type(w.DBEdit1, QStringLiteral("2,4"));
    type(w.DBEdit2, QStringLiteral("2,35"));
    // Another workstation weighed the way out meanwhile: neither weight is written.
    tests::exec(QStringLiteral("update situacao set pesoSaida = 2.2 where codSituacao = 2"));
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().size(), 1);
    QCOMPARE(stageRows(QStringLiteral("codSituacao = 2")).value(0).section(u'|', 9),
             QStringLiteral("2.5|2.2"));
    QVERIFY(!w.Panel4->isHidden());
    QCOMPARE(w.tblSituacao->State(), platform::DatasetState::Edit);
}

void TestConsultaOS::apagarProducao()
{
    StatusWindow s;
    TfrmConsultaOS &w = s.w;
    tests::exec(QStringLiteral("insert into situacao (numped, codItem, reparticao, status) "
                               "values (200, 2, 'SOLDA', 'INICIADO')"));
    QVERIFY(w.qryLista->Locate(QStringLiteral("coditem"), 2));
    tests::dialogs().answer(Button::Yes);
    w.ApagarItem1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{"Apagar a produção desse item?"});
    QCOMPARE(stageRows(QStringLiteral("codItem = 2")), QStringList());
    QCOMPARE(stageRows().size(), 3);
    QCOMPARE(w.qryLista->FieldByName(QStringLiteral("coditem")).AsInteger(), 2);

    tests::dialogs().answer(Button::No);
    w.ApagarOS1->trigger();
    QCOMPARE(stageRows().size(), 3);
    tests::dialogs().answer(Button::Yes);
    w.ApagarOS1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{"Apagar a produção dessa \"OS\"?", "Apagar a produção dessa \"OS\"?"}));
    // Another order's production stays.
    QCOMPARE(stageRows().size(), 1);
    // Field 0 is codItem, and 4 is the line of order 201.
    QCOMPARE(stageRows().value(0).section(u'|', 0, 0), QStringLiteral("4"));
}

void TestConsultaOS::reiniciarProducao()
{
    StatusWindow s;
    TfrmConsultaOS &w = s.w;
    QCOMPARE(w.ReiniciarProducao1->text(), QStringLiteral("REINICIAR PRODUÇÃO"));
    QCOMPARE(w.ApagarOS1->text(), QStringLiteral("APAGAR PRODUÇÃO DA \"OS\""));
    const QStringList shownBefore = gridRows(w.DBGrid2);
    tests::dialogs().answer(Button::Yes);
    w.ReiniciarProducao1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{"Reiniciar produção?"});
    QCOMPARE(stageRows(QStringLiteral("numped = 200")),
             (QStringList{"1|RECEBIMENTO|INICIADO|-|-|2026-03-16 10:30:00|-|-|-|2.5|-",
                          "2|RECEBIMENTO|INICIADO|-|-|2026-03-16 10:30:00|-|-|-|1|-",
                          "3|RECEBIMENTO|INICIADO|-|-|2026-03-16 10:30:00|-|-|-|0|-"}));
    QCOMPARE(
        tests::scalar(QStringLiteral(
                          "select concat_ws('|', count(*), min(codReparticao), max(codReparticao), "
                          "min(codUsuario), min(usuario), min(codcli)) from situacao "
                          "where numped = 200"))
            .toString(),
        QStringLiteral("3|1|1|4|JOAO|10"));
    QCOMPARE(stageRows(QStringLiteral("numped = 201")).size(), 1);
    // The passages shown stay until another line is chosen.
    QCOMPARE(gridRows(w.DBGrid2), shownBefore);
    w.qryLista->Next();
    w.qryLista->Prior();
    QCOMPARE(gridRows(w.DBGrid2).size(), 1);
}

void TestConsultaOS::condicoesDaProposta()
{
    {
        // The inner block destroys the first window before the table is read. Escape both closes
        // the window and posts the row, and the text typed in small letters is stored in capitals.
        TfrmCondicaoPagamento w;
        w.prepare(ChosenOrder{200, 10});
        QCOMPARE(w.windowTitle(), QStringLiteral("Condições da Propósta"));
        QCOMPARE(w.DBEdit1->text(), QStringLiteral("10 DIAS"));
        type(w.DBEdit1, QStringLiteral("15 dias uteis"));
        type(w.DBEdit2, QStringLiteral("30/60"));
        w.show();
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }
    QCOMPARE(tests::scalar(QStringLiteral(
                               "select concat_ws('|', PrazoEntrega, CondicaoPagamento) from pedido "
                               "where numped = 200"))
                 .toString(),
             QStringLiteral("15 DIAS UTEIS|30/60"));
    // Closed without typing: the row is posted as it was.
    TfrmCondicaoPagamento w;
    // PrazoEntrega is null for order 201 and must still be null after the post, not an empty text;
    // ifnull would show an empty text as nothing instead of '-'.
    w.prepare(ChosenOrder{201, 11});
    w.btnSair->click();
    QCOMPARE(
        tests::scalar(
            QStringLiteral("select concat_ws('|', numped, ifnull(PrazoEntrega, '-')) from pedido "
                           "where numped = 201"))
            .toString(),
        QStringLiteral("201|-"));
}

// The closing and the restart with their commit refused once by the
// server: run again whole, unseen, written once.
void TestConsultaOS::commitRecusadoGravaUmaVez_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("stages"); // of order 200
    QTest::newRow("encerrar")
        << "encerrar" << "Deseja FINALIZAR?"
        << QStringList{"1|RECEBIMENTO|FINALIZADO|ANA|2|2026-03-09 08:00:00|2026-03-10 09:00:00|1|25:00:00|2.5|2.5",
                       "1|BANHO|FINALIZADO|JOAO|4|2026-03-14 08:00:00|2026-03-16 10:30:00|1|50:30:00|2.5|-"};
    QTest::newRow("reiniciar") << "reiniciar" << "Reiniciar produção?"
                               << QStringList{"1|RECEBIMENTO|INICIADO|-|-|2026-03-16 10:30:00|-|-|-|2.5|-",
                                              "2|RECEBIMENTO|INICIADO|-|-|2026-03-16 10:30:00|-|-|-|1|-",
                                              "3|RECEBIMENTO|INICIADO|-|-|2026-03-16 10:30:00|-|-|-|0|-"};
}

void TestConsultaOS::commitRecusadoGravaUmaVez()
{
    QFETCH(QString, action);
    QFETCH(QString, question);
    QFETCH(QStringList, stages);
    StatusWindow s;
    TfrmConsultaOS &w = s.w;
    // Closing acts on this passage, while restarting takes the whole order whatever the cursor is
    // on.
    QVERIFY(w.qrySituacao->Locate(QStringLiteral("codSituacao"), 2));
    tests::dialogs().answer(Button::Yes);
    {
        // The guard refuses one commit while it is in scope. A single recorded question shows that
        // the second run does not ask the user again, and the exact list of rows would reveal
        // anything written twice.
        const tests::RefusedCommits refused(1);
        (action == u"encerrar" ? w.Encerrar1 : w.ReiniciarProducao1)->trigger();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{question});
    QCOMPARE(stageRows(QStringLiteral("numped = 200")), stages);
}

// The moc include after it is needed because the Q_OBJECT class is declared in a .cpp file.
TARVELO_TEST_MAIN(TestConsultaOS)
#include "tst_consultaos.moc"
