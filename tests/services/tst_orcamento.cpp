#include "tests/services/otherdesk.h"
#include "tests/services/quotefixture.h"

#include "platform/application.h"
#include "services/quotes/quotesearch.h"
#include "services/quotes/tfrmprocpedorcamento.h"
#include "tests/support/lostnewheader.h"
#include "tests/support/droppedbefore.h"
#include "tests/support/refusedcommits.h"

#include <QLabel>
#include <QPlainTextEdit>

using platform::Button;
using namespace quotefixture;

namespace {

const QStringList kHeaderButtons{QStringLiteral("sbNovo"), QStringLiteral("sbSalvar"),
                                 QStringLiteral("sbCancelar"), QStringLiteral("sbPesquisar"),
                                 QStringLiteral("sbSair")};

QStringList onButtons(TfrmOrcamentoNQ &w)
{
    return enabledButtons(&w, kHeaderButtons);
}

// The customer search, when it opens: the text searched and the first row picked.
void pickInCustomerSearch(const QString &text)
{
    tests::dialogs().onModal(QStringLiteral("TfrmProcClienteOrcamento"), [text](QDialog *d) {
        auto *search = static_cast<QuoteSearch *>(d);
        type(search->searchEdit, text);
        search->search();
        search->pick();
        return -1;
    });
}

// A quote of another workstation, with one line, that no step of this screen may touch.
qint64 otherQuote()
{
    tests::exec(QStringLiteral(R"(
        insert into pedido (dtpedido, codcli, codfunc, codusur, tipopedido, status, Estatistica,
                            faturado, vltotal, vlliquido, vldesconto, VENDABRUTO)
        values ('2026-03-10', 11, 0, 1, 'O', 'O', 'S', 'N', 99, 99, 1, 'N'))"));
    const qint64 numped = tests::scalar(QStringLiteral("select max(numped) from pedido")).toLongLong();
    tests::exec(QStringLiteral(R"(
        insert into pedidoitens (numped, codcli, codprod, qt, punit, vldesc, vlliq, codfunc, status)
        values (?, 11, 1, 1, 99, 0, 99, 0, 'O'))"),
                {numped});
    return numped;
}

// A quote of customer 11 for one AN0001, saved; its number.
qint64 savedQuote(TfrmOrcamentoNQ &w)
{
    newQuote(w, QStringLiteral("11"));
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("1"));
    save(w);
    return w.QuoteNumber();
}

// That quote, billed on 16/03/2026; its number.
qint64 billedQuote(TfrmOrcamentoNQ &w)
{
    const qint64 numped = savedQuote(w);
    tests::exec(QStringLiteral("update pedido set dtfatura = '2026-03-16' where numped = ?"), {numped});
    return numped;
}

// The billed quote's pending title of 50,00, with no species yet.
void pendingTitle(qint64 numped)
{
    tests::exec(QStringLiteral("insert into contasreceber (codcli, numped, parcela, vlliq, moeda) "
                               "values (11, ?, '0', 50, null)"),
                {numped});
}

// The quote reopened for change and a line of PC0010 put in; false when it
// would not reopen.
bool reopenWithNewLine(TfrmOrcamentoNQ &w, qint64 numped)
{
    if (!w.reloadQuote(numped))
        return false;
    insertLine(w, QStringLiteral("PC0010"), QStringLiteral("1"));
    return true;
}

QString otherRows(qint64 numped)
{
    return tests::scalar(QStringLiteral(R"(
        select concat_ws('|', p.codfunc, p.vltotal, p.vldesconto, i.codfunc, i.vlliq)
        from pedido p join pedidoitens i on i.numped = p.numped where p.numped = ?)"),
                         {numped})
        .toString();
}

} // namespace

class TestOrcamento : public tests::TestCase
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

    void novoGravaOCabecalho_data();
    void novoGravaOCabecalho();
    void linhasTotaisESalvar();
    void observacaoDeOutraMesaFica();
    void excluirTrocaEAlterarLinha();
    void recusasDaInsercao_data();
    void recusasDaInsercao();
    void estoqueInsuficientePergunta();
    void brutoZeraOValorDoOuro();
    void cancelarApagaSoEsteOrcamento();
    void sairCorrigeSoEsteOrcamento();
    void clienteBloqueadoInativoEDisponivel();
    void clienteNaoEncontradoAbreAPesquisa();
    void clienteEscolhidoNaPesquisaEmAtraso_data();
    void clienteEscolhidoNaPesquisaEmAtraso();
    void titulosEmAtraso_data();
    void titulosEmAtraso();
    void clienteDigitadoPorCimaSemEnter();
    void limiteDeCreditoDoOrcamentoInteiro_data();
    void limiteDeCreditoDoOrcamentoInteiro();
    void pesquisarReabreOOrcamento();
    void cabecalhoNosEstados();
    void pesquisarSemDireito();
    void salvarOrcamentoFaturadoAcertaOTitulo();
    void outraEstacaoAlterouOOrcamento();
    void excluirLinhaMudadaEmOutraEstacao();
    void teclas();
    void recusadoUmaVezFeitoUmaVez_data();
    void recusadoUmaVezFeitoUmaVez();
    void novoPerdidoNaConfirmacaoNaoDeixaCabecalhoVazio_data();
    void novoPerdidoNaConfirmacaoNaoDeixaCabecalhoVazio();
    void novoDeixadoAoFecharNaoFicaVazio();
    void pesquisaPeloMouseGravaAntes();
    void pesquisaComSalvarDesligadoNaoSalva();
    void numerosDaLinhaRecusados_data();
    void numerosDaLinhaRecusados();
    void faturadoComAbatimentoTituloSegueOLiquido();
};

void TestOrcamento::novoGravaOCabecalho_data()
{
    QTest::addColumn<QString>("carga");
    QTest::addColumn<QString>("funcionarioDaCarga");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("sem carga") << "0" << "0" << "O|N|-|N|0|7|1|JOAO|285.5|-|-";
    QTest::newRow("com carga") << "3" << "9" << "O|N|-|N|0|9|1|JOAO|285.5|3|-";
}

