/*
 * Tests the closing of a cash day, and what the cash desk window lists and prints before it,
 * against tables seeded anew for each test. The set-up writes the registers and the logged-in
 * user; a test then adds titles, either one ordinary day or a set of edge cases, and closes the
 * day through the window's button or by calling the closing directly. The dialog answers are
 * queued before the click that opens the dialogs. Outcomes are read back from the tables as text,
 * one string per title or row, and compared whole, so an unwanted change shows as well as a
 * missing one. The expected texts need today to be 16/03/2026 at 10:30:00.
 */
#include "tests/finance/cashfixture.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/cashdesk/cashday.h"
#include "finance/cashdesk/tfrmfaturamento.h"
#include "platform/data/datasetmodel.h"

#include "core/finance/holderlog.h"
#include "platform/connection.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;
using platform::Button;
using platform::Money;

namespace {

// Today is 16/03/2026. Species 1 DINHEIRO (D), 2 CHEQUE (CH), 3 CARTAO (CC);
// customers 10 ANA and 11 BRUNO; the sales account is 40.
void seedCashDay()
{
    // The log and both cash movement tables are emptied too, since tests count their rows or read
    // a single value from them without a filter.
    tests::truncate({u"contasreceber"_s, u"cadcliente"_s, u"cadmoeda"_s, u"cadfunc"_s, u"portador"_s,
                     u"CadSangria"_s, u"CadAbastecimento"_s});
    // The starting point is that cheques stay unsettled at the closing; tests that need the other
    // setting overwrite it after this.
    tests::exec(u"update cadparametos set contavendamerc = 40, BaixaCHEncerramento = 'N'"_s);
    // The closing goes by the letters in tipo, not by the species name: D is settled as cash, CH
    // is given a cheque state, and CC gets neither.
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo) values (1, 'DINHEIRO', 'D'), "
                "(2, 'CHEQUE', 'CH'), (3, 'CARTAO', 'CC')"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente) values (10, 'ANA'), (11, 'BRUNO')"_s);
    // The first name is longer than the column of the printed report, which shows it cut; the
    // report test depends on that.
    tests::exec(u"insert into cadfunc (codfunc, nome) values (3, 'CARLOS PEREIRA DA SILVA'), (4, 'DORA')"_s);
    // 9 is the account a seeded title starts with and 40 the sales account, so a title moved by
    // the closing can be told from one left alone.
    tests::registered(tests::Register::Account, {9, 40});
    tests::registered(tests::Register::CashBox, {2});
}

// A row of contasreceber for the tests, filled by position: the order of the fields is part of
// every initializer below, and a new field belongs at the end with a default. The defaults
// describe an adjusted, unsettled title of an order, in a day not yet closed.
struct Title
{
    int codrec;
    int numped;
    int codcli;
    // A QVariant rather than an int, so that a title can be written with no species at all.
    QVariant moeda;
    double vlliq;
    const char *parcela;
    // The dates are ISO text, and a null pointer is stored as NULL. That is how a title without a
    // due date, billing or settlement is written.
    const char *vencimento;
    const char *faturamento;
    const char *quitacao = nullptr;
    const char *acertado = "S";
    const char *avulso = "N";
    const char *encerrado = nullptr;
    int codconta = 9;
    // Only the pointer is kept, so text built at run time must outlive the call that writes the
    // title.
    const char *statusCh = nullptr;
};

// Writes one title. The values are bound in the order of the column list, so a column added to one
// must be added at the same place in the other.
void title(const Title &t)
{
    // Turns a null pointer into an invalid QVariant, which is bound as NULL. The cheque state goes
    // through it as well, since it is nullable text just like the dates.
    const auto date = [](const char *d) { return d ? QVariant(QString::fromLatin1(d)) : QVariant(); };
    // A species not registered (77) was deleted since its title was written.
    tests::writtenBeforeGone({{tests::Register::Species, t.moeda}}, [&] {
        tests::exec(u"insert into contasreceber (codrec, numped, codcli, moeda, vlliq, parcela, dtvencimento, "
                    "dtfaturamento, dtquitacao, acertado, avulso, cxencerrado, codconta, StatusCH) "
                    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {t.codrec, t.numped, t.codcli, t.moeda, t.vlliq, QString::fromLatin1(t.parcela),
                     date(t.vencimento), date(t.faturamento), date(t.quitacao), QString::fromLatin1(t.acertado),
                     QString::fromLatin1(t.avulso), date(t.encerrado), t.codconta, date(t.statusCh)});
    });
}

