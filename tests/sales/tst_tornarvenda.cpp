#include "tests/services/otherdesk.h"
#include "tests/services/quotefixture.h"
#include "tests/support/droppedbefore.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/cashdesk/billing.h"
#include "finance/cashdesk/tfrmfaturamento.h"
#include "finance/cashdesk/tfrmparcelamentocaixa.h"
#include "platform/data/rowasread.h"
#include "sales/orders/orderconversion.h"
#include "sales/orders/tfrmconsultapedidos.h"

#include <QAction>
#include <QComboBox>

using namespace Qt::StringLiterals;
using platform::Button;
using platform::Money;

namespace {

// Quote 700 of customer 20 (limit 1.000,00, 900,00 open) for R$ 100,00 with
// two lines; sale 701 of the same customer, taken and not billed.
void seedQuotes()
{
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s, u"cadprod"_s, u"cadmoeda"_s,
                     u"contasreceber"_s, u"cadformapag"_s, u"credcli"_s, u"extratoitens"_s, u"situacao"_s,
                     u"cadusuario"_s, u"cadperfil"_s, u"cadfunc"_s});
    tests::exec(u"update cadparametos set moedadinheiro = 1, VerEstoque = 'N', CodCliConsumidor = 99"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo) values (1, 'DINHEIRO', 'D'), (4, 'BORDERO', 'BD')"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, limcred) values (20, 'CARLA DIAS', 1000)"_s);
    tests::exec(u"insert into cadfunc (codfunc, nome) values (7, 'PAULA VENDEDORA')"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, revenda, qtestoque) values (1, 'ANEL', 'S', 10), "
                "(2, 'BRINCO', 'N', 5)"_s);
    tests::exec(u"insert into pedido (numped, tipopedido, status, Estatistica, VENDABRUTO, codcli, codfunc, "
                "dtpedido, vlliquido, VLCOMISSAO, PERCCOMISS) values "
                "(700, 'O', 'O', 'S', 'N', 20, 7, '2026-03-15', 100, 0, 0), "
                "(701, 'V', 'V', 'S', 'N', 20, 7, '2026-03-15', 50, 0, 0)"_s);
    tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt) values (700, 20, 1, 2), (700, 20, 2, 1), "
                "(701, 20, 1, 1)"_s);
    tests::exec(u"insert into extratoitens (numped, codprod, qt, tipo) values (701, 1, 1, 'PN')"_s);
    tests::exec(u"insert into contasreceber (codcli, numped, parcela, vlliq, acertado, moeda, dtvencimento) "
                "values (20, 0, '1', 900, 'S', 1, '2026-04-01')"_s);
    tests::exec(u"insert into cadperfil (codperfil, perfil, AlteraOrcamento) values (2, 'CAIXA', 'S')"_s);
    tests::exec(u"insert into cadusuario (codusur, login, perfil) values (7, 'MARIA', 2)"_s);
}

// The quote screen's shop (quotefixture), with its clerk JOAO allowed to
// turn quotes into sales; desk A types quote of customer 11 for 2 × AN0001
// (100,00) and saves it.
qint64 seedTypedQuote()
{
    quotefixture::seed();
    tests::truncate({u"cadformapag"_s, u"credcli"_s, u"situacao"_s});
    tests::exec(u"update cadparametos set moedadinheiro = 1"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo) values (5, 'BORDERO', 'BD')"_s);
    tests::exec(u"insert into cadperfil (codperfil, perfil, AlteraOrcamento) values (1, 'ADMIN', 'S')"_s);
    tests::exec(u"insert into cadusuario (codusur, login, perfil, CodFunc) values (1, 'JOAO', 1, 7)"_s);
    TfrmOrcamentoNQ q;
    quotefixture::newQuote(q, u"11"_s);
    quotefixture::insertLine(q, u"AN0001"_s, u"2"_s);
    quotefixture::save(q);
    tests::dialogs().take();
    return q.QuoteNumber();
}

// The quote reopened at its screen, `qt` of the pendant added and saved.
void addPendant(qint64 numped, const QString &qt)
{
    TfrmOrcamentoNQ q;
    QVERIFY(q.reloadQuote(numped));
    quotefixture::insertLine(q, u"PC0010"_s, qt);
    quotefixture::save(q);
}

