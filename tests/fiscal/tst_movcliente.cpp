/*
 * Checks one customer's credit window from its grids and summary labels through to the printed
 * page. init() reseeds the customer, species and title tables, so a test may change a limit, a
 * value or a title without disturbing the next. A test then builds the window and calls prepare()
 * with the customer's code, which fills the grids and labels without the window being shown.
 * Printing runs inside the button's click, so the answer to the question and the handler that
 * reads the preview are set up beforehand, and the handler leaves the page's text in a local
 * string to compare afterwards.
 */
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/widgets.h"

#include "app/handoffs.h"
#include "fiscal/customers/tfrmmovcliente.h"
#include "fiscal/typing/typingsearches.h"

#include <QAction>
#include <QLabel>

using platform::Button;
using namespace Qt::StringLiterals;

// A customer's credit position: the open and settled titles, the figures
// over the titles of a registered species, the credit left, and the printout.
class TestMovCliente : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so both rows of
    // summaryLines() start from the full seed, settled title included.
    void init();
    void figuresAndLists();
    void customerWithoutTitles();
    void printout();
    void printoutAtFullWidth();
    void printoutLarguraCheia();
    // Qt Test pairs this with summaryLines() by the _data suffix; renaming one without the other
    // leaves the test without its rows.
    void summaryLines_data();
    void summaryLines();
};

// Seeds customer 10 with a limit of 500 and four titles, and customer 11 with no limit and no
// title. The figures expected further down are worked out from these rows, so a changed value,
// date or species here changes the labels, the grids and the printed page together.
void TestMovCliente::init()
{
    // This init() hides the base class's slot of the same name, so the base set-up has to be
    // called by hand.
    TestCase::init();
    tests::truncate({u"contasreceber"_s, u"cadcliente"_s, u"cadmoeda"_s});
    tests::exec(u"insert into cadmoeda (codmoeda, moeda) values (1, 'DINHEIRO'), (2, 'DUPLICATA MERCANTIL')"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, endereco, numero, bairro, cidade, uf, cpf, cnpj, ie, "
                u"tel1, tel2, limcred) values (10, 'JOSE DAS COUVES LTDA', 'RUA DAS FLORES', '10', 'CENTRO', "
                u"'FORTALEZA', 'CE', '', '12.345.678/0001-90', '0612345', '(85)3333-4444', '', 500), "
                u"(11, 'SEM TITULOS', '', '', '', '', 'CE', '123.456.789-09', '', '', '', '', 0)"_s);
    // Open: one overdue, one due later; settled: one paid 5 days late; one of
    // an unregistered species, left out of everything.
    // (Species 9 deleted after its title was written.)
    tests::writtenBeforeGone({{tests::Register::Species, 9}}, [] {
        // Title 90 carries species 1 in moeda and '2' in moedaorig, which tells the two columns
        // apart: the lists are expected to name it DUPLICATA MERCANTIL, after moedaorig. Title 103
        // would raise the open total from 150,50 to 1.149,50 if it were counted.
        tests::exec(u"insert into contasreceber (codcli, comanda, dtfaturamento, dtvencimento, dtquitacao, vlliq, "
                    u"moeda, moedaorig) values "
                    u"(10, 101, '2026-02-01', '2026-03-01', null, 100, 2, '2'), "
                    u"(10, 102, '2026-02-01', '2026-04-01', null, 50.5, 1, '1'), "
                    u"(10, 90, '2026-01-01', '2026-01-10', '2026-01-15', 80, 1, '2'), "
                    u"(10, 103, '2026-02-01', '2026-02-10', null, 999, 9, '9')"_s);
    });
}

