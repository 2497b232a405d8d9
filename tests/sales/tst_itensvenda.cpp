/*
 * Drives the window TfrmVendasNQ as a clerk would and checks what adding, changing, deleting and
 * exchanging order lines leaves in pedido and pedidoitens, on the screen and in the boxes shown.
 * The usual path is: init reseeds the tables and the login globals, newOrder opens an order for a
 * customer, typeLine fills the entry fields and insertLine stores the line, then lineRows and
 * header read the database back as one string. Answers to modal boxes must be queued in
 * tests::dialogs() before the call that raises the box; takeTexts then gives the texts shown. The
 * expected figures rest on the seeded customers, products and parameters, so a change to the seed
 * moves them.
 */
#include "platform/connection.h"
#include "tests/support/centsweep.h"
#include "tests/support/refusedcommits.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/tfrmpincipal.h"
#include "platform/numbers/format.h"
#include "sales/entry/tfrmvendasnq.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// Joins the stored lines in coditem order, fields by "|" and lines by ";", as in
// "1|2|50|10|90;8|1|10|10|9". There is no filter by order: it relies on init having emptied
// pedidoitens and on the test keeping a single order. With no line left group_concat yields null,
// read here as an empty string.
QString lineRows()
{
    return tests::scalar(QStringLiteral(R"(
        select group_concat(concat_ws('|', codprod, qt, punit, vldesc, vlliq) order by coditem
                            separator ';')
        from pedidoitens)"))
        .toString();
}

// Counts the lines of the whole table, not of one order, which holds because init empties it
// before the test.
int lineCount()
{
    return tests::scalar(QStringLiteral("select count(*) from pedidoitens")).toInt();
}

// The header as one string whose field positions the tests count on:
// alterarCorrentePeloIndiceDaLinha cuts fields 0 to 2 out of it. concat_ws skips nulls, so a null
// amount is turned into "-" to keep the later fields from sliding to the left. PercComiss is
// rounded to four decimals because it is a quotient, such as 5 / 90.
QString header(qint64 numped)
{
    return tests::scalar(QStringLiteral(R"(
        select concat_ws('|', ifnull(vltotal, '-'), ifnull(vlliquido, '-'), ifnull(vldesconto, '-'),
                         ifnull(vlcomissao, '-'), ifnull(round(PercComiss, 4), '-'),
                         ifnull(perlucro, '-'), ifnull(vlpcustovenda, '-'), ifnull(obs1, '-'),
                         ifnull(status, '-'), codcli, codfunc)
        from pedido where numped = ?)"),
                         {numped})
        .toString();
}

// Sets the column in the whole table, without a where clause. Most callers' needs are met by the
// values init seeds; a test calls this to depart from them, either before the window is built or
// with it already open.
void setParameter(const char *column, const QVariant &value)
{
    // Column names cannot be bound; these come from the tests themselves.
    tests::exec(QStringLiteral("update cadparametos set %1 = ?").arg(QLatin1String(column)), {value});
}

// A receivable title of the customer, in a species, due some days ago.
void title(int codcli, int moeda, double vlliq, int daysAgo, bool settled = false)
{
    // A negative daysAgo puts the due date ahead: -30 is a title due in thirty days, open debt but
    // not overdue. A settled title takes its due date as the settlement date too; an open one
    // stores null there.
    const QDate due = tests::kNow.date().addDays(-daysAgo);
    tests::exec(QStringLiteral("insert into contasreceber (codcli, parcela, vlliq, dtvencimento, "
                               "dtquitacao, moeda) values (?, '1', ?, ?, ?, ?)"),
                {codcli, vlliq, due, settled ? QVariant(due) : QVariant(), moeda});
}

// New, and the customer typed.
void newOrder(TfrmVendasNQ &w, const QString &codcli)
{
    // The click on New already stores a row in pedido, before there is a customer: vendedorDaCarga
    // reads codfunc from it straight after the click. The customer's exit handler is called by
    // name, so the step does not depend on the keyboard focus moving.
    w.sbNovo->click();
    type(w.dbedtCodCli, codcli);
    w.dbedtCodCliExit();
}

// A line typed as the user types it, field by field, each left in turn.
void typeLine(TfrmVendasNQ &w, const QString &reference, const QString &quantity,
              const QString &discount = {}, const QString &goldIndex = {})
{
    // The product goes first because its look-up fills in the unit, the price and the customer's
    // discount that the later fields build on. An empty discount or goldIndex means "leave what
    // the window proposed", so this helper cannot be used to type an empty value. The discount's
    // exit handler runs even when no discount is typed, since a user would pass through that field
    // as well.
    type(w.edtCodProd, reference);
    w.edtCodProdExit();
    w.edtQtEnter();
    type(w.edtQt, quantity);
    w.edtQtExit();
    if (!goldIndex.isEmpty())
        type(w.edtIndiceGr, goldIndex);
    if (!discount.isEmpty())
        type(w.edtDesc, discount);
    w.edtDescExit();
}

// Types the line and calls the Inserir handler itself instead of clicking the button. Where the
// line is expected to raise a box, the answer has to be queued before this call, as the box opens
// inside it.
void insertLine(TfrmVendasNQ &w, const QString &reference, const QString &quantity,
                const QString &discount = {})
{
    typeLine(w, reference, quantity, discount);
    w.sbInserirClick();
}

} // namespace

// Qt Test runs init and cleanup around each test function and, for a function with a partner of
// the same name ending in _data, around each of its rows. So a row starts from a fresh seed, and
// rows can be added or reordered without one seeing the orders of another.
class TestItensVenda : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void inserirGravaALinhaEOsTotaisDoPedido();
    void linhaComMilesimosFicaNoCentavo();
    void fotoSemOCaminhoDoArquivo();
    void recusasMostramSuaCaixaENaoGravamNada_data();
    void recusasMostramSuaCaixaENaoGravamNada();
    void numerosDaLinhaLidosComoEmToda_data();
    void numerosDaLinhaLidosComoEmToda();
    void titulosEmAtraso_data();
    void titulosEmAtraso();
    void limiteDeCredito_data();
    void limiteDeCredito();
    void quantidadeAMeia_data();
    void quantidadeAMeia();
    void codigoDeBarrasComoDigitado();
    void estoqueInsuficienteConfirmado();
    void produtoForaDeLinhaOuExcluido();
    void produtoNaoEncontradoAbreAPesquisa();
    void pulseiraPeloIndiceDigitado();
    void alterarLinha();
    void alterarCorrentePeloIndiceDaLinha();
    void excluirLinha();
    void trocaInverteALinha();
    void linhaMudadaEmOutraEstacao_data();
    void linhaMudadaEmOutraEstacao();
    void linhasComCommitRecusado_data();
    void linhasComCommitRecusado();
    void pedidoParceladoNoCaixaNaoRecebeLinha();
    void comissaoPedeOVendedor();
    void vendedorDaCarga();
};

