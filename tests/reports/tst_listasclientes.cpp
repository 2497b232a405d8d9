/*
 * Drives four customer listing screens through their own widgets, against a small register seeded
 * before each test. A test opens a screen, clicks or types its filters, and compares the codes in
 * the grid, in order, with the ones expected. The printing tests then click the print button and
 * compare what comes out, either as text laid out by line and column or as the list of texts of a
 * report. The database and the queue of answers to message boxes are shared state, so an answer
 * has to be queued before the click that opens its box.
 */
#include "platform/dateedit.h"
#include "platform/radiogroup.h"
#include "reports/customers/customerkit.h"
#include "reports/customers/tfrmrelacaoaniversariantes.h"
#include "reports/customers/tfrmrelacaoclienteporramo.h"
#include "reports/customers/tfrmrelatorioclientessemmovimentacao.h"
#include "reports/customers/tfrmrelclivendedor.h"
#include "reports/sales/saleskit.h"
#include "tests/reports/customerfixture.h"
#include "tests/reports/receivablefixture.h"
#include "tests/support/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace platform;
using namespace customerfixture;
using namespace Qt::StringLiterals;

namespace {

// The codes of the list, in its order.
QStringList codes(platform::DBGrid *grid, int column = 0)
{
    // Read from the model and not from the view, so rows scrolled out of sight count too. The
    // column differs by screen: the code is in column 0 by salesperson and by birthday, 1 by
    // branch and 2 in the list without movement; column 12 of the birthday list gives the birth
    // date.
    QStringList shown;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        shown << grid->model()->index(row, column).data().toString();
    return shown;
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data, which supplies its rows. A new test has to be declared among these slots or it is never
// run.
class tst_ListasClientes : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void bySalespersonOpensOnTheFirst();
    void bySalespersonFilters_data();
    void bySalespersonFilters();
    void bySalespersonCnpjWithoutPunctuation();
    void bySalespersonPrintedCityByCity();
    void bySalespersonPrintedOneCity();
    void bySalespersonThreePhonesWhole();
    void bySalespersonPrintedCitySpelledThreeWays();
    void byBranch();
    void byBranchPrinted();
    void withoutMovement();
    void withoutMovementReport();
    void birthdayRange_data();
    void birthdayRange();
    void birthdaysNeedBothDays();
    void birthdayReport();
};

void tst_ListasClientes::init()
{
    TestCase::init();
    // Repeated before each test and each data row. Some tests write straight to cadcliente: they
    // update customers 10 and 12 or insert 15 and 16. The others count on the seeded customers,
    // such as JOAO with the single phone 1111-1111.
    seed();
}

void tst_ListasClientes::bySalespersonOpensOnTheFirst()
{
    TfrmRelCliVendedor w;
    QCOMPARE(w.cbVendedor->count(), 2); // ANINHA and BRUNO: Z is too short, CARLOS earns none
    QCOMPARE(w.cbVendedor->currentText(), u"ANINHA"_s);
    QCOMPARE(w.lblVendedor->text(), u"ANINHA"_s);
    QCOMPARE(w.lblCidade->text(), u"TODAS"_s);
    // The city filter starts switched off, so the label reads TODAS and the combo box is disabled,
    // although it is already filled, as the end of this test shows.
    QVERIFY(!w.cbCidade->isEnabled());
    QVERIFY(!w.d1->isEnabled());
    QCOMPARE(w.d1->typed(), u"01/03/2026"_s);
    // Index 2 puts no limit on the kind of customer. Index 0 keeps persons and index 1 companies,
    // as the rows of bySalespersonFilters_data show.
    QCOMPARE(w.rgTipo->itemIndex(), 2);
    // By district, then name.
    QCOMPARE(codes(w.DBGrid1), (QStringList{u"11"_s, u"10"_s, u"12"_s}));
    QStringList cities;
    for (int i = 0; i < w.cbCidade->count(); ++i)
        cities << w.cbCidade->itemText(i);
    // Three customers give two cities, because 10 and 12 share SÃO PAULO. RECIFE is missing
    // because customer 13, who lives there, is not ANINHA's.
    QCOMPARE(cities, (QStringList{u"CAMPINAS"_s, u"SÃO PAULO"_s}));
}

void tst_ListasClientes::bySalespersonFilters_data()
{
    // True leaves the screen on ANINHA, the salesperson it opens with; false clicks the check box
    // and lists the customers of them all. An empty city likewise means that the city filter is
    // not touched.
    QTest::addColumn<bool>("vendedor");
    QTest::addColumn<QString>("cidade");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("cadastro");
    QTest::addColumn<QStringList>("found");
    // A CPF stored without its punctuation is too short for "Pessoa Física ".
    QTest::newRow("pessoa_fisica") << true << QString() << 0 << false << QStringList{u"10"_s};
    QTest::newRow("pessoa_juridica") << true << QString() << 1 << false << QStringList{u"11"_s};
    QTest::newRow("cidade") << true << u"SÃO PAULO"_s << 2 << false << QStringList{u"10"_s, u"12"_s};
    // Customer 11 is the one that drops out when the registration period is applied; 10 and 12
    // stay.
    QTest::newRow("cadastro_do_mes") << true << QString() << 2 << true << QStringList{u"10"_s, u"12"_s};
    // Customers 13 and 14 join ANINHA's three, and the order is still by district and not by code:
    // 13 in BOA VISTA comes before 10 in CENTRO.
    QTest::newRow("todos_os_vendedores") << false << QString() << 2 << false
                                         << QStringList{u"13"_s, u"11"_s, u"14"_s, u"10"_s, u"12"_s};
    QTest::newRow("todos_de_campinas") << false << u"CAMPINAS"_s << 2 << false << QStringList{u"11"_s, u"14"_s};
}

void tst_ListasClientes::bySalespersonFilters()
{
    QFETCH(bool, vendedor);
    QFETCH(QString, cidade);
    QFETCH(int, tipo);
    QFETCH(bool, cadastro);
    QFETCH(QStringList, found);
    TfrmRelCliVendedor w;
    if (!vendedor) {
        w.chkVendedor->click();
        QCOMPARE(w.lblVendedor->text(), u"TODOS"_s);
    }
    if (!cidade.isEmpty()) {
        // The check box has to be clicked before a city is chosen, since the combo box is disabled
        // until then. The label then follows the chosen city.
        w.chkCidade->click();
        QVERIFY(w.cbCidade->isEnabled());
        QVERIFY(chooseItem(w.cbCidade, cidade));
        QCOMPARE(w.lblCidade->text(), cidade);
    }
    if (cadastro) {
        w.chkCadastro->click();
        QVERIFY(w.d1->isEnabled());
    }
    // The kind is chosen last, on top of the filters set above, so the grid must satisfy them
    // together and not just the latest one.
    w.rgTipo->button(tipo)->click();
    QCOMPARE(codes(w.DBGrid1), found);
}

// A CNPJ stored without its punctuation has fourteen characters, as many as a
// CPF with its own: too short for "Pessoa Jurídica", so that a person's CPF
// typed in the wrong field is never listed as a company.
void tst_ListasClientes::bySalespersonCnpjWithoutPunctuation()
{
    // The CPF is cleared so that customer 12 has only the CNPJ to be judged by. Its 14 digits are
    // as long as 111.222.333-44, while a CNPJ with its punctuation, such as 12.345.678/0001-99,
    // has 18 characters.
    tests::exec(u"update cadcliente set cpf = null, cnpj = '12345678000199' where codcli = 12"_s);
    TfrmRelCliVendedor w;
    w.rgTipo->button(1)->click();
    // Customer 12 would stand beside 11 if 14 characters were enough for a company.
    QCOMPARE(codes(w.DBGrid1), QStringList{u"11"_s});
}

void tst_ListasClientes::bySalespersonPrintedCityByCity()
{
    TfrmRelCliVendedor w;
    // Only persons are chosen, which leaves JOAO as the one customer to print, while the headings
    // still come from the two cities of the salesperson.
    w.rgTipo->button(0)->click();
    // Every city of the salesperson is a heading, CAMPINAS too, whose one
    // customer is no "Pessoa Física "; JOAO's last order is 1003, not billed.
    QCOMPARE(paperOf([&] { w.btnImprimir->click(); }), QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  32+5..63+5      33  Relacao de Clientes por Vendedor\n"
        u"01  88+6..96       128  Pagina: 1 de 1\n"
        u"02  42..54          34  Cidade: TODAS\n"
        u"02  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  39..57          34  Vendedor(a): ANINHA\n"
        u"03  88+6..95+4     128  Impresso por:\n"
        u"04  33..62          35  Tipo de Cliente: Pessoa Fisica\n"
        u"05  39+4..56+6      64  Periodo do Cadastro: TODOS\n"
        u"07  1..16           33  Cidade: CAMPINAS\n"
        u"09  1..17           33  Cidade: SAO PAULO\n"
        u"11  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"12  1..9+1          64  Cliente.:JOAO\n"
        u"12  46..56+2        64  Fantasia:JOAO ME\n"
        u"13  1..12+6         64  Endereco:RUA A, 10\n"
        u"13  46..59+7        64  Cidade..:SAO PAULO-SP\n"
        u"14  1..10+5         64  Bairro..:CENTRO\n"
        u"14  46..59          64  Telefone:1111-1111//\n"
        u"14  80..92+3        64  Ult.Comp:12/03/2026\n"
        u"15  1..6+3          64  CNPJ....:\n"
        u"15  46..51+3        64  Insc.Est:\n"
        u"15  80..95+1        64  CPF.....:111.222.333-44\n"
        u"16  1..9+1          64  Ult.Ped.:1003\n"
        u"16  46..56+9        64  Vl.Pedid:R$ 30,00\n"
        u"17  1..95           32  -----------------------------------------------------------------------------------------------\n"));
    // The grid is back on the screen's filters.
    QCOMPARE(codes(w.DBGrid1), (QStringList{u"10"_s}));
}

