/*
 * Checks the DIEF text file that TfrmGerarDIEF writes, byte by byte for a full month and field by
 * field for narrower cases. Before each test, a small company, product, supplier and invoice set
 * goes into emptied tables, and a temporary directory stands in for the root of Windows paths. The
 * tests then drive the real window through one helper, which sets the period, presses the generate
 * button and returns the file's bytes. Each test takes the recorded dialogs afterwards, and some
 * change the seeded rows before opening the window.
 */
#include "tests/support/widgets.h"

#include "fiscal/exports/tfrmgerardief.h"
#include "platform/settings.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>

using platform::Button;
using namespace Qt::StringLiterals;

class TestDIEF : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so each starts from the
    // same rows and an empty directory. A file left by one case can't be read as the result of the
    // next.
    void init()
    {
        tests::TestCase::init();
        m_root = std::make_unique<QTemporaryDir>();
        // Must be set before the window writes: it sends C:\DIEF.txt into the temporary directory,
        // where the helper looks for it.
        qputenv("TARVELO_CAMINHOS_RAIZ_WINDOWS", m_root->path().toUtf8());
        tests::truncate({u"cadempresa"_s, u"cadprod"_s, u"cadfornec"_s, u"nfentradas"_s});
        tests::exec(uR"(
            insert into cadempresa (codempresa, ie, razaosocial, regrecolhimento, contribuinteipi, substituto,
                                    PROVIN_FDI, PERC_FDI, DT_VENC_FDI, CodTransmissorSefaz, email, cpfcont,
                                    contador, crccont, enderecocont, numerocont, complementocont, bairrocont,
                                    cepcont, codmuni_ibge_cont, ufcont, emailcont, telcont, faxcont)
            values (1, '06.123.456-7', 'JÓIAS NORVIK LTDA', '1', 'S', 'N', 'N', 0, null, 'TX01',
                    ' loja@norvik.com.br ', '123.456.789-09', 'ANA CONTADORA', 'CE-012345/O-1', 'RUA DO CONTADOR',
                    '12', 'SALA 3', 'CENTRO', '60.000-00', '2304400', 'CE', 'ana@contab.com', '(85)3222-1111',
                    ''))"_s);
        // The three products differ in resale flag and ICMS rate, and come out with type digits 1,
        // 2 and 3 after the unit. Products 2 and 3 have an empty and a null NCM, both written as
        // blanks.
        tests::exec(uR"(
            insert into cadprod (codprod, descricao, und, revenda, percdebicms, NomenclaturaMercosul)
            values (1, 'BRINCO', 'UN', 'S', 17, '71171900'), (2, 'BANHO', 'GR', 'N', 0, ''),
                   (3, 'ANEL SOLITARIO EM OURO AMARELO 18K COM ZIRCONIA BRANCA E ARO REGULAVEL', 'PAR', 'N', 17, null))"_s);
        tests::exec(uR"(
            insert into cadfornec (codfornec, fornecedor, cgc, cpf, ie, uf, suframa)
            values (1, 'FORNECEDOR DE PEDRAS PRECIOSAS E SEMIPRECIOSAS DO NORDESTE LTDA', '12.345.678/0001-90', '', '06.987.654-3', 'SP', null),
                   (2, 'JOSE OURIVES', '', '987.654.321-00', 'ISENTO', 'CE', 12345))"_s);
        // For March only the first two rows are declared: the third has tipo AB and the last falls
        // in February. The total 1234.567 has a third decimal on purpose, since cutting gives
        // 123456 cents and rounding would give 123457.
        tests::exec(uR"(
            insert into nfentradas (codfornec, tipo, dtentrada, vltotalnf)
            values (1, 'A', '2026-03-05', 1234.567), (2, 'A', '2026-03-02', 80),
                   (1, 'AB', '2026-03-03', 500), (1, 'A', '2026-02-28', 999))"_s);
        // Saved entries (their lines counted); one still being typed counts nowhere.
        tests::exec(u"update nfentradas set QtItens = 1"_s);
        // Inserted after the update above, so its QtItens stays unset. Its date and tipo would
        // otherwise put it in the March file.
        tests::exec(u"insert into nfentradas (codfornec, tipo, dtentrada, vltotalnf) values (1, 'A', '2026-03-04', 5)"_s);
    }
    void cleanup()
    {
        qunsetenv("TARVELO_CAMINHOS_RAIZ_WINDOWS");
        m_root.reset();
        tests::TestCase::cleanup();
    }

    void declaracaoDoMes();
    void semNotasNoPeriodo();
    void inventarioNosDiasDasPontas();
    void totalNoCentavoDoDecimal_data();
    void totalNoCentavoDoDecimal();

