#include "tests/finance/cashfixture.h"
#include "tests/support/droppedbefore.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "core/finance/holderlog.h"
#include "finance/cashdesk/receipts.h"
#include "finance/cashdesk/tfrmquitarparcial.h"
#include "finance/cashdesk/tfrmrecebimentocaixa.h"
#include "platform/connection.h"
#include "platform/radiogroup.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "sales/commission/commissionpayout.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QLineEdit>

#include <functional>
#include <QPushButton>

#include <limits>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

// Today is 16/03/2026. Species: 1 DINHEIRO (D, the cash species), 2 CHEQUE,
// 3 DUPLICATA (DS), 4 PROMISSORIA (PR), 5 CARTAO (CC), 6 DEBITO (DB), 7 VALE (VB).
void seedReceipts()
{
    tests::truncate({u"contasreceber"_s, u"cadcliente"_s, u"cadmoeda"_s, u"portador"_s, u"cadbanco"_s});
    tests::exec(u"update cadparametos set moedadinheiro = 1, contavendamerc = 40, UsaControlCheques = 'N', "
                "BancoRecebimentoDuplicata = 8"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo) values (1, 'DINHEIRO', 'D'), (2, 'CHEQUE', 'CH'), "
                "(3, 'DUPLICATA', 'DS'), (4, 'PROMISSORIA', 'PR'), (5, 'CARTAO', 'CC'), (6, 'DEBITO', 'DB'), "
                "(7, 'VALE', 'VB')"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, cpf) values (10, 'ANA', '123.456.789-01'), "
                "(11, 'BRUNO', '987.654.321-00')"_s);
    tests::exec(u"insert into cadbanco (codbanco, banco, caixa) values (2, 'CAIXA LOJA', 'S'), (8, 'BANCO', 'N')"_s);
    tests::registered(tests::Register::Account, {9, 40});
    tests::registered(tests::Register::Employee, {3});
    // codrec, order, customer, species, value, installment, due, billed, settled
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, moeda, vlliq, parcela, dtvencimento, "
                "dtfaturamento, dtquitacao, acertado, historico, codconta) values "
                "(1, 500, 10, 4, 100, '1', '2026-03-10', '2026-02-10', null, 'S', 'PARCELA 1', 9), "
                "(2, 500, 10, 4, 100, '2', '2026-03-16', '2026-02-10', null, 'S', 'PARCELA 2', 9), "
                "(3, 501, 11, 3, 80, '1', '2026-03-20', '2026-02-20', null, 'S', 'DUPL 77', 9), "
                "(4, 502, 11, 2, 60, '1', '2026-03-30', '2026-03-01', null, 'S', null, 9), "
                "(5, 503, 10, 5, 70, '1', '2026-03-12', '2026-03-01', null, 'S', null, 9), "
                "(6, 503, 10, 6, 70, '2', '2026-03-12', '2026-03-01', null, 'S', null, 9), "
                "(7, 503, 10, 7, 70, '3', '2026-03-12', '2026-03-01', null, 'S', null, 9), "
                "(8, 504, 10, 4, 90, '0', null, '2026-03-01', null, 'N', null, 9), "
                "(9, 505, 10, 4, 90, '1', '2026-03-01', null, null, 'S', null, 9), "
                "(10, 506, 10, 4, 90, '1', '2026-03-01', '2026-02-01', '2026-03-01', 'S', null, 9)"_s);
}

// A title as another desk's step takes it: as it is now.
platform::sql::RowAsRead receivable(qint64 codrec)
{
    return platform::sql::RowAsRead::byKey(u"contasreceber"_s, u"codrec"_s, codrec);
}

QStringList keys(TfrmRecebimentoCaixa &w)
{
    QStringList k;
    for (const QString &row : gridRows(w.DBGrid1))
        k << row.section(u'|', 0, 0);
    return k;
}

QString title(int codrec)
{
    return tests::scalar(u"select concat_ws('/', moeda, vlliq, ifnull(dtquitacao, '-'), ifnull(codbanco, '-'), "
                         "ifnull(codcaixa, '-'), ifnull(codusurbaixa, '-'), codconta) "
                         "from contasreceber where codrec = ?"_s,
                         {codrec})
        .toString();
}

// The partial receipt's window, when it opens: the amount typed, then
// `meanwhile` (another desk's work while the clerk looks), the processing
// confirmed and the box after it closed.
void receivePartly(const QString &typed, const std::function<void()> &meanwhile = {})
{
    tests::dialogs().onModal(u"TfrmQuitarParcial"_s, [typed, meanwhile](QDialog *d) {
        auto *edit = d->findChild<QLineEdit *>(u"Edit1"_s);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        static_cast<TfrmQuitarParcial *>(d)->Edit1Exit();
        if (meanwhile)
            meanwhile();
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        d->findChild<QPushButton *>(u"btnProcessar"_s)->click();
        return -1;
    });
}

} // namespace

class TestRecebimentoCaixa : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void numerosDePedido_data();
    void numerosDePedido();
    void listaDeTitulosAbertos_data();
    void listaDeTitulosAbertos();
    void listaLongaLidaAosPoucos();
    void filtros_data();
    void filtros();
    void pedidoPeloInicioDoNumero_data();
    void pedidoPeloInicioDoNumero();
    void faixasDoInicioDoNumero();
    void selecaoPorPedidos();
    void quitacaoTotal_data();
    void quitacaoTotal();
    void quitacaoRecusada_data();
    void quitacaoRecusada();
    void tituloBaixadoEmOutroCaixa();
    void baixaPerdidaNaConfirmacao_data();
    void baixaPerdidaNaConfirmacao();
    void valorMudadoEmOutraEstacao();
    void doisCaixasNoMesmoTitulo_data();
    void doisCaixasNoMesmoTitulo();
    void especieMudadaNoRecebimentoParcial();
    void quitacaoParcial_data();
    void quitacaoParcial();
    void comissaoDoSaldoPagaAoVendedor();
    void parcialRecusado_data();
    void parcialRecusado();
    void parcialDeUsuarioSemFuncionarioRecusado();
    void recebimentoSemCaixaDoUsuarioRecusado_data();
    void recebimentoSemCaixaDoUsuarioRecusado();
    void impressao();
    void impressaoEmVariasPaginas();
    void impressaoDeUmaPaginaCheia();
    void editarHistorico();
    void ordenarPelaColuna();
};

