#include "tests/services/otherdesk.h"
#include "tests/services/serviceorderfixture.h"

#include "platform/dateedit.h"
#include "services/serviceorders/serviceorderpricing.h"
#include "services/serviceorders/tfrmprocpedservico.h"
#include "tests/support/lostnewheader.h"
#include "tests/support/droppedbefore.h"
#include "tests/support/refusedcommits.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

using platform::Button;
using platform::Money;
using namespace serviceorderfixture;

namespace {

const QStringList kHeaderButtons{QStringLiteral("sbNovo"), QStringLiteral("sbSalvar"),
                                 QStringLiteral("sbCancelar"), QStringLiteral("sbPesquisar"),
                                 QStringLiteral("sbSair")};

QStringList onButtons(TfrmServicosNQ &w)
{
    return enabledButtons(&w, kHeaderButtons);
}

} // namespace

class TestServicos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        tests::TestCase::init();
        seed();
    }
    void cleanup()
    {
        clear();
        tests::TestCase::cleanup();
    }

    void precoPorGrama_data();
    void precoPorGrama();
    void pesos_data();
    void pesos();
    void tiposDeServico();
    void novoGravaOCabecalho();
    void salvarSemClienteMantemOPedido();
    void linhasPesadasEPrecificadas();
    void codigoMudadoPropoeOPrecoPorGrama();
    void salvarReabrirEAlterarMantemAsLinhas();
    void producaoAoSalvar();
    void observacaoDeOutraMesaFica();
    void linhaMudadaEmOutraEstacaoNaoVoltaAoPrecoCarregado();
    void alteracaoDeLinhaEmProducao_data();
    void alteracaoDeLinhaEmProducao();
    void pedidoSemItens_data();
    void pedidoSemItens();
    void cancelar_data();
    void cancelar();
    void rodapeDepoisDePesquisaFechadaECancelamento();
    void salvarLogoDepoisDeInserir();
    void exclusaoETroca();
    void produtoForaDeLinhaOuInexistente();
    void titulosEmAtraso_data();
    void titulosEmAtraso();
    void limiteDeCredito_data();
    void limiteDeCredito();
    void previsaoEscolhidaNoCalendario();
    void previsaoEscolhidaAntesDeSalvar();
    void pesquisarSemDireito();
    void teclas();
    void recusadoUmaVezFeitoUmaVez_data();
    void recusadoUmaVezFeitoUmaVez();
    void novoPerdidoNaConfirmacaoNaoDeixaCabecalhoVazio_data();
    void novoPerdidoNaConfirmacaoNaoDeixaCabecalhoVazio();
    void novoDeixadoAoFecharNaoFicaVazio();
    void pesquisaPeloMouseGravaAntes();
    void numerosDaLinhaRecusados_data();
    void numerosDaLinhaRecusados();
    void pesoDigitadoNoTecladoNumerico();
    void maoDeObraDoProdutoComQuatroCasas();
    void faturadoTituloSegueOLiquido();
};

// The price of a gram to four decimals and the line's total to the cent.
void TestServicos::precoPorGrama_data()
{
    QTest::addColumn<bool>("ouro");
    QTest::addColumn<QString>("maoDeObra");
    QTest::addColumn<QString>("banho");
    QTest::addColumn<QString>("valorOuro");
    QTest::addColumn<QString>("precoProduto");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("saida");
    QTest::addColumn<QString>("porGrama");
    QTest::addColumn<QString>("total");

    QTest::newRow("pesado so na entrada")
        << true << "0,0050" << "0,0100" << "300" << "0" << "1,500" << "0" << "4,5" << "6750";
    QTest::newRow("a saida pesa no lugar da entrada")
        << true << "0,0050" << "0,0100" << "300" << "0" << "1,500" << "1,450" << "4,5" << "6525";
    QTest::newRow("preco do produto, sejam quais forem os indices")
        << false << "0,0050" << "0,0100" << "300" << "0,35" << "0,200" << "0" << "0,35" << "70";
    QTest::newRow("quatro casas, metade para longe do zero")
        << true << "0,0051" << "0,0102" << "285,55" << "0" << "0,333" << "0" << "4,3689"
        << "1454,84";
    QTest::newRow("total ao centavo") << false << "0" << "0" << "0" << "0,0125" << "0,001"
                                      << "0" << "0,0125" << "0,01";
    QTest::newRow("sem peso") << true << "0,0050" << "0,0100" << "300" << "0" << "0" << "0"
                              << "4,5" << "0";
}

void TestServicos::precoPorGrama()
{
    QFETCH(bool, ouro);
    QFETCH(QString, maoDeObra);
    QFETCH(QString, banho);
    QFETCH(QString, valorOuro);
    QFETCH(QString, precoProduto);
    QFETCH(QString, entrada);
    QFETCH(QString, saida);
    QFETCH(QString, porGrama);
    QFETCH(QString, total);
    const Money price = serviceorders::pricePerGram(ouro, Money::parse(maoDeObra), Money::parse(banho),
                                                    Money::parse(valorOuro), Money::parse(precoProduto));
    QCOMPARE(price, Money::parse(porGrama));
    const Money base = serviceorders::weightBase(serviceorders::gramsOf(entrada),
                                                 serviceorders::gramsOf(saida));
    QCOMPARE(serviceorders::lineTotal(base, price), Money::parse(total));
}

void TestServicos::pesos_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<QString>("gramas");
    QTest::newRow("virgula") << "1,5" << "1,500" << "1500";
    QTest::newRow("vazio") << "" << "0,000" << "0";
    QTest::newRow("texto") << "abc" << "0,000" << "0";
    QTest::newRow("milhar") << "1.234,5" << "1234,500" << "1234500";
    QTest::newRow("quarta casa arredonda") << "0,0005" << "0,001" << "1";
}

void TestServicos::pesos()
{
    QFETCH(QString, digitado);
    QFETCH(QString, mostrado);
    QFETCH(QString, gramas);
    QCOMPARE(serviceorders::shownWeight(digitado), mostrado);
    QCOMPARE(serviceorders::gramsOf(digitado), Money::parse(gramas));
}

void TestServicos::tiposDeServico()
{
    QStringList codes;
    for (const QString &item : serviceorders::serviceTypes()) {
        codes << serviceorders::serviceTypeCode(item);
        QCOMPARE(serviceorders::serviceTypeItem(codes.last()), item);
    }
    QCOMPARE(codes, (QStringList{"AN", "BR", "CO", "PG", "PU", "TE", "DV"}));
    QCOMPARE(serviceorders::serviceTypeItem(QStringLiteral("XX")), QString());
}

