/*
 * Checks the warranty renewal window against a real database: which due dates it writes on
 * opening, which order lines it lists, how its filters narrow them, what marking an exchange does,
 * and what it prints. The tests share one small set of orders, seeded before the window is built
 * because opening it already fills in due dates and loads the list. Dialog answers are queued
 * before the click that raises the box. Expected figures assume that today is 16/03/2026, so
 * changing a seeded date or warranty length shifts results in several tests.
 */
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "platform/print/preview.h"
#include "sales/warranty/tfrmrelrenovacaogarantia.h"
#include "sales/warranty/warrantyprint.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// Left out, the last two dates are stored as null: no due date worked out yet, and not exchanged.
// The fixed price of 1234.5 is what the grid and the paper later show as 1.234,50.
void addLine(qint64 numped, int codprod, const QDate &dtpedido, const QVariant &dtprevtroca = {},
             const QVariant &dttroca = {})
{
    tests::exec(u"insert into pedidoitens (numped, codprod, dtpedido, qt, punit, vlliq, "
                u"dtprevtroca, dttroca) values (?, ?, ?, 1, 1234.5, 1234.5, ?, ?)"_s,
                {numped, codprod, dtpedido, dtprevtroca, dttroca});
}

// A null dtfatura makes an order that exists but is not billed, which must keep its lines without
// a due date.
void addBilledOrder(qint64 numped, int codcli, const QVariant &dtfatura)
{
    tests::exec(u"insert into pedido (numped, codcli, dtfatura, Estatistica) values (?, ?, ?, 'S')"_s,
                {numped, codcli, dtfatura});
}

// The window opens on 01/03/2026 to 16/03/2026.
void seedWarranties()
{
    // The warranty days decide the due date, counted from the order date: 16/12/2025 plus 90 days
    // is 16/03/2026. The product with 0 days must never get one.
    tests::exec(u"insert into cadprod (codprod, descricao, DiasGarantia) values "
                u"(1, 'RELOGIO DE PULSO', 90), (2, 'PILHA', 0), (3, 'CORRENTE', 30), "
                u"(4, 'BATERIA', 5)"_s);
    // The customers differ where the output branches: 10 has a CNPJ, a trade name and two phones;
    // 11 has a CNPJ holding just the mask's punctuation; 12 has an empty CNPJ and a null trade
    // name. The last two must print their CPF.
    tests::exec(u"insert into cadcliente (codcli, cliente, fantasia, endereco, numero, bairro, "
                u"cidade, tel1, tel2, cpf, cnpj) values "
                u"(10, 'JOSE DAS COUVES', 'MERCADINHO JOSE', 'RUA DO SOL', '12', 'CENTRO', "
                u"'PATOS', '(83) 3421-0000', '(83) 9999-0000', '', '12.345.678/0001-90'), "
                u"(11, 'MARIA PEREIRA', '', 'AV BRASIL', '500', 'JARDIM', 'SOUSA', "
                u"'(83) 3522-1111', '', '123.456.789-09', '  .   .   /    -  '), "
                u"(12, 'ANTONIO LIMA', null, 'RUA B', 'SN', 'BELA VISTA', 'PATOS', "
                u"'(83) 3421-2222', '', '987.654.321-00', '')"_s);
    const QDate march16(2026, 3, 16);
    addBilledOrder(301, 10, march16);
    addLine(301, 1, QDate(2025, 12, 16)); // due 16/03: the period's last day
    addLine(301, 2, QDate(2025, 12, 16)); // no warranty
    addBilledOrder(302, 11, QVariant());   // not billed
    addLine(302, 1, QDate(2025, 12, 10));
    addBilledOrder(303, 12, march16);
    addLine(303, 3, QDate(2026, 2, 5)); // due 07/03
    addLine(303, 1, QDate(2026, 2, 5)); // due in May
    addBilledOrder(304, 10, march16);
    addLine(304, 3, QDate(2026, 2, 15)); // due 17/03, the day after
    addBilledOrder(305, 11, march16);
    // Its due date would be 03/03, inside the period, so the exchange date alone keeps it off the
    // list.
    addLine(305, 3, QDate(2026, 2, 1), QVariant(), QDate(2026, 3, 2)); // exchanged
    addBilledOrder(307, 11, march16);
    addLine(307, 4, QDate(2026, 3, 2)); // sold and due within the period
}