void TestOrcamento::novoGravaOCabecalho()
{
    QFETCH(QString, carga);
    QFETCH(QString, funcionarioDaCarga);
    CodLoteAtual = carga;
    CodFuncLoteAtual = funcionarioDaCarga;
    // The load as its register wrote it: a new order joins only an open one.
    tests::exec(QStringLiteral("insert ignore into cadlote (codlote, lote, codos) values (3, 'ROTA NORTE', 0)"));
    TfrmOrcamentoNQ w;
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbNovo"), QStringLiteral("sbPesquisar"),
                                        QStringLiteral("sbSair")}));
    w.sbNovo->click();
    const qint64 numped = w.QuoteNumber();
    QVERIFY(numped > 0);
    QCOMPARE(w.edtOrc->text(), QString::number(numped));
    QCOMPARE(w.edtData->text(), QStringLiteral("16/03/2026"));
    QCOMPARE(w.lbnomeFunc->text(),
             carga == u"0" ? QStringLiteral("MARIA BALCAO") : QStringLiteral("JOAO CARGA"));
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbSalvar"), QStringLiteral("sbCancelar")}));
    QVERIFY(w.dbedtCodCli->isEnabled());
    QVERIFY(!w.RadioGroup1Items->button(4)->isEnabled());
    // The status waits for the first line; the mark that lists it, for its
    // Save, so that no list takes a quote left unsaved.
    QTEST(tests::scalar(QStringLiteral(R"(
              select concat_ws('|', tipopedido, faturado, ifnull(Estatistica, '-'), VENDABRUTO, codcli, codfunc,
                               codusur, usuariodig, indice, ifnull(lote, '-'), ifnull(status, '-'))
              from pedido where numped = ?)"),
                        {numped})
              .toString(),
          "esperado");
}

// Two lines of 10,00 with discounts 10 and 0: the header takes gross, net and
// discount at each insertion; Save leaves the net alone, the discount staying
// in the lines.
void TestOrcamento::linhasTotaisESalvar()
{
    const qint64 other = otherQuote();
    const QString otherBefore = otherRows(other);
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("10"));
    w.Memo1->setPlainText(QStringLiteral("ENTREGAR NA D'ÁVILA"));
    insertLine(w, QStringLiteral("PC0010"), QStringLiteral("1"), QStringLiteral("10"));
    QVERIFY(!w.dbedtCodCli->isEnabled());
    QVERIFY(!w.rgBruto->isEnabled());
    insertLine(w, QStringLiteral("BR0006"), QStringLiteral("1"));
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    const qint64 numped = w.QuoteNumber();
    QCOMPARE(header(numped), QStringLiteral("20|19|1|O|10|7|ENTREGAR NA D AVILA"));
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{QStringLiteral("1|PC0010|PINGENTE|UN|1,000|0,000|10,000|10,00|9,000|9,00"),
                          QStringLiteral("2|BR0006|BRINCO|PR|1,000|0,000|10,000|0,00|10,000|10,00")}));
    QCOMPARE(w.lblQtItens->text(), QStringLiteral("2"));
    QCOMPARE(w.lblQtPecas->text(), QStringLiteral("2,00"));
    QCOMPARE(w.lblVlBruto->text(), QStringLiteral("20,00"));
    QCOMPARE(w.lblVlDesc->text(), QStringLiteral("1,00"));
    QCOMPARE(w.lblMiudeza->text(), QStringLiteral("19,00"));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("19,00"));
    QCOMPARE(tests::scalar(QStringLiteral(
                               "select group_concat(concat_ws('|', status, codfunc, vlcomissao, "
                               "indice, ptabela) order by coditem) from pedidoitens where numped = ?"),
                           {numped})
                 .toString(),
             QStringLiteral("O|7|0|285.5|10,O|7|0|285.5|10"));

    save(w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(header(numped), QStringLiteral("19|19|0|O|10|7|ENTREGAR NA D AVILA"));
    QCOMPARE(tests::scalar(QStringLiteral("select dtultvisita from cadcliente where codcli = 10")).toDate(),
             tests::kNow.date());
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadprod where DTULTVENDA = ?"),
                           {tests::kNow.date()})
                 .toInt(),
             2);
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbNovo"), QStringLiteral("sbPesquisar"),
                                        QStringLiteral("sbSair")}));
    QCOMPARE(gridRows(w.DBGrid1), QStringList());
    QCOMPARE(w.lblTotal->text(), QStringLiteral("0,00"));
    QCOMPARE(otherRows(other), otherBefore);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from extratoitens")).toInt(), 0);
}

// Two desks on one quote: while desk A types it, desk B reopens it, types its
// observation and saves. A's Save is written only over the header as A read
// it: refused in words, B's observation kept, nothing of A's Save written,
// and A's own observation still on A's screen to be kept or dropped.
void TestOrcamento::observacaoDeOutraMesaFica()
{
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("10"));
    insertLine(w, QStringLiteral("PC0010"), QStringLiteral("1"));
    const qint64 numped = w.QuoteNumber();
    otherdesk::saves([&] {
        TfrmOrcamentoNQ other;
        QVERIFY(other.reloadQuote(numped));
        other.Memo1->setPlainText(QStringLiteral("ENTREGAR NA SEXTA"));
        save(other);
    });
    const QString before = header(numped);
    QCOMPARE(before.section(u'|', 6), QStringLiteral("ENTREGAR NA SEXTA"));
    w.Memo1->setPlainText(QStringLiteral("ENTREGAR NA SEGUNDA"));
    const QStringList told = otherdesk::toldAfter(w.sbSalvar);
    QVERIFY2(!told.filter(QStringLiteral("O registro foi alterado por outro usuário; nada foi gravado.")).isEmpty(),
             qPrintable(told.join(u" / ")));
    QCOMPARE(header(numped), before);
    QCOMPARE(w.Memo1->toPlainText(), QStringLiteral("ENTREGAR NA SEGUNDA"));
}

