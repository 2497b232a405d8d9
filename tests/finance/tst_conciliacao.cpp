/*
 * Reconciles pending titles into new parts, both by calling writeReconciliation and through the
 * two windows that gather the parts, and compares what the tables hold before and after. The seed
 * has seven titles with fixed codes, so new ones start at codrec 8 and the queries part old from
 * new at 7. titles() and state() flatten tables into one text, which makes "nothing was written" a
 * comparison of two strings. Parts wait in cadformapag, put there by part() or by the window's add
 * button, until the reconciliation turns them into titles.
 */
#include "tests/finance/partsfixture.h"
#include "tests/support/widgets.h"

#include "app/handoffs.h"
#include "app/logincontext.h"
#include "finance/cashdesk/replacetitles.h"
#include "finance/cashdesk/tfrmfaturamento.h"
#include "finance/cashdesk/tfrmparcelamentoconciliacao.h"
#include "platform/connection.h"
#include "platform/numbers/format.h"
#include "platform/dateedit.h"

#include <QAction>
#include <QComboBox>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Button;
using platform::Money;
namespace cashdesk = finance::cashdesk;
using partsfixture::part;

namespace {

// Customer 20 with pending titles of orders 700 (100,00, commission 5, a
// pre-sale), 701 (50,00, commission 15, an external sale) and 702 (30,00, a
// quote); the consumer customer 99 with a pending title of order 703. Order
// 690 of customer 20 already split, with a borderô title of its own.
void seedReconciliation()
{
    tests::truncate({u"pedido"_s, u"cadcliente"_s, u"cadmoeda"_s, u"contasreceber"_s, u"credcli"_s,
                     u"cadformapag"_s, u"bancos"_s});
    // Customer 99 becomes the consumer, who is refused species paid later; title 4 belongs to him.
    tests::exec(u"update cadparametos set moedadinheiro = 1, CodCliConsumidor = 99"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo, txadministrativa) values "
                "(1, 'DINHEIRO', 'D', 0), (2, 'CHEQUE', 'CH', 0), (3, 'CARTAO', 'CC', 3.5), "
                "(4, 'BORDERO', 'BD', 0), (5, 'PROMISSORIA', 'PR', 0)"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente) values (20, 'CARLA DIAS'), (99, 'CONSUMIDOR')"_s);
    tests::exec(u"insert into bancos (codbanco, banco) values (1, 'BANCO DO BRASIL'), (341, 'ITAU') on duplicate key update banco = values(banco)"_s);
    // The salespeople the titles below refer to.
    tests::registered(tests::Register::Employee, {4, 8});
    tests::exec(u"insert into pedido (numped, codcli, tipopedido, status, Estatistica) values "
                "(690, 20, 'V', 'V', 'S'), (700, 20, 'P', 'V', 'S'), (701, 20, 'E', 'V', 'S'), "
                "(702, 20, 'P', 'O', 'S'), (703, 99, 'P', 'V', 'S')"_s);
    // Five rows have parcela 0 and acertado 'N', the pending ones. Title 6 has no billing date and
    // must be left out of every reconciliation, and title 5 is already split. Titles 2 and 3
    // together make 150 with a commission of 20, the figures the expected texts build on.
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, parcela, vlliq, VlComissao, dtfaturamento, "
                "acertado, CodVendedor, moeda, moedaorig) values "
                "(1, 690, 20, '0', 40, 0, '2026-03-01', 'N', 4, 4, 4), "
                "(2, 700, 20, '0', 100, 5, '2026-03-10', 'N', 4, null, null), "
                "(3, 701, 20, '0', 50, 15, '2026-03-11', 'N', 8, null, null), "
                "(4, 703, 99, '0', 20, 0, '2026-03-11', 'N', 4, null, null), "
                "(5, 690, 20, '1', 60, 0, '2026-03-01', 'S', 4, 1, 1), "
                "(6, 702, 20, '0', 30, 0, null, 'N', 4, null, null)"_s);
    // Titles of order 700 reconciled before the window starts must not be
    // mistaken for this reconciliation's borderô parts.
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, parcela, vlliq, dtfaturamento, acertado, "
                "moeda, moedaorig) values (7, 700, 20, '2', 10, '2026-03-01', 'S', 4, 4)"_s);
}