// Columns count from 0 in the text gridRows gives, where '|' parts the cells; a cell containing
// that character would shift the ones after it.
QStringList columnOf(platform::DBGrid *grid, int column)
{
    QStringList values;
    for (const QString &row : gridRows(grid))
        values << row.section(u'|', column, column);
    return values;
}

QStringList items(QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

} // namespace

class tst_RenovacaoGarantia : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void openingGivesBilledWarrantyLinesTheirDueDate();
    void listsOneRowPerOrderDueInThePeriod();
    void customerAndCityFilters_data();
    void customerAndCityFilters();
    void exchangeTakesTheRowOffTheList();
    void document_data();
    void document();
    void printedList();
};

void tst_RenovacaoGarantia::init()
{
    // The base setup runs first, then the four tables are emptied so that rows of an earlier test
    // can't enter the lists. The login set here is the one the printed heading shows.
    TestCase::init();
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"cadprod"_s, u"cadcliente"_s});
    CurrentLogin = u"MARIA"_s;
}

void tst_RenovacaoGarantia::openingGivesBilledWarrantyLinesTheirDueDate()
{
    seedWarranties();
    // The stored date differs on purpose from the computed one (05/02 plus 30 days is 07/03), so
    // overwriting it would show.
    tests::exec(u"insert into pedidoitens (numped, codprod, dtpedido, dtprevtroca) "
                u"values (303, 3, '2026-02-05', '2026-04-01')"_s);
    const auto dates = [] {
        // Ordering by coditem gives the lines in the order they were inserted, and '-' stands for
        // a null date, which group_concat would otherwise hide.
        return tests::scalar(u"select group_concat(concat(numped, ':', codprod, ':', "
                             u"coalesce(dtprevtroca, '-')) order by coditem) from pedidoitens"_s)
            .toString();
    };
    {
        // Building the window is the whole action under test; it is neither shown nor clicked. The
        // exchanged line of order 305 gets its date too, though it is not listed.
        TfrmRelRenovacaoGarantia w;
    }
    // A product without warranty and an order not billed get no date; a
    // date already there stays.
    QCOMPARE(dates(),
             u"301:1:2026-03-16,301:2:-,302:1:-,303:3:2026-03-07,303:1:2026-05-06,"
             u"304:3:2026-03-17,305:3:2026-03-03,307:4:2026-03-07,303:3:2026-04-01"_s);
    // Billing the order later must not leave it out for good: the next opening gives it 10/12/2025
    // plus 90 days, which is 10/03/2026.
    tests::exec(u"update pedido set dtfatura = '2026-03-16' where numped = 302"_s);
    {
        TfrmRelRenovacaoGarantia w;
    }
    QVERIFY(dates().contains(u"302:1:2026-03-10"_s));
}