void TestServicos::novoGravaOCabecalho()
{
    // The load as its register wrote it: a new order joins only an open one.
    tests::exec(QStringLiteral("insert ignore into cadlote (codlote, lote, codos) values (3, 'ROTA NORTE', 0)"));
    CodLoteAtual = QStringLiteral("3");
    TfrmServicosNQ w;
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbNovo"), QStringLiteral("sbPesquisar"),
                                        QStringLiteral("sbSair")}));
    QCOMPARE(w.windowTitle(), QStringLiteral("Serviços"));
    w.sbNovo->click();
    const qint64 numped = w.CurrentServiceOrder();
    QVERIFY(numped > 0);
    QCOMPARE(w.edtSrvN->text(), QString::number(numped));
    QCOMPARE(w.edtData->text(), QStringLiteral("16/03/2026"));
    QCOMPARE(w.DBPlannerDatePicker1->text(), QStringLiteral("31/03/2026"));
    QCOMPARE(w.edtIndice->text(), QStringLiteral("300,00"));
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbSalvar"), QStringLiteral("sbCancelar")}));
    QVERIFY(w.dbedtCodCli->isEnabled());
    // Unmarked until its Save: the cash desk bills no order left unsaved.
    QCOMPARE(tests::scalar(QStringLiteral(R"(
                 select concat_ws('|', tipopedido, status, faturado, ifnull(Estatistica, '-'), codcli, codfunc,
                                  codusur, usuariodig, indice, lote, dtprevisao, vlcomissao,
                                  PercComiss)
                 from pedido where numped = ?)"),
                           {numped})
                 .toString(),
             QStringLiteral("S|S|N|-|0|7|1|JOAO|300|3|2026-03-31|0|0"));
}

// The header row is there from New on; Save without a customer keeps it and the state.
void TestServicos::salvarSemClienteMantemOPedido()
{
    TfrmServicosNQ w;
    w.sbNovo->click();
    tests::dialogs().answer(Button::Ok);
    w.sbSalvarClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Não foi informado o cliente")});
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbSalvar"), QStringLiteral("sbCancelar")}));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedido")).toInt(), 1);
}

// Two lines weighed in and priced, one by gold and one by its own price,
// with their finishes, service type and observation; the header's totals
// and the footer follow each insertion.
void TestServicos::linhasPesadasEPrecificadas()
{
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    const qint64 numped = w.CurrentServiceOrder();
    typeLine(w, QStringLiteral("SE0001"), QStringLiteral("1,5"));
    QCOMPARE(w.dbtNomeProd->text(), QStringLiteral("BANHO DE OURO"));
    QCOMPARE(w.edtKgEntrada->text(), QStringLiteral("1,500"));
    QCOMPARE(w.edtBanho->text(), QStringLiteral("0,0100"));
    QCOMPARE(w.edtMObra->text(), QStringLiteral("0,0050"));
    QCOMPARE(w.edtUnGr->text(), QStringLiteral("4,5000"));
    QCOMPARE(w.edtTotal->text(), QStringLiteral("6.750,00"));
    QVERIFY(w.sbInserir->isEnabled());
    w.CKouro->setChecked(true);
    w.CKrose->setChecked(true);
    type(w.edtObs, QStringLiteral("fecho solto"));
    w.sbInserirClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QVERIFY(!w.sbInserir->isEnabled());
    QVERIFY(!w.dbedtCodCli->isEnabled());
    QVERIFY(!w.CKouro->isChecked());
    QCOMPARE(w.edtCodProd->text(), QStringLiteral("0"));

    // A labour index typed for the line prices it; the exit weight comes first.
    insertLine(w, QStringLiteral("SE0002"), QStringLiteral("0,200"), QStringLiteral("0,150"),
               QStringLiteral("0,5"), QStringLiteral("OUTROS"));
    QCOMPARE(lines(numped),
             QStringLiteral("1|10|300|0.005|0.01|1500|0|4.5|6750|S|AN|FECHO SOLTO|S|SNNNNS / "
                            "2|10|300|0.5|0.01|200|150|0.35|52.5|N|DV||S|NNNNNN"));
    QCOMPARE(header(numped), QStringLiteral("6802.5|6802.5|S|10|300|-"));
    QCOMPARE(gridRows(w.DBGrid1).size(), 2);
    QCOMPARE(w.lblTotal->text(), QStringLiteral("6.802,50"));
    QCOMPARE(w.lblKgEntrada->text(), QStringLiteral("1.700,000"));
    QCOMPARE(w.lblKgSaida->text(), QStringLiteral("150,000"));
    // The bath and labour of the gold line alone; the gold of both by their products.
    QCOMPARE(w.lblBanho->text(), QStringLiteral("15,000"));
    QCOMPARE(w.lblMObra->text(), QStringLiteral("7,500"));
    QCOMPARE(w.lblTotalAU->text(), QStringLiteral("22,675"));
}

// Saved, reopened through the search with its exit weight typed, changed and
// saved again: the lines are those typed, with the change.
// A product code typed over the last one proposes at once the price of a
// gram of the product read last (its bath and labour at the gold value), the
// weights and the total emptied, until the new code is left.
void TestServicos::codigoMudadoPropoeOPrecoPorGrama()
{
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    typeLine(w, QStringLiteral("SE0001"), QStringLiteral("1,5"));
    QCOMPARE(w.edtUnGr->text(), QStringLiteral("4,5000"));
    type(w.edtCodProd, QStringLiteral("SE000"));
    QCOMPARE(w.edtUnGr->text(), QStringLiteral("4,5"));
    QCOMPARE(w.edtBanho->text(), QStringLiteral("0,01"));
    QCOMPARE(w.edtKgEntrada->text(), QStringLiteral("0,000"));
    QCOMPARE(w.edtTotal->text(), QStringLiteral("0,000"));
}

