#include "platform/numbers/format.h"
#include "platform/print/printdata.h"
#include "platform/radiogroup.h"
#include "reports/receivables/reportparts.h"
#include "reports/receivables/tfrmanalisecontasrecebervendedor.h"
#include "reports/receivables/tfrmespeciepagamento.h"
#include "reports/receivables/tfrmrelacaocartaocredito.h"
#include "tests/reports/receivablefixture.h"
#include "tests/support/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <tuple>

using namespace platform;
using namespace receivablefixture;

namespace {

struct Title
{
    int codcli = 10;
    int vendedor = 3;
    int moeda = 3;
    QString moedaorig;
    QString forma;
    QString parcela = QStringLiteral("1");
    double vlliq = 0;
    QDate faturamento;
    QDate vencimento;
    QDate quitacao{};
    int numped = 0;
};

void add(const Title &t)
{
    title({{QStringLiteral("codcli"), t.codcli}, {QStringLiteral("CodVendedor"), t.vendedor},
           {QStringLiteral("moeda"), t.moeda}, {QStringLiteral("moedaorig"), t.moedaorig},
           {QStringLiteral("FormaPag"), t.forma}, {QStringLiteral("parcela"), t.parcela},
           {QStringLiteral("vlliq"), t.vlliq}, {QStringLiteral("dtfaturamento"), t.faturamento},
           {QStringLiteral("dtvencimento"), t.vencimento},
           {QStringLiteral("dtquitacao"), t.quitacao.isValid() ? QVariant(t.quitacao) : QVariant()},
           {QStringLiteral("numped"), t.numped}, {QStringLiteral("comanda"), 7},
           {QStringLiteral("numbanco"), QStringLiteral("001")}, {QStringLiteral("numcheque"), QStringLiteral("123")},
           {QStringLiteral("NossoNumero"), QStringLiteral("NN%1").arg(t.numped)}});
}

// 201 JOAO by ANINHA, a duplicata due 10/03, open; 202 MARIA by BETO, a
// cheque due 12/03, settled; 203 PEDRO by ANINHA, the pending row of a
// billed order; 204 JOAO by ANINHA, of a species no longer registered; 205
// JOAO by BETO, billed 05/03 and due in April.
void seedTitles()
{
    add({.moeda = 3, .moedaorig = QStringLiteral("3"), .forma = QStringLiteral("P"), .vlliq = 100,
         .faturamento = day(1), .vencimento = day(10), .numped = 201});
    add({.codcli = 11, .vendedor = 4, .moeda = 2, .moedaorig = QStringLiteral("2"), .forma = QStringLiteral("P"),
         .vlliq = 200, .faturamento = day(20, 2), .vencimento = day(12), .quitacao = day(12), .numped = 202});
    add({.codcli = 12, .moeda = 1, .moedaorig = QStringLiteral("1"), .forma = QStringLiteral("A"),
         .parcela = QStringLiteral("0"), .vlliq = 999, .faturamento = day(5), .vencimento = day(5), .numped = 203});
    add({.moeda = 99, .moedaorig = QStringLiteral("99"), .forma = QStringLiteral("P"), .vlliq = 50,
         .faturamento = day(1), .vencimento = day(14), .numped = 204});
    add({.vendedor = 4, .moeda = 1, .moedaorig = QStringLiteral("1"), .forma = QStringLiteral("A"), .vlliq = 70,
         .faturamento = day(5), .vencimento = day(20, 4), .numped = 205});
}

// Card titles: JOAO 10,01 on VISA at 2,5 %, MARIA 100,00 on VISA at 3 %,
// PEDRO 50,00 on MASTER at 4 % settled; a title once a card's, now a
// duplicata.
void cardTitles()
{
    const auto card = [](int codcli, int moeda, double value, double fee, int billed, const char *doc,
                         const char *authorisation, QDate settled = {}) {
        title({{QStringLiteral("codcli"), codcli}, {QStringLiteral("moeda"), moeda},
               {QStringLiteral("vlliq"), value}, {QStringLiteral("txadministrativa"), fee},
               {QStringLiteral("dtfaturamento"), day(billed)}, {QStringLiteral("dtvencimento"), day(billed, 4)},
               {QStringLiteral("dtquitacao"), settled.isValid() ? QVariant(settled) : QVariant()},
               {QStringLiteral("numerodocumento"), QString::fromLatin1(doc)},
               {QStringLiteral("autorizacao"), QString::fromLatin1(authorisation)}});
    };
    card(10, 5, 10.01, 2.5, 10, "D1", "A1");
    card(11, 5, 100, 3, 11, "D2", "A2");
    card(12, 6, 50, 4, 12, "D3", "A3", day(14));
    card(10, 3, 80, 2.5, 13, "D4", "A4");
}

// Order | due date | value | salesperson | customer.
QStringList bySalesperson(const TfrmAnaliseContasReceberVendedor &w)
{
    QStringList rows;
    for (const QString &row : gridRows(w.DBGrid1)) {
        const QStringList c = row.split(u'|');
        rows << QStringList{c[4], c[0], c[3], c[6], c[9]}.join(u'|');
    }
    return rows;
}

} // namespace