// Gives one slash-separated group for each title, in the order of codrec. The condition goes into
// the SQL as it is and defaults to all rows.
QString titles(const char *where = "1")
{
    // concat_ws skips nulls, so each column that may be null gets a '-' to hold its position.
    // ".0000" is removed before ".00"; the other way round 5.0000 would end up as 500.
    return tests::scalar(u"select group_concat(concat_ws('/', codrec, numped, parcela, vlliq, acertado, "
                         "ifnull(moedaorig, '-'), ifnull(round(VLCOMISSAO, 2), '-'), "
                         "ifnull(round(PERCCOMISS, 4), '-'), ifnull(CodVendedor, '-'), ifnull(NumPedOrig, '-')) "
                         "order by codrec) from contasreceber where "_s +
                         QString::fromLatin1(where))
        .toString()
        .replace(u".0000"_s, QString())
        .replace(u".00"_s, QString());
}

QString state(const char *where = "1")
{
    // The condition narrows the titles alone; parts, credits and orders are always taken whole. An
    // empty table gives an empty piece between two bars, as in the expected texts.
    QStringList parts{titles(where)};
    for (const char *sql :
         {"select group_concat(concat_ws('/', numped, valor) order by codforma) from cadformapag",
          "select group_concat(concat_ws('/', NumPedOrig, codcli, valor) order by CodCred) from credcli",
          "select group_concat(concat_ws('/', numped, tipopedido, ifnull(NumPedOrig, '-')) order by numped) "
          "from pedido"})
        parts << tests::scalar(QString::fromLatin1(sql)).toString();
    return parts.join(u" | "_s);
}

void chooseSpecies(PartsDialog &w, const QString &name)
{
    // The list is filled by the activation, so it has to come before the choice.
    w.DBLookupComboBox1MouseActivate();
    QVERIFY(chooseItem(w.DBLookupComboBox1, name)); // closes the box: the species is taken
}

// Species first, since choosing it enables or disables the other fields and the button.
void addPart(PartsDialog &w, const QString &species, const QString &value)
{
    chooseSpecies(w, species);
    type(w.edtValor, value);
    w.Button1->click();
}

} // namespace

class TestConciliacao : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void gravaAConciliacao_data();
    void gravaAConciliacao();
    void falhaNoMeioNaoGravaNada();
    void outroCaixaJaConciliou();
    void clienteDeUmTituloMudou();
    void conciliarDesteCliente();
    void conciliarSelecionados();
    void tituloAlteradoEmOutraEstacao_data();
    void tituloAlteradoEmOutraEstacao();
    void consumidorNaoRecebeAPrazo();
};

void TestConciliacao::init()
{
    tests::TestCase::init();
    seedReconciliation();
    partsfixture::logIn(u"JOAO"_s, u"5"_s);
}

void TestConciliacao::cleanup()
{
    // Checked after every test and before the fixture is cleaned up, while the titles the test
    // wrote are still there. An empty text means the totals agree.
    QCOMPARE(tests::titleTotalsDifference(), QString());
    partsfixture::cleanUp();
    tests::TestCase::cleanup();
}

