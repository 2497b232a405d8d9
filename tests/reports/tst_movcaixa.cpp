/*
 * Checks the cash movement window: its three lists, the opening and closing balances, the printed
 * report and the reading of long lists. Sales invoices come in, supplier payments and expenses go
 * out; what lies before the period makes the opening balance, and the closing adds the period's
 * own movement to it. Each test starts from the same seeded rows, adds what it needs and opens the
 * window afterwards, since the window already shows its period when created. Amounts such as 999
 * and 555 belong to rows that must stay out, so one taken in by mistake shows at once in a
 * balance.
 */
#include "tests/reports/listedrows.h"
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "platform/dateedit.h"
#include "reports/finance/tfrmmovcaixa.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// The period is 01/03 to 16/03/2026. Invoices: 80 in February, 500 in March,
// one cancelled after the period, an own entry invoice. Payments: supplier
// (account 1, not an expense) 30 in February and 40 in March, expense
// (account 2) 20 in February and 15 in March, one on account 3 (neither).
void seed()
{
    tests::truncate({u"nfsaidas"_s, u"cadcliente"_s, u"contaspagar"_s, u"cadfornec"_s, u"cadcontagerencial"_s});
    // The report prints this login after "Impresso por:", so the expected paper depends on it.
    CurrentLogin = u"MARIA"_s;
    tests::exec(u"insert into cadcliente (codcli, cliente) values (1, 'ANA LIMA')"_s);
    // Invoice 102 is dated in February and was cancelled on 20/03, after the period's end, yet it
    // must not enter the opening: having a cancel date at all rules it out. The entry of 70 falls
    // within the period and is kept out by EntSai alone.
    tests::exec(u"insert into nfsaidas (numtranssaida, numnota, dtemissao, codcli, vlnota, dtcancel, EntSai) values "
                u"(1, 100, '2026-02-10', 1, 80, null, 'SAIDA'), (2, 101, '2026-03-10', 1, 500, null, 'SAIDA'), "
                u"(3, 102, '2026-02-11', 1, 999, '2026-03-20', 'SAIDA'), (4, 103, '2026-03-11', 1, 70, null, 'ENTRADA')"_s);
    tests::exec(u"insert into cadfornec (codfornec, fornecedor) values (5, 'DISTRIBUIDORA SUL LTDA')"_s);
    // The despesa flag decides the list: 'N' goes to suppliers, 'S' to expenses, and null to
    // neither, so account 3 touches no balance.
    tests::exec(u"insert into cadcontagerencial (codconta, descricao, despesa) values "
                u"(1, 'MERCADORIAS', 'N'), (2, 'ALUGUEL', 'S'), (3, 'OUTRAS', null)"_s);
    // The last row has no payment date: a bill still open, which must count neither in the lists
    // nor in the balances.
    tests::exec(u"insert into contaspagar (codfornec, codconta, dtpagamento, vlpago, historico) values "
                u"(5, 1, '2026-02-05', 30, 'COMPRA ANTIGA'), (5, 1, '2026-03-05', 40, 'COMPRA'), "
                u"(5, 2, '2026-02-06', 20, 'ALUGUEL FEV'), (5, 2, '2026-03-06', 15, 'ALUGUEL MAR'), "
                u"(5, 3, '2026-03-07', 999, 'SEM TIPO'), (5, 1, null, 555, 'EM ABERTO')"_s);
}

} // namespace

// Each test function finds the seeded rows fresh, because init empties and fills the tables before
// it; the deletes and bulk inserts of one test do not reach another.
class tst_MovCaixa : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void balancesFromBeforeThePeriod();
    void firstDayBelongsToThePeriod();
    void printsTheCashWithItsSummary();
    void readsLongListsWholeAndCountsTheirRows();
};

void tst_MovCaixa::init()
{
    TestCase::init();
    // Comes after the base class's init, which would not run unless called here.
    seed();
}

void tst_MovCaixa::balancesFromBeforeThePeriod()
{
    // No date is set and no search clicked: the window opens on 01/03 to 16/03 with its lists
    // already read.
    TfrmMovCaixa w;
    QCOMPARE(gridRows(w.grdReceitas), QStringList{u"10/03/2026|101|AVISTA|1|ANA LIMA|500,00"_s});
    QCOMPARE(gridRows(w.grdFornecedor), QStringList{u"05/03/2026|5|DISTRIBUIDORA SUL LTDA|40,00|COMPRA"_s});
    QCOMPARE(gridRows(w.grdDespesas), QStringList{u"06/03/2026|5|DISTRIBUIDORA SUL LTDA|15,00|ALUGUEL MAR"_s});
    // Opening 80 - (30 + 20); closing 30 + 500 - (15 + 40).
    QCOMPARE(w.lblSaldoInicial->text(), u"30,00"_s);
    // The account without a type and the unpaid bill would have brought this down by 999 and 555.
    QCOMPARE(w.lblResultado->text(), u"475,00"_s);

    // Payments before the period only: a negative opening, closing equal to it.
    w.D1->setText(u"01/04/2026"_s);
    w.D2->setText(u"30/04/2026"_s);
    // With the invoices gone only payments are left: -(30 + 20 + 40 + 15) = -105. The window is
    // open already, so the change shows only after the search below.
    tests::exec(u"delete from nfsaidas"_s);
    w.btnPesquisar->click();
    QCOMPARE(w.lblSaldoInicial->text(), u"-105,00"_s);
    // Nothing moves in April, so the closing must repeat the opening, sign included.
    QCOMPARE(w.lblResultado->text(), u"-105,00"_s);
}