void TestOrcamento::excluirTrocaEAlterarLinha()
{
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("1"));
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("2"));
    insertLine(w, QStringLiteral("PC0010"), QStringLiteral("1"), QStringLiteral("10"));
    const qint64 numped = w.QuoteNumber();

    // The exchange turns the current line round; twice restores it.
    w.qryItensPedido->First();
    tests::dialogs().answer(Button::Yes);
    w.LanarcomoTroca1Click();
    QCOMPARE(w.lblTotal->text(), QStringLiteral("-91,00"));
    QCOMPARE(w.lblQtPecas->text(), QStringLiteral("-1,00"));
    QCOMPARE(w.qryItensPedido->FieldByName(QStringLiteral("referencia")).AsString(),
             QStringLiteral("AN0001"));
    tests::dialogs().answer(Button::Yes);
    w.LanarcomoTroca1Click();
    QCOMPARE(w.lblTotal->text(), QStringLiteral("109,00"));

    // A change prices the line again and brings the header's figures with
    // it, as a deletion does: a quote reopened from its search is saved, and
    // its header says what its lines say whether or not its Save follows.
    w.qryItensPedido->First();
    w.DBGrid1DblClick();
    QVERIFY(!w.edtCodProd->isEnabled());
    QVERIFY(w.sbAlterar->isVisibleTo(&w));
    type(w.edtQt, QStringLiteral("3"));
    w.edtQtExit();
    w.sbAlterarClick();
    QCOMPARE(w.lblTotal->text(), QStringLiteral("159,00"));
    QCOMPARE(header(numped).section(u'|', 0, 2), QStringLiteral("159|159|1"));
    QVERIFY(w.edtCodProd->isEnabled());
    QVERIFY(!w.sbAlterar->isVisibleTo(&w));

    // Deleting rewrites the header and keeps its discount; the Delete key
    // still works once the header button is off.
    w.qryItensPedido->First();
    tests::dialogs().answer(Button::Yes);
    w.sbExcluirIten->click();
    QCOMPARE(header(numped).section(u'|', 0, 2), QStringLiteral("9|9|1"));
    QVERIFY(!w.sbExcluirIten->isEnabled());
    tests::dialogs().answer(Button::No);
    QTest::keyClick(w.DBGrid1, Qt::Key_Delete);
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{QStringLiteral("Deseja fazer uma troca com esse item?"),
                          QStringLiteral("Deseja fazer uma troca com esse item?"),
                          QStringLiteral("Deseja excluir esse item?"),
                          QStringLiteral("Deseja excluir esse item?")}));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(), 1);
}

// The refusals of an insertion, in their order; nothing is written.
void TestOrcamento::recusasDaInsercao_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<QString>("caixa");
    QTest::newRow("total zerado") << 1 << "CR0004" << "Valor total zerado";
    QTest::newRow("abaixo do custo")
        << 1 << "CA0011" << "Produto com preço de vendas menor que o preço de custo";
    QTest::newRow("DV nunca abaixo do custo") << 1 << "DV0008" << "";
    QTest::newRow("custo bruto abaixo do preco bruto") << 0 << "BR0006" << "";
}

void TestOrcamento::recusasDaInsercao()
{
    QFETCH(int, modo);
    QFETCH(QString, referencia);
    QFETCH(QString, caixa);
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("1"), modo);
    if (!caixa.isEmpty())
        tests::dialogs().answer(Button::Ok);
    insertLine(w, referencia, QStringLiteral("1"));
    QCOMPARE(tests::dialogs().takeTexts(), caixa.isEmpty() ? QStringList() : QStringList{caixa});
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(),
             caixa.isEmpty() ? 1 : 0);
    if (!caixa.isEmpty())
        QCOMPARE(w.edtCodProd->text(), referencia);
}

void TestOrcamento::estoqueInsuficientePergunta()
{
    setParameter("VerEstoque", QStringLiteral("S"));
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("1"));
    tests::dialogs().answer(Button::No);
    insertLine(w, QStringLiteral("PC0010"), QStringLiteral("2"));
    QVERIFY(!w.sbInserir->isEnabled());
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(), 0);
    tests::dialogs().answer(Button::Yes);
    insertLine(w, QStringLiteral("PC0010"), QStringLiteral("2"));
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].text, QStringLiteral("Não há estoque suficiente. Deseja continuar?"));
    QCOMPARE(boxes[0].buttons, Button::Yes | Button::No);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(), 1);
    // A quote never moves stock; a change asks nothing.
    QCOMPARE(tests::scalar(QStringLiteral("select qtestoque from cadprod where codprod = 10")).toInt(), 1);
    w.DBGrid1DblClick();
    type(w.edtQt, QStringLiteral("5"));
    w.edtQtExit();
    w.sbAlterarClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
}

void TestOrcamento::brutoZeraOValorDoOuro()
{
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("1"), 0);
    insertLine(w, QStringLiteral("BR0006"), QStringLiteral("1"));
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', indice, VENDABRUTO) from pedido"))
                 .toString(),
             QStringLiteral("0|S"));
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', indice, indouro) from pedidoitens"))
                 .toString(),
             QStringLiteral("0|0"));
    QCOMPARE(gridRows(w.DBGrid1).value(0).section(u'|', 2, 2), QStringLiteral("BRUTO - BRINCO"));
}

void TestOrcamento::cancelarApagaSoEsteOrcamento()
{
    const qint64 other = otherQuote();
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("1"));
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("1"));
    tests::dialogs().answer(Button::No);
    w.sbCancelarClick();
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedido")).toInt(), 2);
    tests::dialogs().answer(Button::Yes);
    w.sbCancelarClick();
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].text, QStringLiteral("Deseja cancelar esse pedido?"));
    QCOMPARE(boxes[1].title, QStringLiteral("Pergunta"));
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(numped) from pedido")).toLongLong(), other);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(), 1);
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbNovo"), QStringLiteral("sbPesquisar"),
                                        QStringLiteral("sbSair")}));
    QVERIFY(!w.dbedtCodCli->isEnabled());
    QCOMPARE(w.edtUnit->text(), QStringLiteral("0,00"));
}