void tst_ListasClientes::bySalespersonPrintedOneCity()
{
    TfrmRelCliVendedor w;
    w.chkVendedor->click();
    // Both clicks are needed: the first lifts the salesperson filter, the second enables the city
    // box that is used next. The kind stays at index 2, so PEDRO is listed along with JOAO.
    w.chkCidade->click();
    QVERIFY(chooseItem(w.cbCidade, u"SÃO PAULO"_s));
    // PEDRO has no order in statistics: no number, no date, a zero value.
    const QString paper = paperOf([&] { w.btnImprimir->click(); });
    // The city chosen as SÃO PAULO is printed without its accent. The line break at the end of the
    // searched text makes sure that nothing follows the name.
    QVERIFY2(paper.contains(u"Cidade: SAO PAULO\n"_s), qPrintable(paper));
    QVERIFY2(paper.contains(u"Vendedor(a): TODOS\n"_s), qPrintable(paper));
    // The number before the text tells the three uses of the city apart: a city heading has 33,
    // the page header 34 and the customer's own field 64. With one city chosen there is no
    // heading, so 33 must not come before "Cidade:".
    QVERIFY2(!paper.contains(u"33  Cidade:"_s), qPrintable(paper));
    QStringList blocks;
    // Keeps the customer, last purchase, last order and order value lines, and cuts each after "64
    // ", whose four characters are the 4 that is added. The line "12  1..9+1          64
    // Cliente.:JOAO" becomes "Cliente.:JOAO".
    for (const QString &line : paper.split(u'\n'))
        if (line.contains(u"Cliente.:"_s) || line.contains(u"Ult."_s) || line.contains(u"Vl.Pedid"_s))
            blocks << line.mid(line.indexOf(u"64  "_s) + 4);
    // The list fixes the order as well as the values: JOAO's four lines, then PEDRO's. JOAO's
    // order 1003 is shown although it is not billed, and PEDRO's empty fields keep their captions.
    QCOMPARE(blocks, (QStringList{u"Cliente.:JOAO"_s, u"Ult.Comp:12/03/2026"_s, u"Ult.Ped.:1003"_s,
                                  u"Vl.Pedid:R$ 30,00"_s, u"Cliente.:PEDRO"_s, u"Ult.Comp:"_s, u"Ult.Ped.:"_s,
                                  u"Vl.Pedid:R$ 0,00"_s}));
}