// Builds the state the expected figures are worked out from. The order, line, stock log and title
// tables start empty, which is what lets lineRows, lineCount and the selects without a where
// clause read the test's own order.
void TestItensVenda::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("pedido"), QStringLiteral("pedidoitens"),
                     QStringLiteral("extratoitens"), QStringLiteral("contasreceber"),
                     QStringLiteral("cadcliente"), QStringLiteral("cadprod"),
                     QStringLiteral("cadfunc"), QStringLiteral("cadmoeda"),
                     QStringLiteral("liberacoes")});
    // Two salespeople, one internal (I) and one external (E), both earning commission, so that a
    // test can tell the rate percomis from PerComissExt. Product 1 carries 5 and 8 for them: on a
    // price of 50 that is 2,50 or 4,00.
    tests::exec(QStringLiteral(R"(
        insert into cadfunc (codfunc, nome, recebecomissao, tipovendedor)
        values (7, 'MARIA BALCAO', 'S', 'I'), (8, 'PEDRO EXTERNO', 'S', 'E'))"));
    tests::exec(QStringLiteral("update cadusuario set CodFunc = 7 where codusur = 1"));
    // Customer 10 brings a discount of 10 on small pieces and 5 on chains, customer 11 none but a
    // credit limit of 1000. The limit of 0 on customer 10 does not hold a sale back:
    // numerosDaLinhaLidosComoEmToda sells that customer 55555,20.
    tests::exec(QStringLiteral(R"(
        insert into cadcliente (codcli, cliente, limcred, descontomiudeza, descontocorrente)
        values (1, 'CONSUMIDOR', 0, 0, 0), (10, 'JOSÉ D''ÁVILA', 0, 10, 5),
               (11, 'ANA LIMA', 1000, 0, 0))"));
    tests::exec(QStringLiteral(R"(
        insert into cadmoeda (codmoeda, moeda, tipo)
        values (1, 'DINHEIRO', 'D'), (2, 'CHEQUE', 'CH'), (3, 'PROMISSORIA', 'PR'))"));
    // The products are shaped for the cases they serve. CA0004 costs 30 and sells at 10, BR0008
    // has one piece in stock, MD0003 is fractioned as MEIA, FL0005 is out of line and EX0006 is
    // excluded. JO0009 and JO0010 are not for resale, so their stock of 0 raises no question and
    // the credit limit alone decides. The ean13 of product 1 is twelve digits, without the check
    // digit.
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, Referencia, descricao, und, revenda, qtestoque, cormiudeza,
                             vendaemouro, punit, pcusto, percomis, PerComissExt, ean13,
                             TipoFracionamento, excluido, foradelinha)
        values (1, 'AN0001', 'ANEL DE PRATA', 'UN', 'S', 10, 'M', 'N', 50, 20, 5, 8,
                '789123456789', 'INTEIRO', 'N', 'N'),
               (2, 'PU0002', 'PULSEIRA', 'GR', 'S', 50, 'C', 'N', 40, 10, 0, 0, null, 'INTEIRO',
                'N', 'N'),
               (3, 'MD0003', 'MEIA ARGOLA', 'PR', 'S', 50, 'M', 'N', 10, 1, 0, 0, null, 'MEIA',
                'N', 'N'),
               (4, 'CA0004', 'CARO DEMAIS', 'UN', 'S', 50, 'M', 'N', 10, 30, 0, 0, null,
                'INTEIRO', 'N', 'N'),
               (5, 'FL0005', 'FORA DE LINHA', 'UN', 'S', 50, 'M', 'N', 10, 1, 0, 0, null,
                'INTEIRO', 'N', 'S'),
               (6, 'EX0006', 'EXCLUIDO', 'UN', 'S', 50, 'M', 'N', 10, 1, 0, 0, null, 'INTEIRO',
                'S', 'N'),
               (7, 'DV0007', 'DEVOLVIDO', 'UN', 'S', 50, 'M', 'N', 10, 30, 0, 0, null,
                'INTEIRO', 'N', 'N'),
               (8, 'BR0008', 'BRINCO', 'UN', 'S', 1, 'M', 'N', 10, 5, 0, 0, null, 'INTEIRO',
                'N', 'N'),
               (9, 'JO0009', 'JOIA', 'UN', 'N', 0, 'M', 'N', 400, 100, 0, 0, null, 'INTEIRO',
                'N', 'N'),
               (10, 'JO0010', 'JOIA MENOR', 'UN', 'N', 0, 'M', 'N', 399.99, 100, 0, 0, null,
                'INTEIRO', 'N', 'N'))"));
    // The stock check starts switched on, and overdue customers may buy, so a test about titles
    // meets the refusal at the line and no box when the customer is typed. The gold price 250.5 is
    // the indice a new line is expected to carry.
    tests::exec(QStringLiteral(R"(
        update cadparametos
        set VerEstoque = 'S', LancContReceberPedido = 'N', VendeCliAtraso = 'S',
            CodCliConsumidor = 1, vlourocompra = 250.5, fotos = '')"));
    // These login values are globals that the window reads, so they have to be in place before a
    // test builds it. User code 1 is the cadusuario row tied to employee 7 above, which makes 7
    // the salesperson of a new order as long as CodFuncLoteAtual is "0".
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("1");
    CurrentAlteraJuros = QStringLiteral("S");
    CurrentProfileCode = QStringLiteral("1");
    CodLoteAtual = QStringLiteral("0");
    CodFuncLoteAtual = QStringLiteral("0");
}

// Globals outlive the test object. vendedorDaCarga leaves salesperson 8 in CodFuncLoteAtual, so it
// is put back to "0" here along with the login, before the base class cleans up.
void TestItensVenda::cleanup()
{
    ClearLoginContext();
    CodFuncLoteAtual = QStringLiteral("0");
    tests::TestCase::cleanup();
}

// Customer 10 takes 10% off small pieces; the user's employee, internal, sells.
void TestItensVenda::inserirGravaALinhaEOsTotaisDoPedido()
{
    TfrmVendasNQ w;
    newOrder(w, QStringLiteral("10"));
    w.Memo1->setPlainText(QStringLiteral("ENTREGAR NA D'AVILA"));
    // The reference is typed in small letters on purpose: the field must hold AN0001 after the
    // look-up. The discount of 10 is not typed but comes from the customer, because the product is
    // a small piece (cormiudeza M): 50 less 10 % is 45, times 2 is 90.
    typeLine(w, QStringLiteral("an0001"), QStringLiteral("2"));
    QCOMPARE(w.edtCodProd->text(), QStringLiteral("AN0001"));
    QCOMPARE(w.edtUn->text(), QStringLiteral("UN"));
    QCOMPARE(w.edtUnit->text(), QStringLiteral("50,000"));
    QCOMPARE(w.edtQt->text(), QStringLiteral("2,000"));
    QCOMPARE(w.edtDesc->text(), QStringLiteral("10"));
    QCOMPARE(w.edtLiquido->text(), QStringLiteral("45,000"));
    QCOMPARE(w.edtTotal->text(), QStringLiteral("90,000"));
    QVERIFY(w.sbInserir->isEnabled());
    w.sbInserirClick();

    // The line measures its profit against the table price and the order against the net. On the
    // line, 2 x (50 - 22,50) = 55, which is 55 % of 100; on the order, 90 - 45 = 45, which is 50 %
    // of 90. The commission of 5 is 5 % of the gross 100, and over the net of 90 it becomes the
    // 5.5556 in the header.
    const qint64 numped = w.currentOrder();
    // Profit: cost 20 + commission 5% of 50 = 22,50 a piece.
    QCOMPARE(tests::scalar(QStringLiteral(R"(
        select concat_ws('|', numped, codcli, indice, codprod, punit, qt, vldesc, vlliq, dtpedido,
                         pcusto, ptabela, vllucro, perlucro, vllucroreal, perlucroreal, indouro,
                         status, vlcomissao, codfunc, vendaemouro)
        from pedidoitens)"))
                 .toString(),
             QStringLiteral("%1|10|250.5|1|50|2|10|90|2026-03-16|20|50|55|55|55|55|0|V|5|7|N")
                 .arg(numped));
    // Gross = net + discount; the commission percent on the net; the cost of
    // sale is the two pieces' 45,00, the profit the other half of the net.
    QCOMPARE(header(numped),
             QStringLiteral("100|90|10|5|5.5556|50|45|ENTREGAR NA D'AVILA|V|10|7"));
    // The grid's last two money columns are the net price of one piece and the net of the line:
    // 90,00 over 2 pieces is 45,000. The 0,000 after the quantity is the gram index, which a small
    // piece does not have.
    QCOMPARE(gridRows(w.DBGrid1),
             QStringList{QStringLiteral("1|AN0001|ANEL DE PRATA|UN|2,000|0,000|50,000|10,00|45,000|90,00")});
    QCOMPARE(w.lblTotal->text(), QStringLiteral("90,00"));
    QCOMPARE(w.lblVlBruto->text(), QStringLiteral("100,00"));
    QCOMPARE(w.lblVlDesc->text(), QStringLiteral("10,00"));
    QCOMPARE(w.lblQtItens->text(), QStringLiteral("1"));
    // The header is fixed from the first line on; the entry is ready for the next.
    for (QWidget *field : {static_cast<QWidget *>(w.dbedtCodCli), static_cast<QWidget *>(w.dbedtCodFun),
                           static_cast<QWidget *>(w.edtIndice), static_cast<QWidget *>(w.Memo1),
                           static_cast<QWidget *>(w.RGComissao)})
        QVERIFY2(!field->isEnabled(), qPrintable(field->objectName()));
    QCOMPARE(w.edtCodProd->text(), QStringLiteral("0"));
    QCOMPARE(w.edtQt->text(), QStringLiteral("0,000"));
    QCOMPARE(w.edtTotal->text(), QStringLiteral("0,000"));
    QVERIFY(!w.sbInserir->isEnabled());
    QVERIFY(w.sbExcluirIten->isEnabled());
    QVERIFY(w.SpeedButton1->isEnabled());
    // The order stays in edit after a line is stored: the line is already in the database, but the
    // order is still in hand for more lines and for its Save.
    QCOMPARE(w.tblPedido->State(), platform::DatasetState::Edit);
}

// A discount that leaves a fraction of a cent (100,00 less 0,125 %) is a
// line the cash desk could close only by booking half a centavo: the line
// and the order keep the total at the cent, half away from zero; every
// money figure the window wrote for the cash desk stops at the cent.
void TestItensVenda::linhaComMilesimosFicaNoCentavo()
{
    TfrmVendasNQ w;
    newOrder(w, QStringLiteral("10"));
    // The typed 0,125 takes the place of the customer's own 10 %. The exact net is 100 - 0,125 =
    // 99,875, a tie between two cents, and it must be stored as 99,88; a total cut to the cent
    // would give 99,87.
    insertLine(w, QStringLiteral("an0001"), QStringLiteral("2"), QStringLiteral("0,125"));
    QCOMPARE(tests::scalar(QStringLiteral("select vlliq from pedidoitens")).toDouble(), 99.88);
    QCOMPARE(tests::fractionsOfCent(), QStringList());
    QCOMPARE(w.lblTotal->text(), QStringLiteral("99,88"));
}

// The product's photo shows beside the line; the file it came from is kept,
// not written under the line for the clerk to wonder at.
void TestItensVenda::fotoSemOCaminhoDoArquivo()
{
    TfrmVendasNQ w;
    // The window has to be shown: isVisible is false for any widget of a hidden window, so without
    // this the last check would pass whatever the window did with the label.
    w.show();
    newOrder(w, QStringLiteral("10"));
    typeLine(w, QStringLiteral("AN0001"), QStringLiteral("1"));
    QVERIFY(w.lbOrigemFt->text().endsWith(u"logo.jpg"));
    QVERIFY(!w.lbOrigemFt->isVisible());
}

// The column situacao picks the set-up in the test below, and an empty one means that the product
// by itself causes the refusal. The column caixas lists the boxes in the order they open. A new
// situation needs a row here and its branch there.
void TestItensVenda::recusasMostramSuaCaixaENaoGravamNada_data()
{
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<QStringList>("caixas");
    QTest::newRow("abaixo_do_custo")
        << "" << "CA0004"
        << QStringList{QStringLiteral("Produto com preço de vendas menor que o preço de custo")};
    QTest::newRow("quantidade_zero") << "quantidade_zero" << "AN0001"
                                     << QStringList{QStringLiteral("Corrija a quantidade do produto ou serviço.")};
    QTest::newRow("titulo_em_atraso")
        << "titulo_em_atraso" << "AN0001"
        << QStringList{QStringLiteral("Existem títulos em atraso deste cliente.")};
    // The limit is 1000 and 600 is open, so 400 is left; a line of exactly 400 uses it up and is
    // refused.
    QTest::newRow("sem_limite_de_credito")
        << "sem_limite" << "JO0009"
        << QStringList{QStringLiteral("Cliente sem limite de crédito suficiente para esta operação")};
    QTest::newRow("sem_cliente") << "sem_cliente" << "AN0001"
                                 << QStringList{QStringLiteral("Você deve selecionar algum cliente antes de prosseguir")};
    QTest::newRow("comissao_sem_vendedor")
        << "comissao_sem_vendedor" << "AN0001"
        << QStringList{QStringLiteral("Por favor informe um vendedor antes de prosseguir.")};
    QTest::newRow("sem_estoque_respondido_nao")
        << "sem_estoque" << "BR0008"
        << QStringList{QStringLiteral("Não há estoque suficiente. Deseja continuar?")};
    // The same text is expected twice: once when the customer is typed and once more when the line
    // is put in.
    QTest::newRow("cliente_em_atraso")
        << "cliente_em_atraso" << "AN0001"
        << QStringList{QStringLiteral("Este cliente está em atraso."),
                       QStringLiteral("Este cliente está em atraso.")};
}

void TestItensVenda::recusasMostramSuaCaixaENaoGravamNada()
{
    QFETCH(QString, situacao);
    QFETCH(QString, referencia);
    QFETCH(QStringList, caixas);
    QString customer = QStringLiteral("10");
    if (situacao == u"titulo_em_atraso")
        title(10, 2, 100, 5);
    // The title falls due in thirty days, so the overdue check has nothing to catch and the
    // refusal can come from the limit alone.
    if (situacao == u"sem_limite") {
        customer = QStringLiteral("11");
        title(11, 2, 600, -30); // open, not yet due
    }
    // The answer is queued here, ahead of the window, because the first of the two boxes opens
    // inside newOrder. The title is in cash and one day late, which the overdue check of the line
    // would let through; it is the parameter VendeCliAtraso that stops this customer.
    if (situacao == u"cliente_em_atraso") {
        setParameter("VendeCliAtraso", QStringLiteral("N"));
        title(10, 1, 100, 1);
        tests::dialogs().answer(Button::Ok);
    }
    TfrmVendasNQ w;
    if (situacao == u"sem_cliente")
        w.sbNovo->click();
    else
        newOrder(w, customer);
    // The box asking for the salesperson is answered with nothing and the code is then set to 0,
    // so the order reaches Inserir with a commission to pay and nobody to earn it.
    if (situacao == u"comissao_sem_vendedor") {
        tests::dialogs().answerInput(QString());
        w.RGComissaoItems->button(0)->click();
        type(w.dbedtCodFun, QStringLiteral("0"));
    }
    // Taken after the customer and salesperson steps, which may write to the header themselves,
    // and before the line. The comparison at the end then shows just what the refused line would
    // have changed.
    const QString before = header(w.currentOrder());
    typeLine(w, referencia, situacao == u"sem_estoque" ? QStringLiteral("2") : QStringLiteral("1"));
    // setText without the exit handler lets the zero reach Inserir as it is, so it is the check
    // made there that is tested and not the one made on leaving the field.
    if (situacao == u"quantidade_zero")
        w.edtQt->setText(QStringLiteral("0"));
    if (situacao == u"cliente_em_atraso")
        w.sbInserir->setEnabled(true); // the product look-up enables it again
    // Starts at 1 for the customer in arrears because the answer to the first box has already been
    // queued and used. The stock question gets a No, which must count as a refusal; the other
    // boxes have just an Ok.
    for (int i = situacao == u"cliente_em_atraso" ? 1 : 0; i < caixas.size(); ++i)
        tests::dialogs().answer(situacao == u"sem_estoque" ? Button::No : Button::Ok);
    w.sbInserirClick();

    QCOMPARE(tests::dialogs().takeTexts(), caixas);
    QCOMPARE(lineCount(), 0);
    QCOMPARE(header(w.currentOrder()), before);
    QVERIFY(w.qryItensPedido->IsEmpty());
    // Nothing went in: the header may still be mended.
    QVERIFY(w.dbedtCodCli->isEnabled());
    QVERIFY(w.Memo1->isEnabled());
}

// The line's quantity and discount, typed or pasted, are read as every
// number field reads them: a typed "." is the decimal comma, a pasted one
// that cannot group thousands is too, and a figure the line cannot keep (a
// sign, more decimals than it shows, a discount past the whole) is refused
// with its reason, never cut or taken as a line of its own.
void TestItensVenda::numerosDaLinhaLidosComoEmToda_data()
{
    // The column stored has two meanings: the line as lineRows gives it, or the text of the
    // refusal. The test tells them apart by the leading quote, so the text of a new refusal row
    // has to start with one.
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored"); // codprod|qt|punit|vldesc|vlliq, or the refusal
    const auto row = [](const char *name, const char *field, bool pasted, const char *text, const char *stored) {
        QTest::newRow(name) << QString::fromLatin1(field) << pasted << QString::fromUtf8(text)
                            << QString::fromUtf8(stored);
    };
    // Two digits after the dot cannot be a group of thousands, so this is 1234,56, and at 45 net a
    // piece it gives 55555,20. The pasted "1.000" further down has three digits after the dot and
    // is read as one thousand: 1000 x 45 = 45000.
    row("qtde_ponto_decimal_colado", "edtQt", true, "1234.56", "1|1234.56|50|10|55555.2");
    row("qtde_ponto_digitado", "edtQt", false, "1.5", "1|1.5|50|10|67.5");
    row("qtde_milhar_colado", "edtQt", true, "1.000", "1|1000|50|10|45000");
    row("qtde_milhar_e_virgula", "edtQt", true, "1.000,25", "1|1000.25|50|10|45011.25");
    row("qtde_negativa", "edtQt", true, "-5", "'-5' não é um valor válido: o valor não pode ser negativo.");
    row("qtde_casas_demais", "edtQt", true, "12,3456789",
        "'12,3456789' não é um valor válido: informe o valor com até três casas decimais.");
    row("qtde_dois_pontos", "edtQt", true, "1.2.3", "'1.2.3' não é um valor numérico válido");
    row("qtde_nan", "edtQt", true, "nan", "'nan' não é um valor numérico válido");
    // For the discount rows the test first types a quantity of 2, so the gross is 100 and a
    // discount of 12,5 % leaves 87,50.
    row("desconto_ponto_colado", "edtDesc", true, "12.5", "1|2|50|12.5|87.5");
    row("desconto_ponto_digitado", "edtDesc", false, "12.5", "1|2|50|12.5|87.5");
    row("desconto_negativo", "edtDesc", true, "-5", "'-5' não é um valor válido: o valor não pode ser negativo.");
    row("desconto_acima_do_preco", "edtDesc", true, "150", "'150' está fora da faixa de valores do campo \"% DESC.\".");
}

void TestItensVenda::numerosDaLinhaLidosComoEmToda()
{
    QFETCH(QString, field);
    QFETCH(bool, pasted);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    // The product's opening figure, before any movement: enough for the
    // largest quantity a row reads, so no row stops at the stock check.
    tests::exec(QStringLiteral("update cadprod set qtestoque = 100000 where codprod = 1"));
    TfrmVendasNQ w;
    newOrder(w, QStringLiteral("10"));
    type(w.edtCodProd, QStringLiteral("AN0001"));
    w.edtCodProdExit();
    w.edtQtEnter();
    // The field is found by its object name, so the data row must spell the name as the window
    // does. When the discount is under test the quantity has to be filled first, or there would be
    // no line to apply it to; when the quantity is under test the discount stays at the customer's
    // 10.
    auto *edit = child<QLineEdit>(&w, field.toLatin1().constData());
    if (field != u"edtQt") {
        type(w.edtQt, QStringLiteral("2"));
        w.edtQtExit();
    }
    const bool refused = stored.startsWith(u'\'');
    // The box opens while the exit handler runs, so its answer must be waiting before the field is
    // left. Inserir checks the field again and raises the same box, which is why a second Ok is
    // queued before that call.
    if (refused)
        tests::dialogs().answer(Button::Ok);
    if (pasted)
        paste(edit, text);
    else
        type(edit, text);
    if (edit == w.edtQt)
        w.edtQtExit();
    else
        w.edtDescExit();
    if (refused) {
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{stored});
        // Kept as typed to be mended, and Inserir refuses it too.
        QCOMPARE(edit->text(), text);
        tests::dialogs().answer(Button::Ok);
        w.sbInserirClick();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{stored});
        QCOMPARE(lineCount(), 0);
        return;
    }
    w.sbInserirClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(lineRows(), stored);
}

