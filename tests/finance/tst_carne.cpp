/*
 * Runs the installment booklet and collection letter forms against database rows and compares what
 * they would print with exact expected texts. Titles come either straight from SQL or through the
 * manual entry form. Printing goes through a modal preview, so the helpers register a handler
 * first, trigger the print action, and hand back the paper or drawn document that the handler took
 * from the open preview. Answers to the forms' questions are likewise queued before the action
 * that asks them, and the texts asked are taken out and compared afterwards. Each test starts from
 * the same customers and company row set in init, and the literals in the assertions depend on
 * them.
 */
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/financing/collectionprints.h"
#include "finance/financing/tfrmcartacobranca.h"
#include "finance/financing/tfrmemissaopromissoria.h"
#include "finance/financing/tfrmlancamentoavulsocontasreceber.h"
#include "platform/numbers/clock.h"
#include "platform/print/preview.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

// Open booklet installments of an order, due a month apart from April.
void bookletInstallments(qint64 numped, int codcli, int count, int firstParcela = 1,
                         int moeda = 10, const QString &settled = {})
{
    // The value starts again at 100.5 on each call, while parcel number and due date follow
    // firstParcela. With count 3 from parcel 1 the values are 100.50, 101.50 and 102.50, due 10
    // April, 10 May and 10 June 2026. An empty settled date is bound as NULL, which is what leaves
    // a title open.
    for (int i = 0; i < count; ++i)
        tests::exec(u"insert into contasreceber (numped, parcela, codcli, vlliq, moeda, "
                    "dtvencimento, dtquitacao) values (?, ?, ?, ?, ?, ?, ?)"_s,
                    {numped, QString::number(firstParcela + i), codcli, 100.5 + i, moeda,
                     QDate(2026, 4, 10).addMonths(firstParcela + i - 1),
                     settled.isEmpty() ? QVariant() : QVariant(settled)});
}

// Prints the current order through the matrix action and returns the preview's paper as text. The
// Yes and the handler are both set before the trigger, since question and preview come up during
// it. The text stays empty if no preview opens. The question asked is left for the caller to take
// and compare.
QString matrixPaper(TfrmEmissaoPromissoria &w)
{
    QString paper;
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        // The job belongs to the open preview, so it is turned into text here, inside the handler,
        // and only the string goes out.
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    w.ImprimirMatricial1->trigger();
    return paper;
}

// The drawn document a graphical preview shows, kept past the preview.
platform::ReportDocument shownDocument(const std::function<void()> &print)
{
    platform::ReportDocument shown;
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        // The document is copied by value while the dialog is still open. The cast rests on the
        // handler being registered for this class name alone.
        shown = *static_cast<platform::PrintPreview *>(d)->document();
        return 0;
    });
    // Unlike matrixPaper, no answer is queued here: a caller whose print asks a question must
    // queue it first, as the booklet tests do and the letter test does not.
    print();
    return shown;
}

// A booklet title typed by hand for the customer, as the clerk does: such
// titles belong to no order (order 0).
void typeBookletTitle(TfrmLancamentoAvulsoContasReceber &w, const QString &codcli, const QString &value)
{
    w.btnNovo->click();
    type(w.edtCodCli, codcli);
    type(w.edtValor, value);
    // Only the digits are typed; the field reads them as day, month and year, so the title falls
    // due on 10/04/2026.
    type(w.edtVencimento, u"10042026"_s);
    w.edtHistorico->setPlainText(u"MENSALIDADE"_s);
    QTest::mousePress(w.DBLookupComboBox1, Qt::LeftButton);
    w.DBLookupComboBox1->hidePopup();
    const int index = w.DBLookupComboBox1->findText(u"CARNÊ"_s);
    // QVERIFY returns from the function it stands in, which is why this helper has to be void. It
    // also keeps the index of -1 that findText gives for a missing entry from being selected.
    QVERIFY(index >= 0);
    w.DBLookupComboBox1->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user.
    // Without this line, whatever the form ties to that signal would not run.
    Q_EMIT w.DBLookupComboBox1->activated(index);
    w.btnSalvar->click();
    // An empty list shows that saving raised no box, and it leaves nothing behind to mix with the
    // texts the caller compares later.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
}

