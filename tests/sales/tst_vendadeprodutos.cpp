/*
 * Drives the product sales window the way a seller would and compares what it leaves behind:
 * database rows, message boxes, enabled fields and stock. Answers to boxes and handlers for modal
 * dialogs are queued first, then the click that raises them is made, then the recorded texts are
 * taken and compared. A usual sale goes novo(), customer(), product(), typeLine(), "Inserir" and
 * save(), in that order, because each step works on what the one before filled in. All tests share
 * one database and the login globals, which init() puts back to known values, so the expected
 * figures can be worked out from the rows seeded there.
 */
#include "tests/support/stockfigures.h"
#include "tests/support/widgets.h"
#include "tests/support/seed.h"
#include "tests/support/refusedcommits.h"
#include "tests/support/centsweep.h"

#include "app/logincontext.h"
#include "app/handoffs.h"
#include "app/statuspanels.h"
#include "app/tfrmpincipal.h"
#include "app/unsavedorders.h"
#include "platform/connection.h"
#include "platform/dateedit.h"
#include "core/stock/stockwriter.h"
#include "sales/entry/tfrmvendadeprodutos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSqlQuery>

#include <functional>

using platform::Button;

namespace {

// The buttons whose enabled state shows which phase the window is in. Expected lists are written
// in this same order, so a new button goes in at the place where its name should appear. A button
// missing here can change state without any test noticing it through onButtons().
const QStringList kButtons{QStringLiteral("btnNovo"), QStringLiteral("btnSalvar"),
                           QStringLiteral("btnCancelar"), QStringLiteral("btnLocalizar"),
                           QStringLiteral("btnSair"), QStringLiteral("btnInserir")};

QStringList onButtons(TfrmVendaDeProdutos &w)
{
    return enabledButtons(&w, kButtons);
}

// Builds the expected lists. The literals hold accented Portuguese, so they are read as UTF-8; as
// Latin-1, "Você" would come out with two characters in place of its "ê" and no comparison with a
// box would match.
QStringList list(std::initializer_list<const char *> items)
{
    QStringList result;
    for (const char *i : items)
        result << QString::fromUtf8(i);
    return result;
}

// Changes one parameter over the values init() has set. The tests call it before they build the
// window, so the new value is in place whenever the window reads it. The update has no where
// clause and reaches every row of the table.
void setParameter(const char *column, const QVariant &value)
{
    // Column names cannot be bound; these come from the tests themselves.
    tests::exec(QStringLiteral("update cadparametos set %1 = ?").arg(QLatin1String(column)), {value});
}

// Gives the first value of a query as text. A null becomes an empty string, so a test can expect
// "nothing there" by comparing with QString(), as salvarConformeOTipoDeVenda() does for an order
// that was not billed.
QString row(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toString();
}

// The texts of the boxes, the prompts of the input boxes and the classes of
// the windows shown since the last look, in order.
QStringList shown()
{
    QStringList texts;
    for (const tests::RecordedDialog &d : tests::dialogs().take())
        texts << d.text;
    return texts;
}

// The table name is joined into the statement because SQL placeholders stand for values, not for
// names; the callers pass literals.
int count(const char *table)
{
    return tests::scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt();
}

// The figures compared through this are whole numbers, which a double holds exactly, so comparing
// with 8.0 or 10.0 needs no tolerance.
double stockOf(int codprod)
{
    return tests::scalar(QStringLiteral("select qtestoque from cadprod where codprod = ?"), {codprod})
        .toDouble();
}

// The movement rows in the order they were written, one string each. concat_ws leaves a null out
// together with its separator, so a column that was not filled makes the string shorter and the
// comparison fails instead of showing a gap.
QStringList movements()
{
    QStringList rows;
    QSqlQuery q(tests::TestDatabase::connection().database_());
    q.exec(QStringLiteral("select concat_ws('|', codprod, qt, tipo, numped, codcli, codusur, usuario, "
                          "dtmov, hora) from extratoitens order by codextrato"));
    while (q.next())
        rows << q.value(0).toString();
    return rows;
}

// The order's totals as one string: gross, net, discount, cost, commission, commission percentage.
// Each column goes through ifnull because concat_ws drops nulls, which would shift the later
// figures to the left. A new order without lines reads "-|-|-|-|0|0", while an order whose lines
// were all deleted reads "0|0|0|0|0|0", so the two states can be told apart.
QString header(qint64 numped)
{
    return row(QStringLiteral("select concat_ws('|', ifnull(vltotal, '-'), ifnull(vlliquido, '-'), "
                              "ifnull(vldesconto, '-'), ifnull(vlcusto, '-'), ifnull(vlcomissao, '-'), "
                              "ifnull(PercComiss, '-')) from pedido where numped = ?"),
               {numped});
}

// The order's lines in the order they were inserted, one string each. Only codfunc is guarded
// against null, since a sale without a salesperson stores null there and is expected to show "-".
// The tail of a line therefore reads commission, salesperson, date, as in "0.5|-|2026-03-16".
QStringList lines(qint64 numped)
{
    QStringList rows;
    QSqlQuery q(tests::TestDatabase::connection().database_());
    q.prepare(QStringLiteral(
        "select concat_ws('|', codprod, codcli, qt, punit, vldesc, vlliq, ptabela, pcusto, vllucro, "
        "perlucro, vllucroreal, perlucroreal, vlcomissao, ifnull(codfunc, '-'), dtpedido) "
        "from pedidoitens where numped = ? order by coditem"));
    q.addBindValue(numped);
    q.exec();
    while (q.next())
        rows << q.value(0).toString();
    return rows;
}

// New, answering the commission question; a salesperson's code goes into
// the input box that follows a Yes.
void novo(TfrmVendaDeProdutos &w, const QString &salesperson = {})
{
    // Null and empty mean different things here. A null string answers No to the commission
    // question; an empty one answers Yes and then leaves the salesperson's input box blank, which
    // is how the "comissao_sem_vendedor" row reaches its refusal.
    if (salesperson.isNull()) {
        tests::dialogs().answer(Button::No);
    } else {
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answerInput(salesperson);
    }
    // click() does nothing on a disabled button, so this also relies on the window being in a
    // phase that allows a new order. The take() that follows throws away the question just
    // answered, so the caller's next look starts with an empty record.
    w.btnNovo->click();
    tests::dialogs().take();
}

// The exit handler is called by hand, because typing into the field from a test moves no focus. It
// is what looks the customer up and fills the name, limit and balance labels, so setting the text
// alone would leave the old customer's figures on screen.
void customer(TfrmVendaDeProdutos &w, const QString &code)
{
    type(w.edtCodCliente, code);
    w.edtCodCliExit();
}

// A product by the chosen search, as the seller types it.
void product(TfrmVendaDeProdutos &w, const QString &code, int mode = 0)
{
    // The search mode is chosen before the code is typed, since the exit handler looks the code up
    // by the mode in force. Mode 0 is the internal code, 1 a part of the EAN 13 and 2 the
    // reference: the chain is "2" in mode 0 and "CO0002" in mode 2.
    w.RadioGroup1Items->button(mode)->click();
    type(w.edtCodProd, code);
    w.edtCodProdExit();
}

// The line's fields after the product: quantity, then price and discount
// when given, each field left as the seller leaves it.
void typeLine(TfrmVendaDeProdutos &w, const QString &quantity, const QString &price = {},
              const QString &discount = QStringLiteral("0"), const QString &gramIndex = {})
{
    // The product must have been found already, because an empty price or gram index means "keep
    // what the lookup filled in". The discount is typed even when it is zero, and its exit handler
    // closes the sequence, so the line's total is worked out from the final quantity, price and
    // discount.
    type(w.edtQt, quantity);
    w.edtQtExit();
    if (!gramIndex.isEmpty())
        type(w.edtindicegr, gramIndex);
    if (!price.isEmpty())
        type(w.edtVlUnit, price);
    type(w.edtdesconto, discount);
    w.edtdescontoExit();
}

// Button 0 is an internal sale, 1 an external one and 2 a pre-sale, stored as I, E and P. The
// choice is made before the first line goes in, as the group is disabled once a line is inserted.
void chooseKind(TfrmVendaDeProdutos &w, int kind)
{
    w.rgTipoPedidoItems->button(kind)->click();
}

void save(TfrmVendaDeProdutos &w)
{
    // The answer is queued before the click because the question comes up inside it. The handler
    // is called directly, so it runs whatever the button's state. A failed QCOMPARE in here
    // returns from this helper only: the test is marked as failed, but its caller carries on.
    tests::dialogs().answer(Button::Yes);
    w.btnSalvarClick();
    QCOMPARE(tests::dialogs().takeTexts().value(0), QStringLiteral("Deseja encerrar esse pedido?"));
}

// User 5, SUPER, password "segredo" kept as its hash.
void seedSupervisor(const QString &status = QStringLiteral("S"),
                    const QString &liberaPreco = QStringLiteral("S"))
{
    // The code 5 lies above 1, so init() deletes this user before the next test or data row
    // inserts it again. The two flags are set apart because a blocked user and a user without the
    // right to release prices are refused with different boxes.
    tests::exec(QStringLiteral("insert into cadusuario (codusur, login, senha, perfil, status, LiberaPreco) "
                               "values (5, 'SUPER', ?, 1, ?, ?)"),
                {tests::quickHash(QStringLiteral("segredo")), status, liberaPreco});
}

// A supervisor at the release dialog: login, password, "OK".
void releaseAs(const QString &login, const QString &senha, QString *caption = nullptr)
{
    // Queues the handler; the dialog appears later, when "Inserir" is clicked. The lambda copies
    // the strings but keeps only the pointer to the caption, so the caller's string has to live
    // until that click is over.
    tests::dialogs().onModal(QStringLiteral("TfrmLiberacaoPreco2"), [=](QDialog *d) {
        if (caption)
            *caption = d->windowTitle();
        type(child<QLineEdit>(d, "edtLogin"), login);
        type(child<QLineEdit>(d, "edtSenha"), senha);
        child<QPushButton>(d, "BitBtn1")->click();
        return -1;
    });
}

// "Localizar" clicked and the order double-clicked in its search, as a
// person does with the mouse; false when the pick left the search open.
bool pickWithMouse(TfrmVendaDeProdutos &w, qint64 numped)
{
    // Starts as false, so a search that never opens counts as a pick that did not close it. The
    // handler may capture locals by reference because it runs inside the click on "Localizar"
    // below, before this function returns.
    bool closed = false;
    tests::dialogs().onModal(QStringLiteral("TfrmProcPedido1"), [&](QDialog *d) {
        // The dialog is shown explicitly because the result is read from isVisible(): on a dialog
        // that was never shown it would be false from the start, and the pick would look
        // successful even if nothing happened. The grid's cells also need their layout before a
        // click position can be taken from them.
        d->show();
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        const QStringList rows = gridRows(grid);
        int row = -1;
        // Compares the whole first column and not a prefix of the row, so looking for order 1 does
        // not stop at order 12. The loop ends at the first match.
        for (int r = 0; r < rows.size() && row < 0; ++r) {
            if (rows[r].section(u'|', 0, 0) == QString::number(numped))
                row = r;
        }
        if (row < 0)
            return 0;
        // The position comes from the cell's own rectangle, so it does not depend on row height or
        // column width. The single click makes the row current, and the double click then picks
        // it. Both go to the viewport, the widget that receives a grid's mouse events.
        const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        closed = !d->isVisible();
        return 0;
    });
    QTest::mouseClick(w.btnLocalizar, Qt::LeftButton);
    return closed;
}

// A new order of customer 11 with a line of two of product 1 at 5,00, below
// its cost, typed: the release it asks for will be wanted ("Sim") and granted
// by the supervisor SUPER (seedSupervisor) when the line is inserted, with
// the release window's title in `caption`.
void typeLineForRelease(TfrmVendaDeProdutos &w, QString *caption = nullptr)
{
    // Two pieces at 5,00 against a cost of 10,00 raise the question about selling below cost. The
    // answer and the release handler are queued last, after novo() has used up its own answer, so
    // they are the first ones waiting when the caller clicks "Inserir".
    novo(w);
    customer(w, QStringLiteral("11"));
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("2"), QStringLiteral("5"));
    tests::dialogs().answer(Button::Yes);
    releaseAs(QStringLiteral("super"), QStringLiteral("segredo"), caption);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not run as a test; it supplies the rows for the slot of the same name. init() and cleanup()
// run around each test function and around each of its data rows, so no row sees what another one
// wrote.
class TestVendaDeProdutos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Both of these do the base class's work as well by calling it explicitly; without those calls
    // the base setup and teardown would not take place for this class.
    void init();
    void cleanup();