// The exit gives the user's employee to this quote where it has none, and
// to no other quote.
void TestOrcamento::sairCorrigeSoEsteOrcamento()
{
    const qint64 other = otherQuote();
    tests::exec(QStringLiteral("update cadusuario set CodFunc = 0 where codusur = 1"));
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("1"));
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("1"));
    save(w);
    tests::exec(QStringLiteral("update cadusuario set CodFunc = 7 where codusur = 1"));
    {
        // Its commit refused once: the repair runs again, unseen.
        const tests::RefusedCommits refused(1);
        w.sbSairClick();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(QStringLiteral(R"(
                 select concat_ws('|', p.codfunc, i.codfunc)
                 from pedido p join pedidoitens i on i.numped = p.numped where p.numped = ?)"),
                           {w.QuoteNumber()})
                 .toString(),
             QStringLiteral("7|7"));
    QCOMPARE(otherRows(other), QStringLiteral("0|99|1|0|99"));
}

void TestOrcamento::clienteBloqueadoInativoEDisponivel()
{
    title(11, 2, 650, -10);
    tests::exec(QStringLiteral("update cadcliente set limcred = 500 where codcli = 11"));
    TfrmOrcamentoNQ w;
    newQuote(w);
    for (const auto &[code, box] : {std::pair{"12", "Cliente bloquado para venda"},
                                    std::pair{"13", "Cliente Inativo para venda"}}) {
        tests::dialogs().answer(Button::Ok);
        type(w.dbedtCodCli, QString::fromLatin1(code));
        w.LookUpCustomer();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{QString::fromUtf8(box)});
        QCOMPARE(w.dbedtCodCli->text(), QString::fromLatin1(code));
    }
    type(w.dbedtCodCli, QStringLiteral("11"));
    w.LookUpCustomer();
    QCOMPARE(w.DBText7->text(), QStringLiteral("-150,00"));
    QCOMPARE(w.DBText1->text(), QStringLiteral("500,00"));
    QCOMPARE(w.dbtNomeCliente->text(), QStringLiteral("ANA LIMA"));
    QCOMPARE(w.QuoteCustomerCode(), 11);
}

// A code without a customer opens the customer search; its pick is looked up.
void TestOrcamento::clienteNaoEncontradoAbreAPesquisa()
{
    TfrmOrcamentoNQ w;
    w.sbNovo->click();
    pickInCustomerSearch(QStringLiteral("LIMA"));
    type(w.dbedtCodCli, QStringLiteral("999"));
    w.LookUpCustomer();
    QCOMPARE(w.dbedtCodCli->text(), QStringLiteral("11"));
    QCOMPARE(w.QuoteCustomerCode(), 11);
    QCOMPARE(w.dbtNomeCliente->text(), QStringLiteral("ANA LIMA"));
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("1"));
    QCOMPARE(header(w.QuoteNumber()).section(u'|', 4, 4), QStringLiteral("11"));
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
}

void TestOrcamento::clienteEscolhidoNaPesquisaEmAtraso_data()
{
    QTest::addColumn<int>("moeda");
    QTest::addColumn<QString>("vendeAtraso");
    QTest::addColumn<QStringList>("caixas");
    const QStringList late{QStringLiteral("Este cliente está em atraso.")};
    QTest::newRow("dinheiro vencido, N") << 1 << "N" << late;
    QTest::newRow("cartao vencido, N") << 4 << "N" << late;
    // The screen's own check has said it: once, not again.
    QTest::newRow("cheque vencido, N") << 2 << "N" << late;
    QTest::newRow("dinheiro vencido, S") << 1 << "S" << QStringList();
}

// A customer picked in the search is checked for titles past due of any
// species, cash and card among them, as well as by the screen's own check.
void TestOrcamento::clienteEscolhidoNaPesquisaEmAtraso()
{
    QFETCH(int, moeda);
    QFETCH(QString, vendeAtraso);
    QFETCH(QStringList, caixas);
    setParameter("VendeCliAtraso", vendeAtraso);
    title(11, moeda, 100, 1);
    TfrmOrcamentoNQ w;
    w.sbNovo->click();
    pickInCustomerSearch(QStringLiteral("LIMA"));
    for (int i = 0; i < caixas.size(); ++i)
        tests::dialogs().answer(Button::Ok);
    type(w.dbedtCodCli, QStringLiteral("999"));
    w.LookUpCustomer();
    QCOMPARE(w.QuoteCustomerCode(), 11);
    QCOMPARE(tests::dialogs().takeTexts(), caixas);
}

// A customer code typed over the one looked up, without Enter (the look-up
// runs on Enter): the line is weighed for the customer now typed, whose
// arrears are told once and keep the line and the save out, and
// "DISPONÍVEL:" is that customer's limit less his open titles.
void TestOrcamento::clienteDigitadoPorCimaSemEnter()
{
    setParameter("VendeCliAtraso", "N");
    title(11, 2, 100, 2);
    TfrmOrcamentoNQ w;
    w.show();
    newQuote(w, QStringLiteral("10"));
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    type(w.dbedtCodCli, QStringLiteral("11"));
    typeLine(w, QStringLiteral("AN0001"), QStringLiteral("1"));
    tests::dialogs().answer(Button::Ok);
    w.sbInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Este cliente está em atraso.")});
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(), 0);
    QVERIFY(!w.sbSalvar->isEnabled());
    QCOMPARE(w.DBText7->text(), QStringLiteral("900,00"));
}

