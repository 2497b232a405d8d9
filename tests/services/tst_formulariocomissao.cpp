/*
 * Runs the commission payment windows against a seeded database: the summary by salesperson, the
 * analyses by order and by product, the payment, and the conference opened from a summary row, on
 * screen and on paper. init() puts the same orders back for each test, so the expected figures are
 * sums over seedLines(). Answers and modal callbacks are queued on tests::dialogs() before the
 * command that opens the box, and the texts shown are taken from it afterwards. Payments are
 * checked in the tables through payables() and paidLines() as well as in the grids. The expected
 * dates need a clock standing at 16/03/2026.
 */
#include "tests/services/commissionfixture.h"
#include "tests/services/percentbox.h"
#include "tests/support/paper.h"

#include "platform/print/graphicreport.h"
#include "platform/print/preview.h"
#include "services/commissions/tfrmformulariocomissao.h"
#include "services/commissions/tfrmrelconfcomissao.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>

using platform::Button;
using namespace commissionfixture;

namespace {

// The window opens on 01/03/2026 to 16/03/2026, by billing date.
void seedLines()
{
    // The order numbers are fixed and seeded again for each test, so the rows of the test before
    // have to go first.
    clear();
    customers();
    salesperson(5, u"ANA"_s, u"ANA MARIA"_s);
    salesperson(6, QVariant(), u"BRUNO COSTA"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, Referencia) values "
                u"(1, 'ANEL', 'AN-1'), (2, 'COLAR', 'CO-2')"_s);
    // Taken on 4 March and billed on the 5th. Its commission of 7 is the sum of its two lines, 3
    // and 4.
    order({201, 5, u"P"_s, 200, 7, QDate(2026, 3, 5), {}, QDate(2026, 3, 4)});
    // The last three figures are quantity, unit price and table price: 2 at 50 where the table
    // says 55. The conference shows that as a discount of 10,00 percent, the difference of 5 over
    // the 50 charged.
    line({201, 5, 3, {}, 100, 1, 2, 50, 55});
    line({201, 5, 4, {}, 100, 2, 1, 100, 110});
    order({202, 5, u"P"_s, 100, 10, QDate(2026, 2, 20)}); // billed before the period
    line({202, 5, 10});
    order({203, 5, u"P"_s, 100, 8}); // not billed
    line({203, 5, 8});
    // BRUNO's order holds 2,50 for him and 1,00 for ANA, 3,50 together. It tells two readings
    // apart: the summary goes by the salesperson of the line, the conference by the salesperson of
    // the order.
    order({204, 6, u"P"_s, 150, 3.5, QDate(2026, 3, 10), {}, QDate(2026, 3, 9), 11});
    line({204, 6, 2.5});
    line({204, 5, 1, {}, 50, 1});
    // Billed inside the period, so it is the payment date on its line alone that keeps it out of
    // the summary.
    order({205, 5, u"P"_s, 100, 6, QDate(2026, 3, 12)});
    line({205, 5, 6, QDate(2026, 3, 13)}); // already paid
    // The summary counts this 0,50 for ANA, while her conference lists order 201 alone.
    order({206, 5, u"C"_s, 10, 0.5, QDate(2026, 3, 14), {}, QDate(2026, 3, 14), 10, u"N"_s});
    line({206, 5, 0.5, {}, 10, 2});
}

// Returns the payables as one string, rows split by commas in coddebito order and fields by bars.
// With no row group_concat gives null, which ifnull turns into the empty text that the tests
// compare with QString(). concat_ws drops a null field together with its bar, so an unset column
// shows up as a missing piece.
QString payables()
{
    return tests::scalar(u"select ifnull(group_concat(concat_ws('|', codfunc, dtpagamento, vlpago, historico, "
                         u"codconta, Usuario) order by coddebito), '') from contaspagar"_s)
        .toString();
}

// Returns order, salesperson and payment date of the lines in coditem order. The dash for an open
// line is needed: concat gives null as soon as one argument is null, and group_concat skips nulls,
// so unpaid lines would otherwise vanish from the text instead of showing as unpaid.
QString paidLines()
{
    return tests::scalar(u"select group_concat(concat(numped, ':', codfunc, ':', ifnull(dtpagcomissao, '-')) "
                         u"order by coditem) from pedidoitens"_s)
        .toString();
}

} // namespace

