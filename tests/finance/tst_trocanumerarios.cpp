#include "tests/finance/partsfixture.h"
#include "tests/support/refusedcommits.h"
#include "tests/support/widgets.h"

#include "app/handoffs.h"
#include "app/logincontext.h"
#include "finance/cashdesk/replacetitles.h"
#include "finance/cashdesk/tfrmrecebimentocaixa.h"
#include "finance/cashdesk/tfrmtrocanumerarios.h"
#include "core/finance/holderlog.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>

using namespace Qt::StringLiterals;
using platform::Button;
using platform::Money;
namespace cashdesk = finance::cashdesk;
using partsfixture::part;

namespace {

// Today is 16/03/2026. Open titles of customer 10: 1 (order 500, 100,00,
// commission 10, promissory), 2 (order 501, 50,00, commission 2); an open
// title 3 of the consumer customer 99; a settled title 4. Species 1 DINHEIRO
// (cash), 2 CHEQUE, 3 CARTAO, 4 PROMISSORIA, 5 BORDERO.
void seedExchange()
{
    tests::truncate({u"contasreceber"_s, u"cadcliente"_s, u"cadmoeda"_s, u"portador"_s, u"cadbanco"_s,
                     u"pedido"_s, u"credcli"_s, u"cadformapag"_s, u"bancos"_s});
    tests::exec(u"update cadparametos set moedadinheiro = 1, contavendamerc = 40, UsaControlCheques = 'N', "
                "CodCliConsumidor = 99"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo, txadministrativa) values (1, 'DINHEIRO', 'D', 0), "
                "(2, 'CHEQUE', 'CH', 0), (3, 'CARTAO', 'CC', 2.5), (4, 'PROMISSORIA', 'PR', 0), "
                "(5, 'BORDERO', 'BD', 0)"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente) values (10, 'ANA'), (99, 'CONSUMIDOR')"_s);
    tests::exec(u"insert into cadbanco (codbanco, banco, caixa) values (2, 'CAIXA LOJA', 'S')"_s);
    tests::exec(u"insert into bancos (codbanco, banco) values (341, 'ITAU') on duplicate key update banco = values(banco)"_s);
    tests::registered(tests::Register::Employee, {6, 7});
    tests::registered(tests::Register::Account, {40});
    tests::exec(u"insert into pedido (numped, codcli, PedidoComiss) values (500, 10, 500), (501, 10, 501), "
                "(502, 99, 502), (503, 10, 503)"_s);
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, moeda, vlliq, VlComissao, parcela, "
                "dtvencimento, dtfaturamento, dtquitacao, acertado, historico, CodVendedor, NumPedOrig) values "
                "(1, 500, 10, 4, 100, 10, '1', '2026-03-10', '2026-02-10', null, 'S', 'PARCELA 1', 6, 480), "
                "(2, 501, 10, 4, 50, 2, '1', '2026-03-20', '2026-02-20', null, 'S', 'PARCELA 2', 7, 490), "
                "(3, 502, 99, 4, 20, 0, '1', '2026-03-20', '2026-02-20', null, 'S', null, 6, null), "
                "(4, 503, 10, 4, 70, 0, '1', '2026-03-01', '2026-02-01', '2026-03-01', 'S', null, 6, null)"_s);
}

QString newTitles()
{
    return tests::scalar(u"select group_concat(concat_ws('/', numped, codcli, parcela, vlliq, moeda, moedaorig, "
                         "dtvencimento, acertado, cxencerrado, StatusCH, ifnull(dtquitacao, '-'), "
                         "ifnull(codbanco, '-'), ifnull(codcaixa, '-'), ifnull(codconta, '-'), "
                         "ifnull(codusurbaixa, '-'), round(VLCOMISSAO, 2), round(PERCCOMISS, 4), CodVendedor, "
                         "NumPedOrig, historico) order by codrec) from contasreceber where codrec > 4"_s)
        .toString()
        .replace(u".0000"_s, QString())
        .replace(u".00"_s, QString());
}

