/*
 * Runs the Brazilian electronic-invoice text file end to end against a seeded database: access
 * keys and their check digit, number formats, the workstation's list of invoices, the written
 * file, carrier data, the global discount, the start of the issuer program and the file viewer.
 * init seeds five invoices; a test then picks a row in the listing, calls a form's handler and
 * compares the database, the file or the dialogs shown. Answers to dialogs are queued before the
 * action that asks for them, and the texts are taken afterwards. The work list lives in notas_nfe,
 * so an invoice added through one form is seen by the next form created. Forms, tests and a
 * simulated second desk share the same tables, and several tests change a row behind a form that
 * has already read it.
 */
#include "tests/support/seed.h"
#include "tests/support/widgets.h"

#include "core/fiscal/accesskey.h"
#include "fiscal/cancellation/invoicecancellation.h"
#include "fiscal/nfe/nfetxtfile.h"
#include "fiscal/nfe/tfrmatualizacaonfe.h"
#include "fiscal/invoices/tfrmnotafiscal.h"
#include "fiscal/nfe/tfrmgeradorarqnfe.h"
#include "fiscal/nfe/tfrmmotorista.h"
#include "platform/data/query.h"
#include "platform/radiogroup.h"
#include "platform/settings.h"
#include "tests/support/droppedbefore.h"
#include "tests/support/refusedcommits.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QTemporaryDir>

using platform::Button;
using namespace Qt::StringLiterals;

// Qt Test runs the private slots as tests, with init before and cleanup after each run, and feeds
// a slot from the slot of the same name ending in _data, one run per row. The helpers stay outside
// the slots section so that they are not run as tests themselves.
class TestNFe : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void digitoDaChave_data();
    void digitoDaChave();
    void chaveMontadaDasPartes();
    void formatosDosNumeros();

    void arquivoComTodosOsRegistros();
    void arquivoRecusaDocumentoInvalido();
    void dataDeSaidaDoServidor();
    void arquivoComNotasForaDaOrdemDasChaves();
    void listaDeTrabalhoDaEstacao();
    void chaveGravadaSoNaPropriaNota();
    void codigoNumericoJaUsado();
    void chavePerdidaComAConexao();
    void descontoGlobal();
    void descontoGlobalSobreTotalRedondo_data();
    void descontoGlobalSobreTotalRedondo();
    void transportadora();
    void motoristaSoNasNotasComoListadas();
    void arquivoSoDasNotasDaLista_data();
    void arquivoSoDasNotasDaLista();
    void painelDoTransportador();
    void transportadorDigitadoGuardadoAoAbrirOutraNota();
    void transportadorRecusadoCanceladoMostraANotaComoEsta();
    void transportadorDoClienteCortadoPorCaracteres_data();
    void transportadorDoClienteCortadoPorCaracteres();
    void nomeEComplementoCortadosPorCaracteres();
    void programaEmissor();
    void visualizadorDoArquivo();

private:
    void addInvoice(int numtranssaida);
    QByteArray writtenFile(TfrmGeradorArqNFe &w);
    // Temporary folder standing for the root of Windows paths. It is made anew by init and deleted
    // with its contents when cleanup resets the pointer, so a file written by one test cannot be
    // found by the next.
    std::unique_ptr<QTemporaryDir> m_root;
};

// Leaves the database with one company, three customers, two products and five invoices, the
// numbers the tests below rely on. Changing a value here moves the golden text in
// arquivoComTodosOsRegistros and the totals in the discount tests.
void TestNFe::init()
{
    tests::TestCase::init();
    m_root = std::make_unique<QTemporaryDir>();
    qputenv("TARVELO_CAMINHOS_RAIZ_WINDOWS", m_root->path().toUtf8());
    // Rows that the forms add to notas_nfe carry this name. Tests insert rows with CAIXA2 to stand
    // for another workstation, whose list must stay untouched.
    qputenv("TARVELO_ESTACAO_NOME", "CAIXA1");
    // The tables seeded below are emptied first because the rows use fixed numbers that the tests
    // look up. cadfunc is not among them; seedDriver empties it for the tests that need a driver.
    tests::truncate({u"cadempresa"_s, u"cadparametos"_s, u"cadcliente"_s, u"cadprod"_s, u"cadcfop"_s,
                     u"u_nfe_municipios"_s, u"nfsaidas"_s, u"nfsaidasitens"_s, u"notas_nfe"_s});
    // Punctuation and accents here show what the file drops: the state registration 06.123.456-7
    // is written 061234567 and the telephone (85)3222-1111 is written 8532221111. The city
    // GUARAÇÃO keeps its Ç and à in the C05 record, while the company's name and street lose
    // theirs.
    tests::exec(uR"(
        insert into cadempresa (codempresa, razaosocial, fantasia, ie, ie_subst_tributaria, ie_municipal, CNAE,
                                cnpj, endereco, numero, complemento, bairro, codmuni_ibge_cont, cidade, uf, cep,
                                codpais, telefone)
        values (1, 'JÓIAS NORVIK LTDA', 'NORVIK', '06.123.456-7', '', 'IM9', '4783102', '11.222.333/0001-81',
                'RUA SÃO JOÃO', '100', 'LOJA 2', 'CENTRO', 2304400, 'GUARAÇÃO', 'CE', '60.000-000', 1058,
                '(85)3222-1111'))"_s);
    // Num_Nfe is the bound under which an invoice's numeric code is drawn. It starts null here,
    // and the tests that check the drawn code set it themselves. serienf must agree with an
    // invoice's series for the tests that pick that invoice in the listing.
    tests::exec(uR"(
        insert into cadparametos (codempresa, versao_nfe, CodUFEmpresa, ModelDocFiscal, FormImpDANFE,
                                  AmbienteProdNFe, ProcesEmisNFe, TipoPISCofins, OperacaoPISCofins, Num_Nfe,
                                  serienf, CodCliConsumidor)
        values (1, '1.10', 23, '55', '1', '2', '3', '02', '01', null, '1', 999))"_s);
    // Customer 1 has a CNPJ and is written with an E02 record. Customer 2 has only a CPF, which
    // gives E03 instead, and a blank state registration, which is written as ISENTO.
    tests::exec(uR"(
        insert into cadcliente (codcli, cliente, ie, suframa, cnpj, cpf, endereco, numero, complemento, bairro,
                                codmunicipio, cidade, uf, cep, codpais, pais, tel1)
        values (1, 'CONFECÇÕES ÁGUA LTDA', '06.987.654-3', '', '12.345.678/0001-95', '', 'AV. BEIRA MAR', '50',
                'SALA 1', 'MEIRELES', 2304400, 'FORTALEZA', 'CE', '60.165-121', 1058, 'BRASIL', '(85)3111-2222'),
               (2, 'JOSÉ DA SILVA', '  ', '', '', '123.456.789-09', 'RUA B', '7', '', 'CENTRO', 2304400,
                'MARACANAÚ', 'CE', '61.900-000', 1058, 'BRASIL', ''),
               (999, 'CONSUMIDOR', '', '', '', '', '', '', '', '', null, '', 'CE', '', null, '', ''))"_s);
    tests::exec(uR"(
        insert into cadprod (codprod, descricao, ean13, NomenclaturaMercosul, codgenero, vlBaseST, vlsubstituicao)
        values (10, 'ANEL DE AÇO', '7891234567895', '7117.19.00', '71', 0, 0),
               (11, 'BRINCO', '', '71171900', '', 120.5, 21.69))"_s);
    // The first description is longer than 60 characters, and the B record carries it cut after
    // "EM O", its 60th character.
    tests::exec(uR"(
        insert into cadcfop (cfop, Descricao, tipo)
        values (5102, 'VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS, EM OPERAÇÃO INTERNA', 'S'),
               (1202, 'DEVOLUÇÃO DE VENDA', 'E'))"_s);
    tests::exec(u"insert into u_nfe_municipios (id, iduf, nome, uf, codpais, pais) values (1, 23, 'FORTALEZA', 'CE', 1058, 'BRASIL')"_s);
    // 1: every record, PIS/COFINS, and a line whose CFOP has no row in cadcfop (left out);
    // 2: a person, no observation; 3: lines of a missing product; 4: sent; 5: the same number
    // as 1 in another series.
    tests::exec(uR"(
        insert into nfsaidas (numtranssaida, numnota, serie, cfop, dtemissao, hremissao, codcli, baseicms, vlicms,
                              basesubstituicao, vlsubstituicao, vlprod, VlFrete, VlSeguro, VlDesconto, VlII, VlIPI,
                              VlPIS, VlCofins, vldespacessoria, vlnota, ModFrete, Transportador, IETransportador,
                              EnderecoTrasportador, UFTransportador, CidadeTransportador, CNPJTransportador,
                              CPFTransportador, PlacaVeiculo, UFVeiculo, QtVolumes, PesoLiq, PesoBruto, Especie,
                              OBS, ProtocoloNFe)
        values (1, 1234, '1', '5102', '2026-03-10', '09:00', 1, 1.157, 0.20, 0, 5, 100, 0, 0, 0, 0, 0, 0.65, 3,
                0, 105, 'EMITENTE', 'TRANSPORTES ÁGIL LTDA', '06.111.222-3', 'RUA DA ESTAÇÃO, 5', 'CE',
                'SÃO GONÇALO', '11.222.333/0001-81', '', 'ABC-1234', 'CE', 2, 10.5, 11.25, 'CAIXA',
                'Pedido nº 55 | entrega à tarde', null),
               (2, 1235, '1', '5102', '2026-03-11', '10:00', 2, 0, 0, 0, 0, 50, 0, 0, 0, 0, 0, 0, 0, 0, 50,
                'SEM FRETE', '', '', '', '', '', '', '987.654.321-00', '', '', null, null, null, null, '   ', null),
               (3, 1236, '1', '5102', '2026-03-12', '10:00', 1, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 10,
                '', '', '', '', '', '', '', '', '', '', 0, 0, 0, '', '', null),
               (4, 1237, '1', '5102', '2026-03-12', '11:00', 1, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 10,
                '', '', '', '', '', '', '', '', '', '', 0, 0, 0, '', '', '123456789012345'),
               (5, 1234, '2', '5102', '2026-03-10', '09:00', 1, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 10,
                '', '', '', '', '', '', '', '', '', '', 0, 0, 0, '', '', null))"_s);
    // Product 77 was deleted after its line was written.
    tests::writtenBeforeGone({{tests::Register::Product, 77}}, [] {
        // The CST picks the tax record: 00 gives N02, 30 gives N05, 41 gives N06, 60 gives N08,
        // and 01 gives none. The base 1.157 tells two formats apart: N02 rounds it to 1.16 and N05
        // cuts it to 1.15. In the same way the tax of 0.2083 becomes 0.21 in one and 0.2 in the
        // other.
        tests::exec(uR"(
            insert into nfsaidasitens (numsaidas, numtranssaida, numnota, codprod, cfop, und, qtsaida, prvenda,
                                       vltotalnf, CST, bsicms, aliqicms, vlicms, VlBasePIS, AliqPIS, VlPIS,
                                       VlBaseCofins, AliqCofins, VlCofins)
            values (1, 1, 1234, 10, '5102', 'PÇ', 2, 25, 50, '00', 1.157, 18, 0.2083, 50, 0.65, 0.325, 50, 3, 1.5),
                   (2, 1, 1234, 11, '5102', 'UN', 1, 20, 20, '30', 1.157, 18, 0.2083, 20, 0.65, 0.13, 20, 3, 0.6),
                   (3, 1, 1234, 11, '5102', 'UN', 1, 20, 20, '60', 0, 0, 0, 20, 0.65, 0.13, 20, 3, 0.6),
                   (4, 1, 1234, 10, '5102', 'UN', 1, 10, 10, '01', 0, 0, 0, 10, 0.65, 0.065, 10, 3, 0.3),
                   (5, 2, 1235, 10, '5102', 'UN', 1.5, 33.3333, 50, '41', 50, 0, 0, 0, 0, 0, 0, 0, 0),
                   (6, 3, 1236, 77, '5102', 'UN', 1, 10, 10, '00', 0, 0, 0, 0, 0, 0, 0, 0, 0),
                   (7, 4, 1237, 10, '5102', 'UN', 1, 10, 10, '00', 0, 0, 0, 0, 0, 0, 0, 0, 0),
                   (8, 5, 1234, 10, '5102', 'UN', 1, 10, 10, '00', 0, 0, 0, 0, 0, 0, 0, 0, 0),
                   (9, 1, 1234, 10, '5949', 'UN', 1, 7, 7, '00', 0, 0, 0, 0, 0, 0, 0, 0, 0))"_s);
    });
}

