/*
 * Tests how labels are worked out, collected, printed and cleared by the large, small and
 * sales-order label windows. The windows share one table, etiquetas, where a row is one label
 * tagged with the workstation that collected it; a test fills in a window's fields, clicks its
 * buttons and compares the table, the grid, the dialogs or the previewed paper with plain text.
 * init() gives each test an empty label table, three products and the workstation CAIXA1. A window
 * keeps the workstation it was created under, so the name has to be set before the window exists.
 */
#include "tests/support/paper.h"
#include "tests/support/refusedcommits.h"
#include "tests/support/widgets.h"

#include "sales/labels/labelprints.h"
#include "sales/labels/labelrows.h"
#include "sales/labels/tfrmetiquetagra.h"
#include "sales/labels/tfrmetiquetapeq.h"
#include "sales/labels/tfrmetiquetagranvendas.h"

#include "platform/print/printjob.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using platform::Button;

namespace {

// The rows of the label table: workstation, reference, product, pieces,
// quantity and kit value, in the order they were collected.
QString collected(const QString &where = QStringLiteral("1"))
{
    // The condition is added to the SQL as it stands, and the default 1 holds for every row.
    // concat_ws skips nulls, so ifnull keeps six fields in a row: a label staged by the sales
    // order's window has no reference and shows '-'. codfabricante is 'G' on a large label and the
    // number of pieces on a small one; prunit is the insertion's quantity on a large label and the
    // product's index on a small one. With no rows the result is an empty string.
    return tests::scalar(QStringLiteral(R"(
        select group_concat(concat_ws('|', estacao, ifnull(referencia, '-'), codprod, codfabricante,
                                      prunit, ifnull(vlKit, '-'))
                            order by codetiqueta separator ';')
        from etiquetas where )") + where)
        .toString();
}

// The windows take their workstation when they are created.
void atWorkstation(const char *name)
{
    // The environment belongs to the whole process: a later call changes the name for windows
    // created after it and leaves those already open as they are.
    qputenv("TARVELO_ESTACAO_NOME", name);
}

void typeLabel(QLineEdit *reference, QLineEdit *quantity, const QString &ref, const QString &qty)
{
    reference->setText(ref);
    quantity->setText(qty);
}

} // namespace

class TestEtiquetas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    // QtTest pairs a slot ending in _data with the slot of the same name without it, so the two
    // are renamed together. The test runs once per row, with init() and cleanup() around each run.
    void etiquetasPorQuantidade_data();
    void etiquetasPorQuantidade();
    void codigoDaEtiquetaGrande_data();
    void codigoDaEtiquetaGrande();
    void grandeNovoInserirCancelar();
    void grandeQuantidades_data();
    void grandeQuantidades();
    void grandeExcluirProduto();
    void grandeImpressao();
    void grandeNovaPaginaNaVigesimaTerceira();
    void pequenaInserir_data();
    void pequenaInserir();
    void pequenaSemPrecoDeKit();
    void pequenaFotoDoProduto();
    void pequenaSegundaPagina();
    void pequenaPadronizacaoEQuantidadeVazia();
    void pequenaImpressao_data();
    void pequenaImpressao();
    void sairPergunta_data();
    void sairPergunta();
    void duasEstacoesAoMesmoTempo();
    void inserirComCommitRecusadoUmaVez();
    void etiquetasDoPedidoNaQuantidadePedida();
};

void TestEtiquetas::init()
{
    tests::TestCase::init();
    atWorkstation("CAIXA1");
    tests::truncate({QStringLiteral("etiquetas"), QStringLiteral("cadprod")});
    // The factor 2 multiplies the price in the small window's grid, 1234.5 x 2 = 2.469,00, and
    // indouro on small labels printed in reais, 1.25 x 2 = 2,500. The price in a large label's
    // code does not take it. fotos is emptied again for each test because the photo test sets it.
    tests::exec(QStringLiteral("update cadparametos set indice = 2, fotos = ''"));
    // The earring's kit price has cents: its labels' code is its whole reais.
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, Referencia, descricao, und, punit, indice, indouro, VlKit)
        values (1, 'AB123456', 'ANEL SOLITARIO', 'UN', 1234.5, 1.23456, 1.25, 25),
               (2, 'BR0002', 'BRINCO DE ARGOLA COM PEDRAS', 'PR', 12.5, 0.5, 0.75, 30.5),
               (3, 'CO0003', 'CORRENTE SEM KIT', 'UN', 40, 1, 1, null))"));
}

void TestEtiquetas::cleanup()
{
    // QtTest calls cleanup() after a failed test as well, so the name does not pass on to the next
    // one.
    qunsetenv("TARVELO_ESTACAO_NOME");
    tests::TestCase::cleanup();
}