// Cheque, promissory and duplicata titles five days or more past due stop
// the line unless the order has a release; settled titles are no debt.
void TestItensVenda::titulosEmAtraso_data()
{
    QTest::addColumn<int>("moeda");
    QTest::addColumn<int>("dias");
    QTest::addColumn<bool>("quitado");
    QTest::addColumn<bool>("liberado");
    QTest::addColumn<bool>("recusado");
    // The two cheque rows stand on either side of the edge: 4 days late passes and 5 days late is
    // refused. The settled title and the cash one are 30 days late, well past the edge, so it is
    // not their date that lets them through.
    QTest::newRow("cheque_vencido_ha_4_dias_passa") << 2 << 4 << false << false << false;
    QTest::newRow("cheque_vencido_ha_5_dias_recusado") << 2 << 5 << false << false << true;
    QTest::newRow("promissoria_vencida_recusada") << 3 << 30 << false << false << true;
    QTest::newRow("liberado_para_este_pedido_passa") << 2 << 5 << false << true << false;
    QTest::newRow("titulo_quitado_nao_conta") << 2 << 30 << true << false << false;
    QTest::newRow("dinheiro_nao_conta") << 1 << 30 << false << false << false;
}

void TestItensVenda::titulosEmAtraso()
{
    QFETCH(int, moeda);
    QFETCH(int, dias);
    QFETCH(bool, quitado);
    QFETCH(bool, liberado);
    QFETCH(bool, recusado);
    title(10, moeda, 100, dias, quitado);
    TfrmVendasNQ w;
    // The order has to exist before the release is written, since the release names its number.
    // Without a release for this order the row is stored under the next number, which shows that
    // the window matches the order and not just the customer.
    newOrder(w, QStringLiteral("10"));
    // A release of another order does not count.
    tests::exec(QStringLiteral("insert into liberacoes (CodCli, Pedido) values (10, ?)"),
                {w.currentOrder() + (liberado ? 0 : 1)});
    if (recusado)
        tests::dialogs().answer(Button::Ok);
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("1"));
    QCOMPARE(tests::dialogs().takeTexts(),
             recusado ? QStringList{QStringLiteral("Existem títulos em atraso deste cliente.")}
                      : QStringList());
    QCOMPARE(lineCount(), recusado ? 0 : 1);
}