void TestServicos::salvarReabrirEAlterarMantemAsLinhas()
{
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    const qint64 numped = w.CurrentServiceOrder();
    insertLine(w, QStringLiteral("SE0001"), QStringLiteral("1,5"));
    insertLine(w, QStringLiteral("SE0002"), QStringLiteral("0,2"));
    w.DBMemo1->setPlainText(QStringLiteral("URGENTE"));
    save(w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbNovo"), QStringLiteral("sbPesquisar"),
                                        QStringLiteral("sbSair")}));
    QCOMPARE(header(numped), QStringLiteral("6820|6820|S|10|300|URGENTE"));
    // Idle, the order saved stays on screen.
    QCOMPARE(gridRows(w.DBGrid1).size(), 2);
    QCOMPARE(w.lblTotal->text(), QStringLiteral("6.820,00"));
    QCOMPARE(w.DBMemo1->toPlainText(), QStringLiteral("URGENTE"));
    const QString saved = lines(numped);

    tests::dialogs().onModal(QStringLiteral("TfrmProcPedServico"), [numped](QDialog *d) {
        auto *search = static_cast<TfrmProcPedServico *>(d);
        search->query()->Locate(QStringLiteral("numped"), numped);
        search->pick();
        return -1;
    });
    w.sbPesquisarClick();
    QCOMPARE(tests::dialogs().take().size(), 1); // the search
    QVERIFY(w.ServiceOrderReopened());
    QCOMPARE(w.CurrentServiceOrder(), numped);
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbSalvar"), QStringLiteral("sbPesquisar")}));
    QVERIFY(!w.dbedtCodCli->isEnabled());
    QVERIFY(w.edtKgSaida->isEnabled() && w.edtCodProd->isEnabled() && w.DBMemo1->isEnabled());
    QCOMPARE(lines(numped), saved);
    QCOMPARE(gridRows(w.DBGrid1).size(), 2);

    // The first line loaded for change shows its figures; its exit weight is typed.
    w.qryItensPedido->First();
    w.DBGrid1DblClick();
    QCOMPARE(w.LineUnderChange(),
             w.qryItensPedido->FieldByName(QStringLiteral("coditem")).AsString());
    QVERIFY(w.sbAlterar->isVisibleTo(&w) && !w.sbInserir->isVisibleTo(&w));
    QCOMPARE(w.edtCodProd->text(), QStringLiteral("SE0001"));
    QCOMPARE(w.edtKgEntrada->text(), QStringLiteral("1,500"));
    QCOMPARE(w.edtKgSaida->text(), QStringLiteral("0,000"));
    QCOMPARE(w.edtUnGr->text(), QStringLiteral("4,500"));
    QCOMPARE(w.edtTotal->text(), QStringLiteral("6.750,00"));
    QCOMPARE(w.cbxTipoServico->currentText(), QStringLiteral("ANEIS"));
    type(w.edtKgSaida, QStringLiteral("1,45"));
    w.edtKgSaidaExit();
    QCOMPARE(w.edtTotal->text(), QStringLiteral("6.525,00"));
    w.CKprata->setChecked(true);
    w.sbAlterarClick();
    QVERIFY(w.LineUnderChange().isEmpty());
    QVERIFY(w.sbInserir->isVisibleTo(&w));
    // The changed line brought the header's figures with it.
    QCOMPARE(header(numped), QStringLiteral("6595|6595|S|10|300|URGENTE"));
    // One line weighed on the way out and the other not: the Save stops.
    tests::dialogs().answer(Button::Ok);
    w.sbSalvarClick();
    const auto refused = tests::dialogs().take();
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused[0].text, QStringLiteral("Por favor, informar KG SAÍDA dos itens que estão faltando"));
    QCOMPARE(refused[0].icon, platform::Icon::Error);
    QCOMPARE(header(numped), QStringLiteral("6595|6595|S|10|300|URGENTE"));
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbSalvar"), QStringLiteral("sbPesquisar")}));

    w.qryItensPedido->Last();
    w.DBGrid1DblClick();
    type(w.edtKgSaida, QStringLiteral("0,2"));
    w.edtKgSaidaExit();
    w.sbAlterarClick();
    save(w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(lines(numped),
             QStringLiteral("1|10|300|0.005|0.01|1500|1450|4.5|6525|S|AN||S|NSNNNN / "
                            "2|10|300|0.005|0.01|200|200|0.35|70|N|AN||S|NNNNNN"));
    QCOMPARE(header(numped), QStringLiteral("6595|6595|S|10|300|URGENTE"));
}