// Environment variables belong to the process, so whatever a test leaves set would reach the next
// one. TARVELO_NFE_EMISSOR is cleared too, though only programaEmissor sets it.
void TestNFe::cleanup()
{
    qunsetenv("TARVELO_CAMINHOS_RAIZ_WINDOWS");
    qunsetenv("TARVELO_ESTACAO_NOME");
    qunsetenv("TARVELO_NFE_EMISSOR");
    m_root.reset();
    tests::TestCase::cleanup();
}

// Adds an invoice as a clerk would: Locate moves the listing's current row and AdicionaNota acts
// on that row. The form is gone on return, but the row in notas_nfe stays. A failed QVERIFY leaves
// only this helper; the calling test is marked as failed yet goes on running.
void TestNFe::addInvoice(int numtranssaida)
{
    TfrmGeradorArqNFe w;
    w.rgTipos->setItemIndex(2); // "Todas"
    w.AbreListagem();
    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, numtranssaida));
    w.AdicionaNota();
}

// Driver 7, an active employee who drives.
static void seedDriver()
{
    // init does not empty cadfunc, so it is done here to leave driver 7 as the only employee. The
    // CPF has valid check digits, since it is copied onto invoices.
    tests::truncate({u"cadfunc"_s});
    tests::exec(uR"(insert into cadfunc (codfunc, nome, endereco, cidade, Uf, cpf, Motorista, ativo)
                    values (7, 'JOÃO MOTORISTA', 'RUA C, 9', 'CAUCAIA', 'CE', '123.456.789-09', 'S', 'S'))"_s);
}

