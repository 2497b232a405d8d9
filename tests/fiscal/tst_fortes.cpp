/*
 * Runs the export form over a small seeded period and compares the file it writes byte by byte.
 * Seeding happens in init, which also directs Windows paths into a temporary folder; generated()
 * then plays the user, and the tests look at the bytes it returns. The remaining cases cover a
 * period without invoices, both kinds unticked, and the number formatter called directly without
 * the form.
 */
#include "tests/support/widgets.h"

#include "core/fiscal/fixedrecord.h"
#include "fiscal/exports/tfrmintegracaofortes.h"
#include "platform/dateedit.h"
#include "platform/settings.h"

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>

using platform::Button;
using namespace Qt::StringLiterals;

class TestFortes : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        tests::TestCase::init();
        // A new folder per test, so a file left by an earlier one cannot be read as this one's
        // result.
        m_root = std::make_unique<QTemporaryDir>();
        // Must be set before the export runs: the form reports a fixed C:\bkp path, and
        // generated() resolves that folder through platform::windowsPath under this root.
        qputenv("TARVELO_CAMINHOS_RAIZ_WINDOWS", m_root->path().toUtf8());
        tests::truncate({u"cadempresa"_s, u"cadprod"_s, u"cadfornec"_s, u"cadcliente"_s, u"nfentradas"_s,
                         u"nfentradasitens"_s, u"nfsaidas"_s, u"nfsaidasitens"_s});
        tests::exec(u"insert into cadempresa (codempresa, razaosocial, regrecolhimento) values (1, 'NORVIK', '7')"_s);
        // The values carry marks the export has to clean. The "|" in the name would split the
        // record and becomes a blank, giving "PEDRAS   GEMAS LTDA"; 1.000 becomes 1000, the
        // punctuation of cgc and cep goes, city 3550308 keeps its last five digits as 50308, and
        // (11)3333-4444 splits into 011 and 33334444.
        tests::exec(uR"(
            insert into cadfornec (codfornec, CodPartFortes, fornecedor, uf, cgc, cpf, ie, insc_municipal,
                                   TipoLogradouro, endereco, numero, complemento, TipoBairro, bairro, cep,
                                   codmunicipio, tel1, suframa, CodContaPrestador, CodContaTomador, codpais)
            values (7, '700', 'PEDRAS | GEMAS LTDA', 'SP', '11.222.333/0001-44', null, '111.222.333.444', null,
                    'AV', 'PAULISTA', '1.000', 'SALA 5', 'B', 'BELA VISTA', '01.310-100', '3550308',
                    '(11)3333-4444', null, '2.1.1', '1.1.2', '1058'))"_s);
        // A customer without CNPJ, so the record falls back to the CPF, 98765432100. The missing
        // phone gives 0 for the area code and an empty number, and S/N loses its slash.
        tests::exec(uR"(
            insert into cadcliente (codcli, CodPartFortes, cliente, uf, cnpj, cpf, ie, TipoLogradouro, endereco,
                                    numero, bairro, cep, codmunicipio, tel1, codpais)
            values (20, '2000', 'JÓIAS DO CENTRO', 'CE', null, '987.654.321-00', 'ISENTO', 'R', 'RUA A', 'S/N',
                    'CENTRO', '60.000-000', '2304400', null, '1058'))"_s);
        // The records name products by 101 to 103, while codprod appears just as the fourth field
        // of PRO. Product 2 has no ean13, which leaves its last field empty, and its factor 0.5
        // keeps its decimals in OUM.
        tests::exec(uR"(
            insert into cadprod (codprod, CodFortes, descricao, NomenclaturaMercosul, und, UndMedDIEF,
                                 UndMedCENFOP, ClasificFiscalFortes, GrupoFortes, codgenero, ean13,
                                 UndEquivalenteFortes, CSTA, cst, TipoTributacao, TipoRecolhimento,
                                 TipoSubstituicao, CSTPisCofins)
            values (1, '101', 'ANEL', '71131900', 'PC', 'UN', 'UN', 1, 10, '71', '7890000000017', 1, '0',
                    '00', 1, 2, 3, '50'),
                   (2, '102', 'BRINCO', '71171900', 'PR', 'PR', 'PR', 1, 10, '71', null, 0.5, '0', '40', 1,
                    2, 0, '50'),
                   (3, '103', 'CAIXA', '48191000', 'UN', 'UN', 'UN', 2, 20, '48', null, 1, '0', '00', 1,
                    2, 0, '70'))"_s);
        // An entry of three items; a consumption entry brings its products
        // into the lists without an invoice record.
        tests::exec(uR"(
            insert into nfentradas (numtransent, codfornec, serie, numnota, EspecieDocumento, dtemissao, dtentrada,
                                    DtEntradaEstado, cfop, tipo, vlitens, vlfrete, vlseguro, vloutras, vlipi,
                                    vl_st, vldesconto, vltotalnf, QtItens, SubstRecolher, tipofrete, tipo_pgto,
                                    vlBaseCofins, vlBasePIS, bsicms, AliqICMS, vlicms, bsipi)
            values (1, 7, '1', 501, 'NF', '2026-03-01', '2026-03-03', '2026-03-04', '2102', 'AB', 100, 12.5, null,
                    0, 1.5, 0, 0, 114, 3, 'N', 0, 1, null, 100, 100, 7, 7, 0),
                   (2, 7, '1', 502, 'NF', '2026-03-05', '2026-03-05', null, '1556', 'EC', 30, 0, 0, 0, 0, 0, 0, 30, 1,
                    'N', 1, 0, 0, 0, 0, 0, 0, 0))"_s);
        // Product 1 comes twice in invoice 501, so that entry gives three PNM records but one PRO
        // for 101. The second item has no cfop and its PNM shows 0. The items add up to 40 + 40 +
        // 20 = 100; with freight 12.5 and IPI 1.5 that makes the 114 repeated in the INM records.
        tests::exec(uR"(
            insert into nfentradasitens (numtransent, numnota, codprod, cfop, qtent, prcompra, vltotalnf, vlipi,
                                         bsicms, aliqicms, bs_st, vlcustocont, aliqst, vlst, bsipi)
            values (1, 501, 1, '2102', 4, 10, 40, 1.5, 40, 7, 0, 9.75, 0, 0, 40),
                   (1, 501, 2, null, 2, 20, 40, 0, 40, 7, 0, 19.5, 0, 0, 0),
                   (1, 501, 1, '2102', 2, 10, 20, 0, 20, 7, 0, 9.75, 0, 0, 0),
                   (2, 502, 3, '1556', 10, 3, 30, 0, 0, 0, 0, 3, 0, 0, 0))"_s);
        // Sales: a printed invoice, an NF-e and a cancelled one.
        tests::exec(uR"(
            insert into nfsaidas (numtranssaida, codcli, dtemissao, tipo, EntSai, cfop, serie, numnota, aidf,
                                  ChaveNFe, DvNFe, vlprod, vlfrete, vlseguro, vloutras, vlipi, vlsubstituicao,
                                  vldesconto, vlnota, QtItens, tipofrete, tipo_pgto, baseicms, pericms, vlicms,
                                  dtcancel)
            values (1, 20, '2026-03-10', 'A', 'SAIDA', '5102', '1', 1500, '12345', '', null, 50, 0, 0, 0, 0, 0, 0,
                    50, 1, null, null, 50, 18, 9, null),
                   (2, 20, '2026-03-11', 'A', 'SAIDA', '5102', '1', 1501, null,
                    '2326031234567800019055001000001501123456789', '7', 80, 0, 0, 0, 0, 0, 0, 80, 1, 1, 1, 80, 18,
                    14.4, null),
                   (3, 20, '2026-03-12', 'A', 'SAIDA', '5102', '1', 1502, null, '', null, 99, 0, 0, 0, 0, 0, 0, 99,
                    1, 0, 0, 0, 0, 0, '2026-03-13'))"_s);
        // One item per sale. Product 3 is sold only on the cancelled invoice, so a 103 in the
        // sales block would mean that the cancelled sale got through; its place in the entries
        // block comes from the consumption entry.
        tests::exec(uR"(
            insert into nfsaidasitens (numtranssaida, numnota, codprod, cfop, qtsaida, prvenda, vltotalnf, vlipi,
                                       bsicms, aliqicms, CustoContabil)
            values (1, 1500, 1, '5102', 1, 50, 50, 0, 50, 18, 9.75), (2, 1501, 2, '5102', 2, 40, 80, 0, 80, 18, 19.5),
                   (3, 1502, 3, '5102', 33, 3, 99, 0, 0, 0, 3))"_s);
    }
    void cleanup()
    {
        // The variable belongs to the whole process, so it is removed before the folder it names
        // is deleted by the reset.
        qunsetenv("TARVELO_CAMINHOS_RAIZ_WINDOWS");
        m_root.reset();
        tests::TestCase::cleanup();
    }

    void entradasESaidas();
    void semNotasOuSemTipos();
    void numerosGerais_data();
    void numerosGerais();

