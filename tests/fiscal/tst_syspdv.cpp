#include "tests/support/widgets.h"

#include "core/fiscal/fixedrecord.h"
#include "fiscal/exports/cutsreport.h"
#include "fiscal/exports/tfrmsyspdv.h"
#include "platform/settings.h"

#include <QCheckBox>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ausente>");
}

} // namespace

class TestSysPDV : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        tests::TestCase::init();
        m_root = std::make_unique<QTemporaryDir>();
        qputenv("TARVELO_CAMINHOS_RAIZ_WINDOWS", m_root->path().toUtf8());
        tests::truncate({u"cadcliente"_s, u"cadprod"_s, u"cadsecao"_s, u"caddepartamento"_s, u"cadsubsecao"_s});
        tests::exec(uR"(
            insert into cadcliente (codcli, cliente, cpf, cnpj, endereco, numero, bairro, cidade, uf, cep, tel1, limcred)
            values (12, 'JOSÉ D''ÁVILA', '123.456.789-09', '', 'RUA SÃO JOÃO', '45', 'CENTRO', 'FORTALEZA', 'CE',
                    '60000-000', '(85) 3222-1111', 1500.5),
                   (13, 'LOJA ÁGUA LTDA', '', '12.345.678/0001-90', 'AV. BEIRA MAR', '1000', 'MEIRELES',
                    'FORTALEZA', 'CE', '60165-121', '', null),
                   (14, 'SEM DOCUMENTO', null, null, null, null, null, null, null, null, null, 0),
                   (15, 'BAR DO 🍺 ZÉ', '   .   .   -  ', '98.765.432/0001-10', 'RUA B', '2', 'CENTRO',
                    'FORTALEZA', 'CE', '60000-000', '', 0))"_s);
        tests::exec(uR"(
            insert into cadprod (codprod, descricao, ean13, codsecao, TributECF, PesoVariavel, punit, vlmenorpreco,
                                 estoqueminimo, estoqueideal, codfornec, dtultcusto, und, pcusto, EnviaBalanca,
                                 perlucro, dtcadastro, peso)
            values (1, 'BRINCO FOLHEADO A OURO COM PEDRA DE ZIRCÔNIA AZUL 6MM', '7891234567895', 5, 'T01', 'N',
                    25.5, 20, 2, 10, 3, '2026-03-02', 'UN', 12.34, 'N', 106.65, '2025-01-15', 0.005),
                   (2, 'CORRENTE', '   ', 120, 'F', 'S', 80, null, 0, 0, null, null, 'PC', 40, 'S', null, null, null))"_s);
        tests::exec(u"insert into caddepartamento (coddepto, departamento) values (1, '  FOLHEADOS '), (2, 'SERVIÇOS')"_s);
        tests::exec(uR"(insert into cadsecao (codsecao, secao, coddepto)
                        values (5, 'BRINCOS', 1), (120, 'SEÇÃO COM UM NOME MUITO COMPRIDO DEMAIS', 2))"_s);
        tests::exec(u"insert into cadsubsecao (CodSubSecao, CodSecao, CodDepto, SubSecao) values (3, 5, 1, 'ARGOLAS')"_s);
    }
    void cleanup()
    {
        qunsetenv("TARVELO_CAMINHOS_RAIZ_WINDOWS");
        m_root.reset();
        tests::TestCase::cleanup();
    }

    void numeros_data();
    void numeros();
    void arquivosGravados();
    void numeroQueNaoCabe();
    void arquivoQueNaoGrava();
    void nadaMarcado();
    void muitosTextosCortados();

private:
    QString file(const char *name) const { return platform::windowsPath(u"C:\\SYSPDV\\"_s + QLatin1String(name)); }
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestSysPDV::numeros_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("text");
    QTest::newRow("codigo") << 7.0 << "00" << "07";
    QTest::newRow("valor") << 12.5 << "0000000000.00" << "0000000012.50";
    QTest::newRow("arredonda") << 1.005 << "0000.00" << "0001.01";
    QTest::newRow("peso") << 0.005 << "00000.000" << "00000.005";
    QTest::newRow("negativo") << -12.5 << "0000000000.00" << "-000000012.50";
    QTest::newRow("cheio") << 99.0 << "00" << "99";
    QTest::newRow("nao cabe: inteiro") << 100.0 << "00" << "100";
    QTest::newRow("negativo nao cabe: inteiro") << -99.0 << "00" << "-99";
    QTest::newRow("bilhoes sem centavo a mais") << 5000000000.0 << "0000000000.00" << "5000000000.00";
    QTest::newRow("valor que nao cabe: inteiro") << 12345678901.5 << "0000000000.00" << "12345678901.50";
}