// The tests may pay, delete or alter lines freely, because none of them builds on what another
// left. Within a test the order matters: scripted answers are used up one by one, so each command
// needs its own set queued beforehand.
class tst_FormularioComissao : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void summaryOfOpenLinesBilledInThePeriod();
    void analysesByOrderAndProduct();
    void generatePaysAndMarksTheSameLines();
    void generateTwicePaysOnce();
    void conferenceOfTheOrdersSalesperson();
    void conferencePercentChangesOneLine();
    void printedConference();
    void printedSummary();
    void conferenceBreaksPagesEverySecondLine();
    void printedConferenceKeepsAQuantityWhole();
};

void tst_FormularioComissao::initTestCase()
{
    // Has to run before the first test: conferencePercentChangesOneLine() casts tests::dialogs()
    // to KeyedInputBoxes without a check, which holds only while that is the object installed.
    KeyedInputBoxes::install();
}

void tst_FormularioComissao::init()
{
    // This slot hides the one of the base class, so the base set-up runs only because it is called
    // here, ahead of the seeding.
    TestCase::init();
    seedLines();
}

void tst_FormularioComissao::summaryOfOpenLinesBilledInThePeriod()
{
    TfrmFormularioComissao w;
    // The period runs from the first of the current month to today, and today is 16/03/2026 for
    // these tests. The seeded dates are placed around these two limits.
    QCOMPARE(w.dt1->typed(), u"01/03/2026"_s);
    QCOMPARE(w.dt2->typed(), u"16/03/2026"_s);
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    // ANA: her lines of 201, her line on BRUNO's 204 and the uncounted 206;
    // not the order billed in February, the unbilled one nor the paid line.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"5|ANA MARIA|8,50"_s, u"6|BRUNO COSTA|2,50"_s}));
    // The total is the sum of the rows shown: 8,50 for ANA (3 + 4 + 1 + 0,50) and 2,50 for BRUNO.
    QCOMPARE(w.lblTotal->text(), u"11,00"_s);
    // Moving the start back to 1 February takes in order 202, billed on 20 February with 10,00.
    // ANA goes from 8,50 to 18,50 and BRUNO, who has nothing there, stays at 2,50.
    w.dt1->setText(u"01/02/2026"_s);
    w.btnPesquisar->click();
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"5|ANA MARIA|18,50"_s, u"6|BRUNO COSTA|2,50"_s}));
}