private:
    // Plays the user from dates to file and returns the bytes written. "<ausente>" marks a file
    // that could not be opened, so that it is not mistaken for an empty one. The dialogs stay
    // recorded for the caller to check.
    QByteArray generated(TfrmIntegracaoFortes &w, const QDate &first, const QDate &last)
    {
        w.d1->setDate(first);
        w.d2->setDate(last);
        // The answers are queued before the click, because click() returns only after the export
        // has gone through both dialogs. The order counts: Yes for the question, Ok for the
        // closing message.
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.Button1->click();
        QFile file(platform::windowsPath(u"C:\\bkp\\SistemaForte.fs"_s));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ausente>");
    }
    // Owns the folder for one test; destroying the object deletes the folder with the exported
    // file.
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestFortes::entradasESaidas()
{
    TfrmIntegracaoFortes w;
    // The first run relies on both kinds being ticked when the form opens.
    QVERIFY(w.chkEntradas->isChecked() && w.chkSaidas->isChecked());
    // The trailer counts every record, itself included: 18 up to the last entry SNM, 13 for the
    // sales block and the TRA make 32. Accented letters are single bytes, as \xED for í. The
    // expected literal is cut after \xED because the letters "da" that follow are hexadecimal
    // digits and would be read as part of the escape.
    const QByteArray file = generated(w, QDate(2026, 3, 1), QDate(2026, 3, 31));
    const auto told = tests::dialogs().take();
    QCOMPARE(told.size(), 2);
    QCOMPARE(told[0].text, u"Deseja gerar o arquivo para o Sistema Fortes?"_s);
    QCOMPARE(told[1].text, u"Arquivo C:\\bkp\\SistemaFortes.fs gravado com sucesso."_s);
    // The entry's three items each with its PNM, INM and SNM, the three INM
    // alike; the consumption entry's product listed without an invoice; the
    // printed sale with its AIDF and number, the NF-e with its key; the
    // cancelled sale and the product only it named left out. Each block
    // defines the products its own items name: the ring and the earrings,
    // bought and sold, are in both. The supplier's SUFRAMA, a null number,
    // is an empty field.
    QCOMPARE(file, QByteArray(
                        "CAB|16|Corvane - Sistemas|20260316|SUPORTE|20260301|20260331|Sa\xED""das e Entradas de mar\xE7""o/2026\r\n"
                        "PAR|700|PEDRAS   GEMAS LTDA|SP|11222333000144|111222333444||N|N|N|N|N|N|N|N|AV|PAULISTA|1000|SALA 5|B|BELA VISTA|01310100|50308|011|33334444||N|2.1.1|1.1.2|1058\r\n"
                        "PRO|101|ANEL|1|71131900|PC|UN|UN|1|10|71|7890000000017\r\n"
                        "PRO|102|BRINCO|2|71171900|PR|PR|PR|1|10|71|\r\n"
                        "PRO|103|CAIXA|3|48191000|UN|UN|UN|2|20|48|\r\n"
                        "OUM|101|PC|1\r\n"
                        "OUM|102|PR|0.5\r\n"
                        "OUM|103|UN|1\r\n"
                        "NFM|700|E|NF|S||1||501|||20260301||20260303|7|||||||||||100|12.5||0|0.00|0.00|1.5|0|0.00|0|114|3|N|N|N||||N|||20260304|R|P|||0.00|100.00|0|0|0|0|0|0|||||N|||\r\n"
                        "PNM|101|2102||0|00|PC|4|40|1.5|1|40|7|0|2|3|9.75|0|0|0|0|0|0|0|0|0|0|0|0|0|3|40|1.5|49|50|50|11.5|11.5|\r\n"
                        "INM|114|SP|2102||100|7|7|||0|1.5|||S|S|S|S|\r\n"
                        "SNM|3|9.75|0|0|0|0|0\r\n"
                        "PNM|102|0||0|40|PR|2|40|0|1|40|7|0|2|0|19.5|0|0|0|0|0|0|0|0|0|0|0|0|0|3|0|0|49|50|50|20|20|\r\n"
                        "INM|114|SP|2102||100|7|7|||0|1.5|||S|S|S|S|\r\n"
                        "SNM|0|19.5|0|0|0|0|0\r\n"
                        "PNM|101|2102||0|00|PC|2|20|0|1|20|7|0|2|3|9.75|0|0|0|0|0|0|0|0|0|0|0|0|0|3|0|0|49|50|50|10|10|\r\n"
                        "INM|114|SP|2102||100|7|7|||0|1.5|||S|S|S|S|\r\n"
                        "SNM|3|9.75|0|0|0|0|0\r\n"
                        "PAR|2000|J\xD3""IAS DO CENTRO|CE|98765432100|ISENTO||N|N|N|N|N|N|N|N|R|RUA A|SN|||CENTRO|60000000|04400|0|||N|||1058\r\n"
                        "PRO|101|ANEL|1|71131900|PC|UN|UN|1|10|71|7890000000017\r\n"
                        "PRO|102|BRINCO|2|71171900|PR|PR|PR|1|10|71|\r\n"
                        "OUM|101|PC|1\r\n"
                        "OUM|102|PR|0.5\r\n"
                        "NFM|2000|S|NF1|12345|S|1||1500|||20260310||20260310|20|||||||||||50|0|0|0|0.00|0.00|0|0|0.00|0|50|1|||||||N|||20260310|R|V|||50.00|50.00|0|0|0|0|0|0|||||N|||\r\n"
                        "PNM|101|5102||0|00|PC|1|50|0|1|50|18||2|3|9.75||||0|0|0|0|0|0|0|0|0|0|3||0|49|50|50|50|50|\r\n"
                        "INM|50|CE|5102||50|18|9||||0|||S|S|S|S|\r\n"
                        "SNM|3|9.75|||0|0|\r\n"
                        "NFM|2000|S|NFE||S|1||2326031237|||20260311||20260311|20|||||||||||80|0|0|0|0.00|0.00|0|0|0.00|0|80|1|||||||N|||20260311|D|P|||80.00|80.00|0|0|0|0|0|0|||||N|||23260312345678000190550010000015011234567897\r\n"
                        "PNM|102|5102||0|40|PR|2|80|0|1|80|18||2|0|19.5||||0|0|0|0|0|0|0|0|0|0|3||0|49|50|50|40|40|\r\n"
                        "INM|80|CE|5102||80|18|14.4||||0|||S|S|S|S|\r\n"
                        "SNM|0|19.5|||0|0|\r\n"
                        "TRA|32"));

    // With the sales alone, the products sold are listed with them.
    w.chkEntradas->setChecked(false);
    // The same form and period, now without the entries. Products 101 and 102 must still be
    // defined, since no entries block does it for them, and 103 must be gone, hence the count of
    // 2. Counting with the line break in front matches starts of records and not text inside a
    // field.
    const QByteArray sales = generated(w, QDate(2026, 3, 1), QDate(2026, 3, 31));
    tests::dialogs().take();
    QCOMPARE(sales.count("\r\nPRO|"), 2);
    QCOMPARE(sales.count("\r\nOUM|"), 2);
    QVERIFY(sales.contains("\r\nPRO|101|ANEL|") && sales.contains("\r\nPRO|102|BRINCO|"));
}