class tst_ReceberPorVendedor : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void salespersonStatesAndDates_data();
    void salespersonStatesAndDates();
    void salespersonOrder();
    void salespersonFilter();
    void salespersonPrintout();
    void salespersonPagesSplitTitles();
    void salespersonBillingPeriodDueAnywhere_data();
    void salespersonBillingPeriodDueAnywhere();
    void speciesByPaymentForm();
    void speciesPrintout();
    void cardsNetOfTheFee();
    void cardsSearchByDocument();
    void longListsAndTheirTotals();
    void undatedTitlesOverPages();
};

void tst_ReceberPorVendedor::init()
{
    TestCase::init();
    registers();
    CurrentLogin = QStringLiteral("MARIA");
}

void tst_ReceberPorVendedor::salespersonStatesAndDates_data()
{
    QTest::addColumn<int>("dateColumn");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("total");
    const QString r201 = QStringLiteral("201|10/03/2026|100,00|ANINHA|JOAO");
    const QString r202 = QStringLiteral("202|12/03/2026|200,00|BETO|MARIA");
    const QString r205 = QStringLiteral("205|20/04/2026|70,00|BETO|JOAO");
    QTest::newRow("vencimento_abertos") << 0 << 0 << "Vencimento:" << QStringList{r201} << "100,00";
    QTest::newRow("vencimento_quitados") << 0 << 1 << "Vencimento:" << QStringList{r202} << "200,00";
    QTest::newRow("vencimento_todos") << 0 << 2 << "Vencimento:" << QStringList{r201, r202} << "300,00";
    QTest::newRow("faturamento_todos") << 1 << 2 << "Faturamento:" << QStringList{r201, r205} << "170,00";
}

void tst_ReceberPorVendedor::salespersonStatesAndDates()
{
    QFETCH(int, dateColumn);
    QFETCH(int, state);
    QFETCH(QString, caption);
    QFETCH(QStringList, expected);
    QFETCH(QString, total);
    seedTitles();
    TfrmAnaliseContasReceberVendedor w;
    QCOMPARE(w.D1->typed(), QStringLiteral("01/03/2026"));
    w.RadioGroup2->button(dateColumn)->click();
    w.RadioGroup1->button(state)->click();
    // Never the pending installment 0; the title of an unregistered species
    // is neither listed nor counted.
    QCOMPARE(bySalesperson(w), expected);
    QCOMPARE(w.lblData->text(), caption);
    QCOMPARE(w.lblQtde->text(), QStringLiteral("%1").arg(expected.size(), 2, 10, QLatin1Char('0')));
    QCOMPARE(w.lblTotal->text(), total);
}