// Whatever the parts: the titles reconciled are gone, the new ones sum the
// parts, which are the titles' value plus the credit booked; titles numbered
// by due date under the highlighted order, with the titles' commission
// percentage; pre-sales point to that order; only the new borderô parts go
// back to pending.
void TestConciliacao::gravaAConciliacao_data()
{
    QTest::addColumn<QString>("parts"); // species:due:value;...
    QTest::addColumn<bool>("credit");
    QTest::addColumn<QString>("expected");
    // Title 8 is the part of 60, although it was given second: it falls due on 20 March, before
    // the 90 of 16 April. The commission is 20 on 150, or 13.3333 %, so 60 carries 8 and 90
    // carries 12. Order 700 turns from 'P' to 'E' and points to itself, while 702, whose title is
    // not in the reconciliation, stays a 'P'.
    QTest::newRow("cobre exatamente")
        << u"1:2026-04-16:90;2:2026-03-20:60"_s << true
        << u"8/700/1/60/S/2/8/13.3333/4/700,9/700/2/90/S/1/12/13.3333/4/700 |  |  | "
           "690/V/-,700/E/700,701/E/-,702/P/-,703/P/-"_s;
    // Parts of 180 against 150 leave 30 as credit of customer 20 under order 700. The percentage
    // is kept and not the sum of 20: 100 carries 13.33 and 80 carries 10.67.
    QTest::newRow("excesso vira crédito")
        << u"1:2026-03-16:100;5:2026-04-16:80"_s << true
        << u"8/700/1/100/S/1/13.33/13.3333/4/700,9/700/2/80/S/5/10.67/13.3333/4/700 |  | 700/20/30 | "
           "690/V/-,700/E/700,701/E/-,702/P/-,703/P/-"_s;
    // The same parts and the same titles as above, with the credits' piece left empty.
    QTest::newRow("selecionados não geram crédito")
        << u"1:2026-03-16:100;5:2026-04-16:80"_s << false
        << u"8/700/1/100/S/1/13.33/13.3333/4/700,9/700/2/80/S/5/10.67/13.3333/4/700 |  |  | "
           "690/V/-,700/E/700,701/E/-,702/P/-,703/P/-"_s;
    // The 50 in species 4 gets parcela 0 and 'N' instead of number 2. Title 7, an older one of the
    // same order and species, has to keep its number.
    QTest::newRow("borderô volta a pendente")
        << u"4:2026-05-01:50;1:2026-03-16:100"_s << true
        << u"8/700/1/100/S/1/13.33/13.3333/4/700,9/700/0/50/N/4/6.67/13.3333/4/700 |  |  | "
           "690/V/-,700/E/700,701/E/-,702/P/-,703/P/-"_s;
}

void TestConciliacao::gravaAConciliacao()
{
    QFETCH(QString, parts);
    QFETCH(bool, credit);
    QFETCH(QString, expected);
    // Taken without titles 2 and 3. Compared at the end with everything up to codrec 7, it shows
    // at once that those two are gone and that the others have not changed.
    const QString others = titles("codrec not in (2, 3)");
    Money sum;
    for (const QString &p : parts.split(u';')) {
        const QStringList f = p.split(u':');
        // part() takes plain C strings. The temporaries last until the call returns, so no copy is
        // needed.
        part(700, f[0].toInt(), f[1].toLatin1().constData(), f[2].toLatin1().constData());
        sum += Money::parse(f[2]);
    }
    const cashdesk::ReplaceResult result = cashdesk::writeReconciliation(
        {.numped = 700, .codcli = 20, .codvendedor = 4, .codrecs = {2, 3}, .creditAllowed = credit});
    QCOMPARE(result.outcome, cashdesk::ReplaceOutcome::Written);
    // The excess is reported even where no credit is allowed: 30 in the third row, with nothing in
    // credcli.
    QCOMPARE(result.excess, sum - Money(150));
    // The parts have no trailing semicolon, so there is one more part than semicolons.
    QCOMPARE(result.newTitles.size(), parts.count(u';') + 1);
    QCOMPARE(state("codrec > 7"), expected);
    QCOMPARE(titles("codrec <= 7"), others);
    QCOMPARE(tests::scalar(u"select sum(vlliq) from contasreceber where codrec > 7"_s).toDouble(), sum.toDouble());
}