// What happened on the period's first day is the period's, not the opening
// balance's: counted in both it would show twice in the closing.
void tst_MovCaixa::firstDayBelongsToThePeriod()
{
    // One movement of each kind on 01/03: 60 in, and 7 and 3 out, one to each payment list.
    tests::exec(u"insert into nfsaidas (numtranssaida, numnota, dtemissao, codcli, vlnota, EntSai) values "
                u"(5, 104, '2026-03-01', 1, 60, 'SAIDA')"_s);
    tests::exec(u"insert into contaspagar (codfornec, codconta, dtpagamento, vlpago, historico) values "
                u"(5, 1, '2026-03-01', 7, 'COMPRA DIA 1'), (5, 2, '2026-03-01', 3, 'LUZ DIA 1')"_s);
    TfrmMovCaixa w;
    QCOMPARE(gridRows(w.grdReceitas), (QStringList{u"01/03/2026|104|AVISTA|1|ANA LIMA|60,00"_s,
                                                   u"10/03/2026|101|AVISTA|1|ANA LIMA|500,00"_s}));
    // Opening as before, 80 - (30 + 20); closing 30 + 560 - (18 + 47).
    QCOMPARE(w.lblSaldoInicial->text(), u"30,00"_s);
    // If the first day also counted in the opening, that would be 30 + 60 - 10 = 80 and the
    // closing 575 instead of 525.
    QCOMPARE(w.lblResultado->text(), u"525,00"_s);
}

void tst_MovCaixa::printsTheCashWithItsSummary()
{
    TfrmMovCaixa w;
    // The whole paper is compared, so a moved column or a changed font fails as well as a wrong
    // figure. It holds the printing time, 16/03/2026 10:30:00, and matches only while the test's
    // clock stands there. The lists print as receipts, expenses and suppliers, and the summary on
    // the second page repeats their totals: 30 + 500 - 15 - 40 = 475.
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // The summary page opens with the "Saldo Inicial:" the window shows.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 2 ==\n"
        u"01  26+9..69+1       8  Movimento do Caixa\n"
        u"01  89+2..96       128  Pagina 1 de 2\n"
        u"02  32+5..63+5      32  Periodo: 01/03/2026 a 16/03/2026\n"
        u"02  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  85+6..96       128  Impresso por: MARIA\n"
        u"06  38+9..57+1       8  Receitas\n"
        u"08  1..4+9          64  Emissao\n"
        u"08  10..11+8        64  Nota\n"
        u"08  20..21+8        64  Pgto\n"
        u"08  30..33+9        64  Cliente\n"
        u"08  90..92+5        64  Valor\n"
        u"09  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"10  1..7            64  10/03/2026\n"
        u"10  10..11+1        64  101\n"
        u"10  20..23+2        64  AVISTA\n"
        u"10  30..34+6        64  ANA LIMA\n"
        u"10  92+1..95+3      64  500,00\n"
        u"13  38+9..57+1       8  Despesas\n"
        u"15  1..6+3          64  Pagamento\n"
        u"15  10..16          64  Fornecedor\n"
        u"15  50..55+3        64  Historico\n"
        u"15  90..92+5        64  Valor\n"
        u"16  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"17  1..7            64  06/03/2026\n"
        u"17  10..24+4        64  DISTRIBUIDORA SUL LTDA\n"
        u"17  50..56+7        64  ALUGUEL MAR\n"
        u"17  92+8..95+3      64  15,00\n"
        u"20  34+1..61+9       8  Fornecedores\n"
        u"22  1..6+3          64  Pagamento\n"
        u"22  10..16          64  Fornecedor\n"
        u"22  50..55+3        64  Historico\n"
        u"22  90..92+5        64  Valor\n"
        u"23  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"24  1..7            64  05/03/2026\n"
        u"24  10..24+4        64  DISTRIBUIDORA SUL LTDA\n"
        u"24  50..53+2        64  COMPRA\n"
        u"24  92+8..95+3      64  40,00\n"
        u"== página 2 de 2 ==\n"
        u"01  26+9..69+1       8  Movimento do Caixa\n"
        u"01  89+2..96       128  Pagina 2 de 2\n"
        u"02  32+5..63+5      32  Periodo: 01/03/2026 a 16/03/2026\n"
        u"02  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  85+6..96       128  Impresso por: MARIA\n"
        u"06  41+3..54+7       8  Resumo\n"
        u"08  1..14           33  Saldo Inicial:\n"
        u"08  34..38          33  30,00\n"
        u"09  1..14           33  Receitas.....:\n"
        u"09  33..38          33  500,00\n"
        u"10  1..14           33  Despesas.....:\n"
        u"10  34..38          33  15,00\n"
        u"11  1..14           32  Fornecedores.:\n"
        u"11  34..38          32  40,00\n"
        u"13  1..13           33  Resultado...:\n"
        u"13  33..38          33  475,00\n"));
}