// Titles due on one day go by the salesperson's registered name, not the
// nickname shown nor the key; the days by due date also when the period is
// of billing.
void tst_ReceberPorVendedor::salespersonOrder()
{
    tests::exec(QStringLiteral("insert into cadfunc (codfunc, nome, apelido) values (5, 'CARLA', 'AAA')"));
    add({.vendedor = 5, .vlliq = 1, .faturamento = day(2), .vencimento = day(15), .numped = 301});
    add({.vendedor = 4, .vlliq = 2, .faturamento = day(1), .vencimento = day(15), .numped = 302});
    add({.vendedor = 3, .vlliq = 3, .faturamento = day(3), .vencimento = day(15), .numped = 303});
    add({.vendedor = 5, .vlliq = 4, .faturamento = day(1), .vencimento = day(11), .numped = 304});
    TfrmAnaliseContasReceberVendedor w;
    for (const int byBilling : {0, 1}) {
        w.RadioGroup2->button(byBilling)->click();
        QCOMPARE(bySalesperson(w), (QStringList{QStringLiteral("304|11/03/2026|4,00|AAA|JOAO"),
                                                 QStringLiteral("303|15/03/2026|3,00|ANINHA|JOAO"),
                                                 QStringLiteral("302|15/03/2026|2,00|BETO|JOAO"),
                                                 QStringLiteral("301|15/03/2026|1,00|AAA|JOAO")}));
    }
}

void tst_ReceberPorVendedor::salespersonFilter()
{
    seedTitles();
    TfrmAnaliseContasReceberVendedor w;
    w.RadioGroup1->button(2)->click();
    // No name picked: the first of the list, ANINHA.
    w.CheckBox1->click();
    QCOMPARE(w.lblVendedor->text(), QStringLiteral("ANINHA"));
    QCOMPARE(bySalesperson(w), QStringList{QStringLiteral("201|10/03/2026|100,00|ANINHA|JOAO")});
    QVERIFY(chooseItem(w.DBLookupComboBox1, QStringLiteral("BETO")));
    QCOMPARE(w.lblVendedor->text(), QStringLiteral("BETO"));
    QCOMPARE(bySalesperson(w), QStringList{QStringLiteral("202|12/03/2026|200,00|BETO|MARIA")});
    QCOMPARE(w.lblTotal->text(), QStringLiteral("200,00"));
}

void tst_ReceberPorVendedor::salespersonPrintout()
{
    seedTitles();
    TfrmAnaliseContasReceberVendedor w;
    w.RadioGroup1->button(2)->click();
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  1..96            8  Relacao de Contas a Receber por Vendedor\n"
        u"02  31..65          32  Vencimento: 01/03/2026 a 16/03/2026\n"
        u"02  88+6..96       128  Pagina: 1 de 1\n"
        u"03  41..55          32  Vendedor: TODOS\n"
        u"03  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"04  42..54          33  Filtro: Todos\n"
        u"04  85+6..96       128  Impresso por: MARIA\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..15+4         64  Vencimento: 10/03/2026\n"
        u"06  20..25+3        64  Quitacao:\n"
        u"06  40..55+1        64  Faturamento: 01/03/2026\n"
        u"06  65..75+2        64  Valor...: 100,00\n"
        u"06  80..91+6        64  F.Pgto.: DUPLICATA\n"
        u"07  1..9+1          64  Cliente: JOAO\n"
        u"07  40..50+2        64  Pedido.....: 201\n"
        u"07  65..75+2        64  Vendedor: ANINHA\n"
        u"08  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"09  1..15+4         64  Vencimento: 12/03/2026\n"
        u"09  20..33          64  Quitacao: 12/03/2026\n"
        u"09  40..55+1        64  Faturamento: 20/02/2026\n"
        u"09  65..75+2        64  Valor...: 200,00\n"
        u"09  80..89+5        64  F.Pgto.: CHEQUE\n"
        u"10  1..9+8          64  Cliente: MARIA\n"
        u"10  40..50+2        64  Pedido.....: 202\n"
        u"10  65..73+8        64  Vendedor: BETO\n"
        u"11  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"12  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"13  1..9+8          65  Quantidade: 02\n"
        u"13  65..75+2        65  Total...: 300,00\n"));
}