// Finds the first drawing on the first page whose text equals the given one exactly, leading
// spaces included. Returns null for a document without pages or without a match. The pointer leads
// into doc, so it is good only while that document lives unchanged.
const platform::ReportDrawing *drawingOf(const platform::ReportDocument &doc, const QString &text)
{
    // The page itself, not a copy of it (QList::value): the drawing found
    // must outlive the loop.
    if (doc.pages.isEmpty())
        return nullptr;
    // Bound by reference on purpose: with a copy in d, the address returned would be that of a
    // loop variable already gone.
    for (const auto &d : doc.pages.first())
        if (d.text == text)
            return &d;
    return nullptr;
}

} // namespace

// The installment booklet of an order and the collection letter.
class TestCarne : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init and cleanup by name around each test function, and around each row of a
    // data-driven one.
    void init();
    void cleanup();

    void listaSoPedidosComParcelasDeCarneAbertas();
    void carneMatricial();
    void noveParcelasEmTresPaginas();
    void perguntaNaoNaoImprime();
    void carneDoPedidoZeroSoDoCliente();
    void carneNumaEmpresaNova();
    void nomesLongosNoCarne();
    void carneJatoDeTinta();
    // Qt Test pairs this with dataDaCarta through the _data suffix, so the two names must change
    // together.
    void dataDaCarta_data();
    void dataDaCarta();
    void cartaDeCobranca();
};

// The base class prepares first and the fixture's own rows go on top. Titles and customers are
// emptied so that customers 5, 6 and 7 are the only ones the grids can list.
void TestCarne::init()
{
    tests::TestCase::init();
    tests::truncate({u"contasreceber"_s, u"cadcliente"_s});
    // The booklet species, 10 "CARNÊ", is the new company's own.
    tests::exec(u"insert into cadcliente (codcli, cliente) values (5, 'JOSE DA SILVA'), "
                "(6, 'ANA COSTA'), (7, 'BRUNO LIMA')"_s);
    // An update, so company 1 must already be there. The trade name is printed on the coupons, and
    // the letter builds its date line and footer from these same fields; changing one means
    // changing the expected texts.
    tests::exec(u"update cadempresa set fantasia = 'LOJA CENTRAL', cnpj = '12.345.678/0001-90', "
                "endereco = 'RUA DAS FLORES', numero = '120', bairro = 'CENTRO', cidade = "
                "'CAMPINAS', cep = '13010-000', email = 'contato@lojacentral.com.br' "
                "where codempresa = 1"_s);
    // Employees 1 and 12 are the codes that the tests typing titles by hand put in
    // CurrentEmployeeCode.
    tests::registered(tests::Register::Employee, {1, 12});
    CurrentLogin = u"MARIA"_s;
}

void TestCarne::cleanup()
{
    // The login values are globals, set by init and by some tests, so they are cleared here lest
    // they carry over into the next test.
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestCarne::listaSoPedidosComParcelasDeCarneAbertas()
{
    // Three open booklet titles make the expected row: 100.50 + 101.50 + 102.50 = 304,50. Parcels
    // 4 and 5 of the same order, one settled and one of species 6, must add to neither the count
    // nor the sum.
    bookletInstallments(100, 5, 3);
    bookletInstallments(100, 5, 1, 4, 10, u"2026-03-10"_s); // settled
    bookletInstallments(100, 5, 1, 5, 6);                    // promissory note, not a booklet
    bookletInstallments(200, 6, 2, 1, 10, u"2026-03-10"_s); // all settled: not listed
    bookletInstallments(300, 7, 2);
    TfrmEmissaoPromissoria w;
    w.show();
    QCOMPARE(gridTitles(w.DBGrid1),
             (QStringList{u"Pedido"_s, u"Código"_s, u"Cliente"_s, u"Qt. Parc"_s, u"Valor"_s}));
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"300|7|BRUNO LIMA|2|202,00"_s,
                                               u"100|5|JOSE DA SILVA|3|304,50"_s}));
    // The filter works as the text is typed and ignores case: a lower-case "jo" keeps JOSE DA
    // SILVA.
    type(w.Edit1, u"jo"_s);
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"100|5|JOSE DA SILVA|3|304,50"_s});
}