// Limit 1.000,00 with 600,00 in open cheques: the line must leave some of it.
void TestItensVenda::limiteDeCredito_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<bool>("liberado");
    QTest::addColumn<bool>("recusado");
    // 1000 - 600 leaves 400. A line of 400,00 would leave nothing and is refused, while 399,99
    // leaves one cent and passes. Customer 11 has no discount, so the prices reach the check
    // whole. With a release the line of 400 goes in and the balance shows 0,00.
    QTest::newRow("linha_de_400_recusada") << "JO0009" << false << true;
    QTest::newRow("linha_de_399_99_passa") << "JO0010" << false << false;
    QTest::newRow("linha_de_400_liberada") << "JO0009" << true << false;
}

void TestItensVenda::limiteDeCredito()
{
    QFETCH(QString, referencia);
    QFETCH(bool, liberado);
    QFETCH(bool, recusado);
    title(11, 2, 600, -30);
    TfrmVendasNQ w;
    newOrder(w, QStringLiteral("11"));
    if (liberado)
        tests::exec(QStringLiteral("insert into liberacoes (CodCli, Pedido) values (11, ?)"),
                    {w.currentOrder()});
    if (recusado)
        tests::dialogs().answer(Button::Ok);
    insertLine(w, referencia, QStringLiteral("1"));
    QCOMPARE(tests::dialogs().takeTexts().size(), recusado ? 1 : 0);
    QCOMPARE(lineCount(), recusado ? 0 : 1);
    if (!recusado) // what the limit leaves after the open titles and the order
        QCOMPARE(w.lblSaldo->text(),
                 referencia == u"JO0010" ? QStringLiteral("0,01") : QStringLiteral("0,00"));
}