void TestRecebimentoCaixa::init()
{
    tests::TestCase::init();
    seedReceipts();
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentEmployeeCode = u"3"_s;
    CurrentCashAccount = u"2"_s;
}

void TestRecebimentoCaixa::cleanup()
{
    QCOMPARE(tests::titleTotalsDifference(), QString());
    QCOMPARE(tests::accountBalancesDifference(), QString());
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestRecebimentoCaixa::numerosDePedido_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<qint64>>("numbers");
    QTest::newRow("lista") << u"500, 501,502"_s << true << QList<qint64>{500, 501, 502};
    QTest::newRow("um") << u" 7 "_s << true << QList<qint64>{7};
    QTest::newRow("vazio") << u""_s << true << QList<qint64>{};
    QTest::newRow("sql") << u"500) or (1=1"_s << false << QList<qint64>{};
    QTest::newRow("vírgula sobrando") << u"500,,501"_s << false << QList<qint64>{};
    QTest::newRow("letras") << u"50A"_s << false << QList<qint64>{};
}

void TestRecebimentoCaixa::numerosDePedido()
{
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QFETCH(QList<qint64>, numbers);
    const auto parsed = finance::cashdesk::orderNumbers(typed);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, numbers);
}

// Only billed, open, split titles of species the cash desk receives appear,
// by due date; cheques only without the cheque control.
void TestRecebimentoCaixa::listaDeTitulosAbertos_data()
{
    QTest::addColumn<QString>("controleCheques");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("sem controle de cheques") << u"N"_s << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
    QTest::newRow("com controle de cheques") << u"S"_s << QStringList{u"1"_s, u"2"_s, u"3"_s};
}

void TestRecebimentoCaixa::listaDeTitulosAbertos()
{
    QFETCH(QString, controleCheques);
    QFETCH(QStringList, keys);
    tests::exec(u"update cadparametos set UsaControlCheques = ?"_s, {controleCheques});
    TfrmRecebimentoCaixa w;
    QCOMPARE(::keys(w), keys);
    QCOMPARE(gridRows(w.DBGrid1).at(1), u"2|500|10|ANA|PROMISSORIA|16/03/2026|0|100,00||PARCELA 2"_s);
    QCOMPARE(gridRows(w.DBGrid1).at(2).section(u'|', 6, 6), u"-4"_s);
    const auto ink = [&](int row) {
        return w.DBGrid1->model()->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color();
    };
    // Overdue and due today in red; not yet due in the grid's colour.
    QCOMPARE(ink(0), QColor(Qt::red));
    QCOMPARE(ink(1), QColor(Qt::red));
    QVERIFY(ink(2) != QColor(Qt::red));
}

// Every open title of a shop after some years: the grid shows the first ones
// at once and reads the rest as it is scrolled to; walked to the end, the list
// is every title in due date order, ties by their key, those without a due
// date first.
void TestRecebimentoCaixa::listaLongaLidaAosPoucos()
{
    tests::exec(u"insert into contasreceber (numped, codcli, moeda, vlliq, parcela, dtvencimento, dtfaturamento, "
                "acertado) select 600 + seq, 10 + seq % 2, 3 + seq % 2, seq, '1', "
                "if(seq % 100 = 0, null, '2026-04-01' + interval seq % 7 day), '2026-03-01', 'S' "
                "from seq_1_to_450"_s);
    const QStringList expected =
        tests::scalar(u"select group_concat(r.codrec order by r.dtvencimento, r.codrec separator ',') "
                      "from contasreceber r join cadmoeda m on m.codmoeda = r.moeda "
                      "where r.dtfaturamento is not null and r.dtquitacao is null and r.parcela > 0 "
                      "and m.tipo not in ('DB', 'CC', 'VB')"_s)
            .toString()
            .split(u',');
    QCOMPARE(expected.size(), 454);

    TfrmRecebimentoCaixa w;
    w.resize(900, 600);
    w.show();
    QCOMPARE(w.DBGrid1->model()->rowCount(), 200);
    QCOMPARE(keys(w), expected.mid(0, 200));
    w.DBGrid1->scrollToBottom();
    QCOMPARE(w.DBGrid1->model()->rowCount(), 400);

    QStringList walked;
    for (w.qryReceber->First(); !w.qryReceber->Eof(); w.qryReceber->Next())
        walked << w.qryReceber->FieldByName(u"codrec"_s).AsString();
    QCOMPARE(walked, expected);
    QCOMPARE(w.DBGrid1->model()->rowCount(), 454);
}

void TestRecebimentoCaixa::filtros_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("nome") << 0 << u"BR"_s << u"Digite o nome do(a) cliente desejado(a):"_s
                          << QStringList{u"3"_s, u"4"_s};
    QTest::newRow("nome, títulos por vencimento") << 0 << u"AN"_s << u"Digite o nome do(a) cliente desejado(a):"_s
                                                 << QStringList{u"1"_s, u"2"_s};
    QTest::newRow("cpf") << 1 << u"12345"_s << u"Digite o CPF do(a) cliente desejado(a):"_s
                         << QStringList{u"1"_s, u"2"_s};
    QTest::newRow("pedido") << 3 << u"501"_s << u"Digite o número do pedido desejado:"_s
                            << QStringList{u"3"_s};
    QTest::newRow("histórico") << 4 << u"PARCELA"_s << u"Digite o Histórico desejado:"_s
                               << QStringList{u"1"_s, u"2"_s};
    QTest::newRow("aspas no texto") << 0 << u"A' OR '1'='1"_s << u"Digite o nome do(a) cliente desejado(a):"_s
                                    << QStringList{};
}

