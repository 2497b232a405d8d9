#include "finance/reports/listlookup.h"
#include "finance/reports/tfrmlivrocaixa.h"
#include "platform/numbers/format.h"
#include "tests/finance/cashfixture.h"
#include "tests/reports/listedrows.h"
#include "tests/support/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>

using namespace platform;
using namespace Qt::StringLiterals;
using namespace cashfixture;

namespace {

QDate march(int day)
{
    return QDate(2026, 3, day);
}

// Before the period (10/03 to 16/03): 200,00 received, 50,00 paid and a cash
// movement out of 100,00: it opens with 50,00. In it 250,00 come in (80,00 +
// 40,00 + 60,00 + 70,00) and 210,00 go out (25,00 + 15,00 + 50,00 + 100,00 +
// 10,00 + 10,00), so it closes with 90,00.
void handWorkedBook()
{
    receivable({.quitacao = march(1), .vlliq = 200, .codcli = 10});
    payable({.pagamento = march(2), .valor = 50, .codfornec = 4, .historico = QStringLiteral("NF 10")});
    movement(march(3), "D", 100, 1, QStringLiteral("SANGRIA"));

    receivable({.quitacao = march(10), .vlliq = 80, .codfunc = 3});
    // A title of an employee's purchase names the employee and a customer: once.
    receivable({.quitacao = march(11), .vlliq = 40, .codcli = 10, .codfunc = 3,
                .historico = QStringLiteral("COMPRA DE FUNCIONARIO")});
    // A management account nobody has: neither listed nor summed.
    receivable({.quitacao = march(11), .vlliq = 1000, .codcli = 10, .codconta = 99});
    payable({.pagamento = march(12), .valor = 25, .codfunc = 3, .historico = QStringLiteral("VALE")});
    payable({.pagamento = march(12), .valor = 15, .codcli = 10, .historico = QStringLiteral("DEVOLUCAO")});
    tests::exec(QStringLiteral("insert into deposito (CodDeposito, NumBanco, Agencia, ContaCorrente, DtReal) "
                               "values (7, 341, '0101', '55-1', ?)"),
                {march(13)});
    tests::exec(QStringLiteral("insert into depositoitens (CodDeposito, CodRec, Valor) values (7, 1, 30), (7, 2, 20)"));
    movement(march(14), "C", 60, 1, QStringLiteral("SUPRIMENTO"));
    movement(march(14), "D", 100, 1, QStringLiteral("TRANSFERENCIA"));
    movement(march(15), "D", 10, 2, QStringLiteral("TARIFA"));
    movement(march(15), "D", 10, 2, QStringLiteral("TARIFA"));
    tests::exec(QStringLiteral("insert into cadchequeproprio (CodBanco, NumCheque, Valor, DtPagamento, "
                               "Favorecido, Historico) values (1, 123, 70, ?, 'POSTO', 'CHEQUE PARA O CAIXA')"),
                {march(15)});
    receivable({.quitacao = march(17), .vlliq = 500, .codcli = 10}); // after the period
}

void search(TfrmLivroCaixa &w, int first, int last)
{
    w.dt1->setDate(march(first));
    w.dt2->setDate(march(last));
    w.btnPesquisar->click();
}

QStringList figures(const TfrmLivroCaixa &w)
{
    return {w.lblEntradas->text(), w.lblSaidas->text(), w.lblSaldoAtual->text(), w.lblSaldoAnterior->text()};
}

} // namespace

class tst_LivroCaixa : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void opensOnTodayWithNothing();
    void handWorkedPeriod();
    void movementOutMovesTheBalances();
    void periodEdges_data();
    void periodEdges();
    void countsWhatItsOwnTransactionWrote();
    void balanceCountsTheListedTitlesOnly_data();
    void balanceCountsTheListedTitlesOnly();
    void keptBalanceFollowsEveryWrite_data();
    void keptBalanceFollowsEveryWrite();
    void bankFilter();
    void filterWithoutBankIsRefused();
    void printedBook();
    void readsALongPeriodAPageAtATime();
};

void tst_LivroCaixa::init()
{
    TestCase::init();
    registers();
}