// What a conversion writes: the quote's state, its titles, the stock of
// the ring and the pendant.
QString conversionOf(qint64 numped)
{
    return tests::scalar(u"select concat_ws(' | ', concat_ws('/', status, tipopedido, vlliquido + 0), "
                         "(select group_concat(concat_ws('/', parcela, vlliq, acertado) order by codrec) "
                         "from contasreceber where numped = pedido.numped), "
                         "(select group_concat(concat_ws(':', codprod, qtestoque) order by codprod) from cadprod "
                         "where codprod in (1, 10))) from pedido where numped = ?"_s,
                         {numped})
        .toString();
}

// In the split: `value` in cash, then "Sair".
void payInCash(QDialog *d, const QString &value)
{
    auto &split = *static_cast<TfrmParcelamentoCaixa *>(d);
    split.DBLookupComboBox1MouseActivate();
    chooseItem(split.DBLookupComboBox1, u"DINHEIRO"_s);
    split.DBLookupComboBox1CloseUp();
    type(split.edtValor, value);
    split.Button1->click();
}

QString quoteState()
{
    return tests::scalar(u"select concat_ws('/', status, Estatistica, tipopedido, ifnull(dtfatura, '-')) "
                         "from pedido where numped = 700"_s)
        .toString();
}

int titlesOf(int numped)
{
    return tests::scalar(u"select count(*) from contasreceber where numped = ?"_s, {numped}).toInt();
}

} // namespace

class TestTornarVenda : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void limiteDoOrcamento_data();
    void limiteDoOrcamento();
    void recusasDeixamOTituloPendente();
    void tornaVendaPeloParcelamento();
    void conexaoPerdidaAoAdicionarParte();
    void excluir_data();
    void excluir();
    void orcamentoAlteradoEmOutraEstacao_data();
    void orcamentoAlteradoEmOutraEstacao();
    void orcamentoEditadoDepoisDoNao();
    void orcamentoExcluidoEmOutraEstacao();
    void itemMudadoEmOutraEstacao_data();
    void itemMudadoEmOutraEstacao();
    void clienteMudadoEmOutraEstacao_data();
    void clienteMudadoEmOutraEstacao();
};

void TestTornarVenda::init()
{
    tests::TestCase::init();
    seedQuotes();
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentProfileCode = u"2"_s;
    CurrentExcluiPedido = u"S"_s;
    // The split's titles enter the cash day through the user's cash box.
    tests::registered(tests::Register::CashBox, {1});
    CurrentCashAccount = u"1"_s;
}

void TestTornarVenda::cleanup()
{
    QCOMPARE(tests::titleTotalsDifference(), QString());
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestTornarVenda::limiteDoOrcamento_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("available");
    QTest::newRow("cabe no limite") << u"1000"_s << u"100"_s << false << u"0"_s;
    QTest::newRow("um centavo acima") << u"1000"_s << u"100,01"_s << true << u"-0,01"_s;
    QTest::newRow("sem limite") << u"0"_s << u"5000"_s << false << u"-5900"_s;
}

void TestTornarVenda::limiteDoOrcamento()
{
    QFETCH(QString, limit);
    QFETCH(QString, value);
    QFETCH(bool, refused);
    QFETCH(QString, available);
    const orderconversion::QuoteCredit c =
        orderconversion::quoteCredit(Money::parse(limit), Money(900), Money::parse(value));
    QCOMPARE(c.refused, refused);
    QCOMPARE(c.available, Money::parse(available));
    if (refused)
        QCOMPARE(orderconversion::creditRefusal(c),
                 u"CLIENTE SEM LIMITE SUFICIENTE\r\rLIMITE NO CADASTRO: 1.000,00\rTOTAL ABERTO: 900,00\r\r"
                 "LIMITE ATUAL: -0,01"_s);
}

void TestTornarVenda::recusasDeixamOTituloPendente()
{
    TfrmConsultaPedidos w;
    w.show();
    QVERIFY(w.qryEst->Locate(u"numped"_s, 700));

    tests::exec(u"update cadperfil set AlteraOrcamento = 'N'"_s);
    tests::dialogs().answer(Button::Ok);
    w.TornarVendaClick();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Você não tem previlégio suficiente para realizar esta operação."_s});
    QCOMPARE(tests::scalar(u"select concat_ws('/', parcela, vlliq, acertado, dtfaturamento) from contasreceber "
                           "where numped = 700"_s)
                 .toString()
                 .left(8),
             u"0/100/N/"_s);

    tests::exec(u"update cadperfil set AlteraOrcamento = 'S'"_s);
    tests::dialogs().answer(Button::No);
    w.TornarVendaClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja tornar esse Orçamento em Venda?"_s});
    QCOMPARE(titlesOf(700), 1); // found again, not written twice
    QCOMPARE(quoteState(), u"O/S/O/-"_s);
}

