/*
 * Drives the custody, deposit and returned-cheque forms over seeded rows and checks the grid, the
 * count and total labels and the previewed paper. A test seeds its cheques first and builds the
 * form afterwards, because the grid is read straight after construction with no search in between.
 * Lists and printed pages rest on the same few cheques, so changing one amount, date or state in
 * the seed shifts sums and print lines in several tests at once.
 */
#include "reports/receivables/tfrmdevolucaocheques.h"
#include "reports/receivables/tfrmrelcustodia.h"
#include "reports/receivables/tfrmreldepositoch.h"
#include "tests/reports/receivablefixture.h"
#include "tests/support/widgets.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>

using namespace platform;
using namespace receivablefixture;

namespace {

// Custody batches: 1 (10/03, BANCO DO BRASIL) with JOAO's and MARIA's
// cheques, 2 (12/03, ITAU) with PEDRO's, 3 (13/03) whose only cheque was
// deposited since, 4 (01/01) before the period. Deposit batch 1 (11/03,
// ITAU) holds a cheque still deposited and one the bank returned since.
void chequeBatches()
{
    // Batches 1 to 3 lie inside the period the forms open with, 14/02/2026 to 16/03/2026; batch 4
    // lies before it. Batches 1, 3 and 4 share bank and account, so only batch 2 can answer a
    // filter on bank 341.
    tests::exec(QStringLiteral(
        "insert into custodia (CodCustodia, DtCustodia, NumBanco, Agencia, ContaCorrente, Usuario) values "
        "(1, '2026-03-10', 1, '1234', '5555-1', 'MARIA'), (2, '2026-03-12', 341, '0800', '7777-2', 'ANA'), "
        "(3, '2026-03-13', 1, '1234', '5555-1', 'MARIA'), (4, '2026-01-02', 1, '1234', '5555-1', 'MARIA')"));
    tests::exec(QStringLiteral("insert into deposito (CodDeposito, DtDeposito, NumBanco, Agencia, ContaCorrente, "
                               "Usuario) values (1, '2026-03-11', 341, '0800', '7777-2', 'ANA')"));
    // The batch column is passed by name, so one helper ties a cheque to a custody batch or to a
    // deposit and leaves the other column out. The due date is given as a day of March: 20 shows
    // as 20/03/2026 in the lists.
    const auto cheque = [](int codcli, const char *bank, const char *number, double value, int due,
                           const char *state, const char *batchColumn, int batch) {
        title({{QStringLiteral("codcli"), codcli}, {QStringLiteral("numbanco"), QString::fromLatin1(bank)},
               {QStringLiteral("numcheque"), QString::fromLatin1(number)}, {QStringLiteral("vlliq"), value},
               {QStringLiteral("dtvencimento"), day(due)}, {QStringLiteral("moeda"), 2},
               {QStringLiteral("StatusCH"), QString::fromLatin1(state)},
               {QString::fromLatin1(batchColumn), batch}});
    };
    // These three are what the custody form lists: 150 + 1.234,50 + 99,99 = 1.484,49. They fall
    // due on 20, 25 and 30 March, after the period's last day, so the period has to be applied to
    // the batch date and not to the due date.
    cheque(10, "001", "100001", 150, 20, "CC", "CodCustodia", 1);
    cheque(11, "237", "200002", 1234.5, 25, "CC", "CodCustodia", 1);
    cheque(12, "341", "300003", 99.99, 30, "CC", "CodCustodia", 2);
    // Batch 3 is dated inside the period, so the state CDP is the one thing that keeps these 500
    // out of the custody list.
    cheque(10, "001", "100004", 500, 20, "CDP", "CodCustodia", 3);
    cheque(10, "001", "100005", 70, 20, "CC", "CodCustodia", 4);
    // This cheque and the next share batch, cheque bank and due date. CDP is listed and CD1 is
    // not, which makes the expected deposit total 80,00 and not 170,00.
    cheque(12, "104", "400006", 80, 18, "CDP", "CodDeposito", 1);
    cheque(11, "104", "400007", 90, 18, "CD1", "CodDeposito", 1);
}

// Returned cheques: JOAO's and MARIA's on 05/03 (returned once and twice),
// PEDRO's on 10/03; JOAO's of 05/03 handed back to him since, and one
// returned before the period.
void returnedCheques()
{
    // No batch and no due date is written, as the return date and the state decide what the form
    // lists. The month defaults to March and is passed only for the cheque that has to fall before
    // the period.
    const auto cheque = [](int codcli, const char *number, double value, int returned, const char *state,
                           int month = 3) {
        title({{QStringLiteral("codcli"), codcli}, {QStringLiteral("numbanco"), QStringLiteral("001")},
               {QStringLiteral("numcheque"), QString::fromLatin1(number)}, {QStringLiteral("vlliq"), value},
               {QStringLiteral("moeda"), 2}, {QStringLiteral("StatusCH"), QString::fromLatin1(state)},
               {QStringLiteral("DtDevolucao"), day(returned, month)},
               {QStringLiteral("UsuarioDevolucao"), QStringLiteral("ANA")}});
    };
    // Listed are 45 + 55,50 + 65 = 165,50. CD1 and CD2 both count as returned, and the two of
    // 05/03 form a group of their own on paper, 100,50.
    cheque(10, "500001", 45, 5, "CD1");
    cheque(11, "500002", 55.5, 5, "CD2");
    cheque(12, "500003", 65, 10, "CD1");
    // Same customer and return date as 500001, so only the state CDC can leave it out; with it the
    // total would read 240,50.
    cheque(10, "500004", 75, 5, "CDC");
    cheque(10, "500005", 85, 1, "CD1", 2);
}

// Batch date | due date | cheque bank | number | value | customer | document | batch bank, in list order.
QStringList listed(platform::DBGrid *grid)
{
    // Needs nine cells or more in a grid row, since c[8] is read, and no cell with a '|' of its
    // own, which would shift the ones after it. Cell 5 is left out of the result.
    QStringList rows;
    for (const QString &row : gridRows(grid)) {
        const QStringList c = row.split(u'|');
        rows << QStringList{c[0], c[1], c[2], c[3], c[4], c[6], c[7], c[8]}.join(u'|');
    }
    return rows;
}

// Hands the field a focus-out event directly instead of moving the focus. sendEvent() delivers it
// before returning, so the caller can check the outcome on the next line, and it takes no
// ownership, which is why the event can live on the stack.
void leave(QWidget *edit)
{
    QFocusEvent event(QEvent::FocusOut);
    QApplication::sendEvent(edit, &event);
}

} // namespace

