/*
 * Prints order 301 through the order form's photo, mark-up and showcase commands and checks what
 * would reach the paper. The commands open a modal preview, so a handler is registered first; it
 * runs while the dialog is up and copies out what the test compares once the command has returned.
 * Character-mode prints are read from a PrintJob, the sale with photos from a ReportDocument. The
 * quote and the login are set up anew before each test, and answers to prompts are queued before
 * the command that asks.
 */
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "platform/print/graphicreport.h"
#include "platform/print/preview.h"
#include "platform/print/printjob.h"
#include "sales/orders/tfrmconsultapedidos.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A quote of three lines, for a customer with a mark-up; one product has a
// photo and a showcase picture, the others none.
void seedQuote()
{
    // The CNPJ is filled and the CPF empty, and the mark-up quote is expected to show the CNPJ.
    // MackUP is the same 30 that several tests type at the prompt.
    tests::exec(QStringLiteral(R"(
        insert into cadcliente (codcli, cliente, fantasia, endereco, numero, bairro, cidade, uf, cep,
                                tel1, cpf, cnpj, ie, MackUP)
        values (5, 'CASA DAS JOIAS LTDA', 'CASA', 'AV BRASIL', '900', 'CENTRO', 'CAMPINAS', 'SP',
                '13000-000', '(19) 3232-1010', '', '12.345.678/0001-90', '244.555.666.777', 30))"));
    tests::exec(QStringLiteral(R"(
        insert into cadfunc (codfunc, nome, recebecomissao) values (7, 'MARIA BALCAO', 'S'))"));
    // punit and VlKit differ for each product, so a price on paper shows which column it came
    // from. The kit price 12.345 has a third decimal, which makes rounding visible. Only the
    // motorcycle has Veiculo 'S' and a chassis, 17 letters long, which the mark-up quote prints in
    // place of its reference.
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, Referencia, descricao, und, punit, VlKit, Veiculo, KXchassi)
        values (1, 'AN0001', 'ANEL DE PRATA', 'UN', 10, 12.345, null, null),
               (2, 'PU0002', 'PULSEIRA RIVIERA', 'UN', 33.33, 40, 'N', null),
               (3, 'MT0003', 'MOTO 125', 'UN', 9000, 9500, 'S', '9BWZZZ377VT004251'))"));
    // vlliquido is 9300 while the lines add up to 20 + 33.33 + 9000 = 9053.33, so a total worked
    // out from the lines cannot be mistaken for the stored one.
    tests::exec(QStringLiteral(R"(
        insert into pedido (numped, tipopedido, status, Estatistica, VENDABRUTO, codcli, codfunc,
                            dtpedido, vlliquido, obs2)
        values (301, 'O', 'O', 'S', 'N', 5, 7, '2026-03-14', 9300, 'ENTREGA EM DUAS VEZES'))"));
    // dimensao is 18, null and 0 in turn: the mark-up quote prints ANEL DE PRATA 18 but adds
    // nothing to the description for null or 0.
    tests::exec(QStringLiteral(R"(
        insert into pedidoitens (numped, codcli, codprod, qt, punit, vldesc, vlliq, dimensao)
        values (301, 5, 1, 2, 10, 0, 20, 18),
               (301, 5, 2, 1, 33.33, 0, 33.33, null),
               (301, 5, 3, 1, 9000, 0, 9000, 0))"));
}

// The folder of photos and pictures, as the parameters name it.
void pictures(const QTemporaryDir &dir)
{
    // 40 by 30 is a 4:3 shape, which the quote's cards must keep when they scale the photo.
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QVERIFY(photo.save(dir.filePath(QStringLiteral("AN0001.jpg")), "JPG"));
    QVERIFY(photo.save(dir.filePath(QStringLiteral("AN0001.bmp")), "BMP"));
    QVERIFY(photo.save(dir.filePath(QStringLiteral("nqjoias.bmp")), "BMP"));
    // This file exists but cannot be decoded, a different case from MT0003, which gets no file at
    // all. On the quote's cards both must end in a placeholder.
    QFile broken(dir.filePath(QStringLiteral("PU0002.jpg")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Both parameters get the same folder, ending in a slash. The QTemporaryDir belongs to the
    // caller and deletes the files when it is destroyed, so it has to live until the print is
    // done.
    const QString folder = dir.path() + u'/';
    tests::exec(QStringLiteral("update cadparametos set fotos = ?, fotosprod = ?"), {folder, folder});
}

// A copy of what a preview showed, taken while its dialog was open. The default values remain when
// no preview appears, so pages is 0 then.
struct Preview
{
    QString title;
    QString paper;
    QList<QSize> pictures; // page 1
    int pages = 0;
    QStringList unplaced; // register texts printed without a room
};

// Runs one print command on order 301 and returns what its preview held. Taking a pointer to a
// member function lets one helper serve the quote, mark-up and showcase commands. The handler is
// registered before the command because the preview is modal: by the time the call comes back the
// dialog has closed, and result must already be filled.
Preview preview(TfrmConsultaPedidos &w, void (TfrmConsultaPedidos::*print)())
{
    Preview result;
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        const platform::PrintJob &job = tests::previewJob(d);
        result.title = job.title();
        result.paper = tests::paperText(job);
        result.pages = job.pageCount();
        // WWW picks out the padded texts: columns filled to their full width end in W's, and so
        // does the reference built in fichasComReferenciaInteira.
        result.unplaced = tests::roomFaults(job, QStringLiteral("WWW"));
        // Needs a job with at least one page; pictures on later pages are left out.
        for (const platform::PrintItem &item : job.pages().first().items) {
            if (item.kind == platform::PrintItem::Kind::Picture)
                result.pictures << item.picture.size();
        }
        return 0;
    });
    // The commands print the order the form's list stands on, so 301 has to be selected before the
    // call.
    w.qryEst->Locate(QStringLiteral("numped"), 301);
    (w.*print)();
    return result;
}

using PrintCommand = void (TfrmConsultaPedidos::*)();

} // namespace

// QVariant must know the type before a test table can hold it. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace that holds the
// alias.
Q_DECLARE_METATYPE(PrintCommand)

class TestFotosPedidos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // A slot ending in _data fills the table for the test of the same name, which then runs once
    // per row, with init and cleanup around each run.
    void init();
    void cleanup();

    void orcamentoComFotos();
    void orcamentoComFotosQuebraPagina();
    void vendaComFotos();
    void vendaComFotosReferenciaInteira();
    void fichasComReferenciaInteira_data();
    void fichasComReferenciaInteira();
    void markUpDoCliente_data();
    void markUpDoCliente();
    void orcamentoComMarkUp();
    void orcamentoComMarkUpLarguraCheia();
    void markUpCanceladoOuSemItens();
    void mostruario();
};