// The quote becomes a sale once: billed date, stock of every line, titles;
// the cash desk does not offer it, and a second conversion is refused.
void TestTornarVenda::tornaVendaPeloParcelamento()
{
    TfrmConsultaPedidos w;
    w.show();
    QVERIFY(w.qryEst->Locate(u"numped"_s, 700));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmParcelamentoCaixa"_s, [](QDialog *d) {
        auto &split = *static_cast<TfrmParcelamentoCaixa *>(d);
        split.DBLookupComboBox1MouseActivate();
        chooseItem(split.DBLookupComboBox1, u"DINHEIRO"_s);
        split.DBLookupComboBox1CloseUp();
        type(split.edtValor, u"100,00"_s);
        split.Button1->click();
        tests::dialogs().answer(Button::Ok);
        split.SpeedButton1->click();
        return 1;
    });
    w.TornarVendaClick();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja tornar esse Orçamento em Venda?"_s,
                          u"Conversão de Orçamentos para Vendas efetuado com sucesso!"_s}));
    QCOMPARE(quoteState(), u"V/S/O/2026-03-16"_s);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', parcela, vlliq, acertado) order by codrec) "
                           "from contasreceber where numped = 700"_s)
                 .toString(),
             u"1/100/S"_s);
    // The earring is not for resale: its line has its row, its stock stays.
    QCOMPARE(tests::scalar(u"select group_concat(qtestoque order by codprod) from cadprod"_s).toString(),
             u"8,5"_s);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws(':', codprod, qt + 0, tipo) order by codextrato) "
                           u"from extratoitens where numped = 700"_s)
                 .toString(),
             u"1:2:PN,2:1:PN"_s);

    // Not billed again at the cash desk.
    TfrmFaturamento desk;
    QVERIFY(!desk.qryFaturar->Locate(u"numped"_s, 700));
    QVERIFY(desk.qryFaturar->Locate(u"numped"_s, 701));

    tests::dialogs().answer(Button::Ok);
    w.TornarVendaClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Esse pedido já está faturado"_s});
    QCOMPARE(titlesOf(700), 1);
}

// The quote's pending title is written as the conversion begins; then, in
// the split window, the connection is lost as a part is sent. The part is
// work of its own: the clerk is told it may or may not have been written,
// never that it is saved, and it was not; with the server still away the
// next try cannot connect and says nothing was written. Once the server is
// back the part is written once and the quote becomes a sale.
void TestTornarVenda::conexaoPerdidaAoAdicionarParte()
{
    // Counted on a connection of its own: the screen's is the one dropped.
    platform::Connection reader(u"Leitor"_s);
    tests::TestDatabase::pointAt(reader);
    const auto parts = [&] {
        platform::StatementResult r = reader.execute(u"select count(*) from cadformapag"_s, {});
        return r.next() ? r.value(0).toInt() : -1;
    };
    TfrmConsultaPedidos w;
    w.show();
    QVERIFY(w.qryEst->Locate(u"numped"_s, 700));
    QStringList asked, said;
    int written = -1;
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmParcelamentoCaixa"_s, [&](QDialog *d) {
        asked = tests::dialogs().takeTexts();
        auto &split = *static_cast<TfrmParcelamentoCaixa *>(d);
        split.DBLookupComboBox1MouseActivate();
        chooseItem(split.DBLookupComboBox1, u"DINHEIRO"_s);
        split.DBLookupComboBox1CloseUp();
        type(split.edtValor, u"100,00"_s);
        {
            tests::DroppedBefore drop(u"insert into cadformapag"_s, true);
            tests::dialogs().setLenient(true);
            for (int attempt = 0; attempt < 2; ++attempt) {
                split.Button1->click();
                said << tests::dialogs().takeTexts().join(u'|');
            }
            tests::dialogs().setLenient(false);
            written = parts();
        }
        split.Button1->click();
        tests::dialogs().answer(Button::Ok);
        split.SpeedButton1->click();
        return 1;
    });
    w.TornarVendaClick();
    QCOMPARE(said.size(), 2);
    QVERIFY2(said[0].contains(u"pode ter sido gravada ou não"_s), qPrintable(said[0]));
    QVERIFY2(said[1].startsWith(u"Não foi possível conectar ao servidor"_s), qPrintable(said[1]));
    QVERIFY2(said[1].contains(u"nada foi gravado"_s), qPrintable(said[1]));
    QCOMPARE(written, 0);
    QCOMPARE(asked, QStringList{u"Deseja tornar esse Orçamento em Venda?"_s});
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Conversão de Orçamentos para Vendas efetuado com sucesso!"_s});
    QCOMPARE(quoteState(), u"V/S/O/2026-03-16"_s);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', parcela, vlliq, acertado) order by codrec) "
                           "from contasreceber where numped = 700"_s)
                 .toString(),
             u"1/100/S"_s);
}