// A customer of three phones: the caption and the three numbers print whole,
// smaller in the place up to the last purchase's column, never as '*'.
void tst_ListasClientes::bySalespersonThreePhonesWhole()
{
    // Two numbers of 15 characters, one of 14, two slashes and the caption "Telefone:" make 55
    // characters, to be printed between column 46 and the last purchase at column 80.
    tests::exec(u"update cadcliente set tel1 = '(85) 99999-1234', tel2 = '(85) 98888-4321', "
                "tel3 = '(85) 3224-1010' where codcli = 10"_s);
    TfrmRelCliVendedor w;
    w.rgTipo->button(0)->click();
    const QString paper = paperOf([&] { w.btnImprimir->click(); });
    // The phones carry 128 here, where the single phone of the city by city test carries 64, and
    // they end at column 78. The purchase line keeps its place at column 80, which is why the two
    // lines are searched for as one text.
    QVERIFY2(paper.contains(u"14  46..78         128  Telefone:(85) 99999-1234/(85) 98888-4321/(85) 3224-1010\n"
                            "14  80..92+3        64  Ult.Comp:12/03/2026\n"_s),
             qPrintable(paper));
}

// The database takes "SÃO PAULO", "Sao Paulo" and "SÃO PAULO " for one city:
// the city list holds it once, and the printout lists under it every customer
// the grid lists, by district.
void tst_ListasClientes::bySalespersonPrintedCitySpelledThreeWays()
{
    // Both new customers belong to the salesperson the screen opens on and have a CPF with
    // punctuation, so they pass the filter for persons. They have no phone and no order, which
    // gives the empty fields in the expected text.
    tests::exec(QStringLiteral(
        "insert into cadcliente (codcli, cliente, endereco, numero, bairro, cidade, uf, cpf, CodFunc) values "
        "(15, 'CARLA', 'RUA F', '3', 'BELA VISTA', 'Sao Paulo', 'SP', '222.333.444-55', 2), "
        "(16, 'DIANA', 'RUA G', '4', 'MOOCA', 'SÃO PAULO ', 'SP', '333.444.555-66', 2)"));
    TfrmRelCliVendedor w;
    w.rgTipo->button(0)->click();
    // The order comes from the districts: BELA VISTA for 15, CENTRO for 10 and MOOCA for 16. The
    // different spellings of the city play no part in it.
    QCOMPARE(codes(w.DBGrid1), (QStringList{u"15"_s, u"10"_s, u"16"_s}));
    QCOMPARE(w.cbCidade->count(), 2);
    // The three customers stand under one SAO PAULO heading, but each one's own city line keeps
    // the stored spelling. DIANA's prints as "SAO PAULO -SP", with the blank that ends her city in
    // the database.
    QCOMPARE(paperOf([&] { w.btnImprimir->click(); }), QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  32+5..63+5      33  Relacao de Clientes por Vendedor\n"
        u"01  88+6..96       128  Pagina: 1 de 1\n"
        u"02  42..54          34  Cidade: TODAS\n"
        u"02  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  39..57          34  Vendedor(a): ANINHA\n"
        u"03  88+6..95+4     128  Impresso por:\n"
        u"04  33..62          35  Tipo de Cliente: Pessoa Fisica\n"
        u"05  39+4..56+6      64  Periodo do Cadastro: TODOS\n"
        u"07  1..16           33  Cidade: CAMPINAS\n"
        u"09  1..17           33  Cidade: SAO PAULO\n"
        u"11  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"12  1..9+8          64  Cliente.:CARLA\n"
        u"12  46..51+3        64  Fantasia:\n"
        u"13  1..11+9         64  Endereco:RUA F, 3\n"
        u"13  46..59+7        64  Cidade..:SAO PAULO-SP\n"
        u"14  1..13+3         64  Bairro..:BELA VISTA\n"
        u"14  46..52+7        64  Telefone://\n"
        u"14  80..85+3        64  Ult.Comp:\n"
        u"15  1..6+3          64  CNPJ....:\n"
        u"15  46..51+3        64  Insc.Est:\n"
        u"15  80..95+1        64  CPF.....:222.333.444-55\n"
        u"16  1..6+3          64  Ult.Ped.:\n"
        u"16  46..56+2        64  Vl.Pedid:R$ 0,00\n"
        u"17  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"18  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"19  1..9+1          64  Cliente.:JOAO\n"
        u"19  46..56+2        64  Fantasia:JOAO ME\n"
        u"20  1..12+6         64  Endereco:RUA A, 10\n"
        u"20  46..59+7        64  Cidade..:SAO PAULO-SP\n"
        u"21  1..10+5         64  Bairro..:CENTRO\n"
        u"21  46..59          64  Telefone:1111-1111//\n"
        u"21  80..92+3        64  Ult.Comp:12/03/2026\n"
        u"22  1..6+3          64  CNPJ....:\n"
        u"22  46..51+3        64  Insc.Est:\n"
        u"22  80..95+1        64  CPF.....:111.222.333-44\n"
        u"23  1..9+1          64  Ult.Ped.:1003\n"
        u"23  46..56+9        64  Vl.Pedid:R$ 30,00\n"
        u"24  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"25  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"26  1..9+8          64  Cliente.:DIANA\n"
        u"26  46..51+3        64  Fantasia:\n"
        u"27  1..11+9         64  Endereco:RUA G, 4\n"
        u"27  46..60+4        64  Cidade..:SAO PAULO -SP\n"
        u"28  1..9+8          64  Bairro..:MOOCA\n"
        u"28  46..52+7        64  Telefone://\n"
        u"28  80..85+3        64  Ult.Comp:\n"
        u"29  1..6+3          64  CNPJ....:\n"
        u"29  46..51+3        64  Insc.Est:\n"
        u"29  80..95+1        64  CPF.....:333.444.555-66\n"
        u"30  1..6+3          64  Ult.Ped.:\n"
        u"30  46..56+2        64  Vl.Pedid:R$ 0,00\n"
        u"31  1..95           32  -----------------------------------------------------------------------------------------------\n"));
    // After printing, the grid must again list the customers of all three spellings, and not be
    // left on what the printout last asked for.
    QCOMPARE(codes(w.DBGrid1), (QStringList{u"15"_s, u"10"_s, u"16"_s}));
}