void tst_FormularioComissao::analysesByOrderAndProduct()
{
    TfrmFormularioComissao w;
    const int ana = w.DBLookupComboBox1->findData(5);
    w.DBLookupComboBox1->setCurrentIndex(ana);
    // The index was set from code, which is no click by the user, so the handler that fills the
    // grid is called by hand.
    w.DBLookupComboBox1Click();
    // By order date: the order billed in February was taken in March.
    QCOMPARE(gridRows(w.DBGrid2), (QStringList{u"04/03/2026|201|7,00"_s, u"09/03/2026|204|1,00"_s,
                                               u"10/03/2026|202|10,00"_s, u"14/03/2026|206|0,50"_s}));
    // The analysis by product has a salesperson box of its own, so ANA is chosen a second time.
    w.DBLookupComboBox2->setCurrentIndex(w.DBLookupComboBox2->findData(5));
    w.DBLookupComboBox2Click();
    // ANEL adds up the lines of 201, 202 and 204: quantity 2 + 1 + 1, value 100 + 100 + 50,
    // commission 3 + 10 + 1. COLAR adds up 201 and 206: 1 + 1, 100 + 10 and 4 + 0,50. The unbilled
    // 203 and the paid 205 are in neither.
    QCOMPARE(gridRows(w.DBGrid3), (QStringList{u"1|ANEL|4,0|250,00|14,00"_s, u"2|COLAR|2,0|110,00|4,50"_s}));
    // Odd rows white on gray, even rows black on white.
    const QModelIndex first = w.DBGrid2->model()->index(0, 0);
    const QModelIndex second = w.DBGrid2->model()->index(1, 0);
    // Odd and even count from one, as a reader of the grid does, so model row 0 is an odd row and
    // row 1 an even one.
    QCOMPARE(first.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::gray));
    QCOMPARE(first.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
    QCOMPARE(second.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
}

// Goes through the command three times in one window: declined, refused because the figure
// changed, and paid. The first two must leave contaspagar empty, so that the single payable at the
// end can come only from the third.
void tst_FormularioComissao::generatePaysAndMarksTheSameLines()
{
    TfrmFormularioComissao w;
    // Gerar1 pays the salesperson of the current row, so the row is chosen first.
    QVERIFY(w.qryRelatorioSintetico->Locate(u"codfunc"_s, 5));
    // Answers are used in the order they are queued: No to the question, then Ok to the notice
    // that follows it.
    tests::dialogs().answer(Button::No);
    tests::dialogs().answer(Button::Ok);
    w.Gerar1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{u"Tem certeza de que quer pagar a comissão hoje?"_s,
                                                        u"Operação abortada com sucesso."_s}));
    QCOMPARE(payables(), QString());

    // A line billed on the period's last day after the list was read is not
    // paid behind the clerk's back: the payment is refused, naming the figure,
    // and the list read again shows it; paid then, what is paid is what is
    // open when the payment locks it, the last day included, and only that
    // is marked.
    order({207, 5, u"P"_s, 10, 0.333, QDate(2026, 3, 16)});
    // ANA's open lines now come to 8,50 + 0,333 = 8,833, while the window still shows 8,50. The
    // third decimal also puts the rounding to 8,83 to the test.
    tests::exec(u"insert into pedidoitens (numped, codfunc, vlcomissao, vlliq, codprod) "
                u"values (207, 5, 0.333, 10, 1)"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.Gerar1->trigger();
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"A comissão de ANA MARIA mudou em outra estação (8,50 na tela, 8,83 agora); nada foi gravado."_s);
    QCOMPARE(payables(), QString());
    // The refusal reads the list again, so the clerk sees the new figure before deciding once
    // more.
    QCOMPARE(gridRows(w.DBGrid1).value(0), u"5|ANA MARIA|8,83"_s);
    // The reread must keep ANA as the current row, since the next Gerar1 pays whoever is current
    // and nothing locates her again.
    QCOMPARE(w.qryRelatorioSintetico->FieldByName(u"codfunc"_s).AsInteger(), 5);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.Gerar1->trigger();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Comissão lançada com sucesso."_s);
    QCOMPARE(payables(), u"5|2026-03-16|8.83|Lançamento ref. comissão de ANA MARIA|44|MARIA"_s);
    // Five lines get today's date: both of 201, ANA's on 204, and those of 206 and 207. The
    // February 202, the unbilled 203 and BRUNO's line on 204 stay open, and 205 keeps its earlier
    // date of 13 March.
    QCOMPARE(paidLines(), u"201:5:2026-03-16,201:5:2026-03-16,202:5:-,203:5:-,204:6:-,204:5:2026-03-16,"
                          u"205:5:2026-03-13,206:5:2026-03-16,207:5:2026-03-16"_s);
    // Ties the payable to the marks: the lines dated today add up to 8,833, which rounds to the
    // 8,83 paid. A line marked but not paid for, or the reverse, would part the two figures.
    QCOMPARE(tests::scalar(u"select round(sum(vlcomissao), 2) from pedidoitens where dtpagcomissao = "
                           u"'2026-03-16'"_s)
                 .toDouble(),
             8.83);
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"6|BRUNO COSTA|2,50"_s});
    QCOMPARE(w.lblTotal->text(), u"2,50"_s);
}

void tst_FormularioComissao::generateTwicePaysOnce()
{
    TfrmFormularioComissao first;
    TfrmFormularioComissao second;
    // Both windows have read their lists before either pays, so the second still shows 2,50 when
    // its turn comes.
    for (auto *w : {&first, &second})
        QVERIFY(w->qryRelatorioSintetico->Locate(u"codfunc"_s, 6));
    // The same two answers serve both windows: Yes to the question, then Ok to the success notice
    // in the first and to the refusal in the second.
    for (auto *w : {&first, &second}) {
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w->Gerar1->trigger();
    }
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"A comissão de BRUNO COSTA mudou em outra estação (2,50 na tela, 0,00 agora); nada foi gravado."_s);
    // One payable, from the first window. The amount is the column read as text, without a
    // trailing zero, hence 2.5.
    QCOMPARE(payables(), u"6|2026-03-16|2.5|Lançamento ref. comissão de BRUNO COSTA|44|MARIA"_s);
}