// A day of the cash desk: cash, a cheque due today and one due next month, a
// card, an older title received today, a hand-typed title, a pending title, a
// title of an earlier closed day and an unsettled cash title of an earlier day.
void seedDay()
{
    // Titles 1 to 5 are the ones the day's list shows: 40 + 60 + 70 + 30 + 25 = 225. Title 6 adds
    // its 15 to the cash sum alone, 7 is left out as not adjusted, and 8 and 9 already carry a
    // closing date. Title 9 is still unsettled, so the next closing has to settle it without
    // changing that date.
    for (const Title &t : {
             Title{1, 500, 10, 1, 40, "1", "2026-03-16", "2026-03-16"},
             Title{2, 500, 10, 2, 60, "2", "2026-03-16", "2026-03-16"},
             Title{3, 501, 11, 2, 70, "1", "2026-04-16", "2026-03-16"},
             Title{4, 501, 11, 3, 30, "2", "2026-04-16", "2026-03-16"},
             Title{5, 400, 11, 1, 25, "1", "2026-03-01", "2026-02-01", "2026-03-16"},
             Title{6, 0, 10, 1, 15, "1", "2026-03-16", "2026-03-16", nullptr, "S", "S"},
             Title{7, 502, 10, 0, 90, "0", nullptr, "2026-03-16", nullptr, "N"},
             Title{8, 300, 10, 1, 11, "1", "2026-03-10", "2026-03-10", "2026-03-10", "S", "N", "2026-03-10"},
             Title{9, 200, 11, 1, 12, "1", "2026-03-02", "2026-03-02", nullptr, "S", "N", "2026-03-02"},
         })
        title(t);
    // One withdrawal is open and one belongs to a closed day. The 99 must appear in no total or
    // printout, and its closing date must survive the next closing.
    tests::exec(u"insert into CadSangria (CodUsuario, Usuario, DtSangria, HrSangria, CodFuncDest, Historico, "
                "Valor, DtEncerramentoCaixa) values "
                "(7, 'MARIA', '2026-03-16', '11:15:00', 3, 'PAGAMENTO DO GAS', 20, null), "
                "(7, 'MARIA', '2026-03-10', '09:00:00', 3, 'FECHADA', 99, '2026-03-10')"_s);
    tests::exec(u"insert into CadAbastecimento (Usuario, DtAbastecimento, HrAbastecimento, CodFuncOrigem, "
                "Historico, Valor, DtEncerramentoCaixa) values "
                "('MARIA', '2026-03-16', '08:00:00', 4, 'TROCO INICIAL', 50, null)"_s);
}

// Each title as key/statusCH/codconta/quitação/encerrado.
QStringList titles()
{
    // concat_ws skips nulls, so without the ifnull marks a missing state or date would shift the
    // later fields to the left. A cheque due today reads 2/CA/40/-/2026-03-16 once closed but not
    // settled.
    return tests::scalar(u"select group_concat(concat_ws('/', codrec, ifnull(StatusCH, '-'), codconta, "
                         "ifnull(dtquitacao, '-'), ifnull(cxencerrado, '-')) order by codrec separator ' ') "
                         "from contasreceber"_s)
        .toString()
        .split(u' ');
}

// Titles of every kind a closing meets, with the columns it reads and
// writes: of the day and of closed days, of each species kind, of an unknown
// species and of none, adjusted or not, settled or not, with a cheque state
// or without.
void seedEveryKind()
{
    // Each title differs in what one write of the closing tests. Title 2 has no billing date and
    // stays unsettled; 3 keeps its older settlement date; 5 and 7 carry states that must not be
    // replaced; 6 is a cheque billed yesterday. Title 11 is not adjusted, so it gets no closing
    // date, yet as billed cash it is settled. Titles 12 and 13 are from closed days but can still
    // be settled.
    for (const Title &t : {
             Title{1, 501, 10, 1, 10, "1", "2026-03-16", "2026-03-16"},
             Title{2, 502, 10, 1, 10, "1", "2026-03-16", nullptr},
             Title{3, 503, 10, 1, 10, "1", "2026-03-10", "2026-03-01", "2026-03-10"},
             Title{4, 504, 10, 2, 10, "1", "2026-03-16", "2026-03-16"},
             Title{5, 505, 10, 2, 10, "1", "2026-04-16", "2026-03-16", nullptr, "S", "N", nullptr, 9, "CD"},
             Title{6, 506, 10, 2, 10, "1", "2026-03-15", "2026-03-15"},
             Title{7, 507, 10, 3, 10, "1", "2026-04-16", "2026-03-16", nullptr, "S", "N", nullptr, 9, "XX"},
             Title{8, 508, 10, 77, 10, "1", "2026-03-16", "2026-03-16"},
             Title{9, 509, 10, QVariant(), 10, "1", "2026-03-16", "2026-03-16"},
             Title{10, 510, 10, QVariant(), 10, "0", nullptr, "2026-03-16", nullptr, "N"},
             Title{11, 511, 10, 1, 10, "1", "2026-03-16", "2026-03-16", nullptr, "N"},
             Title{12, 512, 10, 1, 10, "1", "2026-03-02", "2026-03-02", nullptr, "S", "N", "2026-03-02"},
             Title{13, 513, 10, 2, 10, "1", "2026-03-10", "2026-03-16", nullptr, "S", "N", "2026-03-10", 9, "CD"},
             Title{14, 514, 10, 1, 10, "1", "2026-03-16", "2026-03-16", nullptr, "S", "S"},
         })
        title(t);
}

