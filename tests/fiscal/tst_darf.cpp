/*
 * Checks the DARF window, which sums a year's incoming and outgoing invoices into month-by-column
 * figures. Before each test both invoice tables are refilled with the same rows, chosen to sit on
 * the edges of the rules: year limits, missing CFOP, cancelled notes, unsaved entries. The tests
 * then open the form and read the figures back from its labels, its message dialog or the text of
 * its print preview. The expected figures are worked out from those rows, so changing one row can
 * affect the sums test and the printed page together.
 */
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "fiscal/exports/tfrmdarf.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Button;
using namespace Qt::StringLiterals;

class TestDARF : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot before each test function, so no test sees rows left by another.
    void init()
    {
        tests::TestCase::init();
        tests::truncate({u"nfentradas"_s, u"nfsaidas"_s});
        // Expected for 2026: purchases in January are 1000 + 234.56 = 1234.56, and other entries
        // in February are 50 + 10 = 60, the row with a null CFOP included. The 'EC' row gives the
        // 20.50 of March's Consumo, while the 'B' row adds nothing to March's purchases despite
        // its 1102. The last two rows fall one day outside the year on either side.
        tests::exec(uR"(
            insert into nfentradas (tipo, cfop, dtentrada, vltotalnf)
            values ('A', '1102', '2026-01-10', 1000), ('AB', '2101', '2026-01-31', 234.56),
                   ('A', '1910', '2026-02-01', 50), ('AB', null, '2026-02-20', 10),
                   ('EC', '1556', '2026-03-05', 20.5), ('B', '1102', '2026-03-06', 99),
                   ('A', '1102', '2025-12-31', 777), ('A', '1102', '2027-01-01', 888))"_s);
        // Saved entries (their lines counted); one still being typed counts nowhere.
        tests::exec(u"update nfentradas set QtItens = 1"_s);
        // Must come after the update, which would otherwise mark this row as saved too; counted,
        // it would raise January's purchases from 1234.56 to 1239.56.
        tests::exec(u"insert into nfentradas (tipo, cfop, dtentrada, vltotalnf) values ('A', '1102', '2026-01-11', 5)"_s);
        // February's other outgoing figure is 100 + 40 = 140, from a 5405 sale and an 'ENTRADA'
        // row with CFOP 1102. March's 300 and April's 70 are cancelled and must leave their
        // columns at zero. December 31 checks that the year's last day is included.
        tests::exec(uR"(
            insert into nfsaidas (tipo, EntSai, cfop, dtemissao, vlnota, dtcancel)
            values ('A', 'SAIDA', '5102', '2026-01-15', 1234567.89, null),
                   ('A', 'SAIDA', '5405', '2026-02-02', 100, null),
                   ('A', 'ENTRADA', '1102', '2026-02-03', 40, null),
                   ('AB', 'SAIDA', '6102', '2026-03-04', 300, '2026-03-05'),
                   ('S', 'SAIDA', '5933', '2026-03-09', 150, null),
                   ('S', 'SAIDA', '5933', '2026-04-09', 70, '2026-04-10'),
                   ('AB', 'SAIDA', '6403', '2026-12-31', 0.1, null),
                   ('A', 'ENTRADA', '5102', '2026-05-06', 55, null))"_s);
    }

    void somasDoAno();
    void anoSemNotasEAnoInvalido();
    void impressao();
};

