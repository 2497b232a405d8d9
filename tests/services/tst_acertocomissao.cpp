#include "tests/services/commissionfixture.h"
#include "tests/support/paper.h"
#include "tests/support/seed.h"

#include "services/commissions/commissionrules.h"
#include "services/commissions/tfrmacertocomissao.h"

#include <QAction>
#include <QLabel>

using platform::Button;
using platform::Money;
using namespace commissionfixture;

namespace {

const QDate kToday(2026, 3, 16);

// ANA (5) has confirmed orders, a pending one, a line on BRUNO's order, a line
// already paid by the payable form, an order whose commission was raised on the
// order alone (10,00 over lines of 4,00 already paid and 0) and an order
// settled last month; BRUNO (6) one confirmed order; the salesperson 9 is no
// employee.
void seedSettlement()
{
    clear();
    customers();
    salesperson(5, u"ANA"_s, u"ANA MARIA DA SILVA"_s, u"123.456.789-09"_s);
    salesperson(6, QVariant(), u"BRUNO COSTA"_s, u"987.654.321-00"_s);
    order({101, 5, u"C"_s, 100, 10});
    line({101, 5, 6});
    line({101, 5, 4});
    order({102, 5, u"C"_s, 200, 5.5, {}, {}, QDate(2026, 3, 11), 11});
    line({102, 5, 5.5});
    order({103, 5, u"P"_s, 300, 3});
    line({103, 5, 3});
    order({104, 6, u"C"_s, 80, 3.25});
    line({104, 6, 2});
    line({104, 5, 1.25});
    order({105, 5, u"C"_s, 50, 7});
    line({105, 5, 7, QDate(2026, 3, 1)});
    order({106, 5, u"C"_s, 90, 9, {}, QDate(2026, 2, 1)});
    line({106, 5, 9, QDate(2026, 2, 1)});
    order({107, 9, u"C"_s, 40, 4});
    line({107, 9, 4});
    order({108, 5, u"C"_s, 200, 10});
    line({108, 5, 4, QDate(2026, 3, 1)});
    line({108, 5, 0});
}

QString payables()
{
    return tests::scalar(u"select ifnull(group_concat(concat(codfunc, '=', vlpago) order by coddebito), '') "
                         u"from contaspagar"_s)
        .toString();
}

QString stampedToday(const QString &table, const QString &key, const QString &column)
{
    return tests::scalar(u"select ifnull(group_concat(%1 order by %1), '') from %2 where %3 = '2026-03-16'"_s
                             .arg(key, table, column))
        .toString();
}

// What "Gerar Comissão" settles for the salesperson as the list shows them
// now; nothing when the list does not.
void settleAsListed(int codfunc)
{
    platform::Query list(nullptr);
    list.setSql(services::settlementList());
    list.Open();
    if (!list.Locate(u"codfunc"_s, codfunc))
        return;
    services::settleSalesperson({codfunc, list.FieldByName(u"nome2"_s).AsString(),
                                 list.FieldByName(u"comissao"_s).AsMoney(), list.FieldByName(u"valor"_s).AsMoney()},
                                u"Lançamento ref. comissão de X"_s, 44);
}

} // namespace

class tst_AcertoComissao : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void listShowsWhatEachSettlementPays();
    void settlementPaysTheLinesItMarks_data();
    void settlementPaysTheLinesItMarks();
    void generateAsksThenBooksAndRefreshes();
    void staleWindowPaysNothingTwice();
    void unregisteredCustomerNeitherListedNorPaid();
    void noCommissionAccountWritesNothing_data();
    void noCommissionAccountWritesNothing();
    void printedReceipt();
    void printedReceiptLarguraCheia();
    void receiptHistoryWhole_data();
    void receiptHistoryWhole();
};

void tst_AcertoComissao::init()
{
    TestCase::init();
    seedSettlement();
}

void tst_AcertoComissao::listShowsWhatEachSettlementPays()
{
    TfrmAcertoComissao w;
    // ANA: the commission of her confirmed orders not settled, less what the
    // payable form already paid on their lines (10 + 5,50 + 0 + 6); BRUNO his
    // order's whole commission, ANA's line on it included; the net value of
    // the orders.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"5|ANA|21,50|550,00"_s, u"6|BRUNO COSTA|3,25|80,00"_s}));
    QCOMPARE(w.lblQuantidade->text(), u"05"_s);
    QCOMPARE(w.lblTotal->text(), u"630,00"_s);
}