void TestTornarVenda::excluir_data()
{
    QTest::addColumn<int>("numped");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QStringList>("answers"); // Y / N / O per box
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("deleted");
    const QString sure = u"Tem certeza de que deseja excluir?"_s;
    QTest::newRow("exclui") << 701 << QString() << QStringList{u"Y"_s} << QStringList{sure} << true;
    QTest::newRow("não confirma") << 701 << QString() << QStringList{u"N"_s} << QStringList{sure} << false;
    QTest::newRow("sem autorização")
        << 701 << u"excluipedido"_s << QStringList{u"O"_s}
        << QStringList{u"Usuário sem autorização para excluisão de pedido"_s} << false;
    QTest::newRow("em produção")
        << 701 << u"insert into situacao (numped, status) values (701, 'INICIADO')"_s << QStringList{u"O"_s}
        << QStringList{u"Não posso mais excluir. Pedido em produção."_s} << false;
    QTest::newRow("em produção, administrador")
        << 701 << u"insert into situacao (numped, status) values (701, 'INICIADO'); admin"_s
        << QStringList{u"Y"_s, u"Y"_s}
        << QStringList{u"Pedido em produção. Deseja excluir mesmo assim?"_s, sure} << true;
    QTest::newRow("faturado, mesmo o administrador")
        << 701 << u"update pedido set dtfatura = '2026-03-16' where numped = 701; admin"_s << QStringList{u"O"_s}
        << QStringList{u"Não posso mais excluir. Já foi gerado financeiro."_s} << false;
    // A quote left with the pending title of an unfinished conversion goes
    // with it; a quote turned into a sale is refused as billed.
    QTest::newRow("orçamento com título pendente")
        << 700 << u"pending"_s << QStringList{u"Y"_s} << QStringList{sure} << true;
    QTest::newRow("orçamento que virou venda")
        << 700 << u"converted"_s << QStringList{u"O"_s}
        << QStringList{u"Não posso mais excluir. Já foi gerado financeiro."_s} << false;
}

void TestTornarVenda::excluir()
{
    QFETCH(int, numped);
    QFETCH(QString, seed);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, texts);
    QFETCH(bool, deleted);
    for (const QString &step : seed.split(u"; "_s, Qt::SkipEmptyParts)) {
        if (step == u"admin")
            CurrentProfileCode = u"1"_s;
        else if (step == u"excluipedido")
            CurrentExcluiPedido = u"N"_s;
        else if (step == u"pending" || step == u"converted") {
            const qint64 codrec =
                orderconversion::pendingTitleOfQuote(platform::sql::RowAsRead::byKey(u"pedido"_s, u"numped"_s, 700), 20)
                    .codrec;
            if (step == u"converted") {
                tests::exec(u"insert into cadformapag (numped, parcela, codmoeda, dtvencimento, valor, tipo) "
                            "values (700, 1, 1, '2026-03-16', 100, 1)"_s);
                QCOMPARE(finance::cashdesk::writeSplit({.numped = 700, .codcli = 20, .codrec = codrec,
                                                        .value = Money(100), .quoteConversion = true})
                             .outcome,
                         finance::cashdesk::SplitOutcome::Written);
            }
        } else
            tests::exec(step);
    }
    const int titles = titlesOf(numped);
    TfrmConsultaPedidos w;
    w.show();
    QVERIFY(w.qryEst->Locate(u"numped"_s, numped));
    for (const QString &a : answers)
        tests::dialogs().answer(a == u"Y" ? Button::Yes : a == u"N" ? Button::No : Button::Ok);
    w.ExcluirClick();
    QCOMPARE(tests::dialogs().takeTexts(), texts);
    const auto count = [numped](const char *table) {
        return tests::scalar(u"select count(*) from %1 where numped = ?"_s.arg(QString::fromLatin1(table)),
                             {numped})
            .toInt();
    };
    QCOMPARE(count("pedido"), deleted ? 0 : 1);
    QCOMPARE(count("pedidoitens") > 0, !deleted);
    if (numped == 701) {
        QCOMPARE(count("extratoitens"), deleted ? 0 : 1);
        QCOMPARE(count("situacao") > 0, !deleted && seed.contains(u"situacao"_s));
    }
    // Never half of it: the titles go only with an unconverted quote.
    QCOMPARE(titlesOf(numped), deleted ? 0 : titles);
}

