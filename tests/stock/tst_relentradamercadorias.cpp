/*
 * Checks the goods-entry report form from its filters down to the printed page, against a small
 * set of entries seeded before each test. A test builds the form only once its data is in place,
 * since the lists are already filled when the constructor returns. It then works the widgets or
 * handlers and compares grids, labels, messages and paper text with fixed values. Those values are
 * worked out from the seed, so a change to one seeded row can alter the expectations of several
 * tests.
 */
#include "tests/stock/receiptcase.h"
#include "tests/support/paper.h"
#include "tests/support/seed.h"

#include "app/reportwindow.h"
#include "platform/dateedit.h"
#include "platform/print/graphicreport.h"
#include "platform/print/preview.h"
#include "platform/print/printjob.h"
#include "platform/radiogroup.h"
#include "stock/receipt/tfrmrelentradamercadorias.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Three entries of the day (a purchase of supplier 12 with two lines, a
// simple delivery of supplier 13, an internal consumption) and a purchase of
// the day before.
void seedEntries()
{
    // Entry and issue dates differ on entries 1 and 2, so swapped columns would show on paper. The
    // three entries of the 16th add up to 1234.50 + 50 + 10 = 1294.50, the total the printed list
    // expects. Entry 4 would add 99 if the period let it through.
    tests::exec(uR"(
        insert into nfentradas (numtransent, codfornec, numnota, serie, cfop, tipo, dtentrada, dtemissao, vltotalnf,
                                obs)
        values (1, 12, 900, '1', '1102', 'AB', '2026-03-16', '2026-03-14', 1234.5, 'ENTREGA PARCIAL'),
               (2, 13, 77, 'A', '1102', 'A', '2026-03-16', '2026-03-15', 50, null),
               (3, 12, 901, '1', '1556', 'EC', '2026-03-16', '2026-03-16', 10, null),
               (4, 13, 78, '1', '1102', 'AB', '2026-03-15', '2026-03-15', 99, null))"_s);
    // Supplier 14 has no entry at all. The duplicate clause assigns the name to itself, so a row
    // already there stays as it is and the insert does not fail.
    tests::exec(uR"(
        insert into cadfornec (codfornec, fornecedor, uf) values (14, 'SEM NOTAS', 'CE')
        on duplicate key update fornecedor = fornecedor)"_s);
    // Only supplier 12 is given a state here; the expected paper shows SP on its rows and nothing
    // in that column for supplier 13.
    tests::exec(u"update cadfornec set uf = 'SP' where codfornec = 12"_s);
    // The lines of entry 1 add up to its header: 1050 + 184.50 = 1234.50. The line of entry 3 has
    // a value of 10 but quantity 0, so no unit value can be had by dividing.
    tests::exec(uR"(
        insert into nfentradasitens (numtransent, numnota, dtemissao, codprod, prcompra, qtent, vltotalnf)
        values (1, 900, '2026-03-14', 1, 10.5, 100, 1050), (1, 900, '2026-03-14', 2, 18.45, 10, 184.5),
               (2, 77, '2026-03-15', 1, 5, 10, 50), (3, 901, '2026-03-16', 2, 10, 0, 10))"_s);
    // Saved, their lines counted; one still being typed is no goods received.
    tests::exec(u"update nfentradas set QtItens = (select count(*) from nfentradasitens i "
                u"where i.numtransent = nfentradas.numtransent)"_s);
    // This must stay below the update that counts the lines, or entry 5 would get a count too. In
    // date, type and supplier it matches entry 1, so invoice 902 would then turn up beside 900.
    tests::exec(u"insert into nfentradas (numtransent, codfornec, numnota, tipo, dtentrada, dtemissao) "
                u"values (5, 12, 902, 'AB', '2026-03-16', '2026-03-16')"_s);
    tests::exec(u"insert into nfentradasitens (numtransent, numnota, codprod, qtent, vltotalnf) "
                u"values (5, 902, 1, 40, 400)"_s);
}

// Gives one column of the grid from top to bottom, counting columns from zero. Rows arrive as text
// joined with '|', so a cell holding that character would shift the ones after it. An empty grid
// gives an empty list, while a column past the end of a row breaks the precondition of at().
QStringList column(platform::DBGrid *grid, int at)
{
    QStringList cells;
    for (const QString &row : gridRows(grid))
        cells << row.split(u'|').at(at);
    return cells;
}

} // namespace

