/*
 * Drives the list of entry notes and the window that completes and prints one of them, against a
 * test database, checking both the columns left in nfentradas and the text of the printed page.
 * init() resets the shared tables and the logged-in user before each test; notes() then adds two
 * notes with fixed keys, or a test inserts its own. The window is opened on a note with prepare(),
 * which may already write to the note's row. The answers to its dialogs are queued before the
 * print button is clicked, and the texts shown or the page previewed are compared afterwards.
 */
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "core/session/logincontext.h"
#include "fiscal/invoices/tfrmemissaonotanegociar.h"
#include "fiscal/invoices/tfrmretornonotanegociar.h"
#include "fiscal/layout/invoiceprint.h"
#include "platform/radiogroup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using platform::Button;
using namespace Qt::StringLiterals;

// The return of a "nota a negociar": the incoming invoices listed once each,
// the note's carrier taken from its supplier until typed, and its entry note
// printed on the pre-printed form at the form's own places.
class TestRetornoNegociar : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void listAndCarrier();
    void printedNote();
    void ownObservationAndFullForm();
    void supplierLongerThanTheCarrier();
    void fractionalQuantitiesSummed();
};

namespace {

// Reads a single value as text. Joining columns with concat_ws lets one comparison cover several
// of them. A NULL would come back as an empty string, so queries that must tell the two apart wrap
// the column in ifnull(..., '-').
QString row(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toString();
}

// Note 7 (two lines) of the supplier without CNPJ; note 8 of one with a carrier typed.
void notes(int lines7 = 2)
{
    // Supplier 3 has only a CPF and supplier 4 only a CNPJ, so a test can see which of the two
    // reaches the carrier's columns and the paper.
    tests::exec(u"insert into cadfornec (codfornec, fornecedor, cgc, cpf, ie, endereco, bairro, cep, cidade, tel1, "
                u"uf) values (3, 'JOIAS DO CEARA', '', '123.456.789-09', 'ISENTO', 'RUA DO OURO 5', 'CENTRO', "
                u"'60000-000', 'FORTALEZA', '(85)3222-1111', 'CE'), "
                u"(4, 'PRATA FINA LTDA', '12.345.678/0001-90', '', '06.123.456-7', 'AV BRASIL 900', 'ALDEOTA', "
                u"'60100-000', 'FORTALEZA', '', 'CE')"_s);
    tests::exec(u"insert into cadcfop (cfop, descricao) values (1917, 'RETORNO DE MERCADORIA REMETIDA EM "
                u"CONSIGNACAO')"_s);
    // The keys used by the window are 21 and 22; 7 and 8 are the printed numbers. The amounts of
    // note 7 agree with its two default lines: 2 x 50 + 1 x 50 = 150, 17% of that is 25.5, and 150
    // + 2.5 of other charges gives 152.5. They stay the same when more lines are asked for. Its
    // Transportador is null, which is what makes the window turn to the supplier.
    tests::exec(u"insert into nfentradas (numtransent, numnota, dtemissao, codfornec, cfop, bsicms, aliqicms, vlicms, "
                u"bs_st, vl_st, vlitens, vloutras, vltotalnf, SeloFiscal, tipofrete, Transportador) values "
                u"(21, 7, '2026-03-10', 3, '1917', 150, 17, 25.5, 0, 0, 150, 2.5, 152.5, 4455, 1, null), "
                u"(22, 8, '2026-03-11', 4, '1917', 0, 0, 0, 0, 0, 40, 0, 40, 4456, 0, 'TRANSPORTES VELOZ')"_s);
    for (int i = 1; i <= lines7; ++i)
        tests::exec(u"insert into nfentradasitens (numtransent, codent, codprod, qtent, prcompra) values "
                    u"(21, ?, ?, ?, ?)"_s,
                    {i, i == 1 ? 1 : 2, i == 1 ? 2 : 1, i == 1 ? 50 : 50});
    // The line of note 8 has codent 100, apart from the numbers 1 to lines7 given to note 7.
    tests::exec(u"insert into nfentradasitens (numtransent, codent, codprod, qtent, prcompra) values "
                u"(22, 100, 2, 1, 40)"_s);
    // QtItens holds the number of lines, not the sum of the quantities: 2 for note 7 by default,
    // though three pieces are on it. It is counted from the rows, so it follows lines7 and must
    // run after the items are inserted.
    tests::exec(u"update nfentradas set QtItens = (select count(*) from nfentradasitens i "
                u"where i.numtransent = nfentradas.numtransent)"_s);
}

} // namespace