// Two desks on one quote of 100,00: desk B reopens it at the quote screen,
// adds the pendant and saves, before desk A clicks "Tornar Venda" on the list
// row showing 100,00, or while A's split of 100,00 is open. The quote is
// converted as A's list showed it or not at all: A is told the figure,
// nothing is written (no pending title when A had not begun, no title, no
// stock taken by the split) and A's list shows the quote as it now is.
void TestTornarVenda::orcamentoAlteradoEmOutraEstacao_data()
{
    QTest::addColumn<bool>("splitOpen");
    QTest::addColumn<QString>("qt");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("converted");
    QTest::newRow("antes do clique")
        << false << u"5"_s
        << QStringList{u"O valor do pedido mudou em outra estação (100,00 na tela, 150,00 agora); nada foi gravado."_s}
        << u"O/O/150 | 1:10,10:1"_s << u"150"_s << u"V/O/150 | 1/150/S | 1:8,10:-4"_s;
    // The parts typed stay in the split, to be completed.
    QTest::newRow("com o parcelamento aberto")
        << true << u"1"_s
        << QStringList{u"Deseja tornar esse Orçamento em Venda?"_s,
                       u"O valor do pedido mudou em outra estação (100,00 na tela, 110,00 agora); nada foi gravado."_s}
        << u"O/O/110 | 0/100/N | 1:10,10:1"_s << u"110"_s << u"V/O/110 | 1/100/S,2/10/S | 1:8,10:0"_s;
}

void TestTornarVenda::orcamentoAlteradoEmOutraEstacao()
{
    QFETCH(bool, splitOpen);
    QFETCH(QString, qt);
    QFETCH(QStringList, told);
    QFETCH(QString, after);
    QFETCH(QString, now);
    QFETCH(QString, converted);
    const qint64 numped = seedTypedQuote();
    TfrmConsultaPedidos w;
    w.show();
    QVERIFY(w.qryEst->Locate(u"numped"_s, numped));
    QCOMPARE(w.qryEst->FieldByName(u"vlliquido"_s).AsMoney(), Money(100));
    QStringList said;
    if (splitOpen) {
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().onModal(u"TfrmParcelamentoCaixa"_s, [&](QDialog *d) {
            payInCash(d, u"100,00"_s);
            said = tests::dialogs().takeTexts();
            otherdesk::saves([&] { addPendant(numped, qt); });
            tests::dialogs().answer(Button::Ok);
            static_cast<TfrmParcelamentoCaixa *>(d)->SpeedButton1->click();
            return 1;
        });
    } else {
        otherdesk::saves([&] { addPendant(numped, qt); });
        tests::dialogs().answer(Button::Ok);
    }
    w.TornarVendaClick();
    QCOMPARE(said + tests::dialogs().takeTexts(), told);
    QCOMPARE(conversionOf(numped), after);
    QVERIFY(w.qryEst->Locate(u"numped"_s, numped));
    QCOMPARE(w.qryEst->FieldByName(u"vlliquido"_s).AsMoney(), Money::parse(now));

    // The row as it now is converts at its value, every line's stock taken.
    tests::dialogs().answer(Button::Yes);
    QString valueShown;
    tests::dialogs().onModal(u"TfrmParcelamentoCaixa"_s, [&](QDialog *d) {
        auto &split = *static_cast<TfrmParcelamentoCaixa *>(d);
        valueShown = split.lblValor->text();
        payInCash(d, splitOpen ? u"10,00"_s : u"150,00"_s);
        tests::dialogs().answer(Button::Ok);
        split.SpeedButton1->click();
        return 1;
    });
    w.TornarVendaClick();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja tornar esse Orçamento em Venda?"_s,
                          u"Conversão de Orçamentos para Vendas efetuado com sucesso!"_s}));
    QCOMPARE(valueShown, now + u",00"_s);
    QCOMPARE(conversionOf(numped), converted);
}