void TestMovCliente::figuresAndLists()
{
    TfrmMovCliente w;
    w.prepare(InvoiceCustomer{10});
    // The fifth column is days past the due date, negative while the title is not yet due. Due on
    // 01/03 with 15 days and on 01/04 with -16 both put the current day at 16/03/2026, so these
    // figures hold only for that day.
    QCOMPARE(gridRows(w.grdAbertos), (QStringList{u"DUPLICATA MERCANTIL|101|01/02/2026|01/03/2026|15|100,00"_s,
                                                  u"DINHEIRO|102|01/02/2026|01/04/2026|-16|50,50"_s}));
    // For a settled title the days run from the due date to the payment, 10/01 to 15/01 giving 5,
    // and the current day plays no part.
    QCOMPARE(gridRows(w.grdQuitados), QStringList{u"DUPLICATA MERCANTIL|90|10/01/2026|15/01/2026|5|80,00"_s});
    // Purchases are open plus settled, 100 + 50,50 + 80 = 230,50 over three titles. Only title 101
    // is overdue, hence 100,00 and a count of 1. The longest delay is 5, from the settled title,
    // although the open one is already 15 days late. The balance is the limit less the open
    // titles, 500 - 150,50 = 349,50.
    QCOMPARE((QStringList{w.lblCompras->text(), w.lblAberto->text(), w.lblAtraso->text(), w.lblQtAtrasados->text(),
                          w.lblQuitado->text(), w.lblMaxAtraso->text(), w.lblLimite->text(), w.lblUtilizado->text(),
                          w.lblSaldo->text()}),
             (QStringList{u"3 - 230,50"_s, u"2 - 150,50"_s, u"100,00"_s, u"1"_s, u"1 - 80,00"_s, u"5"_s, u"500,00"_s,
                          u"2 - 150,50"_s, u"349,50"_s}));

    // Opened from the customer query's menu.
    TfrmEmissaoNF query;
    // The menu action works on the query's current row, so the row is placed on customer 10 before
    // it is triggered.
    QVERIFY(query.query()->Locate(u"codcli"_s, 10));
    QString shown;
    // The label is read inside the handler, while the dialog is open. The cast relies on the class
    // name the handler is registered under.
    tests::dialogs().onModal(u"TfrmMovCliente"_s, [&shown](QDialog *d) {
        shown = static_cast<TfrmMovCliente *>(d)->lblCliente->text();
        return 0;
    });
    query.MovimentacoesdoCliente1->trigger();
    tests::dialogs().take();
    QCOMPARE(shown, u"JOSE DAS COUVES LTDA"_s);
}

void TestMovCliente::customerWithoutTitles()
{
    TfrmMovCliente w;
    // With no title to add up, the counts and sums must read as zeros and not as blanks.
    w.prepare(InvoiceCustomer{11});
    QCOMPARE((QStringList{w.lblCompras->text(), w.lblAtraso->text(), w.lblMaxAtraso->text(), w.lblSaldo->text()}),
             (QStringList{u"0 - 0,00"_s, u"0,00"_s, u"0"_s, u"0,00"_s}));
    // With no credit limit the balance is nil even with open titles.
    tests::exec(u"update cadcliente set limcred = 0 where codcli = 10"_s);
    // prepare() is called again on the same window to read the changed limit. The two open titles
    // still add up to 150,50, so a plain subtraction would show -150,50 here.
    w.prepare(InvoiceCustomer{10});
    QCOMPARE(w.lblSaldo->text(), u"0,00"_s);
}