QString state()
{
    QStringList parts;
    for (const char *sql :
         {"select group_concat(concat_ws('/', codrec, vlliq, ifnull(dtquitacao, '-')) order by codrec) "
          "from contasreceber",
          "select group_concat(concat_ws('/', numped, valor) order by codforma) from cadformapag",
          "select group_concat(concat_ws('/', NumPedOrig, codcli, valor) order by CodCred) from credcli",
          "select group_concat(concat_ws('/', numped, PedidoComiss) order by numped) from pedido",
          "select count(*) from portador"})
        parts << tests::scalar(QString::fromLatin1(sql)).toString();
    return parts.join(u" | "_s);
}

std::optional<finance::HolderLog> holderLog()
{
    return finance::HolderLog::open(nullptr);
}

QStringList keysOf(TfrmRecebimentoCaixa &w)
{
    QStringList k;
    for (const QString &row : gridRows(w.DBGrid1))
        k << row.section(u'|', 0, 0);
    return k;
}

void chooseSpecies(PartsDialog &w, const QString &name)
{
    w.DBLookupComboBox1MouseActivate();
    QVERIFY(chooseItem(w.DBLookupComboBox1, name)); // closes the box: the species is taken
}

} // namespace

class TestTrocaNumerarios : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void gravaATroca_data();
    void gravaATroca();
    void falhaNoMeioNaoGravaNada();
    void tituloBaixadoEmOutroCaixa();
    void trocaPelaTela();
    void faltamParcelas();
    void consumidor_data();
    void consumidor();
    void semSelecao();
    void parteDeOutraEstacao();
    void valorEParcelasAlteradosJuntos();
    void clienteDoTituloMudouEmOutraEstacao();
};

void TestTrocaNumerarios::init()
{
    tests::TestCase::init();
    seedExchange();
    partsfixture::logIn(u"MARIA"_s, u"7"_s, u"3"_s);
}

void TestTrocaNumerarios::cleanup()
{
    QCOMPARE(tests::titleTotalsDifference(), QString());
    partsfixture::cleanUp();
    tests::TestCase::cleanup();
}

// The old titles go; the new ones, all under the highlighted order, sum the
// parts, which are the titles' total plus the credit booked; the cash parts
// are settled at once; one holder-log row per new title; the orders of the
// old titles carry their commission to the highlighted order.
void TestTrocaNumerarios::gravaATroca_data()
{
    QTest::addColumn<QList<qint64>>("keys");
    QTest::addColumn<QString>("parts"); // species:due:value;...
    QTest::addColumn<QString>("titles");
    QTest::addColumn<QString>("credit");
    QTest::newRow("dinheiro e cheque")
        << QList<qint64>{1} << u"1:2026-03-16:40;2:2026-04-16:60"_s
        << u"500/10/1/40/1/1/2026-03-16/S/2026-03-16/CA/2026-03-16/2/2/40/7/4/10/6/480/Acao d acucar,"
           "500/10/2/60/2/2/2026-04-16/S/2026-03-16/CP/-/-/-/-/-/6/10/6/480/Acao d acucar"_s
        << QString();
    QTest::newRow("excesso vira crédito")
        << QList<qint64>{1} << u"3:2026-04-16:120"_s
        << u"500/10/1/120/3/3/2026-04-16/S/2026-03-16/CP/-/-/-/-/-/12/10/6/480/Acao d acucar"_s << u"500/10/20"_s;
    QTest::newRow("títulos de dois pedidos")
        << QList<qint64>{1, 2} << u"4:2026-02-16:150"_s
        << u"500/10/1/150/4/4/2026-02-16/S/2026-03-16/CA/-/-/-/-/-/12/8/6/490/Acao d acucar"_s << QString();
}