// Returns the bytes of the file the form writes, or the text <ausente> when none was written, so
// that a refusal cannot be mistaken for an empty file. The first answer is for the question before
// writing, the second for the message that ends it, whether success or refusal. The dialogs stay
// recorded, and the caller takes them.
QByteArray TestNFe::writtenFile(TfrmGeradorArqNFe &w)
{
    // An older file is removed first; otherwise a refused run would hand back the content of the
    // run before.
    QFile::remove(platform::windowsPath(QString::fromLatin1(nfe::kFilePath)));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnNovo->click();
    QFile file(platform::windowsPath(QString::fromLatin1(nfe::kFilePath)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ausente>");
}

// The digit is taken modulo 11 with weights 2 to 9 repeating from the right: 11 minus the
// remainder, or 0 when the remainder is 0 or 1. The first key sums to 594, which is 54 times 11,
// so the remainder is 0. The last figure weighs 2, so ending in 4 instead of 3 adds 2 and gives 11
// - 2 = 9.
void TestNFe::digitoDaChave_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("digit");
    QTest::newRow("resto 0") << u"3526031122233300019955001000001234123456703"_s << u"0"_s;
    QTest::newRow("resto 1") << u"3526031122233300019955001000001234123456709"_s << u"0"_s;
    QTest::newRow("resto 2") << u"3526031122233300019955001000001234123456704"_s << u"9"_s;
    QTest::newRow("resto 10") << u"3526031122233300019955001000001234123456708"_s << u"1"_s;
    QTest::newRow("resto 4") << u"2326031122233300019955001000001234123456789"_s << u"7"_s;
    // With a letter in the series there is no number to weigh, and X comes back in place of a
    // digit. An invoice with such a series gets no key, as chaveGravadaSoNaPropriaNota checks.
    QTest::newRow("série com letra") << u"23260311222333000199550A1000001234123456789"_s << u"X"_s;
}

void TestNFe::digitoDaChave()
{
    QFETCH(QString, key);
    QFETCH(QString, digit);
    QCOMPARE(QString(fiscal::accessKeyCheckDigit(key)), digit);
}

void TestNFe::chaveMontadaDasPartes()
{
    // The parts are joined as state 23, year and month 2603, the CNPJ's 14 figures, model 55,
    // series 001, number 000001234 and code 123456789, followed by the check digit 7. Series and
    // number are filled with zeros on the left. The CNPJ ends in 99 where valid check figures
    // would be 81: building the key strips its punctuation but does not check it.
    fiscal::AccessKeyParts parts{u"23"_s, QDate(2026, 3, 10), u"11.222.333/0001-99"_s, u"55"_s, u"1"_s, 1234,
                                 u"123456789"_s};
    QCOMPARE(fiscal::accessKey(parts), u"23260311222333000199550010000012341234567897"_s);
    parts.series = u"1234"_s; // longer than its place: kept whole
    // Parts that fit give 2 + 4 + 14 + 2 + 3 + 9 + 9 = 43 characters. The fourth character of the
    // series makes 44, so an oversized part shows in the length instead of being cut into a
    // different, plausible key.
    QCOMPARE(fiscal::accessKeyBody(parts).size(), 44);
}

void TestNFe::formatosDosNumeros()
{
    // Each row holds a value and its text from fixed, cut2 and shortest. fixed rounds and keeps
    // two decimals; cut2 drops what lies past the second decimal, and trailing zeros with it. The
    // double nearest 1.15 times 100 falls just under 115, so plain truncation would give 1.14. For
    // -0.001 the sign has to go along with the lost decimals, or the text would read as minus
    // zero.
    const struct
    {
        double value;
        const char *f2, *t2, *g;
    } cases[] = {
        {1.157, "1.16", "1.15", "1.157"}, {18, "18.00", "18", "18"},     {18.5, "18.50", "18.5", "18.5"},
        {1.15, "1.15", "1.15", "1.15"},   {-2.5, "-2.50", "-2.5", "-2.5"}, {-0.001, "0.00", "0", "-0.001"},
        {0, "0.00", "0", "0"},
    };
    for (const auto &c : cases) {
        QCOMPARE(nfe::fixed(c.value, 2), QString::fromLatin1(c.f2));
        QCOMPARE(nfe::cut2(c.value), QString::fromLatin1(c.t2));
        QCOMPARE(nfe::shortest(c.value), QString::fromLatin1(c.g));
    }
    // Only some letters are folded: Å, Æ, Ø and Ý pass unchanged, as does the apostrophe. The pipe
    // passes too, although it separates the file's fields; in the Z record of the golden file it
    // has become a space, so that replacement is made apart from this function.
    QCOMPARE(nfe::removeAccents(u"ÀÁÂÃÄ ÇçÑñ õü Å Æ Ø Ý d'água | é"_s), u"AAAAA CcNn ou Å Æ Ø Ý d'agua | e"_s);
}

// Compares the whole file with a golden text for three invoices that between them reach the
// different record types. A change to any record's layout, order or number format fails here
// first.
void TestNFe::arquivoComTodosOsRegistros()
{
    for (int n : {1, 2, 3})
        addInvoice(n);
    // Invoice 1237 is listed by another workstation only and must not appear in the file, whose
    // first line therefore counts 3.
    tests::exec(u"insert into notas_nfe (numnota, numtranssaida, estacao) values (1237, 4, 'CAIXA2')"_s);
    // A key fixed for the golden file; the drawn codes are checked elsewhere.
    tests::exec(uR"(update nfsaidas set ChaveNFe = concat('232603112223330001815500100000', numnota, '00000000', numtranssaida),
                    DvNFe = 5, CodNumericoNFe = concat('00000000', numtranssaida) where numtranssaida in (1, 2, 3))"_s);
    TfrmGeradorArqNFe w;
    // The file's button is there for the clerk on the work list's tab.
    w.show();
    // btnNovo sits on the second tab and is visible only with that tab in front. writtenFile
    // clicks the real button, so the tab is chosen before it.
    w.PageControl1->setCurrentIndex(1);
    QVERIFY(w.btnNovo->isVisible());
    QCOMPARE(w.btnNovo->text(), u"Gerar Arquivo"_s);
    const QByteArray file = writtenFile(w);
    const auto told = tests::dialogs().take();
    // One question before writing and one message after it; any further dialog would break this
    // count.
    QCOMPARE(told.size(), 2);
    QCOMPARE(told[1].text, u"Arquivo C:\\NOTAFISCAL.txt gravado com sucesso."_s);
    QCOMPARE(told[1].title, u"Inforamção"_s);
    // Invoice 1235 has a blank observation and so no Z record. Invoice 1236 ends after E05,
    // without items or totals, because the product of its only line is gone. Of the five lines of
    // 1234, the one with CFOP 5949 is missing and the rest are numbered 1 to 4. The second date in
    // the B records is the test clock's day, not the day of issue.
    const QByteArray expected =
        "NOTAFISCAL|3\r\n"
        "A|1.10|NFe23260311222333000181550010000012340000000015\r\n"
        "B|23|000000001|VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS, EM O|0|55|1|1234|2026-03-10|2026-03-16|1|2304400|1|1|5|2|1|3|1.4.1\r\n"
        "C|JOIAS NORVIK LTDA|NORVIK|061234567||IM9|4783102|\r\n"
        "C02|11222333000181\r\n"
        "C05|RUA SAO JOAO|100|LOJA 2|CENTRO|2304400|GUARA\xC7\xC3O|CE|60000000|1058|BRASIL|8532221111|\r\n"
        "E|CONFECCOES AGUA LTDA|069876543||\r\n"
        "E02|12345678000195|\r\n"
        "E05|AV. BEIRA MAR|50|SALA 1|MEIRELES|2304400|FORTALEZA|CE|60165121|1058|BRASIL|8531112222|\r\n"
        "H|1|\r\n"
        "I|10|7891234567895|ANEL DE ACO|71171900||71|5102|PC|2.0000|25.0000|50.00|7891234567895|PC|2.0000|25.0000||||\r\n"
        "M\r\nN\r\n"
        "N02|0|00|3|1.16|18.00|0.21\r\n"
        "O|||||999\r\nO08|53\r\n"
        "Q\r\nQ02|01|50.00|0.65|0.33\r\n"
        "S\r\nS02|01|50.00|3.00|1.50\r\n"
        "H|2|\r\n"
        "I|11||BRINCO|71171900|||5102|UN|1.0000|20.0000|20.00||UN|1.0000|20.0000||||\r\n"
        "M\r\nN\r\n"
        "N05|0|30|3|1.15|18|0.2|\r\n"
        "O|||||999\r\nO08|53\r\n"
        "Q\r\nQ02|01|20.00|0.65|0.13\r\n"
        "S\r\nS02|01|20.00|3.00|0.60\r\n"
        "H|3|\r\n"
        "I|11||BRINCO|71171900|||5102|UN|1.0000|20.0000|20.00||UN|1.0000|20.0000||||\r\n"
        "M\r\nN\r\n"
        "N08|0|60|3|120.50|21.69\r\n"
        "O|||||999\r\nO08|53\r\n"
        "Q\r\nQ02|01|20.00|0.65|0.13\r\n"
        "S\r\nS02|01|20.00|3.00|0.60\r\n"
        "H|4|\r\n"
        "I|10|7891234567895|ANEL DE ACO|71171900||71|5102|UN|1.0000|10.0000|10.00|7891234567895|UN|1.0000|10.0000||||\r\n"
        "M\r\nN\r\n"
        "O|||||999\r\nO08|53\r\n"
        "Q\r\nQ02|01|10.00|0.65|0.07\r\n"
        "S\r\nS02|01|10.00|3.00|0.30\r\n"
        "W\r\n"
        "W02|1.16|0.20|0.00|5.00|100.00|0.00|0.00|0.00|0.00|0.00|0.65|3.00|0.00|105.00|\r\n"
        "X|0\r\n"
        "X03|TRANSPORTES AGIL LTDA|061112223|RUA DA ESTACAO, 5|CE|SAO GONCALO\r\n"
        "X04|11222333000181\r\n"
        "X18|ABC1234|CE|\r\n"
        "X26|2|CAIXA|||10.500|11.250|\r\n"
        "Z||Pedido n\xBA 55   entrega a tarde|\r\n"
        "A|1.10|NFe23260311222333000181550010000012350000000025\r\n"
        "B|23|000000002|VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS, EM O|0|55|1|1235|2026-03-11|2026-03-16|1|2304400|1|1|5|2|1|3|1.4.1\r\n"
        "C|JOIAS NORVIK LTDA|NORVIK|061234567||IM9|4783102|\r\n"
        "C02|11222333000181\r\n"
        "C05|RUA SAO JOAO|100|LOJA 2|CENTRO|2304400|GUARA\xC7\xC3O|CE|60000000|1058|BRASIL|8532221111|\r\n"
        "E|JOSE DA SILVA|ISENTO||\r\n"
        "E03|12345678909|\r\n"
        "E05|RUA B|7||CENTRO|2304400|MARACANAU|CE|61900000|1058|BRASIL||\r\n"
        "H|1|\r\n"
        "I|10|7891234567895|ANEL DE ACO|71171900||71|5102|UN|1.5000|33.3333|50.00|7891234567895|UN|1.5000|33.3333||||\r\n"
        "M\r\nN\r\n"
        "N06|0|41|3|50|0|0|\r\n"
        "O|||||999\r\nO08|53\r\n"
        "Q\r\nQ02|01|0.00|0.00|0.00\r\n"
        "S\r\nS02|01|0.00|0.00|0.00\r\n"
        "W\r\n"
        "W02|0.00|0.00|0.00|0.00|50.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|50.00|\r\n"
        "X|1\r\n"
        "X03|||||\r\n"
        "X05|98765432100\r\n"
        "X18|||\r\n"
        "X26|0||||0.000|0.000|\r\n"
        "A|1.10|NFe23260311222333000181550010000012360000000035\r\n"
        "B|23|000000003|VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS, EM O|0|55|1|1236|2026-03-12|2026-03-16|1|2304400|1|1|5|2|1|3|1.4.1\r\n"
        "C|JOIAS NORVIK LTDA|NORVIK|061234567||IM9|4783102|\r\n"
        "C02|11222333000181\r\n"
        "C05|RUA SAO JOAO|100|LOJA 2|CENTRO|2304400|GUARA\xC7\xC3O|CE|60000000|1058|BRASIL|8532221111|\r\n"
        "E|CONFECCOES AGUA LTDA|069876543||\r\n"
        "E02|12345678000195|\r\n"
        "E05|AV. BEIRA MAR|50|SALA 1|MEIRELES|2304400|FORTALEZA|CE|60165121|1058|BRASIL|8531112222|\r\n";
    // A mismatch is narrowed to its first differing line, which QCOMPARE prints and stops at.
    // value returns an empty string past the end, so the two lists may differ in length. Latin-1
    // maps each byte to one character, so the accented bytes of the file compare exactly.
    if (file != expected) {
        const QStringList got = QString::fromLatin1(file).split(u"\r\n"_s);
        const QStringList want = QString::fromLatin1(expected).split(u"\r\n"_s);
        for (qsizetype i = 0; i < std::max(got.size(), want.size()); ++i)
            QCOMPARE(got.value(i), want.value(i));
    }
    QCOMPARE(file, expected);

    // Another workstation's list stays out; an empty list gives the count line alone.
    tests::exec(u"delete from notas_nfe where estacao = 'CAIXA1'"_s);
    // The rows were deleted straight in the database, so the form has to read its list again
    // before it writes. The row of CAIXA2 is still in the table, yet the count is 0.
    w.AbreNotas();
    QCOMPARE(writtenFile(w), QByteArray("NOTAFISCAL|0\r\n"));
    tests::dialogs().take();
}

// Checks that a missing date or a wrong document number stops the file, with a message naming the
// invoice and the place to correct it.
void TestNFe::arquivoRecusaDocumentoInvalido()
{
    addInvoice(2);
    // The fixes pile up, each applied to what the one before left. The second restores the date
    // and spoils the carrier's CPF, which stays wrong from then on. The third case still reports
    // the customer, so the customer is checked before the carrier. The last reports the carrier's
    // CNPJ although the CPF is wrong as well, so with a CNPJ present the CPF is not the one
    // examined.
    const struct
    {
        const char *fix, *message;
    } cases[] = {
        {"update nfsaidas set dtemissao = null where numtranssaida = 2",
         "Nota 1235: a data de emissão não está informada."},
        {"update nfsaidas set dtemissao = '2026-03-11', CPFTransportador = '987.654.321-01' where numtranssaida = 2",
         "Nota 1235: o CPF do transportador (987.654.321-01) não é válido. Corrija os dados da transportadora."},
        {"update cadcliente set cnpj = '12.345.678/0001-96' where codcli = 2",
         "Nota 1235: o CNPJ do cliente (12345678000196) não é válido. Corrija o cadastro do cliente."},
        // A person buys under a CPF, which the file carries in the CNPJ's place.
        {"update cadcliente set cnpj = '', cpf = '123.456.789-00' where codcli = 2",
         "Nota 1235: o CPF do cliente (12345678900) não é válido. Corrija o cadastro do cliente."},
        // A carrier with a CNPJ has it carried, not the CPF.
        {"update cadcliente set cpf = '111.444.777-35' where codcli = 2; "
         "update nfsaidas set CNPJTransportador = '11.222.333/0001-00' where numtranssaida = 2",
         "Nota 1235: o CNPJ do transportador (11.222.333/0001-00) não é válido. Corrija os dados da transportadora."},
    };
    for (const auto &c : cases) {
        // A fix may hold two statements parted by a semicolon and a space; they are run one by
        // one.
        for (const QString &fix : QString::fromLatin1(c.fix).split(u"; "_s))
            tests::exec(fix);
        // A new form for each case reads the list after the fix, so it holds no older values of
        // the changed rows.
        TfrmGeradorArqNFe w;
        QFile::remove(platform::windowsPath(QString::fromLatin1(nfe::kFilePath)));
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.btnNovoClick();
        const auto told = tests::dialogs().take();
        // The first dialog is the question answered with Yes, so the refusal is the last one.
        QCOMPARE(told.last().text, QString::fromUtf8(c.message));
        QVERIFY(!QFile::exists(platform::windowsPath(QString::fromLatin1(nfe::kFilePath))));
    }
}

// The goods leave on the server's day, the day the invoice's form states,
// with the workstation's clock a day behind.
void TestNFe::dataDeSaidaDoServidor()
{
    addInvoice(1);
    // Moves the server's day forward for as long as this object lives, to the end of the test; the
    // workstation's own clock stays where it was.
    const tests::ServerClock nextDay(tests::kNow.addDays(1));
    TfrmGeradorArqNFe w;
    const QByteArray file = writtenFile(w);
    tests::dialogs().take();
    QString exit;
    // section counts from 0, with the record's name at 0. In the B record the number is at 7, the
    // date of issue at 8 and the date of leaving at 9.
    for (const QString &line : QString::fromLatin1(file).split(u"\r\n"_s))
        if (line.startsWith(u"B|"_s))
            exit = line.section(u'|', 9, 9);
    QCOMPARE(exit, u"2026-03-17"_s);
}

// The invoices go by date of issue; an invoice dated after one with a higher
// key keeps its lines, and each line stays under its own invoice.
void TestNFe::arquivoComNotasForaDaOrdemDasChaves()
{
    // Invoice 1 moves from 10 to 14 March, past invoice 2 of 11 March, so the order by date is the
    // reverse of the order by key.
    tests::exec(u"update nfsaidas set dtemissao = '2026-03-14' where numtranssaida = 1"_s);
    for (int n : {1, 2})
        addInvoice(n);
    TfrmGeradorArqNFe w;
    const QByteArray file = writtenFile(w);
    tests::dialogs().take();
    QStringList records;
    for (const QString &line : QString::fromLatin1(file).split(u"\r\n"_s)) {
        if (line.startsWith(u"B|"_s))
            records << line.section(u'|', 7, 7);
        else if (line.startsWith(u"I|"_s))
            records << line.section(u'|', 1, 1) + u"x"_s + line.section(u'|', 9, 9);
    }
    QCOMPARE(records, (QStringList{u"1235"_s, u"10x1.5000"_s, u"1234"_s, u"10x2.0000"_s, u"11x1.0000"_s,
                                   u"11x1.0000"_s, u"10x1.0000"_s}));
}

// Goes through the work list's rules: an invoice enters once, a sent one does not enter, removal
// asks first, and leaving the form clears only this workstation's rows.
void TestNFe::listaDeTrabalhoDaEstacao()
{
    tests::exec(u"insert into notas_nfe (numnota, numtranssaida, estacao) values (1236, 3, 'CAIXA2')"_s);
    // Puts invoice 5 in the company's series, so that the listing shows it beside invoice 1, which
    // has the same number 1234. That gives the listing its five rows below.
    tests::exec(u"update nfsaidas set serie = '1' where numtranssaida = 5"_s);
    TfrmGeradorArqNFe w;
    w.rgTipos->setItemIndex(2);
    w.AbreListagem();
    QCOMPARE(gridRows(w.grdListagem).size(), 5); // "Todas": the sent one too
    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 1));
    w.AdicionaNota();
    // Adding an invoice also brings the work list's tab to the front.
    QCOMPARE(w.PageControl1->currentIndex(), 1);
    QCOMPARE(w.qryNotas->RecordCount(), 1);
    w.AdicionaNota(); // twice: nothing, no message
    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 5));
    w.AdicionaNota(); // the same number in another series: nothing
    QVERIFY(tests::dialogs().take().isEmpty());
    // Counted in the table as well as in the form, since a duplicate could be stored without the
    // form's list showing it.
    QCOMPARE(tests::scalar(u"select count(*) from notas_nfe where estacao = 'CAIXA1'"_s).toInt(), 1);

    // Invoice 4 has a protocol number in ProtocoloNFe, and that is what marks it as sent.
    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 4));
    tests::dialogs().answer(Button::Ok);
    w.AdicionaNota();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Esta nota já foi transmitida para a SEFAZ."_s});

    tests::dialogs().answer(Button::No);
    w.ExcluirNota1Click();
    QCOMPARE(w.qryNotas->RecordCount(), 1);
    tests::dialogs().answer(Button::Yes);
    w.ExcluirNota1Click();
    QCOMPARE(w.qryNotas->RecordCount(), 0);
    // With the list already empty no question is asked, only the message shown, so a single Ok is
    // queued.
    tests::dialogs().answer(Button::Ok);
    w.ExcluirNota1Click();
    QCOMPARE(tests::dialogs().take().last().text, u"Não existem notas para serem excluídas."_s);

    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 1));
    w.AdicionaNota();
    w.btnSairClick(); // empties this workstation's list only
    // group_concat joins the names of the remaining rows, so the bare CAIXA2 proves both that its
    // row survived and that nothing of CAIXA1 is left.
    QCOMPARE(tests::scalar(u"select group_concat(estacao) from notas_nfe"_s).toString(), u"CAIXA2"_s);
}