void TestItensVenda::quantidadeAMeia_data()
{
    // An exact half is kept, and other fractions go to a whole number, not to the nearest half:
    // 2,6 becomes 3 although 2,5 is closer. The field then shows the short form "2,5" or "3",
    // without the three decimals a whole-piece product gets.
    QTest::addColumn<QString>("digitada");
    QTest::addColumn<QString>("fica");
    QTest::newRow("meia_exata_fica") << "2,5" << "2,5";
    QTest::newRow("acima_da_meia_sobe") << "2,6" << "3";
    QTest::newRow("abaixo_da_meia_desce") << "2,4" << "2";
}

void TestItensVenda::quantidadeAMeia()
{
    QFETCH(QString, digitada);
    QFETCH(QString, fica);
    TfrmVendasNQ w;
    newOrder(w, QStringLiteral("10"));
    typeLine(w, QStringLiteral("MD0003"), digitada);
    QCOMPARE(w.edtQt->text(), fica);
}

// Read by the scanner with its check digit, the quantity asked in a box.
void TestItensVenda::codigoDeBarrasComoDigitado()
{
    TfrmVendasNQ w;
    newOrder(w, QStringLiteral("10"));
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("3"));
    // The scanned text has a space and a 0 in front and the check digit 5 at the end, around the
    // twelve digits stored for product 1. The same product is already on the order with the same
    // quantity, and the scan must add a second line and not raise the first. Each of the two is 3
    // x 45 = 135.
    type(w.edtBarras, QStringLiteral(" 07891234567895"));
    tests::dialogs().answerInput(QStringLiteral("3"));
    QTest::keyClick(w.edtBarras, Qt::Key_Return);
    const QList<tests::RecordedDialog> shown = tests::dialogs().take();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QStringLiteral("Informe a quantidade"));
    QCOMPARE(lineRows(), QStringLiteral("1|3|50|10|135;1|3|50|10|135"));
    QCOMPARE(w.edtBarras->text(), QString());
    QCOMPARE(w.edtQt->text(), QStringLiteral("1"));

    // A code no usable product has does nothing.
    type(w.edtBarras, QStringLiteral("999"));
    // No answer is queued here because no box may open for an unknown code, not even the one
    // asking for the quantity.
    QTest::keyClick(w.edtBarras, Qt::Key_Return);
    QCOMPARE(lineCount(), 2);

    // A product whose reference is longer than a typed one is found whole.
    tests::exec(QStringLiteral("create temporary table copia select * from cadprod where codprod = 1"));
    // The row is copied through a temporary table so that its key can be changed before it goes
    // back, without naming all the columns. A temporary table belongs to one connection, so these
    // statements must run on the same one. The new reference has eleven characters against the six
    // the entry field takes, and this ean13 is stored with its check digit.
    tests::exec(QStringLiteral("update copia set codprod = 99, Referencia = 'AN0001LONGA', "
                               "ean13 = '7890000000031'"));
    tests::exec(QStringLiteral("insert into cadprod select * from copia"));
    tests::exec(QStringLiteral("drop temporary table copia"));
    type(w.edtBarras, QStringLiteral("7890000000031"));
    tests::dialogs().answerInput(QStringLiteral("1"));
    QTest::keyClick(w.edtBarras, Qt::Key_Return);
    tests::dialogs().take();
    QCOMPARE(lineCount(), 3);
    QCOMPARE(tests::scalar(QStringLiteral("select max(codprod) from pedidoitens")).toInt(), 99);
    // The long reference must not leave the field's limit raised: typing stays at six characters
    // after the scan.
    QCOMPARE(w.edtCodProd->maxLength(), 6);
}

void TestItensVenda::estoqueInsuficienteConfirmado()
{
    TfrmVendasNQ w;
    newOrder(w, QStringLiteral("10"));
    // Two pieces are asked for with one in stock. The Yes is queued before the line because the
    // question opens inside Inserir.
    tests::dialogs().answer(Button::Yes);
    insertLine(w, QStringLiteral("BR0008"), QStringLiteral("2"));
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Não há estoque suficiente. Deseja continuar?")});
    QCOMPARE(lineCount(), 1);
    // The stock moves at the Save, not here.
    QCOMPARE(tests::scalar(QStringLiteral("select qtestoque from cadprod where codprod = 8")).toDouble(),
             1.0);

    // Without the stock check, and for a product that is not for resale, nobody asks.
    setParameter("VerEstoque", QStringLiteral("N"));
    // The same product and quantity go in again on the same window, with no answer queued: the
    // changed parameter has to take effect without the window being opened anew.
    insertLine(w, QStringLiteral("BR0008"), QStringLiteral("2"));
    QCOMPARE(lineCount(), 2);
}