// A number as a field of a file lays it out: zero-filled to its picture, or
// written whole, and noted, when it needs more digits.
void TestSysPDV::numeros()
{
    QFETCH(double, value);
    QFETCH(QString, picture);
    QFETCH(QString, text);
    const fixedrecord::Record record{u"X.TXT"_s, {{u"valor"_s, fixedrecord::Kind::Number, int(picture.size()), picture,
                                                   [value](const QVariantMap &) { return QVariant(value); }}}};
    fixedrecord::Cuts noted;
    QCOMPARE(fixedrecord::format(record, {}, u"X.TXT, 1"_s, noted), text);
    QCOMPARE(noted.numbers, text.size() > picture.size() ? 1 : 0);
}

void TestSysPDV::arquivosGravados()
{
    TfrmSysPDV w;
    QVERIFY(!w.checkBox(6)->isChecked());
    w.checkBox(6)->setChecked(true);
    // A section code of three digits does not fit the products' two: moved out of the way here.
    tests::exec(u"update cadprod set codsecao = 12 where codprod = 2"_s);
    tests::dialogs().answer(Button::Ok);
    w.Button1Click();
    const auto told = tests::dialogs().take();
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0].title, u"Inforamção"_s);
    QCOMPARE(told[0].icon, platform::Icon::Information);
    QCOMPARE(told[0].text,
             u"Arquivos C:\\SYSPDV\\ gravado com sucesso.\n\n"
             u"SYSPCLI.TXT: 4 registro(s)\nSYSPAUX.TXT: 1 registro(s)\nSYSPGRP.TXT: 2 registro(s)\n"
             u"SYSPPRO.TXT: 2 registro(s)\nSYSPSEC.TXT: 2 registro(s)\nSYSPSBG.TXT: 1 registro(s)\n\n"
             u"Textos maiores que o campo:\n"
             u"SYSPGRP.TXT, codsecao 120: campo secao cortado em 30 posições (\"SEÇÃO COM UM NOME MUITO COMPRIDO DEMAIS\")\n"
             u"SYSPPRO.TXT, codprod 1: campo descricao cortado em 45 posições (\"BRINCO FOLHEADO A OURO COM PEDRA DE ZIRCÔNIA AZUL 6MM\")\n"
             u"SYSPPRO.TXT, codprod 1: campo descricao cortado em 20 posições (\"BRINCO FOLHEADO A OURO COM PEDRA DE ZIRCÔNIA AZUL 6MM\")"_s);
    for (int box : {6, 7, 12, 21, 26, 28})
        QVERIFY(!w.checkBox(box)->isChecked());
    QCOMPARE(w.gauge(2)->value(), 2);

    QCOMPARE(bytesOf(file("SYSPCLI.TXT")),
             QByteArray("000000000000012JOSE D AVILA                            12345678909   RUA SAO JOAO, 45                             CENTRO         FORTALEZA           CE600000008532221111  0000001500.500000000000.0000\r\n"
                        "000000000000013LOJA AGUA LTDA                          12345678000190AV. BEIRA MAR, 1000                          MEIRELES       FORTALEZA           CE60165121            0000000000.000000000000.0000\r\n"
                        "000000000000014SEM DOCUMENTO                                         ,                                                                                                     0000000000.000000000000.0000\r\n"
                        // A CPF of its mask alone gives way to the CNPJ; the
                        // emoji is one character the code page lacks.
                        "000000000000015BAR DO ? ZE                             98765432000110RUA B, 2                                     CENTRO         FORTALEZA           CE60000000            0000000000.000000000000.0000\r\n"));
    QCOMPARE(bytesOf(file("SYSPAUX.TXT")), QByteArray("000000000000017891234567895       \r\n"));
    QCOMPARE(bytesOf(file("SYSPGRP.TXT")), QByteArray("01005BRINCOS\r\n02120SE\xC7\xC3O COM UM NOME MUITO COMPRI\r\n"));
    QCOMPARE(bytesOf(file("SYSPSEC.TXT")),
             QByteArray("01FOLHEADOS                     \r\n02SERVI\xC7OS                      \r\n"));
    QCOMPARE(bytesOf(file("SYSPSBG.TXT")), QByteArray("01005003ARGOLAS\r\n"));
    const QByteArray products = bytesOf(file("SYSPPRO.TXT"));
    const QList<QByteArray> lines = products.split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0].size(), 417); // 416 and the CR
    QCOMPARE(lines[0],
             QByteArray("00000000000001BRINCO FOLHEADO A OURO COM PEDRA DE ZIRC\xD4NIA BRINCO FOLHEADO A OU05NT01N0000.0000.0000"
                        ".0000.000000000025.500000000020.00365NS0000000002.000000000010.0000030000000025.500000000020.0000000"
                        "00025.500000000020.00AP0000000000.00202603021UN N0000000012.34NNSONNN0106.650106.650106.65A15012025 "
                        "       020320260203202602032026N                    000000.00000000.000000000000000000.00000000.0000"
                        "000.00500000.005\r"));
    QCOMPARE(lines[1].mid(0, 14), QByteArray("00000000000002"));
    QCOMPARE(lines[1].mid(79, 7), QByteArray("12NF  S"));
    QCOMPARE(lines[1].mid(236, 8), QByteArray("18991230"));
}