void tst_RenovacaoGarantia::listsOneRowPerOrderDueInThePeriod()
{
    seedWarranties();
    TfrmRelRenovacaoGarantia w;
    QCOMPARE(w.d1->typed(), u"01/03/2026"_s);
    QCOMPARE(w.d2->typed(), u"16/03/2026"_s);
    QVERIFY(w.filtros->button(TfrmRelRenovacaoGarantia::ByName)->isChecked());
    QVERIFY(!w.cbCidade->isEnabled());
    // The third column is the days since the order less the warranty days: order 303 was placed 39
    // days ago with 30 days of warranty, giving 9. On the last day of warranty it is 0, and the
    // line is still listed.
    QCOMPARE(gridTitles(w.DBGrid1),
             (QStringList{u"Dt Vencimento"_s, u"Dt. Pedido"_s, u"Vencimento"_s, u"Garantia"_s,
                          u"CodCli"_s, u"Cliente"_s, u"Fantasia"_s, u"Endereço"_s, u"Bairro"_s,
                          u"Cidade"_s, u"Fone"_s, u"Fone2"_s, u"Produto"_s, u"Qtde"_s,
                          u"Preço"_s}));
    // Overdue by most days first: 303 (39 days of 30), 307 (14 of 5), 301
    // (90 of 90, due today).
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{
                 u"07/03/2026|05/02/2026|9|30|12|ANTONIO LIMA||RUA B, SN|BELA VISTA|PATOS|"
                 u"(83) 3421-2222||CORRENTE|1|1.234,50"_s,
                 u"07/03/2026|02/03/2026|9|5|11|MARIA PEREIRA||AV BRASIL, 500|JARDIM|SOUSA|"
                 u"(83) 3522-1111||BATERIA|1|1.234,50"_s,
                 u"16/03/2026|16/12/2025|0|90|10|JOSE DAS COUVES|MERCADINHO JOSE|RUA DO SOL, 12|"
                 u"CENTRO|PATOS|(83) 3421-0000|(83) 9999-0000|RELOGIO DE PULSO|1|1.234,50"_s}));
    // The city list at opening: lines sold and due in the period; opened
    // again, every line due in the period.
    QCOMPARE(items(w.cbCidade), QStringList{u"SOUSA"_s});
    // Opening the popup reloads the cities, even with the combo disabled. Just order 307 was both
    // sold and due in the period, hence SOUSA alone before; orders 301 and 303 bring in PATOS.
    w.cbCidade->showPopup();
    w.cbCidade->hidePopup();
    QCOMPARE(items(w.cbCidade), (QStringList{u"PATOS"_s, u"SOUSA"_s}));

    // A period that is not made of dates is told and changes nothing.
    w.d1->setText(u"32/03/2026"_s);
    // The answer has to be waiting before the click, since the message box comes up while the
    // click is being handled.
    tests::dialogs().answer(Button::Ok);
    w.btnPesquisar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"'32/03/2026' não é uma data válida. Informe o período no formato "
                         u"DD/MM/AAAA."_s});
    QCOMPARE(gridRows(w.DBGrid1).size(), 3);
}

void tst_RenovacaoGarantia::customerAndCityFilters_data()
{
    // filtro is the id of the button in the group: 0 searches the name, 1 the trade name and 2 the
    // phone. Expected orders come in list order, most overdue first, so 303 stands before 301.
    QTest::addColumn<int>("filtro");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("cidade");
    QTest::addColumn<QStringList>("pedidos");
    QTest::newRow("nome_pelo_comeco") << 0 << u"JO"_s << QString() << QStringList{u"301"_s};
    QTest::newRow("nome_no_meio_nao_serve") << 0 << u"PEREIRA"_s << QString() << QStringList{};
    QTest::newRow("fantasia") << 1 << u"MERC"_s << QString() << QStringList{u"301"_s};
    QTest::newRow("telefone") << 2 << u"(83) 3421"_s << QString()
                              << QStringList{u"303"_s, u"301"_s};
    QTest::newRow("cidade") << 0 << QString() << u"PATOS"_s << QStringList{u"303"_s, u"301"_s};
    // Both conditions apply together: PATOS alone gives 303 and 301, and the name starting with AN
    // leaves 303.
    QTest::newRow("cidade_e_nome") << 0 << u"AN"_s << u"PATOS"_s << QStringList{u"303"_s};
}