// Each invoice lands in exactly one column of its month; cancelled ones in none.
void TestDARF::somasDoAno()
{
    // No search is clicked here: the figures below must come from the one made on opening.
    TfrmDARF w; // opens on the current year, searched at once
    QCOMPARE(w.edtAno->text(), u"2026"_s);
    using darf::Column;
    // The Total column adds only sales and services: February stays at 0,00 despite its 140,00 of
    // other outgoing notes, and the year gives 1.234.567,89 + 0,10 + 150,00 = 1.234.717,99.
    const struct
    {
        Column column;
        int month; // 0 for the column's total
        QString shown;
    } cases[] = {
        {darf::Compras, 1, u"1.234,56"_s},      {darf::Compras, 3, u"0,00"_s},
        {darf::Compras, 0, u"1.234,56"_s},      {darf::OutEntradas, 2, u"60,00"_s},
        {darf::Consumo, 3, u"20,50"_s},         {darf::Vendas, 1, u"1.234.567,89"_s},
        {darf::Vendas, 12, u"0,10"_s},          {darf::OutSaidas, 2, u"140,00"_s},
        // An entry kept among the outgoing invoices is no sale, whatever its CFOP.
        {darf::Vendas, 5, u"0,00"_s},           {darf::Total, 5, u"0,00"_s},
        {darf::OutSaidas, 3, u"0,00"_s},        {darf::Servicos, 3, u"150,00"_s},
        {darf::Servicos, 4, u"0,00"_s},         {darf::Total, 1, u"1.234.567,89"_s},
        {darf::Total, 2, u"0,00"_s},            {darf::Total, 3, u"150,00"_s},
        {darf::Total, 0, u"1.234.717,99"_s},    {darf::OutEntradas, 0, u"60,00"_s},
    };
    for (const auto &c : cases) {
        // Months in the table run from 1 to 12, but monthLabel counts from 0.
        const QLabel *label = c.month ? w.monthLabel(c.column, c.month - 1) : w.totalLabel(c.column);
        // The message carries the label's name and text, since a failure inside the loop would not
        // otherwise tell which case broke.
        QVERIFY2(label->text() == c.shown, qPrintable(label->objectName() + u": "_s + label->text()));
    }
    // Also reached by object name, so renaming these two labels in the form breaks the test even
    // if the sums are right.
    QCOMPARE(w.findChild<QLabel *>(u"v01"_s)->text(), u"1.234.567,89"_s);
    QCOMPARE(w.findChild<QLabel *>(u"Label37"_s)->text(), u"1.234.717,99"_s);
}

void TestDARF::anoSemNotasEAnoInvalido()
{
    // Opens on 2026 with figures in the grid, so the zeros expected for 2024 prove that a search
    // clears old values.
    TfrmDARF w;
    type(w.edtAno, u"2024"_s);
    w.btnPesquisar->click();
    for (int c = 0; c < darf::ColumnCount; ++c) {
        for (int m = 0; m < 12; ++m)
            QCOMPARE(w.monthLabel(darf::Column(c), m)->text(), u"0,00"_s);
        QCOMPARE(w.totalLabel(darf::Column(c))->text(), u"0,00"_s);
    }
    // A year half typed is refused and the grid keeps the year it shows.
    type(w.edtAno, u"2026"_s);
    // Brings back nonzero figures; straight after 2024, a grid kept and a grid wiped would look
    // the same.
    w.btnPesquisar->click();
    w.edtAno->setText(u"20"_s);
    // The answer is queued before the click, because the message opens and closes while the click
    // is being handled.
    tests::dialogs().answer(Button::Ok);
    w.btnPesquisar->click();
    const auto told = tests::dialogs().take();
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0].text, u"Digite o ano com quatro algarismos."_s);
    // January's sales still show, so the refused search neither cleared nor reloaded the grid.
    QCOMPARE(w.monthLabel(darf::Vendas, 0)->text(), u"1.234.567,89"_s);
}