void tst_LivroCaixa::opensOnTodayWithNothing()
{
    handWorkedBook();
    TfrmLivroCaixa w;
    QCOMPARE(w.dt1->typed(), QStringLiteral("16/03/2026"));
    QCOMPARE(w.dt2->typed(), QStringLiteral("16/03/2026"));
    QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
    // Everything up to the 15th is before today: 50 + 250 - 210.
    QCOMPARE(figures(w), (QStringList{QStringLiteral("0,00"), QStringLiteral("0,00"),
                                      QStringLiteral("90,00"), QStringLiteral("90,00")}));
    QVERIFY(!w.DBLookupComboBox1->isEnabled());
}

void tst_LivroCaixa::handWorkedPeriod()
{
    handWorkedBook();
    TfrmLivroCaixa w;
    search(w, 10, 16);
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{
        QStringLiteral("10/03/2026|3|ANA|VENDAS|80,00|0,00"),
        QStringLiteral("11/03/2026|3|ANA|COMPRA DE FUNCIONARIO|40,00|0,00"),
        QStringLiteral("12/03/2026|3|ANA|VALE|0,00|25,00"),
        QStringLiteral("12/03/2026|10|JOAO|DEVOLUCAO|0,00|15,00"),
        QStringLiteral("13/03/2026|341|ITAU|Depósito feito em Cheque em: ITAU - Agencia: 0101 Conta: 55-1|0,00|50,00"),
        QStringLiteral("14/03/2026|1|CAIXA|SUPRIMENTO|60,00|0,00"),
        QStringLiteral("14/03/2026|1|CAIXA|TRANSFERENCIA|0,00|100,00"),
        QStringLiteral("15/03/2026|2|BANCO ROXO|TARIFA|0,00|10,00"),
        QStringLiteral("15/03/2026|2|BANCO ROXO|TARIFA|0,00|10,00"),
        QStringLiteral("15/03/2026|1|POSTO|CHEQUE PARA O CAIXA|70,00|0,00"),
    }));
    QCOMPARE(figures(w), (QStringList{QStringLiteral("250,00"), QStringLiteral("210,00"),
                                      QStringLiteral("90,00"), QStringLiteral("50,00")}));
}

void tst_LivroCaixa::movementOutMovesTheBalances()
{
    handWorkedBook();
    TfrmLivroCaixa w;
    movement(march(16), "D", 100, 1, QStringLiteral("NO PERIODO"));
    search(w, 10, 16);
    QCOMPARE(figures(w), (QStringList{QStringLiteral("250,00"), QStringLiteral("310,00"),
                                      QStringLiteral("-10,00"), QStringLiteral("50,00")}));
    movement(march(9), "D", 100, 1, QStringLiteral("ANTES"));
    search(w, 10, 16);
    QCOMPARE(figures(w), (QStringList{QStringLiteral("250,00"), QStringLiteral("310,00"),
                                      QStringLiteral("-110,00"), QStringLiteral("-50,00")}));
}

// The first and the last day of a period are in it; the balance before it is
// everything before its first day, also when the first day comes after the
// second (the list and the period's totals then hold nothing). In the
// hand-worked book 170,00 is what moved before the 12th.
void tst_LivroCaixa::periodEdges_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one day") << 15 << 15 << QString() << 3
                             << QStringList{u"70,00"_s, u"20,00"_s, u"90,00"_s, u"40,00"_s};
    QTest::newRow("first and last day in") << 11 << 17 << QString() << 10
                                           << QStringList{u"670,00"_s, u"210,00"_s, u"590,00"_s, u"130,00"_s};
    QTest::newRow("first after last") << 12 << 10 << QString() << 0
                                      << QStringList{u"0,00"_s, u"0,00"_s, u"170,00"_s, u"170,00"_s};
    QTest::newRow("first after last, the cash box") << 12 << 10 << u"CAIXA"_s << 0
                                                    << QStringList{u"0,00"_s, u"0,00"_s, u"170,00"_s, u"170,00"_s};
    QTest::newRow("first after last, a bank") << 16 << 10 << u"BANCO ROXO"_s << 0
                                              << QStringList{u"0,00"_s, u"0,00"_s, u"-70,00"_s, u"-70,00"_s};
}

void tst_LivroCaixa::periodEdges()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, bank);
    QFETCH(int, rows);
    QFETCH(QStringList, expected);
    handWorkedBook();
    TfrmLivroCaixa w;
    if (!bank.isEmpty()) {
        w.CheckBox2->setChecked(true);
        w.DBLookupComboBox1->setCurrentIndex(w.DBLookupComboBox1->findText(bank));
    }
    search(w, first, last);
    QCOMPARE(gridRows(w.DBGrid1).size(), rows);
    QCOMPARE(figures(w), expected);
}