// Section 120 takes three characters where the products have two: the number
// is written whole and moves the rest of its line on by one, the message says
// so, and the files after it are written as usual.
void TestSysPDV::numeroQueNaoCabe()
{
    TfrmSysPDV w;
    tests::dialogs().answer(Button::Ok);
    w.Button1Click();
    const QStringList told = tests::dialogs().takeTexts();
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].startsWith(u"Arquivos C:\\SYSPDV\\ gravado com sucesso."_s), qPrintable(told[0]));
    QVERIFY2(told[0].endsWith(u"\n\nNúmeros maiores que o campo, gravados inteiros (o resto da linha se desloca):\n"
                              u"SYSPPRO.TXT, codprod 2: campo codsecao gravado com 3 posições em vez de 2 (\"120\")"_s),
             qPrintable(told[0]));
    const QList<QByteArray> lines = bytesOf(file("SYSPPRO.TXT")).split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0].size(), 417);
    QCOMPARE(lines[1].size(), 418);
    QCOMPARE(lines[1].mid(79, 8), QByteArray("120NF  S"));
    for (int box : {7, 12, 21, 26, 28})
        QVERIFY(!w.checkBox(box)->isChecked());
    QCOMPARE(bytesOf(file("SYSPSEC.TXT")).count('\n'), 2);
    QCOMPARE(bytesOf(file("SYSPSBG.TXT")), QByteArray("01005003ARGOLAS\r\n"));
}

// A file that cannot be written is told and keeps its box for the next press;
// the files before and after it are written all the same.
void TestSysPDV::arquivoQueNaoGrava()
{
    // A folder where the products' file should go: nothing can take its name.
    QVERIFY(QDir().mkpath(file("SYSPPRO.TXT")));
    TfrmSysPDV w;
    tests::dialogs().answer(Button::Ok);
    w.Button1Click();
    const auto told = tests::dialogs().take();
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0].title, u"Atenção"_s);
    QCOMPARE(told[0].text.section(u"\n\n"_s, 0, 1),
             u"Nem todos os arquivos foram gravados em C:\\SYSPDV\\.\n\n"
             u"Gravados:\nSYSPAUX.TXT: 1 registro(s)\nSYSPGRP.TXT: 2 registro(s)\n"
             u"SYSPSEC.TXT: 2 registro(s)\nSYSPSBG.TXT: 1 registro(s)"_s);
    QVERIFY2(told[0].text.section(u"\n\n"_s, 2, 2).startsWith(u"Não gravados:\nSYSPPRO.TXT: "_s),
             qPrintable(told[0].text));
    QVERIFY(w.checkBox(21)->isChecked());
    for (int box : {7, 12, 26, 28})
        QVERIFY(!w.checkBox(box)->isChecked());
    QCOMPARE(bytesOf(file("SYSPSBG.TXT")), QByteArray("01005003ARGOLAS\r\n"));
}

void TestSysPDV::nadaMarcado()
{
    TfrmSysPDV w;
    for (QCheckBox *box : std::as_const(w.checkBoxes))
        box->setChecked(false);
    tests::truncate({u"cadsubsecao"_s});
    w.checkBox(28)->setChecked(true);
    tests::dialogs().answer(Button::Ok);
    w.Button1Click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Arquivos C:\\SYSPDV\\ gravado com sucesso.\n\nSYSPSBG.TXT: 0 registro(s)"_s});
    QCOMPARE(bytesOf(file("SYSPSBG.TXT")), QByteArray());
    tests::dialogs().answer(Button::Ok);
    w.Button1Click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Arquivos C:\\SYSPDV\\ gravado com sucesso."_s});
}

// A catalogue whose every name is longer than the short description: the
// message names the first twenty and counts the rest.
void TestSysPDV::muitosTextosCortados()
{
    fixedrecord::Cuts cuts;
    for (int i = 1; i <= 25; ++i)
        cuts.add({u"SYSPPRO.TXT, codprod %1"_s.arg(i), u"descricao"_s, u"NOME LONGO"_s, 20});
    QCOMPARE(cuts.noted.size(), 20);
    const QStringList lines = exportfiles::cutsReport(cuts).split(u'\n');
    QCOMPARE(lines.size(), 2 + 1 + 20 + 1);
    QCOMPARE(lines[3], u"SYSPPRO.TXT, codprod 1: campo descricao cortado em 20 posições (\"NOME LONGO\")"_s);
    QCOMPARE(lines.last(), u"... e mais 5 texto(s) cortado(s)."_s);
}

TARVELO_TEST_MAIN(TestSysPDV)
#include "tst_syspdv.moc"
