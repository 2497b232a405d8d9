#include "tests/services/serviceorderfixture.h"

#include "platform/settings.h"
#include "services/serviceorders/serviceorderlabels.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QTemporaryDir>

using platform::Button;
using namespace serviceorderfixture;
using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ausente>");
}

// The bytes as a person reads them when they differ: control bytes by name.
QString shown(const QByteArray &bytes)
{
    QString s;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n')
            s += u"<LF>\n"_s;
        else if (c < 0x20 || c >= 0x7f)
            s += u"<%1>"_s.arg(c, 2, 16, QChar(u'0'));
        else
            s += QChar(c);
    }
    return s;
}

} // namespace

class TestEtiquetasServico : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        tests::TestCase::init();
        seed();
        // A piece whose name holds what each printer language would take as a command.
        tests::exec(uR"(
            insert into cadprod (codprod, Referencia, descricao, und, revenda, qtestoque, vendaemouro,
                                 punit, indbanho, indmaodeobra, excluido, foradelinha, materiaprima)
            values (6, 'SE0006', concat('ANÉL "X" \\ ^XZ~JA_', char(2), 'L', char(13), char(10), 'FIM'),
                    'GR', 'N', 0, 'S', 0, 0.01, 0.005, 'N', 'N', 'N'))"_s);
        m_dir = std::make_unique<QTemporaryDir>();
        m_output = m_dir->filePath(u"etiquetas.prn"_s);
        qputenv("TARVELO_CAMINHOS_RAIZ_WINDOWS", m_dir->path().toUtf8());
        qputenv("TARVELO_ETIQUETAS_LPT1", ("arquivo:" + m_output).toUtf8());
    }
    void cleanup()
    {
        platform::setProgramFolder(QString());
        qunsetenv("TARVELO_ETIQUETAS_LPT1");
        qunsetenv("TARVELO_CAMINHOS_RAIZ_WINDOWS");
        m_dir.reset();
        clear();
        tests::TestCase::cleanup();
    }

    void umaEtiquetaPorLinhaEmCadaLinguagem_data();
    void umaEtiquetaPorLinhaEmCadaLinguagem();
    void recusas();
    void linhaDaPecaNaLarguraDaEtiqueta();
    void portasDoArquivo_data();
    void portasDoArquivo();

private:
    // Three lines: one with two finishes and a note, one without finish, the
    // piece with the dangerous name.
    void orderOfThreeLines(TfrmServicosNQ &w)
    {
        newOrder(w, u"10"_s);
        typeLine(w, u"SE0001"_s, u"1,5"_s);
        w.CKouro->setChecked(true);
        w.CKrose->setChecked(true);
        type(w.edtObs, u"fecho, laço"_s);
        w.sbInserirClick();
        insertLine(w, u"SE0002"_s, u"0,200"_s, {}, {}, u"OUTROS"_s);
        insertLine(w, u"SE0006"_s, u"0,05"_s);
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    }
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_output;
};

void TestEtiquetasServico::umaEtiquetaPorLinhaEmCadaLinguagem_data()
{
    QTest::addColumn<int>("modelo");
    QTest::addColumn<QByteArray>("ini"); // tarvelo.ini beside the program
    QTest::addColumn<QString>("golden");
    QTest::newRow("PPLA") << 1 << QByteArray() << u"etiquetas.ppla"_s;
    QTest::newRow("PPLB") << 2 << QByteArray() << u"etiquetas.pplb"_s;
    QTest::newRow("ZPL II") << 3 << QByteArray() << u"etiquetas.zpl"_s;
    // A 300-dpi printer of 3,00-inch labels, as the settings say.
    const QByteArray other = "[etiquetas]\ndpi=300\naltura=300\n";
    QTest::newRow("PPLA a 300 dpi") << 1 << other << u"etiquetas.ppla"_s;
    QTest::newRow("PPLB a 300 dpi") << 2 << other << u"etiquetas-300dpi.pplb"_s;
    QTest::newRow("ZPL II a 300 dpi") << 3 << other << u"etiquetas-300dpi.zpl"_s;
}