// Titles past due: the lookup's warning under VendeCliAtraso 'N', the
// five-day refusal of an insertion unless released or allowed. Settled
// titles, cash and card never count, nor customer 1 for the five days.
void TestOrcamento::titulosEmAtraso_data()
{
    QTest::addColumn<int>("cliente");
    QTest::addColumn<int>("moeda");
    QTest::addColumn<int>("dias");
    QTest::addColumn<bool>("quitado");
    QTest::addColumn<QString>("vendeAtraso");
    QTest::addColumn<bool>("liberado");
    QTest::addColumn<QStringList>("caixas");
    QTest::addColumn<bool>("gravou");

    const QString late = QStringLiteral("Este cliente está em atraso.");
    const QString titles = QStringLiteral("Existem títulos em atraso deste cliente.");
    QTest::newRow("cheque 6 dias, N") << 10 << 2 << 6 << false << "N" << false << QStringList{late}
                                      << false;
    QTest::newRow("cheque 6 dias quitado, N") << 10 << 2 << 6 << true << "N" << false
                                              << QStringList() << true;
    QTest::newRow("3 dias, X") << 10 << 3 << 3 << false << "X" << false << QStringList() << true;
    QTest::newRow("6 dias, X") << 10 << 3 << 6 << false << "X" << false << QStringList{titles}
                               << false;
    QTest::newRow("6 dias, X, liberado") << 10 << 3 << 6 << false << "X" << true << QStringList()
                                         << true;
    QTest::newRow("6 dias, S") << 10 << 2 << 6 << false << "S" << false << QStringList() << true;
    QTest::newRow("dinheiro nunca conta") << 10 << 1 << 30 << false << "N" << false << QStringList()
                                          << true;
    QTest::newRow("cartao nunca conta") << 10 << 4 << 30 << false << "X" << false << QStringList()
                                        << true;
    QTest::newRow("cliente 1 sem recusa de 5 dias") << 1 << 2 << 30 << false << "X" << false
                                                    << QStringList() << true;
}

void TestOrcamento::titulosEmAtraso()
{
    QFETCH(int, cliente);
    QFETCH(int, moeda);
    QFETCH(int, dias);
    QFETCH(bool, quitado);
    QFETCH(QString, vendeAtraso);
    QFETCH(bool, liberado);
    QFETCH(QStringList, caixas);
    QFETCH(bool, gravou);
    setParameter("VendeCliAtraso", vendeAtraso);
    title(cliente, moeda, 100, dias, quitado);
    TfrmOrcamentoNQ w;
    w.sbNovo->click();
    if (liberado)
        tests::exec(QStringLiteral("insert into liberacoes (codcli, Pedido) values (?, ?)"),
                    {cliente, w.QuoteNumber()});
    for (int i = 0; i < caixas.size(); ++i)
        tests::dialogs().answer(Button::Ok);
    type(w.dbedtCodCli, QString::number(cliente));
    w.LookUpCustomer();
    if (caixas.value(0) == u"Este cliente está em atraso.") {
        QVERIFY(!w.sbInserir->isEnabled());
        QVERIFY(!w.sbSalvar->isEnabled());
        QCOMPARE(tests::dialogs().takeTexts(), caixas);
        return;
    }
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("1"));
    QCOMPARE(tests::dialogs().takeTexts(), caixas);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(), gravou ? 1 : 0);
}

// The limit is the customer's for the whole quote: open titles, the lines
// already in it and the new one. Kept apart from a check of the new line
// alone, which a quote split into lines could pass one line at a time and
// then be billed over the limit.
void TestOrcamento::limiteDeCreditoDoOrcamentoInteiro_data()
{
    QTest::addColumn<double>("limite");
    QTest::addColumn<QString>("usaLimite");
    QTest::addColumn<bool>("liberado");
    QTest::addColumn<bool>("segundaGravada");
    QTest::newRow("passa o limite") << 1000.0 << "S" << false << false;
    QTest::newRow("liberado") << 1000.0 << "S" << true << true;
    QTest::newRow("limite nao usado") << 1000.0 << "N" << false << true;
    QTest::newRow("sem limite") << 0.0 << "S" << false << true;
    QTest::newRow("cabe no limite") << 1200.0 << "S" << false << true;
}

void TestOrcamento::limiteDeCreditoDoOrcamentoInteiro()
{
    QFETCH(double, limite);
    QFETCH(QString, usaLimite);
    QFETCH(bool, liberado);
    QFETCH(bool, segundaGravada);
    setParameter("UsaLimCred", usaLimite);
    tests::exec(QStringLiteral("update cadcliente set limcred = ? where codcli = 11"), {limite});
    title(11, 2, 500, -30);
    title(11, 2, 900, -30, true); // settled: no debt
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("11"));
    if (liberado)
        tests::exec(QStringLiteral("insert into liberacoes (codcli, Pedido) values (11, ?)"),
                    {w.QuoteNumber()});
    // 500 open + 300: within 1000; the next 300 passes it, though the line alone would not.
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("6"));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(), 1);
    if (!segundaGravada)
        tests::dialogs().answer(Button::Ok);
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("6"));
    QCOMPARE(tests::dialogs().takeTexts(),
             segundaGravada ? QStringList()
                            : QStringList{QStringLiteral(
                                  "Cliente sem limite de crédito suficiente para esta operação")});
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(),
             segundaGravada ? 2 : 1);
}