// The base setup runs first, then the tables the quote fills are emptied, so that fixed keys such
// as numped 301 can be inserted again. JOAO is the name the mark-up quote is expected to show
// after IMPRESSO POR.
void TestFotosPedidos::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("pedido"), QStringLiteral("pedidoitens"), QStringLiteral("cadcliente"),
                     QStringLiteral("cadprod"), QStringLiteral("cadfunc")});
    seedQuote();
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("1");
    CurrentProfileCode = QStringLiteral("1");
}

void TestFotosPedidos::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestFotosPedidos::orcamentoComFotos()
{
    // Declared before the form, so the form is destroyed first and the photos stay on disk as long
    // as it exists.
    QTemporaryDir dir;
    pictures(dir);
    TfrmConsultaPedidos w;
    const Preview printed = preview(w, &TfrmConsultaPedidos::ImprimirOrcamentoComFotoClick);
    QCOMPARE(printed.title, QStringLiteral("Imprissão com Fotos"));
    QCOMPARE(printed.paper, QString::fromUtf16(u"== página 1 de 1 ==\n"
                                               u"01  88+6..96       128  PAGINA: 1 de 1\n"
                                               u"02  15..22+4        64  REF.: AN0001\n"
                                               u"02  30..35+3        64  PED.: 301\n"
                                               u"02  65..72+4        64  REF.: MT0003\n"
                                               u"02  80..85+3        64  PED.: 301\n"
                                               u"03  15..18+9        64  QT..: 2\n"
                                               u"03  30..33+9        64  CLI.: 5\n"
                                               u"03  66..69+9        64  QT..: 1\n"
                                               u"03  80..83+9        64  CLI.: 5\n"
                                               u"04  15..35          64  DATA: _______/_______/________\n"
                                               u"04  65..85          64  DATA: _______/_______/________\n"
                                               u"07  15..22+4        64  REF.: PU0002\n"
                                               u"07  30..35+3        64  PED.: 301\n"
                                               u"08  15..18+9        64  QT..: 1\n"
                                               u"08  30..33+9        64  CLI.: 5\n"
                                               u"09  15..35          64  DATA: _______/_______/________\n"));
    // The photo where it loads, the placeholder for a broken file and a missing one.
    QCOMPARE(printed.pictures.size(), 3);
    // Both sides grow by 1.6, 40 to 64 and 30 to 48, so the photo keeps its shape.
    QCOMPARE(printed.pictures.at(0), QSize(64, 48)); // within 13 columns by 4 lines
    // The missing photo and the broken one must give pictures of one size, and the next check
    // makes sure that it is not the size of the real photo.
    QCOMPARE(printed.pictures.at(1), printed.pictures.at(2));
    QVERIFY(printed.pictures.at(1) != printed.pictures.at(0));
}