// Qt Test runs each private slot as a test function, except reserved names such as init.
class TestRelEntradaMercadorias : public ReceiptCase
{
    Q_OBJECT

private Q_SLOTS:
    // Called by Qt Test before each test function. It hides the init of the base class, which
    // therefore has to be called explicitly. The base goes first, because the seed refers to
    // suppliers 12 and 13 and products 1 and 2 without inserting them.
    void init()
    {
        ReceiptCase::init();
        seedEntries();
    }

    void filtrosETotais();
    void periodoSeAcerta();
    void listaDeNotasNoPapel();
    void umaNotaNoPapel();
    void notasNaLarguraCheia();
    void itensDesenhadosInteiros();
};

void TestRelEntradaMercadorias::filtrosETotais()
{
    // Nothing is clicked before the first checks: the form must open on the day's purchases with
    // the totals filled in.
    TfrmRelEntradaMercadorias w;
    QCOMPARE(w.btnSair->text(), u"Sair"_s);
    QCOMPARE(w.rgTipo->itemText(), u"Compra de Mercadoria"_s);
    QCOMPARE(column(w.DBGrid1, 2), QStringList{u"900"_s});
    QCOMPARE(w.lblTotalNotas->text(), u"1.234,50"_s);
    QCOMPARE(w.lblQtNotas->text(), u"1"_s);
    QCOMPARE(column(w.DBGrid2, 4), (QStringList{u"ANEL PRATA"_s, u"CAIXA PRESENTE"_s}));
    QCOMPARE(w.lblTotalItens->text(), u"1.234,50"_s);
    QCOMPARE(w.lblObs->text(), u"ENTREGA PARCIAL"_s);

    // Other entry types only under "Todas".
    w.rgTipo->setItemIndex(3);
    Q_EMIT w.rgTipo->itemClicked(3);
    QCOMPARE(column(w.DBGrid1, 2), (QStringList{u"900"_s, u"77"_s, u"901"_s}));
    QCOMPARE(w.lblQtNotas->text(), u"3"_s);
    // Two lines of 900 and one each of 77 and 901; the line of the unsaved 902 would make it five.
    QCOMPARE(w.lblQtItens->text(), u"4"_s);
    w.rgTipo->setItemIndex(0);
    Q_EMIT w.rgTipo->itemClicked(0);
    QCOMPARE(column(w.DBGrid1, 2), QStringList{u"77"_s});

    // Back to all types before typing: under index 0 only invoice 77 is listed, and it belongs to
    // the other supplier.
    w.rgTipo->setItemIndex(3);
    Q_EMIT w.rgTipo->itemClicked(3);
    // Lower case and only the start of the name still find DISTRIBUIDORA SUL LTDA, and the list
    // follows the typing without the search button.
    type(w.edtFornecedor, u"dist"_s);
    QCOMPARE(column(w.DBGrid1, 2), (QStringList{u"900"_s, u"901"_s}));
    // With no match the totals must drop to zero and not keep the figures of the previous list.
    type(w.edtFornecedor, u"NINGUEM"_s);
    QCOMPARE(gridRows(w.DBGrid1), QStringList{});
    QCOMPARE(w.lblQtNotas->text(), u"0"_s);
    QCOMPARE(w.lblTotalNotas->text(), u"0,00"_s);
    // The supplier text is cleared first, otherwise it would go on excluding everything while the
    // product is typed.
    type(w.edtFornecedor, QString());
    type(w.edtProduto, u"caixa"_s);
    QCOMPARE(column(w.DBGrid2, 1), (QStringList{u"900"_s, u"901"_s}));
}

// The period may not end before it starts, so leaving one box drags the other along. From 16 to
// 16, a start of the 20th moves the end to the 20th; an end of the 15th then moves the start back
// to the 15th. The search finds invoice 78, the only entry of that day.
void TestRelEntradaMercadorias::periodoSeAcerta()
{
    TfrmRelEntradaMercadorias w;
    w.dt1->setDate(QDate(2026, 3, 20));
    w.dt1Exit();
    QCOMPARE(w.dt2->date(), QDate(2026, 3, 20));
    w.dt2->setDate(QDate(2026, 3, 15));
    w.dt2Exit();
    QCOMPARE(w.dt1->date(), QDate(2026, 3, 15));
    w.btnPesquisarClick();
    QCOMPARE(column(w.DBGrid1, 2), QStringList{u"78"_s});

    // A date that is not one is refused with its reason, the list kept as it
    // was: not read as today, nor copied into the other box on leaving.
    w.dt1->setText(u"31/02/2026"_s);
    w.dt1Exit();
    QCOMPARE(w.dt2->date(), QDate(2026, 3, 15));
    // The answer is set before the click, because the message comes up while the click is still
    // being handled.
    tests::dialogs().answer(platform::Button::Ok);
    w.btnPesquisar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"'31/02/2026' não é uma data válida"_s});
    QCOMPARE(column(w.DBGrid1, 2), QStringList{u"78"_s});
}