void TestTrocaNumerarios::gravaATroca()
{
    QFETCH(QList<qint64>, keys);
    QFETCH(QString, parts);
    QFETCH(QString, titles);
    QFETCH(QString, credit);
    Money sum;
    for (const QString &p : parts.split(u';')) {
        const QStringList f = p.split(u':');
        part(500, f[0].toInt(), f[1].toLatin1().constData(), f[2].toLatin1().constData());
        sum += Money::parse(f[2]);
    }
    const Money total = cashdesk::figuresOf(keys).value;
    const auto log = holderLog();
    QVERIFY(log);
    const cashdesk::ReplaceResult result =
        cashdesk::writeExchange(*log, {.numped = 500, .codcli = 10, .codvendedor = 6,
                                       .historico = u"Ação d'açúcar"_s, .codrecs = keys});
    QCOMPARE(result.outcome, cashdesk::ReplaceOutcome::Written);
    QCOMPARE(result.excess, sum - total);
    QCOMPARE(newTitles(), titles);
    QCOMPARE(tests::scalar(u"select sum(vlliq) from contasreceber where codrec > 4"_s).toDouble(), sum.toDouble());
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', NumPedOrig, codcli, valor)) from credcli"_s)
                 .toString(),
             credit);
    for (const qint64 key : keys)
        QCOMPARE(tests::scalar(u"select count(*) from contasreceber where codrec = ?"_s, {key}).toInt(), 0);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', numped, PedidoComiss) order by numped) "
                           "from pedido"_s)
                 .toString(),
             keys.size() == 2 ? u"500/500,501/500,502/502,503/503"_s : u"500/500,501/501,502/502,503/503"_s);
    QStringList logged;
    for (const qint64 key : result.newTitles)
        logged << QStringLiteral("%1/3/MARIA/Troca de numerários dia 16/03/2026").arg(key);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', CodRec, CodFunc, Usuario, left(Historico, 34)) "
                           "order by CodPortador) from portador"_s)
                 .toString(),
             logged.join(u','));
    QCOMPARE(tests::scalar(u"select count(*) from cadformapag"_s).toInt(), 0);
}

// A failure on the second new title leaves titles, parts, orders and log as
// they were.
void TestTrocaNumerarios::falhaNoMeioNaoGravaNada()
{
    part(500, 1, "2026-03-16", "40");
    part(500, 2, "2026-04-16", "60");
    partsfixture::failOnSecondTitle();
    const QString before = state();
    const auto log = holderLog();
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError,
                             cashdesk::writeExchange(*log, {.numped = 500, .codcli = 10, .codrecs = {1}}));
    QCOMPARE(state(), before);
}

void TestTrocaNumerarios::tituloBaixadoEmOutroCaixa()
{
    part(500, 1, "2026-03-16", "150");
    tests::exec(u"update contasreceber set dtquitacao = '2026-03-16' where codrec = 2"_s);
    const QString before = state();
    const auto log = holderLog();
    QCOMPARE(cashdesk::writeExchange(*log, {.numped = 500, .codcli = 10, .codrecs = {1, 2}}).outcome,
             cashdesk::ReplaceOutcome::TitlesChanged);
    QCOMPARE(state(), before);
}