void tst_ListasClientes::byBranch()
{
    TfrmRelacaoClientePorRamo w;
    // PEDRO's branch is not registered and BETO has none: neither is listed.
    QCOMPARE(codes(w.DBGrid1, 1), (QStringList{u"13"_s, u"10"_s, u"11"_s}));
    // The combo box opens on a branch although no filter is on, so the branch it shows does not
    // tell what the grid lists.
    QCOMPARE(w.cbRamo->currentText(), u"COMERCIO"_s);
    QVERIFY(chooseItem(w.cbRamo, u"INDUSTRIA"_s));
    QCOMPARE(codes(w.DBGrid1, 1).size(), 3); // the box alone filters nothing
    w.chkRamo->click();
    QCOMPARE(codes(w.DBGrid1, 1).size(), 3); // nor the check box alone
    // INDUSTRIA is chosen a second time because the filter is applied by a choice made while the
    // check box is checked. The earlier choice came before the check and left the three customers
    // listed.
    QVERIFY(chooseItem(w.cbRamo, u"INDUSTRIA"_s));
    QCOMPARE(codes(w.DBGrid1, 1), (QStringList{u"11"_s}));
    // Unchecking lifts the branch filter before the name is typed. JOAO is in COMERCIO, so he
    // could not be found by "jo" if INDUSTRIA were still applied.
    w.chkRamo->click();
    type(w.edtNome, u"jo"_s);
    // The field turns what is typed into capitals, the way the names are stored.
    QCOMPARE(w.edtNome->text(), u"JO"_s);
    QCOMPARE(codes(w.DBGrid1, 1), (QStringList{u"10"_s}));
    // A "%" typed is a letter, not a pattern.
    type(w.edtNome, u"%"_s);
    // Taken as a pattern, "%" would match every name and list the three customers again. As a
    // letter it is in none of them.
    QCOMPARE(codes(w.DBGrid1, 1), QStringList());
}