void TestCarne::carneMatricial()
{
    // One title numbered as parcel 2, so its value is the first of the series, 100,50, while its
    // due date is a month after April, 10/05/2026. That sets parcel number apart from position in
    // the list.
    bookletInstallments(100, 5, 1, 2);
    TfrmEmissaoPromissoria w;
    const QString paper = matrixPaper(w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja imprimir este carnê?"_s});
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"02  1..96           16  ................................................................................\n"
        u"02  48..48          32  :\n"
        u"03  48..48          32  :\n"
        u"04  3..30+8          8  LOJA CENTRAL\n"
        u"04  48..48          32  :\n"
        u"04  48..48          32  |\n"
        u"04  50..77+8         8  LOJA CENTRAL\n"
        u"05  48..48          32  :\n"
        u"06  2..95           32  +--------------------------------------------+:+---------------------------------------------+\n"
        u"07  2..10           32  |Cliente:\n"
        u"07  12..24          33  JOSE DA SILVA\n"
        u"07  47..57          32  |:|Cliente:\n"
        u"07  59..71          33  JOSE DA SILVA\n"
        u"07  95..95          32  |\n"
        u"08  2..95           32  +--------------------------------------------+:+---------------------------------------------+\n"
        u"09  48..48          32  :\n"
        u"10  3..10           32  Pedido.:\n"
        u"10  12..14          33  100\n"
        u"10  23..30          32  Valor..:\n"
        u"10  35..40          33  100,50\n"
        u"10  48..48          32  :\n"
        u"10  50..57          32  Pedido.:\n"
        u"10  59..61          33  100\n"
        u"10  73..80          32  Valor..:\n"
        u"10  86..91          33  100,50\n"
        u"11  48..48          32  :\n"
        u"12  48..48          32  :\n"
        u"13  3..10           32  Parcela:\n"
        u"13  12..12          33  2\n"
        u"13  23..30          32  Vencim.:\n"
        u"13  35..44          33  10/05/2026\n"
        u"13  48..48          32  :\n"
        u"13  50..57          32  Parcela:\n"
        u"13  59..59          33  2\n"
        u"13  73..80          32  Vencim.:\n"
        u"13  85..94          32  10/05/2026\n"
        u"14  48..48          32  :\n"
        u"15  48..48          32  :\n"
        u"16  3..10           33  Pagamen:\n"
        u"16  12..21          32  __/__/____\n"
        u"16  23..30          33  Vl.Pag.:\n"
        u"16  32..46          32  R$_____________\n"
        u"16  48..48          32  :\n"
        u"16  50..57          33  Pagamen:\n"
        u"16  59..72          32  ___/___/______\n"
        u"16  73..80          33  Vl.Pag.:\n"
        u"16  82..96          32  R$_____________\n"
        u"17  48..48          32  :\n"
        u"18  1..96           16  ................................................................................\n"
        u"18  48..48          32  :\n"
        u"19  48..48          32  :\n"
        u"20  48..48          32  :\n"
        u"21  48..48          32  :\n"
        u"22  48..48          32  :\n"
        u"23  48..48          32  :\n"
        u"24  48..48          32  :\n"
        u"25  48..48          32  :\n"
        u"26  48..48          32  :\n"
        u"27  48..48          32  :\n"
        u"28  48..48          32  :\n"
        u"29  48..48          32  :\n"
        u"30  48..48          32  :\n"
        u"31  48..48          32  :\n"
        u"32  48..48          32  :\n"
        u"33  48..48          32  :\n"
        u"34  48..48          32  :\n"
        u"35  48..48          32  :\n"
        u"36  48..48          32  :\n"
        u"37  48..48          32  :\n"
        u"38  48..48          32  :\n"
        u"39  48..48          32  :\n"
        u"40  48..48          32  :\n"
        u"41  48..48          32  :\n"
        u"42  48..48          32  :\n"
        u"43  48..48          32  :\n"
        u"44  48..48          32  :\n"
        u"45  48..48          32  :\n"
        u"46  48..48          32  :\n"
        u"47  48..48          32  :\n"
        u"48  48..48          32  :\n"
        u"49  48..48          32  :\n"
        u"50  48..48          32  :\n"
        u"51  48..48          32  :\n"
        u"52  48..48          32  :\n"
        u"53  48..48          32  :\n"
        u"54  48..48          32  :\n"
        u"55  48..48          32  :\n"
        u"56  48..48          32  :\n"
        u"57  48..48          32  :\n"
        u"58  48..48          32  :\n"
        u"59  48..48          32  :\n"
        u"60  48..48          32  :\n"
        u"61  48..48          32  :\n"
        u"62  48..48          32  :\n"));
}