void TestFotosPedidos::orcamentoComFotosQuebraPagina()
{
    // Thirteen rows of two cards fill a page.
    for (int i = 0; i < 24; ++i)
        tests::exec(QStringLiteral("insert into pedidoitens (numped, codprod, qt, vlliq) values (301, 1, 1, 10)"));
    // The 24 added lines make 27 with the seeded three. Thirteen rows of two hold 26, so exactly
    // one card is left for page 2.
    TfrmConsultaPedidos w;
    const Preview printed = preview(w, &TfrmConsultaPedidos::ImprimirOrcamentoComFotoClick);
    QCOMPARE(printed.pages, 2);
    QVERIFY(printed.paper.contains(QStringLiteral("62  15..")));
    // Takes what follows the second page's heading. The leading line break in the two searches
    // ties them to the start of a paper line: the left card at column 15 must be there, and no
    // card at column 65.
    const QString page2 = printed.paper.section(QStringLiteral("== página 2 de 2 =="), 1);
    QVERIFY(page2.contains(QStringLiteral("\n02  15..")));
    QVERIFY(!page2.contains(QStringLiteral("\n02  65..")));
}

void TestFotosPedidos::vendaComFotos()
{
    QTemporaryDir dir;
    // Has to be called before the counter of the same name is declared below, because from there
    // on the name means the int and no longer the function.
    pictures(dir);
    TfrmConsultaPedidos w;
    QStringList texts;
    int pictures = 0;
    // This command previews a ReportDocument instead of a PrintJob, so preview() cannot read it
    // and the handler is written out here.
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        // The cast is not checked at run time; it relies on the handler being registered under the
        // class name platform::PrintPreview.
        const platform::ReportDocument *document = static_cast<platform::PrintPreview *>(d)->document();
        texts = document->texts(0);
        for (const platform::ReportDrawing &drawing : document->pages.first())
            pictures += drawing.kind == platform::ReportDrawing::Kind::Picture ? 1 : 0;
        return 0;
    });
    w.qryEst->Locate(QStringLiteral("numped"), 301);
    w.ImprimirVendasComFotoClick();
    // The title comes first, then five texts per card, with the cards in reference order and the
    // three of them on the first page.
    QCOMPARE(texts, QStringList({u"Vendas com Fotos"_qs,
                                 u"REF. AN0001"_qs, u"QT.. 2"_qs, u"FAT.: 301"_qs, u"CLI.: 5"_qs,
                                 u"DATA ________/_____/________"_qs,
                                 u"REF. MT0003"_qs, u"QT.. 1"_qs, u"FAT.: 301"_qs, u"CLI.: 5"_qs,
                                 u"DATA ________/_____/________"_qs,
                                 u"REF. PU0002"_qs, u"QT.. 1"_qs, u"FAT.: 301"_qs, u"CLI.: 5"_qs,
                                 u"DATA ________/_____/________"_qs}));
    // Unlike the quote's cards, these get no placeholder: the broken file and the missing one add
    // no picture.
    QCOMPARE(pictures, 1); // only the photo that loads
}