void tst_ReceberPorVendedor::salespersonPagesSplitTitles()
{
    for (int i = 1; i <= 40; ++i)
        add({.moeda = 3, .vlliq = double(i), .faturamento = day(1), .vencimento = day(10), .numped = i});
    TfrmAnaliseContasReceberVendedor w;
    const QStringList lines = tests::previewedPaper([&] { w.btnImprimir->click(); }).split(u'\n');
    // Title 20 starts on 63 and ends on page 2; the rule of title 38 falls
    // on 64, so title 39 starts page 3 on line 7.
    const auto bodyOf = [&](int page) {
        QStringList body;
        qsizetype at = lines.indexOf(QStringLiteral("== página %1 de 3 ==").arg(page));
        while (++at < lines.size() && !lines.at(at).startsWith(QStringLiteral("==")))
            if (lines.at(at).left(2).toInt() >= 6 && lines.at(at).left(2).toInt() <= 8)
                body << lines.at(at).left(2) + lines.at(at).mid(24);
        return body;
    };
    QCOMPARE(lines.filter(QStringLiteral("63  1..")).first().mid(24), QStringLiteral("Vencimento: 10/03/2026"));
    QCOMPARE(bodyOf(2).mid(0, 4), (QStringList{QStringLiteral("06Cliente: JOAO"),
                                                QStringLiteral("06Pedido.....: 20"),
                                                QStringLiteral("06Vendedor: ANINHA"),
                                                QStringLiteral("07") + QString(95, u'-')}));
    QCOMPARE(bodyOf(3).first(), QStringLiteral("07Vencimento: 10/03/2026"));
    QVERIFY(lines.contains(QStringLiteral("64  1..95           32  ") + QString(95, u'-')));
}

// A period of billing lists the titles billed in it whatever their due
// dates: before the period, long after it, at either end of what the search
// finds once a state or a salesperson narrows it. A title without a due date
// is listed before the dated ones, as the order by due date puts it, and the
// list holds what the footer counts.
void tst_ReceberPorVendedor::salespersonBillingPeriodDueAnywhere_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("ofBeto");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("total");
    const QString r401 = QStringLiteral("401|10/01/2026|1,00|ANINHA|JOAO");
    const QString r402 = QStringLiteral("402|15/03/2026|2,00|BETO|MARIA");
    const QString r403 = QStringLiteral("403|20/06/2027|4,00|ANINHA|JOAO");
    const QString r404 = QStringLiteral("404|01/02/2026|8,00|BETO|JOAO");
    const QString r405 = QStringLiteral("405|31/12/2026|16,00|BETO|PEDRO");
    const QString r406 = QStringLiteral("406||32,00|ANINHA|JOAO");
    QTest::newRow("todos") << 2 << false << QStringList{r406, r401, r404, r402, r405, r403} << "06" << "63,00";
    QTest::newRow("abertos") << 0 << false << QStringList{r406, r402, r403} << "03" << "38,00";
    QTest::newRow("quitados") << 1 << false << QStringList{r401, r404, r405} << "03" << "25,00";
    QTest::newRow("beto") << 2 << true << QStringList{r404, r402, r405} << "03" << "26,00";
    QTest::newRow("beto_abertos") << 0 << true << QStringList{r402} << "01" << "2,00";
    QTest::newRow("beto_quitados") << 1 << true << QStringList{r404, r405} << "02" << "24,00";
}

