#include "tests/support/droppedbefore.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/windownames.h"
#include "platform/dateedit.h"
#include "sales/entry/tfrmparcelaspedido.h"
#include "sales/entry/tfrmvendasnq.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>

using platform::Button;
using platform::Money;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kOrder = 500;

QString rows()
{
    return tests::scalar(QStringLiteral(R"(
        select group_concat(concat_ws('|', parcela, forma, codmoeda, dtvencimento, dtpartida, valor,
                                      tipo, txadministrativa, documento, autorizacao, numcheque,
                                      numbanco)
                            order by codforma separator ';')
        from cadformapag where numped = ?)"),
                         {kOrder})
        .toString();
}

void choose(TfrmParcelasPedido &d, const QString &species)
{
    d.DBLookupComboBox1->setCurrentIndex(d.DBLookupComboBox1->findText(species));
    d.DBLookupComboBox1CloseUp();
}

// An installment typed and added: number, days from the start, value.
void add(TfrmParcelasPedido &d, const QString &number, const QString &days, const QString &value)
{
    type(d.edtParcela, number);
    type(d.edtQtDias, days);
    d.edtQtDiasExit();
    type(d.edtValor, value);
    d.edtValorExit();
    d.Button1Click();
}

QString excess()
{
    return QStringLiteral("O valor das parcelas supera ou já iguala ao valor do pedido. Deseja "
                          "continuar para gerar crédito?");
}

} // namespace

class TestParcelasPedido : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void abreComAsParcelasJaLancadas();
    void valorPropostoPelaQuantidade_data();
    void valorPropostoPelaQuantidade();
    void parcelaEVencimentoPropostos();
    void gradePorVencimentoEDigitacao();
    void excessoPergunta_data();
    void excessoPergunta();
    void excessoPelasParcelasComoEstao();
    void totalComFracaoDeCentavoParceladoEmCentavos();
    void faturadoOuMoedaAlteradaEmOutraEstacao_data();
    void faturadoOuMoedaAlteradaEmOutraEstacao();
    void consumidorSoAVista();
    void dataInvalidaNaoGrava();
    void valorDigitadoOuColado_data();
    void valorDigitadoOuColado();
    void excluirLancamento();
    void salvarPedidoAbreAsParcelas_data();
    void salvarPedidoAbreAsParcelas();
    void conexaoPerdidaAoLancarDepoisDeSalvar();
    void abertoPeloNomeComOPedido();
    void tecladoChegaAoAdicionar();
    void sairComParcelaDigitadaPergunta_data();
    void sairComParcelaDigitadaPergunta();
    void sairComValorPropostoPergunta();
};

void TestParcelasPedido::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("cadformapag"), QStringLiteral("cadmoeda"),
                     QStringLiteral("pedido"), QStringLiteral("pedidoitens"),
                     QStringLiteral("cadcliente"), QStringLiteral("cadprod"),
                     QStringLiteral("contasreceber")});
    tests::exec(QStringLiteral(R"(
        insert into cadmoeda (codmoeda, moeda, tipo, txadministrativa)
        values (1, 'DINHEIRO', 'D', 0), (2, 'CHEQUE', 'CH', 0), (3, 'CARTAO VISA', 'CC', 3.5),
               (4, 'PROMISSORIA', 'PR', 0), (5, 'VALE BRINDE', 'VB', 0),
               (6, 'CHEQUE PROPRIO', 'CP', 0))"));
    tests::exec(QStringLiteral("update cadparametos set CodCliConsumidor = 1"));
}