// A product's reference is a code the clerk looks the piece up by: at its
// column's full width the card prints it whole, never shortened with "…".
void TestFotosPedidos::vendaComFotosReferenciaInteira()
{
    tests::fillToFullWidth({QStringLiteral("cadprod")}, {QStringLiteral("foto")});
    const QString reference = tests::scalar(QStringLiteral("select Referencia from cadprod where codprod = 1")).toString();
    // Makes sure the padding reached the full 20 characters; with a short reference the checks
    // below would pass without proving anything.
    QCOMPARE(reference.size(), 20);
    TfrmConsultaPedidos w;
    QStringList references;
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        const platform::ReportDocument *document = static_cast<platform::PrintPreview *>(d)->document();
        for (const QString &text : document->texts(0)) {
            if (text.startsWith(QStringLiteral("REF.")))
                references << text;
        }
        return 0;
    });
    w.qryEst->Locate(QStringLiteral("numped"), 301);
    w.ImprimirVendasComFotoClick();
    QCOMPARE(references.size(), 3);
    // Compares whole texts, caption included, so a shortened reference finds no match.
    QVERIFY2(references.contains(QStringLiteral("REF. ") + reference), qPrintable(references.join(u'\n')));
}

void TestFotosPedidos::fichasComReferenciaInteira_data()
{
    QTest::addColumn<PrintCommand>("print");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("neighbour"); // the text after it on the first card
    QTest::addColumn<QString>("at");        // its line and first column on paper
    // The cast gives both values exactly the type of the print column, which Qt Test requires when
    // a row is filled.
    const auto quote = PrintCommand(&TfrmConsultaPedidos::ImprimirOrcamentoComFotoClick);
    const auto showcase = PrintCommand(&TfrmConsultaPedidos::ImprimirMostruarioClick);
    // Columns 30 and 16 are where the neighbour stands beside the six-letter AN0001 in
    // orcamentoComFotos and mostruario. With 18 letters on the quote and 16 in the showcase it
    // must still be there; with 20 it moves, by one column on the quote and by three in the
    // showcase. The showcase prints the reference without a caption, so that field is empty.
    QTest::newRow("orcamento_menor_no_lugar") << quote << u"REF.: "_qs << 18 << u"PED.: "_qs << u"02  30"_qs;
    QTest::newRow("orcamento_inteira") << quote << u"REF.: "_qs << 20 << u"PED.: "_qs << u"02  31"_qs;
    QTest::newRow("mostruario_menor_no_lugar") << showcase << QString() << 16 << u"R$ "_qs << u"30  16"_qs;
    QTest::newRow("mostruario_inteira") << showcase << QString() << 20 << u"R$ "_qs << u"30  19"_qs;
}