void TestEtiquetas::etiquetasPorQuantidade_data()
{
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<int>("porEtiqueta");
    QTest::addColumn<QList<qint64>>("etiquetas");
    // Full labels come first and the remainder makes the last one: 25 by 10 is 10, 10 and 5, while
    // 20 by 10 leaves no empty third label.
    QTest::newRow("sobra_uma") << 25 << 10 << QList<qint64>{10, 10, 5};
    QTest::newRow("sobra_uma_peca") << 21 << 10 << QList<qint64>{10, 10, 1};
    QTest::newRow("exata") << 20 << 10 << QList<qint64>{10, 10};
    QTest::newRow("menos_que_uma") << 3 << 10 << QList<qint64>{3};
    QTest::newRow("uma_por_etiqueta") << 3 << 1 << QList<qint64>{1, 1, 1};
    // Without a positive quantity there is nothing to label, and with zero pieces per label there
    // is no way to divide: the list is empty in each case.
    QTest::newRow("zero") << 0 << 10 << QList<qint64>{};
    QTest::newRow("negativa") << -5 << 10 << QList<qint64>{};
    QTest::newRow("zero_por_etiqueta") << 5 << 0 << QList<qint64>{};
}

void TestEtiquetas::etiquetasPorQuantidade()
{
    QFETCH(int, quantidade);
    QFETCH(int, porEtiqueta);
    QFETCH(QList<qint64>, etiquetas);
    QCOMPARE(labels::piecesPerLabel(quantidade, porEtiqueta), etiquetas);
    // The count has to agree with the list it stands for: 3 for 25 by 10, 0 for an empty list.
    QCOMPARE(labels::labelCount(quantidade, porEtiqueta), etiquetas.size());
}

void TestEtiquetas::codigoDaEtiquetaGrande_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<double>("preco");
    QTest::addColumn<QString>("codigo");
    // The code is the reference with its two leading letters moved behind the digits, then the
    // price with two decimals and no separator, two blanks and the unit. 1234.5 becomes 123450,
    // 12.5 becomes 1250, and 0.9 keeps its leading zero as 090.
    QTest::newRow("milhar") << "AB123456" << 1234.5 << "123456AB123450  (UN)";
    QTest::newRow("dezena") << "AB123456" << 12.5 << "123456AB1250  (UN)";
    QTest::newRow("referencia_curta") << "AB12" << 0.9 << "12AB090  (UN)";
}

void TestEtiquetas::codigoDaEtiquetaGrande()
{
    QFETCH(QString, referencia);
    QFETCH(double, preco);
    QFETCH(QString, codigo);
    QCOMPARE(labels::largeLabelCode(referencia, preco, QStringLiteral("UN")), codigo);
}

void TestEtiquetas::grandeNovoInserirCancelar()
{
    // This row has no reference of its own: the grid gets BR0002, the unit and the price through
    // codprod.
    tests::exec(QStringLiteral("insert into etiquetas (codprod, codfabricante, prunit, estacao) "
                               "values (2, 'G', 1, 'CAIXA1')"));
    TfrmEtiquetaGra w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Gerar Etiqueta Grande"));
    // What the workstation left collected shows again.
    QCOMPARE(gridRows(w.DBGrid1), QStringList{QStringLiteral("BR0002|PR|12,50|1")});
    QVERIFY(!w.edtCodProd->isEnabled() && !w.edtQnt->isEnabled() && !w.btnCancelar->isEnabled());
    // Novo starts a fresh list and deletes the row found at opening, which is why collected()
    // below shows just the five new ones.
    w.btnNovo->click();
    QVERIFY(w.edtCodProd->isEnabled() && w.edtQnt->isEnabled() && w.btnCancelar->isEnabled());
    QVERIFY(!w.btnNovo->isEnabled());
    QCOMPARE(w.edtQnt->text(), QStringLiteral("1"));
    QCOMPARE(gridRows(w.DBGrid1), QStringList{});

    typeLabel(w.edtCodProd, w.edtQnt, QStringLiteral("BR0002"), QStringLiteral("2"));
    w.Button1->click();
    typeLabel(w.edtCodProd, w.edtQnt, QStringLiteral("AB123456"), QStringLiteral("3"));
    w.Button1->click();
    // One row a label, each with the whole quantity of its insertion: two rows with 2, then three
    // rows with 3.
    QCOMPARE(collected(), QStringLiteral("CAIXA1|BR0002|2|G|2|-;CAIXA1|BR0002|2|G|2|-;"
                                         "CAIXA1|AB123456|1|G|3|-;CAIXA1|AB123456|1|G|3|-;"
                                         "CAIXA1|AB123456|1|G|3|-"));
    // The grid folds a product's labels into one line, and the last field counts them.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{QStringLiteral("BR0002|PR|12,50|2"), QStringLiteral("AB123456|UN|1.234,50|3")}));
    // After an insertion the query stands on the product just collected, and the fields are back
    // at their starting values for the next one.
    QCOMPARE(w.qryEtiquetas->FieldByName(QStringLiteral("referencia")).AsString(), QStringLiteral("AB123456"));
    QCOMPARE(w.edtCodProd->text(), QString());
    QCOMPARE(w.edtQnt->text(), QStringLiteral("1"));

    w.btnCancelar->click();
    QVERIFY(!w.edtCodProd->isEnabled() && !w.btnCancelar->isEnabled() && w.btnNovo->isEnabled());
}