void TestParcelasPedido::abreComAsParcelasJaLancadas()
{
    tests::exec(QStringLiteral("insert into cadformapag (numped, parcela, forma, codmoeda, "
                               "dtvencimento, valor, tipo) values (?, 1, 'CHEQUE', 2, "
                               "'2026-04-15', 120, 1), (?, 1, 'CHEQUE', 2, '2026-04-15', 999, 1)"),
                {kOrder, kOrder + 1});
    TfrmParcelasPedido d;
    d.prepare({kOrder, 10, QStringLiteral("ANA LIMA"), Money(300)});
    QCOMPARE(d.windowTitle(), QStringLiteral("Paracelamento"));
    QCOMPARE(d.Label4->text(), QStringLiteral("ANA LIMA"));
    QCOMPARE(d.Label3->text(), QStringLiteral("300,00"));
    QCOMPARE(d.Label10->text(), QStringLiteral("500"));
    QCOMPARE(gridRows(d.DBGrid1), QStringList{QStringLiteral("1|CHEQUE|15/04/2026|120,00||||")});
    QCOMPARE(d.edtParcela->text(), QStringLiteral("2"));
    QCOMPARE(d.edtVencimento->text(), QStringLiteral("16/03/2026"));
    QCOMPARE(d.edtDtPartida->text(), QStringLiteral("16/03/2026"));
    QCOMPARE(d.lblValorParcelas->text(), QStringLiteral("120,00"));
    QCOMPARE(d.lblQtdeParcelas->text(), QStringLiteral("01"));
    QCOMPARE(d.lblSaldo->text(), QStringLiteral("180,00"));
    // The species in alphabetical order, without own cheques and gift vouchers.
    QStringList species;
    for (int i = 0; i < d.DBLookupComboBox1->count(); ++i)
        species << d.DBLookupComboBox1->itemText(i);
    QCOMPARE(species, (QStringList{QStringLiteral("CARTAO VISA"), QStringLiteral("CHEQUE"),
                                   QStringLiteral("DINHEIRO"), QStringLiteral("PROMISSORIA")}));
    QVERIFY(!d.Button1->isEnabled()); // a species first
    // The cheque number's field is hidden, its caption is not.
    d.show();
    QVERIFY(child<QLabel>(&d, "lblNumCheque")->isVisible());
    QCOMPARE(child<QLabel>(&d, "lblNumCheque")->text(), QStringLiteral("Nº Cheque:"));
    QVERIFY(!d.edtNumCheque->isVisible());
}

void TestParcelasPedido::valorPropostoPelaQuantidade_data()
{
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("fica");
    QTest::addColumn<QString>("valor");
    QTest::newRow("tres_parcelas") << "3" << "3" << "100,00";
    QTest::newRow("vazia_e_uma") << "" << "1" << "300,00";
    QTest::newRow("zero_e_uma") << "0" << "1" << "300,00";
    QTest::newRow("dizima_arredonda") << "7" << "7" << "42,86";
}

void TestParcelasPedido::valorPropostoPelaQuantidade()
{
    QFETCH(QString, quantidade);
    QFETCH(QString, fica);
    QFETCH(QString, valor);
    TfrmParcelasPedido d;
    d.prepare({kOrder, 10, QStringLiteral("ANA"), Money(300)});
    type(d.edtQtParcelas, quantidade);
    d.edtQtParcelasExit();
    QCOMPARE(d.edtQtParcelas->text(), fica);
    QCOMPARE(d.edtValor->text(), valor);
}

void TestParcelasPedido::parcelaEVencimentoPropostos()
{
    TfrmParcelasPedido d;
    d.prepare({kOrder, 10, QStringLiteral("ANA"), Money(300)});
    choose(d, QStringLiteral("CHEQUE"));
    type(d.edtQtParcelas, QStringLiteral("3"));
    d.edtQtParcelasExit();
    d.edtDtPartida->setDate(QDate(2024, 1, 10));
    type(d.edtQtDias, QStringLiteral("30"));
    d.edtQtDiasExit();
    QCOMPARE(d.edtVencimento->text(), QStringLiteral("09/02/2024"));
    d.Button1Click();
    QCOMPARE(d.edtParcela->text(), QStringLiteral("2"));
    // The next due date counts from today, not from the start date.
    QCOMPARE(d.edtVencimento->text(), QStringLiteral("15/04/2026"));
    add(d, QStringLiteral("3"), QStringLiteral("90"), QStringLiteral("100"));
    QCOMPARE(d.edtParcela->text(), QStringLiteral("3"));
    // Every row keeps the card and cheque details at "0", filled at the cash desk.
    QCOMPARE(rows(), QStringLiteral("1|CHEQUE|2|2024-02-09|2024-01-10|100|1|0|0|0|0|0;"
                                    "3|CHEQUE|2|2024-04-09|2024-01-10|100|1|0|0|0|0|0"));
    QCOMPARE(d.lblSaldo->text(), QStringLiteral("100,00"));
    QCOMPARE(d.lblQtdeParcelas->text(), QStringLiteral("02"));
}