void tst_ListasClientes::byBranchPrinted()
{
    TfrmRelacaoClientePorRamo w;
    // Checked before the branch is chosen, in the order that byBranch shows to be needed for the
    // filter to apply.
    w.chkRamo->click();
    QVERIFY(chooseItem(w.cbRamo, u"COMERCIO"_s));
    // The customers come by name, ANA LUCIA before JOAO, with one ruled line between them. The
    // closing count of 2 is printed with two digits, as 02.
    QCOMPARE(paperOf([&] { w.btnImprimir->click(); }), QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  1..98+4          8  Relacao de Clientes por Ramo de Atividade\n"
        u"02  41+5..54+5      33  Ramo: COMERCIO\n"
        u"02  82+6..90       128  Pagina: 1 de 1\n"
        u"03  71+2..90       128  Impresso em : 16/03/2026 10:30:00\n"
        u"04  82+6..89+4     128  Impresso por:\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..13+3         64  Cliente.: ANA LUCIA\n"
        u"06  60..65+3        64  Fantasia:\n"
        u"07  1..12+6         64  Endereco: RUA D, 1\n"
        u"07  60..72+3        64  Bairro..: BOA VISTA\n"
        u"08  1..14+7         64  Cidade..: RECIFE - PE\n"
        u"08  60..71+6       128  Tel.....: 4444-4444//\n"
        u"09  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"10  1..9+8          64  Cliente.: JOAO\n"
        u"10  60..70+9        64  Fantasia: JOAO ME\n"
        u"11  1..13+3         64  Endereco: RUA A, 10\n"
        u"11  60..70+2        64  Bairro..: CENTRO\n"
        u"12  1..16+8         64  Cidade..: SAO PAULO - SP\n"
        u"12  60..71+6       128  Tel.....: 1111-1111//\n"
        u"13  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"15  1..14           32  Quantidade: 02\n"));
}

void tst_ListasClientes::withoutMovement()
{
    TfrmRelatorioClientesSemMovimentacao w;
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    // An empty date field gives back its mask with blanks around the slashes, not an empty string.
    QCOMPARE(w.MaskEdit1->typed(), u"  /  /    "_s);
    // Every last visit before today, oldest first; never one without a date.
    QCOMPARE(codes(w.DBGrid1, 2), (QStringList{u"13"_s, u"14"_s, u"10"_s, u"11"_s}));

    // Queued before the click, because the message box opens while the click is being handled. The
    // boxes shown are collected afterwards with take().
    tests::dialogs().answer(Button::Ok);
    w.btnPesquisa->click();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, u"Um dos campos de data não está preenchido, então irei mostrar dos sem "
                                 u"movimentação há mais de 90 dias"_s);
    QCOMPARE(boxes.first().title, u"Atenção"_s);
    QCOMPARE(boxes.first().icon, Icon::Information);
    // Ninety days before 16/03/2026 is 16/12/2025. Customer 10 was last seen on 10/01/2026, 65
    // days before, and so leaves the list, while 13 and 14 stay.
    QCOMPARE(codes(w.DBGrid1, 2), (QStringList{u"13"_s, u"14"_s}));

    w.MaskEdit1->setDate(QDate(2026, 1, 10));
    w.MaskEdit2->setDate(QDate(2026, 3, 15));
    w.btnPesquisa->click();
    // The first day of the range counts: customer 10's last visit is on 10/01/2026 itself.
    // Customers 13 and 14 are now left out because their last visits are older than that.
    QCOMPARE(codes(w.DBGrid1, 2), (QStringList{u"10"_s, u"11"_s}));

    // The details follow the list.
    w.btnProximo->click();
    // The signal is emitted directly and names no row, so the details must show the current one.
    // btnProximo has just moved it from the first row, JOAO, to MARIA.
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QCOMPARE(child<QLineEdit>(&w, "edtCliente")->text(), u"MARIA"_s);
    // Moving back while the details page is open has to refresh its fields too, not only the
    // selected row of the grid.
    w.btnAnterior->click();
    QCOMPARE(child<QLineEdit>(&w, "edtCliente")->text(), u"JOAO"_s);
}