// Every column of every row of the tables, in key order.
QStringList everyRow(const QStringList &tables)
{
    // The table name leads each row, so equal rows of two tables stay distinct and a failed
    // comparison tells where the difference is.
    QStringList all;
    for (const QString &table : tables) {
        QSqlQuery q(tests::TestDatabase::connection().database_());
        // The fixed order by the first column makes two snapshots comparable position by position.
        q.exec(u"select * from "_s + table + u" order by 1"_s);
        while (q.next()) {
            QStringList row{table};
            // Nulls are written as a dash so that a column changed from null to an empty text, or
            // back, counts as a difference.
            for (int i = 0; i < q.record().count(); ++i)
                row << (q.isNull(i) ? u"-"_s : q.value(i).toString());
            all << row.join(u'/');
        }
    }
    return all;
}

// Closes the day as a clerk does. Both answers are queued first, in the order the dialogs come:
// Yes to the question whether to close, Ok to the message that it was done.
void closeDay(TfrmFaturamento &w)
{
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnEncerrar->click();
}

} // namespace

// Qt Test runs init and cleanup around each test function and around each row of its data, so a
// case never starts from the titles of another. A slot ending in _data supplies the rows of the
// function with the same name.
class TestCaixaDia : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void valoresRecebidos();
    void encerramento_data();
    void encerramento();
    void encerramentoSemTitulos();
    void falhaNoEncerramentoNaoGravaNada();
    void encerramentoDeCadaTipo_data();
    void encerramentoDeCadaTipo();
    void chequeMovidoNoDia_data();
    void chequeMovidoNoDia();
    void usuarioSemFuncionario_data();
    void usuarioSemFuncionario();
    void relatorioDeConferencia();
    void totalGeral_data();
    void totalGeral();
};

// Prepares the registers and logs in user 7 with employee 3 and cash box 2. The seeding comes
// after the base set-up, and the titles are left to each test.
void TestCaixaDia::init()
{
    tests::TestCase::init();
    seedCashDay();
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    // Must be one of the seeded employees: the holder log written at the closing carries this
    // code, and a common user without one is refused.
    CurrentEmployeeCode = u"3"_s;
    CurrentCashAccount = u"2"_s;
}

// The check of the title totals reads what the test left behind, so it comes before the log-in and
// the base state are cleared.
void TestCaixaDia::cleanup()
{
    QCOMPARE(tests::titleTotalsDifference(), QString());
    ClearLoginContext();
    tests::TestCase::cleanup();
}