// The grid lists by due date; parts due the same day as they were typed.
void TestParcelasPedido::gradePorVencimentoEDigitacao()
{
    TfrmParcelasPedido d;
    d.prepare({kOrder, 10, QStringLiteral("ANA"), Money(300)});
    choose(d, QStringLiteral("DINHEIRO"));
    add(d, QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("90"));
    add(d, QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("50"));
    add(d, QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("40"));
    QCOMPARE(gridRows(d.DBGrid1), (QStringList{QStringLiteral("2|DINHEIRO|16/03/2026|50,00|0|0|0|0"),
                                               QStringLiteral("3|DINHEIRO|16/03/2026|40,00|0|0|0|0"),
                                               QStringLiteral("1|DINHEIRO|15/04/2026|90,00|0|0|0|0")}));
}

// A 300,00 order: the question comes before an excess, once or twice.
void TestParcelasPedido::excessoPergunta_data()
{
    QTest::addColumn<QStringList>("lancadas");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("perguntas");
    QTest::newRow("dentro_do_total") << QStringList{QStringLiteral("200")} << "100" << 0;
    QTest::newRow("passa_do_total_pergunta_uma_vez") << QStringList{QStringLiteral("200")} << "150"
                                                     << 1;
    QTest::newRow("ja_iguala_pergunta_duas_vezes")
        << QStringList{QStringLiteral("200"), QStringLiteral("100")} << "10" << 2;
    QTest::newRow("faltando_nao_pergunta") << QStringList{} << "50" << 0;
}

void TestParcelasPedido::excessoPergunta()
{
    QFETCH(QStringList, lancadas);
    QFETCH(QString, valor);
    QFETCH(int, perguntas);
    for (const QString &v : lancadas)
        tests::exec(QStringLiteral("insert into cadformapag (numped, parcela, valor, tipo) values "
                                   "(?, 1, ?, 1)"),
                    {kOrder, v.toDouble()});
    for (const Button answer : {Button::No, Button::Yes}) {
        if (answer == Button::Yes && perguntas == 0)
            break;
        TfrmParcelasPedido d;
        d.prepare({kOrder, 10, QStringLiteral("ANA"), Money(300)});
        choose(d, QStringLiteral("DINHEIRO"));
        // "No" at the first question stops there.
        const int asks = answer == Button::No ? qMin(perguntas, 1) : perguntas;
        for (int i = 0; i < asks; ++i)
            tests::dialogs().answer(answer);
        const int before = tests::scalar(QStringLiteral("select count(*) from cadformapag")).toInt();
        add(d, QStringLiteral("9"), QStringLiteral("0"), valor);
        QCOMPARE(tests::dialogs().takeTexts(), QStringList(asks, excess()));
        const bool written = perguntas == 0 || answer == Button::Yes;
        QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadformapag")).toInt(),
                 before + (written ? 1 : 0));
    }
}

// An order whose lines were kept with a fraction of a cent (written before
// they stopped at the cent) is split as the cash desk collects it: its total
// at the cent, so one part of that total is no excess and leaves nothing.
void TestParcelasPedido::totalComFracaoDeCentavoParceladoEmCentavos()
{
    TfrmParcelasPedido d;
    d.prepare({kOrder, 10, QStringLiteral("ANA"), Money::parse(QStringLiteral("92,805"))});
    QCOMPARE(d.Label3->text(), QStringLiteral("92,81"));
    choose(d, QStringLiteral("DINHEIRO"));
    type(d.edtQtParcelas, QStringLiteral("1"));
    d.edtQtParcelasExit();
    QCOMPARE(d.edtValor->text(), QStringLiteral("92,81"));
    d.Button1Click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(valor) from cadformapag where numped = ?"), {kOrder})
                 .toString(),
             QStringLiteral("92.81"));
    QCOMPARE(d.lblSaldo->text(), QStringLiteral("0,00"));
}