// Save puts every line into reception once; an order saved again with all
// its exit weights delivers its lines through the expedition stage still
// open and finishes them, one without such a stage too. Orders of the days
// before tracking get no stage.
void TestServicos::producaoAoSalvar()
{
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    const qint64 numped = w.CurrentServiceOrder();
    insertLine(w, QStringLiteral("SE0001"), QStringLiteral("1,5"));
    insertLine(w, QStringLiteral("SE0002"), QStringLiteral("0,2"));
    save(w);
    QVERIFY(w.reloadOrder(numped));
    save(w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    const auto stages = [] {
        return tests::scalar(QStringLiteral(R"(
            select group_concat(concat_ws('|', s.codItem = i.coditem, s.numped, s.codcli,
                                          s.codUsuario, s.usuario, s.status, s.reparticao,
                                          s.codReparticao, s.DataHoraInicio, s.pesoEntrada,
                                          ifnull(s.pesoSaida, '-'), ifnull(s.DataHoraFim, '-'),
                                          ifnull(s.permanencia, '-'), ifnull(s.DiasDemora, '-'),
                                          ifnull(s.usuariofinalizacao, '-'),
                                          s.codusurfinalizacao)
                                order by s.codSituacao separator ' / ')
            from situacao s join pedidoitens i on i.coditem = s.codItem)"))
            .toString();
    };
    QCOMPARE(stages(), QStringLiteral(
        "1|1|10|1|JOAO|INICIADO|RECEBIMENTO|1|2026-03-16 10:30:00|1.5|-|-|-|-|-|0 / "
        "1|1|10|1|JOAO|INICIADO|RECEBIMENTO|1|2026-03-16 10:30:00|0.2|-|-|-|-|-|0"));

    // The first line went through the sectors to expedition three days ago.
    tests::exec(QStringLiteral(R"(
        insert into situacao (numped, codcli, codItem, status, reparticao, codReparticao,
                              DataHoraInicio, codusurfinalizacao)
        select numped, 10, min(coditem), 'INICIADO', 'EXPEDIÇÃO', 9, '2026-03-13 08:00:00', 0
        from pedidoitens)"));
    tests::exec(QStringLiteral("update pedidoitens set kgsaida = kgentrada - 50"));
    QVERIFY(w.reloadOrder(numped));
    save(w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(QStringLiteral(R"(
                 select concat_ws('|', status, DataHoraFim, permanencia, DiasDemora, pesoSaida,
                                  usuariofinalizacao, codusurfinalizacao)
                 from situacao where reparticao = 'EXPEDIÇÃO')"))
                 .toString(),
             QStringLiteral("ENTREGUE|2026-03-16 10:30:00|74:30:00|3|1.45|JOAO|1"));
    // Only the expedition stage is closed by the delivery: the reception
    // stages, still open, keep their own start and no finish, so the time
    // each sector held the piece stays readable.
    QCOMPARE(tests::scalar(QStringLiteral(R"(
                 select group_concat(concat_ws('|', status, ifnull(DataHoraFim, '-'),
                                               ifnull(usuariofinalizacao, '-'), codusurfinalizacao)
                                     order by codSituacao separator ' / ')
                 from situacao where reparticao = 'RECEBIMENTO')"))
                 .toString(),
             QStringLiteral("INICIADO|-|-|0 / INICIADO|-|-|0"));
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(dtconclusao) from pedidoitens"))
                 .toString(),
             QStringLiteral("2026-03-16,2026-03-16"));

    // An order taken before tracking began gets no reception stage.
    newOrder(w, QStringLiteral("10"));
    const qint64 old = w.CurrentServiceOrder();
    insertLine(w, QStringLiteral("SE0001"), QStringLiteral("1"));
    // The window reads the order so (a Save writes only over the header as read).
    tests::exec(QStringLiteral("update pedido set dtpedido = '2018-04-10' where numped = ?"), {old});
    w.tblPedido->takeAsRead({QStringLiteral("dtpedido")});
    save(w);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from situacao where numped = ?"), {old})
                 .toInt(),
             0);

    // An exit weight typed at intake delivers nothing: the first Save only
    // starts production, the piece is delivered when its order comes back.
    newOrder(w, QStringLiteral("10"));
    const qint64 weighed = w.CurrentServiceOrder();
    insertLine(w, QStringLiteral("SE0001"), QStringLiteral("1"), QStringLiteral("0,9"));
    save(w);
    QCOMPARE(
        tests::scalar(QStringLiteral("select concat_ws('|', kgsaida, ifnull(dtconclusao, '-')) "
                                     "from pedidoitens where numped = ?"),
                      {weighed})
            .toString(),
        QStringLiteral("900|-"));
}

// Two desks on one service order: while desk A has it open, desk B reopens
// it, types its observation and saves. A's Save, which writes the totals,
// forecast and customer with the header, is written only over the header as
// A read it, as the other order screens' Saves are: refused in words, B's
// observation kept, nothing of A's Save written.
void TestServicos::observacaoDeOutraMesaFica()
{
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    const qint64 numped = w.CurrentServiceOrder();
    insertLine(w, QStringLiteral("SE0002"), QStringLiteral("1"));
    otherdesk::saves([&] {
        TfrmServicosNQ other;
        QVERIFY(other.reloadOrder(numped));
        other.DBMemo1->setPlainText(QStringLiteral("ENTREGAR NA SEXTA"));
        save(other);
    });
    const QString before = header(numped);
    QCOMPARE(before.section(u'|', 5), QStringLiteral("ENTREGAR NA SEXTA"));
    const QString linesBefore = lines(numped);
    const QStringList told = otherdesk::toldAfter(w.sbSalvar);
    QVERIFY2(!told.filter(QStringLiteral("O registro foi alterado por outro usuário; nada foi gravado.")).isEmpty(),
             qPrintable(told.join(u" / ")));
    QCOMPARE(header(numped), before);
    QCOMPARE(lines(numped), linesBefore);
}

// A line loaded for change, its exit weight typed; another desk sets the
// line's price meanwhile. "Alterar" is refused naming the price with both
// figures; the entry row then shows the line as it now is under the weight
// typed, and the next "Alterar" writes that weight without bringing the
// price merely loaded back over the other desk's.
void TestServicos::linhaMudadaEmOutraEstacaoNaoVoltaAoPrecoCarregado()
{
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    const qint64 numped = w.CurrentServiceOrder();
    insertLine(w, QStringLiteral("SE0001"), QStringLiteral("1,5"));
    w.show();
    QApplication::setActiveWindow(&w);
    w.qryItensPedido->First();
    w.DBGrid1DblClick();
    QCOMPARE(w.edtUnGr->text(), QStringLiteral("4,500"));
    type(w.edtKgSaida, QStringLiteral("2"));
    otherdesk::saves([numped] {
        tests::exec(QStringLiteral("update pedidoitens set punit = 9, vlliq = 13500 where numped = ?"), {numped});
    });
    const QStringList told = otherdesk::toldAfter(w.sbAlterar);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QStringLiteral("UNIT./GR (4,500 na tela, 9,000 agora)")), qPrintable(told.first()));
    QVERIFY2(told.first().contains(QStringLiteral("13.500,00 agora")), qPrintable(told.first()));
    QVERIFY(lines(numped).contains(QStringLiteral("|1500|0|9|13500|")));
    QVERIFY(!w.LineUnderChange().isEmpty() && w.sbAlterar->isVisibleTo(&w));
    QCOMPARE(w.edtKgEntrada->text(), QStringLiteral("1,500"));
    QCOMPARE(w.edtKgSaida->text(), QStringLiteral("2")); // as typed
    QCOMPARE(w.edtUnGr->text(), QStringLiteral("9,000"));
    QCOMPARE(w.edtTotal->text(), QStringLiteral("18.000,00"));

    QCOMPARE(otherdesk::toldAfter(w.sbAlterar), QStringList());
    QVERIFY2(lines(numped).contains(QStringLiteral("|1500|2000|9|18000|")), qPrintable(lines(numped)));
    QVERIFY(w.LineUnderChange().isEmpty());
}

// A line delivered or forwarded in the checked sector is told about when
// loaded for change; only the administrator goes on.
void TestServicos::alteracaoDeLinhaEmProducao_data()
{
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<QString>("perfil");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("carrega");
    QTest::newRow("entregue") << "ENTREGUE" << "2" << "Serviço já ENTREGUE" << false;
    QTest::newRow("encaminhado") << "ENCAMINHADO" << "2" << "Serviço não INICIADO" << false;
    QTest::newRow("administrador") << "ENTREGUE" << "1" << "Serviço já ENTREGUE" << true;
    QTest::newRow("iniciado") << "INICIADO" << "2" << "" << true;
}

void TestServicos::alteracaoDeLinhaEmProducao()
{
    QFETCH(QString, situacao);
    QFETCH(QString, perfil);
    QFETCH(QString, mensagem);
    QFETCH(bool, carrega);
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    const qint64 numped = w.CurrentServiceOrder();
    insertLine(w, QStringLiteral("SE0001"), QStringLiteral("1"));
    save(w);
    tests::exec(QStringLiteral(R"(
        insert into situacao (numped, codItem, status, reparticao, codReparticao, codusurfinalizacao)
        select numped, coditem, ?, 'POLIMENTO', 7, 0 from pedidoitens)"),
                {situacao});
    CurrentProfileCode = perfil;
    QVERIFY(w.reloadOrder(numped));
    if (!mensagem.isEmpty())
        tests::dialogs().answer(Button::Ok);
    w.DBGrid1DblClick();
    QCOMPARE(tests::dialogs().takeTexts(),
             mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    QCOMPARE(!w.LineUnderChange().isEmpty(), carrega);
}

void TestServicos::pedidoSemItens_data()
{
    QTest::addColumn<bool>("excluir");
    QTest::newRow("nao") << false;
    QTest::newRow("sim") << true;
}

void TestServicos::pedidoSemItens()
{
    QFETCH(bool, excluir);
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    tests::dialogs().answer(excluir ? Button::Yes : Button::No);
    w.sbSalvarClick();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("Este pedido não contém itens digitados. Deseja excluí-lo?"));
    QCOMPARE(boxes[0].buttons, Button::Yes | Button::No);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedido")).toInt(), excluir ? 0 : 1);
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbNovo"), QStringLiteral("sbPesquisar"),
                                        QStringLiteral("sbSair")}));
}