// The tab holds every open title of the day, one by one and per species; the
// hand-typed title counts in the species sums only.
void TestCaixaDia::valoresRecebidos()
{
    // The titles go in before the window is made, so that it has them when its lists are first
    // read.
    seedDay();
    TfrmFaturamento w;
    w.show();
    w.PageControl1->setCurrentIndex(2);
    QCOMPARE(gridTitles(w.DBGrid4), (QStringList{u"Pedido"_s, u"Cliente"_s, u"Moeda"_s, u"Total"_s, u"Parc"_s,
                                                 u"Venc."_s}));
    // Ordered by species name and then by order number, which mixes the two orders of the day. The
    // colour checks below address rows by position and depend on this order.
    QCOMPARE(gridRows(w.DBGrid4), (QStringList{u"501|BRUNO|CARTAO|30,00|2|16/04/2026"_s,
                                               u"500|ANA|CHEQUE|60,00|2|16/03/2026"_s,
                                               u"501|BRUNO|CHEQUE|70,00|1|16/04/2026"_s,
                                               u"400|BRUNO|DINHEIRO|25,00|1|01/03/2026"_s,
                                               u"500|ANA|DINHEIRO|40,00|1|16/03/2026"_s}));
    // Cash is 40 + 25 + 15 = 80, the last being the hand-typed title. These sums therefore add up
    // to 240, while the total below says 225.
    QCOMPARE(gridRows(w.DBGrid3),
             (QStringList{u"CARTAO|30,00"_s, u"CHEQUE|130,00"_s, u"DINHEIRO|80,00"_s}));
    QCOMPARE(w.lblTotalFaturamento->text(), u"R$ 225,00"_s);

    // The older title received today is written in blue, the others in the grid's colour.
    const auto ink = [&](int row) {
        // Asks the model for the foreground colour the grid would paint with, so nothing has to be
        // drawn.
        return w.DBGrid4->model()->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color();
    };
    // Row 3 is order 400, billed in February and settled today; row 4 is order 500, billed today.
    QCOMPARE(ink(3), QColor(Qt::blue));
    QVERIFY(ink(4) != QColor(Qt::blue));
    // Striped per species: first row white on grey, second black on white.
    QCOMPARE(w.DBGrid3->model()->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
             QColor(Qt::white));
    QCOMPARE(w.DBGrid3->model()->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
             QColor(Qt::black));

    // Another cash desk writes a title: "Atualizar" shows it.
    title({10, 503, 10, 1, 5, "1", "2026-03-16", "2026-03-16"});
    // The new title is of 5,00, so the total goes from 225,00 to 230,00 only if the lists are read
    // again.
    w.btnAtualizar->click();
    QCOMPARE(w.lblTotalFaturamento->text(), u"R$ 230,00"_s);
}

// Each expected string has the fields of titles(): key, cheque state, account, settlement and
// closing date.
void TestCaixaDia::encerramento_data()
{
    QTest::addColumn<QString>("baixaCheque");
    QTest::addColumn<QStringList>("expected");
    // Cheques due today become CA, later CP; every title of the day takes
    // the sales account and today's closing; cash titles are settled, the
    // earlier day's too; titles of a closed day stay as they were.
    QTest::newRow("cheques ficam abertos")
        << u"N"_s
        << QStringList{u"1/-/40/2026-03-16/2026-03-16"_s, u"2/CA/40/-/2026-03-16"_s,
                       u"3/CP/40/-/2026-03-16"_s,         u"4/-/40/-/2026-03-16"_s,
                       u"5/-/40/2026-03-16/2026-03-16"_s, u"6/-/40/2026-03-16/2026-03-16"_s,
                       u"7/-/9/-/-"_s,                    u"8/-/9/2026-03-10/2026-03-10"_s,
                       u"9/-/9/2026-03-16/2026-03-02"_s};
    // Differs from the case above in titles 2 and 3 alone, which are now settled. Title 3 is due
    // only in April: what counts is that the cheque was billed today, not when it falls due. The
    // card, title 4, stays unsettled in both cases.
    QTest::newRow("cheques de hoje baixados")
        << u"S"_s
        << QStringList{u"1/-/40/2026-03-16/2026-03-16"_s, u"2/CA/40/2026-03-16/2026-03-16"_s,
                       u"3/CP/40/2026-03-16/2026-03-16"_s, u"4/-/40/-/2026-03-16"_s,
                       u"5/-/40/2026-03-16/2026-03-16"_s, u"6/-/40/2026-03-16/2026-03-16"_s,
                       u"7/-/9/-/-"_s,                    u"8/-/9/2026-03-10/2026-03-10"_s,
                       u"9/-/9/2026-03-16/2026-03-02"_s};
}

void TestCaixaDia::encerramento()
{
    QFETCH(QString, baixaCheque);
    QFETCH(QStringList, expected);
    // Overrides the setting written by init, and has to come before the closing.
    tests::exec(u"update cadparametos set BaixaCHEncerramento = ?"_s, {baixaCheque});
    seedDay();
    TfrmFaturamento w;
    w.show();
    closeDay(w);
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Tem certeza de que quer fechar o caixa?"_s, u"Caixa fechado com sucesso."_s}));
    // Title 9 shows that settling and closing are separate: it gets today's settlement but keeps
    // account 9 and its closing date of 02/03. Title 7, not adjusted, keeps all its values.
    QCOMPARE(titles(), expected);
    // One holder row per title of the analytic list, by the user's employee.
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', CodRec, CodFunc, CodUsuario, Usuario) "
                           "order by CodRec) from portador"_s)
                 .toString(),
             u"1/3/7/MARIA,2/3/7/MARIA,3/3/7/MARIA,4/3/7/MARIA,5/3/7/MARIA"_s);
    QCOMPARE(tests::scalar(u"select min(Historico) from portador"_s).toString(),
             u"Fechamento de caixa dia 16/03/2026 às 10:30:00 por MARIA"_s);
    // No adjusted title is left out of a closed day.
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber where acertado = 'S' and cxencerrado is null"_s)
                 .toInt(),
             0);
    // The open withdrawal takes today's date and the one closed on 10/03 keeps its own. The ifnull
    // matters because group_concat drops nulls, which would hide a withdrawal left open.
    QCOMPARE(tests::scalar(u"select group_concat(ifnull(DtEncerramentoCaixa, '-') order by CodSangria) "
                           "from CadSangria"_s)
                 .toString(),
             u"2026-03-16,2026-03-10"_s);
    QCOMPARE(tests::scalar(u"select DtEncerramentoCaixa from CadAbastecimento"_s).toString(), u"2026-03-16"_s);
    // The tab is empty for the next day.
    QVERIFY(gridRows(w.DBGrid4).isEmpty());
    // The total has to fall to zero without a click on "Atualizar": the window reads its lists
    // again after closing.
    QCOMPARE(w.lblTotalFaturamento->text(), u"R$ 0,00"_s);
}