// The sums run apart from the list, but a change of the program's own
// transaction, which only its connection sees, is in them too.
void tst_LivroCaixa::countsWhatItsOwnTransactionWrote()
{
    handWorkedBook();
    TfrmLivroCaixa w;
    Connection &connection = *Connection::defaultConnection();
    connection.startTransaction();
    movement(march(4), "C", 30, 1, QStringLiteral("SUPRIMENTO"));
    search(w, 10, 16);
    connection.rollback();
    QCOMPARE(figures(w), (QStringList{QStringLiteral("250,00"), QStringLiteral("210,00"),
                                      QStringLiteral("120,00"), QStringLiteral("80,00")}));
    search(w, 10, 16);
    QCOMPARE(figures(w), (QStringList{QStringLiteral("250,00"), QStringLiteral("210,00"),
                                      QStringLiteral("90,00"), QStringLiteral("50,00")}));
}

// The balance before a period checks each customer, employee, supplier and
// account once, not each title: a title whose registers are gone must still
// be left out exactly as the list leaves it out. Each case adds one title of
// 7,35 on 05/03 to the hand-worked book, whose balance before the 16th is
// 90,00, and the balance must also equal what the list of 01/03 to 15/03
// shows.
void tst_LivroCaixa::balanceCountsTheListedTitlesOnly_data()
{
    QTest::addColumn<bool>("received");
    QTest::addColumn<QVariant>("codcli");
    QTest::addColumn<QVariant>("codfunc");
    QTest::addColumn<QVariant>("codfornec");
    QTest::addColumn<int>("codconta");
    QTest::addColumn<QString>("anterior");

    const QVariant none;
    QTest::newRow("receipt of a customer") << true << QVariant(11) << none << none << 1 << "97,35";
    QTest::newRow("receipt of a customer no longer registered")
        << true << QVariant(77) << none << none << 1 << "90,00";
    QTest::newRow("receipt of an employee and a customer gone")
        << true << QVariant(77) << QVariant(3) << none << 1 << "97,35";
    QTest::newRow("receipt of an employee alone")
        << true << none << QVariant(3) << none << 1 << "97,35";
    QTest::newRow("receipt of a customer and an employee gone")
        << true << QVariant(11) << QVariant(8) << none << 1 << "97,35";
    QTest::newRow("receipt of nobody") << true << none << none << none << 1 << "90,00";
    QTest::newRow("receipt of an employee gone alone")
        << true << none << QVariant(8) << none << 1 << "90,00";
    QTest::newRow("receipt in an account gone")
        << true << QVariant(11) << none << none << 99 << "90,00";
    QTest::newRow("receipt of an employee in an account gone")
        << true << none << QVariant(3) << none << 99 << "90,00";
    QTest::newRow("payment to a supplier") << false << none << none << QVariant(4) << 2 << "82,65";
    QTest::newRow("payment to a supplier gone")
        << false << none << none << QVariant(44) << 2 << "90,00";
    QTest::newRow("payment to a supplier gone, for a customer")
        << false << QVariant(12) << none << QVariant(44) << 2 << "82,65";
    QTest::newRow("payment to an employee, the supplier gone")
        << false << none << QVariant(3) << QVariant(44) << 2 << "82,65";
    QTest::newRow("payment to everybody gone")
        << false << QVariant(77) << QVariant(8) << QVariant(44) << 2 << "90,00";
    QTest::newRow("payment to nobody") << false << none << none << none << 2 << "90,00";
}

void tst_LivroCaixa::balanceCountsTheListedTitlesOnly()
{
    QFETCH(bool, received);
    QFETCH(QVariant, codcli);
    QFETCH(QVariant, codfunc);
    QFETCH(QVariant, codfornec);
    QFETCH(int, codconta);
    QFETCH(QString, anterior);
    handWorkedBook();
    if (received)
        receivable({.quitacao = march(5),
                    .vlliq = 7.35,
                    .codcli = codcli,
                    .codfunc = codfunc,
                    .codconta = codconta});
    else
        payable({.pagamento = march(5),
                 .valor = 7.35,
                 .codfornec = codfornec,
                 .codfunc = codfunc,
                 .codcli = codcli,
                 .codconta = codconta,
                 .historico = QStringLiteral("NF 77")});
    TfrmLivroCaixa w;
    search(w, 16, 16);
    QCOMPARE(w.lblSaldoAnterior->text(), anterior);
    search(w, 1, 15);
    QCOMPARE(w.lblSaldoAnterior->text(), QStringLiteral("0,00"));
    QCOMPARE(w.lblSaldoAtual->text(), anterior);
    Money listed;
    for (const QString &row : gridRows(w.DBGrid1)) {
        const QStringList cells = row.split(u'|');
        const auto amount = [&cells](int cell) {
            return Money::fromDouble(StrToFloat(QString(cells.at(cell)).remove(u'.')));
        };
        listed += amount(4) - amount(5);
    }
    QCOMPARE(FormatFloat(QStringLiteral("##,##0.00"), listed), anterior);
}