private:
    // The dialogs stay recorded for the caller to take. A file that can't be opened comes back as
    // a marker text, so the caller's comparison fails showing that instead of an empty value.
    QByteArray generated(TfrmGerarDIEF &w, const QDate &first, const QDate &last)
    {
        w.edtDt1->setDate(first);
        w.edtDt2->setDate(last);
        // Queued before the click because the closing message is answered while btnGerarClick is
        // still running.
        tests::dialogs().answer(Button::Ok);
        w.btnGerarClick();
        QFile file(platform::windowsPath(u"C:\\DIEF.txt"_s));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ausente>");
    }
    // Owns the directory that holds the generated file; resetting it deletes both.
    std::unique_ptr<QTemporaryDir> m_root;
};

// Compares the whole file, so field widths, record order, line ends and the closing count are all
// pinned at once.
void TestDIEF::declaracaoDoMes()
{
    TfrmGerarDIEF w;
    QCOMPARE(w.edtDt1->date(), tests::kNow.date());
    w.rgMotivo->button(6)->setChecked(true); // "Estoque final do Exercício"
    const QByteArray file = generated(w, QDate(2026, 3, 1), QDate(2026, 3, 31));
    const auto told = tests::dialogs().take();
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0].title, u"Inforamção"_s);
    // The items page's bar went through every product.
    QCOMPARE(w.ProgressBar1->maximum(), 3);
    QCOMPARE(w.ProgressBar1->value(), 3);
    QCOMPARE(told[0].text, u"Arquivo C:\\DIEF.txt gravado com sucesso."_s);
    // The text is Latin-1, with Ó as the single byte D3. Registrations lose their punctuation, and
    // the 11-digit CPF is filled with zeros on the right to 14 places. FIM carries the state
    // registration and then the number of lines, itself and the blank one included: 2 + 3 + 4 + 1
    // + 1 = 11.
    QCOMPARE(file,
             QByteArray(
                        "EMP061234567J\xD3IAS NORVIK LTDA                                           01202603012026033110109SNN0000000000000TX01                loja@norvik.com.br                                400\r\n"
                        "CTD12345678909   3ANA CONTADORA                           CE012345O1     RUA DO CONTADOR                         12   SALA 3              CENTRO         6000000023044CEana@contab.com                                    _85_32221111            \r\n"
                        // A description longer than its 60 places and a unit longer
                        // than its two are cut: the type and the NCM stay in their places.
                        "PRD3                             ANEL SOLITARIO EM OURO AMARELO 18K COM ZIRCONIA BRANCA E ARO" "PA3                    \r\n"
                        "PRD2                             BANHO                                                       GR2                    \r\n"
                        "PRD1                             BRINCO                                                      UN171171900            \r\n"
                        "PAR0298765432100000ISENTO              JOSE OURIVES                                                CE12345         \r\n"
                        "TOT000000000008000\r\n"
                        // A supplier's name longer than its 60 places is cut, the state after it in its place.
                        "PAR0212345678000190069876543           FORNECEDOR DE PEDRAS PRECIOSAS E SEMIPRECIOSAS DO NORDESTE L" "SP              \r\n"
                        "TOT000000000123456\r\n"
                        "\r\n"
                        "FIM06123456711"));
}