// Runs before each test function. The tests insert the same suppliers, notes and CFOP again with
// fixed keys, so the tables have to be emptied first.
void TestRetornoNegociar::init()
{
    TestCase::init();
    tests::truncate({u"nfentradas"_s, u"nfentradasitens"_s, u"cadfornec"_s, u"cadprod"_s, u"cadcfop"_s});
    // Leaves company 1 as the only parameters row, whether or not it was there already. This also
    // removes the second row that listAndCarrier() adds.
    tests::exec(u"delete from cadparametos where codempresa <> 1"_s);
    tests::exec(u"insert ignore into cadparametos (codempresa) values (1)"_s);
    // This address is the one expected in the "Novo endereco" text at the foot of the form.
    tests::exec(u"update cadempresa set endereco = 'RUA NOVA', numero = '100', bairro = 'CENTRO', "
                u"cidade = 'FORTALEZA', uf = 'CE'"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, und, peso) values "
                u"(1, 'ANEL DE PRATA', 'UN', 0.01), (2, 'CORRENTE DE OURO 18K', 'UN', 0.02)"_s);
    CurrentUserCode = u"7"_s;
    CurrentLogin = u"MARIA"_s;
}

// Checks the list first, then opens both notes to compare a carrier filled in from the supplier
// with one already typed.
void TestRetornoNegociar::listAndCarrier()
{
    notes();
    // A second parameters row does not list each note twice.
    tests::exec(u"insert into cadparametos (codempresa) values (2)"_s);
    TfrmRetornoNotaNegociar list;
    QCOMPARE(gridRows(list.DBGrid1).size(), 2);
    // The later note comes first, although it was inserted second and has the higher key.
    QVERIFY(gridRows(list.DBGrid1).first().startsWith(u"11/03/2026|8|22|PRATA FINA LTDA"_s));

    // The note without carrier takes its supplier's data; the other keeps its own.
    TfrmEmissaoNotaNegociar w;
    // Opening the note is enough to store the supplier's data: the row is read back below with
    // nothing printed or confirmed. The two bars together in the expected text show that the CNPJ
    // is stored as an empty string, since concat_ws would skip a NULL.
    w.prepare(EntryNote{21});
    QCOMPARE(w.edtTransportadora->text(), u"JOIAS DO CEARA"_s);
    QCOMPARE(row(u"select concat_ws('|', Transportador, EnderecoTrasportador, CidadeTransportador, UFTransportador, "
                 u"IETransportador, CNPJTransportador, CPFTransportador) from nfentradas where numtransent = 21"_s),
             u"JOIAS DO CEARA|RUA DO OURO 5|FORTALEZA|CE|ISENTO||123.456.789-09"_s);
    QCOMPARE(w.rgModalidadeFrete->itemIndex(), 1);
    QCOMPARE(gridRows(w.grdItens).size(), 2);
    TfrmEmissaoNotaNegociar other;
    other.prepare(EntryNote{22});
    QCOMPARE(other.edtTransportadora->text(), u"TRANSPORTES VELOZ"_s);
    // Supplier 4 does have a CNPJ, so a column still NULL proves that nothing of the supplier was
    // mixed into the typed carrier.
    QCOMPARE(row(u"select ifnull(CNPJTransportador, '-') from nfentradas where numtransent = 22"_s), u"-"_s);

    // Printing answered No writes nothing; the typed carrier goes in with the print.
    other.edtPlaca->setText(u"ABC1234"_s);
    // The answer must be queued before the click, because the question is asked while the click is
    // being handled.
    tests::dialogs().answer(Button::No);
    other.btnImprimir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmEmissaoNotaNegociar::kImprimir});
    QCOMPARE(row(u"select ifnull(PlacaVeiculo, '-') from nfentradas where numtransent = 22"_s), u"-"_s);
}