void TestEtiquetas::grandeQuantidades_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<int>("etiquetas");
    // caixa is the text of the dialog expected, empty when none may appear. Zero is passed over in
    // silence, while a blank, fractional, non-numeric or too large quantity is refused with a
    // message; none of them leaves a row.
    QTest::newRow("sem_referencia") << "" << "2" << "Há campo em branco!" << 0;
    QTest::newRow("sem_quantidade") << "AB123456" << "" << "Há campo em branco!" << 0;
    QTest::newRow("fracionada") << "AB123456" << "1,5"
                                << "'1,5' não é um valor válido: informe um valor sem casas decimais." << 0;
    QTest::newRow("texto") << "AB123456" << "dois" << "'dois' não é um valor numérico válido" << 0;
    QTest::newRow("zero") << "AB123456" << "0" << "" << 0;
    QTest::newRow("produto_inexistente") << "XX9999" << "2" << "Produto não encontrado!" << 0;
    // The label holds the reference in capitals although it was typed in small letters.
    QTest::newRow("minusculas") << "ab123456" << "2" << "" << 2;
    // A slip of the keyboard would stage a row per label by the hundred thousand.
    QTest::newRow("cem_mil")
        << "AB123456"
        << "100000"
        << QStringLiteral("Uma inserção gera no máximo 1.000 etiquetas: confira a quantidade.")
        << 0;
}

void TestEtiquetas::grandeQuantidades()
{
    QFETCH(QString, referencia);
    QFETCH(QString, quantidade);
    QFETCH(QString, caixa);
    QFETCH(int, etiquetas);
    TfrmEtiquetaGra w;
    w.btnNovo->click();
    w.edtCodProd->setFocus();
    // Sent as key presses to the focused field, so that whatever the field does with typed letters
    // has its part in the result.
    QTest::keyClicks(w.edtCodProd, referencia);
    w.edtQnt->setText(quantidade);
    if (!caixa.isEmpty())
        tests::dialogs().answer(Button::Ok);
    w.Button1->click();
    // Compared in every row, so a dialog that should not have appeared fails the row too.
    QCOMPARE(tests::dialogs().takeTexts(), caixa.isEmpty() ? QStringList{} : QStringList{caixa});
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from etiquetas")).toInt(), etiquetas);
    // Picks the first label alone, so that one row of text is enough for the comparison.
    if (etiquetas > 0)
        QCOMPARE(collected(QStringLiteral("codetiqueta = (select min(codetiqueta) from etiquetas)")),
                 QStringLiteral("CAIXA1|AB123456|1|G|2|-"));
}

void TestEtiquetas::grandeExcluirProduto()
{
    TfrmEtiquetaGra w;
    w.btnNovo->click();
    typeLabel(w.edtCodProd, w.edtQnt, QStringLiteral("AB123456"), QStringLiteral("2"));
    w.Button1->click();
    typeLabel(w.edtCodProd, w.edtQnt, QStringLiteral("BR0002"), QStringLiteral("1"));
    w.Button1->click();
    typeLabel(w.edtCodProd, w.edtQnt, QStringLiteral("AB123456"), QStringLiteral("1"));
    w.Button1->click();
    // The two insertions of AB123456 share one line, 2 + 1 = 3, at the place of the first.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{QStringLiteral("AB123456|UN|1.234,50|3"), QStringLiteral("BR0002|PR|12,50|1")}));
    w.qryEtiquetas->First();
    // Deleting works on the whole line of the grid: all three labels of the product go, from both
    // insertions.
    w.Excluir1->trigger();
    QCOMPARE(collected(), QStringLiteral("CAIXA1|BR0002|2|G|1|-"));
    QCOMPARE(gridRows(w.DBGrid1), QStringList{QStringLiteral("BR0002|PR|12,50|1")});
    w.Excluir1->trigger();
    w.Excluir1->trigger(); // nothing left: nothing happens
    QCOMPARE(collected(), QString());
}

