/*
 * Runs the export window against a small seeded database and compares the text file it writes byte
 * for byte. Before each test a temporary folder is set as the root for Windows paths and company,
 * supplier, product, CFOP and purchase rows are inserted. The tests then set a period, queue the
 * dialog answers, click the button and read the file back. They cover a month with purchases, a
 * month without, a refused confirmation and a target path taken by a folder.
 */
#include "tests/support/widgets.h"

#include "fiscal/exports/tfrmintegracaolider.h"
#include "platform/dateedit.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using platform::Button;
using namespace Qt::StringLiterals;

class TestLider : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The base set-up goes first, since the statements below already use the test database.
        tests::TestCase::init();
        m_root = std::make_unique<QTemporaryDir>();
        // This must be set before a test resolves a path or clicks the button, so that C:\bkp
        // lands in this test's own folder and not in a shared place.
        qputenv("TARVELO_CAMINHOS_RAIZ_WINDOWS", m_root->path().toUtf8());
        // The rows below carry fixed codes, so leftovers from another test would clash with them
        // or add records to the compared file.
        tests::truncate({u"cadempresa"_s, u"cadprod"_s, u"cadfornec"_s, u"cadcfop"_s, u"nfentradas"_s,
                         u"nfentradasitens"_s});
        // The punctuation is deliberate: the header record is expected with bare digits,
        // 12.345.678/0001-90 becoming 12345678000190. The accented name shows the encoding, Ó
        // being the single byte D3 in the file.
        tests::exec(uR"(
            insert into cadempresa (codempresa, razaosocial, cnpj, cpfsocio1, uf, ie, codmuni_ibge_cont,
                                    ie_municipal, suframa)
            values (1, 'JÓIAS NORVIK LTDA', '12.345.678/0001-90', '123.456.789-09', 'CE', '06.123.456-7',
                    '2304400', '4455', null))"_s);
        // Supplier 7 has a company number and a bar in its name, supplier 9 has only a personal
        // number and S/N as house number, expected as SN. Supplier 11 has no invoice, so it must
        // not appear in the file.
        tests::exec(uR"(
            insert into cadfornec (codfornec, fornecedor, codpais, cgc, cpf, cei, nit, uf, ie, ie_st, codmunicipio,
                                   insc_municipal, suframa, cep, endereco, numero, complemento, bairro,
                                   cep_caixapostal, caixapostal, tel1, tel2)
            values (7, 'PEDRAS | GEMAS LTDA', '1058', '11.222.333/0001-44', '', null, null, 'SP', '111.222.333.444',
                    null, '3550308', null, null, '01.310-100', 'AV. PAULISTA', '1.000', 'SALA 5', 'BELA VISTA',
                    null, null, '(11)3333-4444', ''),
                   (9, 'JOSÉ OURIVES', '1058', '', '987.654.321-00', null, null, 'CE', 'ISENTO', null, '2304400',
                    null, null, '60.000-000', 'RUA A', 'S/N', null, 'CENTRO', null, null, null, null),
                   (11, 'SEM NOTA NO PERIODO', '1058', '', '', null, null, 'CE', '', null, null, null, null, null,
                    null, null, null, null, null, null, null, null))"_s);
        // Products 1 and 2 have a null cod_lst and product 3 an empty one; both must come out as
        // the same empty field.
        tests::exec(uR"(
            insert into cadprod (codprod, descricao, codgenero, cod_lst, und, NomenclaturaMercosul, cst)
            values (1, 'ANEL', '71', null, 'PC', '71131900', '00'), (2, 'BRINCO', '71', null, 'PR', '71171900', '40'),
                   (3, 'CAIXA PARA PRESENTE', '48', '', 'UN', '48191000', '00'))"_s);
        // The codes are inserted in ascending order, while the file is expected to list them by
        // description: 2102, 1556, 1102.
        tests::exec(uR"(
            insert into cadcfop (cfop, Descricao) values (1102, 'COMPRA PARA COMERCIALIZAÇÃO'),
                                                        (1556, 'COMPRA DE MATERIAL PARA USO OU CONSUMO'),
                                                        (2102, 'COMPRA DE FORA DO ESTADO'))"_s);
        // Two A/AB invoices of two items, a consumption invoice (its supplier,
        // product and CFOP listed, no invoice record) and one outside the period.
        tests::exec(uR"(
            insert into nfentradas (numtransent, codfornec, serie, numnota, dtemissao, dtentrada, cfop, tipo,
                                    vltotalnf, tipo_pgto, vldesconto, vlitens, tipofrete, vlfrete, vlseguro,
                                    vloutras, bsicms, vlicms, bs_st, vl_st, vlipi)
            values (1, 7, '1', 501, '2026-03-01', '2026-03-03', '2102', 'AB', 1012.5, 1, 0, 1000, 1, 12.5, null, 0,
                    1000, 70, 0, 0, 0),
                   (2, 9, '', 77, '2026-03-04', '2026-03-05', '1102', 'A', 250, 0, 5.25, 255.25, 9, 0, 0, 0, 0, 0,
                    0, 0, 0),
                   (3, 9, '1', 78, '2026-03-06', '2026-03-06', '1556', 'EC', 30, 0, 0, 30, 9, 0, 0, 0, 0, 0, 0, 0, 0),
                   (4, 7, '1', 499, '2026-02-20', '2026-02-28', '2102', 'A', 99, 0, 0, 99, 1, 0, 0, 0, 0, 0, 0, 0, 0))"_s);
        // Product 99 was deleted after its line was written.
        tests::writtenBeforeGone({{tests::Register::Product, 99}}, [] {
            // The amounts agree with their invoices: on invoice 1, two lines of 500 at 7 percent
            // give 35 each, the 70 of its header. On invoice 2, 10 times 25.525 is 255.25, less
            // 5.25 is 250. Product 99 has no row in cadprod, so its description, unit and tax
            // codes cannot be found.
            tests::exec(uR"(
                insert into nfentradasitens (numtransent, numnota, codprod, prcompra, qtent, vltotalnf, vldesc, cfop,
                                             bsicms, aliqicms, bs_st, aliqst, vlst, bsipi, aliqipi, vlipi)
                values (1, 501, 1, 12.5, 40, 500, 0, '2102', 500, 7, 0, 0, 0, 0, 0, 0),
                       (1, 501, 2, 25, 20, 500, 0, '2102', 500, 7, 0, 0, 0, 0, 0, 0),
                       (2, 77, 2, 25.525, 10, 255.25, 5.25, '1102', 0, 0, 0, 0, 0, 0, 0, 0),
                       (2, 77, 99, 0, 1, 0, 0, '1102', 0, 0, 0, 0, 0, 0, 0, 0),
                       (3, 78, 3, 3, 10, 30, 0, '1556', 0, 0, 0, 0, 0, 0, 0, 0),
                       (4, 499, 1, 99, 1, 99, 0, '2102', 0, 0, 0, 0, 0, 0, 0, 0))"_s);
        });
        // Saved, their lines counted; one still being typed is in no file.
        tests::exec(u"update nfentradas set QtItens = (select count(*) from nfentradasitens i "
                    u"where i.numtransent = nfentradas.numtransent)"_s);
        // Inserted after the update above, so it never receives a line count. Its type and entry
        // date would otherwise put it in the March file.
        tests::exec(u"insert into nfentradas (numtransent, codfornec, numnota, dtentrada, cfop, tipo) "
                    u"values (5, 9, 79, '2026-03-06', '1102', 'A')"_s);
    }
    void cleanup()
    {
        // The variable belongs to the whole process, so it is dropped before the folder it names
        // is deleted by the reset below.
        qunsetenv("TARVELO_CAMINHOS_RAIZ_WINDOWS");
        m_root.reset();
        tests::TestCase::cleanup();
    }

    void entradasDoPeriodo();
    void periodoSemNotas();
    void respostaNaoEArquivoQueNaoPodeSerGravado();