void tst_ListasClientes::withoutMovementReport()
{
    TfrmRelatorioClientesSemMovimentacao w;
    // January takes in JOAO's last visit on 10/01/2026 but not MARIA's. She was listed for 10/01
    // to 15/03 in withoutMovement, so her absence shows that the report follows the dates searched
    // for.
    w.MaskEdit1->setDate(QDate(2026, 1, 1));
    w.MaskEdit2->setDate(QDate(2026, 1, 31));
    w.btnPesquisa->click();
    const QStringList texts = receivablefixture::reportTexts([&] { w.btnImprimir->click(); });
    QCOMPARE(texts.first(), u"Relatório de Clientes Sem Movimentações"_s);
    // Each text must match a whole text of the report, blanks included. "Primeiro   Serviço: " and
    // "Telefone  3: " end after the caption, so a field without a value still prints its caption.
    for (const QString &text : {u"Página 1 de 1"_s, u"Código: 10"_s, u"Cliente: JOAO"_s, u"Primeiro   Serviço: "_s,
                                u"Último   Serviço: 10/01/2026"_s, u"Telefone  3: "_s, u"Endereço: RUA A"_s})
        QVERIFY2(texts.contains(text), qPrintable(text + u" in "_s + texts.join(u'|')));
    QVERIFY(!texts.contains(u"Cliente: MARIA"_s));
}