// One desk: "Não" leaves the pending title of 100,00; the customer then adds
// the pendant and the quote is saved at 150,00. The next conversion brings
// the pending title to the quote's total: the split of 150,00 is written at
// once, with no word of another workstation and no part left behind.
void TestTornarVenda::orcamentoEditadoDepoisDoNao()
{
    const qint64 numped = seedTypedQuote();
    {
        TfrmConsultaPedidos w;
        w.show();
        QVERIFY(w.qryEst->Locate(u"numped"_s, numped));
        tests::dialogs().answer(Button::No);
        w.TornarVendaClick();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja tornar esse Orçamento em Venda?"_s});
    }
    QCOMPARE(conversionOf(numped), u"O/O/100 | 0/100/N | 1:10,10:1"_s);
    addPendant(numped, u"5"_s);
    tests::dialogs().take();

    TfrmConsultaPedidos w;
    w.show();
    QVERIFY(w.qryEst->Locate(u"numped"_s, numped));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmParcelamentoCaixa"_s, [&](QDialog *d) {
        payInCash(d, u"150,00"_s);
        tests::dialogs().answer(Button::Ok);
        static_cast<TfrmParcelamentoCaixa *>(d)->SpeedButton1->click();
        return 1;
    });
    w.TornarVendaClick();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja tornar esse Orçamento em Venda?"_s,
                          u"Conversão de Orçamentos para Vendas efetuado com sucesso!"_s}));
    QCOMPARE(conversionOf(numped), u"V/O/150 | 1/150/S | 1:8,10:-4"_s);
    QCOMPARE(tests::scalar(u"select count(*) from cadformapag"_s).toInt(), 0);
}

// Desk B deletes the quote from its list while desk A's list still shows it:
// A's "Tornar Venda" says so, writes no pending title for an order that is
// gone, and A's list drops the row.
void TestTornarVenda::orcamentoExcluidoEmOutraEstacao()
{
    TfrmConsultaPedidos w;
    w.show();
    QVERIFY(w.qryEst->Locate(u"numped"_s, 700));
    otherdesk::saves([] {
        TfrmConsultaPedidos other;
        other.show();
        QVERIFY(other.qryEst->Locate(u"numped"_s, 700));
        tests::dialogs().answer(Button::Yes);
        other.ExcluirClick();
    });
    QCOMPARE(tests::scalar(u"select count(*) from pedido where numped = 700"_s).toInt(), 0);
    tests::dialogs().answer(Button::Ok);
    w.TornarVendaClick();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Este orçamento foi excluído em outra estação; nada foi gravado."_s});
    QCOMPARE(titlesOf(700), 0);
    QVERIFY(!w.qryEst->Locate(u"numped"_s, 700));
}

void TestTornarVenda::itemMudadoEmOutraEstacao_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("told");
    QTest::newRow("item_de_valor_zero")
        << u"insert into pedidoitens (numped, codcli, codprod, qt, vlliq) values (700, 20, 1, 1, 0)"_s
        << u"Os itens do pedido mudaram em outra estação (2 itens na tela, 3 itens agora); nada foi gravado."_s;
    // The rings of a line 2 -> 3, the total as it was: named, with both figures.
    QTest::newRow("quantidade_de_um_item")
        << u"update pedidoitens set qt = 3 where numped = 700 and codprod = 1"_s
        << u"A quantidade do item %1 do pedido mudou em outra estação (2 na tela, 3 agora); nada foi gravado."_s;
}