// Titles on account are not for the consumer customer.
// The excess question is decided from the parts the grid lists: another
// desk's part of 250 added since, the 100 typed would take the parts to 470
// on an order of 300 without a word. The part is not added, the clerk reads
// what changed and the grid shows the parts as they are, so the next
// "Adicionar" asks.
void TestParcelasPedido::excessoPelasParcelasComoEstao()
{
    const QString part = QStringLiteral("insert into cadformapag (numped, parcela, forma, codmoeda, dtvencimento, "
                                        "valor, tipo) values (?, ?, 'CHEQUE', 2, '2026-04-15', ?, 1)");
    tests::exec(part, {kOrder, 1, 120});
    TfrmParcelasPedido d;
    d.prepare({kOrder, 10, QStringLiteral("ANA LIMA"), Money(300)});
    choose(d, QStringLiteral("DINHEIRO"));
    tests::SecondDesk desk;
    desk.act([&] { tests::exec(part, {kOrder, 2, 250}); });
    tests::dialogs().answer(Button::Ok);
    add(d, QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("100,00"));
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("O valor das parcelas do pedido 500 mudou em outra estação (120,00 na tela, "
                                        "370,00 agora); nada foi gravado.")});
    const auto count = [] {
        return tests::scalar(QStringLiteral("select count(*) from cadformapag where numped = ?"), {kOrder}).toInt();
    };
    QCOMPARE(count(), 2);
    QCOMPARE(gridRows(d.DBGrid1).size(), 2);
    tests::dialogs().answer(Button::No);
    d.Button1Click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{excess()});
    QCOMPARE(count(), 2);
}

// "Adicionar" stores a part only for the order still unbilled and the
// species as the list showed it: the cash desk's billing since the dialog
// opened, or the species changed (a cash species turned cheque for the
// consumer), is told and nothing is stored; a changed species is chosen
// again and judged as it now is.
void TestParcelasPedido::faturadoOuMoedaAlteradaEmOutraEstacao_data()
{
    QTest::addColumn<int>("codcli");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<bool>("addEnabled");
    QTest::newRow("faturado_no_caixa")
        << 10 << QStringLiteral("update pedido set dtfatura = '2026-03-16' where numped = 500")
        << QStringList{QStringLiteral("O pedido 500 já foi faturado no caixa em outra estação; nada foi gravado.")}
        << true;
    QTest::newRow("dinheiro_virou_cheque_do_consumidor")
        << 1 << QStringLiteral("update cadmoeda set tipo = 'CH' where codmoeda = 1")
        << QStringList{QStringLiteral("A moeda DINHEIRO foi alterada em outra estação; nada foi gravado. Escolha a "
                                      "moeda de novo."),
                       QStringLiteral("Não é possível receber esse tido de pagamento para o cliente CONSUMIDOR.")}
        << false;
    QTest::newRow("moeda_renomeada")
        << 10 << QStringLiteral("update cadmoeda set moeda = 'ESPECIE' where codmoeda = 1")
        << QStringList{QStringLiteral("A moeda DINHEIRO foi alterada em outra estação; nada foi gravado. Escolha a "
                                      "moeda de novo.")}
        << true;
}

void TestParcelasPedido::faturadoOuMoedaAlteradaEmOutraEstacao()
{
    QFETCH(int, codcli);
    QFETCH(QString, change);
    QFETCH(QStringList, told);
    QFETCH(bool, addEnabled);
    tests::registered(tests::Register::Customer, {codcli});
    tests::exec(QStringLiteral("insert into pedido (numped, codcli, dtpedido) values (500, ?, '2026-03-16')"), {codcli});
    TfrmParcelasPedido d;
    d.prepare({kOrder, codcli, QStringLiteral("ANA LIMA"), Money(300)});
    choose(d, QStringLiteral("DINHEIRO"));
    tests::SecondDesk desk;
    desk.act([&] { tests::exec(change); });
    for (qsizetype i = 0; i < told.size(); ++i)
        tests::dialogs().answer(Button::Ok);
    add(d, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("100,00"));
    QCOMPARE(tests::dialogs().takeTexts(), told);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadformapag where numped = ?"), {kOrder}).toInt(), 0);
    QCOMPARE(d.Button1->isEnabled(), addEnabled);
}