void tst_FormularioComissao::conferenceOfTheOrdersSalesperson()
{
    TfrmFormularioComissao w;
    QVERIFY(w.qryRelatorioSintetico->Locate(u"codfunc"_s, 6));
    QStringList rows;
    QString vendedor, d1;
    // The callback has to be registered before the double click, because the conference is modal
    // and the call returns once it is closed. What the test needs is copied out into locals
    // meanwhile.
    tests::dialogs().onModal(u"TfrmRelConfComissao"_s, [&](QDialog *d) {
        auto *conf = static_cast<TfrmRelConfComissao *>(d);
        rows = gridRows(conf->DBGrid1);
        vendedor = conf->lblVendedor->text();
        d1 = conf->dt1->typed();
        return 0;
    });
    w.DBGrid1DblClick();
    QCOMPARE(vendedor, u"BRUNO COSTA"_s);
    // The conference opens on the same first day as the summary it was called from.
    QCOMPARE(d1, u"01/03/2026"_s);
    // By the order's salesperson: ANA's line on BRUNO's order shows here.
    QCOMPARE(rows, (QStringList{
                       u"204|11|MARIA PEREIRA||1|ANEL|AN-1|100,000|100,000|0,00|1|50,00|2,00|1,00"_s,
                       u"204|11|MARIA PEREIRA||1|ANEL|AN-1|100,000|100,000|0,00|1|100,00|2,50|2,50"_s}));
}

void tst_FormularioComissao::conferencePercentChangesOneLine()
{
    // The scripted steps belong to the derived class, so the shared dialogs object is cast to it.
    // Both names refer to one object, and answers queued through either are seen by the same
    // boxes.
    auto &boxes = static_cast<KeyedInputBoxes &>(tests::dialogs());
    TfrmFormularioComissao w;
    QVERIFY(w.qryRelatorioSintetico->Locate(u"codfunc"_s, 5));
    QStringList before, after;
    tests::dialogs().onModal(u"TfrmRelConfComissao"_s, [&](QDialog *d) {
        auto *conf = static_cast<TfrmRelConfComissao *>(d);
        before = gridRows(conf->DBGrid1);
        // The command changes the current line, here COLAR, with 4,00 on 100,00.
        conf->qryLista->Locate(u"codprod"_s, 2);
        // What is no percent, or one below zero, is refused in words and
        // offered again to be corrected.
        boxes.act({u"teclas:abc"_s, u"colar:-10"_s, u"corrigir"_s});
        // One Ok for each of the two refusals, the text that is no number and the negative one.
        tests::dialogs().answer(Button::Ok);
        tests::dialogs().answer(Button::Ok);
        conf->AlterarPercentiualdeComisso1->trigger();
        after = gridRows(conf->DBGrid1);
        return 0;
    });
    w.DBGrid1DblClick();
    // No step may be left over: it would mean that the box opened fewer times than the script
    // expects.
    QCOMPARE(boxes.unused(), 0);
    QCOMPARE(boxes.offered(), (QStringList{QString(), u"abc"_s, u"-10"_s}));
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"'abc' não é um valor numérico válido"_s,
                          u"'-10' não é um valor válido: o valor não pode ser negativo."_s}));
    QCOMPARE(before, (QStringList{u"201|10|JOSE DAS COUVES|ZE|1|ANEL|AN-1|55,000|50,000|10,00|2|100,00|3,00|3,00"_s,
                                  u"201|10|JOSE DAS COUVES|ZE|2|COLAR|CO-2|110,000|100,000|10,00|1|100,00|4,00|4,00"_s}));
    // The corrected box is read as 10 percent, so 4,00 becomes 10,00 on a net value of 100,00.
    QCOMPARE(after[1], u"201|10|JOSE DAS COUVES|ZE|2|COLAR|CO-2|110,000|100,000|10,00|1|100,00|10,00|10,00"_s);
    // The order keeps its own commission; the summary shows the new total
    // once the conference is closed.
    QCOMPARE(tests::scalar(u"select vlcomissao from pedido where numped = 201"_s).toDouble(), 7.0);
    // 14,50 is 3 + 10 + 1 + 0,50: COLAR's commission rose by 6 and the other three lines kept
    // theirs.
    QCOMPARE(gridRows(w.DBGrid1).first(), u"5|ANA MARIA|14,50"_s);
}