// A page takes four coupons, so nine parcels need three pages, holding 4, 4 and 1.
void TestCarne::noveParcelasEmTresPaginas()
{
    bookletInstallments(100, 5, 9);
    TfrmEmissaoPromissoria w;
    const QString paper = matrixPaper(w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja imprimir este carnê?"_s});
    // The text starts with a page heading, so splitting on it gives an empty first part; skipping
    // that leaves one part per page.
    const QStringList pages = paper.split(u"== página "_s, Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 3);
    // Each page: its coupons' parcels on the stub side, lines 13, 29, 45 and 61.
    const QList<QStringList> parcels{{u"1"_s, u"2"_s, u"3"_s, u"4"_s},
                                     {u"5"_s, u"6"_s, u"7"_s, u"8"_s},
                                     {u"9"_s}};
    for (int p = 0; p < 3; ++p) {
        QStringList stub;
        for (const QString &row : pages.at(p).split(u'\n')) {
            const QStringList parts = row.split(u' ', Qt::SkipEmptyParts);
            // A row such as "13  12..12  33  2" splits into four parts, the last being the parcel
            // number. The start at column 12 picks the stub's number: its label on the same line
            // starts at column 3 and the customer's copy at column 59. Coupons repeat every 16
            // lines, hence 13, 29, 45 and 61.
            if (parts.size() == 4 && QList<int>{13, 29, 45, 61}.contains(parts.at(0).toInt()) &&
                parts.at(1).startsWith(u"12.."_s))
                stub << parts.at(3);
        }
        QCOMPARE(stub, parcels.at(p));
    }
}

void TestCarne::perguntaNaoNaoImprime()
{
    bookletInstallments(100, 5, 2);
    TfrmEmissaoPromissoria w;
    // No preview handler is registered, because after a No the question has to be the only box
    // that came up.
    tests::dialogs().answer(Button::No);
    w.ImprimirJatoTinta1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja imprimir este carnê?"_s});
}

// Titles typed by hand all carry order 0: each customer's booklet of order 0
// holds that customer's coupons only, and the inkjet count is theirs.
void TestCarne::carneDoPedidoZeroSoDoCliente()
{
    // The account row may already be there, since init does not empty this table; the duplicate
    // key clause then only resets its description.
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (3, 'MENSALIDADES') "
                "on duplicate key update descricao = values(descricao)"_s);
    tests::exec(u"update cadparametos set contavendamerc = 3"_s);
    CurrentUserCode = u"7"_s;
    CurrentCashAccount = u"1"_s;
    CurrentEmployeeCode = u"12"_s;
    {
        // The inner block closes the entry form before the booklet form is created, so both titles
        // are saved by the time the list is read.
        TfrmLancamentoAvulsoContasReceber titles;
        titles.show();
        typeBookletTitle(titles, u"5"_s, u"150,00"_s);
        typeBookletTitle(titles, u"6"_s, u"90,00"_s);
    }
    TfrmEmissaoPromissoria w;
    w.show();
    // Both titles have order 0 and still make two rows, so a booklet is identified by order and
    // customer together.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"0|6|ANA COSTA|1|90,00"_s, u"0|5|JOSE DA SILVA|1|150,00"_s}));
    // Printing follows the list's current row. Ana's row comes first, so the cursor has to be
    // moved to customer 5.
    QVERIFY(w.qryLista->Locate(u"codcli"_s, 5));
    const QStringList printed = tests::printedTexts(matrixPaper(w));
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja imprimir este carnê?"_s});
    // Two, because each coupon carries the name once on the stub and once on the customer's part;
    // the value is counted the same way.
    QCOMPARE(printed.count(u"JOSE DA SILVA"_s), 2);
    QVERIFY(!printed.contains(u"ANA COSTA"_s));
    QCOMPARE(printed.count(u"150,00"_s), 2);
    tests::dialogs().answer(Button::Yes);
    const platform::ReportDocument doc = shownDocument([&] { w.ImprimirJatoTinta1->trigger(); });
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja imprimir este carnê?"_s});
    // Counted over order 0 as a whole, the two customers' titles would give 1/2 here.
    QCOMPARE(doc.texts(0).count(u"Parcela: 1/1"_s), 2);
    QVERIFY(!doc.texts(0).contains(u"ANA COSTA"_s));
}