void TestServicos::cancelar_data()
{
    QTest::addColumn<bool>("emProducao");
    QTest::newRow("novo") << false;
    QTest::newRow("em producao") << true;
}

// Cancel removes a new order and its lines, unless it is in production; the
// footer's gold totals are no longer shown either way.
void TestServicos::cancelar()
{
    QFETCH(bool, emProducao);
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    const qint64 numped = w.CurrentServiceOrder();
    insertLine(w, QStringLiteral("SE0001"), QStringLiteral("1"));
    if (emProducao)
        tests::exec(QStringLiteral("insert into situacao (numped, codItem, codReparticao, status) "
                                   "select numped, coditem, 1, 'INICIADO' from pedidoitens"));
    tests::dialogs().answer(Button::Yes);
    if (emProducao)
        tests::dialogs().answer(Button::Ok);
    w.sbCancelarClick();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes[0].text, QStringLiteral("Deseja cancelar esse pedido?"));
    QCOMPARE(boxes[0].title, QStringLiteral("Pergunta"));
    QCOMPARE(boxes.size() == 2 ? boxes[1].text : QString(),
             emProducao ? QStringLiteral("Pedido em produção") : QString());
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedido where numped = ?"), {numped})
                 .toInt(),
             emProducao ? 1 : 0);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(),
             emProducao ? 1 : 0);
    QVERIFY(!w.lblBanho->isVisibleTo(&w) && !w.lblTotalAU->isVisibleTo(&w));
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbNovo"), QStringLiteral("sbPesquisar"),
                                        QStringLiteral("sbSair")}));
    // The order gone, the screen names no customer; kept, it still does.
    QCOMPARE(w.dbtNomeCliente->text().isEmpty(), !emProducao);
    QCOMPARE(w.dbedtCodCli->text().trimmed().isEmpty() || w.dbedtCodCli->text() == u"0", !emProducao);
}

// A code nobody has, the product search left with Esc, the order cancelled
// with F6 and another begun with F1, all at the keyboard: the cancelled
// order's gold totals go, but the footer's captions stay where they stood
// (they bunched up to the left when the boxes under them gave their room
// away), and the next order shows its own totals. Those totals are hidden only
// until the next order comes on the screen, not for the rest of the window's
// life, so that a new order is never shown without its own figures.
void TestServicos::rodapeDepoisDePesquisaFechadaECancelamento()
{
    TfrmServicosNQ w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QList<QLabel *> values{w.lblBanho, w.lblMObra, w.lblTotalAU};
    QList<QLabel *> captions;
    for (const QString &text : {QStringLiteral("BANHO"), QStringLiteral("M. OBRA"), QStringLiteral("TT. AU:")}) {
        for (QLabel *l : w.findChildren<QLabel *>())
            if (l->text() == text)
                captions << l;
    }
    QCOMPARE(captions.size(), 3);
    const auto places = [&] {
        QStringList at;
        for (QLabel *l : captions)
            at << QString::number(l->mapTo(&w, QPoint()).x());
        return at.join(u' ');
    };
    const QString before = places();
    const auto typeAtFocus = [&](const QString &text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        pressTab(&w);
    };

    QTest::keyClick(&w, Qt::Key_F1);
    typeAtFocus(QStringLiteral("10"));
    pressTab(&w); // out of the observation
    QCOMPARE(QApplication::focusWidget(), w.edtCodProd);
    bool searched = false;
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaProdutoServicoNQ"), [&](QDialog *search) {
        searched = true;
        QTest::keyClick(search, Qt::Key_Escape);
        return -1;
    });
    typeAtFocus(QStringLiteral("ZZ9999"));
    QVERIFY(searched);
    QCOMPARE(w.edtCodProd->text(), QStringLiteral("ZZ9999"));
    tests::dialogs().answer(Button::Yes);
    QTest::keyClick(&w, Qt::Key_F6);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Deseja cancelar esse pedido?")});
    for (QLabel *l : values)
        QVERIFY(!l->isVisibleTo(&w));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(places(), before);

    QTest::keyClick(&w, Qt::Key_F1);
    QVERIFY(w.CurrentServiceOrder() > 0);
    for (QLabel *l : values)
        QVERIFY(l->isVisibleTo(&w));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(places(), before);
}

// A new user's order, typed at the keyboard, "Inserir" and "Salvar [F5]"
// clicked with the mouse. "Inserir" leaves the focus in the product code
// holding the program's "0": leaving it for the button is no code typed, and
// the order is saved and printed (the product search came up on "0" instead,
// and the Save did nothing). The untouched "0" left by a click or a button's
// key looks nothing up, as nobody typed it; Tab out of it still opens the
// search, as a clerk who tabs out asks for one.
void TestServicos::salvarLogoDepoisDeInserir()
{
    TfrmServicosNQ w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.sbNovo, Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10"));
    pressTab(&w);
    pressTab(&w); // out of the observation
    QCOMPARE(QApplication::focusWidget(), w.edtCodProd);
    QTest::keyClicks(w.edtCodProd, QStringLiteral("SE0001"));
    pressTab(&w);
    QTest::mouseClick(w.edtKgEntrada, Qt::LeftButton);
    QTest::keyClicks(w.edtKgEntrada, QStringLiteral("1,5"));
    QTest::mouseClick(w.sbInserir, Qt::LeftButton);
    const qint64 numped = w.CurrentServiceOrder();
    QCOMPARE(lines(numped), QStringLiteral("1|10|300|0.005|0.01|1500|0|4.5|6750|S|AN||S|NNNNNN"));
    QCOMPARE(QApplication::focusWidget(), w.edtCodProd);
    QCOMPARE(w.edtCodProd->text(), QStringLiteral("0"));

    expectPreview();
    QTest::mouseClick(w.sbSalvar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().take().size(), 1); // the printout's preview, no search
    QCOMPARE(header(numped), QStringLiteral("6750|6750|S|10|300|-"));
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbNovo"), QStringLiteral("sbPesquisar"),
                                        QStringLiteral("sbSair")}));
}