void TestRecebimentoCaixa::filtros()
{
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QString, prompt);
    QFETCH(QStringList, keys);
    TfrmRecebimentoCaixa w;
    w.show();
    // Each search reads its rows in place of those shown: the list never
    // goes through an empty, closed dataset between two searches.
    bool closed = false;
    QObject::connect(w.qryReceber, &platform::Query::stateChanged, &w,
                     [&](platform::DatasetState state) { closed |= state == platform::DatasetState::Inactive; });
    w.RadioGroup1->setItemIndex(filter);
    w.RadioGroup1Click();
    QCOMPARE(w.Label1->text(), prompt);
    w.edt->setFocus();
    w.edt->setCursorPosition(0);
    QTest::keyClicks(w.edt, typed);
    QCOMPARE(::keys(w), keys);
    QVERIFY(!closed);
}

// The order number's start, looked up as ranges of numbers, lists the same
// titles as the number read as text and compared with the typed start.
void TestRecebimentoCaixa::pedidoPeloInicioDoNumero_data()
{
    QTest::addColumn<QString>("typed");
    for (const char *typed :
         {"", "5", "50", "500", "5000", "50000000000", "0", "00", "05", "-", "-5", "-50", "-0", "--5",
          "9223372036854775807", "92233720368547758070", "922337203685477580", "-9223372036854775808",
          "-9223372036854775809", "5 ", " 5", "5%", "5_", "%", "+5", "5a", "1"})
        QTest::newRow(*typed ? typed : "vazio") << QString::fromLatin1(typed);
}

void TestRecebimentoCaixa::pedidoPeloInicioDoNumero()
{
    QFETCH(QString, typed);
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, moeda, vlliq, parcela, dtvencimento, "
                "dtfaturamento, acertado) values "
                "(20, 5, 10, 4, 1, '1', '2026-03-01', '2026-02-01', 'S'), "
                "(21, 50, 10, 4, 1, '1', '2026-03-02', '2026-02-01', 'S'), "
                "(22, 5000, 10, 4, 1, '1', '2026-03-03', '2026-02-01', 'S'), "
                "(23, 50000000000, 10, 4, 1, '1', '2026-03-04', '2026-02-01', 'S'), "
                "(24, 0, 10, 4, 1, '1', '2026-03-05', '2026-02-01', 'S'), "
                "(25, -5, 10, 4, 1, '1', '2026-03-06', '2026-02-01', 'S'), "
                "(26, -50, 10, 4, 1, '1', '2026-03-07', '2026-02-01', 'S'), "
                "(27, 9223372036854775807, 10, 4, 1, '1', '2026-03-08', '2026-02-01', 'S'), "
                "(28, -9223372036854775808, 10, 4, 1, '1', '2026-03-09', '2026-02-01', 'S'), "
                "(29, 922337203685477580, 10, 4, 1, '1', '2026-03-10', '2026-02-01', 'S'), "
                "(30, null, 10, 4, 1, '1', '2026-03-11', '2026-02-01', 'S')"_s);
    const QString asText =
        tests::scalar(u"select group_concat(codrec order by dtvencimento, codrec separator ' ') from contasreceber "
                      "where dtfaturamento is not null and dtquitacao is null and moeda in (2, 3, 4) "
                      "and parcela > 0 and numped like ?"_s,
                      {platform::likePrefix(typed)})
            .toString();
    TfrmRecebimentoCaixa w;
    w.RadioGroup1->setItemIndex(3);
    w.RadioGroup1Click();
    w.edt->setText(typed);
    QCOMPARE(::keys(w).join(u' '), asText);
}

void TestRecebimentoCaixa::faixasDoInicioDoNumero()
{
    using finance::cashdesk::NumberRange;
    const QList<NumberRange> twelve = finance::cashdesk::numbersStartingWith(u"12"_s);
    QCOMPARE(twelve.size(), 18); // 2 to 19 digits
    QCOMPARE(twelve.mid(0, 3), (QList<NumberRange>{{12, 12}, {120, 129}, {1200, 1299}}));
    const QList<NumberRange> nine = finance::cashdesk::numbersStartingWith(u"9"_s);
    QCOMPARE(nine.last(), (NumberRange{9000000000000000000, std::numeric_limits<qint64>::max()}));
    QCOMPARE(finance::cashdesk::numbersStartingWith(u"-9"_s).last(),
             (NumberRange{std::numeric_limits<qint64>::min(), -9000000000000000000}));
}

// F10 takes the typed orders as numbers; anything else is refused and the
// list stays as it was.
void TestRecebimentoCaixa::selecaoPorPedidos()
{
    TfrmRecebimentoCaixa w;
    w.show();
    tests::dialogs().answerInput(u"501, 500"_s);
    QTest::keyClick(w.DBGrid1, Qt::Key_F10);
    QCOMPARE(::keys(w), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    tests::dialogs().answerInput(u"501) or (1=1"_s);
    tests::dialogs().answer(Button::Ok);
    QTest::keyClick(w.DBGrid1, Qt::Key_F10);
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"Digite somente números de pedido separados por vírgulas."_s);
    QCOMPARE(::keys(w), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
}

void TestRecebimentoCaixa::quitacaoTotal_data()
{
    QTest::addColumn<int>("codrec");
    QTest::addColumn<QString>("settled");
    // The title becomes cash at its own value; a bank duplicata goes into the
    // duplicata bank, everything else into the user's cash account.
    QTest::newRow("promissória") << 2 << u"1/100/2026-03-16/2/2/7/40"_s;
    QTest::newRow("duplicata bancária") << 3 << u"1/80/2026-03-16/8/2/7/40"_s;
    QTest::newRow("cheque") << 4 << u"1/60/2026-03-16/2/2/7/40"_s;
}

void TestRecebimentoCaixa::quitacaoTotal()
{
    QFETCH(int, codrec);
    QFETCH(QString, settled);
    TfrmRecebimentoCaixa w;
    w.show();
    // Several rows highlighted: only the current one is received.
    w.DBGrid1->selectAll();
    QVERIFY(w.qryReceber->Locate(u"codrec"_s, codrec));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnBaixar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Tem certeza de que quer baixar esse título e escolheu código do banco correto?"_s,
                          u"Título baixado com sucesso."_s}));
    QCOMPARE(title(codrec), settled);
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber where dtquitacao = '2026-03-16'"_s).toInt(), 1);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', CodRec, CodFunc, CodUsuario, Usuario, Historico)) "
                           "from portador"_s)
                 .toString(),
             QString::number(codrec) +
                 u"/3/7/MARIA/Recebimento Total de Contas a Receber no dia 16/03/2026 às 10:30:00 por MARIA"_s);
    QVERIFY(!keys(w).contains(QString::number(codrec)));
}