void tst_ListasClientes::birthdayRange_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("found");
    // Only day and month are compared: customer 10, born on 10/03/1980, falls between 01/03 and
    // 15/03 of 2026.
    QTest::newRow("dentro_do_mes") << u"01/03/2026"_s << u"15/03/2026"_s << QStringList{u"10"_s};
    // Every day between, not the days 10 to 20 of each month only: BETO's first of April.
    QTest::newRow("entre_meses") << u"10/03/2026"_s << u"20/05/2026"_s << QStringList{u"10"_s, u"14"_s};
    // Across the turn of the year: the end of December and the start of January.
    QTest::newRow("virada_do_ano") << u"20/12/2026"_s << u"10/01/2027"_s << QStringList{u"11"_s, u"12"_s};
    // The list is sorted by the full date of birth, year first, and not by the day in the year:
    // 1975, 1980, 1985, 1990, 2000. That is why 11, born on 25 December, comes before 12, born on
    // 5 January.
    QTest::newRow("ano_todo") << u"01/01/2026"_s << u"31/12/2026"_s
                              << QStringList{u"11"_s, u"10"_s, u"14"_s, u"12"_s, u"13"_s};
    // 2026 has no 29 February, yet the day is accepted, because only day and month matter.
    // Customer 13, born on 29/02/2000, must be found by it.
    QTest::newRow("29_de_fevereiro") << u"29/02/2026"_s << u"29/02/2026"_s << QStringList{u"13"_s};
    // Customer 13's birthday lies between 28 February and 1 March even in 2027, a year without
    // that day.
    QTest::newRow("fim_de_fevereiro") << u"28/02/2027"_s << u"01/03/2027"_s << QStringList{u"13"_s};
    QTest::newRow("um_dia_sem_ninguem") << u"02/03/2026"_s << u"02/03/2026"_s << QStringList();
}