// A failure on the second title leaves titles, parts and orders as they were.
void TestConciliacao::falhaNoMeioNaoGravaNada()
{
    // 160 covers the 150 of the titles, so the call cannot end early as short and gets as far as
    // writing.
    part(700, 1, "2026-03-16", "100");
    part(700, 1, "2026-04-16", "60");
    // By the time the second title fails, the first has been written, so an equal state shows that
    // it was undone.
    partsfixture::failOnSecondTitle();
    const QString before = state();
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError,
                             cashdesk::writeReconciliation({.numped = 700, .codcli = 20, .codvendedor = 4,
                                                            .codrecs = {2, 3}, .creditAllowed = true}));
    QCOMPARE(state(), before);
}

// A title split or reconciled meanwhile at another cash desk: nothing is
// written, and parts that no longer cover the titles are not written either.
void TestConciliacao::outroCaixaJaConciliou()
{
    // 150 would pay both titles exactly; the refusal can therefore come from the missing title
    // alone.
    part(700, 1, "2026-03-16", "150");
    tests::exec(u"delete from contasreceber where codrec = 3"_s);
    const QString before = state();
    const cashdesk::Reconciliation r{.numped = 700, .codcli = 20, .codvendedor = 4, .codrecs = {2, 3}};
    QCOMPARE(cashdesk::writeReconciliation(r).outcome, cashdesk::ReplaceOutcome::TitlesChanged);
    QCOMPARE(state(), before);
    // The second call names just title 2, which is still there, so the check of the titles passes
    // and 90 against 100 is what is refused.
    tests::exec(u"update cadformapag set valor = 90"_s);
    QCOMPARE(cashdesk::writeReconciliation({.numped = 700, .codcli = 20, .codrecs = {2}}).outcome,
             cashdesk::ReplaceOutcome::Short);
}

// "deste Cliente" reconciles the titles found as the customer's: one given to
// another customer at another desk before the close writes nothing, and the
// refusal names the title with both customers.
void TestConciliacao::clienteDeUmTituloMudou()
{
    TfrmParcelamentoConciliacao w;
    // highlighted is a codrec: title 3 leads to customer 20, and the empty list asks for all of
    // his billed pending titles.
    w.prepare({.highlighted = 3, .codrecs = {}});
    // The part takes the very text of the value on screen, so there is no shortage or excess to
    // ask about on closing.
    addPart(w, u"DINHEIRO"_s, w.lblValor->text());
    {
        // The change comes over a connection of its own, as from another workstation, and the
        // block closes it before the window writes.
        tests::SecondDesk other;
        other.connection().open();
        other.connection().execute(u"update contasreceber set codcli = 99 where codrec = 2"_s, {});
    }
    const QString before = state();
    tests::dialogs().answer(Button::Ok);
    w.SpeedButton1->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O cliente do título 2 mudou em outra estação (20 CARLA DIAS na tela, 99 CONSUMIDOR "
                         "agora); nada foi gravado."_s});
    QCOMPARE(state(), before);
}