// Qt Test runs the private slots below as separate tests and calls init() before each, so no test
// may count on rows or a login left by another.
class tst_ChequesRecebidos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void custodyListsChequesStillInCustody();
    void custodyBankFilterNarrowsListAndPrintout();
    void custodyPrintout();
    void custodyPageBreakRepeatsHeadings();
    void depositListsChequesStillDeposited();
    void returnedChequesByDateAndName();
    void returnedChequesPrintout();
};

void tst_ChequesRecebidos::init()
{
    // The base init goes first, and the rest is set on top of what it prepares. The seeding
    // functions above do not insert the customers and banks they refer to, such as 10 JOAO and 341
    // ITAU; these must exist before a test body runs.
    TestCase::init();
    registers();
    CurrentLogin = QStringLiteral("MARIA");
}

void tst_ChequesRecebidos::custodyListsChequesStillInCustody()
{
    chequeBatches();
    TfrmRelCustodia w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Relação de Custódias"));
    QCOMPARE(w.dt1->typed(), QStringLiteral("14/02/2026"));
    // The deposited cheque of batch 3 and the batch before the period are not
    // there; MARIA's CPF is only punctuation, so her CNPJ shows.
    QCOMPARE(listed(w.DBGrid1),
             (QStringList{QStringLiteral("10/03/2026|20/03/2026|001|100001|150,00|JOAO|111.222.333-44|1"),
                          QStringLiteral("10/03/2026|25/03/2026|237|200002|1.234,50|MARIA|12.345.678/0001-99|1"),
                          QStringLiteral("12/03/2026|30/03/2026|341|300003|99,99|PEDRO|555.666.777-88|341")}));
    QCOMPARE(w.lblQtde->text(), QStringLiteral("03"));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("1.484,49"));
}