void TestMovCliente::printout()
{
    TfrmMovCliente w;
    w.prepare(InvoiceCustomer{10});
    QString paper;
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    // "Não" asks for the settled titles as well, which is why the page below has both blocks.
    tests::dialogs().answer(Button::No);
    w.btnImprimir->click();
    // The question comes before the preview, so it is the first dialog recorded.
    QCOMPARE(tests::dialogs().take().value(0).text, TfrmMovCliente::kSomenteAbertos);
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  45..87+2         8  Analise de Credito\n"
        u"03  1..30           32  Cliente.: JOSE DAS COUVES LTDA\n"
        u"03  50..77          32  CNPJ....: 12.345.678/0001-90\n"
        u"04  1..28           32  Endereco: RUA DAS FLORES, 10\n"
        u"04  50..73          32  Telefone: (85)3333-4444/\n"
        u"05  1..16           32  Bairro..: CENTRO\n"
        u"05  50..73          32  Cidade..: FORTALEZA - CE\n"
        u"06  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"08  1..60            8  Contas Receber em Aberto:\n"
        u"10  1..5            32  Moeda\n"
        u"10  20..26          32  Comanda\n"
        u"10  30..38          32  Dt.Fatur.\n"
        u"10  45..54          32  Vencimento\n"
        u"10  64..69          32  Atraso\n"
        u"10  91..95          32  Valor\n"
        u"11  1..9            32  DUPLICATA\n"
        u"11  25..27          32  101\n"
        u"11  30..39          32  01/02/2026\n"
        u"11  45..54          32  01/03/2026\n"
        u"11  69..70          32  15\n"
        u"11  90..95          32  100,00\n"
        u"12  1..8            32  DINHEIRO\n"
        u"12  25..27          32  102\n"
        u"12  30..39          32  01/02/2026\n"
        u"12  45..54          32  01/04/2026\n"
        u"12  68..70          32  -16\n"
        u"12  91..95          32  50,50\n"
        u"15  1..55+2          8  Contas Receber Quitado:\n"
        u"17  1..5            32  Moeda\n"
        u"17  20..26          32  Comanda\n"
        u"17  30..38          32  Dt.Fatur.\n"
        u"17  45..54          32  Vencimento\n"
        u"17  64..69          32  Atraso\n"
        u"17  91..95          32  Valor\n"
        u"18  1..9            32  DUPLICATA\n"
        u"18  26..27          32  90\n"
        u"18  30..39          32  15/01/2026\n"
        u"18  45..54          32  10/01/2026\n"
        u"18  69..70          32  05\n"
        u"18  91..95          32  80,00\n"
        u"21  1..7            33  Resumo:\n"
        u"22  1..11+9         64  Total em Compras:\n"
        u"22  22+1..25+3      64  230,50\n"
        u"22  40..50+9        64  Total em Aberto.:\n"
        u"22  62+1..65+3      64  150,50\n"
        u"22  70..80+9        64  Total em Atraso.:\n"
        u"22  92+1..95+3      64  100,00\n"
        u"23  1..11+9         64  Total Quitado...:\n"
        u"23  22+8..25+3      64  80,00\n"
        u"23  40..50+9        64  Maximo Atraso...:\n"
        u"23  65..65+4        64  05\n"
        u"23  70..80+9        64  Qtde. Atrasados.:\n"
        u"23  95..95+4        64  01\n"
        u"25  1..11+9         64  Lim. Credito....:\n"
        u"25  22+1..25+3      64  500,00\n"
        u"26  1..11+9         64  Lim. Utilizado..:\n"
        u"26  22+1..25+3      64  150,50\n"
        u"27  1..11+9         64  Lim. Disponivel.:\n"
        u"27  22+1..25+3      64  349,50\n"));
}

// A customer whose texts fill their columns and titles of millions: the
// left texts stop short of the right ones, every value whole.
void TestMovCliente::printoutAtFullWidth()
{
    // Name and address are longer than the room left of column 50, and both telephones are filled
    // so that the right-hand text is long too.
    tests::exec(u"update cadcliente set cliente = rpad('JOSE DAS COUVES COMERCIO DE ', 80, 'X'), "
                u"endereco = rpad('RUA DAS FLORES ', 50, 'Y'), numero = '12345', tel1 = '(85) 99999-0001', "
                u"tel2 = '(85) 99999-0002', bairro = rpad('CENTRO ', 30, 'B') where codcli = 10"_s);
    tests::exec(u"update contasreceber set vlliq = 9999999.99 where comanda = 101"_s);
    TfrmMovCliente w;
    w.prepare(InvoiceCustomer{10});
    QString paper;
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d)); // fails on a text over another or cut
        return 0;
    });
    tests::dialogs().answer(Button::No);
    w.btnImprimir->click();
    tests::dialogs().take();
    const QStringList lines = tests::printedLines(paper);
    // The left text is cut at 48 characters, one blank column before the right text at 50. The
    // label takes 10 and the name's opening words 28, so 10 of the X's remain.
    QVERIFY2(lines.contains(QString(u"Cliente.: JOSE DAS COUVES COMERCIO DE "_s + QString(80, u'X')).left(48)
                            + u"|CNPJ....: 12.345.678/0001-90"_s),
             qPrintable(paper));
    // The same 48 characters hold the label and street, 25 in all, and 23 Y's, so the house number
    // after the address no longer fits. The telephones are printed whole.
    QVERIFY2(lines.contains(QString(u"Endereco: RUA DAS FLORES "_s + QString(50, u'Y')).left(48)
                            + u"|Telefone: (85) 99999-0001/(85) 99999-0002"_s),
             qPrintable(paper));
    QVERIFY2(paper.contains(u"9.999.999,99"_s), qPrintable(paper));
}