void TestNFe::chaveGravadaSoNaPropriaNota()
{
    // The numeric code is drawn below this bound, and the value drawn is stored back as the next
    // bound. Both are checked here: the code is under 500, and Num_Nfe then equals it.
    tests::exec(u"update cadparametos set Num_Nfe = 500"_s);
    addInvoice(1);
    // Invoice 5 has the same number, 1234, in another series. A key written by number instead of
    // by numtranssaida would reach it too and make this count 2.
    QCOMPARE(tests::scalar(u"select count(*) from nfsaidas where CodNumericoNFe is not null"_s).toInt(), 1);
    const QString code = tests::scalar(u"select CodNumericoNFe from nfsaidas where numtranssaida = 1"_s).toString();
    QCOMPARE(code.size(), 9);
    QVERIFY(code.toInt() < 500);
    QCOMPARE(tests::scalar(u"select Num_Nfe from cadparametos"_s).toInt(), code.toInt());
    const QString key = tests::scalar(u"select concat(ChaveNFe, DvNFe) from nfsaidas where numtranssaida = 1"_s).toString();
    // The fixed part is 34 figures: state, 2603, CNPJ, model, series 001 and number 000001234. The
    // 9 of the drawn code make 43, and the check digit is worked out over those. The code differs
    // from run to run, so the expected key is built from the stored one.
    QCOMPARE(key, u"2326031122233300018155001000001234"_s + code + QString(fiscal::accessKeyCheckDigit(key.left(43))));

    // Given once: leaving and entering the list keeps it.
    tests::exec(u"delete from notas_nfe"_s);
    addInvoice(1);
    QCOMPARE(tests::scalar(u"select CodNumericoNFe from nfsaidas where numtranssaida = 1"_s).toString(), code);

    // A series with letters cannot make a key: not listed, no key, told why.
    tests::exec(u"update nfsaidas set serie = 'A1' where numtranssaida = 5"_s);
    // The company's series changes along with the invoice's, so that addInvoice can find invoice 5
    // in the listing.
    tests::exec(u"update cadparametos set serienf = 'A1'"_s);
    tests::exec(u"delete from notas_nfe"_s); // 1 shares its number
    tests::dialogs().answer(Button::Ok);
    addInvoice(5);
    QVERIFY(tests::dialogs().takeTexts().value(0).startsWith(u"Não foi possível gerar a chave de acesso da nota 1234"_s));
    QVERIFY(tests::scalar(u"select CodNumericoNFe from nfsaidas where numtranssaida = 5"_s).isNull());
    // The bound still equals the first code, so neither adding invoice 1 again nor the refused key
    // of invoice 5 moved it.
    QCOMPARE(tests::scalar(u"select Num_Nfe from cadparametos"_s).toInt(), code.toInt()); // nothing written
    QCOMPARE(tests::scalar(u"select count(*) from notas_nfe where numtranssaida = 5"_s).toInt(), 0);
}