void TestParcelasPedido::consumidorSoAVista()
{
    TfrmParcelasPedido d;
    d.prepare({kOrder, 1, QStringLiteral("CONSUMIDOR"), Money(300)});
    for (const char *species : {"CHEQUE", "PROMISSORIA"}) {
        tests::dialogs().answer(Button::Ok);
        choose(d, QString::fromLatin1(species));
        QCOMPARE(tests::dialogs().takeTexts(),
                 QStringList{QStringLiteral("Não é possível receber esse tido de pagamento para o "
                                            "cliente CONSUMIDOR.")});
        QVERIFY(!d.Button1->isEnabled());
    }
    choose(d, QStringLiteral("DINHEIRO"));
    QVERIFY(d.Button1->isEnabled());
    choose(d, QStringLiteral("CARTAO VISA"));
    QVERIFY(d.Button1->isEnabled());
    QVERIFY(d.edtDocumento->isEnabled());
    QVERIFY(!d.edtNumCheque->isEnabled());
    d.Button1Click();
    QCOMPARE(rows(), QStringLiteral("1|CARTAO VISA|3|2026-03-16|2026-03-16|0|1|3.5|0|0|0|0"));
}

void TestParcelasPedido::dataInvalidaNaoGrava()
{
    TfrmParcelasPedido d;
    d.prepare({kOrder, 10, QStringLiteral("ANA"), Money(300)});
    choose(d, QStringLiteral("DINHEIRO"));
    d.edtVencimento->setText(QStringLiteral("31/02/2026"));
    tests::dialogs().answer(Button::Ok);
    d.Button1->click();
    QCOMPARE(tests::dialogs().takeTexts().size(), 1);
    tests::dialogs().answer(Button::Ok);
    d.edtVencimento->setDate(QDate(2026, 4, 1));
    type(d.edtParcela, QStringLiteral("1,5"));
    d.Button1->click();
    QCOMPARE(tests::dialogs().takeTexts().size(), 1);
    QCOMPARE(rows(), QString());
}

// The value typed key by key or pasted is stored as it reads: on the keys
// the dot is the decimal comma (a keypad's dot), so a figure typed with
// thousands comes only by pasting; a figure no installment can be is
// refused with the field's reason, and nothing is written.
void TestParcelasPedido::valorDigitadoOuColado_data()
{
    QTest::addColumn<QString>("species");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("stored"); // the value written, or the box shown
    QTest::newRow("milhar_digitado") << "DINHEIRO" << "1500,00" << false << "1500";
    QTest::newRow("milhar_colado") << "DINHEIRO" << "1.500,00" << true << "1500";
    QTest::newRow("virgula_do_teclado_digitada") << "DINHEIRO" << "1234,56" << false << "1234.56";
    QTest::newRow("negativo_colado_em_cheque")
        << "CHEQUE" << "-5" << true << "'-5' não é um valor válido: o valor não pode ser negativo.";
    QTest::newRow("negativo_digitado")
        << "DINHEIRO" << "-5" << false << "'-5' não é um valor válido: o valor não pode ser negativo.";
    QTest::newRow("fracao_de_centavo")
        << "DINHEIRO" << "250,005" << false
        << "'250,005' não é um valor válido: informe o valor com até duas casas decimais.";
}

void TestParcelasPedido::valorDigitadoOuColado()
{
    QFETCH(QString, species);
    QFETCH(QString, text);
    QFETCH(bool, pasted);
    QFETCH(QString, stored);
    TfrmParcelasPedido d;
    d.prepare({kOrder, 10, QStringLiteral("ANA"), Money(5000)});
    choose(d, species);
    if (species == u"CHEQUE") {
        type(d.edtNumCheque, QStringLiteral("123"));
        type(d.edtNumBanco, QStringLiteral("1"));
    }
    if (pasted)
        paste(d.edtValor, text);
    else
        type(d.edtValor, text);
    QCOMPARE(d.edtValor->text(), text);
    const bool refused = stored.startsWith(u'\'');
    if (refused)
        tests::dialogs().answer(Button::Ok);
    d.Button1->click();
    if (refused) {
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{stored});
        QCOMPARE(rows(), QString());
        return;
    }
    QCOMPARE(tests::scalar(QStringLiteral("select valor from cadformapag where numped = ?"), {kOrder}).toDouble(),
             stored.toDouble());
}