void TestOrcamento::pesquisarReabreOOrcamento()
{
    const qint64 other = otherQuote();
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("11"), 2);
    insertLine(w, QStringLiteral("CR0004"), QStringLiteral("2"), QStringLiteral("50"));
    save(w);
    const qint64 numped = w.QuoteNumber();

    tests::dialogs().onModal(QStringLiteral("TfrmProcPedOrcamento"), [numped](QDialog *d) {
        auto *search = static_cast<TfrmProcPedOrcamento *>(d);
        search->query()->Locate(QStringLiteral("numped"), numped);
        search->pick();
        return -1;
    });
    w.sbPesquisarClick();
    QCOMPARE(w.QuoteNumber(), numped);
    QVERIFY(w.QuoteReopened());
    QCOMPARE(w.edtOrc->text(), QString::number(numped));
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbSalvar"), QStringLiteral("sbPesquisar")}));
    QVERIFY(!w.rgBruto->isEnabled());
    QVERIFY(!w.dbedtCodFun->isEnabled());
    QVERIFY(w.edtCodProd->isEnabled() && w.edtQt->isEnabled() && w.edtDesc->isEnabled());
    QVERIFY(!w.edtUnit->isEnabled());
    QVERIFY(w.QuoteWholesale());
    QCOMPARE(w.dbtNomeCliente->text(), QStringLiteral("ANA LIMA"));
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    QVERIFY(w.Timer1->isActive());
    w.Timer1Timer();
    QCOMPARE(w.RadioGroup1Items->checkedId(), 5);
    QCOMPARE(w.edtDesc->text(), QStringLiteral("50"));
    // Saved again and left: the other workstation's quote is as it was.
    save(w);
    w.sbSairClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(otherRows(other), QStringLiteral("0|99|1|0|99"));
}

// The header's fields through the screen's states: the salesperson starts at
// "0"; the number field is typed into while a new quote is open (it changes
// no quote) and closed in Idle; the payment options are open in a window just
// created, closed after a Save, and a quote opened for change leaves them as
// they stood in Idle.
void TestOrcamento::cabecalhoNosEstados()
{
    const auto reopened = [](TfrmOrcamentoNQ &w, qint64 numped) {
        QVERIFY(w.reloadQuote(numped));
        QVERIFY(!w.RadioGroup1->isEnabled());
        save(w);
    };
    qint64 numped = 0;
    {
        TfrmOrcamentoNQ w;
        QCOMPARE(w.dbedtCodFun->text(), QStringLiteral("0"));
        QVERIFY(w.RadioGroup1->isEnabled());
        QVERIFY(!w.edtOrc->isEnabled());
        w.sbNovo->click();
        QVERIFY(w.edtOrc->isEnabled() && !w.edtOrc->isReadOnly());
        QVERIFY(w.RadioGroup1->isEnabled());
        tests::dialogs().answer(platform::Button::Yes);
        w.sbCancelar->click();
        QVERIFY(!w.edtOrc->isEnabled());
        QVERIFY(!w.RadioGroup1->isEnabled());
        numped = savedQuote(w);
        QVERIFY(!w.RadioGroup1->isEnabled());
        reopened(w, numped);
    }
    // Opened for change in a window just created: open, as they stood.
    TfrmOrcamentoNQ w;
    QVERIFY(w.reloadQuote(numped));
    QVERIFY(w.RadioGroup1->isEnabled());
}

void TestOrcamento::pesquisarSemDireito()
{
    CurrentAlteraJuros = QStringLiteral("N");
    TfrmOrcamentoNQ w;
    tests::dialogs().answer(Button::Ok);
    w.sbPesquisarClick();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Seu usuário não tem direito de alteração")});
    // New quotes are still taken.
    newQuote(w, QStringLiteral("1"));
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("1"));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(), 1);
}

// A billed quote whose pending title has no species yet takes the new total
// into that title; one split meanwhile is refused.
void TestOrcamento::salvarOrcamentoFaturadoAcertaOTitulo()
{
    TfrmOrcamentoNQ w;
    const qint64 numped = billedQuote(w);
    pendingTitle(numped);
    QVERIFY(reopenWithNewLine(w, numped));
    save(w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(QStringLiteral("select vlliq from contasreceber where numped = ?"), {numped})
                 .toDouble(),
             60.0);

    // Split at the cash desk while on screen: said so at the next press,
    // nothing more is written, and the screen lets the clerk go.
    w.show();
    QVERIFY(w.reloadQuote(numped));
    tests::exec(QStringLiteral("update contasreceber set moeda = 2 where numped = ?"), {numped});
    tests::dialogs().answer(Button::Ok);
    QTest::mouseClick(w.sbSalvar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("O pedido %1 foi faturado em outra estação e não pode mais ser alterado; "
                                        "nada foi gravado.")
                             .arg(numped)});
    QCOMPARE(tests::scalar(QStringLiteral("select vlliq from contasreceber where numped = ?"), {numped})
                 .toDouble(),
             60.0);
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbNovo"), QStringLiteral("sbPesquisar"),
                                        QStringLiteral("sbSair")}));

    // Deleted elsewhere while on screen: F3 is spent on saying so, before
    // its Save or search, the window is left with no quote in hand, and the
    // close box closes.
    tests::exec(QStringLiteral("update contasreceber set moeda = null where numped = ?"), {numped});
    QVERIFY(w.reloadQuote(numped));
    tests::exec(QStringLiteral("delete from pedido where numped = ?"), {numped});
    tests::dialogs().answer(Button::Ok);
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("O pedido %1 foi excluído em outra estação; nada foi gravado.").arg(numped)});
    QVERIFY(w.isVisible());
    QVERIFY(w.sbSair->isEnabled());
    closeByWindowManager(&w);
    QVERIFY(!w.isVisible());
}

// A line changed by another workstation meanwhile is not overwritten: the
// exchange is refused with a message and nothing of it is written.
void TestOrcamento::outraEstacaoAlterouOOrcamento()
{
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("11"));
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("1"));
    const qint64 numped = w.QuoteNumber();
    tests::exec(QStringLiteral("update pedidoitens set qt = 4, vlliq = 200 where numped = ?"), {numped});
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().setLenient(true);
    // As the menu runs it: through the guard that shows the error box.
    platform::guarded([&w] { w.LanarcomoTroca1Click(); });
    tests::dialogs().setLenient(false);
    const QStringList boxes = tests::dialogs().takeTexts();
    QCOMPARE(boxes.size(), 2);
    QVERIFY2(boxes[1].contains(QStringLiteral("alterado por outro usuário")), qPrintable(boxes[1]));
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', qt, vlliq) from pedidoitens")).toString(),
             QStringLiteral("4|200"));
    // The list shows the line as stored, and the quote goes on.
    QCOMPARE(w.qryItensPedido->FieldByName(QStringLiteral("vlliq")).AsMoney(), platform::Money(200));
    QVERIFY(w.sbSalvar->isEnabled());
}