    void abreParado();
    void cargaNoTituloESairDescarrega();
    void novoGravaOPedidoNaHora();
    // A _data slot must be declared with exactly the test's name before the suffix, or Qt Test
    // does not pair the two and the test's QFETCH finds no data.
    void novoPerguntaAComissao_data();
    void novoPerguntaAComissao();
    void novoSemConsumidorAvisaECria();
    void duasEstacoesCriamPedidosComNumerosDiferentes();
    void clienteComTitulosEmAtraso_data();
    void clienteComTitulosEmAtraso();
    void produtoPorTipoDePesquisa_data();
    void produtoPorTipoDePesquisa();
    void produtoNaoEncontradoAbreAProcura();
    void quantidade_data();
    void quantidade();
    void inserirLinhas();
    void recusasDaInclusaoNaoGravamNada_data();
    void recusasDaInclusaoNaoGravamNada();
    void fracaoEmProdutoVendidoPorPeca_data();
    void fracaoEmProdutoVendidoPorPeca();
    void naoNumeroColadoNaoGravaNada_data();
    void naoNumeroColadoNaoGravaNada();
    void estoqueInsuficienteConfirmadoInclui();
    void liberacaoDoSupervisor();
    void liberacaoSeguidaDoSalvar();
    void liberacaoSaiComOPedidoCancelado();
    void liberacaoComCommitRecusadoGravaUmaVez();
    void liberacaoRecusadaNaoGravaNada_data();
    void liberacaoRecusadaNaoGravaNada();
    void vendaExternaComLiberacaoBaixaOEstoqueUmaVez();
    void pedidoNaoSalvoExcluidoDevolveALiberacao();
    void salvarConformeOTipoDeVenda_data();
    void salvarConformeOTipoDeVenda();
    void salvarRespondendoNaoReescreveTotais();
    void salvarComLinhaMudadaEmOutraEstacao();
    void salvarComLinhaECabecalhoMudadosEmOutraEstacao();
    void salvarComParcelasAbreOParcelamento();
    void salvarSemItensOfereceExcluir();
    void salvarPedidoFaturadoEParceladoNoCaixa();
    void cancelarPedidoFaturadoNoCaixa();
    void recarregarESalvarDeNovo();
    void trocaNoPedidoFaturadoNoCaixaMoveOEstoque();
    void recarregarPedidoComDescontoNoCabecalho();
    void localizarComPedidoNaMaoSalvaAntes();
    void vendaExternaSalvaNaoRecarrega();
    void vendaExternaFicaNoCentavo();
    void cancelar();
    void cancelarDevolveOEstoqueDaLiberacao();
    void commitRecusadoGravaUmaVez();
    void excluirItemETroca();
    void trocaOuExclusaoDeLinhaMudadaEmOutraEstacao_data();
    void trocaOuExclusaoDeLinhaMudadaEmOutraEstacao();
    void observacaoDoPedido();
    void previsaoDigitadaNumDomingo();
    void modoServicos();
};

// Builds the world the expected figures rest on. Changing a seeded number here changes results in
// many tests: the ring's price, for instance, is its gold index 0.2 times the parameter's index
// 250, that is 50.
void TestVendaDeProdutos::init()
{
    // The base setup goes first, so that everything below works on what it has prepared.
    tests::TestCase::init();
    // Every table that the tests count or read without a where clause is emptied here. Several
    // queries, such as "select lote from pedido", name no order and are right only while the order
    // under test is the single one in the table.
    tests::truncate({QStringLiteral("pedido"), QStringLiteral("pedidoitens"),
                     QStringLiteral("extratoitens"), QStringLiteral("contasreceber"),
                     QStringLiteral("cadcliente"), QStringLiteral("cadprod"),
                     QStringLiteral("cadfunc"), QStringLiteral("cadformapag"),
                     QStringLiteral("liberacaopreco")});
    // The user table is not truncated, because user 1 is the seller logged in below. The rest
    // goes, which lets seedSupervisor() insert code 5 again in each data row.
    tests::exec(QStringLiteral("delete from cadusuario where codusur > 1"));
    // Salesperson 7 is internal and 8 external. The type decides which of a product's two
    // commission rates counts: for the ring 5% with 7 and 8% with 8.
    tests::exec(QStringLiteral(R"(
        insert into cadfunc (codfunc, nome, Apelido, recebecomissao, tipovendedor)
        values (1, 'ADMINISTRADOR', null, 'N', 'I'), (7, 'MARIA BALCAO', 'MARIA', 'S', 'I'),
               (8, 'PEDRO EXTERNO', null, 'S', 'E'))"));
    tests::exec(QStringLiteral("update cadusuario set CodFunc = 7 where codusur = 1"));
    // Customer 1 is the consumer that a new order starts with. Customer 11 has a credit limit of
    // 1000, which the balance checks count down from. The doubled apostrophes inside the name are
    // SQL's way of writing a single one.
    tests::exec(QStringLiteral(R"(
        insert into cadcliente (codcli, cliente, fantasia, limcred, endereco, bairro, cidade, uf)
        values (1, 'CONSUMIDOR', 'CONSUMIDOR', 0, null, null, null, null),
               (10, 'JOSÉ D''ÁVILA', 'ZE', 0, 'RUA A', 'CENTRO', 'FORTALEZA', 'CE'),
               (11, 'ANA LIMA', 'ANA LIMA JOIAS', 1000, 'RUA B', 'ALDEOTA', 'FORTALEZA', 'CE'))"));
    // Four products, each for a different rule. The ring is sold by the piece, with cost 10,
    // lowest price 40 and list price 50. The chain takes half quantities and is priced from its
    // list price of 40. The plating is a service that is not for resale and has neither price nor
    // stock. The bracelet has a minimum quantity of 5 and costs 0.1 times 250, that is 25.
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, Referencia, descricao, und, ean13, revenda, qtestoque, quota,
                             cormiudeza, indouro, indbanho, indmaodeobra, punit, pcusto,
                             vlmenorpreco, percomis, PerComissExt, TipoFracionamento, QtMinVenda,
                             excluido, foradelinha, materiaprima, peso)
        values (1, 'AN0001', 'ANEL DE PRATA', 'UN', '7891234567895', 'S', 10, 10, 'M', 0.2, 0, 0,
                50, 10, 40, 5, 8, 'INTEIRO', 0, 'N', 'N', 'N', 0.005),
               (2, 'CO0002', 'CORRENTE GROUMET', 'UN', '7890000000020', 'S', 5, 5, 'C', 0, 0, 0,
                40, 20, 0, 0, 0, 'MEIA', 0, 'N', 'N', 'N', 0.01),
               (3, 'BH0003', 'BANHO DE OURO', 'GR', null, 'N', 0, 0, 'M', 0, 0.2, 0.1,
                0, 0, 0, 0, 0, 'FRACAO', 0, 'N', 'N', 'N', 0),
               (4, 'PU0004', 'PULSEIRA', 'UN', null, 'S', 50, 50, 'M', 0.1, 0, 0,
                25, 5, 0, 0, 0, 'INTEIRO', 5, 'N', 'N', 'N', 0.003))"));
    // The plainest setting: stock is neither checked nor lowered by an internal sale, customers in
    // arrears may buy, the consumer has no limit, installments are not typed at the order and
    // nothing is printed. A test turns on only the switch it is about.
    tests::exec(QStringLiteral(R"(
        update cadparametos
        set indice = 250, VerEstoque = 'N', VendeCliAtraso = 'S', LancContReceberPedido = 'N',
            CodCliConsumidor = 1, VlVendaComsimidor = 0, ImpLaser = 'N', ImpCupom = 'N',
            ImpMatricial = 'N')"));
    // The login context lives in globals, not in the window, so it is set before any window is
    // built. Load "0" and load employee "0" stand for no load: the title stays plain and the
    // commission question is asked.
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("1");
    CodLoteAtual = QStringLiteral("0");
    NomeLoteAtual.clear();
    CodFuncLoteAtual = QStringLiteral("0");
    // Emptied so that a test sees the value which the window itself puts there; abreParado()
    // expects "S" after construction.
    BaixaEstoqueVenda.clear();
}

// The login globals outlive a test, so they are cleared here before the base class finishes its
// own cleanup.
void TestVendaDeProdutos::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

// The window as it opens, before any order: only New, search and exit are available, the entry
// fields are closed and no row has been written.
void TestVendaDeProdutos::abreParado()
{
    TfrmVendaDeProdutos w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Vendas de Produtos"));
    QCOMPARE(onButtons(w), list({"btnNovo", "btnLocalizar", "btnSair"}));
    // isHidden() is used because this window is never shown. isVisible() would be false for every
    // child of an unshown window and would prove nothing.
    QVERIFY(w.Label8->isHidden());
    QVERIFY(!w.edtIndice->isEnabled());
    QVERIFY(!w.RGTipo->isEnabled());
    QVERIFY(!w.edtCodProd->isEnabled());
    QVERIFY(w.Panel6->isHidden());
    QCOMPARE(w.lblSaldo->text(), QStringLiteral("0,00"));
    QCOMPARE(w.Label2->text(), QStringLiteral("Digite o cógido \ninterno do produto:"));
    // The expected day and time are literals, here and in the stored rows compared further down.
    // They hold because the window reads a clock that stands at 10:30:00 on 16 March 2026, a
    // Monday.
    QCOMPARE(w.StatusBar1->panelText(1), QStringLiteral(" Hoje é segunda-feira , 16 de março de 2026"));
    QCOMPARE(w.StatusBar1->panelText(2), QStringLiteral(" Usuário: JOAO"));
    QCOMPARE(w.StatusBar1->panelText(0), QStringLiteral("10:30:00"));
    // With VerEstoque at 'N' the window sets this global to "S" while it opens. init() left it
    // empty, so the value can only come from the constructor.
    QCOMPARE(BaixaEstoqueVenda, QStringLiteral("S"));
    QCOMPARE(count("pedido"), 0);
}

void TestVendaDeProdutos::cargaNoTituloESairDescarrega()
{
    // The load as its register wrote it: a new order joins only an open one.
    tests::exec(QStringLiteral("insert ignore into cadlote (codlote, lote, codos) values (3, 'ROTA NORTE', 0)"));
    // The load is chosen before the window is built, since the title is already expected to carry
    // it right after construction.
    CodLoteAtual = QStringLiteral("3");
    NomeLoteAtual = QStringLiteral("ROTA NORTE");
    TfrmVendaDeProdutos w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Venda de Produtos do Carregamento: 3 - ROTA NORTE"));
    novo(w);
    QCOMPARE(row(QStringLiteral("select lote from pedido")), QStringLiteral("3"));
    // The order has to be dropped first: while one is open only "Salvar" and "Cancelar" are
    // enabled, and click() on the disabled "Sair" below would do nothing.
    tests::dialogs().answer(Button::Yes);
    w.btnCancelarClick();
    tests::dialogs().take();
    // Shown so that the isVisible() check after "Sair" means something; on a window that was never
    // shown it would pass by itself.
    w.show();
    w.btnSair->click();
    QVERIFY(!w.isVisible());
    QCOMPARE(CodLoteAtual, QStringLiteral("0"));
}

// "Novo" writes the order row at once, before any product is typed, and the window then holds that
// row in edit state. The number shown in the label is therefore already the stored one.
void TestVendaDeProdutos::novoGravaOPedidoNaHora()
{
    TfrmVendaDeProdutos w;
    tests::dialogs().answer(Button::No);
    w.btnNovo->click();
    const QList<tests::RecordedDialog> asked = tests::dialogs().take();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, QStringLiteral("Neste pedido tem comissão?"));
    QCOMPARE(asked[0].title, QStringLiteral("Atenção"));
    const qint64 numped = w.currentOrder();
    QVERIFY(numped > 0);
    // The row is read back with its defaults: internal sale, not billed, consumer customer 1, no
    // salesperson, the gold index 250 copied from the parameters, and a forecast date nine days
    // after the order's. Estatistica and dtfatura are expected to be null and show as "-".
    QCOMPARE(row(QStringLiteral(
                     "select concat_ws('|', tipopedido, faturado, ifnull(Estatistica, '-'), codcli, codfunc, codusur, "
                     "usuariodig, dtpedido, dtprevisao, indice, lote, vlcomissao, PercComiss, "
                     "ifnull(dtfatura, '-')) from pedido where numped = ?"),
                 {numped}),
             QStringLiteral("I|N|-|1|0|1|JOAO|2026-03-16|2026-03-25|250|0|0|0|-"));
    // No sale until its Save: unmarked, nothing bills or counts it meanwhile.
    QCOMPARE(onButtons(w), list({"btnSalvar", "btnCancelar"}));
    QCOMPARE(w.Label8->text(), QStringLiteral("Pedido: \n%1").arg(numped));
    QVERIFY(!w.Label8->isHidden());
    QCOMPARE(w.edtCodCliente->text(), QStringLiteral("1"));
    QCOMPARE(w.edtIndice->text(), QStringLiteral("250,000"));
    QCOMPARE(w.edtPrazo->text(), QStringLiteral("25/03/2026"));
    QVERIFY(w.rgTipoPedidoItems->button(0)->isChecked());
    QVERIFY(w.RGTipoItems->button(0)->isChecked());
    // The casts give the list a single element type, as the fields belong to different widget
    // classes. QVERIFY2 puts the object name in the message, because the loop's line alone would
    // not say which field was closed.
    for (QWidget *field : {static_cast<QWidget *>(w.edtCodProd), static_cast<QWidget *>(w.edtQt),
                           static_cast<QWidget *>(w.edtCodCliente), static_cast<QWidget *>(w.rgTipoPedido),
                           static_cast<QWidget *>(w.edtComanda), static_cast<QWidget *>(w.edtIndice),
                           static_cast<QWidget *>(w.edtdesconto), static_cast<QWidget *>(w.RGTipo)})
        QVERIFY2(field->isEnabled(), qPrintable(field->objectName()));
    // The salesperson list opens only when the commission question was answered Yes; novo()
    // without a salesperson means No.
    QVERIFY(!w.rgFunc->isEnabled());
    QVERIFY(!w.commissionFlag());
    QCOMPARE(w.tblPedido->State(), platform::DatasetState::Edit);
}