void TestParcelasPedido::excluirLancamento()
{
    TfrmParcelasPedido d;
    d.prepare({kOrder, 10, QStringLiteral("ANA"), Money(300)});
    tests::dialogs().answer(Button::Ok);
    d.Excluir1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Não há registros a serem excluídos.")});

    tests::exec(QStringLiteral("insert into cadformapag (numped, parcela, valor, tipo, dtvencimento) "
                               "values (?, 1, 100, 1, '2026-04-01'), (?, 2, 100, 1, '2026-05-01'), "
                               "(?, 1, 999, 1, '2026-04-01')"),
                {kOrder, kOrder, kOrder + 1});
    d.prepare({kOrder, 10, QStringLiteral("ANA"), Money(300)});
    d.qryParcelas->First();
    tests::dialogs().answer(Button::No);
    d.Excluir1->trigger();
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadformapag")).toInt(), 3);
    tests::dialogs().answer(Button::Yes);
    d.Excluir1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList(2, QStringLiteral("Deseja excluir este lançamento?")));
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(concat(numped, '/', parcela) order "
                                          "by codforma) from cadformapag"))
                 .toString(),
             QStringLiteral("500/2,501/1"));
    QCOMPARE(d.lblSaldo->text(), QStringLiteral("200,00"));
    // Closing leaves the plan as it is.
    d.SpeedButton1->click();
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadformapag")).toInt(), 2);
}

void TestParcelasPedido::salvarPedidoAbreAsParcelas_data()
{
    QTest::addColumn<QString>("lancaNoPedido");
    QTest::addColumn<bool>("faturado");
    QTest::addColumn<bool>("abre");
    QTest::newRow("parcelas_no_pedido") << "S" << false << true;
    QTest::newRow("parcelas_no_caixa") << "N" << false << false;
    QTest::newRow("pedido_ja_faturado") << "S" << true << false;
}

// Save asks for the installments of an order not yet billed, with its
// customer and net total, then prints it.
void TestParcelasPedido::salvarPedidoAbreAsParcelas()
{
    QFETCH(QString, lancaNoPedido);
    QFETCH(bool, faturado);
    QFETCH(bool, abre);
    tests::exec(QStringLiteral("update cadparametos set LancContReceberPedido = ?, VerEstoque = 'N', "
                               "fotos = ''"),
                {lancaNoPedido});
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values (1, 'CONSUMIDOR'), "
                               "(10, 'ANA LIMA')"));
    tests::exec(QStringLiteral("insert into cadprod (codprod, Referencia, descricao, cormiudeza) "
                               "values (1, 'AN0001', 'ANEL', 'M')"));
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("1");
    const auto restore = qScopeGuard([] { ClearLoginContext(); });
    TfrmVendasNQ w;
    w.sbNovo->click();
    type(w.dbedtCodCli, QStringLiteral("10"));
    w.dbedtCodCliExit();
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codprod, qt, punit, vldesc, vlliq) "
                               "values (?, 1, 3, 100, 0, 300)"),
                {w.currentOrder()});
    if (faturado) {
        tests::exec(QStringLiteral("update pedido set dtfatura = '2026-03-16'"));
        tests::exec(QStringLiteral("insert into contasreceber (numped, parcela, vlliq) values (?, 0, 300)"),
                    {w.currentOrder()});
    }
    w.qryItensPedido->Refresh();
    QStringList shown;
    if (abre)
        tests::dialogs().onModal(QStringLiteral("TfrmParcelasPedido"), [&](QDialog *d) {
            for (const char *name : {"Label4", "Label3", "Label10"})
                shown << child<QLabel>(d, name)->text();
            return 0;
        });
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [](QDialog *) { return 0; });
    w.sbSalvarClick();
    const QStringList expected{QStringLiteral("ANA LIMA"), QStringLiteral("300,00"),
                               QString::number(w.currentOrder())};
    QCOMPARE(shown, abre ? expected : QStringList());
}