void tst_RenovacaoGarantia::customerAndCityFilters()
{
    QFETCH(int, filtro);
    QFETCH(QString, texto);
    QFETCH(QString, cidade);
    QFETCH(QStringList, pedidos);
    seedWarranties();
    TfrmRelRenovacaoGarantia w;
    w.filtros->button(filtro)->click();
    if (!cidade.isEmpty()) {
        w.CheckBox1->click();
        QVERIFY(w.cbCidade->isEnabled());
        // The popup must open before findText: at opening the combo holds just SOUSA, so PATOS
        // would not be found and the index would become -1.
        w.cbCidade->showPopup();
        w.cbCidade->setCurrentIndex(w.cbCidade->findText(cidade));
        w.cbCidade->hidePopup();
    }
    // The search button is not pressed afterwards; the list has to follow the filters by itself.
    type(w.Edit1, texto);
    QStringList shown;
    // The order number is not among the grid's columns, so it is read from the query behind it.
    for (int row = 0; row < w.qryLista->RecordCount(); ++row)
        shown << w.qryLista->valueAt(row, w.qryLista->FieldByName(u"numped"_s).index()).toString();
    QCOMPARE(shown, pedidos);
}

void tst_RenovacaoGarantia::exchangeTakesTheRowOffTheList()
{
    seedWarranties();
    TfrmRelRenovacaoGarantia w;
    // The action works on the current row, so the cursor is put on order 301 first. Its coditem is
    // kept now because the row leaves the list after the exchange.
    QVERIFY(w.qryLista->Locate(u"numped"_s, 301));
    const qint64 coditem = w.qryLista->FieldByName(u"coditem"_s).AsInteger();
    // Refusing must change nothing, so the three rows stay; the same action is then repeated with
    // Yes.
    tests::dialogs().answer(Button::No);
    w.InformarTroca1->trigger();
    QCOMPARE(gridRows(w.DBGrid1).size(), 3);
    tests::dialogs().answer(Button::Yes);
    w.InformarTroca1->trigger();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].text, u"Informar a troca do produto?"_s);
    QCOMPARE(boxes[1].title, u"Atenção"_s);
    // Gathering the marked lines into one value also proves that no other line was touched: two of
    // them would give a text such as "1,3", which doesn't convert to the expected number. The
    // seeded exchange of 02/03 has another date and stays out.
    QCOMPARE(tests::scalar(u"select group_concat(coditem) from pedidoitens where dttroca = "
                           u"'2026-03-16'"_s)
                 .toLongLong(),
             coditem);
    QCOMPARE(columnOf(w.DBGrid1, 4), (QStringList{u"12"_s, u"11"_s}));
}

void tst_RenovacaoGarantia::document_data()
{
    QTest::addColumn<QString>("cnpj");
    QTest::addColumn<QString>("printed");
    QTest::newRow("cnpj") << u"12.345.678/0001-90"_s << u"CNPJ    : 12.345.678/0001-90"_s;
    // The bare mask is 14 characters long even when trimmed, so a plain length test would take it
    // for a CNPJ; it must fall back to the CPF.
    QTest::newRow("so_pontuacao_da_mascara") << u"  .   .   /    -  "_s
                                             << u"CPF     : 111.222.333-44"_s;
    QTest::newRow("vazio") << QString() << u"CPF     : 111.222.333-44"_s;
    // This row and the next fix the boundary: 9 characters give the CPF, 10 give the CNPJ. The
    // spaces around the longer one are neither counted nor printed.
    QTest::newRow("nove_caracteres") << u"123456789"_s << u"CPF     : 111.222.333-44"_s;
    QTest::newRow("dez_caracteres") << u" 1234567890 "_s << u"CNPJ    : 1234567890"_s;
}

void tst_RenovacaoGarantia::document()
{
    QFETCH(QString, cnpj);
    QFETCH(QString, printed);
    QCOMPARE(sales::warrantyDocument(cnpj, u"111.222.333-44"_s), printed);
}