// With nothing in the day, the withdrawals are still closed and an earlier
// day's cash title still settled; nobody is logged.
void TestCaixaDia::encerramentoSemTitulos()
{
    // Unsettled cash with a closing date already set, so it is not part of the day's list but is
    // still due for settlement.
    title({9, 200, 11, 1, 12, "1", "2026-03-02", "2026-03-02", nullptr, "S", "N", "2026-03-02"});
    tests::exec(u"insert into CadSangria (Valor) values (20)"_s);
    // The window is never shown here; the click on its button works all the same.
    TfrmFaturamento w;
    closeDay(w);
    QCOMPARE(tests::scalar(u"select count(*) from portador"_s).toInt(), 0);
    QCOMPARE(titles(), QStringList{u"9/-/9/2026-03-16/2026-03-02"_s});
    QCOMPARE(tests::scalar(u"select DtEncerramentoCaixa from CadSangria"_s).toString(), u"2026-03-16"_s);
}

// A failure in the closing's settlement of earlier days' cash titles, after
// the holder log, the stamp and the withdrawals were written: the closing is
// one transaction, so nothing of it stays.
void TestCaixaDia::falhaNoEncerramentoNaoGravaNada()
{
    seedDay();
    // Raises an error when an update fills the settlement date and leaves the closing date as it
    // was, which is what happens to title 9. The comparison is <=> because it also holds between
    // two nulls, where a plain equals sign would give null and the trigger would not fire.
    tests::exec(u"create trigger falha_na_baixa before update on contasreceber for each row "
                "begin if old.dtquitacao is null and new.dtquitacao is not null "
                "and new.cxencerrado <=> old.cxencerrado then "
                "signal sqlstate '45000' set message_text = 'falha'; end if; end"_s);
    // Drops the trigger on any way out, a failed check included. Left in place, it would make
    // later tests fail as soon as they settle a title.
    auto drop = qScopeGuard([] { tests::exec(u"drop trigger if exists falha_na_baixa"_s); });
    const QStringList tables{u"contasreceber"_s, u"CadSangria"_s, u"CadAbastecimento"_s, u"portador"_s};
    // Holds the log as well, so a holder row that outlived the failure would be found.
    const QStringList before = everyRow(tables);
    const std::optional<finance::HolderLog> log = finance::HolderLog::open(nullptr);
    QVERIFY(log);
    // Calls the closing itself rather than the button, so that the exception arrives here instead
    // of in the window's click handler.
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, finance::cashdesk::closeCashDay(*log));
    QCOMPARE(everyRow(tables), before);
}

// The setting decides whether the last statement of the reference run below takes part.
void TestCaixaDia::encerramentoDeCadaTipo_data()
{
    QTest::addColumn<QString>("baixaCheque");
    QTest::addColumn<QVariant>("conta");
    QTest::newRow("cheques ficam abertos") << u"N"_s << QVariant(40);
    QTest::newRow("cheques de hoje baixados") << u"S"_s << QVariant(40);
}