// The character-mode cards print the reference whole too, smaller where its
// place is narrow for it (the preview's reader fails on a text over another
// or past its card). What follows it moves only as far as a long reference
// needs: a card whose reference fits its place smaller keeps its columns.
void TestFotosPedidos::fichasComReferenciaInteira()
{
    QFETCH(PrintCommand, print);
    QFETCH(QString, caption);
    QFETCH(int, length);
    QFETCH(QString, neighbour);
    QFETCH(QString, at);
    tests::fillToFullWidth({QStringLiteral("cadprod")}, {QStringLiteral("foto")});
    // Set after the padding, which would otherwise overwrite it. For a length of 18 the reference
    // is AN0001 followed by twelve W's.
    const QString reference = QStringLiteral("AN0001").leftJustified(length, u'W');
    tests::exec(QStringLiteral("update cadprod set Referencia = ? where codprod = 1"), {reference});
    TfrmConsultaPedidos w;
    const Preview printed = preview(w, print);
    // The two spaces before and the line break after make this the whole printed text, so neither
    // a cut reference nor one with something added to it passes.
    QVERIFY2(printed.paper.contains(u"  "_qs + caption + reference + u'\n'), qPrintable(printed.paper));
    QVERIFY2(printed.unplaced.isEmpty(), qPrintable(printed.unplaced.join(u'\n')));
    const QStringList rows = printed.paper.split(u'\n');
    // Stops at the first match, the neighbour on the first card; the other cards carry the same
    // kind of text.
    const auto next = std::find_if(rows.cbegin(), rows.cend(),
                                   [&](const QString &row) { return row.contains(u"  "_qs + neighbour); });
    QVERIFY(next != rows.cend());
    // Keeps what stands before the first two dots: a row that starts with 02  30..35+3 gives 02
    // 30, its line and first column.
    QCOMPARE(next->section(u".."_qs, 0, 0), at);
}

void TestFotosPedidos::markUpDoCliente_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("prices"); // of the three lines, then the total
    // The marked-up price is rounded before it is used: 33.33 x 1.3 = 43.329 prints as 43,00. With
    // the quantities the total is 2 x 13 + 11700 + 43 = 11769, where unrounded prices would give
    // 11769.33.
    QTest::newRow("trinta_por_cento") << "30"
                                      << QStringList{u"13,00"_qs, u"11.700,00"_qs, u"43,00"_qs, u"11.769,00"_qs};
    // With 0 the VlKit prices are printed instead. 12.345 becomes 12,35 before the quantity is
    // applied: 2 x 12.35 + 9500 + 40 = 9564.70, where the raw price would give 9564.69.
    QTest::newRow("zero_usa_o_kit") << "0"
                                    << QStringList{u"12,35"_qs, u"9.500,00"_qs, u"40,00"_qs, u"9.564,70"_qs};
}

void TestFotosPedidos::markUpDoCliente()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, prices);
    TfrmConsultaPedidos w;
    // Queued before the command runs, since the prompt comes up inside it, ahead of the preview.
    tests::dialogs().answerInput(typed);
    const Preview printed = preview(w, &TfrmConsultaPedidos::ImprimirMarkUpClick);
    // The prompt is the first dialog recorded; first() needs the list to hold at least that one.
    const tests::RecordedDialog asked = tests::dialogs().take().first();
    QCOMPARE(asked.title, QStringLiteral("Impressão por Mark Up do Cliente"));
    QCOMPARE(asked.text, QStringLiteral("INFORME O MARK UP DO CLIENTE"));
    QStringList shown;
    static const QRegularExpression price(QStringLiteral("^(1[345]  75\\.\\.|57  88\\.\\.)\\S*\\s+\\d+  (.*)$"));
    for (const QString &row : printed.paper.split(u'\n')) {
        const QRegularExpressionMatch m = price.match(row);
        if (m.hasMatch())
            shown << m.captured(2);
    }
    QCOMPARE(shown, prices);
}