void TestItensVenda::produtoForaDeLinhaOuExcluido()
{
    TfrmVendasNQ w;
    newOrder(w, QStringLiteral("10"));
    tests::dialogs().answer(Button::Ok);
    type(w.edtCodProd, QStringLiteral("FL0005"));
    w.edtCodProdExit();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Produto Fora de Linha")});
    // An excluded product is treated as one that does not exist: the clerk gets the offer to
    // search a list, while the product out of line above gets a plain notice with an Ok.
    tests::dialogs().answer(Button::No);
    type(w.edtCodProd, QStringLiteral("EX0006"));
    w.edtCodProdExit();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Este produto não foi encontrado. Deseja procurar em uma "
                                        "lista agora?")});
    // Inserir with no product in hand looks the reference up again.
    tests::dialogs().answer(Button::No);
    w.sbInserirClick();
    QCOMPARE(tests::dialogs().takeTexts().size(), 1);
    QCOMPARE(lineCount(), 0);
}

void TestItensVenda::produtoNaoEncontradoAbreAPesquisa()
{
    TfrmVendasNQ w;
    newOrder(w, QStringLiteral("10"));
    tests::dialogs().answer(Button::Yes);
    // The handler must be registered before the code field is left, because the search window is
    // modal and holds edtCodProdExit until it closes. The first Return runs the search for PULS
    // and the second, on the grid, takes the product found.
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaProdutoNQ"), [](QDialog *d) {
        auto *edit = child<QLineEdit>(d, "Edit1");
        type(edit, QStringLiteral("PULS"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(child<platform::DBGrid>(d, "DBGrid1"), Qt::Key_Return);
        return 0;
    });
    type(w.edtCodProd, QStringLiteral("ZZ"));
    w.edtCodProdExit();
    tests::dialogs().take();
    QCOMPARE(w.edtCodProd->text(), QStringLiteral("PU0002"));
    QCOMPARE(w.edtUn->text(), QStringLiteral("GR"));
    // The look-up proposes a quantity of 1, so the product chosen can be put in at once.
    QCOMPARE(w.edtQt->text(), QStringLiteral("1,000"));
    QCOMPARE(w.edtUnit->text(), QStringLiteral("40,000"));
    QVERIFY(w.sbInserir->isEnabled());
}

// A chain sold by weight: 5% off 40,00 a gram, 12,5 grams.
void TestItensVenda::pulseiraPeloIndiceDigitado()
{
    TfrmVendasNQ w;
    newOrder(w, QStringLiteral("10"));
    // The first look-up shows that the weight field opens for a chain (cormiudeza C); typeLine
    // then looks the product up again and fills in the whole line.
    type(w.edtCodProd, QStringLiteral("PU0002"));
    w.edtCodProdExit();
    QVERIFY(w.edtIndiceGr->isEnabled());
    typeLine(w, QStringLiteral("PU0002"), QStringLiteral("3"), {}, QStringLiteral("12,5"));
    QCOMPARE(w.edtLiquido->text(), QStringLiteral("38,000"));
    // The total is the net gram price times the weight, 38 x 12,5 = 475; the quantity of 3 does
    // not multiply it. It shows again in the grid, where the net price of a piece is worked back
    // from the total: 475 / 3 = 158,333.
    QCOMPARE(w.edtTotal->text(), QStringLiteral("475,00"));
    w.sbInserirClick();
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', qt, indouro, vlliq) from pedidoitens"))
                 .toString(),
             QStringLiteral("3|12.5|475"));
    QCOMPARE(gridRows(w.DBGrid1).first(),
             QStringLiteral("1|PU0002|PULSEIRA|GR|3,000|12,500|40,000|5,00|158,333|475,00"));
}

void TestItensVenda::alterarLinha()
{
    TfrmVendasNQ w;
    newOrder(w, QStringLiteral("10"));
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("2"));
    insertLine(w, QStringLiteral("BR0008"), QStringLiteral("1"));
    // Inserting leaves the cursor where the window puts it, so the line to change is selected
    // first. The double click loads that line into the entry fields and swaps Inserir for Alterar.
    w.qryItensPedido->First();
    w.DBGrid1DblClick();
    QCOMPARE(w.edtCodProd->text(), QStringLiteral("AN0001"));
    QCOMPARE(w.edtQt->text(), QStringLiteral("2,000"));
    QCOMPARE(w.edtTotal->text(), QStringLiteral("90,00"));
    QCOMPARE(w.dbtNomeProd->text(), QStringLiteral("ANEL DE PRATA")); // not the last typed
    // isVisibleTo asks whether the button would show if its window did. The window is not shown in
    // this test, so isVisible would be false for both buttons.
    QVERIFY(w.sbAlterar->isVisibleTo(&w));
    QVERIFY(!w.sbInserir->isVisibleTo(&w));
    QVERIFY(!w.edtUnit->isEnabled());
    QVERIFY(!w.edtIndiceGr->isEnabled()); // a small piece has no weight to type
    type(w.edtQt, QStringLiteral("4"));
    w.edtQtExit();
    w.edtDescExit();
    w.sbAlterarClick();

    // With 4 pieces the figures of the line double: net 4 x 45 = 180, profit 4 x 27,50 = 110,
    // commission 4 x 2,50 = 10. The other line is 10 less 10 % = 9, which makes the order 189.
    // After a change vltotal holds the net, whereas after an insertion it holds the gross.
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', qt, vlliq, vllucro, vlcomissao) "
                                          "from pedidoitens where codprod = 1"))
                 .toString(),
             QStringLiteral("4|180|110|10"));
    // The header follows the lines in the same transaction.
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', vltotal, vlliquido) from pedido"))
                 .toString(),
             QStringLiteral("189|189"));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("189,00"));
    QVERIFY(w.sbInserir->isVisibleTo(&w));
    QVERIFY(!w.sbAlterar->isVisibleTo(&w));
    QCOMPARE(w.lineInChange(), QString());
    // The entry is cleared in a different form than after an insertion: the code becomes empty and
    // not "0", and the total shows two decimals and not three.
    QCOMPARE(w.edtCodProd->text(), QString());
    QCOMPARE(w.edtQt->text(), QStringLiteral("0,000"));
    QCOMPARE(w.edtTotal->text(), QStringLiteral("0,00"));
}

// A chain priced by the gram index typed on its line (its product has none)
// keeps that index when its quantity is changed: its total stays 12,5 g at
// 38,00, not 0.
void TestItensVenda::alterarCorrentePeloIndiceDaLinha()
{
    TfrmVendasNQ w;
    // The window is shown because the change is confirmed below with a mouse click on the button,
    // not by calling its handler.
    w.show();
    newOrder(w, QStringLiteral("10"));
    typeLine(w, QStringLiteral("PU0002"), QStringLiteral("3"), {}, QStringLiteral("12,5"));
    w.sbInserirClick();
    // Gross, net and discount of the chain: 12,5 x 40 = 500, less 5 % is 475, and the difference
    // is 25. After the change below the first figure becomes the net, 475, while the discount
    // stays at 25.
    QCOMPARE(header(w.currentOrder()).section(u'|', 0, 2), QStringLiteral("500|475|25"));
    w.qryItensPedido->First();
    w.DBGrid1DblClick();
    w.edtQtEnter();
    // The index must come back from the stored line, as the product has none to offer. If it were
    // lost here, the total worked out on leaving the quantity would drop to 0.
    QCOMPARE(w.edtIndiceGr->text(), QStringLiteral("12,500"));
    type(w.edtQt, QStringLiteral("4"));
    w.edtQtExit();
    w.edtDescExit();
    QCOMPARE(w.edtTotal->text(), QStringLiteral("475,00"));
    QTest::mouseClick(w.sbAlterar, Qt::LeftButton);
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', qt, indouro, vlliq) from pedidoitens"))
                 .toString(),
             QStringLiteral("4|12.5|475"));
    QCOMPARE(header(w.currentOrder()).section(u'|', 0, 2), QStringLiteral("475|475|25"));
}