// Each expected line gives the row, the horizontal span, a number and the text. The amounts all
// end at 95+3, so they are aligned on the right whatever their length. Accents are dropped in this
// mode, an entry without a note still prints a bare "Obs.:", and the count is padded to two
// digits.
void TestRelEntradaMercadorias::listaDeNotasNoPapel()
{
    TfrmRelEntradaMercadorias w;
    w.rgTipo->setItemIndex(3);
    Q_EMIT w.rgTipo->itemClicked(3);
    platform::PrintJob job(MatrixPrintProfile(u"Relação de Notas Fiscais de Entrada"_s));
    w.printInvoiceList(job);
    QCOMPARE(tests::paperText(job), QString::fromUtf8(R"(== página 1 de 1 ==
01  3+5..86+5        8  Relacao de Notas Fiscais de Entrada
02  34+3..55+7      64  Periodo: 16/03/2026 a 16/03/2026
03  41+6..48+3      64  Tipo: Todas
03  87+2..96        64  Pagina: 1 de 1
05  1..4+9          65  Entrada
05  10..13+9        65  Emissao
05  20..23+9        65  No Nota
05  27..28+8        65  CFOP
05  32..34+5        65  Serie
05  42..45+2        65  Codigo
05  50..56          65  Fornecedor
05  85..85+4        65  UF
05  90..96          65  Valor Nota
06  1..96           32  ------------------------------------------------------------------------------------------------
07  1..7            64  16/03/2026
07  10..16          64  14/03/2026
07  23+9..25        64  900
07  28+2..30        64  1102
07  36+3..36        64  1
07  45+6..46        64  12
07  50..64+4        64  DISTRIBUIDORA SUL LTDA
07  85..85+4        64  SP
07  90+7..95+3      64  1.234,50
08  1..14           64  Obs.:ENTREGA PARCIAL
09  1..7            64  16/03/2026
09  10..16          64  15/03/2026
09  24+6..25        64  77
09  28+2..30        64  1102
09  36+3..36        64  A
09  45+6..46        64  13
09  50..60+2        64  ATACADO NORTE SA
09  92+8..95+3      64  50,00
10  1..3+5          64  Obs.:
11  1..7            64  16/03/2026
11  10..16          64  16/03/2026
11  23+9..25        64  901
11  28+2..30        64  1556
11  36+3..36        64  1
11  45+6..46        64  12
11  50..64+4        64  DISTRIBUIDORA SUL LTDA
11  85..85+4        64  SP
11  92+8..95+3      64  10,00
12  1..3+5          64  Obs.:
16  1..7+7          64  Quantidade:
16  25..25+4        65  03
17  1..7+7          64  Vl. Notas.:
17  25..29+6        65  1.294,50
)"));
}

void TestRelEntradaMercadorias::umaNotaNoPapel()
{
    TfrmRelEntradaMercadorias w;
    // No invoice is passed to the print call, so the query is first placed on the wanted row.
    w.qryNotas->First();
    platform::PrintJob job(MatrixPrintProfile(u"Relação de Notas Fiscais de Entrada"_s));
    w.printOneInvoice(job);
    // The unit value is the line's value over its quantity.
    QCOMPARE(tests::paperText(job), QString::fromUtf8(R"(== página 1 de 1 ==
01  3+5..86+5        8  Relacao de Notas Fiscais de Entrada
02  34+3..55+7      64  Periodo: 16/03/2026 a 16/03/2026
03  36+4..53+6      64  Tipo: Compra de Mercadoria
03  87+2..96        64  Pagina: 1 de 1
05  1..4+9          65  Entrada
05  10..13+9        65  Emissao
05  20..23+9        65  No Nota
05  27..28+8        65  CFOP
05  32..34+5        65  Serie
05  42..45+2        65  Codigo
05  50..56          65  Fornecedor
05  85..85+4        65  UF
05  90..96          65  Valor Nota
06  1..96           32  ------------------------------------------------------------------------------------------------
07  1..7            64  16/03/2026
07  10..16          64  14/03/2026
07  23+9..25        64  900
07  28+2..30        64  1102
07  36+3..36        64  1
07  45+6..46        64  12
07  50..64+4        64  DISTRIBUIDORA SUL LTDA
07  85..85+4        64  SP
07  90+7..95+3      64  1.234,50
08  1..14           64  Obs.:ENTREGA PARCIAL
10  1..4+2          64  Codigo
10  10..16          64  Referencia
10  30..35+3        64  Descricao
10  70..71+8        64  Qtde
10  80..85+3        64  Vl. Unit.
10  93..95+5        64  Total
11  1..0+7          64  1
11  10..11+1        64  AN1
11  30..36          64  ANEL PRATA
11  70..71+1        64  100
11  82+8..85+3      64  10,50
11  90+7..95+3      64  1.050,00
12  1..0+7          64  2
12  10..11+1        64  CX2
12  30..38+8        64  CAIXA PRESENTE
12  70..70+4        64  10
12  82+8..85+3      64  18,45
12  92+1..95+3      64  184,50
)"));
}

// The suppliers and the products at their columns' full width, invoices of
// millions: the list of invoices and the one invoice printed in character
// mode keep their texts apart and on the paper.
void TestRelEntradaMercadorias::notasNaLarguraCheia()
{
    tests::fillToFullWidth({u"cadfornec"_s, u"cadprod"_s}, {u"foto"_s});
    // There is no where clause, so entries whose note was null get a full 100 characters too. The
    // form is built after these updates so that it loads the wide values.
    tests::exec(u"update nfentradas set vltotalnf = 9999999.99, obs = rpad('ENTREGA PARCIAL ', 100, 'W')"_s);
    // The three figures agree: 99999 × 99.99 = 9998900.01, so the unit value worked out from the
    // line stays 99.99.
    tests::exec(u"update nfentradasitens set qtent = 99999, prcompra = 99.99, vltotalnf = 9998900.01"_s);
    TfrmRelEntradaMercadorias w;
    w.rgTipo->setItemIndex(3);
    Q_EMIT w.rgTipo->itemClicked(3);
    tests::dialogs().answer(platform::Button::No); // character mode
    QVERIFY(tests::previewCarries([&] { w.btnImprimirNotas->click(); }, u"WWW"_s));
    // Takes away what the first print left recorded before the second one starts.
    tests::dialogs().take();
    w.qryNotas->First();
    QVERIFY(tests::previewCarries([&] { w.Imprimirestanota1->trigger(); }, u"WWW"_s));
}

// The drawn list of the invoices' lines: the code's caption and a reference
// of its 20 letters, accents and all, print whole on the page.
void TestRelEntradaMercadorias::itensDesenhadosInteiros()
{
    // Product 1 is on invoice 900, so the changed reference shows under the form's default filter.
    tests::exec(u"update cadprod set Referencia = 'AN0002ÃÇÕÉÍÓÚÂÊÔÀÜWX' where codprod = 1"_s);
    TfrmRelEntradaMercadorias w;
    QStringList texts;
    QStringList faults;
    // Registered before the click that opens the preview. The texts and faults are copied out
    // while the preview is open, so the checks below do not need the dialog any more.
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        const auto *preview = static_cast<platform::PrintPreview *>(d);
        if (preview->document()) {
            texts = preview->document()->allTexts();
            faults = tests::paperFaults(*preview->document());
        }
        return 0;
    });
    w.btnImprimirItens->click();
    QVERIFY2(texts.contains(u"Código"_s), qPrintable(texts.join(u" | "_s)));
    QVERIFY2(texts.contains(u"AN0002ÃÇÕÉÍÓÚÂÊÔÀÜWX"_s), qPrintable(texts.join(u" | "_s)));
    // An empty fault list alone would also result if no document had been shown; the two text
    // checks above rule that out.
    QCOMPARE(faults, QStringList{});
}

// The moc output is included below because the class with Q_OBJECT is declared in a source file,
// not in a header.
TARVELO_TEST_MAIN(TestRelEntradaMercadorias)
#include "tst_relentradamercadorias.moc"