// One label of each description length: a 14-letter one in expanded letters,
// a 27-letter one in two lines at 12 cpi, ordered by reference.
// Each label keeps to its own 38 columns, so that no text reaches the next label. A text too
// wide for them in expanded print (the code's 20 letters, a description of
// more than 15) prints at 12 cpi, the description on the two lines the long
// ones take; a text that cannot be centred on its column within them starts
// at the label's first column.
// A description too long for one line goes on to the second at a blank:
// no word broken between the two.
void TestEtiquetas::grandeImpressao()
{
    // The description has 26 letters. Its first line ends after OURO, at 19; with 18K it would
    // reach 23, more than the 20 that the earring's first line takes, so '18K ..' moves down
    // whole.
    tests::exec(QStringLiteral("update cadprod set descricao = 'ANEL SOLITARIO OURO 18K ..' where codprod = 3"));
    TfrmEtiquetaGra w;
    w.btnNovo->click();
    for (const char *ref : {"BR0002", "AB123456", "CO0003"}) {
        typeLabel(w.edtCodProd, w.edtQnt, QString::fromLatin1(ref), QStringLiteral("1"));
        w.Button1->click();
    }
    // The codes carry the products' own prices, 40 as 4000 and 12.5 as 1250, not the doubled ones
    // of the small window's grid.
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QCOMPARE(paper, QStringLiteral(R"(== página 1 de 1 ==
02  1..20           32  123456AB123450  (UN)
02  39+5..54+5      32  0002BR1250  (PR)
03  1..33+6          8  ANEL SOLITARIO
03  39..58          32  BRINCO DE ARGOLA COM
04  44+5..49+5      32  PEDRAS
08  1+5..16+5       32  0003CO4000  (UN)
09  1..19           32  ANEL SOLITARIO OURO
10  6+5..11+5       32  18K ..
)"));
}

void TestEtiquetas::grandeNovaPaginaNaVigesimaTerceira()
{
    TfrmEtiquetaGra w;
    w.btnNovo->click();
    // A row holds two labels and takes six lines. Eleven rows, 22 labels, fill the first page, and
    // the twenty-third stands alone on the next.
    typeLabel(w.edtCodProd, w.edtQnt, QStringLiteral("AB123456"), QStringLiteral("23"));
    w.Button1->click();
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QVERIFY(paper.contains(QStringLiteral("== página 2 de 2 ==")));
    const QString second = paper.mid(paper.indexOf(QStringLiteral("== página 2")));
    // Counting on the second page and then on the whole paper shows that the page break neither
    // loses nor repeats a label.
    QCOMPARE(second.count(QStringLiteral("123456AB")), 1);
    QCOMPARE(paper.count(QStringLiteral("123456AB")), 23);
}

void TestEtiquetas::pequenaInserir_data()
{
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("porEtiqueta");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("linhas");
    // The stored form of a small label of AB123456, with %1 for its pieces. The index 1.23456 is
    // kept as 1.234: cut at three decimals, where rounding would give 1.235.
    const QString row = QStringLiteral("CAIXA1|AB123456|1|%1|1.234|25");
    QTest::newRow("25_de_10") << "25" << "10" << "" << row.arg(10) + u';' + row.arg(10) + u';' + row.arg(5);
    QTest::newRow("20_de_10") << "20" << "10" << "" << row.arg(10) + u';' + row.arg(10);
    // One piece a label would make 100,000 labels, far past the limit of 1,000, and the refusal
    // stores none of them rather than the first thousand.
    QTest::newRow("cem_mil_de_1")
        << "100000"
        << "1"
        << QStringLiteral("Uma inserção gera no máximo 1.000 etiquetas: confira a quantidade.")
        << "";
    // A blank number of pieces per label puts the whole quantity on one label, whereas a zero
    // there is refused with a message.
    QTest::newRow("sem_por_etiqueta") << "7" << "" << "" << row.arg(7);
    QTest::newRow("zero") << "0" << "10" << "" << "";
    QTest::newRow("fracionada") << "1,5" << "10" << "'1,5' não é um valor válido: informe um valor sem casas decimais."
                                << "";
    QTest::newRow("por_etiqueta_zero") << "5" << "0" << "A quantidade por etiqueta deve ser maior que zero."
                                       << "";
}

void TestEtiquetas::pequenaInserir()
{
    QFETCH(QString, quantidade);
    QFETCH(QString, porEtiqueta);
    QFETCH(QString, caixa);
    QFETCH(QString, linhas);
    TfrmEtiquetaPeq w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Gerar Etiqueta Pequena"));
    w.btnNovo->click();
    w.edtCodProd->setText(QStringLiteral("AB123456"));
    w.edtQnt->setText(quantidade);
    w.edtQntPorEtiqueta->setText(porEtiqueta);
    if (!caixa.isEmpty())
        tests::dialogs().answer(Button::Ok);
    w.Button1->click();
    QCOMPARE(tests::dialogs().takeTexts(), caixa.isEmpty() ? QStringList{} : QStringList{caixa});
    QCOMPARE(collected(), linhas);
    if (!linhas.isEmpty()) {
        // section() takes the pieces of the first expected label, the field after the third bar:
        // 10 for 25 by 10, 7 when all go on one label. The rest of the line is indouro, the price
        // times the factor 2 and the kit price.
        QCOMPARE(gridRows(w.DBGrid1).value(0), QStringLiteral("AB123456|%1|1,25|2.469,00|25,00")
                                                   .arg(linhas.section(u'|', 3, 3)));
        QCOMPARE(w.edtCodProd->text(), QString());
        // The quantity is left blank here, where the large window goes back to 1; the pieces per
        // label return to 10.
        QCOMPARE(w.edtQnt->text(), QString());
        QCOMPARE(w.edtQntPorEtiqueta->text(), QStringLiteral("10"));
    }
}

void TestEtiquetas::pequenaSemPrecoDeKit()
{
    TfrmEtiquetaPeq w;
    w.btnNovo->click();
    // CO0003 exists with a null VlKit and XX9999 does not exist at all. The small window gives
    // both the same message, where the large one tells an unknown product apart.
    for (const char *ref : {"CO0003", "XX9999"}) {
        w.edtCodProd->setText(QString::fromLatin1(ref));
        w.edtQnt->setText(QStringLiteral("5"));
        tests::dialogs().answer(Button::Ok);
        w.Button1->click();
        const QList<tests::RecordedDialog> shown = tests::dialogs().take();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Produto sem preço de KIT"));
        QCOMPARE(shown[0].title, QStringLiteral("Atenção"));
        QCOMPARE(shown[0].icon, platform::Icon::Warning);
    }
    QCOMPARE(collected(), QString());
}

void TestEtiquetas::pequenaFotoDoProduto()
{
    QTemporaryDir folder;
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QVERIFY(photo.save(folder.filePath(QStringLiteral("AB123456.jpg"))));
    // The parameter ends in a slash and the file is named after the reference, which is how the
    // window gets from the folder to AB123456.jpg.
    tests::exec(QStringLiteral("update cadparametos set fotos = ?"), {QString(folder.path() + u'/')});
    TfrmEtiquetaPeq w;
    w.btnNovo->click();
    w.edtCodProd->setText(QStringLiteral("AB123456"));
    // setText() moves no focus, so the exit handler that looks the product up is called directly.
    w.edtCodProdExit();
    QVERIFY(!w.Image1->pixmap().isNull());
    QCOMPARE(w.lblDescricao->text(), QStringLiteral("ANEL SOLITARIO"));
    w.edtCodProd->setText(QStringLiteral("BR0002"));
    w.edtCodProdExit();
    // BR0002 has no file in the folder: the picture of the product before it must not stay on the
    // screen.
    QVERIFY(w.Image1->pixmap().isNull());
}

// Sixteen rows of five fill a page; the eighty-first label starts the next.
void TestEtiquetas::pequenaSegundaPagina()
{
    TfrmEtiquetaPeq w;
    w.btnNovo->click();
    w.edtCodProd->setText(QStringLiteral("AB123456"));
    w.edtQnt->setText(QStringLiteral("81"));
    w.edtQntPorEtiqueta->setText(QStringLiteral("1"));
    w.Button1->click();
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    const qsizetype second = paper.indexOf(QStringLiteral("== página 2 de 2 =="));
    QVERIFY(second > 0);
    QCOMPARE(paper.left(second).count(QStringLiteral("AB123456")), 80);
    // The sixteenth row's last line is the page's 63rd.
    QVERIFY(paper.left(second).section(u'\n', -2, -2).startsWith(QStringLiteral("63  ")));
    // The label starts again at the top left: the reference, indouro 1.25 with three decimals,
    // then the piece count and the kit price 25 in three digits.
    QCOMPARE(paper.mid(second), QStringLiteral(R"(== página 2 de 2 ==
01  1..8            32  AB123456
02  3..7            32  1,250
03  5..9            32  1 025
)"));
}

void TestEtiquetas::pequenaPadronizacaoEQuantidadeVazia()
{
    TfrmEtiquetaPeq w;
    QCOMPARE(w.edtQntPorEtiqueta->text(), QStringLiteral("10"));
    QCOMPARE(w.RadioGroup3Items->checkedButton()->text(), QStringLiteral("10"));
    QCOMPARE(w.RadioGroup1Items->checkedButton()->text(), QStringLiteral("Índice"));
    QVERIFY(!w.edtCodProd->isEnabled() && !w.RadioGroup3->isEnabled() && !w.RadioGroup1->isEnabled());
    w.btnNovo->click();
    QVERIFY(w.edtCodProd->isEnabled() && w.RadioGroup3->isEnabled() && w.btnCancelar->isEnabled());
    // 10 is left out because the window opens with it, so each click here has to change the field.
    // The first pair names its type, and the braces after it take the same one.
    for (const auto &[id, texto] : {std::pair{0, "5"}, {3, "100"}, {2, "50"}}) {
        w.RadioGroup3Items->button(id)->click();
        QCOMPARE(w.edtQntPorEtiqueta->text(), QString::fromLatin1(texto));
    }
    w.edtQnt->clear();
    // Leaving an empty quantity turns it into 0, a value that an insertion passes over without a
    // message.
    w.edtQntExit();
    QCOMPARE(w.edtQnt->text(), QStringLiteral("0"));
    w.btnCancelar->click();
    QVERIFY(!w.edtQnt->isEnabled() && w.btnNovo->isEnabled());
}

// Each small label keeps to its 14 columns, so that no text reaches the next one: a text too
// wide for them in expanded print (more than five letters) at 12 cpi.
void TestEtiquetas::pequenaImpressao_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("termica");
    QTest::addColumn<QString>("papel");
    // Three lines a label: the reference, the product's indouro, and the pieces with the kit price
    // in whole reais, 30.5 as 030. Labels begin every 14 columns, at 1, 15, 29, 43 and 57, and
    // every four lines.
    QTest::newRow("indice") << 0 << false << QStringLiteral(R"(== página 1 de 1 ==
01  1..8            32  AB123456
01  15..22          32  AB123456
01  29..36          32  AB123456
01  43..48          32  BR0002
01  57..62          32  BR0002
02  3..7            32  1,250
02  17..21          32  1,250
02  31..35          32  1,250
02  45..49          32  0,750
02  59..63          32  0,750
03  4..9            32  10 025
03  18..23          32  10 025
03  33..37          32  5 025
03  46..51          32  10 030
03  60..65          32  10 030
05  1..6            32  BR0002
06  3..7            32  0,750
07  4..9            32  10 030
)");
    // Thermal labels carry two lines and no pieces. The reference is split after its two letters;
    // with REF before it AB123456 takes 13 characters, which leaves one blank column before the
    // next label.
    QTest::newRow("indice_termica") << 0 << true << QStringLiteral(R"(== página 1 de 1 ==
01  1..13           32  REF AB 123456
01  15..27          32  REF AB 123456
01  29..41          32  REF AB 123456
01  43..53          32  REF BR 0002
01  57..67          32  REF BR 0002
02  1..11           32  COD 26 0001
02  15..25          32  COD 26 0001
02  29..39          32  COD 26 0001
02  43..53          32  COD 26 0001
02  57..67          32  COD 26 0001
05  1..11           32  REF BR 0002
06  1..11           32  COD 26 0001
)");
    // Type 1 prints indouro times the factor 2 of cadparametos, 1.25 as 2,500 and 0.75 as 1,500,
    // and its third line has the pieces alone, without the kit price.
    QTest::newRow("reais") << 1 << false << QStringLiteral(R"(== página 1 de 1 ==
01  1..8            32  AB123456
01  15..22          32  AB123456
01  29..36          32  AB123456
01  43..48          32  BR0002
01  57..62          32  BR0002
02  3..7            32  2,500
02  17..21          32  2,500
02  31..35          32  2,500
02  45..49          32  1,500
02  59..63          32  1,500
03  4+2..8           8  10
03  18+2..22         8  10
03  34+6..36         8  5
03  46+2..50         8  10
03  60+2..64         8  10
05  1..6            32  BR0002
06  3..7            32  1,500
07  4+2..8           8  10
)");
    // The last four digits follow the second line of the plain print in whole units: 2,500 gives
    // 0003 and 1,500 gives 0002, where type 0 gives 0001 for both 1,250 and 0,750.
    QTest::newRow("reais_termica") << 1 << true << QStringLiteral(R"(== página 1 de 1 ==
01  1..13           32  REF AB 123456
01  15..27          32  REF AB 123456
01  29..41          32  REF AB 123456
01  43..53          32  REF BR 0002
01  57..67          32  REF BR 0002
02  1..11           32  COD 26 0003
02  15..25          32  COD 26 0003
02  29..39          32  COD 26 0003
02  43..53          32  COD 26 0002
02  57..67          32  COD 26 0002
05  1..11           32  REF BR 0002
06  1..11           32  COD 26 0002
)");
}

// Six labels: a row of five and the sixth on the next row.
void TestEtiquetas::pequenaImpressao()
{
    QFETCH(int, tipo);
    QFETCH(bool, termica);
    QFETCH(QString, papel);
    TfrmEtiquetaPeq w;
    w.btnNovo->click();
    // With the window's 10 pieces per label, 25 make labels of 10, 10 and 5, and 30 make three of
    // 10.
    for (const auto &[ref, qty] : {std::pair{"AB123456", "25"}, {"BR0002", "30"}}) {
        w.edtCodProd->setText(QString::fromLatin1(ref));
        w.edtQnt->setText(QString::fromLatin1(qty));
        w.Button1->click();
    }
    // The kind and the thermal layout are chosen after collecting: the same rows can be printed in
    // any of the four forms.
    w.RadioGroup1Items->button(tipo)->click();
    w.CheckBox1->setChecked(termica);
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QCOMPARE(paper, papel);
    // After printing the list goes by reference.
    QCOMPARE(gridRows(w.DBGrid1).value(0).section(u'|', 0, 0), QStringLiteral("AB123456"));
}

void TestEtiquetas::sairPergunta_data()
{
    QTest::addColumn<bool>("pequena");
    QTest::addColumn<bool>("exclui");
    QTest::addColumn<QString>("ficam");
    // The seeded rows have no reference and no kit value, hence the dashes. The CAIXA1 row is a
    // large label, and a Yes in the small window deletes it all the same: leaving goes by
    // workstation, not by kind of label.
    const QString mine = QStringLiteral("CAIXA1|-|1|G|1|-");
    const QString other = QStringLiteral("CAIXA2|-|2|G|1|-");
    QTest::newRow("grande_nao") << false << false << mine + u';' + other;
    QTest::newRow("grande_sim") << false << true << other;
    QTest::newRow("pequena_nao") << true << false << mine + u';' + other;
    QTest::newRow("pequena_sim") << true << true << other;
}

void TestEtiquetas::sairPergunta()
{
    QFETCH(bool, pequena);
    QFETCH(bool, exclui);
    QFETCH(QString, ficam);
    tests::exec(QStringLiteral("insert into etiquetas (codprod, codfabricante, prunit, estacao) "
                               "values (1, 'G', 1, 'CAIXA1'), (2, 'G', 1, 'CAIXA2')"));
    // Both windows are handled through their base class from here on, so btnSair is read while the
    // concrete type is still at hand.
    std::unique_ptr<TfrmModelo> w;
    QPushButton *sair = nullptr;
    if (pequena) {
        auto *small = new TfrmEtiquetaPeq;
        sair = small->btnSair;
        w.reset(small);
    } else {
        auto *large = new TfrmEtiquetaGra;
        sair = large->btnSair;
        w.reset(large);
    }
    // Shown first, so that being invisible at the end means the window has closed.
    w->show();
    tests::dialogs().answer(exclui ? Button::Yes : Button::No);
    // Escape brings up the question before the window closes, and either answer closes it.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    const QList<tests::RecordedDialog> shown = tests::dialogs().take();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Deseja excluir as etiquetas"));
    QCOMPARE(shown[0].title, QStringLiteral("Atenção"));
    QCOMPARE(shown[0].buttons, Button::Yes | Button::No);
    QCOMPARE(collected(), ficam);
    QVERIFY(!w->isVisible());
    QVERIFY(sair);
}

// Two workstations collect at once: each lists, prints and empties its own
// rows; the sales order's labels print on the workstation that staged them.
void TestEtiquetas::duasEstacoesAoMesmoTempo()
{
    atWorkstation("CAIXA1");
    // Each window keeps the workstation current at its creation, so the windows below act as two
    // workstations in one process although the variable changes between them.
    TfrmEtiquetaGra grande1;
    TfrmEtiquetaGranVendas vendas1;
    atWorkstation("CAIXA2");
    TfrmEtiquetaGra grande2;
    TfrmEtiquetaPeq pequena2;

    // A Novo of the large window empties its workstation's list, small labels included, as a check
    // further down shows. All three are therefore clicked before a label goes in; a later one
    // could delete what the other window of CAIXA2 had collected.
    grande1.btnNovo->click();
    grande2.btnNovo->click();
    pequena2.btnNovo->click();
    typeLabel(grande1.edtCodProd, grande1.edtQnt, QStringLiteral("AB123456"), QStringLiteral("2"));
    grande1.Button1->click();
    typeLabel(grande2.edtCodProd, grande2.edtQnt, QStringLiteral("BR0002"), QStringLiteral("1"));
    grande2.Button1->click();
    pequena2.edtCodProd->setText(QStringLiteral("AB123456"));
    pequena2.edtQnt->setText(QStringLiteral("5"));
    pequena2.Button1->click();
    // No quantity is chosen, so the window's default of 1 stages one label. Its row has no
    // reference, just codprod.
    vendas1.prepare({77, 2});
    vendas1.Button1->click();

    QCOMPARE(collected(QStringLiteral("estacao = 'CAIXA1'")),
             QStringLiteral("CAIXA1|AB123456|1|G|2|-;CAIXA1|AB123456|1|G|2|-;CAIXA1|-|2|G|1|-"));
    QCOMPARE(collected(QStringLiteral("estacao = 'CAIXA2'")),
             QStringLiteral("CAIXA2|BR0002|2|G|1|-;CAIXA2|AB123456|1|5|1.234|25"));

    // "Novo" on the second workstation keeps what the first collected.
    grande2.btnCancelar->click();
    grande2.btnNovo->click();
    // The small label of the second workstation is gone with the large one, since Novo clears both
    // kinds; the first workstation's three rows are checked through the grid below.
    QCOMPARE(collected(QStringLiteral("estacao = 'CAIXA2'")), QString());
    // Cancelar leaves the collected rows in the table: the window opened next still lists them.
    grande1.btnCancelar->click();
    atWorkstation("CAIXA1");
    TfrmEtiquetaGra deNovo1; // opened again later on the first workstation
    QCOMPARE(gridRows(deNovo1.DBGrid1),
             (QStringList{QStringLiteral("AB123456|UN|1.234,50|2"), QStringLiteral("BR0002|PR|12,50|1")}));
    // The window opened first prints its own two labels together with the one the sales window
    // staged later on the same workstation.
    const QString paper = tests::previewedPaper([&] { grande1.btnImprimir->click(); });
    QCOMPARE(paper.count(QStringLiteral("123456AB")), 2);
    QCOMPARE(paper.count(QStringLiteral("0002BR")), 1);
}

// A commit refused once (a cluster refuses one that another node's
// transaction beat to its rows) is run again unseen: each window's labels are
// stored once, and the clerk is told nothing.
void TestEtiquetas::inserirComCommitRecusadoUmaVez()
{
    {
        TfrmEtiquetaGra w;
        w.btnNovo->click();
        typeLabel(w.edtCodProd, w.edtQnt, QStringLiteral("AB123456"), QStringLiteral("2"));
        // Put in place after the setup, so that the one refusal falls on the insertion; the count
        // after the click proves that it did. If the first run were not undone before the second,
        // four rows would remain and not two.
        const tests::RefusedCommits refused(1);
        w.Button1->click();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(collected(), QStringLiteral("CAIXA1|AB123456|1|G|2|-;CAIXA1|AB123456|1|G|2|-"));
    // The first window and its refusal are gone with their block, so the small window starts from
    // an empty table with a refusal of its own.
    tests::exec(QStringLiteral("truncate etiquetas"));
    {
        TfrmEtiquetaPeq w;
        w.btnNovo->click();
        w.edtCodProd->setText(QStringLiteral("BR0002"));
        w.edtQnt->setText(QStringLiteral("25"));
        w.edtQntPorEtiqueta->setText(QStringLiteral("10"));
        const tests::RefusedCommits refused(1);
        w.Button1->click();
        QCOMPARE(refused.refused(), 1);
    }
    // 25 pieces by 10 make three labels, each stored once, with the index 0.5 and the kit price in
    // full, cents included.
    QCOMPARE(collected(), QStringLiteral("CAIXA1|BR0002|2|10|0.5|30.5;CAIXA1|BR0002|2|10|0.5|30.5;"
                                         "CAIXA1|BR0002|2|5|0.5|30.5"));
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
}

// The sales order's label window stages as many large labels as its
// quantity says, and each printout takes only its own kind of label: the
// large-label screen prints the order's five and not the small one collected
// beside them; the small-label screen prints the small one alone.
void TestEtiquetas::etiquetasDoPedidoNaQuantidadePedida()
{
    // One small label of ten pieces, of another product but on the same workstation: what the
    // large labels' grids and printout below have to leave out.
    TfrmEtiquetaPeq pequena;
    pequena.btnNovo->click();
    pequena.edtCodProd->setText(QStringLiteral("BR0002"));
    pequena.edtQnt->setText(QStringLiteral("10"));
    pequena.Button1->click();

    TfrmEtiquetaGranVendas vendas;
    vendas.prepare({77, 1});
    vendas.RadioGroup2Items->button(0)->click(); // "5"
    QCOMPARE(vendas.edtQnt->text(), QStringLiteral("5"));
    vendas.Button1->click();
    QCOMPARE(gridRows(vendas.DBGrid1), QStringList{QStringLiteral("AB123456|UN|1.234,50|5")});
    // Each of the five rows has the insertion's quantity in prunit and the order's number, by
    // which it can be told from a label collected on the label screens.
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from etiquetas where codfabricante = 'G' "
                                          "and prunit = 5 and numped = 77"))
                 .toInt(),
             5);

    // Opened without Novo, which would delete the labels the sales window has just staged.
    TfrmEtiquetaGra grande;
    QCOMPARE(gridRows(grande.DBGrid1), QStringList{QStringLiteral("AB123456|UN|1.234,50|5")});
    QCOMPARE(tests::previewedPaper([&] { grande.btnImprimir->click(); }), QStringLiteral(R"(== página 1 de 1 ==
02  1..20           32  123456AB123450  (UN)
02  39..58          32  123456AB123450  (UN)
03  1..33+6          8  ANEL SOLITARIO
03  39..71+6         8  ANEL SOLITARIO
08  1..20           32  123456AB123450  (UN)
08  39..58          32  123456AB123450  (UN)
09  1..33+6          8  ANEL SOLITARIO
09  39..71+6         8  ANEL SOLITARIO
14  1..20           32  123456AB123450  (UN)
15  1..33+6          8  ANEL SOLITARIO
)"));
    // The small label outlives the large printout, and the five rows added since do not show in
    // its grid.
    QCOMPARE(gridRows(pequena.DBGrid1), QStringList{QStringLiteral("BR0002|10|0,75|25,00|30,50")});
    QCOMPARE(tests::previewedPaper([&] { pequena.btnImprimir->click(); }), QStringLiteral(R"(== página 1 de 1 ==
01  1..6            32  BR0002
02  3..7            32  0,750
03  4..9            32  10 030
)"));
}

// The Q_OBJECT class is declared in a .cpp and not in a header, so the moc output is included
// below, after the class; without it the test would not link.
TARVELO_TEST_MAIN(TestEtiquetas)
#include "tst_etiquetas.moc"