// The label as laid out (hundredths of an inch, rows up from the bottom edge,
// as PPLA takes them) prints the same way up and size in every language:
// PPLB and ZPL II count dots (203 an inch unless the settings say otherwise)
// down from the top edge of the label (2,50 in unless they say otherwise).
// The customer's line at 230 is 0,20 in from the top, 41 dots: PPLB places a
// text by its top (41 less its 32 dots of height, 9), ZPL II by its foot
// (^FT 41); the barcode's foot at 10 is 487 dots down, its 0,70 in of bars
// 142 dots high; the left at 20 and 100 is 41 and 203. At 300 dpi on a
// 3,00-inch label the lines are 0,70, 1,30 and 1,90 in from the top (210, 390
// and 570 dots), the barcode's foot 2,90 in (870), its bars 210 dots high and
// 660 from the top, the lefts 60 and 300. There PPLB's font 2 is 28 dots high
// (56 doubled: tops 154, 334, 514) and ZPL II's font B is asked for at 300/203
// of its 11 by 7 dots (doubled in height: 33 by 10).
void TestEtiquetasServico::umaEtiquetaPorLinhaEmCadaLinguagem()
{
    QFETCH(int, modelo);
    QFETCH(QByteArray, ini);
    QFETCH(QString, golden);
    if (!ini.isEmpty()) {
        QFile settings(m_dir->filePath(u"tarvelo.ini"_s));
        QVERIFY(settings.open(QIODevice::WriteOnly) && settings.write(ini) == ini.size());
        settings.close();
        platform::setProgramFolder(m_dir->path());
    }
    TfrmServicosNQ w;
    orderOfThreeLines(w);
    w.AdvGlowButton2->click();
    QVERIFY(w.Panel3->isVisibleTo(&w));
    QCOMPARE(w.cbModelo->currentText(), u"etqPpla"_s);
    QCOMPARE(w.cbPorta->currentText(), u"LPT1"_s);
    QVERIFY(w.ckMemoria->isChecked() && !w.ckMemoria->isVisibleTo(&w));
    w.cbModelo->setCurrentIndex(modelo);
    type(w.eCopias, u"2"_s);
    w.AdvGlowButton1->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    const QByteArray expected = readAll(qEnvironmentVariable("TARVELO_SOURCE_DIR") + u"/tests/services/goldens/"_s + golden);
    const QByteArray printed = readAll(m_output);
    if (printed != expected)
        QCOMPARE(shown(printed), shown(expected));
}

void TestEtiquetasServico::recusas()
{
    TfrmServicosNQ w;
    // No line on the grid: nothing to label.
    w.AdvGlowButton1->click();
    orderOfThreeLines(w);
    const struct
    {
        int model;
        QString copies;
        QString port;
        QString told;
    } cases[] = {
        {0, u"1"_s, u"LPT1"_s, u"Escolha o modelo da impressora de etiquetas."_s},
        // The keys keep letters out; a fraction of a copy is refused as typed.
        {1, u"2,5"_s, u"LPT1"_s, u"'2,5' não é um valor válido: informe um valor sem casas decimais."_s},
        {1, u"0"_s, u"LPT1"_s, u"O número de cópias deve ser de 1 a 9999."_s},
        // A port the settings do not name is never opened as it is written.
        {1, u"1"_s, u"COM1"_s,
         u"A porta COM1 não está configurada para etiquetas. Informe a fila de impressão ou o arquivo dela "
         u"em tarvelo.ini, seção [etiquetas], chave COM1."_s},
    };
    for (const auto &c : cases) {
        w.cbModelo->setCurrentIndex(c.model);
        type(w.eCopias, c.copies);
        w.cbPorta->setCurrentText(c.port);
        tests::dialogs().answer(Button::Ok);
        w.AdvGlowButton1->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{c.told});
    }
    // The printer's geometry in the settings: a word, or a resolution no printer has.
    const struct
    {
        const char *dpi;
        QString told;
    } geometries[] = {
        {"trezentos", u"O valor 'trezentos' da chave etiquetas/dpi em tarvelo.ini não é um número inteiro."_s},
        {"1200", u"A resolução (etiquetas/dpi, de 100 a 600) ou a altura da etiqueta (etiquetas/altura, de 1 a 9999 "
                 u"centésimos de polegada) em tarvelo.ini está fora dos limites."_s},
    };
    w.cbModelo->setCurrentIndex(2);
    type(w.eCopias, u"1"_s);
    w.cbPorta->setCurrentText(u"LPT1"_s);
    for (const auto &g : geometries) {
        qputenv("TARVELO_ETIQUETAS_DPI", g.dpi);
        tests::dialogs().answer(Button::Ok);
        w.AdvGlowButton1->click();
        qunsetenv("TARVELO_ETIQUETAS_DPI");
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{g.told});
    }
    QVERIFY(!QFile::exists(m_output));
}