void tst_ChequesRecebidos::custodyBankFilterNarrowsListAndPrintout()
{
    chequeBatches();
    TfrmRelCustodia w;
    w.banco.check->setChecked(true);
    // Typed as the clerk types it, into the field that holds the keyboard: a
    // field nobody typed looks nothing up.
    w.show();
    // Qt gives the focus to a widget only inside the active window, so the form has to be shown
    // and activated before setFocus() can take effect.
    QApplication::setActiveWindow(&w);
    w.banco.code->setFocus();
    // Selecting the old text first lets the typed digits replace it; otherwise 341 would be added
    // to whatever the field holds.
    w.banco.code->selectAll();
    QTest::keyClicks(w.banco.code, QStringLiteral("341"));
    leave(w.banco.code);
    QCOMPARE(w.banco.name->text(), QStringLiteral("ITAU"));
    QCOMPARE(listed(w.DBGrid1),
             QStringList{QStringLiteral("12/03/2026|30/03/2026|341|300003|99,99|PEDRO|555.666.777-88|341")});
    QCOMPARE(w.lblTotal->text(), QStringLiteral("99,99"));
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  25+7..70+3       8  Relacao de Custodia\n"
        u"02  37+3..58+7      64  Periodo: 14/02/2026 a 16/03/2026\n"
        u"03  47+1..48+9      65  ITAU\n"
        u"05  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"06  1..4            33  ITAU\n"
        u"07  1..17           32  Cod. Custodia: 02\n"
        u"07  30..52          32  Dt.Custodia: 12/03/2026\n"
        u"07  60..78          32  C. Corrente: 7777-2\n"
        u"09  1..7+7          64  Bco. Cheque\n"
        u"09  10..15+3        64  No Cheque\n"
        u"09  20..26          64  Vencimento\n"
        u"09  30..33+9        64  Cliente\n"
        u"09  70..74+6        64  CPF/CNPJ\n"
        u"09  91..93+5        64  Valor\n"
        u"10  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"11  1..2+1          64  341\n"
        u"11  10..13+2        64  300003\n"
        u"11  20..26          64  30/03/2026\n"
        u"11  30..32+5        64  PEDRO\n"
        u"11  70..78+8        64  555.666.777-88\n"
        u"11  92+8..95+3      64  99,99\n"
        u"13  20..30          32  Quantidade:\n"
        u"13  35..36          33  01\n"
        u"13  70..75          32  Total:\n"
        u"13  92..96          33  99,99\n"
        u"15  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"16  1..17           32  Quantidade Total:\n"
        u"16  30..31          32  01\n"
        u"16  70..81          32  Total Geral:\n"
        u"16  92..96          32  99,99\n"));
}

void tst_ChequesRecebidos::custodyPrintout()
{
    chequeBatches();
    TfrmRelCustodia w;
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  25+7..70+3       8  Relacao de Custodia\n"
        u"02  37+3..58+7      64  Periodo: 14/02/2026 a 16/03/2026\n"
        u"05  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"06  1..15           33  BANCO DO BRASIL\n"
        u"07  1..17           32  Cod. Custodia: 01\n"
        u"07  30..52          32  Dt.Custodia: 10/03/2026\n"
        u"07  60..78          32  C. Corrente: 5555-1\n"
        u"09  1..7+7          64  Bco. Cheque\n"
        u"09  10..15+3        64  No Cheque\n"
        u"09  20..26          64  Vencimento\n"
        u"09  30..33+9        64  Cliente\n"
        u"09  70..74+6        64  CPF/CNPJ\n"
        u"09  91..93+5        64  Valor\n"
        u"10  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"11  1..2+1          64  001\n"
        u"11  10..13+2        64  100001\n"
        u"11  20..26          64  20/03/2026\n"
        u"11  30..31+8        64  JOAO\n"
        u"11  70..78+8        64  111.222.333-44\n"
        u"11  92+1..95+3      64  150,00\n"
        u"12  1..2+1          64  237\n"
        u"12  10..13+2        64  200002\n"
        u"12  20..26          64  25/03/2026\n"
        u"12  30..32+5        64  MARIA\n"
        u"12  70..81+6        64  12.345.678/0001-99\n"
        u"12  90+7..95+3      64  1.234,50\n"
        u"14  20..30          32  Quantidade:\n"
        u"14  35..36          33  02\n"
        u"14  70..75          32  Total:\n"
        u"14  89..96          33  1.384,50\n"
        u"15  1..4            33  ITAU\n"
        u"16  1..17           32  Cod. Custodia: 02\n"
        u"16  30..52          32  Dt.Custodia: 12/03/2026\n"
        u"16  60..78          32  C. Corrente: 7777-2\n"
        u"18  1..7+7          64  Bco. Cheque\n"
        u"18  10..15+3        64  No Cheque\n"
        u"18  20..26          64  Vencimento\n"
        u"18  30..33+9        64  Cliente\n"
        u"18  70..74+6        64  CPF/CNPJ\n"
        u"18  91..93+5        64  Valor\n"
        u"19  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"20  1..2+1          64  341\n"
        u"20  10..13+2        64  300003\n"
        u"20  20..26          64  30/03/2026\n"
        u"20  30..32+5        64  PEDRO\n"
        u"20  70..78+8        64  555.666.777-88\n"
        u"20  92+8..95+3      64  99,99\n"
        u"22  20..30          32  Quantidade:\n"
        u"22  35..36          33  01\n"
        u"22  70..75          32  Total:\n"
        u"22  92..96          33  99,99\n"
        u"24  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"25  1..17           32  Quantidade Total:\n"
        u"25  30..31          32  03\n"
        u"25  70..81          32  Total Geral:\n"
        u"25  89..96          32  1.484,49\n"));
}