// A line in production or finished is not deleted; the others go, with the
// header's totals. A line traded twice has its signs back, the header's
// totals following each trade.
void TestServicos::exclusaoETroca()
{
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    const qint64 numped = w.CurrentServiceOrder();
    insertLine(w, QStringLiteral("SE0001"), QStringLiteral("1"));
    insertLine(w, QStringLiteral("SE0002"), QStringLiteral("0,1"));
    QCOMPARE(header(numped), QStringLiteral("4535|4535|S|10|300|-"));

    tests::exec(QStringLiteral("insert into situacao (numped, codItem, codReparticao, status) "
                               "select numped, min(coditem), 1, 'INICIADO' from pedidoitens"));
    w.qryItensPedido->First();
    tests::dialogs().answer(Button::Ok);
    w.ExcluirItem1Click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Item em produção")});
    tests::exec(QStringLiteral("delete from situacao"));
    tests::exec(QStringLiteral("update pedidoitens set dtconclusao = '2026-03-16' where codprod = 1"));
    w.qryItensPedido->Refresh();
    w.qryItensPedido->First();
    tests::dialogs().answer(Button::Ok);
    w.ExcluirItem1Click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Produto finalizado, não é permitido alterar")});

    w.qryItensPedido->Last();
    tests::dialogs().answer(Button::Yes);
    w.LanarcomoTroca1Click();
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', punit, vlliq) from pedidoitens "
                                          "where codprod = 2"))
                 .toString(),
             QStringLiteral("-0.35|-35"));
    // The header follows the traded line at once, as after a deletion.
    QCOMPARE(header(numped), QStringLiteral("4465|4465|S|10|300|-"));
    tests::dialogs().answer(Button::Yes);
    w.LanarcomoTroca1Click();
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', punit, vlliq) from pedidoitens "
                                          "where codprod = 2"))
                 .toString(),
             QStringLiteral("0.35|35"));
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList(2, QStringLiteral("Deseja fazer uma troca com esse item?")));

    w.qryItensPedido->Last();
    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1Click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Deseja excluir esse item?")});
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(), 1);
    QCOMPARE(header(numped), QStringLiteral("4500|4500|S|10|300|-"));
    QVERIFY(!w.sbExcluirIten->isEnabled());
}

// Neither a product out of line nor an excluded one is taken: the first is
// told, the second opens the product search.
void TestServicos::produtoForaDeLinhaOuInexistente()
{
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    tests::dialogs().answer(Button::Ok);
    type(w.edtCodProd, QStringLiteral("SE0003"));
    w.edtCodProdExit();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Produto Fora de Linha")});
    QVERIFY(!w.sbInserir->isEnabled());

    bool opened = false;
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaProdutoServicoNQ"), [&](QDialog *) {
        opened = true;
        return 0;
    });
    type(w.edtCodProd, QStringLiteral("SE0004"));
    w.edtCodProdExit();
    QVERIFY(opened);
    QVERIFY(!w.sbInserir->isEnabled());
    tests::dialogs().take();
}

// Open titles of a cheque or promissory species five days past due refuse
// the line, unless released or the company sells to them; settled ones never count.
void TestServicos::titulosEmAtraso_data()
{
    QTest::addColumn<int>("dias");
    QTest::addColumn<bool>("quitado");
    QTest::addColumn<bool>("liberado");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("cinco dias") << 5 << false << false << false;
    QTest::newRow("quatro dias") << 4 << false << false << true;
    QTest::newRow("quitado") << 30 << true << false << true;
    QTest::newRow("liberado") << 30 << false << true << true;
}

void TestServicos::titulosEmAtraso()
{
    QFETCH(int, dias);
    QFETCH(bool, quitado);
    QFETCH(bool, liberado);
    QFETCH(bool, aceita);
    setParameter("VendeCliAtraso", QStringLiteral("X"));
    const QDate due = tests::kNow.date().addDays(-dias);
    tests::exec(QStringLiteral("insert into contasreceber (codcli, parcela, vlliq, dtvencimento, "
                               "dtquitacao, moeda) values (10, '1', 10, ?, ?, 2)"),
                {due, quitado ? QVariant(due) : QVariant()});
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    if (liberado)
        tests::exec(QStringLiteral("insert into liberacoes (codcli, Pedido) values (10, ?)"),
                    {w.CurrentServiceOrder()});
    if (!aceita)
        tests::dialogs().answer(Button::Ok);
    insertLine(w, QStringLiteral("SE0001"), QStringLiteral("0,1"));
    QCOMPARE(tests::dialogs().takeTexts(),
             aceita ? QStringList() : QStringList{QStringLiteral("Existem títulos em atraso deste cliente.")});
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(), aceita ? 1 : 0);
}

// A limit of 1.000,00 with 900,00 open: a line of 150,00 needs a release.
// A line that reaches the limit to the cent is within it.
void TestServicos::limiteDeCredito_data()
{
    QTest::addColumn<QString>("usaLimite");
    QTest::addColumn<bool>("liberado");
    QTest::addColumn<bool>("aceita");
    QTest::addColumn<int>("limite");
    QTest::newRow("sem liberacao") << "S" << false << false << 1000;
    QTest::newRow("com liberacao") << "S" << true << true << 1000;
    QTest::newRow("limite nao usado") << "N" << false << true << 1000;
    QTest::newRow("no limite") << "S" << false << true << 1050;
}

void TestServicos::limiteDeCredito()
{
    QFETCH(QString, usaLimite);
    QFETCH(bool, liberado);
    QFETCH(bool, aceita);
    QFETCH(int, limite);
    setParameter("UsaLimCred", usaLimite);
    tests::exec(QStringLiteral("update cadcliente set limcred = ? where codcli = 11"), {limite});
    tests::exec(QStringLiteral("insert into contasreceber (codcli, parcela, vlliq, dtvencimento, "
                               "moeda) values (11, '1', 900, '2026-04-30', 3)"));
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("11"));
    if (liberado)
        tests::exec(QStringLiteral("insert into liberacoes (codcli, Pedido) values (11, ?)"),
                    {w.CurrentServiceOrder()});
    // 0,5 kg at 0,30 a gram: 150,00.
    tests::exec(QStringLiteral("update cadprod set punit = 0.3 where codprod = 2"));
    if (!aceita)
        tests::dialogs().answer(Button::Ok);
    insertLine(w, QStringLiteral("SE0002"), QStringLiteral("0,5"));
    QCOMPARE(tests::dialogs().takeTexts(),
             aceita ? QStringList()
                    : QStringList{QStringLiteral(
                          "Cliente sem limite de crédito suficiente para esta operação")});
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(), aceita ? 1 : 0);
}

void TestServicos::previsaoEscolhidaNoCalendario()
{
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    const qint64 numped = w.CurrentServiceOrder();
    insertLine(w, QStringLiteral("SE0001"), QStringLiteral("1"));
    save(w);
    w.DBPlannerDatePicker1->setDate(QDate(2026, 4, 2));
    Q_EMIT w.DBPlannerDatePicker1->datePicked(QDate(2026, 4, 2));
    QCOMPARE(tests::scalar(QStringLiteral("select dtprevisao from pedido where numped = ?"), {numped})
                 .toDate(),
             QDate(2026, 4, 2));
}