// A file is written even when there is nothing to export: the CAB and a TRA that counts 2. In
// April the header still carries its description, as both kinds are ticked; with both unticked the
// description is empty, and March's invoices are left out although they exist.
void TestFortes::semNotasOuSemTipos()
{
    TfrmIntegracaoFortes w;
    QCOMPARE(generated(w, QDate(2026, 4, 1), QDate(2026, 4, 30)),
             QByteArray("CAB|16|Corvane - Sistemas|20260316|SUPORTE|20260401|20260430|Sa\xED""das e Entradas de "
                        "abril/2026\r\nTRA|2"));
    w.chkEntradas->setChecked(false);
    w.chkSaidas->setChecked(false);
    QCOMPARE(generated(w, QDate(2026, 3, 1), QDate(2026, 3, 31)),
             QByteArray("CAB|16|Corvane - Sistemas|20260316|SUPORTE|20260301|20260331|\r\nTRA|2"));
    tests::dialogs().take();
}

TARVELO_TEST_MAIN(TestFortes)
// The numbers of the file in their general form: whole cents at up to two
// decimals without the zeros at the end, anything else at 15 significant
// digits, integers as they are, with the layout's separator.
void TestFortes::numerosGerais_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("inteiro") << QVariant(-7) << "-7";
    QTest::newRow("inteiro longo") << QVariant(qlonglong(-9000000000)) << "-9000000000";
    // Above the signed 64-bit limit, so it has to be read as unsigned; as a real at 15 digits it
    // would turn into 1.8e+19.
    QTest::newRow("sem sinal") << QVariant(quint64(18000000000000000000ull)) << "18000000000000000000";
    QTest::newRow("zero") << QVariant(0.0) << "0";
    QTest::newRow("inteiro em real") << QVariant(2.0) << "2";
    QTest::newRow("um decimal") << QVariant(1.5) << "1,5";
    QTest::newRow("centavos") << QVariant(0.05) << "0,05";
    QTest::newRow("negativo") << QVariant(-1234567.8) << "-1234567,8";
    QTest::newRow("grande") << QVariant(999999999999.99) << "999999999999,99";
    // Not a whole number of cents: two decimals would make it 0, so the 15-digit form is used.
    QTest::newRow("fração de centavo") << QVariant(0.001) << "0,001";
    // The sum is stored as 0.30000000000000004; the noise lies beyond the fifteenth digit and must
    // not reach the file.
    QTest::newRow("soma inexata") << QVariant(0.1 + 0.2) << "0,3";
    // Sixteen digits before the decimal point exceed the 15 significant ones, so the general form
    // changes to an exponent.
    QTest::newRow("muito grande") << QVariant(1e15) << "1e+15";
    // A null gives an empty text and not "0", which is how a missing number stays an empty field
    // in a record.
    QTest::newRow("nulo") << QVariant() << "";
    QTest::newRow("texto") << QVariant(QStringLiteral("abc")) << "abc";
}

void TestFortes::numerosGerais()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    // The separator is the caller's choice: a comma here, while the exported file above shows
    // points, as in 12.5.
    QCOMPARE(fixedrecord::generalNumber(value, u','), text);
}

#include "tst_fortes.moc"