// The customer's name and the trade name at their columns' full width stop
// short of the fold and of the box, on paper and on the inkjet's page (each
// preview's paper is read for texts over others).
void TestCarne::nomesLongosNoCarne()
{
    tests::exec(u"update cadcliente set cliente = rpad('JOSE DA SILVA ', 80, 'W') where codcli = 5"_s);
    tests::exec(u"update cadempresa set fantasia = rpad('LOJA CENTRAL ', 50, 'W') where codempresa = 1"_s);
    bookletInstallments(100, 5, 1);
    TfrmEmissaoPromissoria w;
    const QStringList printed = tests::printedTexts(matrixPaper(w));
    // The name is 14 characters with its trailing space and is filled with W up to 80 in the
    // table. The printed list is searched for whole texts, so these lines require cuts at exactly
    // 35 and 36 characters, one for each half of the coupon, with 21 and 22 W left.
    QVERIFY(printed.contains(u"JOSE DA SILVA "_s.leftJustified(35, u'W')));
    QVERIFY(printed.contains(u"JOSE DA SILVA "_s.leftJustified(36, u'W')));
    tests::dialogs().answer(Button::Yes);
    shownDocument([&] { w.ImprimirJatoTinta1->trigger(); });
    tests::dialogs().take();
}

void TestCarne::carneJatoDeTinta()
{
    bookletInstallments(100, 5, 5);
    // If this settled sixth parcel were counted, the coupons would read 3/6 in place of 3/5.
    bookletInstallments(100, 5, 1, 6, 10, u"2026-03-10"_s); // settled: not counted
    TfrmEmissaoPromissoria w;
    tests::dialogs().answer(Button::Yes);
    const platform::ReportDocument doc = shownDocument([&] { w.ImprimirJatoTinta1->trigger(); });
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja imprimir este carnê?"_s});
    QCOMPARE(doc.pageCount(), 2);
    // The texts of one half of parcel 3, in drawing order. Its value is 100.5 + 2 = 102,50 and its
    // due date two months after 10 April, 10/06/2026.
    const QStringList half{u"LOJA CENTRAL"_s,         u"Cliente:"_s,
                           u"JOSE DA SILVA"_s,        u"Pedido: 100"_s,
                           u"Parcela: 3/5"_s,         u"Valor:"_s,
                           u"102,50"_s,               u"Vencimento: 10/06/2026"_s,
                           u"Dt. Pagto: ______/______/_________ "_s,
                           u"Vl. Recebido: _____________________"_s};
    // The third coupon, stub and customer's part alike.
    QCOMPARE(doc.texts(0).mid(40, 20), half + half);
    // Five coupons at four to a page leave one for the second page: two halves of ten texts.
    QCOMPARE(doc.texts(1).size(), 20);
    // Each band: the fold at 4.27 inches and the foot across the page, dotted.
    int dotted = 0;
    for (const auto &d : doc.pages.at(0)) {
        if (d.kind != platform::ReportDrawing::Kind::Line)
            continue;
        QCOMPARE(d.penStyle, Qt::DotLine);
        ++dotted;
    }
    // Four bands with two lines each, the fold and the foot.
    QCOMPARE(dotted, 8);
    // The first band's twenty texts take indexes 0 to 19, so index 20 is its fold. Drawing a
    // band's lines before its texts would break this check even with the page looking the same.
    // Positions are in points, 72 to the inch.
    QCOMPARE(doc.pages.at(0).at(20).rect.left(), 4.27 * 72);
}

// The rows fix the format: a day below ten gets a leading zero, and the month is written out in
// capitals with its accent.
void TestCarne::dataDaCarta_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("marco") << QDate(2026, 3, 5) << u"CAMPINAS, 05 DE MARÇO DE 2026"_s;
    QTest::newRow("dezembro") << QDate(2025, 12, 31) << u"CAMPINAS, 31 DE DEZEMBRO DE 2025"_s;
}

void TestCarne::dataDaCarta()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(finance::collectionLetterDate(u"CAMPINAS"_s, date), text);
}