// From the receipts window: both highlighted titles, the highlighted row's
// order, customer and history; a value typed with thousands dots; the excess
// asked for twice and booked as credit.
void TestTrocaNumerarios::trocaPelaTela()
{
    tests::exec(u"update contasreceber set vlliq = 1000 where codrec = 2"_s);
    TfrmRecebimentoCaixa receipts;
    receipts.show();
    QCOMPARE(receipts.qryReceber->RecordCount(), 3);
    receipts.DBGrid1->selectRow(0);
    receipts.DBGrid1->selectionModel()->select(receipts.DBGrid1->model()->index(1, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(receipts.qryReceber->FieldByName(u"codrec"_s).AsInteger(), 1);
    bool ran = false;
    tests::dialogs().onModal(u"TfrmTrocaNumerarios"_s, [&](QDialog *d) {
        auto &w = *static_cast<TfrmTrocaNumerarios *>(d);
        ran = true;
        [&] {
            QCOMPARE(w.windowTitle(), u"Troca de Numerários"_s);
            QCOMPARE(w.lblCliente->text(), u"ANA"_s);
            QCOMPARE(w.lblValor->text(), u"1.100,00"_s);
            QCOMPARE(w.lblPedido->text(), u"500"_s);
            QCOMPARE(w.Edit1->text(), u"PARCELA 1"_s);
            QVERIFY(w.Edit1->isReadOnly());
            chooseSpecies(w, u"DINHEIRO"_s);
            type(w.edtValor, u"1000,00"_s);
            w.Button1->click();
            QCOMPARE(w.lblSaldo->text(), u"100,00"_s);
            // A cheque's bank is checked as the field is left.
            chooseSpecies(w, u"CHEQUE"_s);
            type(w.edtNumCheque, u"77"_s);
            type(w.edtNumBanco, u"341"_s);
            type(w.edtValor, u"150,00"_s);
            tests::dialogs().answer(Button::Yes);
            w.Button1->click();
            QCOMPARE(tests::dialogs().takeTexts(),
                     QStringList{u"O valor das parcelas supera ou já iguala ao valor do pedido. Deseja continuar?"_s});
            QCOMPARE(w.lblSaldo->text(), u"-50,00"_s);
            tests::dialogs().answer(Button::Yes);
            // The server refuses the first commit: the exchange runs again
            // unseen and is written once.
            const tests::RefusedCommits refused(1);
            w.SpeedButton1->click();
            QCOMPARE(refused.refused(), 1);
        }();
        return 1;
    });
    receipts.TrocaNumerarios1->trigger();
    QVERIFY(ran);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O valor das parcelas supera ou já iguala ao valor do pedido. Deseja continuar e "
                         "gerar crédito?"_s});
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', numped, parcela, vlliq, moeda, "
                           "ifnull(dtquitacao, '-'), NumCheque, NumBanco, historico) order by codrec) "
                           "from contasreceber where codrec > 4"_s)
                 .toString(),
             u"500/1/1000/1/2026-03-16/0/0/PARCELA 1,500/2/150/2/-/77/341/PARCELA 1"_s);
    QCOMPARE(tests::scalar(u"select concat_ws('/', NumPedOrig, codcli, valor) from credcli"_s).toString(),
             u"500/10/50"_s);
    QCOMPARE(tests::scalar(u"select group_concat(codrec order by codrec) from contasreceber where codrec <= 4"_s)
                 .toString(),
             u"3,4"_s);
    const QString cheque = tests::scalar(u"select codrec from contasreceber where codrec > 4 and moeda = 2"_s).toString();
    QCOMPARE(keysOf(receipts), (QStringList{u"3"_s, cheque})); // the cash part is received already
}

// Parts short of the titles: "Sair" offers only to discard them; the titles
// stay. The exchange asks for no employee code: a user without one concludes
// it, written in the holder log as the employee 0.
void TestTrocaNumerarios::faltamParcelas()
{
    TfrmTrocaNumerarios w;
    w.prepare({.codrecs = {1}, .codcli = 10, .cliente = u"ANA"_s, .numped = 500, .historico = {}, .codvendedor = 6});
    chooseSpecies(w, u"DINHEIRO"_s);
    type(w.edtValor, u"80,00"_s);
    w.Button1->click();
    const QString before = state();
    tests::dialogs().answer(Button::No);
    w.SpeedButton1->click();
    QCOMPARE(state(), before);
    tests::dialogs().answer(Button::Yes);
    w.SpeedButton1->click();
    QCOMPARE(tests::dialogs().takeTexts().size(), 2);
    QCOMPARE(tests::scalar(u"select count(*) from cadformapag"_s).toInt(), 0);
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber"_s).toInt(), 4);

    TfrmTrocaNumerarios again;
    again.prepare({.codrecs = {1}, .codcli = 10, .cliente = u"ANA"_s, .numped = 500});
    chooseSpecies(again, u"DINHEIRO"_s);
    type(again.edtValor, u"100,00"_s);
    again.Button1->click();
    CurrentEmployeeCode = u"0"_s;
    again.SpeedButton1->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', codrec, vlliq) order by codrec) "
                           "from contasreceber where codrec = 1 or codrec > 4"_s)
                 .toString(),
             u"5/100"_s);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', CodRec, CodFunc, Usuario, left(Historico, 34))) "
                           "from portador"_s)
                 .toString(),
             u"5/0/MARIA/Troca de numerários dia 16/03/2026"_s);
}