private:
    QString path() const { return platform::windowsPath(u"C:\\bkp\\LiderEntradas.txt"_s); }
    // Fills in the period, confirms and returns the file's bytes. The two dialogs stay recorded
    // for the caller to take.
    QByteArray generated(TfrmIntegracaoLider &w, const QDate &first, const QDate &last)
    {
        w.d1->setDate(first);
        w.d2->setDate(last);
        // Both answers are queued before the click, in the order the dialogs appear: the
        // confirmation, then the message about the result.
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.Button1->click();
        QFile file(path());
        // The marker keeps a file that is missing or cannot be opened distinct from an empty one,
        // and shows up plainly in a failed comparison.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ausente>");
    }
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestLider::entradasDoPeriodo()
{
    TfrmIntegracaoLider w;
    // The dates the window opens with are checked here, before generated() overwrites them.
    QCOMPARE(w.d1->date(), QDate(2026, 3, 1));
    QCOMPARE(w.d2->date(), tests::kNow.date());
    // Invoice 4 entered on 28 February, one day before this period, so it tests the lower limit.
    const QByteArray file = generated(w, QDate(2026, 3, 1), QDate(2026, 3, 31));
    const auto told = tests::dialogs().take();
    QCOMPARE(told.size(), 2);
    QCOMPARE(told[0].text, u"Deseja gerar o arquivo para a Líder?"_s);
    QCOMPARE(told[1].title, u"Inforamção"_s);
    QCOMPARE(told[1].text, u"Arquivo C:\\bkp\\LiderEntradas.txt gravado com sucesso."_s);
    // A bar in a name would start a field: it goes as a blank. The ICMS of an
    // item is its base times its rate as a percentage. An item whose product
    // is gone keeps its line. A SUFRAMA never given, a null number, is an
    // empty field.
    QCOMPARE(file, QByteArray(
                        "|0000|LFPD|001|001|01|01032026|31032026|1|0|J\xD3""IAS NORVIK LTDA|12345678000190|12345678909||CE|061234567|2304400|4455||CRLF\r\n"
                        "|0150|7|PEDRAS   GEMAS LTDA|1058|11222333000144||||SP|111222333444||3550308|||CRLF\r\n"
                        "|0175|01310100|AV. PAULISTA|1000|SALA 5|BELA VISTA|||(11)33334444||CRLF\r\n"
                        "|0150|9|JOS\xC9"" OURIVES|1058||98765432100|||CE|ISENTO||2304400|||CRLF\r\n"
                        "|0175|60000000|RUA A|SN||CENTRO|||||CRLF\r\n"
                        "|0200|1|ANEL|71||CRLF\r\n"
                        "|0200|2|BRINCO|71||CRLF\r\n"
                        "|0200|3|CAIXA PARA PRESENTE|48||CRLF\r\n"
                        "|0400|2102|COMPRA DE FORA DO ESTADO|CRLF\r\n"
                        "|0400|1556|COMPRA DE MATERIAL PARA USO OU CONSUMO|CRLF\r\n"
                        "|0400|1102|COMPRA PARA COMERCIALIZA\xC7""\xC3""O|CRLF\r\n"
                        "|C020|0|1|7|01|00|1|501|01032026|03032026|2102|1012,5|1|0|1000|1|12,5||0|1000|70|0|0|0||CRLF\r\n"
                        "|C300|1|1|12,5|40|PC|500|0|1|71131900|||00|2102|500|7|35|0|0|0||0|0|0|CRLF\r\n"
                        "|C300|2|2|25|20|PR|500|0|1|71171900|||40|2102|500|7|35|0|0|0||0|0|0|CRLF\r\n"
                        "|C020|0|1|9|01|00||77|04032026|05032026|1102|250|0|5,25|255,25|9|0|0|0|0|0|0|0|0||CRLF\r\n"
                        "|C300|1|2|25,525|10|PR|255,25|5,25|1|71171900|||40|1102|0|0|0|0|0|0||0|0|0|CRLF\r\n"
                        "|C300|2|99|0|1||0|0|1|||||1102|0|0|0|0|0|0||0|0|0|CRLF"));
}