// The connection lost while invoice 1235 gets its key: the clerk reads that
// nothing was written, and nothing was, so adding it again lists it with its
// key. One listed without a key is refused by the file, naming it, until it
// is added again: the issuer would take it with an empty code.
void TestNFe::chavePerdidaComAConexao()
{
    TfrmGeradorArqNFe w;
    w.rgTipos->setItemIndex(2);
    w.AbreListagem();
    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 2));
    {
        // Cuts the connection just before the statement that stores the new bound, in the middle
        // of giving the key. The inner block ends the interference before the invoice is added
        // again.
        tests::DroppedBefore drop(u"update cadparametos set Num_Nfe"_s, false);
        tests::dialogs().setLenient(true);
        // Pressing Enter on the listing adds the current invoice, the way the clerk does it. No
        // answer is queued for the messages this brings up, so lenient mode is on for this one
        // step only.
        Q_EMIT w.grdListagem->enterPressed();
        tests::dialogs().setLenient(false);
        // Proves that the cut really happened; without it the test could go on with a connection
        // that was never lost.
        QVERIFY(!drop.statement().isEmpty());
    }
    tests::TestDatabase::connection().ensureOpen(); // as the next action would
    const QString told = tests::dialogs().takeTexts().join(u'|');
    QVERIFY2(told.contains(u"nada foi gravado"_s), qPrintable(told));
    // Reads listing and key in one text: the number of rows in notas_nfe, a pipe, and the code or
    // a dash. So 0|- means neither listed nor keyed.
    const auto listedAndKeyed = [] {
        return tests::scalar(
                   u"select concat((select count(*) from notas_nfe where numtranssaida = 2), '|', "
                   u"ifnull(CodNumericoNFe, '-')) from nfsaidas where numtranssaida = 2"_s)
            .toString();
    };
    QCOMPARE(listedAndKeyed(), u"0|-"_s);

    // Makes by hand the state the application should not leave: listed, but with no code.
    // AbreNotas below then brings the row into the form.
    tests::exec(
        u"insert into notas_nfe (numnota, numtranssaida, estacao) values (1235, 2, 'CAIXA1')"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.AbreNotas();
    w.btnNovoClick();
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"Nota 1235: a chave de acesso não foi gerada; adicione a nota à lista de novo."_s);
    QVERIFY(!QFile::exists(platform::windowsPath(QString::fromLatin1(nfe::kFilePath))));

    w.AbreListagem();
    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 2));
    Q_EMIT w.grdListagem->enterPressed();
    QVERIFY(tests::dialogs().take().isEmpty());
    const QString now = listedAndKeyed();
    // The code is drawn, so its value cannot be stated; it is enough that the invoice is listed
    // once and has something other than the dash.
    QVERIFY2(now.startsWith(u"1|"_s) && now != u"1|-"_s, qPrintable(now));
}

void TestNFe::codigoNumericoJaUsado()
{
    // A bound of 1 always draws 0; 000000000 and 000000001 are taken.
    tests::exec(u"update cadparametos set Num_Nfe = 1"_s);
    tests::exec(u"update nfsaidas set CodNumericoNFe = '000000000' where numtranssaida = 4"_s);
    tests::exec(u"update nfsaidas set CodNumericoNFe = '000000001' where numtranssaida = 5"_s);
    addInvoice(2);
    // From the drawn 0 the search goes up past the two codes in use and stops at 2. Invoices must
    // not share a code, whatever the draw gives.
    QCOMPARE(tests::scalar(u"select CodNumericoNFe from nfsaidas where numtranssaida = 2"_s).toString(), u"000000002"_s);
    // What is stored as the next bound is the number drawn, 0, not the code finally used, 2.
    QCOMPARE(tests::scalar(u"select Num_Nfe from cadparametos"_s).toInt(), 0);
}

// The discount is worked out from the invoice's parts, not taken off the current total. Invoice 1
// has 100,00 of products and 5,00 of substitution tax, so its total is 105,00 less whatever
// discount is in force.
void TestNFe::descontoGlobal()
{
    // A null freight has to count as zero; in SQL a sum with a null in it is null, and the total
    // would be lost.
    tests::exec(u"update nfsaidas set VlFrete = null, VlSeguro = 0, VlIPI = 0, VlII = 0 where numtranssaida = 1"_s);
    TfrmGeradorArqNFe w;
    w.rgTipos->setItemIndex(2);
    w.AbreListagem();
    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 1));
    tests::dialogs().answerInput(u"10,005"_s);
    tests::dialogs().answer(Button::Ok);
    w.DescontoGlobal1Click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"'10,005' não é um valor válido: informe o valor com até duas casas decimais."_s);
    // No more than the invoice's 100,00 of products and 5,00 of tax: more
    // would leave an invoice below zero. The whole of it is taken.
    tests::dialogs().answerInput(u"105,01"_s);
    tests::dialogs().answer(Button::Ok);
    w.DescontoGlobal1Click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"O desconto global não pode ser maior que o valor da nota (R$ 105,00)."_s);
    // Neither refused value left a trace: discount and total are as seeded.
    QCOMPARE(tests::scalar(u"select concat(ifnull(VlDesconto, '-'), '/', vlnota) from nfsaidas where numtranssaida = 1"_s)
                 .toString(),
             u"0/105"_s);
    tests::dialogs().answerInput(u"105,00"_s);
    w.DescontoGlobal1Click();
    QCOMPARE(tests::scalar(u"select concat(VlDesconto, '/', vlnota) from nfsaidas where numtranssaida = 1"_s).toString(),
             u"105/0"_s);
    // The discount in force is 105,00 and the total 0. The new one replaces it, so the result is
    // 105 - 10 = 95; subtracting from the stored total would give -10.
    tests::dialogs().answerInput(u"10"_s);
    {
        // A commit the server refuses is run again unseen, and writes once.
        const tests::RefusedCommits refused(1);
        w.DescontoGlobal1Click();
        // Confirms that a commit was in fact refused, without which the result below would say
        // nothing about the second attempt.
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::scalar(u"select concat(VlDesconto, '/', vlnota) from nfsaidas where numtranssaida = 1"_s).toString(),
             u"10/95"_s);
    QCOMPARE(w.qryListagem->FieldByName(u"numtranssaida"_s).AsInteger(), 1); // the row found again
    // The invoice screen works the total out as the discount does: accessory
    // expenses of 2,00 typed there keep the discount off the total.
    {
        TfrmNotaFiscal invoice;
        invoice.prepare(ChosenInvoice{1234, 1, 1});
        invoice.show();
        invoice.btnAlterar->click();
        type(invoice.edtDespAcessoria, u"2,00"_s);
        // Focus events are sent by hand so that the field runs what it does on being entered and
        // left, where the total is worked out, without depending on the window having real focus.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(invoice.edtDespAcessoria, &in);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(invoice.edtDespAcessoria, &out);
        invoice.btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    }
    // 100 of products, 5 of tax and 2 of expenses, less the discount of 10, make 97. A total that
    // forgot the discount would be 107.
    QCOMPARE(tests::scalar(u"select concat_ws('/', VlDesconto, vldespacessoria, vlnota) from nfsaidas "
                           u"where numtranssaida = 1"_s).toString(),
             u"10/2/97"_s);

    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 4));
    tests::dialogs().answer(Button::Ok);
    w.DescontoGlobal1Click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Não posso alterar valores de uma nota já transmitida."_s);
    tests::dialogs().answer(Button::Ok);
    w.FinalidadeClick(u'C');
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Nota já transmitida para SEFAZ"_s);
    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 2));
    {
        const tests::RefusedCommits refused(1);
        w.FinalidadeClick(u'C');
        QCOMPARE(refused.refused(), 1);
    }
    // Only invoice 2 carries the new purpose: the refused attempt on the sent invoice 4 wrote
    // nothing.
    QCOMPARE(tests::scalar(u"select group_concat(numtranssaida) from nfsaidas where Finalidade = 'C'"_s).toString(), u"2"_s);
}