// Each case settles salespeople in turn: what each settlement booked, and the
// lines and orders marked today. A settlement pays its orders' commission and
// marks their lines still unpaid, which it has just paid.
void tst_AcertoComissao::settlementPaysTheLinesItMarks_data()
{
    QTest::addColumn<QList<int>>("settled");
    QTest::addColumn<QString>("booked");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("orders");
    QTest::newRow("uma_vendedora") << QList<int>{5} << u"5=21.5"_s << u"101,101,102,108"_s
                                   << u"101,102,105,108"_s;
    QTest::newRow("acerto_repetido_nao_paga") << QList<int>{5, 5} << u"5=21.5"_s
                                              << u"101,101,102,108"_s << u"101,102,105,108"_s;
    QTest::newRow("dois_vendedores") << QList<int>{6, 5} << u"6=3.25,5=21.5"_s
                                     << u"101,101,102,104,104,108"_s << u"101,102,104,105,108"_s;
    QTest::newRow("pendente_confirmado_depois")
        << QList<int>{5, -103, 5} << u"5=21.5,5=3"_s << u"101,101,102,103,108"_s
        << u"101,102,103,105,108"_s;
}

void tst_AcertoComissao::settlementPaysTheLinesItMarks()
{
    QFETCH(QList<int>, settled);
    QFETCH(QString, booked);
    QFETCH(QString, lines);
    QFETCH(QString, orders);
    for (const int step : settled) {
        if (step < 0) { // an order confirmed in between
            QVERIFY(services::confirmOrder(-step, kToday));
            continue;
        }
        settleAsListed(step);
    }
    QCOMPARE(payables(), booked);
    QCOMPARE(stampedToday(u"pedidoitens"_s, u"numped"_s, u"dtpagcomissao"_s), lines);
    QCOMPARE(stampedToday(u"pedido"_s, u"numped"_s, u"DtPagComissInicialVendedor"_s), orders);
    // Lines paid before keep their day.
    QCOMPARE(tests::scalar(u"select count(*) from pedidoitens where dtpagcomissao < '2026-03-16'"_s).toInt(), 3);
}

void tst_AcertoComissao::generateAsksThenBooksAndRefreshes()
{
    TfrmAcertoComissao w;
    QVERIFY(w.qryLista2->Locate(u"codfunc"_s, 5));
    tests::dialogs().answer(Button::No);
    w.GerarComisso1->trigger();
    auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"Tem certeza de que quer pagar a comissão hoje?\nAntes de gerar o "
                            u"pagamento confirme se já foi impresso o recibo."_s);
    QCOMPARE(boxes[0].title, u"Atenção"_s);
    QCOMPARE(payables(), QString());

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.GerarComisso1->trigger();
    boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].text, u"Comissão lançada com sucesso."_s);
    QCOMPARE(boxes[1].icon, platform::Icon::Information);
    QCOMPARE(tests::scalar(u"select concat_ws('|', codfunc, dtlancamento, dtvencimento, dtpagamento, "
                           u"valor, vlpago, historico, codconta, codusurbaixa, Usuario, CodUsuario) "
                           u"from contaspagar"_s)
                 .toString(),
             u"5|2026-03-16|2026-03-16|2026-03-16|21.5|21.5|Lançamento ref. comissão de ANA|44|7|"
             u"MARIA|7"_s);
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"6|BRUNO COSTA|3,25|80,00"_s});
    QCOMPARE(w.lblQuantidade->text(), u"01"_s);
}

// Two workstations show ANA; the second to settle finds nothing left.
void tst_AcertoComissao::staleWindowPaysNothingTwice()
{
    TfrmAcertoComissao first;
    TfrmAcertoComissao second;
    for (auto *w : {&first, &second})
        QVERIFY(w->qryLista2->Locate(u"codfunc"_s, 5));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    first.GerarComisso1->trigger();
    tests::dialogs().take();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    second.GerarComisso1->trigger();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.last().text,
             u"A comissão de ANA mudou em outra estação (21,50 na tela, 0,00 agora); nada foi gravado."_s);
    QCOMPARE(boxes.last().icon, platform::Icon::Warning);
    QCOMPARE(payables(), u"5=21.5"_s);
    QCOMPARE(gridRows(second.DBGrid1).size(), 1);
}