void TestRecebimentoCaixa::quitacaoRecusada_data()
{
    QTest::addColumn<int>("codrec");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("duplicataBank");
    QTest::addColumn<Button>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("duplicata sem banco") << 3 << u"7"_s << u"3"_s << u"0"_s << Button::Ok
                                         << u"Este título é uma duplicata bancária. Não está informado o banco "
                                            "da baixa de duplicata"_s;
    QTest::newRow("usuário sem funcionário") << 2 << u"7"_s << u"0"_s << u"8"_s << Button::Ok
                                             << u"No cadastro deste usuário falta colocar o código do "
                                                "funcionário. Vá ao cadastro dele e selecione um fincionário "
                                                "para ele para depois continuar com a operação"_s;
    QTest::newRow("não confirmou") << 2 << u"1"_s << u"0"_s << u"8"_s << Button::No
                                   << u"Tem certeza de que quer baixar esse título e escolheu código do banco "
                                      "correto?"_s;
}

void TestRecebimentoCaixa::quitacaoRecusada()
{
    QFETCH(int, codrec);
    QFETCH(QString, user);
    QFETCH(QString, employee);
    QFETCH(QString, duplicataBank);
    QFETCH(Button, answer);
    QFETCH(QString, message);
    CurrentUserCode = user;
    CurrentEmployeeCode = employee;
    tests::exec(u"update cadparametos set BancoRecebimentoDuplicata = ?"_s, {duplicataBank});
    const QString before = title(codrec);
    TfrmRecebimentoCaixa w;
    QVERIFY(w.qryReceber->Locate(u"codrec"_s, codrec));
    tests::dialogs().answer(answer == Button::Ok ? Button::Ok : answer);
    w.btnBaixar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{message});
    QCOMPARE(title(codrec), before);
    QCOMPARE(tests::scalar(u"select count(*) from portador"_s).toInt(), 0);
}

void TestRecebimentoCaixa::tituloBaixadoEmOutroCaixa()
{
    TfrmRecebimentoCaixa w;
    QVERIFY(w.qryReceber->Locate(u"codrec"_s, 2));
    tests::registered(tests::Register::CashBox, {5});
    tests::exec(u"update contasreceber set dtquitacao = '2026-03-15', codcaixa = 5 where codrec = 2"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnBaixar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Este título já foi baixado em outro caixa."_s);
    QCOMPARE(title(2), u"4/100/2026-03-15/-/5/-/9"_s);
    QCOMPARE(tests::scalar(u"select count(*) from portador"_s).toInt(), 0);
}

// This desk's "Quitar" whose commit met the lost connection with the server
// out of reach: the clerk is told it may or may not be saved. Once the
// server is back, "Quitar" again finds the title settled: kept, it was this
// desk's own receipt and is told so; not kept, and settled meanwhile at
// another cash desk, that desk's. Nothing is written twice.
void TestRecebimentoCaixa::baixaPerdidaNaConfirmacao_data()
{
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("told");
    QTest::newRow("gravada") << true
                             << u"Este título já foi baixado neste caixa: a baixa feita quando a conexão com o "
                                u"servidor caiu foi gravada."_s;
    QTest::newRow("nao_gravada") << false << u"Este título já foi baixado em outro caixa."_s;
}

void TestRecebimentoCaixa::baixaPerdidaNaConfirmacao()
{
    QFETCH(bool, kept);
    QFETCH(QString, told);
    tests::registered(tests::Register::CashBox, {5});
    TfrmRecebimentoCaixa w;
    QVERIFY(w.qryReceber->Locate(u"codrec"_s, 2));
    {
        tests::DroppedBefore drop(u"commit"_s, true, kept);
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().setLenient(true);
        w.btnBaixar->click();
        tests::dialogs().setLenient(false);
        drop.stop();
        QCOMPARE(drop.statement(), u"commit"_s);
        const QStringList shown = tests::dialogs().takeTexts();
        QVERIFY2(shown.filter(u"pode ter sido gravada ou não"_s).size() == 1, qPrintable(shown.join(u" / ")));
    }
    // The server back, the test's own reads connect again as the clerk's next action does.
    tests::TestDatabase::connection().ensureOpen();
    QCOMPARE(tests::scalar(u"select count(*) from portador"_s).toInt(), kept ? 1 : 0);
    if (!kept)
        tests::exec(u"update contasreceber set dtquitacao = '2026-03-15', codcaixa = 5 where codrec = 2"_s);
    const QString settled = title(2);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnBaixar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), told);
    QCOMPARE(title(2), settled);
    QCOMPARE(tests::scalar(u"select count(*) from portador"_s).toInt(), kept ? 1 : 0);
}

// The title's value changed at another desk after the list was read: the
// receipt of the value shown is refused, naming both figures, and the title
// stays open at its new value, for the money taken in is the figure shown.
void TestRecebimentoCaixa::valorMudadoEmOutraEstacao()
{
    TfrmRecebimentoCaixa w;
    QVERIFY(w.qryReceber->Locate(u"codrec"_s, 2));
    tests::exec(u"update contasreceber set vlliq = 150 where codrec = 2"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnBaixar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"O valor do título mudou em outra estação (100,00 na tela, 150,00 agora); nada foi gravado."_s);
    QCOMPARE(title(2), u"4/150/-/-/-/-/9"_s);
    QCOMPARE(tests::scalar(u"select count(*) from portador"_s).toInt(), 0);
}