// Crosses the two ways an order gets its salesperson: typed after a Yes, or taken from the load.
// The "typed" column uses null for "answered No" and empty for "answered Yes, nothing typed", so
// "" and QString() are not interchangeable in these rows.
void TestVendaDeProdutos::novoPerguntaAComissao_data()
{
    QTest::addColumn<QString>("loadEmployee");
    QTest::addColumn<QString>("typed"); // null: the question answered No
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<int>("codfunc");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("listEnabled");
    const QString question = QStringLiteral("Neste pedido tem comissão?");
    const QString input = QStringLiteral("Digite o código do Vendedor");
    QTest::newRow("com_comissao_e_vendedor")
        << "0" << "8" << QStringList{question, input} << 8 << true << true;
    QTest::newRow("com_comissao_sem_vendedor")
        << "0" << "" << QStringList{question, input} << 0 << true << true;
    QTest::newRow("sem_comissao") << "0" << QString() << QStringList{question} << 0 << false << false;
    // A load with its own employee brings the salesperson along, so no question is asked and the
    // commission flag stays off although codfunc is 8.
    QTest::newRow("vendedor_da_carga_sem_pergunta") << "8" << QString() << QStringList() << 8 << false
                                                    << false;
}

void TestVendaDeProdutos::novoPerguntaAComissao()
{
    QFETCH(QString, loadEmployee);
    QFETCH(QString, typed);
    QFETCH(QStringList, asked);
    QFETCH(int, codfunc);
    QFETCH(bool, flag);
    QFETCH(bool, listEnabled);
    CodFuncLoteAtual = loadEmployee;
    TfrmVendaDeProdutos w;
    // Answers are queued only for the boxes that the row expects. An answer left over would still
    // be waiting when a later box came up.
    if (!asked.isEmpty())
        tests::dialogs().answer(typed.isNull() ? Button::No : Button::Yes);
    if (!typed.isNull())
        tests::dialogs().answerInput(typed);
    w.btnNovo->click();
    QCOMPARE(shown(), asked);
    QCOMPARE(row(QStringLiteral("select codfunc from pedido")).toInt(), codfunc);
    QCOMPARE(w.commissionFlag(), flag);
    QCOMPARE(w.rgFunc->isEnabled(), listEnabled);
    QCOMPARE(w.edtCodfunc->text(), QString::number(codfunc));
    // A salesperson that comes from the load cannot be changed on the order.
    if (loadEmployee != u"0")
        QVERIFY(!w.edtCodfunc->isEnabled());
}

void TestVendaDeProdutos::novoSemConsumidorAvisaECria()
{
    // No customer has the code 999, as init() seeds only 1, 10 and 11.
    setParameter("CodCliConsumidor", 999);
    TfrmVendaDeProdutos w;
    // Two boxes come up in turn: the commission question, answered No, and the warning about the
    // missing customer, answered Ok. The text compared is the second one, at index 1.
    tests::dialogs().answer(Button::No);
    tests::dialogs().answer(Button::Ok);
    w.btnNovo->click();
    QCOMPARE(tests::dialogs().takeTexts().value(1),
             QStringLiteral("Você deve selecionar algum cliente antes de prosseguir"));
    // The consumer's code names nobody, so the order is made without a
    // customer (0), waiting for the one the warning asks for.
    QCOMPARE(row(QStringLiteral("select codcli from pedido")), QStringLiteral("0"));
}

// Another workstation is halfway through its New: the number it took is not
// committed yet, and this one gets the next without waiting for it.
void TestVendaDeProdutos::duasEstacoesCriamPedidosComNumerosDiferentes()
{
    // A connection of its own is needed for a second workstation: a transaction opened on the
    // window's connection would also take in the window's statements and there would be no one to
    // wait for.
    platform::Connection other(QStringLiteral("outraEstacao"));
    tests::TestDatabase::pointAt(other);
    other.open();
    QSqlQuery q(other.database_());
    QVERIFY(q.exec(QStringLiteral("start transaction")));
    QVERIFY(q.exec(QStringLiteral("insert into pedido (dtpedido, tipopedido) values ('2026-03-16', 'I')")));
    // last_insert_id() belongs to the connection that inserted, so it gives the other station's
    // number whatever this one inserts in the meantime.
    QVERIFY(q.exec(QStringLiteral("select last_insert_id()")) && q.next());
    const qint64 theirs = q.value(0).toLongLong();

    // The commit of the other station comes only after this New, in the same thread. If New waited
    // for the other row's lock, nothing could release it and the test would not get past this
    // point.
    TfrmVendaDeProdutos w;
    novo(w);
    QVERIFY(w.currentOrder() > 0);
    QVERIFY(w.currentOrder() != theirs);
    QVERIFY(q.exec(QStringLiteral("commit")));
    // Counted after the commit, because until then the other station's row is not visible from
    // this connection.
    QCOMPARE(count("pedido"), 2);
    QCOMPARE(row(QStringLiteral("select count(distinct numped) from pedido")), QStringLiteral("2"));
}

void TestVendaDeProdutos::clienteComTitulosEmAtraso_data()
{
    QTest::addColumn<QString>("vendeAtrasado");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("vende_a_quem_esta_em_atraso") << "S" << QStringList() << true;
    QTest::newRow("recusa_quem_esta_em_atraso")
        << "N" << QStringList{QStringLiteral("Este cliente está em atraso.")} << false;
}

// The labels follow from the three titles: open is 300 + 200 = 500, in arrears is the 300 that
// fell due on 1 March, purchases are all three, 600, and the balance is the limit 1000 less the
// open 500. The settled title counts as a purchase only.
void TestVendaDeProdutos::clienteComTitulosEmAtraso()
{
    QFETCH(QString, vendeAtrasado);
    QFETCH(QStringList, boxes);
    QFETCH(bool, enabled);
    setParameter("VendeCliAtraso", vendeAtrasado);
    // Past due, open not yet due, settled.
    tests::exec(QStringLiteral(R"(
        insert into contasreceber (codcli, parcela, vlliq, dtvencimento, dtquitacao, moeda)
        values (11, '1', 300, '2026-03-01', null, 2), (11, '2', 200, '2026-04-01', null, 2),
               (11, '1', 100, '2026-02-01', '2026-02-01', 1))"));
    TfrmVendaDeProdutos w;
    novo(w);
    for (int i = 0; i < boxes.size(); ++i)
        tests::dialogs().answer(Button::Ok);
    customer(w, QStringLiteral("11"));
    QCOMPARE(tests::dialogs().takeTexts(), boxes);
    QCOMPARE(w.lblCliente->text(), QStringLiteral("ANA LIMA"));
    QCOMPARE(w.lblCidade->text(), QStringLiteral("FORTALEZA"));
    QCOMPARE(w.lblLimCred->text(), QStringLiteral("1.000,00"));
    QCOMPARE(w.lblTotAberto->text(), QStringLiteral("500,00"));
    QCOMPARE(w.lblAtraso->text(), QStringLiteral("300,00"));
    QCOMPARE(w.lblCompras->text(), QStringLiteral("600,00"));
    QCOMPARE(w.lblSaldo->text(), QStringLiteral("500,00"));
    // A refused customer still has the name and figures shown, but both "Salvar" and "Inserir" are
    // closed, so no line can be added for them.
    QCOMPARE(w.btnSalvar->isEnabled(), enabled);
    QCOMPARE(w.btnInserir->isEnabled(), enabled);

    // A code nobody has asks for the list; No leaves it at that.
    tests::dialogs().answer(Button::No);
    customer(w, QStringLiteral("77"));
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Não foi encontrado um cliente com esse código. Deseja "
                                        "procurar em uma lista?")});
}

// The same ring is found by its code and by digits from the middle of its EAN: "45678" lies inside
// 7891234567895. The price column separates the two kinds: 0.2 times 250 gives 50,000 for the
// ring, while the chain, whose gold index is 0, shows its list price 40,000 and opens the gram
// index for typing.
void TestVendaDeProdutos::produtoPorTipoDePesquisa_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("gramIndex");
    QTest::addColumn<bool>("gramIndexOpen");
    QTest::addColumn<QString>("label");
    // Small pieces: gold index x the order's gold price 250; chains: the list price.
    QTest::newRow("codigo_interno") << 0 << "1" << "ANEL DE PRATA" << "50,000" << "0,200" << false
                                    << "Digite o cógido \ninterno do produto:";
    QTest::newRow("parte_do_ean13") << 1 << "45678" << "ANEL DE PRATA" << "50,000" << "0,200" << false
                                    << "Digite o cógido\nEAN 13 do produto:";
    QTest::newRow("referencia_de_corrente") << 2 << "CO0002" << "CORRENTE GROUMET" << "40,000" << "0,00"
                                            << true << "Digite o cógido\nReferência:";
}

void TestVendaDeProdutos::produtoPorTipoDePesquisa()
{
    QFETCH(int, mode);
    QFETCH(QString, code);
    QFETCH(QString, description);
    QFETCH(QString, unit);
    QFETCH(QString, gramIndex);
    QFETCH(bool, gramIndexOpen);
    QFETCH(QString, label);
    TfrmVendaDeProdutos w;
    novo(w);
    product(w, code, mode);
    QCOMPARE(w.Label2->text(), label);
    QCOMPARE(w.lblDescricao->text(), description);
    QCOMPARE(w.edtQt->text(), QStringLiteral("1"));
    QCOMPARE(w.edtVlUnit->text(), unit);
    QCOMPARE(w.edtindicegr->text(), gramIndex);
    QCOMPARE(w.edtindicegr->isEnabled(), gramIndexOpen);
    // Finding a product fills in quantity 1 and the unit price but does not work out the total;
    // that waits until a field of the line is left.
    QCOMPARE(w.edtVlTotal->text(), QStringLiteral("0,00"));
    QVERIFY(w.btnInserir->isEnabled());
}

// An unknown code leads from the question to the product search and back: the row picked there
// fills the line as if its code had been typed.
void TestVendaDeProdutos::produtoNaoEncontradoAbreAProcura()
{
    TfrmVendaDeProdutos w;
    novo(w);
    QStringList listed;
    // The Yes and the handler are both queued before product(), because the question and the
    // search window come up one after the other inside its exit handler.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(QStringLiteral("TfrmProcProdRef"), [&](QDialog *d) {
        auto *edit = child<QLineEdit>(d, "Edit1");
        type(edit, QStringLiteral("COR"));
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        // The rows are copied out while the dialog exists and compared after it has closed. "COR"
        // has to narrow the list to the chain alone, which also makes the Return below pick that
        // row.
        listed = gridRows(grid);
        QTest::keyClick(grid, Qt::Key_Return);
        return 0;
    });
    product(w, QStringLiteral("XX9999"), 2);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Este produto não foi encontrado. Deseja procurar em uma lista "
                                        "agora?")});
    QCOMPARE(listed, QStringList{QStringLiteral("2|CO0002|CORRENTE GROUMET|5,000")});
    // The pick puts the reference into the field, not the internal code 2, because the search mode
    // in force is the one by reference.
    QCOMPARE(w.edtCodProd->text(), QStringLiteral("CO0002"));
    QCOMPARE(w.lblDescricao->text(), QStringLiteral("CORRENTE GROUMET"));
    QCOMPARE(w.edtQt->text(), QStringLiteral("1"));
    QVERIFY(w.btnInserir->isEnabled());
}

// Product 1 is sold whole and product 2 by halves. A half stays as typed, anything above it goes
// up to the next whole number and anything below it is dropped: 2,5 stays, 2,6 becomes 3 and 2,4
// becomes 2. Empty and zero both become 1, so a line cannot go in without a quantity.
void TestVendaDeProdutos::quantidade_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("vazia_vira_um") << "1" << "" << "1";
    QTest::newRow("zero_vira_um") << "1" << "0" << "1";
    QTest::newRow("meia_fica_na_metade") << "2" << "2,5" << "2,5";
    QTest::newRow("meia_acima_arredonda_para_cima") << "2" << "2,6" << "3";
    QTest::newRow("meia_abaixo_descarta") << "2" << "2,4" << "2";
}

void TestVendaDeProdutos::quantidade()
{
    QFETCH(QString, code);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    TfrmVendaDeProdutos w;
    novo(w);
    product(w, code);
    // The text is set directly, so the row checks only what the exit handler makes of it and not
    // how the keys are taken.
    w.edtQt->setText(typed);
    w.edtQtExit();
    QCOMPARE(w.edtQt->text(), kept);
}