void tst_ReceberPorVendedor::salespersonBillingPeriodDueAnywhere()
{
    QFETCH(int, state);
    QFETCH(bool, ofBeto);
    QFETCH(QStringList, expected);
    QFETCH(QString, count);
    QFETCH(QString, total);
    // Billed in March: 401 to 405, and 406 without a due date. Billed
    // outside March, due inside it and beyond: 407 and 408. 409 of a
    // customer no longer registered, due before every other; 410 of a
    // salesperson and 411 of a species no longer registered.
    add({.vlliq = 1, .faturamento = day(2), .vencimento = QDate(2026, 1, 10), .quitacao = day(2), .numped = 401});
    add({.codcli = 11, .vendedor = 4, .vlliq = 2, .faturamento = day(31), .vencimento = day(15), .numped = 402});
    add({.vlliq = 4, .faturamento = day(1), .vencimento = QDate(2027, 6, 20), .numped = 403});
    add({.vendedor = 4, .vlliq = 8, .faturamento = day(16), .vencimento = day(1, 2), .quitacao = day(16),
         .numped = 404});
    add({.codcli = 12, .vendedor = 4, .vlliq = 16, .faturamento = day(16), .vencimento = QDate(2026, 12, 31),
         .quitacao = day(16), .numped = 405});
    add({.vlliq = 32, .faturamento = day(10), .numped = 406});
    add({.vendedor = 4, .vlliq = 64, .faturamento = day(28, 2), .vencimento = day(20), .numped = 407});
    add({.vendedor = 4, .vlliq = 128, .faturamento = QDate(2026, 4, 1), .vencimento = QDate(2027, 12, 1),
         .numped = 408});
    add({.codcli = 99, .vlliq = 256, .faturamento = day(5), .vencimento = QDate(2025, 1, 1), .numped = 409});
    add({.vendedor = 9, .vlliq = 512, .faturamento = day(5), .vencimento = day(5), .numped = 410});
    add({.moeda = 99, .vlliq = 1024, .faturamento = day(5), .vencimento = day(5), .numped = 411});
    TfrmAnaliseContasReceberVendedor w;
    w.D1->setDate(day(1));
    w.D2->setDate(day(31));
    if (ofBeto) {
        w.CheckBox1->click();
        QVERIFY(chooseItem(w.DBLookupComboBox1, QStringLiteral("BETO")));
    }
    w.RadioGroup1->button(state)->click();
    w.RadioGroup2->button(1)->click();
    QCOMPARE(bySalesperson(w), expected);
    QCOMPARE(w.lblQtde->text(), count);
    QCOMPARE(w.lblTotal->text(), total);
    // A period in which nothing was billed.
    w.D1->setDate(QDate(2025, 3, 1));
    w.D2->setDate(QDate(2025, 3, 31));
    w.btnPesquisar->click();
    QCOMPARE(bySalesperson(w), QStringList{});
    QCOMPARE(w.lblQtde->text(), QStringLiteral("00"));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("0,00"));
}

void tst_ReceberPorVendedor::speciesByPaymentForm()
{
    seedTitles();
    TfrmEspeciePagamento w;
    QCOMPARE(w.d1->typed(), QStringLiteral("15/01/2026"));
    QCOMPARE(w.RadioGroup1->itemIndex(), 2);
    const auto listed = [&] {
        QStringList rows;
        for (const QString &row : gridRows(w.DBGrid1))
            rows << row.section(u'|', 4, 4) + u'|' + row.section(u'|', 10, 11);
        return rows;
    };
    // The species the title was created with; one no longer registered leaves the list.
    QCOMPARE(listed(), (QStringList{QStringLiteral("202|P|CHEQUE"), QStringLiteral("201|P|DUPLICATA"),
                                    QStringLiteral("203|A|DINHEIRO"), QStringLiteral("205|A|DINHEIRO")}));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("1.369,00"));
    w.RadioGroup1->button(0)->click();
    QCOMPARE(listed(), (QStringList{QStringLiteral("203|A|DINHEIRO"), QStringLiteral("205|A|DINHEIRO")}));
    w.RadioGroup1->button(1)->click();
    type(w.edtCliente, QStringLiteral("jo"));
    QCOMPARE(listed(), QStringList{QStringLiteral("201|P|DUPLICATA")});
    QCOMPARE(w.lblTotal->text(), QStringLiteral("100,00"));
    // A species' number written another way still names it; text that is no
    // number names none.
    add({.moedaorig = QStringLiteral("03"), .forma = QStringLiteral("P"), .vlliq = 1000, .faturamento = day(2),
         .vencimento = day(10), .numped = 206});
    add({.moedaorig = QStringLiteral("X"), .forma = QStringLiteral("P"), .vlliq = 2000, .faturamento = day(2),
         .vencimento = day(10), .numped = 207});
    w.btnPesquisar->click();
    QCOMPARE(listed(), (QStringList{QStringLiteral("201|P|DUPLICATA"), QStringLiteral("206|P|DUPLICATA")}));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("1.100,00"));
}