// Another cash desk receives title 2 in full and holds its transaction open
// until this desk's receipt of the same title waits for it: this desk is
// told, and the title stays as the other desk left it, logged once. Each row
// fails with its lock undone in finance/cashdesk/receipts.cpp:
// - "total": kLockOpenTitle without "for update": both desks settle it, the
//   second over the first's bank, and the holder log gets two rows;
// - "parcial": kLockTitle without "and dtquitacao is null": the title
//   settled at the other desk is partly received again, its value rewritten
//   to 40 and a new open title of 60 written for a debt already paid.
void TestRecebimentoCaixa::doisCaixasNoMesmoTitulo_data()
{
    QTest::addColumn<bool>("partial");
    QTest::newRow("total") << false;
    QTest::newRow("parcial") << true;
}

void TestRecebimentoCaixa::doisCaixasNoMesmoTitulo()
{
    QFETCH(bool, partial);
    TfrmRecebimentoCaixa w;
    w.show();
    QVERIFY(w.qryReceber->Locate(u"codrec"_s, 2));
    tests::OtherWorkstation other(tests::heldUntilWaitedFor([](platform::Connection &connection) {
        const std::optional<finance::HolderLog> log = finance::HolderLog::open(nullptr, &connection);
        finance::cashdesk::receiveInFull(*log, receivable(2), u"8"_s, &connection);
    }));
    other.waitUntilReached();
    tests::dialogs().answer(Button::Yes);
    if (partial) {
        receivePartly(u"40,00"_s);
        w.QuitarParcial1->trigger();
    } else {
        tests::dialogs().answer(Button::Ok);
        w.btnBaixar->click();
    }
    QCOMPARE(other.finish(), QString());
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Este título já foi baixado em outro caixa."_s);
    QCOMPARE(title(2), u"1/100/2026-03-16/8/2/7/40"_s);
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber"_s).toInt(), 10);
    QCOMPARE(tests::scalar(u"select group_concat(CodRec) from portador"_s).toString(), u"2"_s);
}

// The list shows the species by its name, through a join: another desk
// changes title 2 from PROMISSORIA to DUPLICATA while the partial receipt
// shows it; the balance would be booked in a species nobody saw. Nothing is
// written and the clerk reads the change by the names on the screen.
void TestRecebimentoCaixa::especieMudadaNoRecebimentoParcial()
{
    TfrmRecebimentoCaixa w;
    QVERIFY(w.qryReceber->Locate(u"codrec"_s, 2));
    tests::dialogs().answer(Button::Yes);
    receivePartly(u"30,00"_s, [] {
        tests::SecondDesk desk;
        desk.act([] { tests::exec(u"update contasreceber set moeda = 3 where codrec = 2"_s); });
    });
    w.QuitarParcial1->trigger();
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"A espécie do título 2 mudou em outra estação (PROMISSORIA na tela, DUPLICATA agora); "
             u"nada foi gravado."_s);
    QCOMPARE(title(2), u"3/100/-/-/-/-/9"_s);
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber"_s).toInt(), 10);
    QCOMPARE(tests::scalar(u"select count(*) from portador"_s).toInt(), 0);
}

void TestRecebimentoCaixa::quitacaoParcial_data()
{
    QTest::addColumn<QString>("parcela");
    QTest::addColumn<QString>("encerrado");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("balance");
    // The balance of a title of the open cash day stays in that day (no
    // closing date), as the title it came from. Taking the source title's
    // cash-closing date (`cxencerrado`, and 30/12/1899 when it has none) for
    // the balance would close the balance on that day and so drop what is still owed from the open day's
    // figures and from its closing.
    // Title 2 of order 500, PROMISSORIA due 16/03/2026, commission 10 %:
    // received/commission, then the balance as
    // order/customer/installment/value/commission/species/due/origin/closing/settled.
    QTest::newRow("30 de 100") << u"2"_s << QString() << 100.0 << u"30,00"_s << u"1/30/3/2026-03-16/S"_s
                               << u"500/10/2/70/7/4/2026-03-16/2/-/-"_s;
    QTest::newRow("milhares") << u"2"_s << QString() << 2000.0 << u"1500,00"_s
                                         << u"1/1500/150/2026-03-16/S"_s
                                         << u"500/10/2/500/50/4/2026-03-16/2/-/-"_s;
    QTest::newRow("parcela zero, dia fechado") << u"0"_s << u"2026-03-01"_s << 100.0 << u"0,01"_s
                                               << u"1/0.01/0.001/2026-03-16/S"_s
                                               << u"500/10/1/99.99/9.999/4/2026-03-16/2/2026-03-01/-"_s;
}

void TestRecebimentoCaixa::quitacaoParcial()
{
    QFETCH(QString, parcela);
    QFETCH(QString, encerrado);
    QFETCH(double, valor);
    QFETCH(QString, typed);
    QFETCH(QString, received);
    QFETCH(QString, balance);
    tests::exec(u"update contasreceber set perccomiss = 10, vlliq = ?, cxencerrado = ? where codrec = 2"_s,
                {valor, encerrado.isEmpty() ? QVariant() : QVariant(encerrado)});
    TfrmRecebimentoCaixa w;
    QVERIFY(w.qryReceber->Locate(u"codrec"_s, 2));
    // An installment the list would not show, as a title changed by another workstation meanwhile.
    tests::exec(u"update contasreceber set parcela = ? where codrec = 2"_s, {parcela});
    tests::dialogs().answer(Button::Yes);
    receivePartly(typed);
    w.QuitarParcial1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja quitar parcialmente esse título?"_s,
                          u"Deseja processar esse recebimento?"_s, u"Operação concluída com sucesso!!!"_s}));
    QCOMPARE(tests::scalar(u"select concat_ws('/', moeda, vlliq + 0, VLCOMISSAO + 0, dtquitacao, acertado) "
                           "from contasreceber where codrec = 2"_s)
                 .toString(),
             received);
    QCOMPARE(tests::scalar(u"select concat_ws('/', numped, codcli, parcela, vlliq + 0, VLCOMISSAO + 0, moeda, "
                           "dtvencimento, CodRecOrig, ifnull(cxencerrado, '-'), ifnull(dtquitacao, '-')) "
                           "from contasreceber where CodRecOrig = 2"_s)
                 .toString(),
             balance);
    // Received and balance make the title's value again.
    QCOMPARE(tests::scalar(u"select sum(vlliq) from contasreceber where codrec = 2 or CodRecOrig = 2"_s).toDouble(),
             valor);
    QCOMPARE(tests::scalar(u"select group_concat(Historico order by CodPortador separator ' | ') from portador"_s)
                 .toString(),
             u"Lançamento de Saldo do Recebimento Parcial de Contas a Receber - LANÇAMENTO ORIGINAL: 2 no dia "
             "16/03/2026 às 10:30:00 por MARIA | Recebimento Parcial de Contas a Receber dia 16/03/2026 às "
             "10:30:00 por MARIA"_s);
    QVERIFY(keys(w).contains(tests::scalar(u"select codrec from contasreceber where CodRecOrig = 2"_s).toString()));
}