// A line that leaves the quote's total as it was (a gift of value 0, or a
// quantity changed) at another workstation while the split is open: the
// split was opened for the quote's lines as its conversion read them, whose
// stock it takes, so nothing is written and the clerk reads what changed.
void TestTornarVenda::itemMudadoEmOutraEstacao()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, told);
    const orderconversion::QuoteToConvert quote = orderconversion::pendingTitleOfQuote(
        platform::sql::RowAsRead::byKey(u"pedido"_s, u"numped"_s, 700), 20);
    QCOMPARE(quote.lines.size(), 2);
    tests::exec(u"insert into cadformapag (numped, parcela, codmoeda, forma, dtvencimento, valor, tipo) "
                "values (700, 1, 1, 'DINHEIRO', '2026-03-16', 100, 1)"_s);
    tests::exec(meanwhile);
    const finance::cashdesk::SplitResult result = finance::cashdesk::writeSplit(
        {.numped = 700, .codcli = 20, .codrec = quote.codrec, .value = quote.value, .quoteConversion = true,
         .lines = quote.lines});
    QCOMPARE(result.outcome, finance::cashdesk::SplitOutcome::QuoteChanged);
    QCOMPARE(result.changed,
             told.contains(u"%1"_s)
                 ? told.arg(tests::scalar(u"select coditem from pedidoitens where numped = 700 and codprod = 1"_s)
                                .toLongLong())
                 : told);
    QCOMPARE(quoteState(), u"O/S/O/-"_s);
    QCOMPARE(tests::scalar(u"select group_concat(qtestoque order by codprod) from cadprod"_s).toString(), u"10,5"_s);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', parcela, vlliq, acertado)) from contasreceber "
                           "where numped = 700"_s)
                 .toString(),
             u"0/100/N"_s);
}

void TestTornarVenda::clienteMudadoEmOutraEstacao_data()
{
    QTest::addColumn<bool>("convert");
    QTest::newRow("Tornar Venda") << true;
    QTest::newRow("Excluir") << false;
}

// The list shows quote 700 of customer 20 (CARLA DIAS); desk B gives the
// quote to customer 21. Desk A's "Tornar Venda" or "Excluir" from the row as
// listed is refused naming the customer, shown and now: a pending title on
// the customer the list showed would be a debt of someone who owes nothing,
// and the quote would then seem billed. The list then shows the quote as it
// is, and the next press acts on it.
void TestTornarVenda::clienteMudadoEmOutraEstacao()
{
    QFETCH(bool, convert);
    tests::exec(u"insert into cadcliente (codcli, cliente, limcred) values (21, 'DANIEL ROCHA', 0)"_s);
    TfrmConsultaPedidos w;
    w.show();
    QVERIFY(w.qryEst->Locate(u"numped"_s, 700));
    otherdesk::saves([] { tests::exec(u"update pedido set codcli = 21 where numped = 700"_s); });
    if (!convert)
        tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    convert ? w.TornarVendaClick() : w.ExcluirClick();
    QCOMPARE(tests::dialogs().takeTexts().constLast(),
             u"O cliente do pedido mudou em outra estação (20 CARLA DIAS na tela, 21 DANIEL ROCHA agora); "
             "nada foi gravado."_s);
    QCOMPARE(quoteState(), u"O/S/O/-"_s);
    QCOMPARE(titlesOf(700), 0);
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber where codcli = 20 and parcela = '0'"_s).toInt(), 0);
    QVERIFY(w.qryEst->Locate(u"numped"_s, 700));
    QCOMPARE(w.qryEst->FieldByName(u"codcli"_s).AsInteger(), 21);

    if (convert) {
        tests::dialogs().answer(Button::No);
        w.TornarVendaClick();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja tornar esse Orçamento em Venda?"_s});
        QCOMPARE(tests::scalar(u"select concat_ws('/', codcli, parcela, vlliq, acertado) from contasreceber "
                               "where numped = 700"_s)
                     .toString(),
                 u"21/0/100/N"_s);
    } else {
        tests::dialogs().answer(Button::Yes);
        w.ExcluirClick();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Tem certeza de que deseja excluir?"_s});
        QCOMPARE(tests::scalar(u"select count(*) from pedido where numped = 700"_s).toInt(), 0);
    }
}

TARVELO_TEST_MAIN(TestTornarVenda)
#include "tst_tornarvenda.moc"