// Compares the whole page, so a field that moves, changes or appears anywhere fails the test. Each
// expected row starts with the line of the form and the columns its text covers.
void TestRetornoNegociar::printedNote()
{
    notes();
    TfrmEmissaoNotaNegociar w;
    w.prepare(EntryNote{21});
    w.edtPlaca->setText(u"HXA2020"_s);
    w.edtUFVeiculo->setText(u"CE"_s);
    tests::dialogs().answer(Button::Yes);
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // Answering Yes stores the plate and its state typed in the window, and leaves the freight
    // type as it was.
    QCOMPARE(row(u"select concat_ws('|', PlacaVeiculo, UFVeiculo, tipofrete) from nfentradas where numtransent = 21"_s),
             u"HXA2020|CE|1"_s);
    // Freight by the addressee prints "2"; a supplier without CNPJ prints its CPF.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  85..84+6       129  7\n"
        u"02  66..66          32  X\n"
        u"06  4..15          128  RETORNO DE MERCADORI\n"
        u"06  25..26+4       128  1917\n"
        u"09  4..13+8        128  JOIAS DO CEARA - 3\n"
        u"09  56..63+4       128  123.456.789-09\n"
        u"09  82..87         128  10/03/2026\n"
        u"11  4..10+8        128  RUA DO OURO 5\n"
        u"11  48..50+6       128  CENTRO\n"
        u"11  66..70+4       128  60000-000\n"
        u"11  82..87         128  16/03/2026\n"
        u"13  4..8+4         128  FORTALEZA\n"
        u"13  21..27+8       128  (85)3222-1111\n"
        u"13  38..38+2       128  CE\n"
        u"13  44..46+6       128  ISENTO\n"
        u"13  82..84         128  10:30\n"
        u"17  4..3+6         128  1\n"
        u"17  14..20+8       128  ANEL DE PRATA\n"
        u"17  48..48+2       128  00\n"
        u"17  53..53+2       128  UN\n"
        u"17  59+2..58+8     128  2\n"
        u"17  68..70         128  50,00\n"
        u"17  82+4..85       128  100,00\n"
        u"17  89+6..89+8     128  17\n"
        u"18  4..3+6         128  2\n"
        u"18  14..25         128  CORRENTE DE OURO 18K\n"
        u"18  48..48+2       128  00\n"
        u"18  53..53+2       128  UN\n"
        u"18  59+2..58+8     128  1\n"
        u"18  68..70         128  50,00\n"
        u"18  83..85         128  50,00\n"
        u"18  89+6..89+8     128  17\n"
        u"39  3+8..6+4       128  150,00\n"
        u"39  18+4..20+4     128  25,50\n"
        u"39  38..39+4       128  0,00\n"
        u"39  58..59+4       128  0,00\n"
        u"39  76+8..79+4     128  150,00\n"
        u"41  5..6+4         128  0,00\n"
        u"41  19..20+4       128  0,00\n"
        u"41  38..39+4       128  2,50\n"
        u"41  58..59+4       128  0,00\n"
        u"41  76+8..79+4     128  152,50\n"
        u"44  4..11+4        128  JOIAS DO CEARA\n"
        u"44  53..52+6       128  2\n"
        u"44  58..61+2       128  HXA2020\n"
        u"44  70..70+2       128  CE\n"
        u"44  74..81+4       128  123.456.789-09\n"
        u"46  4..10+8        128  RUA DO OURO 5\n"
        u"46  44..48+4       128  FORTALEZA\n"
        u"46  70..70+2       128  CE\n"
        u"46  74..76+6       128  ISENTO\n"
        u"48  6..5+6         128  3\n"
        u"48  68..69+4       128  0,04\n"
        u"48  83..84+4       128  0,04\n"
        u"53  5..19          128  Imposto retido por subst.\n"
        u"54  5+6..10+6      128  tributaria\n"
        u"54  55..61          65  10/03/2026\n"
        u"55  5..17+8        128  dec. 29560 de 27/11/08.\n"
        u"56  51..55+6        65  AC  4455\n"
        u"57  5..16          128  Obs.: Novo endereco:\n"
        u"58  5..26+2        128  RUA NOVA, 100 - CENTRO - FORTALEZA/CE\n"
        u"64  85..84+6       129  7\n"));
}

void TestRetornoNegociar::ownObservationAndFullForm()
{
    notes(20);
    TfrmEmissaoNotaNegociar w;
    w.prepare(EntryNote{21});
    w.chkUsarObs->setChecked(true);
    // The 95 characters split into a full piece of 85 and a rest of 10; the change of letter shows
    // where the cut falls.
    w.mmoObservacao->setPlainText(QString(u"A"_s.repeated(85) + u"B"_s.repeated(10)));
    tests::dialogs().answer(Button::Yes);
    // A second answer is needed here, for the message about too many items that follows the print
    // question.
    tests::dialogs().answer(Button::Ok);
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{TfrmEmissaoNotaNegociar::kImprimir, invoiceprint::kTooManyItems}));
    // The observation prints on lines 34 to 36, in the items' box, so the
    // items stop above it, never printed over it: the 17th fills line 33 and the
    // rest are left out, as a form's extra items are. The observation is
    // centred on column 45 in pieces of 85, the new address below it in bold.
    QStringList kept;
    for (const QString &line : paper.split(u'\n'))
        if (line.startsWith(u"33 "_s) || line.startsWith(u"34 "_s) || line.startsWith(u"35 "_s)
            || line.startsWith(u"36 "_s) || line.startsWith(u"5"_s) || line.startsWith(u"60 "_s))
            kept << line;
    QCOMPARE(kept, (QStringList{
        u"33  4..3+6         128  2"_s,
        u"33  14..25         128  CORRENTE DE OURO 18K"_s,
        u"33  48..48+2       128  00"_s,
        u"33  53..53+2       128  UN"_s,
        u"33  59+2..58+8     128  1"_s,
        u"33  68..70         128  50,00"_s,
        u"33  83..85         128  50,00"_s,
        u"33  89+6..89+8     128  17"_s,
        u"34  20..70         128  AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"_s,
        u"35  42+5..47+5     128  BBBBBBBBBB"_s,
        u"54  55..61          65  10/03/2026"_s,
        u"56  51..55+6        65  AC  4455"_s,
        u"59  5..16          129  Obs.: Novo endereco:"_s,
        u"60  5..26+2        129  RUA NOVA, 100 - CENTRO - FORTALEZA/CE"_s}));
}