// A title of 100,00 at 10 % for salesperson 5, 30,00 received, then the
// balance in full: the payout pays the whole 10,00, the balance's 7,00 too.
void TestRecebimentoCaixa::comissaoDoSaldoPagaAoVendedor()
{
    tests::truncate({u"cadfunc"_s, u"contaspagar"_s});
    tests::exec(u"insert into cadfunc (codfunc, nome, recebecomissao) values (5, 'ANA', 'S')"_s);
    tests::registered(tests::Register::Employee, {3});
    tests::exec(u"update contasreceber set perccomiss = 10, VLCOMISSAO = 10, CodVendedor = 5 where codrec = 2"_s);
    const finance::HolderLog log = finance::HolderLog::forEveryUser();
    const qint64 balance = finance::cashdesk::receivePartially(log, receivable(2), platform::Money(30));
    finance::cashdesk::receiveInFull(log, receivable(balance), u"2"_s);
    QCOMPARE(tests::scalar(u"select CodVendedor from contasreceber where codrec = ?"_s, {balance}).toInt(), 5);
    const std::optional<platform::Money> paid =
        sales::payCommission({.codfunc = 5, .nome = u"ANA"_s}, {QDate(2026, 3, 1), QDate(2026, 3, 16)}, 9);
    QCOMPARE(paid, std::optional<platform::Money>(platform::Money(10)));
}

// Nothing is received: a duplicata or a cheque, or a value that is not a
// part of the title.
void TestRecebimentoCaixa::parcialRecusado_data()
{
    QTest::addColumn<int>("codrec");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("messages");
    const QString zero =
        u"Não posso receber um valor menor ou igual a zero. Por favor, corrija o valor recebido."_s;
    QTest::newRow("duplicata") << 3 << QString()
                               << QStringList{u"Este título é uma duplicata bancária. Não posso permitir baixa "
                                              "parcial"_s};
    QTest::newRow("cheque") << 4 << QString()
                            << QStringList{u"Este título é um cheque. Não posso permitir baixa parcial"_s};
    for (const QString &typed : {u"100,00"_s, u"150"_s, u"0"_s, u""_s})
        QTest::newRow(qPrintable(u"valor "_s + typed))
            << 2 << typed
            << QStringList{u"Deseja quitar parcialmente esse título?"_s, zero};
    // Refused as typed, by the field's rule: money stops at the cent (12,345
    // of a 100,00 title would leave 87,655 open) and takes no sign.
    const QString asked = u"Deseja quitar parcialmente esse título?"_s;
    QTest::newRow("valor abc") << 2 << u"abc"_s
                               << QStringList{asked, u"'abc' não é um valor numérico válido"_s};
    QTest::newRow("valor 12,345") << 2 << u"12,345"_s
                                  << QStringList{asked, u"'12,345' não é um valor válido: informe o valor com até "
                                                        "duas casas decimais."_s};
    QTest::newRow("valor -5,00") << 2 << u"-5,00"_s
                                 << QStringList{asked, u"'-5,00' não é um valor válido: o valor não pode ser "
                                                       "negativo."_s};
}

void TestRecebimentoCaixa::parcialRecusado()
{
    QFETCH(int, codrec);
    QFETCH(QString, typed);
    QFETCH(QStringList, messages);
    const QString before = title(codrec);
    TfrmRecebimentoCaixa w;
    QVERIFY(w.qryReceber->Locate(u"codrec"_s, codrec));
    bool processEnabled = true;
    if (codrec == 2) {
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().onModal(u"TfrmQuitarParcial"_s, [&](QDialog *d) {
            d->findChild<QLineEdit *>(u"Edit1"_s)->setText(typed);
            tests::dialogs().answer(Button::Ok);
            static_cast<TfrmQuitarParcial *>(d)->Edit1Exit();
            processEnabled = d->findChild<QPushButton *>(u"btnProcessar"_s)->isEnabled();
            return -1;
        });
    } else {
        tests::dialogs().answer(Button::Ok);
        processEnabled = false;
    }
    w.QuitarParcial1->trigger();
    QVERIFY(!processEnabled);
    const QStringList shown = tests::dialogs().takeTexts();
    QVERIFY2(shown == messages, qPrintable(shown.join(u" # "_s)));
    QCOMPARE(title(codrec), before);
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber"_s).toInt(), 10);
    QCOMPARE(tests::scalar(u"select count(*) from portador"_s).toInt(), 0);
}