// New -> customer -> salesperson -> a small piece with a discount -> a chain
// by its index per gram.
void TestVendaDeProdutos::inserirLinhas()
{
    TfrmVendaDeProdutos w;
    novo(w, QStringLiteral("7"));
    customer(w, QStringLiteral("11"));
    product(w, QStringLiteral("1"));
    // 10% off 50 leaves 45 a piece, and two pieces make 90. The discount typed here is a
    // percentage.
    typeLine(w, QStringLiteral("2"), {}, QStringLiteral("10"));
    QCOMPARE(w.edtliquido->text(), QStringLiteral("45,000"));
    QCOMPARE(w.edtVlTotal->text(), QStringLiteral("90,000"));
    w.btnInserir->click();
    QVERIFY(tests::dialogs().take().isEmpty());
    const qint64 numped = w.currentOrder();
    // Profit at 50 a piece: cost 10 + commission 2,5 of an internal salesperson.
    QCOMPARE(lines(numped),
             QStringList{QStringLiteral("1|11|2|50|10|90|50|10|75|75|75|75|5|7|2026-03-16")});
    // The header bills the line's own total: the 10% off is the line's, not
    // a discount of the order.
    QCOMPARE(header(numped), QStringLiteral("90|90|0|0|5|5.5556"));
    QCOMPARE(gridRows(w.DBGrid1),
             QStringList{QStringLiteral("1|ANEL DE PRATA|UN|2|0,20|50,000|10,00|90,00")});
    // The side labels follow the line just written: weight is 2 x 0,005 = 0,010, and the balance
    // is the limit 1000 less the 90 of this order, which is not yet a pending title.
    QCOMPARE(w.lblTotal->text(), QStringLiteral("90,00"));
    QCOMPARE(w.lblVolumes->text(), QStringLiteral("2,0"));
    QCOMPARE(w.lblPeso->text(), QStringLiteral("0,010"));
    QCOMPARE(w.lblSaldo->text(), QStringLiteral("910,00"));
    // The first line fixes what it was priced and billed with: customer, gold index, salesperson,
    // kind of sale and mode. "Inserir" also closes until another product is looked up.
    for (QWidget *closed : {static_cast<QWidget *>(w.edtCodCliente), static_cast<QWidget *>(w.edtIndice),
                            static_cast<QWidget *>(w.rgFunc), static_cast<QWidget *>(w.rgTipoPedido),
                            static_cast<QWidget *>(w.RGTipo), static_cast<QWidget *>(w.btnInserir)})
        QVERIFY2(!closed->isEnabled(), qPrintable(closed->objectName()));

    // A chain is worth its index per gram times its net price, whatever the quantity.
    product(w, QStringLiteral("CO0002"), 2);
    // The index 12,5 times the net price 40 gives 500, and the quantity 3 plays no part in the
    // total.
    typeLine(w, QStringLiteral("3"), {}, QStringLiteral("0"), QStringLiteral("12,5"));
    QCOMPARE(w.edtVlTotal->text(), QStringLiteral("500,000"));
    w.btnInserir->click();
    // Profit does follow the quantity: (40 - 20) x 3 = 60, half of the price, so 50%. The chain
    // carries no commission rate, so its commission is 0 even with a salesperson on the order.
    QCOMPARE(lines(numped).value(1),
             QStringLiteral("2|11|3|40|0|500|40|20|60|50|60|50|0|7|2026-03-16"));
    // Totals add up over both lines, 90 + 500, and the unchanged commission of 5 now makes 0.8475%
    // of 590. The two labels below split the same sum into small pieces and chains.
    QCOMPARE(header(numped), QStringLiteral("590|590|0|0|5|0.8475"));
    QCOMPARE(w.lblMiudeza->text(), QStringLiteral("90,00"));
    QCOMPARE(w.lblCorrente->text(), QStringLiteral("500,00"));
}

// One row for each check that can stop a line. The numbers just cross the limit in question: 2
// bracelets against a minimum of 5, 2 x 50 = 100 against the consumer's limit of 60, 11 rings
// against 10 in stock, a price of 8 under the cost of 10, and 35 which covers the cost but not the
// lowest price of 40.
void TestVendaDeProdutos::recusasDaInclusaoNaoGravamNada_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("salesperson");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("sem_cliente") << "" << QString() << "1" << "1" << ""
                                 << list({"Você deve selecionar algum cliente antes de prosseguir"});
    QTest::newRow("abaixo_da_quantidade_minima")
        << "" << QString() << "4" << "2" << "" << list({"Não posso vender uma quantidade menor que 05"});
    QTest::newRow("limite_do_consumidor")
        << "update cadparametos set VlVendaComsimidor = 60" << QString() << "1" << "2" << ""
        << list({"Não posso continuar o valor permitido para venda CLIENTE CONSUMIDOR é :60,00"});
    // The empty salesperson, as opposed to the null of the other rows, answers Yes to the
    // commission question and then names nobody.
    QTest::newRow("comissao_sem_vendedor")
        << "" << "" << "1" << "1" << "" << list({"Por favor informe um vendedor antes de prosseguir."});
    QTest::newRow("estoque_insuficiente_nao")
        << "update cadparametos set VerEstoque = 'S'" << QString() << "1" << "11" << ""
        << list({"Não há estoque suficiente. Deseja continuar?"});
    QTest::newRow("cliente_em_atraso")
        << "update cadparametos set VendeCliAtraso = 'N'" << QString() << "1" << "1" << ""
        << list({"Este cliente está em atraso."});
    QTest::newRow("abaixo_do_custo_nao")
        << "" << QString() << "1" << "1" << "8"
        << list({"Valor de venda menor que o custo do produto. Deseja liberar mesmo assim?"});
    QTest::newRow("abaixo_do_menor_preco_nao")
        << "" << QString() << "1" << "1" << "35"
        << list({"Valor de venda menor que o menor preço. Deseja liberar mesmo assim?"});
}

void TestVendaDeProdutos::recusasDaInclusaoNaoGravamNada()
{
    QFETCH(QString, setup);
    QFETCH(QString, salesperson);
    QFETCH(QString, code);
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QStringList, boxes);
    if (!setup.isEmpty())
        tests::exec(setup);
    // The consumer customer 1 has a title past due.
    tests::exec(QStringLiteral("insert into contasreceber (codcli, parcela, vlliq, dtvencimento, moeda) "
                               "values (1, '1', 10, '2026-03-01', 2)"));
    TfrmVendaDeProdutos w;
    novo(w, salesperson);
    // Only the text is changed and the field is not left, so the missing customer is met at
    // "Inserir" and not earlier by the field's own lookup. The tag is compared with a QByteArray
    // so that the characters are compared and not two pointers.
    if (QTest::currentDataTag() == QByteArrayLiteral("sem_cliente"))
        type(w.edtCodCliente, QStringLiteral("999"));
    product(w, code);
    typeLine(w, quantity, price);
    const QString before = header(w.currentOrder());
    // Boxes that end in a question mark are answered No and plain messages Ok, so a row needs no
    // column for its answers. A new message that asks something must end in "?" to be refused
    // here.
    for (int i = 0; i < boxes.size(); ++i)
        tests::dialogs().answer(boxes[i].endsWith(u'?') ? Button::No : Button::Ok);
    w.btnInserir->click();
    // Comparing the full list also shows that only one check speaks: the first one that fails ends
    // the insertion.
    QCOMPARE(tests::dialogs().takeTexts(), boxes);
    QCOMPARE(count("pedidoitens"), 0);
    QCOMPARE(count("liberacaopreco"), 0);
    QCOMPARE(header(w.currentOrder()), before);
    QCOMPARE(stockOf(1), 10.0);
}

// A row's last column is either the stored quantity or the refusal's full text, and the test tells
// them apart by the opening quote. A pasted "1.000" is read with the point as thousands separator
// and gives 1000, while the same text typed gives 1, because the key turns the point into a
// decimal comma.
void TestVendaDeProdutos::fracaoEmProdutoVendidoPorPeca_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("stored"); // the line's quantity, or the refusal
    // Typed, the comma goes in as typed and the fraction is refused (the
    // keys once dropped it: "1,5" became 15).
    QTest::newRow("digitada_por_peca")
        << "1" << false << "1,5" << "'1,5' não é um valor válido: informe um valor sem casas decimais.";
    QTest::newRow("colada_por_peca")
        << "1" << true << "1,5" << "'1,5' não é um valor válido: informe um valor sem casas decimais.";
    QTest::newRow("colada_ponto_por_peca")
        << "1" << true << "1.5" << "'1.5' não é um valor válido: informe um valor sem casas decimais.";
    QTest::newRow("colada_milhar_por_peca") << "1" << true << "1.000" << "1000";
    QTest::newRow("colada_fracionado") << "2" << true << "1,5" << "1.5";
    // The keypad's "." types the decimal comma: "1.500" typed is one and a
    // half, as the field shows it, never a thousand and five hundred.
    QTest::newRow("digitada_teclado_fracionado") << "2" << false << "1.500" << "1.5";
    QTest::newRow("digitada_teclado_por_peca") << "1" << false << "1.000" << "1";
}

// A product sold by the piece takes whole quantities only, typed or pasted.
void TestVendaDeProdutos::fracaoEmProdutoVendidoPorPeca()
{
    QFETCH(QString, code);
    QFETCH(bool, pasted);
    QFETCH(QString, quantity);
    QFETCH(QString, stored);
    // The products' opening figures, before any movement: enough that no
    // row stops at the stock check, with no lowest price to hold a line back.
    tests::exec(QStringLiteral("update cadprod set qtestoque = 5000, vlmenorpreco = 0"));
    TfrmVendaDeProdutos w;
    novo(w);
    customer(w, QStringLiteral("11"));
    product(w, code);
    // The two ways in are kept apart because typed keys pass through the field's key handling and
    // a paste does not. Selecting everything first makes the paste replace the quantity 1 that the
    // lookup filled in.
    if (pasted) {
        // Through the field's menu.
        QGuiApplication::clipboard()->setText(quantity);
        w.edtQt->selectAll();
        w.edtQt->paste();
    } else
        type(w.edtQt, quantity);
    // Refused as the field is left, and again at "Inserir".
    const bool refused = stored.startsWith(u'\'');
    // A refused quantity leaves its text in the field, so the click on "Inserir" meets the same
    // text and refuses it once more; two answers are therefore needed.
    if (refused) {
        tests::dialogs().answer(Button::Ok);
        tests::dialogs().answer(Button::Ok);
    }
    // The exit handler is called straight from the test, outside the event handling that a real
    // focus change would pass through. The call goes through platform::guarded, and the refusal is
    // then expected as a recorded box.
    platform::guarded([&] { w.edtQtExit(); });
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), (refused ? QStringList{stored, stored} : QStringList{}));
    // group_concat gives null when there is no row, which turns into an empty string and so
    // matches the QString() of the refused rows. It would also show a line written twice, as
    // "1.5,1.5".
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(qt + 0) from pedidoitens")).toString(),
             refused ? QString() : stored);
}

void TestVendaDeProdutos::naoNumeroColadoNaoGravaNada_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    for (const char *field : {"edtQt", "edtVlUnit", "edtdesconto"}) {
        for (const char *text : {"abc", "12x", "nan"})
            QTest::addRow("%s_%s", field, text) << QString::fromLatin1(field) << QString::fromLatin1(text);
    }
}

// Text that is no number, pasted (Ctrl+V) into a line's quantity, unit price
// or discount: refused with the field's message as the field is left and
// again at "Inserir", the text left there to be mended, and nothing written.
void TestVendaDeProdutos::naoNumeroColadoNaoGravaNada()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    TfrmVendaDeProdutos w;
    novo(w);
    customer(w, QStringLiteral("11"));
    product(w, QStringLiteral("1"));
    // The line is complete and valid before the paste, at 60 above both cost and lowest price, so
    // the pasted text is the only thing that can stop it.
    typeLine(w, QStringLiteral("2"), QStringLiteral("60"));
    const QString before = header(w.currentOrder());
    // Ties each field name from the rows to its exit handler. A field added to the rows needs an
    // entry here: for an unknown key value() returns an empty function, and calling that throws.
    const QHash<QString, std::function<void()>> leave{{QStringLiteral("edtQt"), [&] { w.edtQtExit(); }},
                                                      {QStringLiteral("edtVlUnit"), [&] { w.edtVlUnitExit(); }},
                                                      {QStringLiteral("edtdesconto"), [&] { w.edtdescontoExit(); }}};
    auto *edit = child<QLineEdit>(&w, qPrintable(field));
    paste(edit, text);
    QCOMPARE(edit->text(), text);
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().answer(Button::Ok);
    platform::guarded(leave.value(field));
    w.btnInserir->click();
    const QString refusal = QStringLiteral("'%1' não é um valor numérico válido").arg(text);
    // The outer parentheses keep the commas of the braced list from being read as further
    // arguments of the QCOMPARE macro.
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{refusal, refusal}));
    QCOMPARE(edit->text(), text);
    QCOMPARE(count("pedidoitens"), 0);
    QCOMPARE(header(w.currentOrder()), before);
    QCOMPARE(stockOf(1), 10.0);
}

// With the stock check on, 11 rings against 10 in stock bring up a question and not a refusal, and
// a Yes lets the line in.
void TestVendaDeProdutos::estoqueInsuficienteConfirmadoInclui()
{
    setParameter("VerEstoque", QStringLiteral("S"));
    TfrmVendaDeProdutos w;
    novo(w);
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("11"));
    tests::dialogs().answer(Button::Yes);
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), list({"Não há estoque suficiente. Deseja continuar?"}));
    QCOMPARE(count("pedidoitens"), 1);
    // Nothing is lowered before Save.
    QCOMPARE(stockOf(1), 10.0);
}