// Over every cash box and bank the receipts before the period and in it come
// from the totals kept per day, kind and account. After each write that moves
// a receipt, or its customer, employee or account, the figures of 2000 to the
// 15th and the balance before the 16th must still be what the rows listed from
// 2000 to the 15th add up to.
void tst_LivroCaixa::keptBalanceFollowsEveryWrite_data()
{
    QTest::addColumn<QStringList>("writes");
    QTest::newRow("a title settled") << QStringList{
        u"update contasreceber set dtquitacao = '2026-03-04' where vlliq = 33"_s};
    QTest::newRow("a settled value changed") << QStringList{
        u"update contasreceber set vlliq = 81.37 where vlliq = 80"_s};
    QTest::newRow("a settlement moved after the period") << QStringList{
        u"update contasreceber set dtquitacao = '2026-03-17' where vlliq = 80"_s};
    QTest::newRow("a settlement undone") << QStringList{
        u"update contasreceber set dtquitacao = null where vlliq = 200"_s};
    QTest::newRow("a title deleted") << QStringList{u"delete from contasreceber where vlliq = 40"_s};
    QTest::newRow("a title to an account deleted since") << QStringList{
        u"insert into cadcontagerencial (codconta, descricao) values (99, 'OUTRA')"_s,
        u"update contasreceber set codconta = 99 where vlliq = 200"_s,
        u"delete from cadcontagerencial where codconta = 99"_s};
    QTest::newRow("a title to another customer") << QStringList{
        u"update contasreceber set codcli = 11 where vlliq = 200"_s};
    QTest::newRow("a customer deleted") << QStringList{u"delete from cadcliente where codcli = 10"_s};
    QTest::newRow("a customer's code changed") << QStringList{
        u"update cadcliente set codcli = 13 where codcli = 10"_s};
    QTest::newRow("an employee deleted") << QStringList{u"delete from cadfunc where codfunc = 3"_s};
    QTest::newRow("an employee registered") << QStringList{
        u"insert into cadfunc (codfunc, nome) values (8, 'BIA')"_s};
    QTest::newRow("an account deleted and registered again") << QStringList{
        u"delete from cadcontagerencial where codconta = 1"_s,
        u"insert into cadcontagerencial (codconta, descricao) values (1, 'VENDAS')"_s};
    QTest::newRow("an account deleted") << QStringList{u"delete from cadcontagerencial where codconta = 1"_s};
}

void tst_LivroCaixa::keptBalanceFollowsEveryWrite()
{
    QFETCH(QStringList, writes);
    handWorkedBook();
    receivable({.vlliq = 33, .codcli = 10});                                    // not yet settled
    receivable({.quitacao = march(6), .vlliq = 12.5, .codcli = 77, .codfunc = 8}); // nobody, until BIA
    receivable({.quitacao = march(7), .vlliq = 9.9, .codcli = 12, .codfunc = 8});  // PEDRO's, or BIA's
    // A register's row money names is deleted, or its code changed, only on a
    // database from before the schema kept it: as such a company's rows stand.
    static const QRegularExpression registerDelete(u"^(?:delete from|update) (cad\\w+) "_s);
    for (const QString &write : writes) {
        const auto deleted = registerDelete.match(write);
        if (deleted.hasMatch())
            tests::beforeTheDeleteGuard(deleted.captured(1), [&] { tests::exec(write); });
        else
            tests::exec(write);
    }
    TfrmLivroCaixa w;
    w.dt1->setDate(QDate(2000, 1, 1));
    w.dt2->setDate(march(15));
    w.btnPesquisar->click();
    QCOMPARE(w.lblSaldoAnterior->text(), QStringLiteral("0,00"));
    // The period's figures come from the kept totals too: the rows listed
    // are what both must add up to.
    const Money in = listedSum(*w.qryLista, u"entrada"_s);
    const QString listed = FormatFloat(u"##,##0.00"_s, in - listedSum(*w.qryLista, u"saida"_s));
    QCOMPARE(w.lblEntradas->text(), FormatFloat(u"##,##0.00"_s, in));
    QCOMPARE(w.lblSaldoAtual->text(), listed);
    search(w, 16, 16);
    QCOMPARE(w.lblSaldoAnterior->text(), listed);
    QCOMPARE(tests::accountBalancesDifference(), QString());
}