// A vehicle prints its chassis in the reference's column, cut to the 13
// letters the column holds before the description's bar: whole, the 17 of a
// chassis would run into the description.
void TestFotosPedidos::orcamentoComMarkUp()
{
    TfrmConsultaPedidos w;
    tests::dialogs().answerInput(QStringLiteral("30"));
    const Preview printed = preview(w, &TfrmConsultaPedidos::ImprimirMarkUpClick);
    QCOMPARE(printed.title, QStringLiteral("Orçamento do Cliente"));
    // Separates the vertical bars from the texts, so that the two are compared apart: the texts
    // first, the bars at the end.
    const tests::RuledPaper paper = tests::splitRules(printed.paper);
    QCOMPARE(paper.text, QString::fromUtf16(u"== página 1 de 1 ==\n"
                                            u"01  1..16+1         64  PEDIDO.....: 0000000301\n"
                                            u"01  44..52          33  ORCAMENTO\n"
                                            u"01  86+2..96       128  IMPRESSO POR: JOAO\n"
                                            u"02  1..16+1         64  DATA.......: 14/03/2026\n"
                                            u"02  77+8..96       128  IMPRESSO EM: 16/03/2026 10:30:00\n"
                                            u"03  1..17+5         64  VENDEDOR(A): MARIA BALCAO\n"
                                            u"03  88+6..96       128  PAGINA: 1 de 1\n"
                                            u"04  1..94           32  ----------------------------------------------------------------------------------------------\n"
                                            u"05  1..23+8         64  RAZ.SOC.:005 - CASA DAS JOIAS LTDA\n"
                                            u"05  55..72+9        64  CNPJ....:12.345.678/0001-90\n"
                                            u"06  1..9+1          64  FANTASIA:CASA\n"
                                            u"06  55..70+1        64  FONE....:(19) 3232-1010\n"
                                            u"07  1..16+1         64  ENDERECO:AV BRASIL, 900\n"
                                            u"07  55..69+4        64  CIDADE..:CAMPINAS - SP\n"
                                            u"08  1..10+5         64  BAIRRO..:CENTRO\n"
                                            u"08  55..66+6        64  CEP.....:13000-000\n"
                                            u"09  1..16+8         64  INSC.EST:244.555.666.777\n"
                                            u"10  1..94           32  ----------------------------------------------------------------------------------------------\n"
                                            u"11  1..2+8          64  ITEM\n"
                                            u"11  7..10+2         64  CODIGO\n"
                                            u"11  15..21          64  REFERENCIA\n"
                                            u"11  25..30+3        64  DESCRICAO\n"
                                            u"11  60..60+4        64  UN\n"
                                            u"11  65..66+8        64  QTDE\n"
                                            u"11  75..79+6        64  VL.INIT.\n"
                                            u"11  88..93+3        64  SUB-TOTAL\n"
                                            u"12  1..94           32  ----------------------------------------------------------------------------------------------\n"
                                            u"13  1..2+1          64  001\n"
                                            u"13  7..10+2         64  000001\n"
                                            u"13  15..18+2        64  AN0001\n"
                                            u"13  25..35+2        64  ANEL DE PRATA 18\n"
                                            u"13  60..60+4        64  UN\n"
                                            u"13  72+3..72+7      64  2|\n"
                                            u"13  75..77+5        64  13,00\n"
                                            u"13  88..90+5        64  26,00\n"
                                            u"14  1..2+1          64  002\n"
                                            u"14  7..10+2         64  000003\n"
                                            u"14  15..23+1        64  9BWZZZ377VT00\n"
                                            u"14  25..29+6        64  MOTO 125\n"
                                            u"14  60..60+4        64  UN\n"
                                            u"14  72+3..72+7      64  1|\n"
                                            u"14  75..80+3        64  11.700,00\n"
                                            u"14  88..93+3        64  11.700,00\n"
                                            u"15  1..2+1          64  003\n"
                                            u"15  7..10+2         64  000002\n"
                                            u"15  15..18+2        64  PU0002\n"
                                            u"15  25..35+2        64  PULSEIRA RIVIERA\n"
                                            u"15  60..60+4        64  UN\n"
                                            u"15  72+3..72+7      64  1|\n"
                                            u"15  75..77+5        64  43,00\n"
                                            u"15  88..90+5        64  43,00\n"
                                            u"56  1..94           32  ----------------------------------------------------------------------------------------------\n"
                                            u"57  1..16+2        129  OBS.: ENTREGA EM DUAS VEZES\n"
                                            u"57  70..81          33  TOTAL BRUTO:\n"
                                            u"57  88..96          33  11.769,00\n"
                                            u"58  70..84          33  TOTAL DESCONTO:\n"
                                            u"58  88..91          33  0,00\n"
                                            u"59  1..7            33  QTDE: 4\n"
                                            u"59  70..83          33  TOTAL LIQUIDO:\n"
                                            u"59  88..96          33  11.769,00\n"
                                            u"60  1..94           32  ----------------------------------------------------------------------------------------------\n"
                                            u"61  1..83           33  PEDIDO: 00301 | DATA DE RECEBIMENTO: ____/____/_____ | CLIENTE: CASA DAS JOIAS LTDA\n"
                                            u"62  1..16+2        129  OBS.: ENTREGA EM DUAS VEZES\n"
                                            u"62  70..81          33  TOTAL BRUTO:\n"
                                            u"62  88..96          33  11.769,00\n"
                                            u"63  70..84          33  TOTAL DESCONTO:\n"
                                            u"63  88..91          33  0,00\n"
                                            u"64  1..56           33  COMPRADOR:_________________________________      QTDE: 4\n"
                                            u"64  70..83          33  TOTAL LIQUIDO:\n"
                                            u"64  88..96          33  11.769,00\n"
                                            u"65  1..94           32  ----------------------------------------------------------------------------------------------\n"));
    // The bar at column 73 is listed for the titles only: in the item lines it is printed together
    // with the quantity, as in 2|, and so counts as text.
    QCOMPARE(paper.bars, QString::fromUtf16(u"== página 1 de 1 ==\n"
                                            u"11: 6 14 24 59 63 73 85\n"
                                            u"13-15: 6 14 24 59 63 85\n"));
}