// From the cash desk's command: every billed pending title of the customer,
// whatever its order; parts above the value asked for and booked as credit.
void TestConciliacao::conciliarDesteCliente()
{
    TfrmFaturamento desk;
    desk.show();
    desk.PageControl1->setCurrentIndex(1);
    // The cursor decides both the customer and the order the new titles go under, here 700.
    QVERIFY(desk.qryPendentes->Locate(u"codrec"_s, 2));
    // The checks sit in a handler that runs only if the dialog opens; without this flag the test
    // could pass with none of them made.
    bool ran = false;
    tests::dialogs().onModal(u"TfrmParcelamentoConciliacao"_s, [&](QDialog *d) {
        auto &w = *static_cast<TfrmParcelamentoConciliacao *>(d);
        ran = true;
        // The checks are in an inner lambda because a failed QCOMPARE returns nothing, while the
        // handler has to return the dialog's result.
        [&] {
            QCOMPARE(w.windowTitle(), u"Parcelamento da Conciliação"_s);
            // Title 1 of order 690 comes along, for the customer counts and not the order: 40 +
            // 100 + 50 = 190,00. Title 6 is not billed, and 5 and 7 are no longer pending.
            QCOMPARE(w.titles(), (QList<qint64>{1, 2, 3}));
            QCOMPARE(w.lblCliente->text(), u"CARLA DIAS"_s);
            QCOMPARE(w.lblValor->text(), u"190,00"_s);
            QCOMPARE(w.lblPedido->text(), u"700"_s);
            QCOMPARE(w.edtParcela->text(), u"1"_s);
            // Every species, by name.
            w.DBLookupComboBox1MouseActivate();
            QCOMPARE(w.DBLookupComboBox1->count(), 5);
            QCOMPARE(w.DBLookupComboBox1->itemText(0), u"BORDERO"_s);
            addPart(w, u"DINHEIRO"_s, u"100,00"_s);
            QCOMPARE(w.lblSaldo->text(), u"90,00"_s);
            // After the first part the due date moves on one month, from 16 March to 16 April.
            QCOMPARE(w.edtVencimento->date(), QDate(2026, 4, 16));
            // Money stops at the cent: a part of 33,335 is no amount.
            chooseSpecies(w, u"DINHEIRO"_s);
            type(w.edtValor, u"33,335"_s);
            tests::dialogs().answer(Button::Ok);
            w.Button1->click();
            // The first text is the cash desk's own question, asked before this window opened and
            // still waiting to be taken.
            QCOMPARE(tests::dialogs().takeTexts(), (QStringList{u"Deseja conciliar os pedidos deste cliente?"_s,
                                                                u"'33,335' não é um valor válido: informe o valor "
                                                                "com até duas casas decimais."_s}));
            QCOMPARE(w.qryParcelas->RecordCount(), 1);
            // A cheque of a bank that does not exist is refused at "&Adicionar".
            chooseSpecies(w, u"CHEQUE"_s);
            type(w.edtNumCheque, u"55"_s);
            type(w.edtNumBanco, u"999"_s);
            type(w.edtValor, u"110,00"_s);
            tests::dialogs().answer(Button::Ok);
            // The refusal is followed by the list of banks; it is dismissed without a choice, and
            // the number is typed again below.
            tests::dialogs().onModal(u"TfrmListaBancos"_s, [](QDialog *) { return 0; });
            w.Button1->click();
            QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"O banco informado não existe."_s});
            QCOMPARE(w.qryParcelas->RecordCount(), 1);
            type(w.edtNumBanco, u"341"_s);
            tests::dialogs().answer(Button::Yes);
            // The button is enabled by hand so that the second click does not depend on the state
            // the refusal left it in.
            w.Button1->setEnabled(true);
            w.Button1->click();
            QCOMPARE(tests::dialogs().takeTexts(),
                     QStringList{u"O valor das parcelas supera ou já iguala ao valor do pedido. Deseja continuar "
                                 "para gerar crédito?"_s});
            QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"1|DINHEIRO|16/03/2026|100,00|0|0|0|0"_s,
                                                       u"2|CHEQUE|16/04/2026|110,00|0|0|55|341"_s}));
            // 100 + 110 is 210 against 190, so the balance goes below zero by the credit to come.
            QCOMPARE(w.lblSaldo->text(), u"-20,00"_s);
            // No keeps the window open with its parts; Yes, on the second click, writes and
            // closes. This is why the same question is found twice after the dialog.
            tests::dialogs().answer(Button::No);
            w.SpeedButton1->click();
            QVERIFY(w.isVisible());
            tests::dialogs().answer(Button::Yes);
            w.SpeedButton1->click();
        }();
        return 1;
    });
    // Answers the cash desk's question. It has to be queued before the command, which does not
    // come back until the dialog is closed.
    tests::dialogs().answer(Button::Yes);
    desk.ConciliarCliente1->trigger();
    QVERIFY(ran);
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"O valor das parcelas supera ou já iguala ao valor do pedido. Deseja continuar e "
                          "gerar crédito?"_s,
                          u"O valor das parcelas supera ou já iguala ao valor do pedido. Deseja continuar e "
                          "gerar crédito?"_s}));
    // Title 4 is the consumer's and title 6 is not billed, so both stay pending.
    QCOMPARE(tests::scalar(u"select group_concat(codrec order by codrec) from contasreceber where parcela = 0"_s)
                 .toString(),
             u"4,6"_s);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', numped, parcela, vlliq, moeda, numcheque, numbanco) "
                           "order by codrec) from contasreceber where codrec > 7"_s)
                 .toString(),
             u"700/1/100/1/0/0,700/2/110/2/55/341"_s);
    // 210 less 190, under the order of the title that was highlighted.
    QCOMPARE(tests::scalar(u"select concat_ws('/', NumPedOrig, codcli, valor, usuario) from credcli"_s).toString(),
             u"700/20/20/JOAO"_s);
    QCOMPARE(tests::scalar(u"select count(*) from cadformapag"_s).toInt(), 0);
}