// The state registration and the accountant's state are cut to their widths
// but not padded: shorter ones are written as they are.
void TestDIEF::semNotasNoPeriodo()
{
    tests::exec(u"update cadempresa set ie = '12.345-6', ufcont = 'C'"_s);
    TfrmGerarDIEF w;
    const QByteArray file = generated(w, QDate(2026, 4, 1), QDate(2026, 4, 30));
    tests::dialogs().take();
    const QList<QByteArray> lines = file.split('\n');
    // EMP, CTD, three PRD and FIM: products are listed even when no invoice falls in the period,
    // and no blank line precedes FIM here.
    QCOMPARE(lines.size(), 6);
    QVERIFY(!file.endsWith('\n'));
    QVERIFY2(lines[0].startsWith("EMP123456J\xD3IAS NORVIK LTDA "), lines[0].constData());
    QVERIFY2(lines[1].contains("6000000023044Cana@contab.com "), lines[1].constData());
    // Registration 123456 followed by the line count, 6. The last line has no line end, so no
    // carriage return is left to strip.
    QCOMPARE(lines.last(), QByteArray("FIM1234566"));
}

// "Inventário" is type 3 in the company's record; the period holds its first
// and its last day: an invoice entered on either is declared.
void TestDIEF::inventarioNosDiasDasPontas()
{
    TfrmGerarDIEF w;
    w.rgTipoDIEF->button(1)->setChecked(true);
    const QByteArray file = generated(w, QDate(2026, 3, 2), QDate(2026, 3, 5));
    tests::dialogs().take();
    const QList<QByteArray> lines = file.split('\n');
    // The period's two dates run straight into the type digit: 20260302, 20260305, 3.
    QVERIFY2(lines[0].contains("20260302202603053"), lines[0].constData());
    QStringList declared;
    // Joins the two digits after PAR with the 14-place document that follows them, enough to tell
    // the suppliers apart.
    for (const QByteArray &line : lines)
        if (line.startsWith("PAR"))
            declared << QString::fromLatin1(line.mid(3, 2) + line.mid(5, 14).trimmed());
    QCOMPARE(declared, (QStringList{u"0298765432100000"_s, u"0212345678000190"_s}));
}

// The invoice's total is cut at the cent as the decimal it is: a total of
// 19,99 is held as 19,98999... in binary and was declared as 19,98.
void TestDIEF::totalNoCentavoDoDecimal_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<QByteArray>("declared");
    QTest::newRow("19,99") << 19.99 << QByteArray("TOT000000000001999");
    QTest::newRow("0,29") << 0.29 << QByteArray("TOT000000000000029");
    QTest::newRow("1,15") << 1.15 << QByteArray("TOT000000000000115");
    // Rounding would give 268; the other rows fail if the binary value is simply multiplied by 100
    // and cut, as 0.29 would then give 28.
    QTest::newRow("cortado, nunca arredondado") << 2.679 << QByteArray("TOT000000000000267");
}

void TestDIEF::totalNoCentavoDoDecimal()
{
    QFETCH(double, total);
    QFETCH(QByteArray, declared);
    tests::exec(u"delete from nfentradas"_s);
    // QtItens is 1 so that the entry counts as saved; left unset, it would not be declared.
    tests::exec(u"insert into nfentradas (codfornec, tipo, dtentrada, vltotalnf, QtItens) values (2, 'A', '2026-03-02', ?, 1)"_s,
                {total});
    TfrmGerarDIEF w;
    const QByteArray file = generated(w, QDate(2026, 3, 1), QDate(2026, 3, 31));
    tests::dialogs().take();
    QByteArrayList totals;
    for (const QByteArray &line : file.split('\n'))
        if (line.startsWith("TOT"))
            totals << line.trimmed();
    // Comparing the whole list also catches a missing or a second TOT line.
    QCOMPARE(totals, QByteArrayList{declared});
}

TARVELO_TEST_MAIN(TestDIEF)
#include "tst_dief.moc"