void tst_LivroCaixa::bankFilter()
{
    handWorkedBook();
    TfrmLivroCaixa w;
    w.CheckBox2->setChecked(true);
    QVERIFY(w.DBLookupComboBox1->isEnabled());
    QCOMPARE(w.DBLookupComboBox1->count(), 2);
    w.DBLookupComboBox1->setCurrentIndex(w.DBLookupComboBox1->findText(QStringLiteral("BANCO ROXO")));
    search(w, 10, 16);
    // Only the bank's own movements, the cheque deposit (never narrowed) and
    // no own cheques.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{
        QStringLiteral("13/03/2026|341|ITAU|Depósito feito em Cheque em: ITAU - Agencia: 0101 Conta: 55-1|0,00|50,00"),
        QStringLiteral("15/03/2026|2|BANCO ROXO|TARIFA|0,00|10,00"),
        QStringLiteral("15/03/2026|2|BANCO ROXO|TARIFA|0,00|10,00"),
    }));
    QCOMPARE(figures(w), (QStringList{QStringLiteral("0,00"), QStringLiteral("70,00"),
                                      QStringLiteral("-70,00"), QStringLiteral("0,00")}));

    // The cash box, code 1, takes the own cheques.
    w.DBLookupComboBox1->setCurrentIndex(w.DBLookupComboBox1->findText(QStringLiteral("CAIXA")));
    search(w, 10, 16);
    QCOMPARE(figures(w), (QStringList{QStringLiteral("250,00"), QStringLiteral("190,00"),
                                      QStringLiteral("110,00"), QStringLiteral("50,00")}));
}

void tst_LivroCaixa::filterWithoutBankIsRefused()
{
    handWorkedBook();
    TfrmLivroCaixa w;
    search(w, 10, 16);
    w.CheckBox2->setChecked(true);
    tests::dialogs().answer(Button::Ok);
    w.btnPesquisar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Selecione o Banco/Caixa na lista para filtrar.")});
    QCOMPARE(w.DBGrid1->model()->rowCount(), 10);
}

void tst_LivroCaixa::printedBook()
{
    tests::exec(QStringLiteral("update cadempresa set fantasia = 'LOJA BOA', endereco = 'RUA A, 1', "
                               "bairro = 'CENTRO', cidade = 'CAMPINAS', uf = 'SP'"));
    handWorkedBook();
    TfrmLivroCaixa w;
    search(w, 10, 16);
    const QStringList texts = w.report().layout().texts(0);
    for (const QString &text :
         {QStringLiteral("Livro Caixa"), QStringLiteral("LOJA BOA"), QStringLiteral("RUA A, 1 - CENTRO"),
          QStringLiteral("CAMPINAS - SP"), QStringLiteral("Período: 10/03/2026 a 16/03/2026"),
          QStringLiteral("Banco/Caixa: TODOS"), QStringLiteral("Página 1 de 1"),
          QStringLiteral("Origem / Destino"), QStringLiteral("CHEQUE PARA O CAIXA"),
          QStringLiteral("Total de Entradas:"), QStringLiteral("250,00"),
          QStringLiteral("Total de Saídas:"), QStringLiteral("210,00"), QStringLiteral("Total do Saldo:"),
          QStringLiteral("90,00"), QStringLiteral("Saldo Anterior:"), QStringLiteral("50,00")})
        QVERIFY2(texts.contains(text), qPrintable(text + QStringLiteral(" em ") + texts.join(u'|')));
    QVERIFY(texts.indexOf(QStringLiteral("Total de Entradas:")) > texts.indexOf(QStringLiteral("CHEQUE PARA O CAIXA")));
}