void tst_ListasClientes::birthdayRange()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, found);
    TfrmRelacaoAniversariantes w;
    QVERIFY(!w.qryLista->Active());
    // Set as text and not as a date, since 29/02/2026 could not be held by a QDate.
    w.MaskEdit1->setText(from);
    w.MaskEdit2->setText(to);
    w.btnPesquisar->click();
    QCOMPARE(codes(w.DBGrid1), found);
    // Each customer listed with the birthday the register holds.
    const QMap<QString, QString> born{{u"10"_s, u"10/03/1980"_s}, {u"11"_s, u"25/12/1975"_s},
                                      {u"12"_s, u"05/01/1990"_s}, {u"13"_s, u"29/02/2000"_s},
                                      {u"14"_s, u"01/04/1985"_s}};
    QStringList expected;
    // Built in the order of the rows found, so the comparison also proves that each birth date
    // stands on its own customer's row.
    for (const QString &code : found)
        expected << born.value(code);
    QCOMPARE(codes(w.DBGrid1, 12), expected);
}

void tst_ListasClientes::birthdaysNeedBothDays()
{
    TfrmRelacaoAniversariantes w;
    // An empty field, a day February never has and a month 13 are refused alike. 29/02/2026 is not
    // among them, as birthdayRange expects it to be accepted.
    for (const QString &typed : {u"  /  /    "_s, u"30/02/2026"_s, u"10/13/2026"_s}) {
        // The first date is valid in each round, so the message can only be due to the second one.
        w.MaskEdit1->setText(u"01/03/2026"_s);
        w.MaskEdit2->setText(typed);
        tests::dialogs().answer(Button::Ok);
        w.btnPesquisar->click();
        // Taking the boxes also empties the record, so each round counts only its own.
        const auto boxes = tests::dialogs().take();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text, u"Digite o dia e o mês das duas datas."_s);
        // The query is still closed, which shows that the dates are checked before anything is
        // read.
        QVERIFY(!w.qryLista->Active());
    }
}

void tst_ListasClientes::birthdayReport()
{
    TfrmRelacaoAniversariantes w;
    w.MaskEdit1->setText(u"20/12/2026"_s);
    w.MaskEdit2->setText(u"10/01/2027"_s);
    w.btnPesquisar->click();
    const QStringList texts = receivablefixture::reportTexts([&] { w.btnImprimir->click(); });
    QCOMPARE(texts.first(), u"Relação de Aniversariantes"_s);
    for (const QString &text : {u"Dt. Nacimento"_s, u"MARIA"_s, u"25/12/1975"_s, u"PEDRO"_s, u"05/01/1990"_s})
        QVERIFY2(texts.contains(text), qPrintable(text + u" in "_s + texts.join(u'|')));
    // The order is compared only after the loop above has found both names. A missing MARIA would
    // have index -1 and pass this comparison.
    QVERIFY(texts.indexOf(u"MARIA"_s) < texts.indexOf(u"PEDRO"_s));
}

// The class is declared in this source file and has Q_OBJECT, so the code moc generates for it has
// to be included here, after the class.
TARVELO_TEST_MAIN(tst_ListasClientes)
#include "tst_listasclientes.moc"