// Totals whose figure in cents a double writes shortest with an exponent
// ("1e+05", "5e+05", "2e+06") take a discount as any other total does.
void TestNFe::descontoGlobalSobreTotalRedondo_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("after");
    QTest::newRow("1.000,00") << u"1000"_s << u"10,00"_s << u"10/990"_s;
    // 1.200,00 is 120000 cents, which is written without an exponent, so this row stands as the
    // contrast to the round totals around it.
    QTest::newRow("1.200,00") << u"1200"_s << u"10,00"_s << u"10/1190"_s;
    QTest::newRow("5.000,00") << u"5000"_s << u"10,00"_s << u"10/4990"_s;
    QTest::newRow("20.000,00") << u"20000"_s << u"10,00"_s << u"10/19990"_s;
    // Discounts in cents a double holds a hair below their figure (0,29 is
    // 28,999… hundredths): taken to the cent typed, never one less.
    QTest::newRow("1.000,00 menos 0,29") << u"1000"_s << u"0,29"_s << u"0.29/999.71"_s;
    // As a double, 4.35 times 100 comes out just below 435. Cutting it to whole cents would take
    // 4,34 off and leave 1195.66.
    QTest::newRow("1.200,00 menos 4,35") << u"1200"_s << u"4,35"_s << u"4.35/1195.65"_s;
    QTest::newRow("5.000,00 menos 1,15") << u"5000"_s << u"1,15"_s << u"1.15/4998.85"_s;
}

void TestNFe::descontoGlobalSobreTotalRedondo()
{
    QFETCH(QString, total);
    QFETCH(QString, discount);
    QFETCH(QString, after);
    // Both columns get the same value because invoice 2 has no freight, tax or other part, so its
    // total is its products alone. arg puts the value in both places marked %1.
    tests::exec(u"update nfsaidas set vlprod = %1, vlnota = %1 where numtranssaida = 2"_s.arg(total));
    TfrmGeradorArqNFe w;
    w.rgTipos->setItemIndex(2);
    w.AbreListagem();
    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 2));
    tests::dialogs().answerInput(discount);
    w.DescontoGlobal1Click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(u"select concat(VlDesconto, '/', vlnota) from nfsaidas where numtranssaida = 2"_s).toString(),
             after);
}

void TestNFe::transportadora()
{
    // The employee must exist before MotoristaEscolhido looks up number 7.
    seedDriver();
    TfrmGeradorArqNFe w;
    w.rgTipos->setItemIndex(2);
    w.AbreListagem();

    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 4)); // sent: shown, nothing to change
    tests::dialogs().answer(Button::Ok);
    w.AlterarDadosTransportadora1Click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Esta nota eletrônica já foi enviada. Não posso permitir alterações nela."_s});
    // For a sent invoice the panel still opens, so that its carrier can be read, but the fields
    // are disabled.
    QVERIFY(w.pnlTransportador->isVisibleTo(&w));
    QVERIFY(!w.edtTransportador->isEnabled());

    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 2));
    w.AlterarDadosTransportadora1Click();
    QVERIFY(w.edtTransportador->isEnabled());
    // The check figures do not fit this CPF. It is refused on leaving the field, and the record
    // behind the panel stays null instead of taking it.
    w.edtCPF->setText(u"111.222.333-44"_s);
    tests::dialogs().answer(Button::Ok);
    w.edtCPFExit();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"CPF informado inválido"_s});
    QVERIFY(w.qryNota->FieldByName(u"CPFTransportador"_s).IsNull());

    // The driver on every listed invoice not sent, both boxes of the plate cancelled.
    tests::dialogs().answer(Button::Yes);
    // A null string stands for a cancelled input box. The queue follows the order of the
    // questions: the confirmation first, then the plate and the vehicle's state.
    tests::dialogs().answerInput(QString());
    tests::dialogs().answerInput(QString());
    w.MotoristaEscolhido(7);
    QVERIFY(!w.pnlTransportador->isVisibleTo(&w));
    // With the plate cancelled, invoice 1 keeps ABC-1234 and the others stay without one. Invoice
    // 4 is left alone because it was sent, and invoice 5, of series 2, because the listing does
    // not show it.
    QCOMPARE(tests::scalar(uR"(select group_concat(numtranssaida, ':', coalesce(Transportador, ''), ':',
                                   coalesce(CPFTransportador, ''), ':', coalesce(PlacaVeiculo, '')
                                   order by numtranssaida separator ' / ') from nfsaidas)"_s).toString(),
             u"1:JOÃO MOTORISTA:123.456.789-09:ABC-1234 / 2:JOÃO MOTORISTA:123.456.789-09: / "
             u"3:JOÃO MOTORISTA:123.456.789-09: / 4::: / 5:::"_s);
}

// The driver repeated over every listed invoice goes only over the invoices
// as the listing shows them: one whose value another desk changed meanwhile
// is named and no invoice gets the driver; the open one keeps it on its
// panel, to be saved alone or given up.
void TestNFe::motoristaSoNasNotasComoListadas()
{
    seedDriver();
    TfrmGeradorArqNFe w;
    w.rgTipos->setItemIndex(2);
    w.AbreListagem();
    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 2));
    w.AlterarDadosTransportadora1Click();
    tests::SecondDesk desk;
    // Changes the value after the listing was read, so the form still shows 10,00 for invoice 1236
    // while the row holds 45,00.
    desk.act([] { tests::exec(u"update nfsaidas set vlnota = 45 where numtranssaida = 3"_s); });
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answerInput(u"xyz-9876"_s);
    tests::dialogs().answerInput(u"ce"_s);
    tests::dialogs().answer(Button::Ok);
    w.MotoristaEscolhido(7);
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"O valor da nota 1236 mudou em outra estação (10,00 na tela, 45,00 agora); nada foi gravado. "
             u"A lista já mostra as notas como estão agora."_s);
    // Not even invoice 1, which nobody changed, has the driver: the change is made on all the
    // invoices or on none.
    QCOMPARE(tests::scalar(uR"(select group_concat(numtranssaida, ':', coalesce(Transportador, ''), ':',
                                   coalesce(PlacaVeiculo, '') order by numtranssaida separator ' / ')
                               from nfsaidas)"_s).toString(),
             u"1:TRANSPORTES ÁGIL LTDA:ABC-1234 / 2:: / 3:: / 4:: / 5::"_s);
    QVERIFY(w.pnlTransportador->isVisibleTo(&w));
    QCOMPARE(w.edtTransportador->text(), u"JOÃO MOTORISTA"_s);
    // Reading 45 from the listing without opening it again shows that the refusal itself brought
    // it up to date.
    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 3));
    QCOMPARE(w.qryListagem->FieldByName(u"vlnota"_s).AsFloat(), 45.0);
}

void TestNFe::arquivoSoDasNotasDaLista_data()
{
    QTest::addColumn<bool>("listReadAgain");
    QTest::addColumn<bool>("cancelled"); // else given to another customer
    QTest::addColumn<QString>("told"); // empty: the file is written
    QTest::newRow("lista_lida_de_novo") << true << true << QString();
    QTest::newRow("lista_como_estava")
        << false << true << u"A nota 1235 foi cancelada em outra estação; o arquivo não foi gravado."_s;
    // The change of customer shows in the message with number and name on both sides, the old from
    // the screen and the new from the row.
    QTest::newRow("outro_cliente") << false << false
                                   << u"O cliente da nota 1235 mudou em outra estação (2 JOSÉ DA SILVA na tela, "
                                      u"1 CONFECÇÕES ÁGUA LTDA agora); nada foi gravado."_s;
}