// The titles chosen in the cash desk's list: an excess is refused; parts
// equal to the value are written on closing.
void TestConciliacao::conciliarSelecionados()
{
    TfrmParcelamentoConciliacaoSelecionado w;
    // Title 4 belongs to another customer, yet it is taken: a choice by hand is not held to one
    // customer. 100 + 50 + 20 makes 170,00, under order 701 of title 3.
    w.prepare({.highlighted = 3, .codrecs = {2, 3, 4, 6}});
    QCOMPARE(w.windowTitle(), u"Conciliação dos Pedidos Selecionados"_s);
    QCOMPARE(w.titles(), (QList<qint64>{2, 3, 4})); // 6 is not billed
    QCOMPARE(w.lblPedido->text(), u"701"_s);
    QCOMPARE(w.lblValor->text(), u"170,00"_s);
    tests::dialogs().answer(Button::Ok);
    // Here 200,00 is refused outright with an Ok, where the window for the whole customer offers a
    // credit.
    addPart(w, u"DINHEIRO"_s, u"200,00"_s);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O valor das parcelas supera ou já iguala ao valor do pedido."_s});
    addPart(w, u"DINHEIRO"_s, u"170,00"_s);
    QCOMPARE(w.lblSaldo->text(), u"0,00"_s);
    tests::dialogs().answer(Button::Ok);
    // With the balance at zero a single cent more is an excess.
    addPart(w, u"CARTAO"_s, u"0,01"_s);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O valor das parcelas supera ou já iguala ao valor do pedido."_s});
    QCOMPARE(w.qryParcelas->RecordCount(), 1);
    w.SpeedButton1->click();
    // Parts equal to the value leave nothing to ask, so closing is silent.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', numped, parcela, vlliq, CodVendedor) order by codrec) "
                           "from contasreceber where codrec > 7"_s)
                 .toString(),
             u"701/1/170/8"_s);
    QCOMPARE(tests::scalar(u"select group_concat(codrec order by codrec) from contasreceber where parcela = 0"_s)
                 .toString(),
             u"1,6"_s);
    // The pre-sales 700 and 703 now point to 701, which was an external sale and keeps its empty
    // reference; 702 is not among the titles.
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', numped, tipopedido, ifnull(NumPedOrig, '-')) "
                           "order by numped) from pedido"_s)
                 .toString(),
             u"690/V/-,700/E/701,701/E/-,702/P/-,703/E/701"_s);
}

// A billed order saved again at another workstation moves its pending title
// to the order's new value while the parts are typed: the parts no longer pay
// the titles on screen, so closing writes nothing and says why; the parts
// stay to be checked.
void TestConciliacao::tituloAlteradoEmOutraEstacao_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("newValue");
    QTest::newRow("selecionados, valor menor") << true << 40;
    QTest::newRow("selecionados, valor maior") << true << 60;
    QTest::newRow("deste cliente, valor menor") << false << 40;
    QTest::newRow("deste cliente, valor maior") << false << 60;
}