// A long period is read a page at a time and summed on the server: the list
// opens on its first page only, and read to its end it holds every row of a
// plain recount once, in the same order, across page ends that fall between
// two sources of one day (the 200 payments of the 10th), inside one source of
// one day (the receipts of the 10th) and between two days; the footer is what
// the recount and the listed rows add up to.
void tst_LivroCaixa::readsALongPeriodAPageAtATime()
{
    handWorkedBook();
    tests::exec(u"insert into contaspagar (coddebito, dtpagamento, quitado, valor, vlpago, codfornec, codconta, "
                u"codbanco, historico, dtvencimento) "
                u"select 5000 + seq, '2026-03-10', 'S', 1 + seq / 100, 1 + seq / 100, 4, 2, 1, 'LOTE', "
                u"'2026-03-10' from seq_1_to_200"_s);
    tests::exec(u"insert into contasreceber (codrec, dtquitacao, vlliq, codcli, codconta, codbanco, moeda, parcela, "
                u"dtfaturamento, numped) "
                u"select 7000 + seq, '2026-03-10', 2 + seq / 1000, 10 + seq % 3, 1, 1, 1, '1', '2026-01-05', 900 "
                u"from seq_1_to_250"_s);
    tests::exec(u"insert into MovCaixa (DtMov, DebCred, Valor, CodBanco, Historico) "
                u"select '2026-03-11', if(seq % 2, 'C', 'D'), seq / 10, 1 + seq % 2, 'MOVIMENTO' "
                u"from seq_1_to_30"_s);
    // The same rows, in the same order, read plainly.
    const QString recount = uR"sql(
        select dtpagamento data, 0 ordem, coddebito lanc, 0 entrada, ifnull(vlpago, 0) saida from contaspagar
        where quitado = 'S' and (codfornec in (select codfornec from cadfornec)
            or codfunc in (select codfunc from cadfunc) or codcli in (select codcli from cadcliente))
        union all
        select dtquitacao, 1, codrec, ifnull(vlliq, 0), 0 from contasreceber
        where codconta in (select codconta from cadcontagerencial)
          and (codfunc in (select codfunc from cadfunc) or codcli in (select codcli from cadcliente))
        union all
        select d.DtReal, 2, d.CodDeposito, 0, sum(i.Valor) from deposito d
        join depositoitens i on i.CodDeposito = d.CodDeposito
        where d.NumBanco in (select codbanco from bancos) group by d.CodDeposito
        union all
        select DtMov, 3, codmov, if(DebCred = 'C', Valor, 0), if(DebCred = 'D', Valor, 0) from MovCaixa
        where DebCred in ('C', 'D') and CodBanco in (select codbanco from cadbanco)
        union all
        select DtPagamento, 4, CodCheque, Valor, 0 from cadchequeproprio
        where CodBanco in (select codbanco from bancos))sql"_s;
    const auto recounted = [&](const QString &what) {
        return tests::scalar(u"select "_s + what + u" from ("_s + recount +
                             u") r where data between '2026-03-10' and '2026-03-16'"_s);
    };
    tests::exec(u"set session group_concat_max_len = 1000000"_s);

    TfrmLivroCaixa w;
    search(w, 10, 16);
    QCOMPARE(w.qryLista->readRowCount(), 200);
    const QStringList listed = listedRows(*w.qryLista, {u"ordem"_s, u"lanc"_s});
    QCOMPARE(listed.size(), 490);
    QCOMPARE(listed.join(u','),
             recounted(u"group_concat(concat(ordem, '|', lanc) order by data, ordem, lanc)"_s).toString());
    QCOMPARE(listed.mid(199, 2), (QStringList{u"0|5200"_s, u"1|2"_s}));

    const Money in = listedSum(*w.qryLista, u"entrada"_s);
    const Money out = listedSum(*w.qryLista, u"saida"_s);
    QCOMPARE(in, Money::fromDouble(recounted(u"sum(entrada)"_s).toDouble()));
    QCOMPARE(out, Money::fromDouble(recounted(u"sum(saida)"_s).toDouble()));
    QCOMPARE(figures(w), (QStringList{FormatFloat(u"##,##0.00"_s, in), FormatFloat(u"##,##0.00"_s, out),
                                      FormatFloat(u"##,##0.00"_s, in - out + Money::fromDouble(50)),
                                      u"50,00"_s}));
}

TARVELO_TEST_MAIN(tst_LivroCaixa)
#include "tst_livrocaixa.moc"