// The closing leaves every title as its writes did one statement each: the
// cheque states, the closing date and account, the cash titles settled and,
// with the parameter, the cheques billed today.
void TestCaixaDia::encerramentoDeCadaTipo()
{
    // Runs the same seed twice: first through plain statements that spell out the rules, then
    // through the real closing, and compares the rows. A rule changed in the closing must be
    // changed in these statements too.
    QFETCH(QString, baixaCheque);
    QFETCH(QVariant, conta);
    tests::exec(u"update cadparametos set BaixaCHEncerramento = ?, contavendamerc = ?"_s, {baixaCheque, conta});
    // The holder log is left out because the statements below do not write it; the number of
    // titles logged is checked through the closing's result.
    const QStringList tables{u"contasreceber"_s, u"CadSangria"_s, u"CadAbastecimento"_s};
    // Empties and refills the tables so that both runs start from equal rows. The keys of the
    // withdrawals and replenishments are not given here, yet they are compared, so they too must
    // come out the same both times.
    const auto seed = [] {
        tests::truncate({u"contasreceber"_s, u"CadSangria"_s, u"CadAbastecimento"_s});
        seedEveryKind();
        tests::exec(u"insert into CadSangria (Valor, DtEncerramentoCaixa) values (20, null), (30, '2026-03-10')"_s);
        tests::exec(u"insert into CadAbastecimento (Valor) values (50)"_s);
    };

    seed();
    const QString hoje = u"2026-03-16"_s;
    // Has to run before the closing date is stamped, because it finds its cheques by that date
    // still being null. Due later than today gives CP, due today or earlier CA: titles 4 and 6
    // become CA. Title 5 keeps CD, since only an empty state, CP or CA may be replaced.
    tests::exec(u"update contasreceber set StatusCH = if(dtvencimento > ?, 'CP', 'CA') "
                "where acertado = 'S' and cxencerrado is null and ifnull(StatusCH, '') in ('', 'CP', 'CA') "
                "and moeda in (select codmoeda from cadmoeda where tipo = 'CH')"_s,
                {hoje});
    // Looks at neither species nor settlement, so titles 8 and 9, of a deleted species and of
    // none, are stamped too. Titles 10 and 11 are not adjusted and stay out.
    tests::exec(u"update contasreceber set cxencerrado = ?, codconta = ? "
                "where acertado = 'S' and cxencerrado is null"_s,
                {hoje, conta});
    tests::exec(u"update CadSangria set DtEncerramentoCaixa = ? where DtEncerramentoCaixa is null"_s, {hoje});
    tests::exec(u"update CadAbastecimento set DtEncerramentoCaixa = ? where DtEncerramentoCaixa is null"_s, {hoje});
    // Tests neither acertado nor the closing date, so titles 11 and 12 are settled along with the
    // day's cash. Title 2 is skipped for want of a billing date, and 8 and 9 because the join
    // finds no species for them.
    tests::exec(u"update contasreceber join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda "
                "set contasreceber.dtquitacao = ? "
                "where contasreceber.dtquitacao is null and contasreceber.dtfaturamento is not null "
                "and cadmoeda.tipo = 'D'"_s,
                {hoje});
    // Settles titles 4, 5 and 13, the cheques billed on 16/03, whatever their state and even with
    // the closing date of 13 already set. Title 6, billed on 15/03, stays open.
    if (baixaCheque == u"S")
        tests::exec(u"update contasreceber join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda "
                    "set contasreceber.dtquitacao = ? "
                    "where contasreceber.dtquitacao is null and contasreceber.dtfaturamento = ? "
                    "and cadmoeda.tipo = 'CH'"_s,
                    {hoje, hoje});
    const QStringList oneByOne = everyRow(tables);

    // Starts over from the untouched rows; otherwise the closing would find the day already closed
    // by the statements above.
    seed();
    const std::optional<finance::HolderLog> log = finance::HolderLog::open(nullptr);
    QVERIFY(log);
    // The titles of the analytic list: the open ones of a registered species
    // but the hand-typed one, adjusted or not.
    QCOMPARE(finance::cashdesk::closeCashDay(*log), 8);
    // Compares all columns, so a write to a column the statements do not touch would fail here as
    // well.
    QCOMPARE(everyRow(tables), oneByOne);
}

// None of these states is CP or CA, the two a closing may assign, so a cheque classified anew
// would be noticed.
void TestCaixaDia::chequeMovidoNoDia_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("custodia") << u"CC"_s;
    QTest::newRow("deposito") << u"CDP"_s;
    QTest::newRow("pagamento a fornecedor") << u"PF"_s;
    QTest::newRow("devolvido ao cliente") << u"CDC"_s;
}