// The line deleted is the line the list showed: another workstation raised
// its quantity meanwhile, so the line and the quote stay as they are, the
// clerk is told which figure changed and the list shows it as it now is;
// asked again over that, it goes.
void TestOrcamento::excluirLinhaMudadaEmOutraEstacao()
{
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("1"));
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("2"));
    insertLine(w, QStringLiteral("PC0010"), QStringLiteral("1"));
    const qint64 numped = w.QuoteNumber();
    const QString before = header(numped);
    const auto lines = [] {
        return tests::scalar(QStringLiteral("select group_concat(concat_ws(':', codprod, qt) order by coditem "
                                            "separator ' ') from pedidoitens"))
            .toString();
    };
    tests::SecondDesk desk;
    desk.act([&] {
        tests::exec(QStringLiteral("update pedidoitens set qt = 5 where numped = ? and codprod = 1"), {numped});
    });
    QVERIFY(w.qryItensPedido->Locate(QStringLiteral("codprod"), 1));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    QTest::keyClick(w.DBGrid1, Qt::Key_Delete);
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{QStringLiteral("Deseja excluir esse item?"),
                          QStringLiteral("A quantidade do item mudou em outra estação (2,00 na tela, 5,00 agora); "
                                         "nada foi gravado.")}));
    QCOMPARE(lines(), QStringLiteral("1:5 10:1"));
    QCOMPARE(header(numped), before);
    QVERIFY(w.qryItensPedido->Locate(QStringLiteral("codprod"), 1));
    QCOMPARE(w.qryItensPedido->FieldByName(QStringLiteral("qt")).AsFloat(), 5.0);

    tests::dialogs().answer(Button::Yes);
    QTest::keyClick(w.DBGrid1, Qt::Key_Delete);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Deseja excluir esse item?")});
    QCOMPARE(lines(), QStringLiteral("10:1"));
}

void TestOrcamento::teclas()
{
    TfrmOrcamentoNQ w;
    w.show();
    QTest::keyClick(&w, Qt::Key_F1);
    QVERIFY(w.QuoteNumber() > 0);
    // F1 and Esc do nothing while a quote is typed.
    const qint64 first = w.QuoteNumber();
    QTest::keyClick(&w, Qt::Key_F1);
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(w.QuoteNumber(), first);
    QVERIFY(w.isVisible());
    // F3 saves, then opens the search on the idle window.
    type(w.dbedtCodCli, QStringLiteral("1"));
    w.LookUpCustomer();
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("1"));
    expectPreview();
    tests::dialogs().onModal(QStringLiteral("TfrmProcPedOrcamento"), [](QDialog *d) {
        static_cast<QuoteSearch *>(d)->leave();
        return -1;
    });
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(tests::dialogs().take().size(), 2);
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbNovo"), QStringLiteral("sbPesquisar"),
                                        QStringLiteral("sbSair")}));
    // F5 is no key of this screen, whatever "Salvar [F5]" says: a quote
    // being typed stays open.
    QTest::keyClick(&w, Qt::Key_F1);
    type(w.dbedtCodCli, QStringLiteral("1"));
    w.LookUpCustomer();
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("1"));
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbSalvar"), QStringLiteral("sbCancelar")}));
    // F6 cancels a new quote only.
    tests::dialogs().answer(Button::Yes);
    QTest::keyClick(&w, Qt::Key_F6);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedido")).toInt(), 1);
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

void TestOrcamento::recusadoUmaVezFeitoUmaVez_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelar") << true;
    QTest::newRow("salvar orçamento faturado") << false;
}

// The command's commit refused once by the server (another workstation's
// transaction took its place): it is run again unseen and done once.
void TestOrcamento::recusadoUmaVezFeitoUmaVez()
{
    QFETCH(bool, cancel);
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("11"));
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("1"));
    const qint64 numped = w.QuoteNumber();
    if (cancel) {
        tests::dialogs().answer(Button::Yes);
        {
            const tests::RefusedCommits refused(1);
            w.sbCancelarClick();
            QCOMPARE(refused.refused(), 1);
        }
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Deseja cancelar esse pedido?")});
        QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedido where numped = ?"), {numped}).toInt(), 0);
        QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(), 0);
        QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbNovo"), QStringLiteral("sbPesquisar"),
                                            QStringLiteral("sbSair")}));
        return;
    }
    save(w);
    tests::exec(QStringLiteral("update pedido set dtfatura = '2026-03-16' where numped = ?"), {numped});
    tests::exec(QStringLiteral("insert into contasreceber (codcli, numped, parcela, vlliq, moeda) "
                               "values (11, ?, '0', 50, null)"),
                {numped});
    QVERIFY(w.reloadQuote(numped));
    insertLine(w, QStringLiteral("PC0010"), QStringLiteral("1"));
    {
        const tests::RefusedCommits refused(1);
        save(w);
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(QStringLiteral("select vlliq from contasreceber where numped = ?"), {numped})
                 .toDouble(),
             60.0);
    QCOMPARE(header(numped), QStringLiteral("60|60|0|O|11|7|"));
    QCOMPARE(onButtons(w), (QStringList{QStringLiteral("sbNovo"), QStringLiteral("sbPesquisar"),
                                        QStringLiteral("sbSair")}));
}

void TestOrcamento::novoPerdidoNaConfirmacaoNaoDeixaCabecalhoVazio_data()
{
    QTest::addColumn<tests::HeaderGains>("gains");
    QTest::newRow("cabeçalho vazio: removido") << tests::HeaderGains::Nothing;
    QTest::newRow("cabeçalho que ganhou um cliente: fica") << tests::HeaderGains::Customer;
    QTest::newRow("cabeçalho que ganhou uma linha: fica") << tests::HeaderGains::Line;
}