void TestDARF::impressao()
{
    TfrmDARF w;
    QString paper;
    // Registered before the click that opens the preview; the handler copies the page text out
    // while the dialog still exists, and the comparison reads it afterwards.
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    w.SpeedButton1->click();
    // Figures right-aligned in their picture from the column; the totals in bold.
    QCOMPARE(paper, QString(uR"(== página 1 de 1 ==
02  31+1..58+9       8  Relacao DARF
06  1..2+1          65  Mes
06  12..15+9        65  Compras
06  22..25+2        65  Vendas
06  32..35+9        65  Consumo
06  43..50+4        65  Out.Entradas
06  59..65          65  Out.Saidas
06  76..80+6        65  Servicos
06  93..95+5        65  Total
08  1..4+9          65  Janeiro
08  10+7..15+3      64  1.234,56
08  20..27+4        64  1.234.567,89
08  33+5..35+3      64  0,00
08  48+5..50+3      64  0,00
08  63+5..65+3      64  0,00
08  78+5..80+3      64  0,00
08  90..95         128  1234567,89
09  1..6+3          65  Fevereiro
09  13+5..15+3      64  0,00
09  23+5..25+3      64  0,00
09  33+5..35+3      64  0,00
09  47+8..50+3      64  60,00
09  62+1..65+3      64  140,00
09  78+5..80+3      64  0,00
09  93+5..95+3      64  0,00
10  1..3+5          65  Marco
10  13+5..15+3      64  0,00
10  23+5..25+3      64  0,00
10  32+8..35+3      64  20,50
10  48+5..50+3      64  0,00
10  63+5..65+3      64  0,00
10  77+1..80+3      64  150,00
10  92+1..95+3      64  150,00
11  1..3+5          65  Abril
11  13+5..15+3      64  0,00
11  23+5..25+3      64  0,00
11  33+5..35+3      64  0,00
11  48+5..50+3      64  0,00
11  63+5..65+3      64  0,00
11  78+5..80+3      64  0,00
11  93+5..95+3      64  0,00
12  1..2+8          65  Maio
12  13+5..15+3      64  0,00
12  23+5..25+3      64  0,00
12  33+5..35+3      64  0,00
12  48+5..50+3      64  0,00
12  63+5..65+3      64  0,00
12  78+5..80+3      64  0,00
12  93+5..95+3      64  0,00
13  1..3+5          65  Junho
13  13+5..15+3      64  0,00
13  23+5..25+3      64  0,00
13  33+5..35+3      64  0,00
13  48+5..50+3      64  0,00
13  63+5..65+3      64  0,00
13  78+5..80+3      64  0,00
13  93+5..95+3      64  0,00
14  1..3+5          65  Julho
14  13+5..15+3      64  0,00
14  23+5..25+3      64  0,00
14  33+5..35+3      64  0,00
14  48+5..50+3      64  0,00
14  63+5..65+3      64  0,00
14  78+5..80+3      64  0,00
14  93+5..95+3      64  0,00
15  1..4+2          65  Agosto
15  13+5..15+3      64  0,00
15  23+5..25+3      64  0,00
15  33+5..35+3      64  0,00
15  48+5..50+3      64  0,00
15  63+5..65+3      64  0,00
15  78+5..80+3      64  0,00
15  93+5..95+3      64  0,00
16  1..5+6          65  Setembro
16  13+5..15+3      64  0,00
16  23+5..25+3      64  0,00
16  33+5..35+3      64  0,00
16  48+5..50+3      64  0,00
16  63+5..65+3      64  0,00
16  78+5..80+3      64  0,00
16  93+5..95+3      64  0,00
17  1..4+9          65  Outubro
17  13+5..15+3      64  0,00
17  23+5..25+3      64  0,00
17  33+5..35+3      64  0,00
17  48+5..50+3      64  0,00
17  63+5..65+3      64  0,00
17  78+5..80+3      64  0,00
17  93+5..95+3      64  0,00
18  1..5+6          65  Novembro
18  13+5..15+3      64  0,00
18  23+5..25+3      64  0,00
18  33+5..35+3      64  0,00
18  48+5..50+3      64  0,00
18  63+5..65+3      64  0,00
18  78+5..80+3      64  0,00
18  93+5..95+3      64  0,00
19  1..5+6          65  Dezembro
19  13+5..15+3      64  0,00
19  23+5..25+3      64  0,10
19  33+5..35+3      64  0,00
19  48+5..50+3      64  0,00
19  63+5..65+3      64  0,00
19  78+5..80+3      64  0,00
19  93+5..95+3      64  0,10
20  1..3+5          65  Total
20  10+7..15+3      65  1.234,56
20  20..27+4        65  1.234.567,99
20  32+8..35+3      65  20,50
20  47+8..50+3      65  60,00
20  62+1..65+3      65  140,00
20  77+1..80+3      65  150,00
20  90..95         129  1234717,99
)"_s));
}

// The class is declared in this .cpp with Q_OBJECT, so its generated moc code has to be included
// here, after the class.
TARVELO_TEST_MAIN(TestDARF)
#include "tst_darf.moc"