// Follows one released price through all it touches: the line, the release's own row, the header,
// the product's last sale date and the customer's last visit. All of it is there as soon as
// "Inserir" is done, without a Save.
void TestVendaDeProdutos::liberacaoDoSupervisor()
{
    seedSupervisor();
    TfrmVendaDeProdutos w;
    QString caption;
    typeLineForRelease(w, &caption);
    w.btnInserir->click();
    QCOMPARE(shown(),
             (QStringList{QStringLiteral("Valor de venda menor que o custo do produto. Deseja liberar "
                                         "mesmo assim?"),
                          QStringLiteral("TfrmLiberacaoPreco2")}));
    QCOMPARE(caption, QStringLiteral("Liberação de Preço"));
    const qint64 numped = w.currentOrder();
    // The released line: the discount is the amount off the list price, no salesperson.
    QCOMPARE(lines(numped),
             QStringList{QStringLiteral("1|11|2|5|45|10|50|10|-10|-100|-10|-100|0.5|-|2026-03-16")});
    // The release keeps the seller at the workstation, whom the release
    // analysis reads, and the supervisor who typed the password apart.
    QCOMPARE(row(QStringLiteral("select concat_ws('|', codusuario, usuario, data, hora, codprod, pvenda, "
                                "pliberado, menorpreco, numped, qtde, codsupervisor, supervisor) "
                                "from liberacaopreco")),
             QStringLiteral("1|JOAO|2026-03-16|10:30:00|1|50|5|40|%1|2|5|SUPER").arg(numped));
    // The header bills the released line at its released price.
    QCOMPARE(header(numped), QStringLiteral("10|10|0|0|0.5|5"));
    QCOMPARE(row(QStringLiteral("select dtultvenda from cadprod where codprod = 1")),
             QStringLiteral("2026-03-16"));
    QCOMPARE(row(QStringLiteral("select dtultvisita from cadcliente where codcli = 11")),
             QStringLiteral("2026-03-16"));
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    // After the release the window is as after any inserted line: "Inserir" waits for the next
    // product and the kind of sale is fixed.
    QVERIFY(!w.btnInserir->isEnabled());
    QVERIFY(!w.rgTipoPedido->isEnabled());
    // An internal sale's stock waits for its Save.
    QCOMPARE(stockOf(1), 10.0);
}

// The release's commit refused once by the server is run again unseen: one
// release row, one line, and no error box.
// The line the release wrote, and the totals it wrote into the header, are
// this screen's own: a Save right after it is no post over another's change.
void TestVendaDeProdutos::liberacaoSeguidaDoSalvar()
{
    // No reload comes between the release and the Save, so the window itself has to know the row
    // as the release left it. Were its copy stale, the Save would be refused as a change made
    // elsewhere and its first box would not be the question save() expects.
    seedSupervisor();
    TfrmVendaDeProdutos w;
    typeLineForRelease(w);
    w.btnInserir->click();
    tests::dialogs().take();
    save(w);
    QVERIFY(tests::dialogs().take().isEmpty());
    // Browse means that the header was posted and is no longer being edited, and the totals are
    // the ones the release wrote.
    QCOMPARE(w.tblPedido->State(), platform::DatasetState::Browse);
    QCOMPARE(header(w.currentOrder()), QStringLiteral("10|10|0|0|0.5|5"));
}

// A price released while the order is typed goes with the order its
// "Cancelar" drops.
void TestVendaDeProdutos::liberacaoSaiComOPedidoCancelado()
{
    seedSupervisor();
    TfrmVendaDeProdutos w;
    typeLineForRelease(w);
    w.btnInserir->click();
    tests::dialogs().take();
    // Checked before the cancel, so that the zero at the end shows a removal and not a release
    // that was never written.
    QCOMPARE(count("liberacaopreco"), 1);
    tests::dialogs().answer(Button::Yes);
    w.btnCancelarClick();
    tests::dialogs().take();
    QCOMPARE(count("pedido"), 0);
    QCOMPARE(count("liberacaopreco"), 0);
}

void TestVendaDeProdutos::liberacaoComCommitRecusadoGravaUmaVez()
{
    seedSupervisor();
    TfrmVendaDeProdutos w;
    typeLineForRelease(w);
    {
        // The guard refuses the next commit for as long as it lives. It is built after the typing,
        // so the refusal falls on the insertion and not on the order's creation, and it goes at
        // the closing brace, so later statements run as usual.
        const tests::RefusedCommits refused(1);
        w.btnInserir->click();
        // Shows that a commit was in fact refused. Without this check the test would also pass if
        // the insertion had never met the refusal.
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(shown(),
             (QStringList{QStringLiteral("Valor de venda menor que o custo do produto. Deseja liberar "
                                         "mesmo assim?"),
                          QStringLiteral("TfrmLiberacaoPreco2")}));
    QCOMPARE(count("liberacaopreco"), 1);
    QCOMPARE(lines(w.currentOrder()).size(), 1);
    QCOMPARE(header(w.currentOrder()), QStringLiteral("10|10|0|0|0.5|5"));
}

// Each row spoils one thing: the password, the user's status or the right to release prices. The
// last one leaves the right empty, neither 'S' nor 'N', and is turned down without any box.
void TestVendaDeProdutos::liberacaoRecusadaNaoGravaNada_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("liberaPreco");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("senha_errada") << "S" << "S" << "outra" << list({"Login ou Senha incorreta!"});
    QTest::newRow("usuario_bloqueado")
        << "N" << "S" << "segredo"
        << list({"Este usuário está bloqueado. Procure o administrador do sistema."});
    QTest::newRow("sem_permissao") << "S" << "N" << "segredo"
                                   << list({"Este usuário não tem permissão para liberação e preços."});
    QTest::newRow("permissao_vazia_sem_mensagem") << "S" << "" << "segredo" << QStringList();
}

void TestVendaDeProdutos::liberacaoRecusadaNaoGravaNada()
{
    QFETCH(QString, status);
    QFETCH(QString, liberaPreco);
    QFETCH(QString, typed);
    QFETCH(QStringList, boxes);
    seedSupervisor(status, liberaPreco);
    TfrmVendaDeProdutos w;
    novo(w);
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("2"), QStringLiteral("5"));
    tests::dialogs().answer(Button::Yes);
    for (int i = 0; i < boxes.size(); ++i)
        tests::dialogs().answer(Button::Ok);
    releaseAs(QStringLiteral("SUPER"), typed);
    w.btnInserir->click();
    // The first two entries are the question about the cost and the class of the release window,
    // so what the refusal itself says starts at index 2.
    QCOMPARE(shown().mid(2), boxes);
    QCOMPARE(count("pedidoitens"), 0);
    QCOMPARE(count("liberacaopreco"), 0);
    // The header still reads as New left it, with null totals: the refused line was not even
    // summed.
    QCOMPARE(header(w.currentOrder()), QStringLiteral("-|-|-|-|0|0"));
    QVERIFY(!w.btnInserir->isEnabled());
    // Only a granted release fixes the type of sale.
    QVERIFY(w.rgTipoPedido->isEnabled());

    // Given up with "Cancelar": nothing either.
    product(w, QStringLiteral("1"));
    // The refusal has closed "Inserir", so the product is looked up again before this second
    // attempt; the lookup is what opens the button.
    typeLine(w, QStringLiteral("2"), QStringLiteral("5"));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(QStringLiteral("TfrmLiberacaoPreco2"), [](QDialog *d) {
        child<QPushButton>(d, "BitBtn2")->click();
        return -1;
    });
    w.btnInserir->click();
    tests::dialogs().take();
    QCOMPARE(count("pedidoitens"), 0);
}

// The release lowers an external sale's stock with its line; Save lowers
// only what the release did not.
void TestVendaDeProdutos::vendaExternaComLiberacaoBaixaOEstoqueUmaVez()
{
    // Pieces and stock run together here: the release takes 2 of the 10 rings at once, the
    // ordinary line of 1 waits for Save, and Save leaves 7. If Save lowered every line again, the
    // stock would end at 5.
    seedSupervisor();
    TfrmVendaDeProdutos w;
    novo(w);
    customer(w, QStringLiteral("11"));
    chooseKind(w, 1);
    // Opens the header panel, whose closing button stores the header. The release goes by the
    // stored kind of sale, so without this detour the row would still say internal when the line
    // is released and no stock would move.
    w.Button2->click();
    w.Button1->click(); // the header stored: an external sale
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("2"), QStringLiteral("5"));
    tests::dialogs().answer(Button::Yes);
    releaseAs(QStringLiteral("SUPER"), QStringLiteral("segredo"));
    w.btnInserir->click();
    tests::dialogs().take();
    QCOMPARE(stockOf(1), 8.0);
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("1"));
    w.btnInserir->click();
    save(w);
    const qint64 numped = w.currentOrder();
    QCOMPARE(stockOf(1), 7.0);
    // Two movement rows in the order written, the released 2 first and then the 1 from Save. Both
    // carry the same type, user and time, so the source of the movement cannot be seen in them.
    QCOMPARE(movements(),
             (QStringList{QStringLiteral("1|2|PN|%1|11|1|JOAO|2026-03-16|10:30:00").arg(numped),
                          QStringLiteral("1|1|PN|%1|11|1|JOAO|2026-03-16|10:30:00").arg(numped)}));
    // The pending title bills both lines: 2 x 5 at the released price and 1 x 50 at the list price
    // make 60.
    QCOMPARE(row(QStringLiteral("select concat_ws('|', numped, codcli, parcela, vlliq, dtfaturamento, "
                                "dtvencimento, acertado, moeda) from contasreceber")),
             QStringLiteral("%1|11|0|60|2026-03-16|2026-03-16|N|7").arg(numped));
}

// An external sale whose line a supervisor released below cost took its
// stock at once; the workstation stops before Save. Removed at the next
// login's offer, it gives back all it took as its own "Cancelar" does: the
// stock, with its movement row gone, in the one removal.
void TestVendaDeProdutos::pedidoNaoSalvoExcluidoDevolveALiberacao()
{
    seedSupervisor();
    qint64 numped = 0;
    {
        // Built on the heap so that the test decides when it goes. Deleting it with the order
        // still open stands for a workstation that stops, and the order row with its line stays in
        // the database.
        auto *w = new TfrmVendaDeProdutos;
        novo(*w);
        customer(*w, QStringLiteral("11"));
        chooseKind(*w, 1);
        w->Button2->click();
        w->Button1->click(); // the header stored: an external sale
        product(*w, QStringLiteral("1"));
        typeLine(*w, QStringLiteral("2"), QStringLiteral("5"));
        tests::dialogs().answer(Button::Yes);
        releaseAs(QStringLiteral("SUPER"), QStringLiteral("segredo"));
        w->btnInserir->click();
        tests::dialogs().take();
        numped = w->currentOrder();
        delete w; // the stop: neither saved nor cancelled
    }
    QCOMPARE(stockOf(1), 8.0);
    QCOMPARE(movements().size(), 1);
    // The offer first asks whether to finish the order and, after a No, whether to delete it. The
    // order of the two answers matters, since they are handed out in turn.
    tests::dialogs().answer(Button::No);  // "... Deseja terminá-lo agora?"
    tests::dialogs().answer(Button::Yes); // "Deseja excluir o pedido ..., que não foi salvo?"
    offerUnsavedOrders(nullptr);
    QCOMPARE(tests::dialogs().takeTexts().value(1),
             QStringLiteral("Deseja excluir o pedido %1, que não foi salvo?").arg(numped));
    QCOMPARE(count("pedido"), 0);
    QCOMPARE(count("pedidoitens"), 0);
    QCOMPARE(stockOf(1), 10.0);
    QCOMPARE(movements(), QStringList());
}

// The expected values cross the kind of sale with VerEstoque. With 'S' the stock goes down at Save
// for the internal sale and the pre-sale alike; with 'N' only the external sale lowers it. Billing
// depends on the kind alone: external sales and pre-sales get a title, internal ones wait for the
// cash desk.
void TestVendaDeProdutos::salvarConformeOTipoDeVenda_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("verEstoque");
    QTest::addColumn<double>("anel");
    QTest::addColumn<int>("movements");
    QTest::addColumn<bool>("billed");
    QTest::newRow("interna_espera_o_caixa") << 0 << "N" << 10.0 << 0 << false;
    // A row for each line where the Save lowers the stock: the rings', which
    // moves it, and the service's, which does not.
    QTest::newRow("interna_com_estoque_na_venda") << 0 << "S" << 8.0 << 2 << false;
    QTest::newRow("externa_baixa_e_fatura") << 1 << "N" << 8.0 << 2 << true;
    QTest::newRow("pre_venda_fatura_sem_baixar") << 2 << "N" << 10.0 << 0 << true;
    QTest::newRow("pre_venda_com_estoque_na_venda") << 2 << "S" << 8.0 << 2 << true;
}