void TestEtiquetasServico::portasDoArquivo_data()
{
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QStringList>("ports");
    const QStringList standard{u"LPT1"_s, u"LPT2"_s, u"LPT3"_s, u"COM1"_s, u"COM2"_s,
                               u"COM3"_s, u"COM4"_s, u"COM5"_s, u"USB"_s};
    QTest::newRow("sem arquivo") << QStringList() << standard;
    QTest::newRow("porta curta") << QStringList{u"servidor"_s, u"LPT1"_s} << standard;
    QTest::newRow("impressora compartilhada")
        << QStringList{u"servidor"_s, u"\\\\BALCAO\\ZEBRA"_s} << QStringList{u"\\\\BALCAO\\ZEBRA"_s};
    QTest::newRow("duas compartilhadas")
        << QStringList{u"servidor"_s, u"\\\\BALCAO\\ZEBRA"_s, u" \\\\OFICINA\\ARGOX"_s}
        << QStringList{u"\\\\BALCAO\\ZEBRA"_s, u" \\\\OFICINA\\ARGOX"_s};
    QTest::newRow("só a terceira") << QStringList{u"servidor"_s, u"LPT2"_s, u"\\\\OFICINA\\ARGOX"_s}
                                   << standard + QStringList{u"\\\\OFICINA\\ARGOX"_s};
}

void TestEtiquetasServico::portasDoArquivo()
{
    QFETCH(QStringList, file);
    QFETCH(QStringList, ports);
    const serviceorders::LabelPorts read = serviceorders::labelPorts(file);
    QCOMPARE(read.ports, ports);
    QCOMPARE(read.selected, 0);
}

// A description, a service and a note of their columns' full width keep to
// the width the customer's line takes on the label: the description gives
// way first, the service and the start of the note still printed.
void TestEtiquetasServico::linhaDaPecaNaLarguraDaEtiqueta()
{
    const serviceorders::LabelLine line{.coditem = 7,
                                        .description = u"ANEL SOLITÁRIO OURO 18K COM ZIRCÔNIA CRAVAÇÃO GARRA"_s,
                                        .serviceType = u"POLIMENTO"_s,
                                        .observation = u"CLIENTE PEDE CUIDADO COM A PEDRA CENTRAL SOLTA"_s};
    const platform::label::Label label = serviceorders::serviceOrderLabel(1, 2, QDate(2026, 3, 16), line, 1);
    QCOMPARE(label.texts.at(0).text.size(), 45);
    QCOMPARE(label.texts.at(1).text, u"ANEL SOLITARIO OURO 18K  | POLIMENTO | CLIENT"_s);
}

TARVELO_TEST_MAIN(TestEtiquetasServico)
#include "tst_etiquetasservico.moc"