// The date picked while the order is typed is written at once, into the
// header this screen holds: its Save afterwards is no post over another
// workstation's change.
void TestServicos::previsaoEscolhidaAntesDeSalvar()
{
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    const qint64 numped = w.CurrentServiceOrder();
    insertLine(w, QStringLiteral("SE0001"), QStringLiteral("1"));
    w.DBPlannerDatePicker1->setDate(QDate(2026, 4, 2));
    Q_EMIT w.DBPlannerDatePicker1->datePicked(QDate(2026, 4, 2));
    w.tblPedido->FieldByName(QStringLiteral("obs1")).setValue(QStringLiteral("ENTREGAR NA LOJA"));
    save(w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    QCOMPARE(tests::scalar(QStringLiteral("select obs1 from pedido where numped = ?"), {numped}).toString(),
             QStringLiteral("ENTREGAR NA LOJA"));
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', dtprevisao, vlliquido) from pedido "
                                          "where numped = ?"),
                           {numped})
                 .toString(),
             tests::scalar(QStringLiteral("select concat_ws('|', '2026-04-02', sum(vlliq)) from pedidoitens "
                                          "where numped = ?"),
                           {numped})
                 .toString());
}

void TestServicos::pesquisarSemDireito()
{
    CurrentAlteraCompra = QStringLiteral("N");
    TfrmServicosNQ w;
    tests::dialogs().answer(Button::Ok);
    w.sbPesquisarClick();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Seu usuário não tem direito de alteração")});
    QVERIFY(w.ServiceOrderReopened());
}

void TestServicos::teclas()
{
    TfrmServicosNQ w;
    w.show();
    QTest::keyClick(&w, Qt::Key_F1);
    const qint64 first = w.CurrentServiceOrder();
    QVERIFY(first > 0);
    // F1 and Esc do nothing while an order is typed.
    QTest::keyClick(&w, Qt::Key_F1);
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(w.CurrentServiceOrder(), first);
    QVERIFY(w.isVisible());
    // F3 saves, then opens the search on the idle window.
    type(w.dbedtCodCli, QStringLiteral("10"));
    w.dbedtCodCliExit();
    insertLine(w, QStringLiteral("SE0001"), QStringLiteral("1"));
    expectPreview();
    tests::dialogs().onModal(QStringLiteral("TfrmProcPedServico"), [](QDialog *d) {
        static_cast<QuoteSearch *>(d)->leave();
        return -1;
    });
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(tests::dialogs().take().size(), 2);
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbNovo"), QStringLiteral("sbPesquisar"),
                                        QStringLiteral("sbSair")}));
    // F5 is no key of this screen, whatever "Salvar [F5]" says: an order
    // being typed stays open.
    QTest::keyClick(&w, Qt::Key_F1);
    type(w.dbedtCodCli, QStringLiteral("10"));
    w.dbedtCodCliExit();
    insertLine(w, QStringLiteral("SE0001"), QStringLiteral("1"));
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbSalvar"), QStringLiteral("sbCancelar")}));
    // F6 cancels a new order; Esc leaves the idle window.
    tests::dialogs().answer(Button::Yes);
    QTest::keyClick(&w, Qt::Key_F6);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedido")).toInt(), 1);
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

void TestServicos::recusadoUmaVezFeitoUmaVez_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelar") << true;
    QTest::newRow("salvar") << false;
}

// The command's commit refused once by the server (another workstation's
// transaction took its place): it is run again unseen and done once.
void TestServicos::recusadoUmaVezFeitoUmaVez()
{
    QFETCH(bool, cancel);
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    const qint64 numped = w.CurrentServiceOrder();
    insertLine(w, QStringLiteral("SE0001"), QStringLiteral("1"));
    {
        const tests::RefusedCommits refused(1);
        if (cancel) {
            tests::dialogs().answer(Button::Yes);
            w.sbCancelarClick();
        } else {
            save(w);
        }
        QCOMPARE(refused.refused(), 1);
    }
    const QStringList boxes = tests::dialogs().takeTexts();
    QCOMPARE(boxes, cancel ? QStringList{QStringLiteral("Deseja cancelar esse pedido?")} : QStringList());
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedido where numped = ?"), {numped}).toInt(),
             cancel ? 0 : 1);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(), cancel ? 0 : 1);
    // The reception stage opened once.
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from situacao")).toInt(), cancel ? 0 : 1);
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbNovo"), QStringLiteral("sbPesquisar"),
                                        QStringLiteral("sbSair")}));
}

void TestServicos::novoPerdidoNaConfirmacaoNaoDeixaCabecalhoVazio_data()
{
    QTest::addColumn<tests::HeaderGains>("gains");
    QTest::newRow("cabeçalho vazio: removido") << tests::HeaderGains::Nothing;
    QTest::newRow("cabeçalho que ganhou um cliente: fica") << tests::HeaderGains::Customer;
    QTest::newRow("cabeçalho que ganhou uma linha: fica") << tests::HeaderGains::Line;
}

// The new order's commit kept by the server, its answer lost with the server
// out of reach: the clerk is told it may have been saved, the screen holds no
// order, and the header is in the table, empty. Once the server is back the
// next "Novo" takes that header away (only while it still has no customer
// and no line) and opens a new order as any.
void TestServicos::novoPerdidoNaConfirmacaoNaoDeixaCabecalhoVazio()
{
    QFETCH(tests::HeaderGains, gains);
    tests::lostNewHeaderIsDropped<TfrmServicosNQ>(
        gains, [](TfrmServicosNQ &w) -> qint64 { return w.CurrentServiceOrder(); }, [](TfrmServicosNQ &w) { return onButtons(w); },
        (QStringList{QStringLiteral("sbNovo"), QStringLiteral("sbPesquisar"), QStringLiteral("sbSair")}));
}

// "Novo", then the window closed with nothing typed: the next "Novo" takes
// the empty header away.
void TestServicos::novoDeixadoAoFecharNaoFicaVazio()
{
    tests::closedNewHeaderIsDropped<TfrmServicosNQ>([](TfrmServicosNQ &w) -> qint64 { return w.CurrentServiceOrder(); });
}