// A confirmed order of a customer no longer registered is not listed: the
// settlement neither pays its commission nor marks it.
void tst_AcertoComissao::unregisteredCustomerNeitherListedNorPaid()
{
    order({109, 5, u"C"_s, 80, 8, {}, {}, QDate(2026, 3, 10), 999});
    line({109, 5, 8});
    TfrmAcertoComissao w;
    QCOMPARE(gridRows(w.DBGrid1).value(0), u"5|ANA|21,50|550,00"_s);
    QVERIFY(w.qryLista2->Locate(u"codfunc"_s, 5));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.GerarComisso1->trigger();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Comissão lançada com sucesso."_s);
    QCOMPARE(payables(), u"5=21.5"_s);
    QCOMPARE(tests::scalar(u"select concat_ws('|', ifnull(DtPagComissInicialVendedor, '-'), "
                           "(select count(*) from pedidoitens where numped = 109 and dtpagcomissao is not null)) "
                           "from pedido where numped = 109"_s)
                 .toString(),
             u"-|0"_s);
}

void tst_AcertoComissao::noCommissionAccountWritesNothing_data()
{
    QTest::addColumn<QVariant>("account");
    QTest::addColumn<QString>("told");
    const QString none = u"Informe a conta de comissão nos parâmetros antes de pagar a comissão."_s;
    QTest::newRow("sem conta") << QVariant() << none;
    QTest::newRow("conta zero") << QVariant(0) << none;
    QTest::newRow("conta sem cadastro")
        << QVariant(999)
        << u"A conta gerencial 999 informada em \"CONTA DE COMISSÃO\" no cadastro de parâmetros não está "
           u"cadastrada: informe uma conta cadastrada. Nada foi gravado."_s;
}

// A commission on an account that names nothing would be a payment no
// report of paid commissions shows: nothing is paid, no order marked.
void tst_AcertoComissao::noCommissionAccountWritesNothing()
{
    QFETCH(QVariant, account);
    QFETCH(QString, told);
    tests::exec(u"delete from cadcontagerencial where codconta = 999"_s);
    tests::exec(u"update cadparametos set contacomissao = ?"_s, {account});
    TfrmAcertoComissao w;
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.GerarComisso1->trigger();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.last().text, told);
    QCOMPARE(payables(), QString());
    QCOMPARE(stampedToday(u"pedidoitens"_s, u"numped"_s, u"dtpagcomissao"_s), QString());
}

void tst_AcertoComissao::printedReceipt()
{
    tests::exec(u"insert into cadempresa (codempresa, fantasia, razaosocial, cnpj, cidade) values "
                u"(1, 'JOIAS BRILHO', 'BRILHO COMERCIO DE JOIAS LTDA', '12.345.678/0001-90', 'LIMEIRA')"_s);
    TfrmAcertoComissao w;
    QVERIFY(w.qryLista2->Locate(u"codfunc"_s, 5));
    tests::dialogs().answerInput(u"vendas de março"_s);
    const QString paper = tests::previewedPaper([&] { w.ImprimirRecibo1->trigger(); });
    // The full name signs for the amount the settlement pays; the added history
    // in capitals without accents.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"02  39+5..56+5      35  RECIBO DE COMISSAO\n"
        u"02  86+2..96       128  Emitido por: MARIA\n"
        u"03  78+4..96       128  Emitido em: 16/03/2026 10:30:00\n"
        u"09  1..26+4         16  EU, ANA MARIA DA SILVA\n"
        u"10  1..45+6         16  DECLARO TER RECEBIDO NO DIA 16/03/2026\n"
        u"13  1..96           32  +----------------------------------------------------------------------------------------------+\n"
        u"14  1..1            32  |\n"
        u"14  2..24           33  A IMPORTANCIA DE: 21,50\n"
        u"14  96..96          32  |\n"
        u"15  1..1            32  |\n"
        u"15  2..40           33  (vinte e um reais e cinquenta centavos)\n"
        u"15  96..96          32  |\n"
        u"16  1..96           32  +----------------------------------------------------------------------------------------------+\n"
        u"19  1..86           32  REFERENTE A COMISSAO DEVIDA PELA EMPRESA: JOIAS BRILHO - BRILHO COMERCIO DE JOIAS LTDA\n"
        u"20  37..60          32  CNPJ: 12.345.678/0001-90\n"
        u"21  1..15           32  VENDAS DE MARCO\n"
        u"26  1..22+8         16  LIMEIRA, 16/03/2026\n"
        u"29  1..63+6         16  ASSINATURA DO VENDEDOR: _____________________________\n"
        u"30  30..47          33  ANA MARIA DA SILVA\n"
        u"31  30..48          33  CPF: 123.456.789-09\n"));
}