// Two lines: two rings (resale) and a plating service (not resale).
void TestVendaDeProdutos::salvarConformeOTipoDeVenda()
{
    QFETCH(int, kind);
    QFETCH(QString, verEstoque);
    QFETCH(double, anel);
    QFETCH(int, movements);
    QFETCH(bool, billed);
    setParameter("VerEstoque", verEstoque);
    TfrmVendaDeProdutos w;
    novo(w);
    customer(w, QStringLiteral("10"));
    chooseKind(w, kind);
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("2"));
    w.btnInserir->click();
    product(w, QStringLiteral("3"));
    typeLine(w, QStringLiteral("1"), QStringLiteral("30"));
    w.btnInserir->click();
    QVERIFY(tests::dialogs().take().isEmpty());
    save(w);
    QVERIFY(tests::dialogs().take().isEmpty());

    const qint64 numped = w.currentOrder();
    // The total is 2 x 50 + 1 x 30 = 130 for all rows. The letter expected for the kind is picked
    // from "IEP" by position, so kind 1 gives "E".
    QCOMPARE(row(QStringLiteral("select concat_ws('|', tipopedido, codcli, vltotal, vlliquido, vldesconto, "
                                "ifnull(dtfatura, '-')) from pedido")),
             QStringLiteral("%1|10|130|130|0|%2")
                 .arg(QStringLiteral("IEP").at(kind))
                 .arg(billed ? QStringLiteral("2026-03-16") : QStringLiteral("-")));
    QCOMPARE(stockOf(1), anel);
    // The service has no stock to lower and stays at 0, even where a movement row is written for
    // its line.
    QCOMPARE(stockOf(3), 0.0);
    QCOMPARE(count("extratoitens"), movements);
    QCOMPARE(row(QStringLiteral("select concat_ws('|', numped, vlliq, moeda) from contasreceber")),
             billed ? QStringLiteral("%1|130|7").arg(numped) : QString());
    // Both products get the date of the sale, the service included, and that holds for sales still
    // waiting for the cash desk.
    QCOMPARE(row(QStringLiteral("select count(*) from cadprod where dtultvenda = '2026-03-16'")),
             QStringLiteral("2"));
    QCOMPARE(row(QStringLiteral("select dtultvisita from cadcliente where codcli = 10")),
             QStringLiteral("2026-03-16"));
    // The window is closed for entry again. After a Save the search button is not among the
    // enabled ones, unlike after a cancel, where it is.
    QCOMPARE(onButtons(w), list({"btnNovo", "btnSair"}));
    QVERIFY(!w.edtCodProd->isEnabled());
    QCOMPARE(w.edtCodProd->text(), QStringLiteral("0"));
    QCOMPARE(w.edtQt->text(), QStringLiteral("0,0"));
    QCOMPARE(w.tblPedido->State(), platform::DatasetState::Browse);
}

// An external sale shows a line of 2 rings; another workstation makes it 7
// before "Salvar". The Save is over the lines as the grid showed them: it
// names the quantity, shown and now, before its question, nothing is billed
// and no stock moves; the grid then shows 7, and the next "Salvar" bills
// what the clerk sees.
void TestVendaDeProdutos::salvarComLinhaMudadaEmOutraEstacao()
{
    TfrmVendaDeProdutos w;
    novo(w);
    customer(w, QStringLiteral("10"));
    chooseKind(w, 1);
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("2"), QStringLiteral("60"));
    w.btnInserir->click();
    tests::dialogs().take();
    // Number and stock are taken before the other station acts, so the later checks compare with
    // what this window had seen.
    const qint64 numped = w.currentOrder();
    const double stock = stockOf(1);
    tests::SecondDesk desk;
    // The change is made as another workstation. The total goes with the quantity, 7 x 60 = 420,
    // so the stored line is consistent and the refusal can come only from the difference with what
    // the grid shows.
    desk.act([&] {
        tests::exec(QStringLiteral("update pedidoitens set qt = 7, vlliq = 420 where numped = ? and codprod = 1"),
                    {numped});
    });
    // Only an Ok is queued, because the refusal has to come before the question about closing the
    // order. The single text compared below proves that the question was not asked.
    tests::dialogs().answer(Button::Ok);
    w.btnSalvarClick();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("A quantidade do item %1 mudou em outra estação (2,00 na tela, 7,00 agora); "
                                        "o total do item %1 mudou em outra estação (120,00 na tela, 420,00 agora); "
                                        "nada foi gravado. A tela já mostra o pedido como está agora.")
                             .arg(row(QStringLiteral("select referencia from cadprod where codprod = 1")))});
    QCOMPARE(count("contasreceber"), 0);
    QCOMPARE(stockOf(1), stock);
    // The refusal also refreshes the grid. Had the old line stayed there, the next Save would be
    // refused for the same reason again.
    QVERIFY(w.qryItensPedido->Locate(QStringLiteral("codprod"), 1));
    QCOMPARE(w.qryItensPedido->FieldByName(QStringLiteral("qt")).AsMoney(), platform::Money(7));
    save(w);
    QCOMPARE(row(QStringLiteral("select vlliq from contasreceber where numped = ?"), {numped}), QStringLiteral("420"));
}

// Another workstation changes a line and the header's observation before
// "Salvar": the refusal over the line names the observation too and the
// window shows the whole order as it now is, so the same "Salvar" pressed
// again saves what the clerk sees instead of being refused once more for
// the header.
void TestVendaDeProdutos::salvarComLinhaECabecalhoMudadosEmOutraEstacao()
{
    TfrmVendaDeProdutos w;
    w.show();
    novo(w);
    customer(w, QStringLiteral("10"));
    chooseKind(w, 1);
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("2"), QStringLiteral("60"));
    w.btnInserir->click();
    tests::dialogs().take();
    const qint64 numped = w.currentOrder();
    tests::SecondDesk desk;
    desk.act([&] {
        tests::exec(QStringLiteral("update pedidoitens set qt = 7, vlliq = 420 where numped = ? and codprod = 1"),
                    {numped});
        // Changes the header as well as the line, so two differences are waiting when the Save
        // compares. Both have to come up in the one refusal.
        tests::exec(QStringLiteral("update pedido set obs1 = 'ENTREGAR CEDO' where numped = ?"), {numped});
    });
    const QString reference = row(QStringLiteral("select referencia from cadprod where codprod = 1"));
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("A quantidade do item %1 mudou em outra estação (2,00 na tela, 7,00 agora); "
                                        "o total do item %1 mudou em outra estação (120,00 na tela, 420,00 agora); "
                                        "nada foi gravado. Outra estação mudou: A observação do pedido (vazio na "
                                        "tela, ENTREGAR CEDO agora). A tela já mostra o pedido como está agora.")
                             .arg(reference)});
    QCOMPARE(count("contasreceber"), 0);
    // The window's own copy of the header already holds the other station's observation, which is
    // what lets the second Save pass without another refusal and without writing the old, empty
    // text back.
    QCOMPARE(w.tblPedido->FieldByName(QStringLiteral("obs1")).AsString(), QStringLiteral("ENTREGAR CEDO"));
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().value(0), QStringLiteral("Deseja encerrar esse pedido?"));
    QCOMPARE(row(QStringLiteral("select vlliq from contasreceber where numped = ?"), {numped}), QStringLiteral("420"));
    // The saved order keeps the other station's text and bills its quantity, 7 x 60 = 420.
    QCOMPARE(row(QStringLiteral("select concat_ws('|', obs1, vlliquido) from pedido where numped = ?"), {numped}),
             QStringLiteral("ENTREGAR CEDO|420"));
}

void TestVendaDeProdutos::salvarRespondendoNaoReescreveTotais()
{
    TfrmVendaDeProdutos w;
    novo(w);
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("2"));
    w.btnInserir->click();
    // Totals gone wrong in the row as the window holds it (an edit rewrites
    // only over the row as read, so the window reads them so).
    tests::exec(QStringLiteral("update pedido set vltotal = null, vlliquido = null"));
    // The window is told to take the emptied totals as the values it had read. Otherwise they
    // would count as a change made elsewhere, and the rewrite would be refused.
    w.tblPedido->takeAsRead({QStringLiteral("vltotal"), QStringLiteral("vlliquido")});
    tests::dialogs().answer(Button::No);
    w.btnSalvarClick();
    QCOMPARE(tests::dialogs().takeTexts(), list({"Deseja encerrar esse pedido?"}));
    // Answering No keeps the order open, yet the totals are summed again from the lines, 2 x 50 =
    // 100, and written to the header.
    QCOMPARE(header(w.currentOrder()), QStringLiteral("100|100|0|0|0|0"));
    QCOMPARE(onButtons(w), list({"btnSalvar", "btnCancelar"}));
    QCOMPARE(w.tblPedido->State(), platform::DatasetState::Edit);
}

// The installments are typed at the order: Save ends at their dialog,
// neither billing nor printing.
void TestVendaDeProdutos::salvarComParcelasAbreOParcelamento()
{
    setParameter("LancContReceberPedido", QStringLiteral("S"));
    setParameter("ImpMatricial", QStringLiteral("S"));
    class Parcelas : public QDialog, public platform::Takes<OrderInstallments>
    {
    public:
        using QDialog::QDialog;
        void prepare(const OrderInstallments &order) override { given = order; }
        OrderInstallments given;
    };
    OrderInstallments given;
    // The registry builds windows by name, so replacing the entry is enough for the sales window
    // to open this dialog without knowing about it. The static_cast in the handler below relies on
    // this factory being the one that made the dialog.
    platform::WindowRegistry::instance().replace(QStringLiteral("TfrmParcelasPedido"), [](QWidget *owner) {
        auto *d = new Parcelas(owner);
        d->setObjectName(QStringLiteral("StandIn"));
        return d;
    });
    tests::dialogs().onModal(QStringLiteral("QDialog"), [&](QDialog *d) {
        // Copied out while the dialog is alive; the checks run after it has closed.
        given = static_cast<Parcelas *>(d)->given;
        return 0;
    });
    TfrmVendaDeProdutos w;
    novo(w);
    customer(w, QStringLiteral("11"));
    chooseKind(w, 1);
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("3"));
    w.btnInserir->click();
    tests::dialogs().answer(Button::Yes);
    w.btnSalvarClick();
    QCOMPARE(shown(), list({"Deseja encerrar esse pedido?", "QDialog"}));
    QCOMPARE(given.numped, w.currentOrder());
    QCOMPARE(given.codcli.toInt(), 11);
    QCOMPARE(given.cliente, QStringLiteral("ANA LIMA"));
    // Three rings at 50 make the 150 to be split. The stock goes down already, 10 - 3 = 7, while
    // the billing date and the title are left out.
    QCOMPARE(given.total, platform::Money(150));
    QCOMPARE(row(QStringLiteral("select ifnull(dtfatura, '-') from pedido")), QStringLiteral("-"));
    QCOMPARE(count("contasreceber"), 0);
    QCOMPARE(stockOf(1), 7.0);
}

// An order without lines gets a second question after the closing one. With Yes to both, the order
// is deleted and the window goes back to its opening state, search button included.
void TestVendaDeProdutos::salvarSemItensOfereceExcluir()
{
    TfrmVendaDeProdutos w;
    novo(w);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    w.btnSalvarClick();
    QCOMPARE(tests::dialogs().takeTexts(),
             list({"Deseja encerrar esse pedido?",
                   "Este pedido não contém itens digitados. Deseja excluí-lo?"}));
    QCOMPARE(count("pedido"), 0);
    QCOMPARE(onButtons(w), list({"btnNovo", "btnLocalizar", "btnSair"}));
    QVERIFY(w.Label8->isHidden());
    QVERIFY(!w.edtCodProd->isEnabled());
}

// Billed and split at the cash desk while still on this form: the form lets
// it go without writing.
void TestVendaDeProdutos::salvarPedidoFaturadoEParceladoNoCaixa()
{
    setParameter("VerEstoque", QStringLiteral("S"));
    TfrmVendaDeProdutos w;
    novo(w);
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("2"));
    w.btnInserir->click();
    // 77 is a mark that no calculation here would give: the line sums to 100, so finding 77
    // afterwards shows that the totals were not rewritten.
    tests::exec(QStringLiteral("update pedido set dtfatura = '2026-03-16', vlliquido = 77"));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvarClick();
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].text, QStringLiteral("Deseja encerrar esse pedido?"));
    QCOMPARE(boxes[1].text, QStringLiteral("Não posso alterar esse pedido"));
    // Told after the order's lock was given back, not while the user reads.
    QVERIFY(!boxes[1].inTransaction);
    QCOMPARE(row(QStringLiteral("select vlliquido from pedido")), QStringLiteral("77"));
    // VerEstoque is on, so a Save that went through would have left 8.
    QCOMPARE(stockOf(1), 10.0);
    QCOMPARE(onButtons(w), list({"btnNovo", "btnSair"}));
}

// Cancelled after the cash desk billed it: the order stays, and the box comes
// once the order's lock is given back.
void TestVendaDeProdutos::cancelarPedidoFaturadoNoCaixa()
{
    TfrmVendaDeProdutos w;
    novo(w);
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("2"));
    w.btnInserir->click();
    // Billed behind the window's back, after the line went in, so the window still offers its
    // cancel and the check has to be made on the row itself.
    tests::exec(QStringLiteral("update pedido set dtfatura = '2026-03-16'"));
    // One answer for the question and one for the refusal that follows it.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnCancelarClick();
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].text, QStringLiteral("Não posso alterar esse pedido"));
    QVERIFY(!boxes[1].inTransaction);
    QCOMPARE(count("pedido"), 1);
}