// An order reopened for change, its observation typed, and the search opened
// by a click on its button: the order is saved first, as F3 does, before the
// pick puts another in its place.
void TestServicos::pesquisaPeloMouseGravaAntes()
{
    TfrmServicosNQ w;
    w.show();
    newOrder(w, QStringLiteral("10"));
    const qint64 first = w.CurrentServiceOrder();
    insertLine(w, QStringLiteral("SE0001"), QStringLiteral("1"));
    save(w);
    newOrder(w, QStringLiteral("10"));
    const qint64 second = w.CurrentServiceOrder();
    insertLine(w, QStringLiteral("SE0001"), QStringLiteral("1"));
    save(w);
    QVERIFY(w.reloadOrder(first));
    w.DBMemo1->setFocus();
    QTest::keyClicks(w.DBMemo1, QStringLiteral("URGENTE"));

    tests::dialogs().take(); // the printouts of the saves above
    expectPreview();
    tests::dialogs().onModal(QStringLiteral("TfrmProcPedServico"), [second](QDialog *d) {
        auto *search = static_cast<TfrmProcPedServico *>(d);
        search->query()->Locate(QStringLiteral("numped"), second);
        search->pick();
        return -1;
    });
    QTest::mouseClick(w.sbPesquisar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().take().size(), 2); // the printout, then the search
    QCOMPARE(w.CurrentServiceOrder(), second);
    QVERIFY2(header(first).endsWith(QStringLiteral("|URGENTE")), qPrintable(header(first)));
}

void TestServicos::numerosDaLinhaRecusados_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("peso de entrada negativo") << "edtKgEntrada" << "-1"
        << "'-1' não é um valor válido: o valor não pode ser negativo.";
    QTest::newRow("peso de saída negativo") << "edtKgSaida" << "-0,5"
        << "'-0,5' não é um valor válido: o valor não pode ser negativo.";
    QTest::newRow("mão de obra com casas demais") << "edtMObra" << "0,12345"
        << "'0,12345' não é um valor válido: informe o valor com até quatro casas decimais.";
}

// A figure of the line no shop can mean is refused with its reason as the
// line is inserted, the field keeping the text to be mended; nothing is
// written.
void TestServicos::numerosDaLinhaRecusados()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    typeLine(w, QStringLiteral("SE0001"), QStringLiteral("1"));
    auto *edit = w.findChild<QLineEdit *>(field);
    QVERIFY(edit);
    paste(edit, text);
    tests::dialogs().answer(Button::Ok);
    w.sbInserirClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{refusal});
    QCOMPARE(edit->text(), text);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(), 0);
}

// A weight typed on the numeric keypad: its "." types the decimal comma, so
// "1.500" is a kilo and a half, 1 500 grams, as the field shows it.
void TestServicos::pesoDigitadoNoTecladoNumerico()
{
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    typeLine(w, QStringLiteral("SE0001"), QStringLiteral("1.500"));
    QCOMPARE(w.edtKgEntrada->text(), QStringLiteral("1,500"));
    QCOMPARE(w.edtTotal->text(), QStringLiteral("6.750,00"));
    w.sbInserirClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(QStringLiteral("select kgentrada from pedidoitens")).toDouble(), 1500.0);
    QCOMPARE(w.lblTotal->text(), QStringLiteral("6.750,00"));
}

// A product's labour index of four decimals goes into the line as the
// program fills it in, at the insertion and at a change of the line.
void TestServicos::maoDeObraDoProdutoComQuatroCasas()
{
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, Referencia, descricao, und, revenda, qtestoque, vendaemouro,
                             punit, indbanho, indmaodeobra, excluido, foradelinha, materiaprima)
        values (6, 'SE0006', 'BANHO FINO', 'GR', 'N', 0, 'S', 0, 0.01, 0.0051, 'N', 'N', 'N'))"));
    const auto stored = [] {
        return tests::scalar(QStringLiteral("select concat_ws('|', indmaodeobra, kgentrada, kgsaida) "
                                             "from pedidoitens"))
            .toString();
    };
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    typeLine(w, QStringLiteral("SE0006"), QStringLiteral("1"));
    QCOMPARE(w.edtMObra->text(), QStringLiteral("0,0051"));
    w.sbInserirClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(stored(), QStringLiteral("0.0051|1000|0"));

    w.qryItensPedido->First();
    w.DBGrid1DblClick();
    QCOMPARE(w.edtMObra->text(), QStringLiteral("0,0051"));
    type(w.edtKgSaida, QStringLiteral("0,9"));
    w.edtKgSaidaExit();
    w.sbAlterarClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(stored(), QStringLiteral("0.0051|1000|900"));
}

// A billed order still waiting at the cash desk is reopened and a line
// added: its pending title follows the new total, less what billing netted
// against it, so that the cash desk splits what the order now costs.
void TestServicos::faturadoTituloSegueOLiquido()
{
    TfrmServicosNQ w;
    newOrder(w, QStringLiteral("10"));
    const qint64 numped = w.CurrentServiceOrder();
    insertLine(w, QStringLiteral("SE0001"), QStringLiteral("1"));
    save(w);
    const double first = tests::scalar(QStringLiteral("select vlliquido from pedido where numped = ?"), {numped})
                             .toDouble();
    tests::exec(QStringLiteral("update pedido set dtfatura = '2026-03-16' where numped = ?"), {numped});
    tests::exec(QStringLiteral("insert into contasreceber (codcli, numped, parcela, vlliq, moeda, acertado) "
                               "values (10, ?, '0', ?, null, 'N'), (10, ?, '1', 20, 1, 'S')"),
                {numped, first - 20, numped});
    QVERIFY(w.reloadOrder(numped));
    insertLine(w, QStringLiteral("SE0001"), QStringLiteral("1"));
    save(w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    const double total = tests::scalar(QStringLiteral("select vlliquido from pedido where numped = ?"), {numped})
                             .toDouble();
    QVERIFY(total > first);
    QCOMPARE(tests::scalar(QStringLiteral("select vlliq from contasreceber where numped = ? and parcela = '0'"),
                           {numped})
                 .toDouble(),
             total - 20);
    QCOMPARE(tests::scalar(QStringLiteral("select vlliq from contasreceber where numped = ? and parcela = '1'"),
                           {numped})
                 .toDouble(),
             20.0);

    // Split at the cash desk while reopened: the Save is refused, nothing is
    // written, and the screen lets the clerk go.
    QVERIFY(w.reloadOrder(numped));
    tests::exec(QStringLiteral("update contasreceber set moeda = 1 where numped = ?"), {numped});
    tests::dialogs().answer(Button::Ok);
    w.sbSalvarClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Não posso alterar esse pedido")});
    QCOMPARE(tests::scalar(QStringLiteral("select vlliquido from pedido where numped = ?"), {numped})
                 .toDouble(),
             total);
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbNovo"), QStringLiteral("sbPesquisar"),
                                        QStringLiteral("sbSair")}));

    // Taken again once split: it was not billed elsewhere while this desk
    // held it, so no press tells it so; its Save refuses in its own words,
    // once, and lets the clerk go.
    w.show();
    QVERIFY(w.reloadOrder(numped));
    tests::dialogs().answer(Button::Ok);
    QTest::mouseClick(w.sbSalvar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Não posso alterar esse pedido")});
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbNovo"), QStringLiteral("sbPesquisar"),
                                        QStringLiteral("sbSair")}));
}

TARVELO_TEST_MAIN(TestServicos)
#include "tst_servicos.moc"