// The customer, the salesperson and the products at their columns' full
// width, a quote of 45 lines of the largest figures: the quote re-priced by
// the mark-up keeps its texts apart, its lines above its fixed foot.
void TestFotosPedidos::orcamentoComMarkUpLarguraCheia()
{
    tests::fillToFullWidth({QStringLiteral("cadcliente"), QStringLiteral("cadfunc"), QStringLiteral("cadprod")},
                           {QStringLiteral("foto")});
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codcli, codprod, qt, punit, vldesc, vlliq) "
                               "select 301, 5, 2, 99999, 99.99, 0, 9999900.01 from seq_1_to_42"));
    TfrmConsultaPedidos w;
    tests::dialogs().answerInput(QStringLiteral("30"));
    const Preview printed = preview(w, &TfrmConsultaPedidos::ImprimirMarkUpClick); // the reader fails on a fault
    // Shows that the padded description reached the paper; without this the layout checks could
    // have run on short texts.
    QVERIFY2(printed.paper.contains(QStringLiteral("PULSEIRA RIVIERAWWW")), qPrintable(printed.paper));
}

void TestFotosPedidos::markUpCanceladoOuSemItens()
{
    // No preview handler is registered in this test: in the three calls below the command is
    // expected to end before it prints.
    TfrmConsultaPedidos w;
    w.qryEst->Locate(QStringLiteral("numped"), 301);
    tests::dialogs().answerInput(QString());
    w.ImprimirMarkUpClick(); // no preview expected
    // The order stays and only its lines go, so a valid mark-up of 10 finds nothing to print.
    tests::exec(QStringLiteral("delete from pedidoitens"));
    tests::dialogs().answerInput(QStringLiteral("10"));
    w.ImprimirMarkUpClick();
    // Two answers are queued because two dialogs follow: the prompt, then the message about a text
    // that is no number. The order has no lines by now, so the message does not depend on there
    // being something to print.
    tests::dialogs().answerInput(QStringLiteral("dez"));
    tests::dialogs().answer(platform::Button::Ok);
    w.ImprimirMarkUpClick();
    // The list can also hold texts from the prompts before it, so only the latest one is compared.
    QCOMPARE(tests::dialogs().takeTexts().last(), QStringLiteral("'dez' não é um valor numérico válido"));
}