void TestVendaDeProdutos::recarregarESalvarDeNovo()
{
    setParameter("VerEstoque", QStringLiteral("S"));
    TfrmVendaDeProdutos w;
    // Salesperson 8 is external, so the ring's commission is 8% and not 5%: 4 a piece, which gives
    // 12 for the three pieces at the end.
    novo(w, QStringLiteral("8"));
    customer(w, QStringLiteral("11"));
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("2"));
    w.btnInserir->click();
    save(w);
    const qint64 numped = w.currentOrder();
    QCOMPARE(stockOf(1), 8.0);

    tests::dialogs().onModal(QStringLiteral("TfrmProcPedido1"), [&](QDialog *d) {
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        // Return is pressed only if the order is in the list. If it is missing, the dialog closes
        // without a pick and the checks on the window below fail.
        if (grid->dataset()->Locate(QStringLiteral("numped"), numped))
            QTest::keyClick(grid, Qt::Key_Return);
        return 0;
    });
    w.btnLocalizarClick();
    tests::dialogs().take();
    // A reloaded order offers only "Salvar": it was saved before, so it can no longer be cancelled
    // from here.
    QCOMPARE(onButtons(w), list({"btnSalvar"}));
    QCOMPARE(w.Label8->text(), QStringLiteral("Pedido: \n%1").arg(numped));
    QCOMPARE(w.edtCodCliente->text(), QStringLiteral("11"));
    QCOMPARE(w.lblCliente->text(), QStringLiteral("ANA LIMA"));
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    QVERIFY(!w.edtCodfunc->isEnabled());
    QVERIFY(w.edtVlUnit->isEnabled());

    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("1"));
    w.btnInserir->click();
    save(w);
    // The second Save lowers only the line added since the first, from 8 to 7, and adds one
    // movement row to the one already there.
    QCOMPARE(stockOf(1), 7.0);
    QCOMPARE(movements().size(), 2);
    QCOMPARE(header(numped), QStringLiteral("150|150|0|0|12|8"));
}

// An order the cash desk billed while the billing lowers the stock, reloaded
// and a line launched as an exchange: the Save takes what changed since the
// billing as the billing's own rows, so the goods come back on the shelf.
void TestVendaDeProdutos::trocaNoPedidoFaturadoNoCaixaMoveOEstoque()
{
    TfrmVendaDeProdutos w;
    novo(w);
    customer(w, QStringLiteral("11"));
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("2"));
    w.btnInserir->click();
    save(w);
    const qint64 numped = w.currentOrder();
    // An internal sale with VerEstoque at 'N' leaves the stock alone at Save; the lowering belongs
    // to the cash desk.
    QCOMPARE(stockOf(1), 10.0);
    // These steps play the cash desk's billing: the date on the order, a pending title of 100 and
    // the stock movement, so that the reloaded order looks as if it had been billed there.
    tests::exec(QStringLiteral("update pedido set dtfatura = '2026-03-16' where numped = ?"), {numped});
    tests::exec(QStringLiteral("insert into contasreceber (numped, parcela, codcli, vlliq, acertado) "
                               "values (?, '0', 11, 100, 'N')"),
                {numped});
    {
        // The movement runs in a transaction of its own and needs the explicit commit; without it
        // the order's rows would not be there for the later steps.
        platform::Transaction transaction;
        stock::moveOrderLines(numped, stock::BilledAtCashDesk);
        transaction.commit();
    }
    QCOMPARE(stockOf(1), 8.0);

    tests::dialogs().onModal(QStringLiteral("TfrmProcPedido1"), [&](QDialog *d) {
        // Ticked before the search for the row, since the order is billed by now and has to be
        // among those listed.
        child<QCheckBox>(d, "CheckBox1")->click(); // "Somente os Faturados"
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        if (grid->dataset()->Locate(QStringLiteral("numped"), numped))
            QTest::keyClick(grid, Qt::Key_Return);
        return 0;
    });
    w.btnLocalizarClick();
    tests::dialogs().take();
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    tests::dialogs().answer(Button::Yes);
    w.LanarcomoTroca1->trigger();
    tests::dialogs().take();
    save(w);
    // The line went from 2 sold to 2 returned. The billing took 2, the exchange should leave 2
    // more than at the start, so Save moves the difference, -2 - 2 = -4, and the stock goes from 8
    // to 12.
    QCOMPARE(stockOf(1), 12.0);
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(concat_ws('|', codprod, qt + 0, tipo) "
                                          "order by codextrato) from extratoitens"))
                 .toString(),
             QStringLiteral("1|2|SP,1|-4|SP"));
    // The title follows the exchanged line: 2 x 50 turned negative is -100.
    QCOMPARE(tests::scalar(QStringLiteral("select vlliq + 0 from contasreceber")).toString(),
             QStringLiteral("-100"));
}

// An order whose header carries a discount of its own (given in the order's
// edit window), reloaded and saved again: the save puts the header's discount
// back to nothing and its totals add up again. Mutant to plant:
// sales/entry/ordersave.cpp's kWriteTotals taking the stored discount off the
// net even when the save resets it ("vlliquido = :vlliquido - ifnull(vldesconto, 0)").
void TestVendaDeProdutos::recarregarPedidoComDescontoNoCabecalho()
{
    TfrmVendaDeProdutos w;
    novo(w);
    customer(w, QStringLiteral("11"));
    product(w, QStringLiteral("1"));
    // Four rings make 200, so the discount of 30 set below leaves the 170 written with it, and the
    // header is consistent before it is reloaded.
    typeLine(w, QStringLiteral("4"));
    w.btnInserir->click();
    save(w);
    const qint64 numped = w.currentOrder();
    QCOMPARE(header(numped).section(u'|', 0, 2), QStringLiteral("200|200|0"));
    tests::exec(QStringLiteral("update pedido set vldesconto = 30, vlliquido = 170 where numped = ?"), {numped});

    tests::dialogs().onModal(QStringLiteral("TfrmProcPedido1"), [&](QDialog *d) {
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        if (grid->dataset()->Locate(QStringLiteral("numped"), numped))
            QTest::keyClick(grid, Qt::Key_Return);
        return 0;
    });
    w.btnLocalizarClick();
    tests::dialogs().take();
    save(w);
    const QStringList totals = header(numped).split(u'|');
    // Compared twice on purpose of different rules: first the exact figures, with the discount
    // back at 0, then that gross less discount equals net. A net left at 170 beside a discount of
    // 0 would break both.
    QCOMPARE(totals.mid(0, 3), (QStringList{QStringLiteral("200"), QStringLiteral("200"), QStringLiteral("0")}));
    QCOMPARE(totals.at(0).toDouble() - totals.at(2).toDouble(), totals.at(1).toDouble());
}

// "Localizar" clicked while a reloaded order is in hand saves that order
// first, with Save's own question: the pick no longer reopens another order
// over it, its typed observation lost and its new line's stock never moved.
// Answered No, the order stays in hand and no search opens.
void TestVendaDeProdutos::localizarComPedidoNaMaoSalvaAntes()
{
    setParameter("VerEstoque", QStringLiteral("S"));
    // Two orders saved, each in a window of its own.
    const auto saveOrder = [](const QString &quantity) {
        TfrmVendaDeProdutos typed;
        novo(typed);
        customer(typed, QStringLiteral("11"));
        product(typed, QStringLiteral("1"));
        typeLine(typed, quantity);
        typed.btnInserir->click();
        save(typed);
        return typed.currentOrder();
    };
    const qint64 first = saveOrder(QStringLiteral("2"));
    const qint64 second = saveOrder(QStringLiteral("1"));
    QCOMPARE(stockOf(1), 7.0);

    TfrmVendaDeProdutos w;
    w.show();
    QVERIFY(pickWithMouse(w, first));
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("1"));
    QTest::mouseClick(w.btnInserir, Qt::LeftButton);
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    // Typed but not stored, since the panel's closing button is not pressed. The text has to reach
    // the row through the Save that "Localizar" makes.
    type(w.DBEdit1, QStringLiteral("presente"));
    // Taking the record here both checks that no box came up so far and leaves it empty for the
    // next step.
    QCOMPARE(shown(), list({"TfrmProcPedido1"}));

    tests::dialogs().answer(Button::No);
    QTest::mouseClick(w.btnLocalizar, Qt::LeftButton);
    QCOMPARE(shown(), list({"Deseja encerrar esse pedido?"}));
    QCOMPARE(w.currentOrder(), first);
    QVERIFY(w.btnSalvar->isEnabled());
    QCOMPARE(stockOf(1), 7.0);

    // The Yes is for the closing question, which comes before the search. The search's own handler
    // is queued inside pickWithMouse().
    tests::dialogs().answer(Button::Yes);
    QVERIFY(pickWithMouse(w, second));
    QCOMPARE(shown(), list({"Deseja encerrar esse pedido?", "TfrmProcPedido1"}));
    QCOMPARE(w.currentOrder(), second);
    // The first order's new line of 1 took the stock from 7 to 6, so it was saved and not dropped
    // when the second order was opened. Its total, 3 x 50 = 150, says the same.
    QCOMPARE(stockOf(1), 6.0);
    QCOMPARE(row(QStringLiteral("select obs2 from pedido where numped = ?"), {first}),
             QStringLiteral("PRESENTE"));
    QCOMPARE(header(first).section(u'|', 0, 1), QStringLiteral("150|150"));
}

void TestVendaDeProdutos::vendaExternaSalvaNaoRecarrega()
{
    TfrmVendaDeProdutos w;
    novo(w);
    chooseKind(w, 1);
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("1"));
    w.btnInserir->click();
    save(w);
    const qint64 numped = w.currentOrder();
    bool stayedOpen = false;
    tests::dialogs().onModal(QStringLiteral("TfrmProcPedido1"), [&](QDialog *d) {
        // Shown so that isVisible() can tell, after Return, whether the pick was accepted. Here it
        // has to stay open, because an external sale is billed at its Save and cannot be reopened.
        d->show();
        child<QCheckBox>(d, "CheckBox1")->click(); // billed orders
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        if (grid->dataset()->Locate(QStringLiteral("numped"), numped))
            QTest::keyClick(grid, Qt::Key_Return);
        stayedOpen = d->isVisible();
        return 0;
    });
    // One answer for the refusal raised from inside the search window, which is why it is listed
    // after that window's class.
    tests::dialogs().answer(Button::Ok);
    w.btnLocalizarClick();
    QCOMPARE(shown(), list({"TfrmProcPedido1", "Não posso alterar esse pedido"}));
    QVERIFY(stayedOpen);
    QCOMPARE(onButtons(w), list({"btnNovo", "btnSair"}));
}

// A price of three decimals, as the price mask takes it, makes a line of a
// fraction of a cent: the line, the order and its pending title keep the
// total at the cent (half away from zero), the price its three decimals.
void TestVendaDeProdutos::vendaExternaFicaNoCentavo()
{
    // Stock in hand for the three pieces, through the stock writer.
    tests::physicalStockTo({3}, stock::Quantity(10), QVariant());
    tests::fiscalStockTo(3, stock::Quantity(10));
    TfrmVendaDeProdutos w;
    novo(w);
    customer(w, QStringLiteral("10"));
    chooseKind(w, 1);
    product(w, QStringLiteral("3"));
    // 3 x 30,935 is 92,805, half a cent above 92,80, and rounding half away from zero gives 92,81.
    // The screen shows the rounded figure with three decimals.
    typeLine(w, QStringLiteral("3"), QStringLiteral("30,935"));
    QCOMPARE(w.edtVlTotal->text(), QStringLiteral("92,810"));
    w.btnInserir->click();
    QVERIFY(tests::dialogs().take().isEmpty());
    save(w);
    QVERIFY(tests::dialogs().take().isEmpty());
    const qint64 numped = w.currentOrder();
    QCOMPARE(row(QStringLiteral("select concat_ws('|', punit, vlliq) from pedidoitens where numped = ?"), {numped}),
             QStringLiteral("30.935|92.81"));
    QCOMPARE(row(QStringLiteral("select concat_ws('|', vltotal, vlliquido) from pedido where numped = ?"), {numped}),
             QStringLiteral("92.81|92.81"));
    QCOMPARE(row(QStringLiteral("select concat_ws('|', parcela, vlliq) from contasreceber where numped = ?"),
                 {numped}),
             QStringLiteral("0|92.81"));
    // The sweep reaches the columns this sale wrote, and finds no fraction.
    const QStringList swept = tests::cashDeskMoneyColumns();
    for (const char *column : {"pedidoitens.vlliq", "pedido.vltotal", "pedido.vlliquido", "contasreceber.vlliq"})
        QVERIFY2(swept.contains(QString::fromLatin1(column)), column);
    QCOMPARE(tests::fractionsOfCent(), QStringList());
}

// A No leaves the order as it is, and a Yes removes the order with its lines and puts the window
// back to its opening state with the fields cleared.
void TestVendaDeProdutos::cancelar()
{
    TfrmVendaDeProdutos w;
    novo(w);
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("2"));
    w.btnInserir->click();
    tests::dialogs().answer(Button::No);
    w.btnCancelarClick();
    QCOMPARE(tests::dialogs().takeTexts(), list({"Deseja cancelar esse pedido?"}));
    QCOMPARE(count("pedido"), 1);

    tests::dialogs().answer(Button::Yes);
    w.btnCancelarClick();
    tests::dialogs().take();
    QCOMPARE(count("pedido"), 0);
    QCOMPARE(count("pedidoitens"), 0);
    QCOMPARE(onButtons(w), list({"btnNovo", "btnLocalizar", "btnSair"}));
    QVERIFY(!w.edtCodProd->isEnabled());
    QCOMPARE(w.edtQt->text(), QStringLiteral("0,0"));
    QCOMPARE(w.edtVlUnit->text(), QStringLiteral("0,00"));
    // The grid's dataset has to be empty as well, or the next order would begin with the dropped
    // order's lines on screen.
    QVERIFY(w.qryItensPedido->IsEmpty());
}