// Invoices 1234 and 1235 on the work list; another desk cancels 1235. The
// list read again leaves it out, and so does the file: a cancelled invoice
// never reaches the issuer. A list still showing it refuses the file naming
// it, and then shows the invoices as they now are. So does a list showing
// 1235 for the customer another desk has since changed.
void TestNFe::arquivoSoDasNotasDaLista()
{
    QFETCH(bool, listReadAgain);
    QFETCH(bool, cancelled);
    QFETCH(QString, told);
    for (int n : {1, 2})
        addInvoice(n);
    TfrmGeradorArqNFe w;
    QCOMPARE(gridRows(w.grdNotas).size(), 2);
    tests::SecondDesk desk;
    // Acts as another desk after w has read its list. The QCOMPARE inside the lambda leaves only
    // the lambda on failure, so the test goes on but is marked as failed.
    desk.act([cancelled] {
        if (cancelled)
            QCOMPARE(invoicing::cancellation::cancel(2), invoicing::cancellation::Outcome::Cancelled);
        else
            tests::exec(u"update nfsaidas set codcli = 1 where numtranssaida = 2"_s);
    });
    if (listReadAgain) {
        // Reading the list again is what drops the cancelled invoice; the form keeps showing it
        // until then.
        w.AbreNotas();
        QCOMPARE(gridRows(w.grdNotas).size(), 1);
    }
    const QByteArray file = writtenFile(w);
    const QStringList texts = tests::dialogs().takeTexts();
    if (told.isEmpty()) {
        QVERIFY2(file.startsWith("NOTAFISCAL|1\r\nA|"), file.left(40).constData());
        QVERIFY(file.contains("|1234|"));
        QVERIFY(!file.contains("|1235|"));
        QCOMPARE(texts.last(), u"Arquivo C:\\NOTAFISCAL.txt gravado com sucesso."_s);
    } else {
        // writtenFile returns this mark when no file exists, so the refusal came without leaving
        // even a partial one.
        QCOMPARE(file, QByteArray("<ausente>"));
        QCOMPARE(texts.last(), told);
        // After refusing, the form has read its list again: a cancelled invoice is gone from it,
        // while one with a changed customer remains.
        QCOMPARE(gridRows(w.grdNotas).size(), cancelled ? 1 : 2);
    }
}

// The carrier panel as it is shown: the volumes and weights with three
// decimals, the vehicle's state captioned "UF:"; an invoice sent after the
// listing was read is refused by what its row says now; the drivers' list
// offers the employee register.
void TestNFe::painelDoTransportador()
{
    TfrmGeradorArqNFe w;
    w.rgTipos->setItemIndex(2);
    w.AbreListagem();
    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 1));
    w.AlterarDadosTransportadora1Click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    // 2, 10.5 and 11.25 are shown with a decimal comma and three places, the weights in the same
    // number of decimals the file's X26 record uses.
    QCOMPARE((QStringList{w.edtQtVolumes->text(), w.edtPesoLiq->text(), w.edtPesoBruto->text()}),
             (QStringList{u"2,000"_s, u"10,500"_s, u"11,250"_s}));
    QStringList captions;
    // The caption is found through its buddy, the field it belongs to, so the check ties the text
    // to edtUFVeiculo and not to any label that happens to read the same.
    for (QLabel *label : w.pnlTransportador->findChildren<QLabel *>())
        if (label->buddy() == w.edtUFVeiculo)
            captions << label->text();
    QCOMPARE(captions, QStringList{u"UF:"_s});
    // Gives up the edit begun on invoice 1. Opening the panel for another invoice saves what is
    // pending, and here nothing should be.
    w.qryNota->Cancel();

    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 2));
    // The protocol arrives after the listing was read, so the listing still takes the invoice for
    // unsent. The refusal comes from the row read on opening the panel, with a different text from
    // the one in transportadora.
    tests::exec(u"update nfsaidas set ProtocoloNFe = '135260000012345' where numtranssaida = 2"_s);
    tests::dialogs().answer(Button::Ok);
    w.AlterarDadosTransportadora1Click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Nota Fiscal Eletrônica transmitida. Não posso permitir alterações"_s});
    QVERIFY(w.pnlTransportador->isVisibleTo(&w));
    QVERIFY(!w.edtTransportador->isEnabled());

    TfrmMotorista drivers;
    QCOMPARE(drivers.DBGrid1->actions(), QList<QAction *>{drivers.CadFuncionario1});
    QCOMPARE(drivers.CadFuncionario1->objectName(), u"CadFuncionario1"_s);
    QCOMPARE(drivers.CadFuncionario1->text(), u"Cadastro de Funcionários"_s);
    QVERIFY(!drivers.CadFuncionario1->isEnabled()); // no main window, no right
}

// Carrier data typed for one invoice, and the panel then opened for another
// from the listing: the first is saved as "Fechar" saves it. A CPF that does
// not check keeps the panel on the first, with what was typed.
void TestNFe::transportadorDigitadoGuardadoAoAbrirOutraNota()
{
    TfrmGeradorArqNFe w;
    w.rgTipos->setItemIndex(2);
    w.AbreListagem();
    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 2));
    w.AlterarDadosTransportadora1Click();
    type(w.edtTransportador, u"TRANSPORTES ALFA"_s);
    type(w.edtPlaca, u"XYZ9876"_s);
    // Moving in the listing does not move the panel: it stays on invoice 2 until it is opened for
    // the next one, and that is when the typed data is saved.
    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 3));
    w.AlterarDadosTransportadora1Click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    const auto carrier = [](int n) {
        return tests::scalar(u"select concat_ws(':', coalesce(Transportador, ''), coalesce(PlacaVeiculo, '')) "
                             u"from nfsaidas where numtranssaida = ?"_s,
                             {n})
            .toString();
    };
    QCOMPARE(carrier(2), u"TRANSPORTES ALFA:XYZ9876"_s);
    QCOMPARE(w.qryNota->FieldByName(u"numtranssaida"_s).AsInteger(), 3);
    QVERIFY(w.edtTransportador->isEnabled());

    type(w.edtTransportador, u"TRANSPORTES BETA"_s);
    // Set on the record instead of typed in the field, so the check made on leaving the field does
    // not run and the one made on saving has to catch it.
    w.qryNota->FieldByName(u"CPFTransportador"_s).setValue(u"111.222.333-44"_s);
    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 2));
    tests::dialogs().answer(Button::Ok);
    w.AlterarDadosTransportadora1Click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"CPF informado inválido"_s});
    // The panel did not move to invoice 2, so the wrong CPF can be corrected and the carrier typed
    // for invoice 3 is not lost.
    QCOMPARE(w.qryNota->FieldByName(u"numtranssaida"_s).AsInteger(), 3);
    QCOMPARE(w.edtTransportador->text(), u"TRANSPORTES BETA"_s);
    QCOMPARE(carrier(2), u"TRANSPORTES ALFA:XYZ9876"_s);
}

// The carrier typed for an invoice another workstation changed meanwhile is
// refused at "Fechar", nothing written; the panel's "Cancelar" gives up what
// was typed and shows the invoice as it now is, which then takes the carrier
// typed again.
void TestNFe::transportadorRecusadoCanceladoMostraANotaComoEsta()
{
    TfrmGeradorArqNFe w;
    w.rgTipos->setItemIndex(2);
    w.AbreListagem();
    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 2));
    w.AlterarDadosTransportadora1Click();
    type(w.edtTransportador, u"TRANSPORTES ALFA"_s);
    {
        // Changes the same row over a connection of its own while the panel holds an edit of it.
        // finish returns an empty text when the other side ended without an error.
        tests::OtherWorkstation other([](platform::Connection &c, tests::OtherWorkstation &) {
            c.execute(u"update nfsaidas set PlacaVeiculo = 'OUT1111' where numtranssaida = 2"_s, {});
        });
        QCOMPARE(other.finish(), QString());
    }
    const auto carrier = [] {
        return tests::scalar(u"select concat_ws(':', coalesce(Transportador, ''), coalesce(PlacaVeiculo, '')) "
                             u"from nfsaidas where numtranssaida = 2"_s)
            .toString();
    };
    tests::dialogs().setLenient(true);
    w.btnFechar->click();
    QVERIFY(tests::dialogs().takeTexts().join(u' ').contains(u"O registro foi alterado por outro usuário"_s));
    // The plate is the other workstation's and the carrier is still empty: saving wrote nothing
    // rather than part of the edit.
    QCOMPARE(carrier(), u":OUT1111"_s);
    QVERIFY(w.pnlTransportador->isVisibleTo(&w));
    // The button is looked up by object name, because it is not reached as a member of the form
    // here.
    auto *cancel = w.findChild<QPushButton *>(u"btnCancelarTransportador"_s);
    QVERIFY2(cancel && cancel->isVisibleTo(&w), "o painel do transportador não oferece Cancelar");
    cancel->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    // Cancelling puts back the row as it is now, with the other workstation's plate, not the copy
    // read before. The next save therefore has current values to compare with and goes through.
    QCOMPARE(w.edtPlaca->text(), u"OUT1111"_s);
    QCOMPARE(w.edtTransportador->text(), QString());
    type(w.edtTransportador, u"TRANSPORTES BETA"_s);
    w.btnFechar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(carrier(), u"TRANSPORTES BETA:OUT1111"_s);
    QVERIFY(!w.pnlTransportador->isVisibleTo(&w));
}