// The order saved, and its installment typed in the dialog Save opens: the
// connection is lost as the installment is sent. The order is saved, but
// the installment is work of its own, sent in its own transaction with the
// parts it was checked against: lost before its commit, the clerk is told
// nothing was written, never that it is saved, and it was not; with the
// server still away, the next try cannot connect and says nothing was
// written. Once the server is back the installment is written once.
void TestParcelasPedido::conexaoPerdidaAoLancarDepoisDeSalvar()
{
    tests::exec(QStringLiteral("update cadparametos set LancContReceberPedido = 'S', VerEstoque = 'N', fotos = ''"));
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values (1, 'CONSUMIDOR'), (10, 'ANA LIMA')"));
    tests::exec(QStringLiteral("insert into cadprod (codprod, Referencia, descricao, cormiudeza) "
                               "values (1, 'AN0001', 'ANEL', 'M')"));
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("1");
    const auto restore = qScopeGuard([] { ClearLoginContext(); });
    // Counted on a connection of its own: the screen's is the one dropped.
    platform::Connection reader(QStringLiteral("Leitor"));
    tests::TestDatabase::pointAt(reader);
    const auto installments = [&] {
        platform::StatementResult r = reader.execute(QStringLiteral("select count(*) from cadformapag"), {});
        return r.next() ? r.value(0).toInt() : -1;
    };
    TfrmVendasNQ w;
    w.sbNovo->click();
    type(w.dbedtCodCli, QStringLiteral("10"));
    w.dbedtCodCliExit();
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codprod, qt, punit, vldesc, vlliq) "
                               "values (?, 1, 3, 100, 0, 300)"),
                {w.currentOrder()});
    w.qryItensPedido->Refresh();
    QStringList said;
    int written = -1;
    tests::dialogs().onModal(QStringLiteral("TfrmParcelasPedido"), [&](QDialog *dialog) {
        auto &d = *static_cast<TfrmParcelasPedido *>(dialog);
        choose(d, QStringLiteral("DINHEIRO"));
        type(d.edtValor, QStringLiteral("300,00"));
        d.edtValorExit();
        {
            tests::DroppedBefore drop(QStringLiteral("insert into cadformapag"), true);
            tests::dialogs().setLenient(true);
            for (int attempt = 0; attempt < 2; ++attempt) {
                d.Button1->click();
                said << tests::dialogs().takeTexts().join(u'|');
            }
            tests::dialogs().setLenient(false);
            written = installments();
        }
        d.Button1->click();
        return 0;
    });
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [](QDialog *) { return 0; });
    w.sbSalvarClick();
    QCOMPARE(said.size(), 2);
    QVERIFY2(said[0].contains(QStringLiteral("nada foi gravado")), qPrintable(said[0]));
    QVERIFY2(said[1].startsWith(QStringLiteral("Não foi possível conectar ao servidor")), qPrintable(said[1]));
    QVERIFY2(said[1].contains(QStringLiteral("nada foi gravado")), qPrintable(said[1]));
    QCOMPARE(written, 0);
    QCOMPARE(installments(), 1);
}

// Both sales screens open the dialog by its name with the order handed over:
// the registered window is this one and shows the order it was given.
void TestParcelasPedido::abertoPeloNomeComOPedido()
{
    QStringList shown;
    tests::dialogs().onModal(QStringLiteral("TfrmParcelasPedido"), [&](QDialog *d) {
        for (const char *name : {"Label4", "Label3", "Label10"})
            shown << child<QLabel>(d, name)->text();
        return 0;
    });
    platform::OpenWindowWith(windows::TfrmParcelasPedido, nullptr,
                             OrderInstallments{kOrder, 10, QStringLiteral("ANA LIMA"), Money::fromDouble(1234.5)});
    QCOMPARE(shown, (QStringList{QStringLiteral("ANA LIMA"), QStringLiteral("1.234,50"),
                                 QStringLiteral("500")}));
}