// Cancelled after a release lowered an external sale's stock: the stock
// comes back with the movement rows gone.
void TestVendaDeProdutos::cancelarDevolveOEstoqueDaLiberacao()
{
    seedSupervisor();
    TfrmVendaDeProdutos w;
    novo(w);
    // The kind is written straight to the table while the window's own button still says internal.
    // The stock falling to 7 after the release shows that the release goes by the stored kind.
    tests::exec(QStringLiteral("update pedido set tipopedido = 'E'"));
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("3"), QStringLiteral("5"));
    tests::dialogs().answer(Button::Yes);
    releaseAs(QStringLiteral("SUPER"), QStringLiteral("segredo"));
    w.btnInserir->click();
    tests::dialogs().take();
    QCOMPARE(stockOf(1), 7.0);
    tests::dialogs().answer(Button::Yes);
    w.btnCancelarClick();
    tests::dialogs().take();
    // Undone by removing the movement as well as adding the 3 back. A count other than zero below
    // would mean a second, opposite row had been written in its place.
    QCOMPARE(stockOf(1), 10.0);
    QCOMPARE(count("extratoitens"), 0);
    QCOMPARE(count("pedidoitens"), 0);
}

// A commit refused once (a cluster refuses one that another node's
// transaction beat to its rows) is run again unseen: the line, the external
// sale's save with its stock and its pending title, and then the cancel of a
// second order, each written once, and nobody is told of the refusal.
void TestVendaDeProdutos::commitRecusadoGravaUmaVez()
{
    TfrmVendaDeProdutos w;
    novo(w);
    customer(w, QStringLiteral("10"));
    chooseKind(w, 1);
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("2"));
    {
        // One guard for each step, so every operation meets its own refusal. A single guard around
        // all of them would be used up by the first commit.
        const tests::RefusedCommits refused(1);
        w.btnInserir->click();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(count("pedidoitens"), 1);
    {
        const tests::RefusedCommits refused(1);
        save(w);
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    const qint64 numped = w.currentOrder();
    QCOMPARE(row(QStringLiteral("select concat_ws('|', tipopedido, codcli, vlliquido, ifnull(dtfatura, '-')) "
                                "from pedido")),
             QStringLiteral("E|10|100|2026-03-16"));
    QCOMPARE(row(QStringLiteral("select concat_ws('|', numped, parcela, vlliq) from contasreceber")),
             QStringLiteral("%1|0|100").arg(numped));
    // One refused and repeated save must not lower the stock twice: 10 - 2 = 8, with a single
    // movement row and a single title.
    QCOMPARE(stockOf(1), 8.0);
    QCOMPARE(count("extratoitens"), 1);
    QCOMPARE(onButtons(w), list({"btnNovo", "btnSair"}));

    // The same window goes on with a second order, so the counts of 1 at the end are the first
    // order, untouched by the cancel of the second.
    novo(w);
    product(w, QStringLiteral("2"));
    typeLine(w, QStringLiteral("1"));
    w.btnInserir->click();
    tests::dialogs().take();
    {
        const tests::RefusedCommits refused(1);
        tests::dialogs().answer(Button::Yes);
        w.btnCancelarClick();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(), list({"Deseja cancelar esse pedido?"}));
    QCOMPARE(count("pedido"), 1);
    QCOMPARE(count("pedidoitens"), 1);
    QCOMPARE(onButtons(w), list({"btnNovo", "btnLocalizar", "btnSair"}));
}

void TestVendaDeProdutos::trocaOuExclusaoDeLinhaMudadaEmOutraEstacao_data()
{
    QTest::addColumn<bool>("exchange"); // this desk's click: "Lançar como Troca", else "Excluir Item"
    QTest::newRow("troca") << true;
    QTest::newRow("exclusao") << false;
}

// Two desks hold the same order, both grids showing 6 bracelets sold; the
// other desk turns the line into an exchange first. This desk's exchange
// turns the stored signs over again and would silently undo the other's;
// its deletion would take away a line it never saw as an exchange. Either
// is refused naming the change, and the grid shows the line as it now is.
void TestVendaDeProdutos::trocaOuExclusaoDeLinhaMudadaEmOutraEstacao()
{
    QFETCH(bool, exchange);
    TfrmVendaDeProdutos w;
    novo(w);
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("2"));
    w.btnInserir->click();
    product(w, QStringLiteral("4"));
    typeLine(w, QStringLiteral("6"));
    w.btnInserir->click();
    const qint64 numped = w.currentOrder();
    save(w);
    // Reloaded after its Save, so that this window holds a finished order with its lines as read,
    // just as a second desk would.
    QVERIFY(w.reloadOrder(numped));
    // The bracelets were inserted last, so the last row is the one that both desks act on.
    w.qryItensPedido->Last();
    tests::dialogs().take();

    tests::SecondDesk desk;
    // Answer and take stay inside the other desk's turn, so nothing of its dialogs is left over
    // for this window. A QVERIFY that fails in here leaves only the lambda and not the test.
    desk.act([&] {
        TfrmVendaDeProdutos other;
        QVERIFY(other.reloadOrder(numped));
        other.qryItensPedido->Last();
        tests::dialogs().answer(Button::Yes);
        other.LanarcomoTroca1->trigger();
        tests::dialogs().take();
    });
    // 6 bracelets at 25 make 150, and an exchange turns all three signs. Turned a second time the
    // line would read "6|25|150" again, so finding this string at the end shows that this desk's
    // click changed nothing.
    const QString exchanged = QStringLiteral("-6|-25|-150");
    const QString line = QStringLiteral("select concat_ws('|', qt, punit, vlliq) from pedidoitens where codprod = 4");
    QCOMPARE(row(line), exchanged);

    // Both clicks ask first, so the Yes is for the question and the Ok for the refusal. The change
    // is noticed only after the user has confirmed.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    if (exchange)
        w.LanarcomoTroca1->trigger();
    else
        w.ExcluirItem1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{exchange ? QStringLiteral("Deseja fazer informar uma troca com esse item?")
                                   : QStringLiteral("Deseja excluir esse item?"),
                          QStringLiteral("A quantidade do item PU0004 mudou em outra estação (6,00 na tela, "
                                         "-6,00 agora); o preço do item PU0004 mudou em outra estação (25,00 na "
                                         "tela, -25,00 agora); o total do item PU0004 mudou em outra estação "
                                         "(150,00 na tela, -150,00 agora); nada foi gravado. A tela já mostra o "
                                         "pedido como está agora.")}));
    QCOMPARE(row(line), exchanged);
    QCOMPARE(count("pedidoitens"), 2);
    QVERIFY(w.qryItensPedido->Locate(QStringLiteral("codprod"), 4));
    QCOMPARE(w.qryItensPedido->FieldByName(QStringLiteral("qt")).AsFloat(), -6.0);
}

void TestVendaDeProdutos::excluirItemETroca()
{
    TfrmVendaDeProdutos w;
    novo(w);
    product(w, QStringLiteral("1"));
    typeLine(w, QStringLiteral("2"));
    w.btnInserir->click();
    product(w, QStringLiteral("4"));
    typeLine(w, QStringLiteral("6"));
    w.btnInserir->click();
    const qint64 numped = w.currentOrder();
    // 2 x 50 and 6 x 25 make 250.
    QCOMPARE(header(numped), QStringLiteral("250|250|0|0|0|0"));

    // Exchanged: quantity, price and total negated; twice, as before.
    w.qryItensPedido->Last();
    tests::dialogs().answer(Button::Yes);
    w.LanarcomoTroca1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), list({"Deseja fazer informar uma troca com esse item?"}));
    QCOMPARE(row(QStringLiteral("select concat_ws('|', qt, punit, vlliq) from pedidoitens where codprod = 4")),
             QStringLiteral("-6|-25|-150"));
    QCOMPARE(w.qryItensPedido->FieldByName(QStringLiteral("codprod")).AsInteger(), 4);
    // 100 for the rings less 150 for the returned bracelets; an exchange may take an order's total
    // below zero.
    QCOMPARE(w.lblTotal->text(), QStringLiteral("-50,00"));
    tests::dialogs().answer(Button::Yes);
    w.LanarcomoTroca1->trigger();
    tests::dialogs().take();
    QCOMPARE(row(QStringLiteral("select concat_ws('|', qt, punit, vlliq) from pedidoitens where codprod = 4")),
             QStringLiteral("6|25|150"));

    tests::dialogs().answer(Button::No);
    w.ExcluirItem1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), list({"Deseja excluir esse item?"}));
    QCOMPARE(count("pedidoitens"), 2);
    // The current row stays on the bracelets through both exchanges, so this deletes them and
    // leaves the rings' 100. The next deletion then takes the rings, with no move in between.
    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1->trigger();
    tests::dialogs().take();
    QCOMPARE(header(numped), QStringLiteral("100|100|0|0|0|0"));
    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1->trigger();
    tests::dialogs().take();
    QCOMPARE(count("pedidoitens"), 0);
    // Emptied by deletions, the totals are written as zeros and do not go back to the nulls of a
    // new order. The order itself stays.
    QCOMPARE(header(numped), QStringLiteral("0|0|0|0|0|0"));
    QCOMPARE(stockOf(1), 10.0);
}

void TestVendaDeProdutos::observacaoDoPedido()
{
    TfrmVendaDeProdutos w;
    // Panel6 is checked with isVisible() below, which is true for a child only while its window is
    // shown.
    w.show();
    // Without an order there is no row for the observation, so the button answers with a box and
    // the panel stays closed.
    tests::dialogs().answer(Button::Ok);
    w.Button2->click();
    QCOMPARE(tests::dialogs().takeTexts(), list({"Operação não permitida"}));
    QVERIFY(w.Panel6->isHidden());
    novo(w);
    w.Button2->click();
    QVERIFY(w.Panel6->isVisible());
    type(w.DBEdit1, QStringLiteral("entregar cedo"));
    // The closing button stores the text, in capitals, and the order stays in edit state so that
    // the sale can go on.
    w.Button1->click();
    QVERIFY(w.Panel6->isHidden());
    QCOMPARE(row(QStringLiteral("select obs2 from pedido")), QStringLiteral("ENTREGAR CEDO"));
    QCOMPARE(w.tblPedido->State(), platform::DatasetState::Edit);
}

void TestVendaDeProdutos::previsaoDigitadaNumDomingo()
{
    TfrmVendaDeProdutos w;
    novo(w);
    // The digits are typed without separators. 22 March 2026 is a Sunday, and leaving the field
    // moves the forecast to Monday the 23rd.
    type(w.edtPrazo, QStringLiteral("22032026"));
    w.edtPrazoExit();
    QCOMPARE(w.edtPrazo->text(), QStringLiteral("23/03/2026"));
    // The new date is only on screen until the header is stored, and opening and closing the panel
    // is what stores it.
    w.Button2->click();
    w.Button1->click();
    QCOMPARE(row(QStringLiteral("select dtprevisao from pedido")), QStringLiteral("2026-03-23"));
}

// A plating service: the weights out, else in, times the price per gram.
void TestVendaDeProdutos::modoServicos()
{
    TfrmVendaDeProdutos w;
    // The checks below rely on isVisible(), so the window has to be shown first.
    w.show();
    novo(w);
    // The third mode swaps the grid and the entry fields: weights take the place of the quantity,
    // so it is chosen before the product is looked up.
    w.RGTipoItems->button(2)->click();
    QVERIFY(w.DBGrid2->isVisible());
    QVERIFY(!w.DBGrid1->isVisible());
    QVERIFY(w.edtMaoObra->isVisible());
    QVERIFY(!w.edtQt->isEnabled());
    QVERIFY(w.edtKgEntrada->isEnabled());
    product(w, QStringLiteral("3"));
    QCOMPARE(w.edtBanho->text(), QStringLiteral("0,200"));
    QCOMPARE(w.edtMaoObra->text(), QStringLiteral("0,100"));
    // The price per gram is the sum of the plating index and the labour index times the order's
    // gold index: (0,2 + 0,1) x 250 = 75.
    QCOMPARE(w.edtUmGr->text(), QStringLiteral("75,000"));
    type(w.edtKgEntrada, QStringLiteral("3"));
    type(w.edtKgSaida, QStringLiteral("2,5"));
    // The weight out counts when it is given, 2,5 x 75 = 187,5. With that field cleared the weight
    // in takes over, 3 x 75 = 225. The total follows each change of text, as no exit handler is
    // called here.
    QCOMPARE(w.edtVlTotal->text(), QStringLiteral("187,500"));
    type(w.edtKgSaida, QString());
    QCOMPARE(w.edtVlTotal->text(), QStringLiteral("225,000"));

    // Going back to the first mode brings the product grid back and clears the total, so a
    // service's amount cannot end up in a product line.
    w.RGTipoItems->button(0)->click();
    QVERIFY(!w.edtMaoObra->isVisible());
    QVERIFY(w.DBGrid1->isVisible());
    QCOMPARE(w.edtVlTotal->text(), QStringLiteral("0,00"));
}

// The include after this line brings in the meta-object code of the test class. A class with
// Q_OBJECT declared in a .cpp file needs it there, or its slots are not found and the program does
// not link.
TARVELO_TEST_MAIN(TestVendaDeProdutos)
#include "tst_vendadeprodutos.moc"