void tst_ReceberPorVendedor::speciesPrintout()
{
    seedTitles();
    TfrmEspeciePagamento w;
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  20+9..75+1      17  Relacao de C. Receber por Especie de Pagamento\n"
        u"01  89+2..96       128  Pagina 1 de 1\n"
        u"02  37+3..58+7      64  Periodo: 15/01/2026 a 16/03/2026\n"
        u"04  1..7+7          64  Faturamento\n"
        u"04  10..13+2        64  Codigo\n"
        u"04  20..23+9        64  Cliente\n"
        u"04  50..56          64  Vencimento\n"
        u"04  60..64+6        64  Quitacao\n"
        u"04  70..73+9        64  Especie\n"
        u"04  80..82+5        64  Valor\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..7            64  20/02/2026\n"
        u"06  10..10+4        64  11\n"
        u"06  20..22+5        64  MARIA\n"
        u"06  50..56          64  12/03/2026\n"
        u"06  60..66          64  12/03/2026\n"
        u"06  70..69+7        64  P\n"
        u"06  82+1..85+3      64  200,00\n"
        u"07  1..7            64  01/03/2026\n"
        u"07  10..10+4        64  10\n"
        u"07  20..21+8        64  JOAO\n"
        u"07  50..56          64  10/03/2026\n"
        u"07  70..69+7        64  P\n"
        u"07  82+1..85+3      64  100,00\n"
        u"08  1..7            64  05/03/2026\n"
        u"08  10..10+4        64  12\n"
        u"08  20..22+5        64  PEDRO\n"
        u"08  50..56          64  05/03/2026\n"
        u"08  70..69+7        64  A\n"
        u"08  82+1..85+3      64  999,00\n"
        u"09  1..7            64  05/03/2026\n"
        u"09  10..10+4        64  10\n"
        u"09  20..21+8        64  JOAO\n"
        u"09  50..56          64  20/04/2026\n"
        u"09  70..69+7        64  A\n"
        u"09  82+8..85+3      64  70,00\n"));
}

void tst_ReceberPorVendedor::cardsNetOfTheFee()
{
    cardTitles();
    TfrmRelacaoCartaoCredito w;
    QCOMPARE(w.edtPeriodo1->typed(), QStringLiteral("15/01/2026"));
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{QStringLiteral("10/03/2026|10/04/2026|VISA|10|JOAO|D1|A1|2,50|10,01|9,75"),
                          QStringLiteral("11/03/2026|11/04/2026|VISA|11|MARIA|D2|A2|3,00|100,00|97,00"),
                          QStringLiteral("12/03/2026|12/04/2026|MASTER|12|PEDRO|D3|A3|4,00|50,00|48,00")}));
    // VISA's rates differ: one of them, and the net sum cut once (9,75975 + 97).
    QCOMPARE(gridRows(w.DBGrid2), (QStringList{QStringLiteral("MASTER|4,00 %|50,00|48,00"),
                                               QStringLiteral("VISA|2,50 %|110,01|106,75")}));
    w.RadioGroup2->button(0)->click();
    QCOMPARE(gridRows(w.DBGrid2), QStringList{QStringLiteral("MASTER|4,00 %|50,00|48,00")});
    w.RadioGroup2->button(1)->click();
    QCOMPARE(gridRows(w.DBGrid2), QStringList{QStringLiteral("VISA|2,50 %|110,01|106,75")});
    // By due date the April dates are outside the period.
    w.RadioGroup1->button(1)->click();
    QCOMPARE(gridRows(w.DBGrid1), QStringList());
}

void tst_ReceberPorVendedor::cardsSearchByDocument()
{
    cardTitles();
    TfrmRelacaoCartaoCredito w;
    w.RadioGroup3->button(1)->click();
    QCOMPARE(w.lblPesquisa->text(), QStringLiteral("Digite o Número do Documento:"));
    QCOMPARE(w.lblPesquisa->palette().color(QPalette::WindowText), QColor(Qt::red));
    type(w.edtPesquisa, QStringLiteral("d2"));
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    QVERIFY(gridRows(w.DBGrid1).first().contains(QStringLiteral("|MARIA|D2|")));
    w.RadioGroup3->button(2)->click();
    QCOMPARE(w.lblPesquisa->text(), QStringLiteral("Digite o Número da Autorização:"));
    QCOMPARE(gridRows(w.DBGrid1), QStringList());
    type(w.edtPesquisa, QStringLiteral("A3"));
    QVERIFY(gridRows(w.DBGrid1).first().contains(QStringLiteral("|PEDRO|D3|A3|")));
}