void tst_FormularioComissao::printedConference()
{
    TfrmFormularioComissao w;
    QVERIFY(w.qryRelatorioSintetico->Locate(u"codfunc"_s, 5));
    QString paper;
    tests::dialogs().onModal(u"TfrmRelConfComissao"_s, [&](QDialog *d) {
        auto *conf = static_cast<TfrmRelConfComissao *>(d);
        // The print button opens the preview while the conference is itself still open, so the
        // paper is captured inside the callback.
        paper = tests::previewedPaper([&] { conf->SpeedButton3->click(); });
        return 0;
    });
    w.DBGrid1DblClick();
    // Rows every second line between the column rules, a rule under the
    // last order, then the totals.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  32+3..117+7      8  Relacao de Conferencia das Comissoes\n"
        u"01  143+2..150     128  Pagina 1 de 1\n"
        u"02  59+5..90+5      32  Periodo: 01/03/2026 a 16/03/2026\n"
        u"02  131+8..150     128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  64+5..85+5      33  Vendedor(a): ANA MARIA\n"
        u"03  139+6..150     128  Impresso por: MARIA\n"
        u"04  2..5+2          65  Pedido\n"
        u"04  15..18+9        65  Cliente\n"
        u"04  30..33+9        65  Produto\n"
        u"04  60..66          65  Referencia\n"
        u"04  75..81          65  Pr. Tabela\n"
        u"04  85..90+3        65  Pr. Unit.\n"
        u"04  95..96+8        65  Qtde\n"
        u"04  105..108+9      65  % Desc.\n"
        u"04  115..117+5      65  Total\n"
        u"04  125..130+3      65  % Comiss.\n"
        u"04  135..139+6      65  Comissao\n"
        u"05  1..150          32  ------------------------------------------------------------------------------------------------------------------------------------------------------\n"
        u"06  1..1            32  |\n"
        u"06  2..3+1          64  201\n"
        u"06  14..14          32  |\n"
        u"06  15..24+5        64  JOSE DAS COUVES\n"
        u"06  29..29          32  |\n"
        u"06  30..31+8        64  ANEL\n"
        u"06  59..59          32  |\n"
        u"06  60..61+8        64  AN-1\n"
        u"06  74..74          32  |\n"
        u"06  77+8..80+3      64  55,00\n"
        u"06  84..84          32  |\n"
        u"06  87+8..90+3      64  50,00\n"
        u"06  94..94          32  |\n"
        u"06  99+3..99        64  2\n"
        u"06  104..104        32  |\n"
        u"06  107+8..110+3    64  10,00\n"
        u"06  114..114        32  |\n"
        u"06  117+1..120+3    64  100,00\n"
        u"06  124..124        32  |\n"
        u"06  128+5..130+3    64  3,00\n"
        u"06  134..134        32  |\n"
        u"06  138+5..140+3    64  3,00\n"
        u"06  144..144        32  |\n"
        u"07  1..1            32  |\n"
        u"07  14..14          32  |\n"
        u"07  29..29          32  |\n"
        u"07  59..59          32  |\n"
        u"07  74..74          32  |\n"
        u"07  84..84          32  |\n"
        u"07  94..94          32  |\n"
        u"07  104..104        32  |\n"
        u"07  114..114        32  |\n"
        u"07  124..124        32  |\n"
        u"07  134..134        32  |\n"
        u"07  144..144        32  |\n"
        u"08  1..1            32  |\n"
        u"08  2..3+1          64  201\n"
        u"08  14..14          32  |\n"
        u"08  15..24+5        64  JOSE DAS COUVES\n"
        u"08  29..29          32  |\n"
        u"08  30..32+5        64  COLAR\n"
        u"08  59..59          32  |\n"
        u"08  60..61+8        64  CO-2\n"
        u"08  74..74          32  |\n"
        u"08  77+1..80+3      64  110,00\n"
        u"08  84..84          32  |\n"
        u"08  87+1..90+3      64  100,00\n"
        u"08  94..94          32  |\n"
        u"08  99+3..99        64  1\n"
        u"08  104..104        32  |\n"
        u"08  107+8..110+3    64  10,00\n"
        u"08  114..114        32  |\n"
        u"08  117+1..120+3    64  100,00\n"
        u"08  124..124        32  |\n"
        u"08  128+5..130+3    64  4,00\n"
        u"08  134..134        32  |\n"
        u"08  138+5..140+3    64  4,00\n"
        u"08  144..144        32  |\n"
        u"09  1..1            32  |\n"
        u"09  14..14          32  |\n"
        u"09  29..29          32  |\n"
        u"09  59..59          32  |\n"
        u"09  74..74          32  |\n"
        u"09  84..84          32  |\n"
        u"09  94..94          32  |\n"
        u"09  104..104        32  |\n"
        u"09  114..114        32  |\n"
        u"09  124..124        32  |\n"
        u"09  134..134        32  |\n"
        u"09  144..144        32  |\n"
        u"10  1..150          32  ------------------------------------------------------------------------------------------------------------------------------------------------------\n"
        u"11  1..22           33  Total da Venda: 200,00\n"
        u"11  50..72          33  Total da Comissao: 7,00\n"));
}