void tst_RenovacaoGarantia::printedList()
{
    seedWarranties();
    TfrmRelRenovacaoGarantia w;
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // The whole page is compared, positions included, so moving a label or changing a text breaks
    // it. The records follow the grid's order, the heading says TODAS because no city is chosen,
    // and an empty second phone leaves the first alone. The printing time in the heading matches
    // only under a fixed clock.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  10+1..85+9       8  Relacao de Renovacao de Garantia\n"
        u"02  32+5..63+5      32  Periodo: 01/03/2026 a 16/03/2026\n"
        u"02  87+2..96        64  Pagina: 1 de 1\n"
        u"03  42..54          33  Cidade: TODAS\n"
        u"03  74+6..96        64  Impresso em: 16/03/2026 10:30:00\n"
        u"04  83+7..96        64  Impresso por: MARIA\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..17+5         65  Dt.Prev.Troca: 07/03/2026\n"
        u"06  40..54+4        64  Dt. Pedido: 05/02/2026\n"
        u"06  70..80+9        64  Garantia: 30 dias\n"
        u"07  1..18+9         64  Cliente : 12 - ANTONIO LIMA\n"
        u"07  40..55+8        64  CPF     : 987.654.321-00\n"
        u"07  70..76+7        64  Vencim. : 9\n"
        u"08  1..13+3         64  Endereco: RUA B, SN\n"
        u"08  40..53          64  Bairro  : BELA VISTA\n"
        u"08  70..79+5        65  Cidade  : PATOS\n"
        u"09  1..12+6         64  Produto : CORRENTE\n"
        u"09  40..55+1        64  Qt./Pr. : 1 R$ 1.234,50\n"
        u"09  70..85+8        64  Fone(s) : (83) 3421-2222\n"
        u"10  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"11  1..17+5         65  Dt.Prev.Troca: 07/03/2026\n"
        u"11  40..54+4        64  Dt. Pedido: 02/03/2026\n"
        u"11  70..80+2        64  Garantia: 5 dias\n"
        u"12  1..19+6         64  Cliente : 11 - MARIA PEREIRA\n"
        u"12  40..55+8        64  CPF     : 123.456.789-09\n"
        u"12  70..76+7        64  Vencim. : 9\n"
        u"13  1..16+8         64  Endereco: AV BRASIL, 500\n"
        u"13  40..50+2        64  Bairro  : JARDIM\n"
        u"13  70..79+5        65  Cidade  : SOUSA\n"
        u"14  1..11+9         64  Produto : BATERIA\n"
        u"14  40..55+1        64  Qt./Pr. : 1 R$ 1.234,50\n"
        u"14  70..85+8        64  Fone(s) : (83) 3522-1111\n"
        u"15  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"16  1..17+5         65  Dt.Prev.Troca: 16/03/2026\n"
        u"16  40..54+4        64  Dt. Pedido: 16/12/2025\n"
        u"16  70..80+9        64  Garantia: 90 dias\n"
        u"17  1..21           64  Cliente : 10 - JOSE DAS COUVES\n"
        u"17  40..58+6        64  CNPJ    : 12.345.678/0001-90\n"
        u"17  70..76+7        64  Vencim. : 0\n"
        u"18  1..16+8         64  Endereco: RUA DO SOL, 12\n"
        u"18  40..50+2        64  Bairro  : CENTRO\n"
        u"18  70..79+5        65  Cidade  : PATOS\n"
        u"19  1..18+2         64  Produto : RELOGIO DE PULSO\n"
        u"19  40..55+1        64  Qt./Pr. : 1 R$ 1.234,50\n"
        u"19  70..92+4       128  Fone(s) : (83) 3421-0000 (83) 9999-0000\n"
        u"20  1..95           32  -----------------------------------------------------------------------------------------------\n"));
}

// The test class is declared in a .cpp, so the moc include below has to stay for its meta-object
// code to be built.
TARVELO_TEST_MAIN(tst_RenovacaoGarantia)
#include "tst_renovacaogarantia.moc"