// The partial receipt asks for the employee code before it writes anything.
void TestRecebimentoCaixa::parcialDeUsuarioSemFuncionarioRecusado()
{
    CurrentEmployeeCode = u"0"_s;
    const QString before = title(2);
    TfrmRecebimentoCaixa w;
    QVERIFY(w.qryReceber->Locate(u"codrec"_s, 2));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmQuitarParcial"_s, [](QDialog *d) {
        auto *edit = d->findChild<QLineEdit *>(u"Edit1"_s);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, u"30,00"_s);
        static_cast<TfrmQuitarParcial *>(d)->Edit1Exit();
        tests::dialogs().answer(Button::Ok);
        d->findChild<QPushButton *>(u"btnProcessar"_s)->click();
        return -1;
    });
    w.QuitarParcial1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja quitar parcialmente esse título?"_s,
                          u"No cadastro deste usuário falta colocar o código do funcionário. Vá ao "
                          "cadastro dele e selecione um fincionário para ele para depois continuar "
                          "com a operação"_s}));
    QCOMPARE(title(2), before);
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber"_s).toInt(), 10);
    QCOMPARE(tests::scalar(u"select count(*) from portador"_s).toInt(), 0);
}

void TestRecebimentoCaixa::recebimentoSemCaixaDoUsuarioRecusado_data()
{
    QTest::addColumn<bool>("partial");
    QTest::addColumn<QString>("cashBox");
    QTest::addColumn<QString>("told");
    const QString none = u"O usuário MARIA não tem caixa no cadastro de usuários: informe o caixa dele e entre de "
                         "novo no sistema. Nada foi gravado."_s;
    const QString unknown = u"O caixa 99 do usuário MARIA não está no cadastro de caixas e bancos: corrija o caixa "
                            "dele no cadastro de usuários. Nada foi gravado."_s;
    for (const bool partial : {false, true}) {
        const char *kind = partial ? "parcial" : "total";
        QTest::addRow("%s: sem caixa", kind) << partial << QString() << none;
        QTest::addRow("%s: caixa zero", kind) << partial << u"0"_s << none;
        QTest::addRow("%s: caixa sem cadastro", kind) << partial << u"99"_s << unknown;
    }
}

// The money received goes into the user's cash box: a login without one,
// or with one the register lacks, receives nothing, the title as it was.
void TestRecebimentoCaixa::recebimentoSemCaixaDoUsuarioRecusado()
{
    QFETCH(bool, partial);
    QFETCH(QString, cashBox);
    QFETCH(QString, told);
    tests::exec(u"delete from cadbanco where codbanco = 99"_s);
    CurrentCashAccount = cashBox;
    const QString before = title(2);
    tests::dialogs().answer(Button::Ok); // the warning as the window opens
    TfrmRecebimentoCaixa w;
    QVERIFY(w.qryReceber->Locate(u"codrec"_s, 2));
    tests::dialogs().answer(Button::Yes);
    if (partial) {
        tests::dialogs().onModal(u"TfrmQuitarParcial"_s, [](QDialog *d) {
            auto *edit = d->findChild<QLineEdit *>(u"Edit1"_s);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, u"30,00"_s);
            static_cast<TfrmQuitarParcial *>(d)->Edit1Exit();
            tests::dialogs().answer(Button::Yes);
            tests::dialogs().answer(Button::Ok);
            d->findChild<QPushButton *>(u"btnProcessar"_s)->click();
            // The receipt stays as typed.
            [&] { QVERIFY(d->isVisible()); }();
            return -1;
        });
        w.QuitarParcial1->trigger();
    } else {
        tests::dialogs().answer(Button::Ok);
        w.btnBaixar->click();
    }
    const QStringList texts = tests::dialogs().takeTexts();
    QCOMPARE(texts.first(), u"Você tem que digitar um código válido para o banco em que vai baixar"_s);
    QCOMPARE(texts.last(), told);
    QCOMPARE(title(2), before);
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber"_s).toInt(), 10);
    QCOMPARE(tests::scalar(u"select count(*) from portador"_s).toInt(), 0);
}

// The list as shown on paper: the rows in the grid's order, accents
// dropped, the days overdue with two digits at least, the sum at the end.
void TestRecebimentoCaixa::impressao()
{
    tests::exec(u"update contasreceber set historico = 'HISTÓRICO DE UM TÍTULO COM MUITO MAIS QUE QUARENTA E "
                "CINCO LETRAS' where codrec = 3"_s);
    TfrmRecebimentoCaixa w;
    const QString paper = cashfixture::paperOf([&] { w.btnImprimir->click(); });
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  12+5..83+5       8  Relatorio de Titulos em Aberto\n"
        u"01  89+2..96       128  Pagina 1 de 1\n"
        u"02  85+6..96       128  Impresso por: MARIA\n"
        u"03  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"04  1..7            64  Vencimento\n"
        u"04  8+9..10         64  Atr\n"
        u"04  15..18+2        64  Pedido\n"
        u"04  25..28+9        64  Cliente\n"
        u"04  45..47+5        64  Moeda\n"
        u"04  55..60+3        64  Historico\n"
        u"04  92..94+5        64  Valor\n"
        u"05  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"06  1..7            64  10/03/2026\n"
        u"06  9+6..10         64  06\n"
        u"06  15..16+1        64  500\n"
        u"06  25..26+1        64  ANA\n"
        u"06  45..51+7        64  PROMISSORIA\n"
        u"06  55..60+3        64  PARCELA 1\n"
        u"06  92+1..95+3      64  100,00\n"
        u"07  1..7            64  16/03/2026\n"
        u"07  9+6..10         64  00\n"
        u"07  15..16+1        64  500\n"
        u"07  25..26+1        64  ANA\n"
        u"07  45..51+7        64  PROMISSORIA\n"
        u"07  55..60+3        64  PARCELA 2\n"
        u"07  92+1..95+3      64  100,00\n"
        u"08  1..7            64  20/03/2026\n"
        u"08  8+9..10         64  -04\n"
        u"08  15..16+1        64  501\n"
        u"08  25..27+5        64  BRUNO\n"
        u"08  45..50+3        64  DUPLICATA\n"
        u"08  55..88+3        64  HISTORICO DE UM TITULO COM MUITO MAIS QUE QUARENT\n"
        u"08  92+8..95+3      64  80,00\n"
        u"09  1..7            64  30/03/2026\n"
        u"09  8+9..10         64  -14\n"
        u"09  15..16+1        64  502\n"
        u"09  25..27+5        64  BRUNO\n"
        u"09  45..48+2        64  CHEQUE\n"
        u"09  92+8..95+3      64  60,00\n"
        u"10  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"11  70..77+4        65  Total Geral:\n"
        u"11  92+1..95+3      65  340,00\n"));
}