void TestTrocaNumerarios::consumidor_data()
{
    QTest::addColumn<QString>("species");
    QTest::addColumn<bool>("refused");
    QTest::newRow("cheque") << u"CHEQUE"_s << true;
    QTest::newRow("promissoria") << u"PROMISSORIA"_s << true;
    QTest::newRow("bordero") << u"BORDERO"_s << true;
    QTest::newRow("dinheiro") << u"DINHEIRO"_s << false;
    QTest::newRow("cartao") << u"CARTAO"_s << false;
}

// The consumer customer pays no exchanged title on account: those species
// are refused as they are chosen, "&Adicionar" stays off; cash and card go.
void TestTrocaNumerarios::consumidor()
{
    QFETCH(QString, species);
    QFETCH(bool, refused);
    TfrmTrocaNumerarios w;
    w.prepare({.codrecs = {3}, .codcli = 99, .cliente = u"CONSUMIDOR"_s, .numped = 502});
    if (refused)
        tests::dialogs().answer(Button::Ok);
    chooseSpecies(w, species);
    QCOMPARE(tests::dialogs().takeTexts(),
             refused ? QStringList{u"Não é possível receber esse tido de pagamento para o cliente CONSUMIDOR."_s}
                     : QStringList());
    QCOMPARE(w.Button1->isEnabled(), !refused);
}

void TestTrocaNumerarios::semSelecao()
{
    TfrmRecebimentoCaixa receipts;
    receipts.show();
    receipts.DBGrid1->clearSelection();
    tests::dialogs().answer(Button::Ok);
    receipts.TrocaNumerarios1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Você tem que selecionar pelo menos um lançamento para que possamos prosseguir."_s});
}

// Desk A exchanges title 1 (100,00) into 40,00 in cash and 60,00 by cheque;
// desk B, in its own exchange of the same order, adds 25,00 in cash. A's
// "Sair" writes only the parts A's grid showed: A is told the figure and
// nothing is written (no title, no credit, nothing settled into A's cash
// box for money A never took in); A's grid shows the three parts.
void TestTrocaNumerarios::parteDeOutraEstacao()
{
    const TitlesToExchange titles{.codrecs = {1}, .codcli = 10, .cliente = u"ANA"_s, .numped = 500,
                                  .historico = u"PARCELA 1"_s, .codvendedor = 6};
    TfrmTrocaNumerarios w;
    w.prepare(titles);
    w.show();
    chooseSpecies(w, u"DINHEIRO"_s);
    type(w.edtValor, u"40,00"_s);
    w.Button1->click();
    chooseSpecies(w, u"CHEQUE"_s);
    type(w.edtNumCheque, u"77"_s);
    type(w.edtNumBanco, u"341"_s);
    type(w.edtValor, u"60,00"_s);
    w.Button1->click();
    QCOMPARE(w.lblSaldo->text(), u"0,00"_s);
    tests::SecondDesk other;
    other.act([&] {
        TfrmTrocaNumerarios b;
        b.prepare(titles);
        chooseSpecies(b, u"DINHEIRO"_s);
        type(b.edtValor, u"25,00"_s);
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Yes);
        b.Button1->click();
    });
    tests::dialogs().take();
    const QString before = state();
    tests::dialogs().answer(Button::Ok);
    w.SpeedButton1->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O valor das parcelas mudou em outra estação (100,00 na tela, 125,00 agora); "
                         "nada foi gravado."_s});
    QVERIFY(w.isVisible());
    QCOMPARE(state(), before);
    QCOMPARE(gridRows(w.DBGrid1).size(), 3);
    QCOMPARE(w.lblSaldo->text(), u"-25,00"_s);
}