void tst_ChequesRecebidos::custodyPageBreakRepeatsHeadings()
{
    tests::exec(QStringLiteral("insert into custodia (CodCustodia, DtCustodia, NumBanco, ContaCorrente) "
                               "values (1, '2026-03-10', 1, '5555-1')"));
    // Headings on 9, the rule on 10, cheques from 11: the 54th falls on 64,
    // past the body, so it opens page 2 under the headings again.
    for (int i = 1; i <= 54; ++i)
        title({{QStringLiteral("codcli"), 10}, {QStringLiteral("numcheque"), QString::number(i)},
               {QStringLiteral("vlliq"), 1}, {QStringLiteral("StatusCH"), QStringLiteral("CC")},
               {QStringLiteral("CodCustodia"), 1}});
    TfrmRelCustodia w;
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    const QStringList lines = paper.split(u'\n');
    const qsizetype page2 = lines.indexOf(QStringLiteral("== página 2 de 2 =="));
    // indexOf() gives -1 when there is no second page; stopping here keeps the offsets below from
    // reaching outside the list.
    QVERIFY(page2 > 0);
    QCOMPARE(lines.at(page2 - 4), QStringLiteral("63  10..10+4        64  53"));
    QCOMPARE(lines.mid(page2 + 4, 8),
             (QStringList{QStringLiteral("06  1..7+7          64  Bco. Cheque"),
                          QStringLiteral("06  10..15+3        64  No Cheque"),
                          QStringLiteral("06  20..26          64  Vencimento"),
                          QStringLiteral("06  30..33+9        64  Cliente"),
                          QStringLiteral("06  70..74+6        64  CPF/CNPJ"),
                          QStringLiteral("06  91..93+5        64  Valor"),
                          QStringLiteral("07  1..96           32  ") + QString(96, u'-'),
                          QStringLiteral("08  10..10+4        64  54")}));
}

void tst_ChequesRecebidos::depositListsChequesStillDeposited()
{
    chequeBatches();
    TfrmRelDepositoCH w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Relatório de Depósitos de Cheques"));
    QCOMPARE(listed(w.DBGrid1),
             QStringList{QStringLiteral("11/03/2026|18/03/2026|104|400006|80,00|PEDRO|555.666.777-88|341")});
    QCOMPARE(w.lblQtde->text(), QStringLiteral("01"));
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  12+5..83+5       8  Relacao de Cheques Depositados\n"
        u"02  37+3..58+7      64  Periodo: 14/02/2026 a 16/03/2026\n"
        u"05  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"06  1..4            33  ITAU\n"
        u"07  1..17           32  Cod. Deposito: 01\n"
        u"07  30..52          32  Dt.Deposito: 11/03/2026\n"
        u"07  60..78          32  C. Corrente: 7777-2\n"
        u"09  1..7+7          64  Bco. Cheque\n"
        u"09  10..15+3        64  No Cheque\n"
        u"09  20..26          64  Vencimento\n"
        u"09  30..33+9        64  Cliente\n"
        u"09  70..74+6        64  CPF/CNPJ\n"
        u"09  91..93+5        64  Valor\n"
        u"10  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"11  1..2+1          64  104\n"
        u"11  10..13+2        64  400006\n"
        u"11  20..26          64  18/03/2026\n"
        u"11  30..32+5        64  PEDRO\n"
        u"11  70..78+8        64  555.666.777-88\n"
        u"11  92+8..95+3      64  80,00\n"
        u"13  20..30          32  Quantidade:\n"
        u"13  35..36          33  01\n"
        u"13  70..75          32  Total:\n"
        u"13  92..96          33  80,00\n"
        u"15  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"16  1..17           32  Quantidade Total:\n"
        u"16  30..31          32  01\n"
        u"16  70..81          32  Total Geral:\n"
        u"16  92..96          32  80,00\n"));
}