// Every page repeats the header; the total counts every printed title.
void TestRecebimentoCaixa::impressaoEmVariasPaginas()
{
    tests::exec(u"insert into contasreceber (numped, codcli, moeda, vlliq, parcela, dtvencimento, dtfaturamento, "
                "acertado) select 600 + seq, 10, 4, 1.5, '1', '2026-04-01', '2026-03-01', 'S' "
                "from seq_1_to_60"_s);
    TfrmRecebimentoCaixa w;
    QCOMPARE(w.qryReceber->RecordCount(), 64);
    const QStringList lines = cashfixture::paperOf([&] { w.btnImprimir->click(); }).split(u'\n');
    QCOMPARE(lines.filter(u"Relatorio de Titulos em Aberto"_s).size(), 2);
    QCOMPARE(lines.filter(u"Impresso por: MARIA"_s).size(), 2);
    // 58 titles on the first page (lines 6 to 63), the other 6 on the second from line 6.
    const QStringList second = lines.mid(lines.indexOf(u"== página 2 de 2 =="_s));
    QCOMPARE(second.filter(u"Pagina 2 de 2"_s).size(), 1);
    QCOMPARE(second.filter(QRegularExpression(u"^(0[6-9]|1[01])  15\\.\\.16\\+1 +64  6(5[5-9]|60)$"_s)).size(), 6);
    QCOMPARE(second.mid(second.size() - 4, 3), // the paper ends with a line break
             (QStringList{u"12  1..96           32  "_s + QString(96, u'-'), u"13  70..77+4        65  Total Geral:"_s,
                          u"13  92+1..95+3      65  430,00"_s}));
}

// A page of titles exactly (58, lines 6 to 63): the rule and the total follow
// on lines 64 and 65 of that page; no second page holds the total alone.
void TestRecebimentoCaixa::impressaoDeUmaPaginaCheia()
{
    tests::exec(u"insert into contasreceber (numped, codcli, moeda, vlliq, parcela, dtvencimento, dtfaturamento, "
                "acertado) select 600 + seq, 10, 4, 1.5, '1', '2026-04-01', '2026-03-01', 'S' "
                "from seq_1_to_54"_s);
    TfrmRecebimentoCaixa w;
    QCOMPARE(w.qryReceber->RecordCount(), 58);
    const QStringList lines = cashfixture::paperOf([&] { w.btnImprimir->click(); }).split(u'\n');
    QCOMPARE(lines.filter(u"== página"_s), QStringList{u"== página 1 de 1 =="_s});
    QCOMPARE(lines.mid(lines.size() - 5, 4), // the paper ends with a line break
             (QStringList{u"63  93+5..95+3      64  1,50"_s, u"64  1..96           32  "_s + QString(96, u'-'),
                          u"65  70..77+4        65  Total Geral:"_s, u"65  92+1..95+3      65  421,00"_s}));
}

// The history is edited in its panel while the list, "Sair" and the search
// wait; closing writes it and comes back to the title. A text longer than
// the column stops at its width.
void TestRecebimentoCaixa::editarHistorico()
{
    TfrmRecebimentoCaixa w;
    w.show();
    QVERIFY(w.qryReceber->Locate(u"codrec"_s, 3));
    w.EditarHistorico1->trigger();
    QVERIFY(w.pnlHistorico->isVisible());
    QVERIFY(!w.DBGrid1->isEnabled() && !w.btnSair->isEnabled() && !w.edt->isEnabled());
    QCOMPARE(w.Memo1->toPlainText(), u"DUPL 77"_s);
    w.Memo1->setPlainText(QString(101, u'X'));
    QCOMPARE(w.Memo1->toPlainText(), QString(100, u'X'));
    QCOMPARE(w.qryHistorico->FieldByName(u"historico"_s).AsString(), QString(100, u'X'));
    QCOMPARE(tests::scalar(u"select historico from contasreceber where codrec = 3"_s).toString(), u"DUPL 77"_s);
    w.Memo1->setPlainText(u"DUPLICATA 77 RENEGOCIADA"_s);
    w.Button1->click();
    QVERIFY(!w.pnlHistorico->isVisible());
    QVERIFY(w.DBGrid1->isEnabled() && w.btnSair->isEnabled() && w.edt->isEnabled());
    QCOMPARE(tests::scalar(u"select historico from contasreceber where codrec = 3"_s).toString(),
             u"DUPLICATA 77 RENEGOCIADA"_s);
    QCOMPARE(w.qryReceber->FieldByName(u"codrec"_s).AsInteger(), 3);
    QCOMPARE(w.qryReceber->FieldByName(u"historico"_s).AsString(), u"DUPLICATA 77 RENEGOCIADA"_s);
}

// A click on a title sorts by it, a second one the other way round; the
// list goes back to its first row.
void TestRecebimentoCaixa::ordenarPelaColuna()
{
    TfrmRecebimentoCaixa w;
    w.show();
    QVERIFY(w.qryReceber->Locate(u"codrec"_s, 2));
    const int valor = 7;
    QCOMPARE(w.DBGrid1->model()->headerData(valor, Qt::Horizontal).toString(), u"Valor"_s);
    w.DBGrid1->horizontalHeader()->sectionClicked(valor);
    QCOMPARE(keys(w), (QStringList{u"4"_s, u"3"_s, u"1"_s, u"2"_s}));
    QCOMPARE(w.qryReceber->FieldByName(u"codrec"_s).AsInteger(), 4);
    w.DBGrid1->horizontalHeader()->sectionClicked(valor);
    QCOMPARE(keys(w).first(), u"1"_s);
    QCOMPARE(keys(w).last(), u"4"_s);
    QCOMPARE(w.qryReceber->FieldByName(u"codrec"_s).AsInteger(), 1);
}

TARVELO_TEST_MAIN(TestRecebimentoCaixa)
#include "tst_recebimentocaixa.moc"