// Another desk raised the title and added a part while the exchange was
// open: one "Sair" names both changes at once and shows the value and the
// parts as they now are, so the next "Sair" writes what is shown instead of
// being refused again for what the first left unsaid.
void TestTrocaNumerarios::valorEParcelasAlteradosJuntos()
{
    TfrmTrocaNumerarios w;
    w.prepare({.codrecs = {1}, .codcli = 10, .cliente = u"ANA"_s, .numped = 500, .historico = u"PARCELA 1"_s,
               .codvendedor = 6});
    w.show();
    chooseSpecies(w, u"DINHEIRO"_s);
    type(w.edtValor, u"100,00"_s);
    w.Button1->click();
    QCOMPARE(w.lblSaldo->text(), u"0,00"_s);
    {
        tests::SecondDesk other;
        other.connection().open();
        other.connection().execute(u"update contasreceber set vlliq = 120 where codrec = 1"_s, {});
        other.connection().execute(
            u"insert into cadformapag (numped, parcela, forma, codmoeda, dtvencimento, valor, txadministrativa, "
            "documento, autorizacao, numcheque, numbanco, tipo) "
            "values (500, 2, 'DINHEIRO', 1, '2026-03-16', 20, 0, '0', '0', '0', 0, 1)"_s,
            {});
    }
    const QString before = state();
    tests::dialogs().answer(Button::Ok);
    w.SpeedButton1->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O valor dos títulos mudou em outra estação (100,00 na tela, 120,00 agora); o valor das "
                         "parcelas mudou em outra estação (100,00 na tela, 120,00 agora); nada foi gravado."_s});
    QVERIFY(w.isVisible());
    QCOMPARE(state(), before);
    QCOMPARE(w.lblValor->text(), u"120,00"_s);
    QCOMPARE(w.lblSaldo->text(), u"0,00"_s);

    w.SpeedButton1->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    QVERIFY(!w.isVisible());
    QCOMPARE(tests::scalar(u"select group_concat(vlliq order by codrec) from contasreceber where codrec > 4"_s)
                 .toString(),
             u"100,20"_s);
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber where codrec = 1"_s).toInt(), 0);
}

// Another desk moved title 1 to another customer while the receipts list
// showed it under ANA: "Troca de Numerários" names the change with both
// customers, begins no exchange, and the list shows the title as it now is.
// The exchange itself holds the titles to the customer the list showed: one
// moved after the dialog opened writes nothing.
void TestTrocaNumerarios::clienteDoTituloMudouEmOutraEstacao()
{
    tests::exec(u"insert into cadcliente (codcli, cliente) values (11, 'BIA')"_s);
    TfrmRecebimentoCaixa receipts;
    receipts.show();
    receipts.DBGrid1->selectRow(0);
    QCOMPARE(receipts.qryReceber->FieldByName(u"codrec"_s).AsInteger(), 1);
    {
        tests::SecondDesk other;
        other.connection().open();
        other.connection().execute(u"update contasreceber set codcli = 11 where codrec = 1"_s, {});
    }
    const QString before = state();
    // No exchange is opened: a dialog nobody scripted would fail the test.
    tests::dialogs().answer(Button::Ok);
    receipts.TrocaNumerarios1->trigger();
    const QString told =
        u"O cliente do título 1 mudou em outra estação (10 ANA na tela, 11 BIA agora); nada foi gravado."_s;
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{told});
    QCOMPARE(state(), before);
    QCOMPARE(receipts.qryReceber->FieldByName(u"codrec"_s).AsInteger(), 1);
    QCOMPARE(receipts.qryReceber->FieldByName(u"cliente"_s).AsString(), u"BIA"_s);

    // Under the lock: listed under ANA, moved to BIA before the exchange
    // closed.
    part(500, 1, "2026-03-16", "100");
    const QString held = state();
    const auto log = holderLog();
    const cashdesk::ReplaceResult result = cashdesk::writeExchange(
        *log, {.numped = 500, .codcli = 10, .codrecs = {1},
               .shown = {platform::sql::RowAsRead::byKey(u"contasreceber"_s, u"codrec"_s, 1)
                             .with(u"codcli"_s, 10)}});
    QCOMPARE(result.outcome, cashdesk::ReplaceOutcome::TitlesChanged);
    QCOMPARE(result.changed, told);
    QCOMPARE(state(), held);
}

TARVELO_TEST_MAIN(TestTrocaNumerarios)
#include "tst_trocanumerarios.moc"