// A clerk at the keyboard: Enter goes field to field, the species is chosen
// with the arrows, and Enter reaches "&Adicionar" and presses it.
void TestParcelasPedido::tecladoChegaAoAdicionar()
{
    TfrmParcelasPedido d;
    d.prepare({kOrder, 10, QStringLiteral("ANA"), Money(300)});
    d.show();
    QApplication::setActiveWindow(&d);
    const auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
    d.edtQtParcelas->setFocus();
    type(d.edtQtParcelas, QStringLiteral("2"));
    enter();
    QCOMPARE(QApplication::focusWidget(), d.edtParcela);
    enter();
    type(d.edtQtDias, QStringLiteral("30"));
    enter();
    QCOMPARE(QApplication::focusWidget(), d.DBLookupComboBox1);
    for (int i = 0; i < 4 && d.DBLookupComboBox1->currentText() != QStringLiteral("CHEQUE"); ++i)
        QTest::keyClick(d.DBLookupComboBox1, Qt::Key_Down);
    QCOMPARE(d.DBLookupComboBox1->currentText(), QStringLiteral("CHEQUE"));
    enter();
    QCOMPARE(QApplication::focusWidget(), d.edtVencimento);
    enter();
    QCOMPARE(QApplication::focusWidget(), d.edtValor);
    QCOMPARE(d.edtValor->text(), QStringLiteral("150,00"));
    enter();
    QCOMPARE(QApplication::focusWidget(), d.Button1);
    enter();
    QCOMPARE(rows(), QStringLiteral("1|CHEQUE|2|2026-04-15|2026-03-16|150|1|0|0|0|0|0"));
    QCOMPARE(QApplication::focusWidget(), d.edtParcela);
    QCOMPARE(d.edtParcela->text(), QStringLiteral("2"));
}

void TestParcelasPedido::sairComParcelaDigitadaPergunta_data()
{
    QTest::addColumn<bool>("species");
    QTest::addColumn<Button>("answer");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("left");
    QTest::newRow("adiciona_e_sai") << true << Button::Yes
                                    << u"1|DINHEIRO|1|2026-03-16|2026-03-16|135|1|0|0|0|0|0"_s << true;
    QTest::newRow("sai_sem_ela") << true << Button::No << QString() << true;
    QTest::newRow("fica") << true << Button::Cancel << QString() << false;
    // No species chosen, the part cannot be added on the way out: leave or stay.
    QTest::newRow("sem_moeda_fica") << false << Button::No << QString() << false;
    QTest::newRow("sem_moeda_sai") << false << Button::Yes << QString() << true;
}

// A value typed and not added, and "Sair" clicked: the order would be saved
// without that part, so the clerk says whether it is added, left, or the
// dialog stays.
void TestParcelasPedido::sairComParcelaDigitadaPergunta()
{
    QFETCH(bool, species);
    QFETCH(Button, answer);
    QFETCH(QString, written);
    QFETCH(bool, left);
    TfrmParcelasPedido d;
    d.prepare({kOrder, 10, u"ANA"_s, Money(300)});
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    if (species) {
        d.DBLookupComboBox1->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 4 && d.DBLookupComboBox1->currentText() != u"DINHEIRO"_s; ++i)
            QTest::keyClick(d.DBLookupComboBox1, Qt::Key_Down);
        QCOMPARE(d.DBLookupComboBox1->currentText(), u"DINHEIRO"_s);
    }
    QCOMPARE(d.Button1->isEnabled(), species);
    QTest::mouseClick(d.edtValor, Qt::LeftButton);
    d.edtValor->selectAll();
    type(d.edtValor, u"135"_s);
    tests::dialogs().answer(answer);
    QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{species ? u"A parcela de 135,00 digitada não foi adicionada. Deseja adicioná-la antes de "
                                   u"sair?"_s
                                 : u"A parcela de 135,00 digitada não foi adicionada: escolha a moeda e clique em "
                                   u"Adicionar. Deseja sair sem ela?"_s});
    QCOMPARE(rows(), written);
    QCOMPARE(d.isVisible(), !left);
}

// The value the number of installments proposed is the clerk's once he
// keeps it, as a typed one: "Sair" without adding it asks the same.
void TestParcelasPedido::sairComValorPropostoPergunta()
{
    TfrmParcelasPedido d;
    d.prepare({kOrder, 10, u"ANA"_s, Money(300)});
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTest::mouseClick(d.edtQtParcelas, Qt::LeftButton);
    type(d.edtQtParcelas, u"2"_s);
    pressTab(&d);
    QCOMPARE(d.edtValor->text(), u"150,00"_s);
    tests::dialogs().answer(Button::No);
    QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"A parcela de 150,00 digitada não foi adicionada: escolha a moeda e clique em "
                         u"Adicionar. Deseja sair sem ela?"_s});
    QVERIFY(d.isVisible());
}

TARVELO_TEST_MAIN(TestParcelasPedido)
#include "tst_parcelaspedido.moc"