// The company and the salesperson at their columns' full width and a long
// typed history: the receipt keeps every text on the page, none over another.
void tst_AcertoComissao::printedReceiptLarguraCheia()
{
    tests::exec(u"insert into cadempresa (codempresa, fantasia, razaosocial, cnpj, cidade) values "
                u"(1, 'JOIAS BRILHO', 'BRILHO COMERCIO DE JOIAS LTDA', '12.345.678/0001-90', 'LIMEIRA')"_s);
    tests::fillToFullWidth({u"cadempresa"_s, u"cadfunc"_s}, {u"foto"_s, u"logotipo"_s});
    TfrmAcertoComissao w;
    QVERIFY(w.qryLista2->Locate(u"codfunc"_s, 5));
    tests::dialogs().answerInput(u"VENDAS DE MARCO "_s.leftJustified(200, u'W'));
    QVERIFY(tests::previewCarries([&] { w.ImprimirRecibo1->trigger(); }, u"WWW"_s));
}

// The additional history is typed in a box that takes no more letters than
// the receipt's lines for it hold, and prints whole, condensed where the
// lines at 12 cpi do not hold it; one of words too long to wrap into them
// is told to the clerk and nothing is printed. Never a part of it dropped
// unseen.
void tst_AcertoComissao::receiptHistoryWhole_data()
{
    QTest::addColumn<bool>("longCompany"); // its names take two lines over the history
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("printed"); // empty: refused
    QString words;
    for (int i = 0; words.size() < 709; ++i)
        words += u"PALAVRA%1 "_s.arg(i % 10);
    words = words.left(709);
    QTest::newRow("709 letras: as 300 que a caixa aceita") << false << words << words.left(300).trimmed();
    QTest::newRow("cabe a 12 cpi") << false << u"VENDAS DE MARCO E ABRIL"_s << u"VENDAS DE MARCO E ABRIL"_s;
    QStringList longer;
    for (int i = 0; i < 6; ++i)
        longer << QString(49, QChar(u'A' + i));
    QTest::newRow("condensado") << false << longer.join(u' ') << longer.join(u' ');
    // Short words between words of nearly a condensed line each: every one
    // takes a line of its own, five in all, where the company's two lines of
    // names leave four.
    const QString longest = u"A "_s + QString(136, u'B') + u" C "_s + QString(136, u'D') + u" E"_s;
    QTest::newRow("palavras longas demais") << true << longest << QString();
}

void tst_AcertoComissao::receiptHistoryWhole()
{
    QFETCH(bool, longCompany);
    QFETCH(QString, typed);
    QFETCH(QString, printed);
    tests::exec(u"insert into cadempresa (codempresa, fantasia, razaosocial, cnpj, cidade) values "
                u"(1, 'JOIAS BRILHO', 'BRILHO COMERCIO DE JOIAS LTDA', '12.345.678/0001-90', 'LIMEIRA')"_s);
    if (longCompany)
        tests::exec(u"update cadempresa set fantasia = rpad('JOIAS ', 50, 'W'), razaosocial = rpad('BRILHO ', 50, 'W')"_s);
    TfrmAcertoComissao w;
    QVERIFY(w.qryLista2->Locate(u"codfunc"_s, 5));
    tests::dialogs().answerInput(typed);
    if (printed.isEmpty()) {
        // Told, and no preview: the harness fails on a window nobody expected.
        tests::dialogs().answer(Button::Ok);
        w.ImprimirRecibo1->trigger();
        QCOMPARE(tests::dialogs().takeTexts().last(),
                 u"O histórico adicional não cabe inteiro no recibo. Digite-o mais curto, ou com "
                 u"palavras mais curtas."_s);
        return;
    }
    const QString paper = tests::previewedPaper([&] { w.ImprimirRecibo1->trigger(); });
    // The history's lines, from line 21 (under the reference and the CNPJ)
    // to 25, joined again.
    QStringList history;
    for (const QString &row : paper.split(u'\n')) {
        const int line = row.left(2).toInt();
        if (line >= 21 && line <= 25)
            history << tests::printedTexts(row + u'\n');
    }
    QCOMPARE(history.join(u' '), printed);
}

TARVELO_TEST_MAIN(tst_AcertoComissao)
#include "tst_acertocomissao.moc"