void TestCarne::cartaDeCobranca()
{
    // The letter's day is the server's, whatever the workstation's says.
    tests::ServerClock serverClock(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    TfrmCartaCobranca w;
    w.show();
    // Every customer is listed although init left no titles at all, so owing something is no
    // condition for getting a letter.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"6|ANA COSTA"_s, u"7|BRUNO LIMA"_s,
                                               u"5|JOSE DA SILVA"_s}));
    // The filter leaves one row, which becomes the current one and so decides whom the letter
    // addresses.
    type(w.Edit1, u"BR"_s);
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"7|BRUNO LIMA"_s});
    // Printed whether or not the customer owes anything.
    const platform::ReportDocument doc = shownDocument([&] { w.EmitirCarta1->trigger(); });
    QCOMPARE(doc.pageCount(), 1);
    // The whole first page in drawing order. The leading spaces are part of the texts, and the
    // address line is put together from separate company fields, with street and number joined by
    // a comma and the rest by dashes.
    QCOMPARE(doc.texts(0),
             (QStringList{
                 u"CAMPINAS, 05 DE MARÇO DE 2026"_s,
                 u"               Senhor(a) BRUNO LIMA,"_s,
                 u"Nosso controle de pagamentos acusa débito(s) vencido(s), motivo pelo qual "
                 "solicitamos o comparecimento de V.Sa. para sua imediata regularização."_s,
                 u"               Caso V.Sa. já tenha efetuado o pagamento até a data da entrega "
                 "da presente carta, favor desconsiderar esta correspondência."_s,
                 u"LOJA CENTRAL"_s,
                 u"CNPJ: 12.345.678/0001-90"_s,
                 u"RUA DAS FLORES, 120 - CENTRO - CAMPINAS - CEP: 13010-000"_s,
                 u"contato@lojacentral.com.br"_s}));
    const platform::ReportDrawing *date = drawingOf(doc, u"CAMPINAS, 05 DE MARÇO DE 2026"_s);
    QVERIFY(date);
    QCOMPARE(date->rect.top(), 2.63 * 72);
    QCOMPARE(date->rect.right(), 7.84 * 72);
    // Flags may hold several alignment bits at once, so single bits are tested instead of the
    // whole value.
    QVERIFY(date->flags & Qt::AlignRight);
    const platform::ReportDrawing *company = drawingOf(doc, u"LOJA CENTRAL"_s);
    QVERIFY(company->font.bold());
    QCOMPARE(company->rect.top(), 10.12 * 72);
    QVERIFY(company->flags & Qt::AlignHCenter);
    QVERIFY(drawingOf(doc, u"               Senhor(a) BRUNO LIMA,"_s)->flags & Qt::TextWordWrap);
}

// A new company prints a booklet from its own screens: the species register
// offers no booklet kind, so the company starts with a booklet species. The
// account the title books to is named as the administrator names it, through
// the SQL console.
void TestCarne::carneNumaEmpresaNova()
{
    // The concatenated result proves there is exactly one species of this kind. Its number is the
    // default that bookletInstallments uses and its name is what typeBookletTitle looks for in the
    // combo.
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('|', codmoeda, moeda)) from cadmoeda "
                           u"where tipo = 'CN'"_s).toString(),
             u"10|CARNÊ"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (3, 'MENSALIDADES') "
                "on duplicate key update descricao = values(descricao)"_s);
    tests::exec(u"update cadparametos set contavendamerc = 3"_s);
    CurrentUserCode = u"1"_s;
    CurrentCashAccount = u"1"_s;
    CurrentEmployeeCode = u"1"_s;
    {
        TfrmLancamentoAvulsoContasReceber titles;
        titles.show();
        typeBookletTitle(titles, u"6"_s, u"80,00"_s);
    }
    TfrmEmissaoPromissoria w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"0|6|ANA COSTA|1|80,00"_s});
    const QString paper = matrixPaper(w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja imprimir este carnê?"_s});
    // Searching for the figure together with the text checks how a value is printed, not only that
    // it is there. For the due date it matches the stub alone, since the customer's part prints it
    // with 32. On failure the whole paper is shown.
    QVERIFY2(paper.contains(u"33  ANA COSTA"_s), qPrintable(paper));
    QVERIFY2(paper.contains(u"33  80,00"_s), qPrintable(paper));
    QVERIFY2(paper.contains(u"33  10/04/2026"_s), qPrintable(paper));
}

// Q_OBJECT in a .cpp file puts the generated code into a .moc file, which must be included after
// the class.
TARVELO_TEST_MAIN(TestCarne)
#include "tst_carne.moc"