// More titles than a page of the lists holds, several of one salesperson,
// species and customer, on a few days each: every 23rd of a customer not
// registered, every 19th created with a species not registered, every 17th
// now a duplicata (the others alternate VISA and MASTER); title 1000 + n is
// worth n.
struct ManyTitles
{
    static int customer(int n) { return n % 23 == 0 ? 99 : 10 + n % 3; }
    static int species(int n) { return n % 17 == 0 ? 3 : (n % 2 == 0 ? 5 : 6); }
    static int originalSpecies(int n) { return n % 19 == 0 ? 99 : species(n); }
    static QDate billed(int n) { return day(1 + n % 7); }
    static QDate due(int n) { return day(20 - n % 5); }
    static constexpr int count = 230;

    ManyTitles()
    {
        // Customer 99 and species 99 were deleted after their titles were
        // written.
        tests::writtenBeforeGone({{tests::Register::Customer, 99}, {tests::Register::Species, 99}}, [] {
            tests::exec(QStringLiteral(
                "insert into contasreceber (codrec, codcli, CodVendedor, moeda, moedaorig, FormaPag, parcela, vlliq, "
                "txadministrativa, dtfaturamento, dtvencimento) "
                "select 1000 + seq, if(seq % 23 = 0, 99, 10 + seq % 3), 3 + seq % 2, "
                "if(seq % 17 = 0, 3, if(seq % 2 = 0, 5, 6)), "
                "if(seq % 19 = 0, '99', if(seq % 17 = 0, '3', if(seq % 2 = 0, '5', '6'))), 'P', '1', seq, 2, "
                "'2026-03-01' + interval seq % 7 day, '2026-03-20' - interval seq % 5 day from seq_1_to_230"));
        });
    }

    // The titles kept, in the order of the date given, then of the key.
    static QStringList listed(const std::function<bool(int)> &kept, const std::function<QDate(int)> &date)
    {
        QList<int> titles;
        for (int n = 1; n <= count; ++n)
            if (kept(n))
                titles << n;
        std::sort(titles.begin(), titles.end(),
                  [&](int a, int b) { return date(a) != date(b) ? date(a) < date(b) : a < b; });
        QStringList keys;
        for (int n : titles)
            keys << QString::number(1000 + n);
        return keys;
    }
};

QStringList keysRead(const Query &query)
{
    const QueryRows rows(query);
    QStringList keys;
    for (int row = 0; row < rows.count(); ++row)
        keys << rows.value(row, QStringLiteral("codrec")).toString();
    return keys;
}