void tst_FormularioComissao::printedSummary()
{
    TfrmFormularioComissao w;
    QStringList texts;
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        // The texts are copied while the preview is open, since the pointer to its document is of
        // use only within the callback. Page index 0 is the first page.
        texts = static_cast<platform::PrintPreview *>(d)->document()->texts(0);
        return 0;
    });
    w.SpeedButton3->click();
    QCOMPARE(texts, (QStringList{u"Relação de Comissão a Pagar"_s, u"Gerado segunda-feira, 16 de março de 2026"_s, u"Código"_s, u"Funcionário"_s, u"Valor"_s, u"5"_s, u"ANA MARIA"_s, u"8,50"_s, u"6"_s, u"BRUNO COSTA"_s, u"2,50"_s, u"Total:"_s, u"11,00"_s}));
}

// 30 rows of one order: 23 on lines 6, 8, ..., 50 of the first page, the
// rest from line 7 of the second (the break falls between a row and the blank
// line after it).
void tst_FormularioComissao::conferenceBreaksPagesEverySecondLine()
{
    // Order 201 stays but loses its lines, so the 30 added below are the whole of the conference.
    tests::exec(u"delete from pedidoitens"_s);
    for (int p = 1; p <= 30; ++p) {
        // Products 1 and 2 are already seeded. With ignore their insert is passed over instead of
        // failing on the key, and they keep the names ANEL and COLAR.
        tests::exec(u"insert ignore into cadprod (codprod, descricao) values (?, ?)"_s,
                    {p, u"PRODUTO %1"_s.arg(p, 2, 10, QChar(u'0'))});
        line({201, 5, 1, {}, 10, p});
    }
    // The lines left are all ANA's, so the summary has a single row and no Locate is needed before
    // the double click.
    TfrmFormularioComissao w;
    QString paper;
    tests::dialogs().onModal(u"TfrmRelConfComissao"_s, [&](QDialog *d) {
        paper = tests::previewedPaper([&] { static_cast<TfrmRelConfComissao *>(d)->SpeedButton3->click(); });
        return 0;
    });
    w.DBGrid1DblClick();
    // The text begins with a page header, so the split leaves an empty piece in front. Skipping it
    // makes pages[0] the first page.
    const QStringList pages = paper.split(u"== página "_s, Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    // Gives the line numbers of the order rows on a page, read from the two digits that open each
    // run.
    const auto rowLines = [](const QString &page) {
        QList<int> lines;
        for (const QString &run : page.split(u'\n'))
            if (run.endsWith(u"  64  201"_s)) // the order number opens each row
                lines << run.left(2).toInt();
        return lines;
    };
    QList<int> first;
    for (int line = 6; line <= 50; line += 2)
        first << line;
    QCOMPARE(rowLines(pages[0]), first);
    QCOMPARE(rowLines(pages[1]), (QList<int>{7, 9, 11, 13, 15, 17, 19}));
    QVERIFY(pages[1].contains(QRegularExpression(u"\\n22 [^\\n]*Total da Venda: 300,00\\n"_s)));
}


// A quantity wider than its cell prints whole (smaller) or as no figure at
// all, never cut to its first digits, which read as another quantity.
void tst_FormularioComissao::printedConferenceKeepsAQuantityWhole()
{
    tests::exec(u"update pedidoitens set qt = 1234.5 where numped = 201 and codprod = 1"_s);
    TfrmFormularioComissao w;
    QVERIFY(w.qryRelatorioSintetico->Locate(u"codfunc"_s, 5));
    QString paper;
    tests::dialogs().onModal(u"TfrmRelConfComissao"_s, [&](QDialog *d) {
        auto *conf = static_cast<TfrmRelConfComissao *>(d);
        paper = tests::previewedPaper([&] { conf->SpeedButton3->click(); });
        return 0;
    });
    w.DBGrid1DblClick();
    const QString quantities =
        paper.split(u'\n').filter(QRegularExpression(u"^06 .*\\.\\.99 "_s)).join(u'\n');
    // The spaces before and the line end after make this the whole run, so a longer or shorter
    // figure does not pass for it.
    QVERIFY2(paper.contains(u"  1.234,5\n"_s), qPrintable(quantities));
    QVERIFY2(!paper.contains(u"  1.234,\n"_s), qPrintable(quantities));
}

TARVELO_TEST_MAIN(tst_FormularioComissao)
#include "tst_formulariocomissao.moc"