void TestItensVenda::excluirLinha()
{
    TfrmVendasNQ w;
    newOrder(w, QStringLiteral("10"));
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("2"));
    insertLine(w, QStringLiteral("BR0008"), QStringLiteral("1"));
    w.qryItensPedido->First();
    // The deletion is tried by both routes: the Delete key answered No, which must keep both
    // lines, and then the button answered Yes. The texts are read once at the end, so the question
    // is expected twice.
    tests::dialogs().answer(Button::No);
    QTest::keyClick(w.DBGrid1, Qt::Key_Delete);
    QCOMPARE(lineCount(), 2);
    tests::dialogs().answer(Button::Yes);
    w.sbExcluirIten->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{QStringLiteral("Deseja excluir esse item?"),
                          QStringLiteral("Deseja excluir esse item?")}));
    QCOMPARE(lineRows(), QStringLiteral("8|1|10|10|9"));
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', vltotal, vlliquido) from pedido"))
                 .toString(),
             QStringLiteral("9|9"));
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    // One line is still on the order, yet the button goes back to disabled after a deletion.
    QVERIFY(!w.sbExcluirIten->isEnabled());
    // Neither stock nor its log move before the Save.
    QCOMPARE(tests::scalar(QStringLiteral("select qtestoque from cadprod where codprod = 1")).toDouble(),
             10.0);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from extratoitens")).toInt(), 0);
}

// Two pieces at 10,00 come back: the order's net falls by twice their value.
void TestItensVenda::trocaInverteALinha()
{
    TfrmVendasNQ w;
    newOrder(w, QStringLiteral("11"));
    // Customer 11 has no discount, so the lines are worth 10 and 20 and the order 30 before the
    // exchange.
    insertLine(w, QStringLiteral("BR0008"), QStringLiteral("1"));
    tests::dialogs().answer(Button::Yes); // only one in stock
    insertLine(w, QStringLiteral("BR0008"), QStringLiteral("2"));
    tests::dialogs().take();
    QCOMPARE(tests::scalar(QStringLiteral("select vlliquido from pedido")).toDouble(), 30.0);
    w.qryItensPedido->Last();
    // The number of the line is kept to find it in the database after the exchange and to check
    // that the grid's cursor is still on it.
    const qint64 exchanged = w.qryItensPedido->FieldByName(QStringLiteral("coditem")).AsInteger();
    tests::dialogs().answer(Button::Yes);
    w.LanarcomoTroca1Click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Deseja fazer uma troca com esse item?")});
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', qt, punit, vlliq, vllucro > 0) "
                                          "from pedidoitens where coditem = ?"),
                           {exchanged})
                 .toString(),
             QStringLiteral("-2|-10|-20|1"));
    // The line goes from 20 to -20, so the order goes from 30 to 10 - 20 = -10. Quantity and price
    // both turn negative and the net is stored negative too, so it cannot be worked out again as
    // quantity times price, which would give +20.
    QCOMPARE(tests::scalar(QStringLiteral("select vlliquido from pedido")).toDouble(), -10.0);
    QCOMPARE(w.qryItensPedido->FieldByName(QStringLiteral("coditem")).AsInteger(), exchanged);
}

// Another desk changed or deleted the line this screen is about to change,
// delete or turn into an exchange: done over it, the action would write over
// (or undo) what the other desk did. Nothing is written, the clerk reads what
// changed, and the grid, read again, shows the line as it now is (the order
// is still in hand: "Cancelar" would delete it whole).
void TestItensVenda::linhaMudadaEmOutraEstacao_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("lines"); // codprod|qt|punit|vldesc|vlliq;... after the refusal
    // Five pieces at 45 are 225, so the other desk's line is consistent in itself. Since both the
    // quantity and the total differ from the screen, the refusal has to name the two of them.
    const QString changed = u"update pedidoitens set qt = 5, vlliq = 225 where coditem = ?"_s;
    const QString deleted = u"delete from pedidoitens where coditem = ?"_s;
    const QString quantity =
        u"A quantidade do item AN0001 mudou em outra estação (2,00 na tela, 5,00 agora); o total do item AN0001 "
        u"mudou em outra estação (90,00 na tela, 225,00 agora); nada foi gravado."_s;
    const QString gone = u"O item AN0001 foi excluído em outra estação; nada foi gravado."_s;
    // Three actions against two kinds of change make six rows. After the refusal the line is
    // expected as the other desk left it, with five pieces or gone, and the second line untouched.
    for (const char *action : {"alterar", "excluir", "troca"}) {
        QTest::addRow("%s_linha_alterada", action) << QString::fromLatin1(action) << changed << quantity
                                                   << u"1|5|50|10|225;8|1|10|10|9"_s;
        QTest::addRow("%s_linha_excluida", action) << QString::fromLatin1(action) << deleted << gone
                                                   << u"8|1|10|10|9"_s;
    }
}

void TestItensVenda::linhaMudadaEmOutraEstacao()
{
    QFETCH(QString, action);
    QFETCH(QString, meanwhile);
    QFETCH(QString, refusal);
    QFETCH(QString, lines);
    TfrmVendasNQ w;
    newOrder(w, QStringLiteral("10"));
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("2"));
    insertLine(w, QStringLiteral("BR0008"), QStringLiteral("1"));
    w.qryItensPedido->First();
    const qint64 coditem = w.qryItensPedido->FieldByName(QStringLiteral("coditem")).AsInteger();
    // For a change the line has to be loaded and edited before the other desk acts, so that the
    // window still holds the 2 pieces and 90,00 it read. The other two actions start from the
    // selected grid row.
    if (action == u"alterar") {
        w.DBGrid1DblClick();
        type(w.edtQt, QStringLiteral("4"));
        w.edtQtExit();
        w.edtDescExit();
    }
    tests::SecondDesk desk;
    desk.act([&] { tests::exec(meanwhile, {coditem}); });
    // Read after the other desk's statement, which touches the line and not the header, so any
    // difference at the end could only come from the refused action.
    const QString before = header(w.currentOrder());
    QStringList expected;
    if (action == u"alterar") {
        tests::dialogs().answer(Button::Ok);
        w.sbAlterarClick();
    } else {
        // Deleting and exchanging ask for confirmation before they find out about the other desk,
        // so they need a Yes and then an Ok; a change has only the refusal to close.
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        if (action == u"excluir") {
            w.ExcluirItem1Click();
            expected << u"Deseja excluir esse item?"_s;
        } else {
            w.LanarcomoTroca1Click();
            expected << u"Deseja fazer uma troca com esse item?"_s;
        }
    }
    expected << refusal + u" A tela já mostra o pedido como está agora."_s;
    QCOMPARE(tests::dialogs().takeTexts(), expected);
    QCOMPARE(lineRows(), lines);
    QCOMPARE(header(w.currentOrder()), before);
    QCOMPARE(gridRows(w.DBGrid1).size(), lines.count(u';') + 1);
    if (lines.startsWith(u"1|"))
        QVERIFY(gridRows(w.DBGrid1).first().contains(u"|5,000|"_s));
    QCOMPARE(w.tblPedido->State(), platform::DatasetState::Edit);
}