// The new quote's commit kept by the server, its answer lost with the server
// out of reach: the clerk is told it may have been saved, the screen holds no
// quote, and the header is in the table, empty. Once the server is back the
// next "Novo" takes that header away (only while it still has no customer
// and no line) and opens a new quote as any.
void TestOrcamento::novoPerdidoNaConfirmacaoNaoDeixaCabecalhoVazio()
{
    QFETCH(tests::HeaderGains, gains);
    tests::lostNewHeaderIsDropped<TfrmOrcamentoNQ>(
        gains, [](TfrmOrcamentoNQ &w) -> qint64 { return w.QuoteNumber(); }, [](TfrmOrcamentoNQ &w) { return onButtons(w); },
        (QStringList{QStringLiteral("sbNovo"), QStringLiteral("sbPesquisar"), QStringLiteral("sbSair")}));
}

// "Novo", then the window closed with nothing typed: the next "Novo" takes
// the empty header away.
void TestOrcamento::novoDeixadoAoFecharNaoFicaVazio()
{
    tests::closedNewHeaderIsDropped<TfrmOrcamentoNQ>([](TfrmOrcamentoNQ &w) -> qint64 { return w.QuoteNumber(); });
}

// A quote reopened for change and the search opened by a click on its
// button: the quote is saved first, as F3 does, before the pick puts
// another in its place; the billed quote's pending title takes the new total.
void TestOrcamento::pesquisaPeloMouseGravaAntes()
{
    const qint64 other = otherQuote();
    TfrmOrcamentoNQ w;
    w.show();
    const qint64 numped = billedQuote(w);
    pendingTitle(numped);
    QVERIFY(reopenWithNewLine(w, numped));

    tests::dialogs().take(); // the printouts of the saves above
    expectPreview();
    tests::dialogs().onModal(QStringLiteral("TfrmProcPedOrcamento"), [other](QDialog *d) {
        auto *search = static_cast<TfrmProcPedOrcamento *>(d);
        search->query()->Locate(QStringLiteral("numped"), other);
        search->pick();
        return -1;
    });
    QTest::mouseClick(w.sbPesquisar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().take().size(), 2); // the printout, then the search
    QCOMPARE(w.QuoteNumber(), other);
    QCOMPARE(tests::scalar(QStringLiteral("select vlliq from contasreceber where numped = ?"), {numped})
                 .toDouble(),
             60.0);
    QCOMPARE(header(numped), QStringLiteral("60|60|0|O|11|7|"));
}

// A reopened quote of a customer in arrears under VendeCliAtraso 'N' has its
// Save switched off: F3 opens the search without saving it (no visit
// stamped, nothing printed).
void TestOrcamento::pesquisaComSalvarDesligadoNaoSalva()
{
    TfrmOrcamentoNQ w;
    w.show();
    const qint64 numped = savedQuote(w);
    tests::dialogs().take();
    setParameter("VendeCliAtraso", QStringLiteral("N"));
    title(11, 2, 100, 3);
    tests::exec(QStringLiteral("update cadcliente set dtultvisita = null where codcli = 11"));
    tests::dialogs().answer(Button::Ok);
    QVERIFY(w.reloadQuote(numped));
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Este cliente está em atraso.")});
    QVERIFY(!w.sbSalvar->isEnabled());
    tests::dialogs().onModal(QStringLiteral("TfrmProcPedOrcamento"), [](QDialog *d) {
        static_cast<QuoteSearch *>(d)->leave();
        return -1;
    });
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(tests::dialogs().take().size(), 1); // the search alone
    QVERIFY(tests::scalar(QStringLiteral("select dtultvisita from cadcliente where codcli = 11")).isNull());
}

void TestOrcamento::numerosDaLinhaRecusados_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("quantidade negativa") << "edtQt" << "-5"
        << "'-5' não é um valor válido: o valor não pode ser negativo.";
    QTest::newRow("quantidade com casas demais") << "edtQt" << "1,2345"
        << "'1,2345' não é um valor válido: informe o valor com até três casas decimais.";
    QTest::newRow("desconto negativo") << "edtDesc" << "-5"
        << "'-5' não é um valor válido: o valor não pode ser negativo.";
}

// A figure of the line no shop can mean is refused with its reason as the
// line is inserted, the field keeping the text to be mended; nothing is
// written.
void TestOrcamento::numerosDaLinhaRecusados()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    TfrmOrcamentoNQ w;
    newQuote(w, QStringLiteral("11"));
    typeLine(w, QStringLiteral("AN0001"), QStringLiteral("1"));
    auto *edit = w.findChild<QLineEdit *>(field);
    QVERIFY(edit);
    paste(edit, text);
    tests::dialogs().answer(Button::Ok);
    w.sbInserirClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{refusal});
    QCOMPARE(edit->text(), text);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt(), 0);
}

// A billed quote whose billing netted an exchange against it (a settled
// title of the order beside its pending one): saved with a new line, the
// pending title takes the new total less what was netted, not the whole
// total, which would charge the netted part twice.
void TestOrcamento::faturadoComAbatimentoTituloSegueOLiquido()
{
    TfrmOrcamentoNQ w;
    const qint64 numped = billedQuote(w);
    tests::exec(QStringLiteral("insert into contasreceber (codcli, numped, parcela, vlliq, moeda, acertado) "
                               "values (11, ?, '0', 30, null, 'N'), (11, ?, '1', 20, 1, 'S')"),
                {numped, numped});
    QVERIFY(reopenWithNewLine(w, numped));
    save(w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(concat_ws('=', parcela, vlliq + 0) "
                                          "order by parcela) from contasreceber where numped = ?"),
                           {numped})
                 .toString(),
             QStringLiteral("0=40,1=20"));
}

TARVELO_TEST_MAIN(TestOrcamento)
#include "tst_orcamento.moc"