// A supplier whose name, address, state registration and CPF fill their
// columns, wider than the carrier's: the note opens with each cut to the
// carrier's column, and prints.
void TestRetornoNegociar::supplierLongerThanTheCarrier()
{
    // Each value is real text padded with one letter past the carrier's width, so the cut falls
    // within the padding. The name has 42 characters before the padding; cut to 50 it keeps eight
    // of the 90-character value's N's.
    const QString name = u"COMERCIO DE JOIAS E FOLHEADOS DO NORDESTE "_s.leftJustified(90, u'N');
    const QString address = u"AVENIDA DOM LUIS "_s.leftJustified(60, u'E');
    const QString ie = u"06.123.456-7 "_s.leftJustified(50, u'I');
    const QString cpf = u"123.456.789-09 "_s.leftJustified(50, u'C');
    tests::exec(u"insert into cadfornec (codfornec, fornecedor, cgc, cpf, ie, endereco, cidade, uf) "
                u"values (5, ?, '', ?, ?, ?, 'FORTALEZA', 'CE')"_s,
                {name, cpf, ie, address});
    // The carrier is left out of the insert, so it is NULL and the window takes the supplier's.
    // This test does not call notes(), so CFOP 1917 is not registered here.
    tests::exec(u"insert into nfentradas (numtransent, numnota, dtemissao, codfornec, cfop, vlitens, vltotalnf, "
                u"tipofrete) values (23, 9, '2026-03-12', 5, '1917', 40, 40, 0)"_s);
    tests::exec(u"insert into nfentradasitens (numtransent, codent, codprod, qtent, prcompra) values "
                u"(23, 1, 2, 1, 40)"_s);
    TfrmEmissaoNotaNegociar w;
    w.prepare(EntryNote{23});
    // Opening the note must raise no message, although the supplier's values are too wide to be
    // stored whole.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(w.edtTransportadora->text(), name.left(50));
    // Name and address are cut to 50 characters, state registration and CPF to 20.
    QCOMPARE(row(u"select concat_ws('|', Transportador, EnderecoTrasportador, IETransportador, CPFTransportador) "
                 u"from nfentradas where numtransent = 23"_s),
             QStringList({name.left(50), address.left(50), ie.left(20), cpf.left(20)}).join(u'|'));
    tests::dialogs().answer(Button::Yes);
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmEmissaoNotaNegociar::kImprimir});
    // The line break right after the 50th character is what proves the cut: the full name would go
    // on with more N's.
    QVERIFY2(paper.contains(u"  "_s + name.left(50) + u"\n"_s), qPrintable(paper));
}

// The sum of the quantities prints as text with the decimal comma.
void TestRetornoNegociar::fractionalQuantitiesSummed()
{
    notes();
    // Changes only the first line, so the sum becomes 1.5 + 1 = 2.5.
    tests::exec(u"update nfentradasitens set qtent = 1.5 where numtransent = 21 and codent = 1"_s);
    TfrmEmissaoNotaNegociar w;
    w.prepare(EntryNote{21});
    tests::dialogs().answer(Button::Yes);
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QStringList line48;
    // The prefix picks the quantity, which starts in column 6, and passes over the two weights on
    // the same line, in columns 68 and 83.
    for (const QString &line : paper.split(u'\n'))
        if (line.startsWith(u"48  6.."_s))
            line48 << line;
    QCOMPARE(line48, QStringList{u"48  6..6+8         128  2,5"_s});
}

TARVELO_TEST_MAIN(TestRetornoNegociar)
#include "tst_retornonegociar.moc"