// A cheque of the day moved before the closing (into custody, a deposit, to
// a supplier, back to the customer) keeps that state: the closing classifies
// only cheques not yet classified, as the one received beside it.
void TestCaixaDia::chequeMovidoNoDia()
{
    QFETCH(QString, state);
    // The cheque beside it has no state and is due in April, so it must come out as CP. This
    // proves that the closing did classify cheques in the same run.
    title({2, 500, 10, 2, 60, "1", "2026-04-16", "2026-03-16"});
    // Due today, so it would turn into CA if its state were not respected.
    Title moved{3, 500, 10, 2, 70, "2", "2026-03-16", "2026-03-16"};
    // The title keeps only a pointer to this text. Taking it from a temporary would leave the
    // pointer dangling before the row is written.
    const QByteArray stateText = state.toLatin1();
    moved.statusCh = stateText.constData();
    title(moved);
    const std::optional<finance::HolderLog> log = finance::HolderLog::open(nullptr);
    QVERIFY(log);
    finance::cashdesk::closeCashDay(*log);
    // The state is all that is spared: the moved cheque still takes account 40 and today's closing
    // date, and like the other it stays unsettled.
    QCOMPARE(titles(), (QStringList{u"2/CP/40/-/2026-03-16"_s, u"3/"_s + state + u"/40/-/2026-03-16"_s}));
}

// An employee code of 0 stands for none. It stops user 7 but not user 1, and the last row shows
// that user 7 passes once an employee is given.
void TestCaixaDia::usuarioSemFuncionario_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<bool>("closes");
    QTest::newRow("usuário comum sem funcionário") << u"7"_s << u"0"_s << false;
    QTest::newRow("administrador sem funcionário") << u"1"_s << u"0"_s << true;
    QTest::newRow("usuário com funcionário") << u"7"_s << u"3"_s << true;
}

void TestCaixaDia::usuarioSemFuncionario()
{
    QFETCH(QString, user);
    QFETCH(QString, employee);
    QFETCH(bool, closes);
    // Replaces the log-in made by init, before the window exists, so that window and closing both
    // see this user.
    CurrentUserCode = user;
    CurrentEmployeeCode = employee;
    seedDay();
    // Taken after the seeding, as the state a refused closing must leave unchanged.
    const QStringList before = titles();
    TfrmFaturamento w;
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnEncerrar->click();
    const QStringList texts = tests::dialogs().takeTexts();
    // The last message tells the two outcomes apart: the refusal names the missing employee code,
    // while a closing that went through ends with another text.
    QCOMPARE(texts.last().startsWith(u"No cadastro deste usuário falta colocar o código do funcionário"_s),
             !closes);
    // After a refusal the button must stay disabled; after a closing it can be used again.
    QCOMPARE(w.btnEncerrar->isEnabled(), closes);
    QCOMPARE(titles() == before, !closes);
    // Five rows for titles 1 to 5, also for the administrator, whose closing is logged although
    // the employee code is 0.
    QCOMPARE(tests::scalar(u"select count(*) from portador"_s).toInt(), closes ? 5 : 0);
    // The seed has a single open withdrawal, so one left means that nothing was closed.
    QCOMPARE(tests::scalar(u"select count(*) from CadSangria where DtEncerramentoCaixa is null"_s).toInt(),
             closes ? 0 : 1);
}