void TestNFe::transportadorDoClienteCortadoPorCaracteres_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    const QString emoji = u"\U0001F48E"_s; // a gem: two UTF-16 units, one character
    const QString w = u"W"_s;
    // The name is 3 + 77 = 80 characters but 83 UTF-16 units. The address already fills the 50
    // places, so nothing of the number is kept.
    QTest::newRow("três emoji no nome") << emoji.repeated(3) + w.repeated(77) << w.repeated(50);
    // The gem is the 50th character of the name, in units 50 and 51. A cut at 50 units would split
    // it and leave half a character. In the address it is the 49th, so the comma that follows
    // still fits.
    QTest::newRow("emoji no limite") << w.repeated(49) + emoji + w.repeated(30) << w.repeated(48) + emoji;
}

// "Usar dados do Cliente" with the customer's name and address at their
// full width, emoji among them: the carrier keeps the 50 characters its
// columns hold, as the server counts them, never half of one.
void TestNFe::transportadorDoClienteCortadoPorCaracteres()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    tests::exec(u"update cadcliente set cliente = ?, endereco = ?, numero = '12345678' where codcli = 2"_s,
                {name, address});
    TfrmGeradorArqNFe w;
    w.rgTipos->setItemIndex(2);
    w.AbreListagem();
    QVERIFY(w.qryListagem->Locate(u"numtranssaida"_s, 2));
    w.AlterarDadosTransportadora1Click();
    w.UsardadosdoCliente1Click();
    w.btnFecharClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    // The server does the comparing with left and char_length, which count characters, so the
    // expected text does not rest on how this test counts them.
    QCOMPARE(tests::scalar(u"select concat_ws('|', n.Transportador = left(c.cliente, 50), "
                           u"char_length(n.Transportador), "
                           u"n.EnderecoTrasportador = left(concat(c.endereco, ', ', c.numero), 50)) "
                           u"from nfsaidas n join cadcliente c on c.codcli = n.codcli where n.numtranssaida = 2"_s)
                 .toString(),
             u"1|50|1"_s);
}

// The customer's name and complement reach the file as their first 60
// characters, as the server counts them: a letter outside the basic plane
// (two UTF-16 units, written "?" in Windows-1252) takes one place, never two.
void TestNFe::nomeEComplementoCortadosPorCaracteres()
{
    const QString emoji = u"\U0001F48E"_s;
    const QString w = u"W"_s;
    // Name and complement are longer than their 60 places, with 80 and 70 characters, so the cut
    // falls inside the plain letters.
    tests::exec(u"update cadcliente set cliente = ?, complemento = ? where codcli = 2"_s,
                {QVariant(emoji.repeated(3) + w.repeated(77)), QVariant(emoji.repeated(2) + w.repeated(68))});
    addInvoice(2);
    TfrmGeradorArqNFe w2;
    const QString file = QString::fromLatin1(writtenFile(w2));
    tests::dialogs().take();
    QString name, complement;
    // Split at the pipe, E holds the name at 1 and E05 the complement at 3. The prefix includes
    // the pipe, so E does not match E05.
    for (const QString &line : file.split(u"\r\n"_s)) {
        if (line.startsWith(u"E|"_s))
            name = line.section(u'|', 1, 1);
        else if (line.startsWith(u"E05|"_s))
            complement = line.section(u'|', 3, 3);
    }
    // Three marks and 57 letters make 60. Counting UTF-16 units, the three gems would use up six
    // places and leave only 54 letters.
    QCOMPARE(name, u"???"_s + w.repeated(57));
    QCOMPARE(complement, u"??"_s + w.repeated(58));
}

void TestNFe::programaEmissor()
{
    QStringList started;
    const auto realStarter = TfrmGeradorArqNFe::issuerStarter();
    // Replaces the starter shared by the forms with one that only records program and arguments
    // and reports success, so no process is launched.
    TfrmGeradorArqNFe::issuerStarter() = [&started](const QString &program, const QStringList &arguments) {
        started << program << arguments;
        return true;
    };
    // Runs on any way out of the test, including a failed QCOMPARE. Without it the shared starter
    // would keep a reference to the local list after that list is gone.
    const auto restore = qScopeGuard([&] {
        TfrmGeradorArqNFe::issuerStarter() = realStarter;
        qunsetenv("TARVELO_NFE_EMISSOR");
    });
    // An empty file is enough, since the form only needs to find the program at that path.
    const auto makeFile = [](const QString &path) {
        QFile exe(path);
        QVERIFY(exe.open(QIODevice::WriteOnly));
    };
    // A fresh install names no issuer: the one beside the program is started.
    tests::ProgramFolder folder;
    const QString beside = QDir(folder.path()).filePath(u"EmissorNFe2.exe"_s);
    TfrmGeradorArqNFe w;
    tests::dialogs().answer(Button::Ok);
    w.btnGerarNotaClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Não foi encontrado o programa específico."_s});
    QVERIFY(started.isEmpty());
    makeFile(beside);
    w.btnGerarNotaClick();
    // The list holds the path alone, so the issuer is started without arguments.
    QCOMPARE(started, QStringList{beside});

    // The workstation's setting names another path, which wins.
    started.clear();
    const QString program = m_root->filePath(u"EmissorNFe2.exe"_s);
    qputenv("TARVELO_NFE_EMISSOR", program.toUtf8());
    tests::dialogs().answer(Button::Ok);
    w.btnGerarNotaClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Não foi encontrado o programa específico."_s});
    // The program beside the application still exists at this point, yet it is not used: a path
    // named in the setting has no fallback when its file is missing.
    QVERIFY(started.isEmpty());
    makeFile(program);
    w.btnGerarNotaClick();
    QCOMPARE(started, QStringList{program});
}

void TestNFe::visualizadorDoArquivo()
{
    const QString path = m_root->filePath(u"nfe.txt"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("NOTAFISCAL|1\r\nA|1.10|NFe123\r\nB|23|000000001|VENDA|0|55|1|1234|2026-03-10\r\n"
               "C|X|\r\nC02|1\r\nC05|R|\r\nE|JOS\xC9 \x93" "DA SILVA\x94 \x80|ISENTO||\r\n"
               "H|1|\r\nI|1|\r\nM\r\nE|SEGUNDO|\r\n");
    file.close();
    TfrmAtualizacaoNFe w;
    // Two "Cliente:" titles, the name beside the second.
    QGridLayout *form = nullptr;
    // The layout is found by the widget it holds; indexOf returns -1 for a grid without
    // lblCliente.
    for (QGridLayout *grid : w.findChildren<QGridLayout *>()) {
        if (grid->indexOf(w.lblCliente) >= 0)
            form = grid;
    }
    QVERIFY(form);
    QList<int> customerRows;
    // itemAtPosition returns null for an empty cell and the cast gives null for anything but a
    // label, so both are tested before the text is read.
    for (int row = 0; row < form->rowCount(); ++row) {
        const QLayoutItem *item = form->itemAtPosition(row, 0);
        const auto *title = item ? qobject_cast<const QLabel *>(item->widget()) : nullptr;
        if (title && title->text() == u"Cliente:")
            customerRows << row;
    }
    int nameRow = -1, column = 0, rowSpan = 0, columnSpan = 0;
    form->getItemPosition(form->indexOf(w.lblCliente), &nameRow, &column, &rowSpan, &columnSpan);
    QCOMPARE(customerRows.size(), 2);
    QCOMPARE(nameRow, customerRows.last());
    w.openFile(path);
    QCOMPARE(w.lblArquivo->text(), u"Arquivo a ser processado: "_s + QDir::toNativeSeparators(path));
    QCOMPARE(w.Label2->text(), u"A|1.10|NFe123"_s);
    w.Edit1->setText(u"5"_s);
    w.Edit2->setText(u"3"_s);
    w.Button1Click();
    // The B line, third in the file, is 43 characters long and has 8 pipes, the figures shown in
    // these two labels.
    QCOMPARE(w.Label4->text(), u"43"_s);
    QCOMPARE(w.Label5->text(), u"8"_s);
    QCOMPARE(w.Label6->text(), u"1"_s);
    QCOMPARE(w.Label7->text(), u"11234"_s);
    // The issuer's file is in the Windows code page: its quotes and euro sign too.
    QCOMPARE(w.lblCliente->text(), u"JOSÉ “DA SILVA” €"_s);
    w.Button1Click(); // the next four lines: 8 to 11
    QCOMPARE(w.lblCliente->text(), u"SEGUNDO"_s);
    // Past the last line the name is cleared, so the previous customer is not left standing as if
    // just read.
    w.Button1Click(); // past the end: empty
    QCOMPARE(w.lblCliente->text(), QString());
}

// The class is declared in this source file and not in a header, so the generated moc code is
// included after it; without that the functions Q_OBJECT declares would have no definition.
TARVELO_TEST_MAIN(TestNFe)
#include "tst_nfe.moc"