// The customer and the species registers filled to every column's full
// width, settled titles printed too: every text keeps to its place.
void TestMovCliente::printoutLarguraCheia()
{
    tests::fillToFullWidth({u"cadcliente"_s, u"cadmoeda"_s}, {u"foto"_s});
    // Sets the settled title to millions as well, so both blocks print wide values.
    tests::exec(u"update contasreceber set vlliq = 9999999.99"_s);
    TfrmMovCliente w;
    w.prepare(InvoiceCustomer{10});
    QString paper;
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d)); // fails on a text over another or cut
        return 0;
    });
    tests::dialogs().answer(Button::No);
    w.btnImprimir->click();
    tests::dialogs().take();
    // The W's following the seeded name show that the widened register text reached the page, so
    // the layout was tried with long texts and not with the short seed.
    QVERIFY2(paper.contains(u"JOSE DAS COUVES LTDAWWW"_s), qPrintable(paper));
}

// The lines the summary starts on, counted as the printout counts them: the
// counter stands past the last title (13 for two open ones); "Não" moves it
// two lines on whether or not a settled title follows, "Resumo:" stands two
// lines further and the limits one blank line below the totals.
void TestMovCliente::summaryLines_data()
{
    QTest::addColumn<bool>("onlyOpen");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("so_em_aberto") << true << QStringList{u"15 Resumo:"_s, u"16 Total em Compras:"_s,
                                                          u"17 Total Quitado...:"_s, u"19 Lim. Credito....:"_s,
                                                          u"20 Lim. Utilizado..:"_s, u"21 Lim. Disponivel.:"_s};
    QTest::newRow("quitados_sem_nenhum") << false << QStringList{u"17 Resumo:"_s, u"18 Total em Compras:"_s,
                                                                 u"19 Total Quitado...:"_s, u"21 Lim. Credito....:"_s,
                                                                 u"22 Lim. Utilizado..:"_s, u"23 Lim. Disponivel.:"_s};
}

void TestMovCliente::summaryLines()
{
    QFETCH(bool, onlyOpen);
    QFETCH(QStringList, lines);
    // Removes title 90, so "Não" finds no settled title to print and both rows start from the same
    // two open ones.
    tests::exec(u"delete from contasreceber where codcli = 10 and dtquitacao is not null"_s);
    TfrmMovCliente w;
    w.prepare(InvoiceCustomer{10});
    QString paper;
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    tests::dialogs().answer(onlyOpen ? Button::Yes : Button::No);
    w.btnImprimir->click();
    tests::dialogs().take();
    QStringList labels;
    for (const QString &line : paper.split(u'\n')) {
        // In the page's text dump the line number fills the first two characters and the printed
        // text starts at the 24th position counted from zero, so a change of that layout breaks
        // this parsing.
        const QString text = line.mid(24);
        // One label is kept for each summary line: "Total em Aberto" and "Total em Atraso" share
        // the line of "Total em Compras" and would only repeat its number.
        if (text.startsWith(u"Resumo"_s) || text.startsWith(u"Total em Compras"_s) ||
            text.startsWith(u"Total Quitado"_s) || text.startsWith(u"Lim. "_s))
            labels << line.left(2) + u' ' + text;
    }
    QCOMPARE(labels, lines);
}

// The test class is declared in this source file with Q_OBJECT, so moc's output for it has to be
// included here, after the class.
TARVELO_TEST_MAIN(TestMovCliente)
#include "tst_movcliente.moc"