void TestFotosPedidos::mostruario()
{
    QTemporaryDir dir;
    pictures(dir);
    // Ten lines: nine cards on the first page, the tenth on the second.
    for (int i = 0; i < 7; ++i)
        tests::exec(QStringLiteral("insert into pedidoitens (numped, codprod, qt, punit, vlliq) "
                                   "values (301, 2, 1, 33.33, 33.33)"));
    TfrmConsultaPedidos w;
    // The picture sizes gathered here cover page 1 only. Cards whose product has no picture file
    // get no placeholder in the showcase, so the count expected at the end stays at 2 for nine
    // cards.
    const Preview printed = preview(w, &TfrmConsultaPedidos::ImprimirMostruarioClick);
    const tests::RuledPaper paper = tests::splitRules(printed.paper);
    QCOMPARE(printed.title, QStringLiteral("MOTRUÁRIO"));
    QCOMPARE(printed.pages, 2);
    QCOMPARE(paper.text, QString::fromUtf16(u"== página 1 de 2 ==\n"
                                            u"14  1..96           32  +-------------------------------+-------------------------------+------------------------------+\n"
                                            u"30  6..9+2          65  AN0001\n"
                                            u"30  16..20+6        65  R$ 10,00\n"
                                            u"30  38..41+2        65  PU0002\n"
                                            u"30  48..52+6        65  R$ 33,33\n"
                                            u"30  70..73+2        65  MT0003\n"
                                            u"30  80..86+7        65  R$ 9.000,00\n"
                                            u"35  1..96           32  +-------------------------------+-------------------------------+------------------------------+\n"
                                            u"39  1..96           32  +-------------------------------+-------------------------------+------------------------------+\n"
                                            u"55  6..9+2          65  PU0002\n"
                                            u"55  16..20+6        65  R$ 33,33\n"
                                            u"55  38..41+2        65  PU0002\n"
                                            u"55  48..52+6        65  R$ 33,33\n"
                                            u"55  70..73+2        65  PU0002\n"
                                            u"55  80..84+6        65  R$ 33,33\n"
                                            u"60  1..96           32  +-------------------------------+-------------------------------+------------------------------+\n"
                                            u"64  1..96           32  +-------------------------------+-------------------------------+------------------------------+\n"
                                            u"80  6..9+2          65  PU0002\n"
                                            u"80  16..20+6        65  R$ 33,33\n"
                                            u"80  38..41+2        65  PU0002\n"
                                            u"80  48..52+6        65  R$ 33,33\n"
                                            u"80  70..73+2        65  PU0002\n"
                                            u"80  80..84+6        65  R$ 33,33\n"
                                            u"85  1..96           32  +-------------------------------+-------------------------------+------------------------------+\n"
                                            u"== página 2 de 2 ==\n"
                                            u"14  1..33           32  +-------------------------------+\n"
                                            u"30  6..9+2          65  PU0002\n"
                                            u"30  16..20+6        65  R$ 33,33\n"
                                            u"35  1..33           32  +-------------------------------+\n"));
    // Neighbouring cards share a bar, so three cards need four, at columns 1, 33, 65 and 96. The
    // lone card on page 2 has just its own two.
    QCOMPARE(paper.bars, QString::fromUtf16(u"== página 1 de 2 ==\n"
                                            u"15-34: 1 33 65 96\n"
                                            u"40-59: 1 33 65 96\n"
                                            u"65-84: 1 33 65 96\n"
                                            u"== página 2 de 2 ==\n"
                                            u"15-34: 1 33\n"));
    // The logo and the one product picture there is.
    QCOMPARE(printed.pictures.size(), 2);
}

TARVELO_TEST_MAIN(TestFotosPedidos)
#include "tst_fotospedidos.moc"