void TestLider::periodoSemNotas()
{
    TfrmIntegracaoLider w;
    // With no purchase in April the supplier, product and CFOP records vanish too, as they follow
    // the period's invoices. Only the company header is left, with no line break after its closing
    // CRLF field, which is literal text.
    const QByteArray file = generated(w, QDate(2026, 4, 1), QDate(2026, 4, 30));
    tests::dialogs().take();
    QCOMPARE(file, QByteArray("|0000|LFPD|001|001|01|01042026|30042026|1|0|J\xD3""IAS NORVIK LTDA|12345678000190|"
                              "12345678909||CE|061234567|2304400|4455||CRLF"));
}

void TestLider::respostaNaoEArquivoQueNaoPodeSerGravado()
{
    TfrmIntegracaoLider w;
    tests::dialogs().answer(Button::No);
    w.Button1->click();
    // A single dialog means that the refusal ended the export at the question, with no message of
    // success or failure after it.
    QCOMPARE(tests::dialogs().take().size(), 1);
    QVERIFY(!QFile::exists(path()));

    // A folder where the file should be: told, and nothing left in its place.
    QVERIFY(QDir().mkpath(path()));
    // The second answer now closes the failure message instead of the success one.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.Button1->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList({u"Deseja gerar o arquivo para a Líder?"_s,
                          u"Não foi possível gravar o arquivo C:\\bkp\\LiderEntradas.txt: já existe uma pasta com esse nome. "
                            u"Nada foi gravado."_s}));
    QVERIFY(QFileInfo(path()).isDir());
    // The folder itself is not counted by QDir::Files, so an empty list shows that no partial or
    // temporary file was left beside it.
    QCOMPARE(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files), QStringList());
}

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
TARVELO_TEST_MAIN(TestLider)
#include "tst_lider.moc"