void TestConciliacao::tituloAlteradoEmOutraEstacao()
{
    QFETCH(bool, selected);
    QFETCH(int, newValue);
    // Both branches are created as a pointer to the base window, so one body tests the two.
    std::unique_ptr<TfrmParcelamentoConciliacao> w(selected ? new TfrmParcelamentoConciliacaoSelecionado(nullptr)
                                                            : new TfrmParcelamentoConciliacao(nullptr));
    w->prepare({.highlighted = 3, .codrecs = selected ? QVariantList{2, 3} : QVariantList{}});
    // Selected, the titles are 2 and 3; for the whole customer title 1 adds its 40.
    const QString value = selected ? u"150,00"_s : u"190,00"_s;
    QCOMPARE(w->lblValor->text(), value);
    addPart(*w, u"DINHEIRO"_s, value);
    QCOMPARE(w->lblSaldo->text(), u"0,00"_s);
    // Title 3 was worth 50. Both directions are tried: a lower value would leave an excess and a
    // higher one a shortage, and neither may be told as such.
    tests::exec(u"update contasreceber set vlliq = ? where codrec = 3"_s, {newValue});
    const QString before = state();
    tests::dialogs().answer(Button::Ok);
    w->SpeedButton1->click();
    const double shown = selected ? 150 : 190;
    // The new total is the old one less 50 plus the new value: 150 becomes 140,00 or 160,00, and
    // 190 becomes 180,00 or 200,00.
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O valor dos títulos mudou em outra estação (%1 na tela, %2 agora); nada foi gravado."_s.arg(
                 value, platform::FormatFloat(u"##,##0.00"_s, shown - 50 + newValue))});
    QCOMPARE(state(), before);
}

// The consumer customer pays nothing on account, borderô included; cash and
// card may be added. Closing short discards the parts and keeps the titles.
void TestConciliacao::consumidorNaoRecebeAPrazo()
{
    TfrmParcelamentoConciliacao w;
    w.prepare({.highlighted = 4, .codrecs = {}});
    QCOMPARE(w.titles(), QList<qint64>{4});
    // The refusal comes with the choice of the species, before a value is typed: a warning, and a
    // button that stays disabled.
    for (const QString &species : {u"CHEQUE"_s, u"BORDERO"_s, u"PROMISSORIA"_s}) {
        tests::dialogs().answer(Button::Ok);
        chooseSpecies(w, species);
        QVERIFY2(!w.Button1->isEnabled(), qPrintable(species));
    }
    QCOMPARE(tests::dialogs().takeTexts().size(), 3);
    // Choosing an accepted species has to enable the button again after the refusals. A card takes
    // a document number and no cheque number.
    chooseSpecies(w, u"CARTAO"_s);
    QVERIFY(w.Button1->isEnabled() && w.edtDocumento->isEnabled() && !w.edtNumCheque->isEnabled());
    QVERIFY(w.edtVencimento->isEnabled());
    // 5,00 of the title's 20,00, so that closing finds the parts short.
    addPart(w, u"DINHEIRO"_s, u"5,00"_s);
    const QString before = titles();
    tests::dialogs().answer(Button::Yes);
    w.SpeedButton1->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Por favor informe o resto das parcelas, caso contrário excluirei todo o parcelamento. "
                         "Deseja realmente fechar esta rotina?"_s});
    // Yes to the warning closes the window: the part is gone and the pending title is as it was.
    QCOMPARE(titles(), before);
    QCOMPARE(tests::scalar(u"select count(*) from cadformapag"_s).toInt(), 0);
}

TARVELO_TEST_MAIN(TestConciliacao)
#include "tst_conciliacao.moc"