void tst_ChequesRecebidos::returnedChequesByDateAndName()
{
    returnedCheques();
    TfrmDevolucaoCheques w;
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{QStringLiteral("1|JOAO|001|500001|45,00|05/03/2026|ANA"),
                          QStringLiteral("2|MARIA|001|500002|55,50|05/03/2026|ANA"),
                          QStringLiteral("3|PEDRO|001|500003|65,00|10/03/2026|ANA")}));
    QCOMPARE(w.lblQtde->text(), QStringLiteral("03"));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("165,50"));
    // No button is clicked after typing, so the list has to follow the field by itself. Of the
    // three names listed, only MARIA contains MA. Her row keeps its leading 2, so that number
    // belongs to the cheque and is not a position in the list.
    type(w.edtCliente, QStringLiteral("ma"));
    QCOMPARE(w.edtCliente->text(), QStringLiteral("MA"));
    QCOMPARE(gridRows(w.DBGrid1), QStringList{QStringLiteral("2|MARIA|001|500002|55,50|05/03/2026|ANA")});
    QCOMPARE(w.lblTotal->text(), QStringLiteral("55,50"));
}

void tst_ChequesRecebidos::returnedChequesPrintout()
{
    returnedCheques();
    TfrmDevolucaoCheques w;
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // Grouped by return date, with headings and a subtotal for each date: 45,00 + 55,50 = 100,50
    // for 05/03 and 65,00 for 10/03, which make 165,50. The leading numbers run on through the
    // groups, as in the grid.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  10+7..79+3       8  Relacao de Cheques Devolvidos\n"
        u"02  29+5..60+5      32  Periodo: 14/02/2026 a 16/03/2026\n"
        u"06  1..29           33  Data de Devolucao: 05/03/2026\n"
        u"08  1..7            65  Lancamento\n"
        u"08  15..18+9        65  Cliente\n"
        u"08  60..64+6        65  No Banco\n"
        u"08  70..75+3        65  No Cheque\n"
        u"08  80..82+5        65  Valor\n"
        u"08  90..93+9        65  Usuario\n"
        u"09  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"10  1..0+7          64  1\n"
        u"10  15..16+8        64  JOAO\n"
        u"10  60..61+1        64  001\n"
        u"10  70..73+2        64  500001\n"
        u"10  82+8..85+3      64  45,00\n"
        u"10  90..91+1        64  ANA\n"
        u"11  1..0+7          64  2\n"
        u"11  15..17+5        64  MARIA\n"
        u"11  60..61+1        64  001\n"
        u"11  70..73+2        64  500002\n"
        u"11  82+8..85+3      64  55,50\n"
        u"11  90..91+1        64  ANA\n"
        u"13  1..11           32  Quantidade:\n"
        u"13  20..21          33  02\n"
        u"13  60..65          32  Total:\n"
        u"13  88..93          33  100,50\n"
        u"16  1..29           33  Data de Devolucao: 10/03/2026\n"
        u"18  1..7            65  Lancamento\n"
        u"18  15..18+9        65  Cliente\n"
        u"18  60..64+6        65  No Banco\n"
        u"18  70..75+3        65  No Cheque\n"
        u"18  80..82+5        65  Valor\n"
        u"18  90..93+9        65  Usuario\n"
        u"19  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"20  1..0+7          64  3\n"
        u"20  15..17+5        64  PEDRO\n"
        u"20  60..61+1        64  001\n"
        u"20  70..73+2        64  500003\n"
        u"20  82+8..85+3      64  65,00\n"
        u"20  90..91+1        64  ANA\n"
        u"22  1..11           32  Quantidade:\n"
        u"22  20..21          33  01\n"
        u"22  60..65          32  Total:\n"
        u"22  89..93          33  65,00\n"
        u"27  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"28  1..11           32  Quantidade:\n"
        u"28  20..21          33  03\n"
        u"28  60..71          32  Total Geral:\n"
        u"28  88..93          33  165,50\n"));
}

// Supplies main(). The include under it brings in the code moc generates for the Q_OBJECT class;
// as the class is declared in a .cpp and not in a header, the link would fail without it.
TARVELO_TEST_MAIN(tst_ChequesRecebidos)
#include "tst_chequesrecebidos.moc"