// The server refuses the commit of a line put in, changed, deleted or turned
// into an exchange once: it runs again unseen, the line written once and the
// header's totals with it, and the screen shows what was stored.
void TestItensVenda::linhasComCommitRecusado_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("lines");  // codprod|qt|punit|vldesc|vlliq;...
    QTest::addColumn<QString>("totals"); // vltotal|vlliquido
    // An insertion stores gross and net, 100 + 10 = 110 and 90 + 9 = 99; the other actions store
    // the net in both. The exchange turns the brooch's 9 into -9, so the order is 90 - 9 = 81,
    // while the discount percent of the line keeps its sign.
    QTest::newRow("inserir") << "inserir" << "1|2|50|10|90;8|1|10|10|9" << "110|99";
    QTest::newRow("alterar") << "alterar" << "1|4|50|10|180;8|1|10|10|9" << "189|189";
    QTest::newRow("excluir") << "excluir" << "8|1|10|10|9" << "9|9";
    QTest::newRow("troca") << "troca" << "1|2|50|10|90;8|-1|-10|10|-9" << "81|81";
}

void TestItensVenda::linhasComCommitRecusado()
{
    QFETCH(QString, action);
    QFETCH(QString, lines);
    QFETCH(QString, totals);
    TfrmVendasNQ w;
    newOrder(w, QStringLiteral("10"));
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("2"));
    // The line under test for "inserir" must go in while commits are being refused, so here the
    // second line is left out. The rest of the preparation also stays outside the block below, so
    // that the single refusal is not spent on it.
    if (action != u"inserir")
        insertLine(w, QStringLiteral("BR0008"), QStringLiteral("1"));
    if (action == u"alterar") {
        w.qryItensPedido->First();
        w.DBGrid1DblClick();
        type(w.edtQt, QStringLiteral("4"));
        w.edtQtExit();
        w.edtDescExit();
    } else if (action == u"excluir") {
        w.qryItensPedido->First();
    } else if (action == u"troca") {
        w.qryItensPedido->Last();
    }
    {
        const tests::RefusedCommits refused(1);
        if (action == u"inserir") {
            insertLine(w, QStringLiteral("BR0008"), QStringLiteral("1"));
        } else if (action == u"alterar") {
            w.sbAlterarClick();
        } else {
            tests::dialogs().answer(Button::Yes);
            if (action == u"excluir")
                w.ExcluirItem1Click();
            else
                w.LanarcomoTroca1Click();
        }
        // Proves that the refusal did happen. Without this the row would pass just as well if the
        // action had committed at the first try.
        QCOMPARE(refused.refused(), 1);
    }
    // Only the action's own question, never the server's refusal.
    const QStringList shown = tests::dialogs().takeTexts();
    QCOMPARE(shown.size(), action == u"excluir" || action == u"troca" ? 1 : 0);
    QVERIFY(shown.isEmpty() || shown.first().startsWith(QStringLiteral("Deseja")));
    QCOMPARE(lineRows(), lines);
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', vltotal, vlliquido) from pedido"))
                 .toString(),
             totals);
    QCOMPARE(gridRows(w.DBGrid1).size(), lines.count(u';') + 1);
    // Field 1 of totals is the net, the figure lblTotal shows; for "inserir" that is 99 and not
    // the gross 110.
    QCOMPARE(w.lblTotal->text(), platform::FormatFloat(QStringLiteral("##,##0.00"),
                                                       platform::Money::parse(totals.section(u'|', 1))));
}

// Billed and split at the cash desk while the seller types: the titles stand
// for the total they were made of, so the line is refused whole.
void TestItensVenda::pedidoParceladoNoCaixaNaoRecebeLinha()
{
    TfrmVendasNQ w;
    newOrder(w, QStringLiteral("10"));
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("2"));
    // Stands in for the cash desk by setting the billing date directly. There is no where clause
    // because the test has a single order. The window still shows the order as it was, so it has
    // to learn of the date when the line is put in.
    tests::exec(QStringLiteral("update pedido set dtfatura = '2026-03-16'"));
    const QString before = header(w.currentOrder());
    tests::dialogs().answer(Button::Ok);
    insertLine(w, QStringLiteral("PU0002"), QStringLiteral("1"));
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Não posso alterar esse pedido")});
    QCOMPARE(lineCount(), 1);
    QCOMPARE(header(w.currentOrder()), before);
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
}

void TestItensVenda::comissaoPedeOVendedor()
{
    TfrmVendasNQ w;
    newOrder(w, QStringLiteral("10"));
    // A code that is no number is refused, never sent to the database.
    tests::dialogs().answerInput(QStringLiteral("8 or 1=1"));
    tests::dialogs().answer(Button::Ok);
    w.RGComissaoItems->button(0)->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("'8 or 1=1' não é um código de vendedor válido.")});
    QCOMPARE(w.salespersonCode(), QStringLiteral("0"));
    QCOMPARE(tests::scalar(QStringLiteral("select codfunc from pedido")).toInt(), 7);

    // The second option closes the salesperson field and leaves the code at 0, so the next click
    // on the first one has to ask again.
    w.RGComissaoItems->button(1)->click();
    QVERIFY(!w.dbedtCodFun->isEnabled());
    QCOMPARE(w.salespersonCode(), QStringLiteral("0"));

    tests::dialogs().answerInput(QStringLiteral("8"));
    w.RGComissaoItems->button(0)->click();
    QCOMPARE(w.lbnomefunc->text(), QStringLiteral("PEDRO EXTERNO"));
    QCOMPARE(w.salespersonCode(), QStringLiteral("8"));
    QVERIFY(w.dbedtCodFun->isEnabled());
    // Stored at once, the order held in edit again.
    QCOMPARE(tests::scalar(QStringLiteral("select codfunc from pedido")).toInt(), 8);
    QCOMPARE(w.tblPedido->State(), platform::DatasetState::Edit);

    // An external salesperson earns the external rate: 8% of 50,00.
    insertLine(w, QStringLiteral("AN0001"), QStringLiteral("1"));
    // The commission is worked out on the table price of 50, before the customer's 10 % is taken
    // off: 8 % of the net 45 would be 3,60 and not 4.
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', codfunc, vlcomissao) from pedidoitens"))
                 .toString(),
             QStringLiteral("8|4"));
}

void TestItensVenda::vendedorDaCarga()
{
    // Set before the order is opened, since New writes the salesperson into the row it creates.
    // The 8 must win over employee 7, whom the logged user would otherwise bring.
    CodFuncLoteAtual = QStringLiteral("8");
    TfrmVendasNQ w;
    w.sbNovo->click();
    QCOMPARE(tests::scalar(QStringLiteral("select codfunc from pedido")).toInt(), 8);
    QCOMPARE(w.lbnomefunc->text(), QStringLiteral("PEDRO EXTERNO"));
    QCOMPARE(w.salespersonCode(), QStringLiteral("8"));
}

// The test class is declared in this source and not in a header, so the moc output has to be
// included after it; without that include the class's meta-object code would be missing at link
// time.
TARVELO_TEST_MAIN(TestItensVenda)
#include "tst_itensvenda.moc"