// The printout of the day: titles, the sums per species, the open
// withdrawals and replenishments and the totals.
void TestCaixaDia::relatorioDeConferencia()
{
    seedDay();
    TfrmFaturamento w;
    tests::dialogs().answer(Button::Yes);
    const QString paper = cashfixture::paperOf([&] { w.SpeedButton2->click(); });
    // The titles come in the order of the window's list. The receiver's name is cut to 22
    // characters, the times lose their seconds, and the closed withdrawal of 99 is absent.
    // Receipts are 225,00 although the species sums include the hand-typed 15,00, and the grand
    // total is 225,00 - 20,00 + 50,00 = 255,00.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"02  1..93+6          8  Relacao de Simples Conferencia do Caixa\n"
        u"03  24..68          33  Emitido em: 16/03/2026 as 10:30:00 por: MARIA\n"
        u"04  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"05  1..4+2          65  Pedido\n"
        u"05  14..17+9        65  Cliente\n"
        u"05  50..51+8        65  Parc\n"
        u"05  55..57+5        65  Moeda\n"
        u"05  80..86          65  Vencimento\n"
        u"05  93..95+5        65  Valor\n"
        u"06  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"07  1..2+1          64  501\n"
        u"07  14..16+5        64  BRUNO\n"
        u"07  50..49+7        64  2\n"
        u"07  55..58+2        64  CARTAO\n"
        u"07  80..86          64  16/04/2026\n"
        u"07  92+8..95+3      64  30,00\n"
        u"08  1..2+1          64  500\n"
        u"08  14..15+1        64  ANA\n"
        u"08  50..49+7        64  2\n"
        u"08  55..58+2        64  CHEQUE\n"
        u"08  80..86          64  16/03/2026\n"
        u"08  92+8..95+3      64  60,00\n"
        u"09  1..2+1          64  501\n"
        u"09  14..16+5        64  BRUNO\n"
        u"09  50..49+7        64  1\n"
        u"09  55..58+2        64  CHEQUE\n"
        u"09  80..86          64  16/04/2026\n"
        u"09  92+8..95+3      64  70,00\n"
        u"10  1..2+1          64  400\n"
        u"10  14..16+5        64  BRUNO\n"
        u"10  50..49+7        64  1\n"
        u"10  55..59+6        64  DINHEIRO\n"
        u"10  80..86          64  01/03/2026\n"
        u"10  92+8..95+3      64  25,00\n"
        u"11  1..2+1          64  500\n"
        u"11  14..15+1        64  ANA\n"
        u"11  50..49+7        64  1\n"
        u"11  55..59+6        64  DINHEIRO\n"
        u"11  80..86          64  16/03/2026\n"
        u"11  92+8..95+3      64  40,00\n"
        u"12  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"13  1..6            33  Resumo\n"
        u"14  1..6            32  CARTAO\n"
        u"14  44..48          32  30,00\n"
        u"15  1..6            32  CHEQUE\n"
        u"15  43..48          32  130,00\n"
        u"16  1..8            32  DINHEIRO\n"
        u"16  44..48          32  80,00\n"
        u"18  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"19  1..9            33  Sangrias:\n"
        u"20  1..2+8          65  Data\n"
        u"20  10..11+8        65  Hora\n"
        u"20  14..19+3        65  Recebedor\n"
        u"20  30..35+3        65  Historico\n"
        u"20  93..95+5        65  Valor\n"
        u"21  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"22  1..7            64  16/03/2026\n"
        u"22  10..12+5        64  11:15\n"
        u"22  14..28+4        64  CARLOS PEREIRA DA SILV\n"
        u"22  30..40+2        64  PAGAMENTO DO GAS\n"
        u"22  92+8..95+3      64  20,00\n"
        u"24  1..6            33  Total:\n"
        u"24  34..38          33  20,00\n"
        u"25  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"27  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"28  1..15           33  Abastecimentos:\n"
        u"29  1..2+8          65  Data\n"
        u"29  10..11+8        65  Hora\n"
        u"29  14..17+2        65  Origem\n"
        u"29  30..35+3        65  Historico\n"
        u"29  93..95+5        65  Valor\n"
        u"30  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"31  1..7            64  16/03/2026\n"
        u"31  10..12+5        64  08:00\n"
        u"31  14..15+8        64  DORA\n"
        u"31  30..38+1        64  TROCO INICIAL\n"
        u"31  92+8..95+3      64  50,00\n"
        u"33  1..6            33  Total:\n"
        u"33  34..38          33  50,00\n"
        u"34  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"36  1..20           33  Total Recebimentos.:\n"
        u"36  33..38          33  225,00\n"
        u"38  1..20           33  Total Sangria......:\n"
        u"38  34..38          33  20,00\n"
        u"40  1..20           33  Total Abastecimento:\n"
        u"40  34..38          33  50,00\n"
        u"42  1..20           33  Total Geral........:\n"
        u"42  33..38          33  255,00\n"));
}

// The total is receipts less withdrawals plus replenishments. The last row goes below zero, 0,10 -
// 0,30 + 0,05 = -0,15, with cents that binary floating point cannot hold exactly.
void TestCaixaDia::totalGeral_data()
{
    QTest::addColumn<QString>("recebimentos");
    QTest::addColumn<QString>("sangrias");
    QTest::addColumn<QString>("abastecimentos");
    QTest::addColumn<QString>("geral");
    QTest::newRow("dia comum") << u"225,00"_s << u"20,00"_s << u"50,00"_s << u"255,00"_s;
    QTest::newRow("sem movimentos") << u"10,10"_s << u"0"_s << u"0"_s << u"10,10"_s;
    QTest::newRow("sangria maior que o recebido") << u"0,10"_s << u"0,30"_s << u"0,05"_s << u"-0,15"_s;
}

void TestCaixaDia::totalGeral()
{
    QFETCH(QString, recebimentos);
    QFETCH(QString, sangrias);
    QFETCH(QString, abastecimentos);
    QFETCH(QString, geral);
    // The order is receipts, withdrawals, replenishments. With the last two swapped the first row
    // would give 195,00 instead of 255,00.
    const finance::cashdesk::CashDayTotals totals{Money::parse(recebimentos), Money::parse(sangrias),
                                                  Money::parse(abastecimentos)};
    QCOMPARE(totals.grandTotal(), Money::parse(geral));
}

TARVELO_TEST_MAIN(TestCaixaDia)
#include "tst_caixadia.moc"