// The lists are read a page at a time from the dates' indexes and their
// totals summed by customer (and species) before the registers are looked
// up: over more than a page, every title kept comes once, in order, and
// each counts once in the totals.
void tst_ReceberPorVendedor::longListsAndTheirTotals()
{
    const ManyTitles many;
    const auto registered = [](int n) { return ManyTitles::customer(n) != 99; };
    const auto money = [](double value) { return FormatFloat(QStringLiteral("##,##0.00"), value); };
    {
        TfrmEspeciePagamento w;
        w.d1->setDate(day(1));
        w.d2->setDate(day(31));
        w.btnPesquisar->click();
        const auto kept = [&](int n) { return registered(n) && ManyTitles::originalSpecies(n) != 99; };
        const QStringList expected = ManyTitles::listed(kept, ManyTitles::billed);
        QVERIFY(expected.size() > 200);
        QCOMPARE(keysRead(*w.qryLista), expected);
        double total = 0;
        for (int n = 1; n <= ManyTitles::count; ++n)
            total += kept(n) ? n : 0;
        QCOMPARE(w.lblTotal->text(), money(total));
    }
    {
        TfrmRelacaoCartaoCredito w;
        w.edtPeriodo1->setDate(day(1));
        w.edtPeriodo2->setDate(day(31));
        for (int byDueDate : {0, 1}) {
            w.RadioGroup1->button(byDueDate)->click();
            const auto card = [&](int n) { return registered(n) && ManyTitles::species(n) != 3; };
            QCOMPARE(keysRead(*w.qryAnalitico),
                     ManyTitles::listed(card, byDueDate ? ManyTitles::due : ManyTitles::billed));
            double visa = 0, master = 0;
            for (int n = 1; n <= ManyTitles::count; ++n)
                if (card(n))
                    (ManyTitles::species(n) == 5 ? visa : master) += n;
            // 2 % off each title, cut once.
            QCOMPARE(gridRows(w.DBGrid2),
                     (QStringList{QStringLiteral("MASTER|2,00 %|%1|%2").arg(money(master), money(master * 0.98)),
                                  QStringLiteral("VISA|2,00 %|%1|%2").arg(money(visa), money(visa * 0.98))}));
        }
    }
    {
        TfrmAnaliseContasReceberVendedor w;
        w.D1->setDate(day(1));
        w.D2->setDate(day(31));
        w.RadioGroup1->button(2)->click();
        // Every title's current species is registered: only the customers leave titles out.
        const QStringList expected = ManyTitles::listed(registered, ManyTitles::due);
        QCOMPARE(w.lblQtde->text(), QString::number(expected.size()));
        // By due date, then the salesperson's name (3 ANA, 4 BETO), then the
        // key, whichever date the period is of, over pages that end inside a day.
        for (const int byBilling : {0, 1}) {
            w.RadioGroup2->button(byBilling)->click();
            QList<int> titles;
            for (int n = 1; n <= ManyTitles::count; ++n)
                if (registered(n))
                    titles << n;
            std::sort(titles.begin(), titles.end(), [](int a, int b) {
                return std::tuple(ManyTitles::due(a), a % 2, a) < std::tuple(ManyTitles::due(b), b % 2, b);
            });
            QStringList keys;
            for (const int n : titles)
                keys << QString::number(1000 + n);
            QVERIFY(w.qryLista->readRowCount() < keys.size());
            QCOMPARE(keysRead(*w.qryLista), keys);
        }
        double total = 0;
        for (int n = 1; n <= ManyTitles::count; ++n)
            total += registered(n) ? n : 0;
        QCOMPARE(w.lblTotal->text(), money(total));
    }
}

// A period of billing with more titles without a due date than a page
// holds: the list goes on from a page that ended among them to the rest of
// them and then to the dated ones, each title once, as the footer counts.
void tst_ReceberPorVendedor::undatedTitlesOverPages()
{
    // 3000 + n, worth n, of ANINHA (even n) or BETO (odd n); the first 250
    // without a due date, the others due from 16/03 to 20/03.
    tests::exec(QStringLiteral(
        "insert into contasreceber (codrec, codcli, CodVendedor, moeda, moedaorig, FormaPag, parcela, vlliq, "
        "dtfaturamento, dtvencimento) "
        "select 3000 + seq, 10, 3 + seq % 2, 3, '3', 'P', '1', seq, '2026-03-01' + interval seq % 7 day, "
        "if(seq <= 250, null, '2026-03-20' - interval seq % 5 day) from seq_1_to_460"));
    const auto due = [](int n) { return n <= 250 ? QDate() : day(20 - n % 5); };
    QList<int> titles;
    for (int n = 1; n <= 460; ++n)
        titles << n;
    // No due date first (an invalid QDate sorts first), then by salesperson
    // (ANINHA's registered name before BETO's) and key.
    std::sort(titles.begin(), titles.end(), [&](int a, int b) {
        return std::tuple(due(a), a % 2, a) < std::tuple(due(b), b % 2, b);
    });
    QStringList keys;
    for (const int n : titles)
        keys << QString::number(3000 + n);
    TfrmAnaliseContasReceberVendedor w;
    w.D1->setDate(day(1));
    w.D2->setDate(day(31));
    w.RadioGroup1->button(2)->click();
    w.RadioGroup2->button(1)->click();
    QCOMPARE(w.lblQtde->text(), QStringLiteral("460"));
    QVERIFY(w.qryLista->readRowCount() < keys.size());
    QCOMPARE(keysRead(*w.qryLista), keys);
}

TARVELO_TEST_MAIN(tst_ReceberPorVendedor)
#include "tst_receberporvendedor.moc"