// The lists are read a page at a time and counted and summed on the server:
// every row comes once, in the list's order (a page of invoices ending among
// those without a number, which come first in their day), and the footer
// counts and sums the rows listed.
void tst_MovCaixa::readsLongListsWholeAndCountsTheirRows()
{
    // Makes 300 invoices with keys 101 to 400. The first 220 have no number; the later ones share
    // a number in pairs, 222 and 223 both getting 1111, so the order within a pair rests on
    // numtranssaida. The last ten fall a day later. The seq_1_to_300 table comes from MariaDB's
    // Sequence engine.
    tests::exec(u"insert into nfsaidas (numtranssaida, numnota, dtemissao, codcli, vlnota, EntSai) "
                u"select 100 + seq, if(seq <= 220, null, 1000 + seq div 2), '2026-03-02' + interval (seq > 290) day, "
                u"1, seq + (seq % 100) / 100, 'SAIDA' from seq_1_to_300"_s);
    // Splits 500 payments by parity: even ones go to account 1 on 01/03, odd ones to account 2 on
    // 02/03. Each list so gets 250 rows, and 251 with the seeded one.
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codconta, dtpagamento, vlpago, historico) "
                u"select 1000 + seq, 5, 1 + seq % 2, '2026-03-01' + interval seq % 2 day, 1 + seq / 100, 'LOTE' "
                u"from seq_1_to_500"_s);
    // Opened only now, so that its first reading already finds the bulk rows.
    TfrmMovCaixa w;
    // Ties each list of the window to its key, to a query that gives the same keys straight from
    // the tables, and to the label that shows its count. The order by in each query is the order
    // the list has to follow.
    const struct
    {
        const platform::Query *list;
        QString key, value, condition;
        QLabel *count;
    } lists[]{
        {w.qryReceitas, u"numtranssaida"_s, u"vlnota"_s,
         u"select group_concat(numtranssaida order by dtemissao, numnota, numtranssaida) from nfsaidas "
         u"where dtcancel is null and EntSai = 'SAIDA' and dtemissao between '2026-03-01' and '2026-03-16'"_s,
         w.findChild<QLabel *>(u"lblQtdeReceitas"_s)},
        {w.qryFornecedor, u"coddebito"_s, u"vlpago"_s,
         u"select group_concat(coddebito order by dtpagamento, coddebito) from contaspagar "
         u"where codconta = 1 and dtpagamento between '2026-03-01' and '2026-03-16'"_s,
         w.findChild<QLabel *>(u"lblQtdeFornecedor"_s)},
        {w.qryDespesas, u"coddebito"_s, u"vlpago"_s,
         u"select group_concat(coddebito order by dtpagamento, coddebito) from contaspagar "
         u"where codconta = 2 and dtpagamento between '2026-03-01' and '2026-03-16'"_s,
         w.findChild<QLabel *>(u"lblQtdeDespesa"_s)},
    };
    for (const auto &list : lists) {
        // Reads the list to its end, past the first page, and keeps only the key of each row.
        const QStringList keys = listedRows(*list.list, {list.key});
        // Makes sure the bulk rows arrived; two empty lists would also compare equal below.
        QVERIFY(keys.size() > 250);
        // Comparing the joined keys catches a row lost, repeated or out of place at a page's end.
        // The server cuts group_concat at group_concat_max_len, and the invoices' keys come to
        // 1201 characters, so a limit of 1024 would fail here.
        QCOMPARE(keys.join(u','), tests::scalar(list.condition).toString());
        // The label has to show the full count, not the rows of the first page.
        QCOMPARE(list.count->text(), QString::number(keys.size()));
    }
    const auto &f = w.figures();
    // The window's total is set against a sum over the rows listed. The invoices carry cents, seq
    // 101 being worth 101,01, so an amount rounded on the way would show.
    QCOMPARE(f.revenue, listedSum(*w.qryReceitas, u"vlnota"_s));
    QCOMPARE(f.suppliers, listedSum(*w.qryFornecedor, u"vlpago"_s));
    QCOMPARE(f.expenses, listedSum(*w.qryDespesas, u"vlpago"_s));
}

// Stands after the class, with the moc output included below it, as Q_OBJECT in a .cpp requires.
TARVELO_TEST_MAIN(tst_MovCaixa)
#include "tst_movcaixa.moc"
