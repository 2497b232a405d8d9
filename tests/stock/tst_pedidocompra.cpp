/*
 * Works the purchase order window, its three searches and the receipt check window against a real
 * database, and compares what the boxes, the dialogs, the tables and the printed paper show. The
 * fixture refills the tables and the login globals before each test, so that a test can count on
 * suppliers 12 and 13 and products AN1, CR2 and FO3. A test then fills the boxes by typing or by
 * calling their exit steps, clicks, and reads the stored result back through lines() and
 * orderRow(). Dialogs are modal: the answer or the handler for one has to be set up before the
 * click or exit step that opens it. The expected dates rest on a current date of 16/03/2026.
 */
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "platform/dateedit.h"
#include "platform/radiogroup.h"
#include "stock/purchases/purchasesearches.h"
#include "stock/purchases/tfrmconfpedidocompra.h"
#include "stock/purchases/tfrmpedidocompra.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>

using platform::Button;

namespace {

// The buttons handed to enabledButtons(), which the tests compare with the names they expect
// enabled. The expected lists keep this same order, since QStringList equality is by position: a
// button added or moved here can call for a change in those lists too.
const QStringList kButtons{QStringLiteral("btnNovo"),     QStringLiteral("btnSalvar"),
                           QStringLiteral("btnCancelar"), QStringLiteral("btnPesquisar"),
                           QStringLiteral("btnImprimir"), QStringLiteral("btnSair")};

// Puts the tables and the login globals into the one state the expected texts are written against.
// Supplier names, prices and units return word for word in the printed page and the stored lines,
// so a value changed here changes those expectations as well.
void seed()
{
    tests::truncate({QStringLiteral("pedidocompra"), QStringLiteral("pedidocompraitens"), QStringLiteral("cadprod"),
                     QStringLiteral("cadfornec"), QStringLiteral("cadempresa")});
    tests::seedCompany(1, QStringLiteral("LOJA"), QStringLiteral("11.111.111/0001-11"));
    tests::exec(QStringLiteral(R"(
        update cadempresa
        set razaosocial = 'JOIAS NORVIK LTDA', ie = '123456', endereco = 'RUA DAS FLORES 10', bairro = 'CENTRO',
            cidade = 'FORTALEZA', uf = 'CE', cep = '60000-000', telefone = '(85)3333-4444',
            email = 'loja@norvik.com.br')"));
    // The two suppliers differ on purpose: 12 has all its address figures and an empty cpf beside
    // a filled cgc, while 13 has an empty street and number and null phone, cep and ie. Orders for
    // 13 therefore show how the windows and the paper cope with blanks and nulls.
    tests::exec(QStringLiteral(R"(
        insert into cadfornec (codfornec, fornecedor, fantasia, endereco, numero, cidade, bairro, tel1, cpf, cgc,
                               cep, ie)
        values (12, 'DISTRIBUIDORA SUL LTDA', 'SUL', 'AV. BRASIL', '500', 'RECIFE', 'BOA VISTA', '(81)2222-1111',
                '', '11.222.333/0001-44', '50000-000', '998877'),
               (13, 'ATACADO NORTE SA', 'NORTE', '', '', 'BELEM', 'CENTRO', null, null, '55.666.777/0001-88',
                null, null))"));
    // The three units are what the order's summary tells apart: UN, G and GR are counted in
    // different totals. The prices 10, 2.5 and 100 are the ones the reference's exit step brings
    // to the line, and product 3 has no maker's code, so its printed line leaves that column
    // blank.
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, descricao, und, Referencia, codfabricante, pcompra)
        values (1, 'ANEL DE PRATA COM PEDRA AZUL E DETALHES EM OURO', 'UN', 'AN1', 'FAB-1', 10),
               (2, 'CORRENTE PRATA', 'G', 'CR2', 'FAB-2', 2.5),
               (3, 'FIO DE OURO', 'GR', 'FO3', null, 100))"));
    // The order window stores the login and the user code in the header, seen as JOAO and 1 in
    // orderRow(). The last global is the right to alter: with "N" the order search is refused.
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("1");
    CurrentAlteraJuros = QStringLiteral("S");
}

// A line typed as the clerk does: the reference's exit step fills the unit
// and the price, the discount's and the net value's steps the figures.
void typeLine(TfrmPedidoCompra &w, const QString &reference, const QString &qt, const QString &discount = {},
              const QString &price = {})
{
    // The reference goes first because its exit step writes the unit and the price; run later, it
    // would overwrite a price given by the test.
    w.edtCodProd->setText(reference);
    w.edtCodProdExit();
    w.edtQt->setText(qt);
    w.edtQtExit();
    // An empty price keeps the one the product brought. A given price replaces it only now, after
    // the reference's step and before the discount's, so that the net value is worked out on it.
    if (!price.isEmpty())
        w.edtUnit->setText(price);
    // The discount's step gives the net value and the net value's step the total, so they run in
    // that order. With AN1, quantity 3 and discount 10: net 10 less 10% = 9, total 9 x 3 = 27.
    w.edtDesc->setText(discount);
    w.edtDescExit();
    w.edtVlLiq->setFocus();
    w.edtVlLiqExit();
}

// Reads the stored lines of every order in the table, in the order they were inserted, as one
// text: "1 3 UN 10 10 9 27" is product, quantity, unit, unit price, discount, net value and total.
// With no line, group_concat gives null, which becomes the empty string the tests compare with
// QString().
QString lines()
{
    return tests::scalar(QStringLiteral("select group_concat(concat_ws(' ', codprod, qtde, und, vlunit, desconto, "
                                        "vlliq, vltotal) order by CodItem separator ', ') from pedidocompraitens"))
        .toString();
}

// Reads an order's header as one text split by bars, in which Valor is section 3. concat_ws leaves
// out a null field along with its bar, so the columns that may be null and matter here go through
// ifnull. Usuario and CodUsuario do not: an order inserted without them gives a text two fields
// shorter.
QString orderRow(qint64 numped)
{
    return tests::scalar(QStringLiteral("select concat_ws('|', ifnull(CodFornec, '-'), DtPedido, dtPrevRec, Valor, "
                                        "ifnull(obs, '-'), Usuario, CodUsuario, ifnull(DtRecReal, '-')) "
                                        "from pedidocompra where NumPed = ?"),
                         {numped})
        .toString();
}

// Runs an action that ends in the print preview and returns the text of the previewed paper.
QString paperOf(const std::function<void()> &print)
{
    QString paper;
    // The handler is set before print() runs, because the preview is modal and has to be read
    // while it is open. It stores the text in the local variable, which is then complete when
    // print() returns.
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return 0;
    });
    print();
    return paper;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() before and cleanup()
// after each of them and each data row. A slot ending in _data only supplies the rows for the slot
// of the same name without the ending, and is not run as a test itself.
class TestPedidoCompra : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // The base class's init() is hidden by this one and has to be called by name. It runs first,
    // and the seed then writes its rows.
    void init()
    {
        tests::TestCase::init();
        seed();
    }
    // The login globals outlive a test, so they are emptied here; the base class's own cleanup
    // comes last, in the reverse order of init().
    void cleanup()
    {
        CurrentLogin.clear();
        CurrentUserCode.clear();
        CurrentAlteraJuros.clear();
        tests::TestCase::cleanup();
    }

    void novoECancelarDeixaOPedidoVazio();
    void pedidoPeloTecladoComTab();
    void linhasResumoEImpressao();
    void impressaoContinuaNaPaginaSeguinte();
    void impressaoNaLarguraCheia();
    void recusasDaLinhaNaoGravam_data();
    void recusasDaLinhaNaoGravam();
    void linhaPeloMouseTemLiquidoETotal_data();
    void linhaPeloMouseTemLiquidoETotal();
    void centavosDaLinha_data();
    void centavosDaLinha();
    void alterarEExcluirLinha();
    void exclusaoDeLinhaMudadaEmOutraEstacao_data();
    void exclusaoDeLinhaMudadaEmOutraEstacao();
    void conflitoNasLinhasRodaDeNovo();
    void reabrirPelaPesquisa();
    void pedidoRecebidoGuardaSeusItens_data();
    void pedidoRecebidoGuardaSeusItens();
    void pesquisasDoPedido();
    void conferenciaListaEPesquisa();
    void conferenciaCarimbaORecebimento();
};

// Follows the buttons and boxes through New and Cancel, and shows that New writes the header at
// once: the number exists before anything is typed, and Cancel leaves that row in the table.
void TestPedidoCompra::novoECancelarDeixaOPedidoVazio()
{
    TfrmPedidoCompra w;
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnPesquisar"), QStringLiteral("btnSair")}));
    QVERIFY(!w.edtFornec->isEnabled() && !w.edtCodProd->isEnabled());
    w.btnNovo->click();
    // A number above 0 straight after New means the header row has already been inserted, as the
    // number is the table's own key.
    QVERIFY(w.OrderNumber() > 0);
    QCOMPARE(w.edtData->text(), QStringLiteral("16/03/2026"));
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar")}));
    QVERIFY(w.edtFornec->isEnabled() && w.edtCodProd->isEnabled() && w.mmObs->isEnabled());
    // The window is never shown here, so no focus change can be counted on to run the supplier's
    // exit step, and it is called by hand. The supplier typed is not written by it: after Cancel
    // the header still has none.
    type(w.edtFornec, QStringLiteral("12"));
    w.edtFornecExit();
    QCOMPARE(w.lblFornecedor->text(), QStringLiteral("DISTRIBUIDORA SUL LTDA"));
    w.btnCancelar->click();
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnPesquisar"), QStringLiteral("btnSair")}));
    // The header written at New stays, as it was: no supplier, total 0, no lines.
    QCOMPARE(orderRow(w.OrderNumber()), QStringLiteral("-|2026-03-16|2026-03-16|0||JOAO|1|-"));
    QCOMPARE(lines(), QString());
    // The numbers come from the table's counter.
    const qint64 first = w.OrderNumber();
    // The cancelled order keeps its number, so the next New gets the one after it and does not
    // take the first again.
    w.btnNovo->click();
    QCOMPARE(w.OrderNumber(), first + 1);
    w.btnCancelar->click();
}

// At the keyboard alone: the supplier's code and Tab show its name and go on
// to the product, whose reference and Tab bring its unit and price; Tab runs
// each figure's step, Enter on "Inserir" writes the line, and Tab leaves the
// observation with no tab in it.
void TestPedidoCompra::pedidoPeloTecladoComTab()
{
    TfrmPedidoCompra w;
    // Tab moves the focus only in a window that is shown and active, so the test waits for that
    // before it checks where the focus is.
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.btnNovo->click();
    QVERIFY(w.edtFornec->hasFocus());
    type(w.edtFornec, QStringLiteral("12"));
    pressTab(&w);
    QCOMPARE(w.lblFornecedor->text(), QStringLiteral("DISTRIBUIDORA SUL LTDA"));
    QVERIFY(w.edtCodProd->hasFocus());

    type(w.edtCodProd, QStringLiteral("AN1"));
    pressTab(&w);
    QVERIFY(w.edtQt->hasFocus());
    QCOMPARE(w.edtUnd->text(), QStringLiteral("UN"));
    QCOMPARE(w.edtUnit->text(), QStringLiteral("10,00"));
    type(w.edtQt, QStringLiteral("3"));
    // The three tabs go from the quantity through the two boxes that stand between it and the
    // discount. Both were filled by the reference's step, and passing through them must leave the
    // price at 10,00.
    pressTab(&w);
    pressTab(&w);
    pressTab(&w);
    QVERIFY(w.edtDesc->hasFocus());
    type(w.edtDesc, QStringLiteral("10"));
    pressTab(&w);
    QCOMPARE(w.edtVlLiq->text(), QStringLiteral("9,000"));
    pressTab(&w);
    QCOMPARE(w.edtTotal->text(), QStringLiteral("27,00"));
    pressTab(&w);
    QVERIFY(w.sbInserir->hasFocus());
    // The key is sent to the window and not to the button, so it reaches whatever holds the focus,
    // as a real key would. The focus check just above is what makes this a press of "Inserir".
    QTest::keyClick(w.windowHandle(), Qt::Key_Return);
    QCOMPARE(lines(), QStringLiteral("1 3 UN 10 10 9 27"));
    QVERIFY(w.edtCodProd->hasFocus());

    // The reference the line emptied is no code of the clerk's: leaving it
    // for the observation looks nothing up.
    QTest::mouseClick(w.mmObs->viewport(), Qt::LeftButton);
    QTest::keyClicks(w.mmObs, QStringLiteral("URGENTE"));
    pressTab(&w);
    QVERIFY(!w.mmObs->hasFocus());
    QCOMPARE(w.mmObs->toPlainText(), QStringLiteral("URGENTE"));
    w.btnCancelar->click();
}

// Enters one line for each unit, then checks the summary on screen, the stored header, the buttons
// after Save and the whole printed page. Screen and paper add up the same three lines by different
// rules, so the two sets of totals are meant to differ.
void TestPedidoCompra::linhasResumoEImpressao()
{
    TfrmPedidoCompra w;
    w.btnNovo->click();
    type(w.edtFornec, QStringLiteral("12"));
    w.edtFornecExit();

    typeLine(w, QStringLiteral("AN1"), QStringLiteral("3"), QStringLiteral("10"));
    QCOMPARE(w.edtUnd->text(), QStringLiteral("UN"));
    QCOMPARE(w.edtUnit->text(), QStringLiteral("10,00"));
    QCOMPARE(w.edtVlLiq->text(), QStringLiteral("9,000"));
    QCOMPARE(w.edtTotal->text(), QStringLiteral("27,00"));
    w.sbInserir->click();
    // The supplier is fixed once the order has a line.
    QVERIFY(!w.edtFornec->isEnabled());
    // Printing opens up with the first line, and the reference box is emptied for the next one.
    QVERIFY(w.btnImprimir->isEnabled());
    QVERIFY(w.edtCodProd->text().isEmpty());

    typeLine(w, QStringLiteral("CR2"), QStringLiteral("4"), QStringLiteral("0"));
    w.sbInserir->click();
    // The price is passed although it equals the product's own, so this line goes through the
    // typed price: 1,5 x 100,00 = 150.
    typeLine(w, QStringLiteral("FO3"), QStringLiteral("1,5"), QStringLiteral("0"), QStringLiteral("100,00"));
    w.sbInserir->click();
    QCOMPARE(lines(), QStringLiteral("1 3 UN 10 10 9 27, 2 4 G 2.5 0 2.5 10, 3 1.5 GR 100 0 100 150"));
    // A 'G' line counts among the pieces on screen; the gross is the total.
    QCOMPARE(QStringList({w.lblQtdeKg->text(), w.lblQtdeGrs->text(), w.lblQtdePca->text(), w.lblVlBruto->text(),
                          w.lblDesconto->text(), w.lblTotal->text()}),
             (QStringList{QStringLiteral("0"), QStringLiteral("1,5"), QStringLiteral("7"), QStringLiteral("187,00"),
                          QStringLiteral("3,00"), QStringLiteral("187,00")}));
    // Only the first seven cells are compared. The line's CodItem is read back from the table, so
    // the check does not depend on where its counter stands.
    QCOMPARE(gridRows(w.DBGrid1).at(0).section(u'|', 0, 6),
             QStringLiteral("3|10,00|27,00|ANEL DE PRATA COM PEDRA AZUL E DETALHES EM OURO|%1|1|1")
                 .arg(tests::scalar(QStringLiteral("select min(CodItem) from pedidocompraitens")).toString()));

    w.mmObs->setPlainText(QStringLiteral("ENTREGAR ATÉ SEXTA"));
    // Save opens the preview by itself, so the click is made inside paperOf(). The observation is
    // stored with its accent, "ATÉ", and printed without it, "ATE".
    const QString paper = paperOf([&] { w.btnSalvar->click(); });
    QCOMPARE(orderRow(w.OrderNumber()),
             QStringLiteral("12|2026-03-16|2026-03-16|187|ENTREGAR ATÉ SEXTA|JOAO|1|-"));
    // A saved order is locked: only New, Search and Exit are left, as before any order was opened.
    QVERIFY(w.Locked());
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnPesquisar"), QStringLiteral("btnSair")}));
    // The vertical rules are taken out of the paper into their own list, so that the texts can be
    // compared apart from them. In the totals expected below, pieces are 3 and kilograms 4, and
    // the gross is 30 + 10 + 150 = 190 against a total of 187; on screen the pieces are 3 + 4 = 7
    // and the gross is 187.
    const tests::RuledPaper ruled = tests::splitRules(paper);
    // The 'G' line counts among the kilograms on paper, and the gross adds
    // the discount back; the line totals are net times quantity again.
    QCOMPARE(ruled.text, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"02  38+3..57+7      16  JOIAS NORVIK LTDA\n"
        u"02  86+6..94       128  Pagina: 1 de 1\n"
        u"03  26+3..69+7      16  CNPJ: 11.111.111/0001-11 - IE: 123456\n"
        u"04  32+9..63+1      16  RUA DAS FLORES 10 - CENTRO\n"
        u"05  20+9..75+1      16  FORTALEZA-CE / 60000-000 / Fone: (85)3333-4444\n"
        u"06  37+7..58+3      16  loja@norvik.com.br\n"
        u"07  1..95           32  = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = =\n"
        u"08  41+3..54+7       8  PEDIDO\n"
        u"09  1..95           32  = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = = =\n"
        u"10  2..36           32  Fornecedor.: DISTRIBUIDORA SUL LTDA\n"
        u"10  70..84          32  Cod. Fornec: 12\n"
        u"11  2..29           32  Endereco...: AV. BRASIL, 500\n"
        u"11  70..83          32  Pedido.....: 1\n"
        u"12  2..20           32  Cidade.....: RECIFE\n"
        u"12  70..92          32  Data.......: 16/03/2026\n"
        u"13  2..23           32  Bairro.....: BOA VISTA\n"
        u"13  70..95          32  Fone.......: (81)2222-1111\n"
        u"14  2..32           32  CNPJ/CPF...: 11.222.333/0001-44\n"
        u"14  70..91          32  CEP........: 50000-000\n"
        u"15  2..32           32  OBS........: ENTREGAR ATE SEXTA\n"
        u"15  70..88          32  IE/RG......: 998877\n"
        u"16  2..96           32  -----------------------------------------------------------------------------------------------\n"
        u"17  2..9            32  SEQ|REF.\n"
        u"17  12..32          32  |COD. FORN.|DESCRICAO\n"
        u"17  50..59          32  |QUANT.|UN\n"
        u"17  61..66          32  |UNIT.\n"
        u"17  70..75          32  |DESC.\n"
        u"17  79..94          32  |Vl. LIQ.|TOTAL.\n"
        u"18  2..96           32  -----------------------------------------------------------------------------------------------\n"
        u"19  2..2+4          64  01\n"
        u"19  6..7+1          64  AN1\n"
        u"19  13..15+5        64  FAB-1\n"
        u"19  24..48+9        64  ANEL DE PRATA COM PEDRA AZUL E DETALH\n"
        u"19  52..51+7        64  3\n"
        u"19  58..58+4        64  UN\n"
        u"19  64+8..67+3      64  10,00\n"
        u"19  73+8..76+3      64  10,00\n"
        u"19  83+5..85+3      64  9,00\n"
        u"19  91+8..94+3      64  27,00\n"
        u"20  2..2+4          64  02\n"
        u"20  6..7+1          64  CR2\n"
        u"20  13..15+5        64  FAB-2\n"
        u"20  24..32+8        64  CORRENTE PRATA\n"
        u"20  52..51+7        64  4\n"
        u"20  58..57+7        64  G\n"
        u"20  65+5..67+3      64  2,50\n"
        u"20  74+5..76+3      64  0,00\n"
        u"20  83+5..85+3      64  2,50\n"
        u"20  91+8..94+3      64  10,00\n"
        u"21  2..2+4          64  03\n"
        u"21  6..7+1          64  FO3\n"
        u"21  24..30+7        64  FIO DE OURO\n"
        u"21  52..53+1        64  1,5\n"
        u"21  58..58+4        64  GR\n"
        u"21  64+1..67+3      64  100,00\n"
        u"21  74+5..76+3      64  0,00\n"
        u"21  82+1..85+3      64  100,00\n"
        u"21  91+1..94+3      64  150,00\n"
        u"60  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"61  5..13+8         65  Qtde Itens: 03\n"
        u"61  30..39+5        65  Qtde Pecas..: 3\n"
        u"61  55..68          65  Vl. Bruto R$: 190,00\n"
        u"61  84+8..95        65  Total R$: 187,00\n"
        u"62  30..39+5        65  Qtde Kg.....: 4\n"
        u"62  55..66+6        65  Desconto R$.: 3,00\n"
        u"63  30..40+9        65  Qtde Grs....: 1,5\n"
        u"64  69+2..94       128  Impresso por: JOAO  em: 16/03/2026 10:30:00\n"));
    // The column rules run from row 19 to row 59 even though only three lines are printed: the
    // body of a page has a fixed height of 41 rows, whatever it holds.
    QCOMPARE(ruled.bars, QString::fromUtf16(u"== página 1 de 1 ==\n19-59: 5 12 23 50 57 61 70 79 88\n"));
}

void TestPedidoCompra::impressaoContinuaNaPaginaSeguinte()
{
    // The order is written straight into the tables, for supplier 13, whose street and number are
    // empty.
    tests::exec(QStringLiteral("insert into pedidocompra (NumPed, CodFornec, DtPedido, Valor) "
                               "values (7, 13, '2026-03-10', 42)"));
    // seq_1_to_42 is a table of MariaDB's sequence engine that yields the numbers 1 to 42;
    // selecting constants from it inserts 42 equal lines in one statement.
    tests::exec(QStringLiteral("insert into pedidocompraitens (NumPed, codprod, qtde, und, vlunit, desconto, vlliq, "
                               "vltotal) select 7, 1, 1, 'UN', 1, 0, 1, 1 from seq_1_to_42"));
    TfrmPedidoCompra w;
    QVERIFY(w.loadOrder(7));
    const QString paper = paperOf([&] { w.btnImprimir->click(); });
    const QStringList rows = paper.split(u'\n');
    // The position of the second page's title splits the paper in two. A result of -1 means there
    // was no second page, and 0 would leave the first one empty.
    const qsizetype second = rows.indexOf(QStringLiteral("== página 2 de 2 =="));
    QVERIFY(second > 0);
    const QStringList first = rows.mid(0, second);
    const QStringList next = rows.mid(second);
    // Every page has the header; the lines go on where the first page stops,
    // and the totals close the last page only.
    for (const QStringList &page : {first, next}) {
        QVERIFY(page.contains(QStringLiteral("08  41+3..54+7       8  PEDIDO")));
        // With street and number both empty, the address row ends at its label: the comma that
        // separates them for supplier 12 is not printed on its own.
        QCOMPARE(page.filter(QStringLiteral("Endereco")), QStringList{QStringLiteral("11  2..13           32  Endereco...:")});
    }
    QVERIFY(first.contains(QStringLiteral("59  2..2+4          64  41")));
    QVERIFY(next.contains(QStringLiteral("19  2..2+4          64  42")));
    QVERIFY(!first.filter(QStringLiteral("Qtde Itens")).size());
    QCOMPARE(next.filter(QStringLiteral("Qtde Itens")), QStringList{QStringLiteral("61  5..13+8         65  Qtde Itens: 42")});
}

// The supplier, the company and the products at their columns' full width,
// a long observation and figures of millions: the order's texts keep apart
// and on the paper.
void TestPedidoCompra::impressaoNaLarguraCheia()
{
    // Widens the seeded texts after init() has written them. The second list names the two columns
    // that hold pictures.
    tests::fillToFullWidth({QStringLiteral("cadfornec"), QStringLiteral("cadempresa"), QStringLiteral("cadprod")},
                           {QStringLiteral("logotipo"), QStringLiteral("foto")});
    // rpad fills the observation with W up to 500 characters. W is a wide letter, and the run of
    // them is also what the check on the preview looks for.
    tests::exec(QStringLiteral("insert into pedidocompra (NumPed, CodFornec, DtPedido, Valor, obs) "
                               "values (7, 12, '2026-03-10', 9999999.99, rpad('ENTREGAR ATE SEXTA ', 500, 'W'))"));
    // The total is the exact product, 9999 x 99999.99 = 999899900.01. The discount of 99999.99 is
    // there for its width and not as a percentage, and the header's Valor is set on its own and is
    // not the sum of the lines.
    tests::exec(QStringLiteral("insert into pedidocompraitens (NumPed, codprod, qtde, und, vlunit, desconto, vlliq, "
                               "vltotal) values (7, 1, 9999, 'UN', 99999.99, 99999.99, 99999.99, 999899900.01), "
                               "(7, 2, 1, 'G', 2.5, 0, 2.5, 2.5)"));
    TfrmPedidoCompra w;
    QVERIFY(w.loadOrder(7));
    QVERIFY(tests::previewCarries([&] { w.btnImprimir->click(); }, QStringLiteral("WWW")));
}

// Each row breaks one rule of a line and leaves the rest valid, so the message has a single
// possible cause. An unknown supplier and a missing one are refused in the same words.
void TestPedidoCompra::recusasDaLinhaNaoGravam_data()
{
    QTest::addColumn<QString>("fornecedor");
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<QString>("qt");
    QTest::addColumn<QString>("preco");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("desconto");
    const QString noSupplier = QStringLiteral("Por favor, informe um fornecedor antes de prosseguir");
    // The discount comes last with a default of "0", so only the row about the discount has to
    // give it. The texts pass through fromUtf8 because some hold accented letters, as in
    // "ilegível".
    const auto row = [](const char *name, const char *fornecedor, const char *referencia, const char *qt,
                        const char *preco, const QString &message, const char *desconto = "0") {
        QTest::newRow(name) << QString::fromUtf8(fornecedor) << QString::fromUtf8(referencia)
                            << QString::fromUtf8(qt) << QString::fromUtf8(preco) << message
                            << QString::fromUtf8(desconto);
    };
    row("sem fornecedor", "", "AN1", "1", "", noSupplier);
    row("fornecedor inexistente", "77", "AN1", "1", "", noSupplier);
    row("sem produto", "12", "XX", "1", "", QStringLiteral("Por favor, informe o produto do item."));
    row("quantidade zero", "12", "AN1", "0", "", QStringLiteral("Por favor, informe a quantidade do item."));
    row("quantidade ilegível", "12", "AN1", "1,x", "", QStringLiteral("'1,x' não é um valor numérico válido"));
    // A purchase unit price keeps four decimals, no more.
    row("preço além de quatro casas", "12", "AN1", "1", "10,55555",
        QStringLiteral("'10,55555' não é um valor válido: informe o valor com até quatro casas decimais."));
    // A discount past the whole price would buy at a price below nothing.
    row("desconto acima de cem por cento", "12", "AN1", "1", "", QStringLiteral("'150' está fora da faixa de valores do campo \"Desc. %\"."),
        "150");
}

// Types a whole line with one fault in it, clicks "Inserir", and expects exactly one message, no
// stored line and a supplier box that is still open.
void TestPedidoCompra::recusasDaLinhaNaoGravam()
{
    QFETCH(QString, fornecedor);
    QFETCH(QString, referencia);
    QFETCH(QString, qt);
    QFETCH(QString, preco);
    QFETCH(QString, message);
    QFETCH(QString, desconto);
    tests::dialogs().setLenient(true); // the searches a code that matches nothing opens
    TfrmPedidoCompra w;
    w.btnNovo->click();
    // An empty supplier is not typed at all, so the box stays as New left it.
    if (!fornecedor.isEmpty())
        type(w.edtFornec, fornecedor);
    typeLine(w, referencia, qt, desconto, preco);
    // Drops the dialogs that typing the line may have opened, such as the product search for "XX".
    // Without this they would be counted with the one "Inserir" shows. Lenient mode ends here too,
    // so that from now on a dialog needs its answer.
    tests::dialogs().take();
    tests::dialogs().setLenient(false);
    tests::dialogs().answer(Button::Ok);
    w.sbInserir->click();
    const QList<tests::RecordedDialog> shown = tests::dialogs().take();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).text, message);
    QCOMPARE(shown.at(0).title, QStringLiteral("Atenção"));
    QCOMPARE(lines(), QString());
    // The supplier box closes once an order has a line, so finding it open shows that the window
    // did not count the refused line either.
    QVERIFY(w.edtFornec->isEnabled());
}

// A line entered by the mouse: the quantity, the price or the discount typed
// and "Inserir" clicked without leaving the discount and net value boxes.
// The line goes in at the net value and total those boxes' steps work out,
// never at 0; a net value or a total the clerk typed stays his.
void TestPedidoCompra::linhaPeloMouseTemLiquidoETotal_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("stored");
    // In the rows below an empty text means the box is left alone. With 12,00 and 10 the net is
    // 10,8 and the total 32,4. A typed net of 8,5 gives 8,5 x 3 = 25,5 and leaves the discount at
    // 0; a typed total of 29,00 is stored beside an untouched net of 10.
    QTest::newRow("so_a_quantidade") << "" << "" << "" << "" << "1 3 UN 10 0 10 30";
    QTest::newRow("desconto_digitado") << "" << "10" << "" << "" << "1 3 UN 10 10 9 27";
    QTest::newRow("preco_digitado_depois_do_desconto") << "12,00" << "10" << "" << "" << "1 3 UN 12 10 10.8 32.4";
    QTest::newRow("liquido_digitado") << "" << "" << "8,5" << "" << "1 3 UN 10 0 8.5 25.5";
    QTest::newRow("total_digitado") << "" << "" << "" << "29,00" << "1 3 UN 10 0 10 29";
}

// Only the supplier's and the reference's exit steps are called. Those of the quantity, discount,
// price, net value and total are left out, so the click on "Inserir" has to work out whatever is
// still missing.
void TestPedidoCompra::linhaPeloMouseTemLiquidoETotal()
{
    QFETCH(QString, price);
    QFETCH(QString, discount);
    QFETCH(QString, net);
    QFETCH(QString, total);
    QFETCH(QString, stored);
    TfrmPedidoCompra w;
    w.btnNovo->click();
    type(w.edtFornec, QStringLiteral("12"));
    w.edtFornecExit();
    w.edtCodProd->setText(QStringLiteral("AN1"));
    w.edtCodProdExit();
    // Replaces a box's text by key strokes. Qt marks a line edit as modified and emits textEdited
    // for keys, but not for setText(), so this is how a figure typed by the clerk differs from one
    // written by the code. The selection makes the first key replace the old text.
    const auto typeOver = [](QLineEdit *box, const QString &text) {
        if (text.isEmpty())
            return;
        box->selectAll();
        QTest::keyClicks(box, text);
    };
    // The price is typed after the discount on purpose: a net value worked out from the discount
    // and the old price, 9, would be wrong for the price of 12,00.
    typeOver(w.edtQt, QStringLiteral("3"));
    typeOver(w.edtDesc, discount);
    typeOver(w.edtUnit, price);
    typeOver(w.edtVlLiq, net);
    typeOver(w.edtTotal, total);
    w.sbInserir->click();
    QCOMPARE(lines(), stored);
}

// The net value and the total are worked out on the figures as typed and
// rounded once, halves away from zero, as their boxes show them: never a
// unit short on a binary neighbour (8.475.829,9455 is held as ...,94549...).
void TestPedidoCompra::centavosDaLinha_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("qt");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("stored");
    // The net value has three decimals and the total two. The figures sit on or near a half in
    // decimal: 0,285 x 3 = 0,855 gives 0,86, and 25481,3 x 715,35 = 18228047,955 gives
    // 18.228.047,96. Doubles hold many such halves slightly low, 1.005 among them, and plain
    // rounding would lose the last unit.
    const auto row = [](const char *name, const char *price, const char *discount, const char *qt, const char *net,
                        const char *total, const char *stored) {
        QTest::newRow(name) << QString::fromUtf8(price) << QString::fromUtf8(discount) << QString::fromUtf8(qt)
                            << QString::fromUtf8(net) << QString::fromUtf8(total) << QString::fromUtf8(stored);
    };
    row("1,005", "1,005", "0", "1", "1,005", "1,01", "1 1 UN 1.005 0 1.005 1.01");
    row("2,675", "2,675", "0", "1", "2,675", "2,68", "1 1 UN 2.675 0 2.675 2.68");
    row("0,285_x_3", "0,285", "0", "3", "0,285", "0,86", "1 3 UN 0.285 0 0.285 0.86");
    row("19,99_a_10%_x_3", "19,99", "10", "3", "17,991", "53,97", "1 3 UN 19.99 10 17.991 53.97");
    row("preco_de_quatro_casas_x_quantidade", "1,2345", "0", "2,5", "1,235", "3,09",
        "1 2.5 UN 1.2345 0 1.235 3.09");
    row("liquido_de_milhoes", "8475829,9455", "0", "1", "8.475.829,946", "8.475.829,95",
        "1 1 UN 8475829.9455 0 8475829.946 8475829.95");
    row("total_de_milhoes", "25481,3", "0", "715,35", "25.481,300", "18.228.047,96",
        "1 715.35 UN 25481.3 0 25481.3 18228047.96");
}

// Takes the line through its boxes one by one, checks the net value and total as displayed, and
// then checks that the same figures are stored, there without thousands separators or trailing
// zeros.
void TestPedidoCompra::centavosDaLinha()
{
    QFETCH(QString, price);
    QFETCH(QString, discount);
    QFETCH(QString, qt);
    QFETCH(QString, net);
    QFETCH(QString, total);
    QFETCH(QString, stored);
    // Hands the box a focus-out event as Tab would, which runs its exit step in a window that was
    // never shown. sendEvent delivers it before returning, so the event can live on the stack and
    // the result can be read on the next line.
    const auto leave = [](QWidget *box) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    };
    TfrmPedidoCompra w;
    w.btnNovo->click();
    type(w.edtFornec, QStringLiteral("12"));
    w.edtFornecExit();
    w.edtCodProd->setText(QStringLiteral("AN1"));
    w.edtCodProdExit();
    type(w.edtQt, qt);
    leave(w.edtQt);
    // The price follows the reference's step, which had filled in 10,00, and comes before the
    // discount, whose leaving works out the net value checked next.
    type(w.edtUnit, price);
    leave(w.edtUnit);
    type(w.edtDesc, discount);
    leave(w.edtDesc);
    QCOMPARE(w.edtVlLiq->text(), net);
    leave(w.edtVlLiq);
    QCOMPARE(w.edtTotal->text(), total);
    w.sbInserir->click();
    QCOMPARE(lines(), stored);
}

// Opens a line from the grid, changes it, then deletes the other one, first answering No and then
// Yes. After each write the header's total must equal the sum of the lines, although Save is never
// clicked.
void TestPedidoCompra::alterarEExcluirLinha()
{
    TfrmPedidoCompra w;
    w.btnNovo->click();
    type(w.edtFornec, QStringLiteral("12"));
    typeLine(w, QStringLiteral("AN1"), QStringLiteral("3"), QStringLiteral("0"));
    w.sbInserir->click();
    typeLine(w, QStringLiteral("CR2"), QStringLiteral("2"), QStringLiteral("0"));
    w.sbInserir->click();

    w.DBGrid1DblClick(); // the first line
    QVERIFY(!w.edtCodProd->isEnabled());
    // "Alterar" takes the place of "Inserir" while a line is being changed. isVisibleTo(&w) asks
    // whether a button would be seen if the window were; isVisible() would be false for both, as
    // the window is not shown.
    QVERIFY(w.sbAlterar->isVisibleTo(&w) && !w.sbInserir->isVisibleTo(&w));
    QCOMPARE(QStringList({w.edtCodProd->text(), w.edtQt->text(), w.edtUnit->text(), w.edtVlLiq->text(),
                          w.edtTotal->text()}),
             (QStringList{QStringLiteral("AN1"), QStringLiteral("3,000"), QStringLiteral("10,00"),
                          QStringLiteral("10,000"), QStringLiteral("30,00")}));
    // The quantity's own step is not run: the discount's step gives the net value, 10 less 20% =
    // 8, and the net value's step reads the new quantity for the total, 8 x 5 = 40.
    w.edtQt->setText(QStringLiteral("5"));
    w.edtDesc->setText(QStringLiteral("20"));
    w.edtDescExit();
    w.edtVlLiqExit();
    w.sbAlterar->click();
    QCOMPARE(lines(), QStringLiteral("1 5 UN 10 20 8 40, 2 2 G 2.5 0 2.5 5"));
    // Writing the change ends the editing: the reference opens again, "Inserir" is back and the
    // quantity is reset for a new line.
    QVERIFY(w.edtCodProd->isEnabled() && w.sbInserir->isVisibleTo(&w));
    QCOMPARE(w.edtQt->text(), QStringLiteral("0,000"));
    // The header's total follows the lines even before a Save.
    QCOMPARE(orderRow(w.OrderNumber()).section(u'|', 3, 3), QStringLiteral("45"));

    // The popup's delete works on the grid's current row, so the cursor is moved to the second
    // line first.
    w.qryGrid->Last();
    tests::dialogs().answer(Button::No);
    w.Excluir1->trigger();
    QCOMPARE(lines(), QStringLiteral("1 5 UN 10 20 8 40, 2 2 G 2.5 0 2.5 5"));
    tests::dialogs().answer(Button::Yes);
    w.Excluir1->trigger();
    // Both questions were recorded, the one answered No at 0 and the one answered Yes at 1; this
    // reads the second.
    const QList<tests::RecordedDialog> asked = tests::dialogs().take();
    QCOMPARE(asked.at(1).text, QStringLiteral("Deseja excluir esse item?"));
    QCOMPARE(asked.at(1).buttons, Button::Yes | Button::No);
    QCOMPARE(lines(), QStringLiteral("1 5 UN 10 20 8 40"));
    QCOMPARE(w.lblTotal->text(), QStringLiteral("40,00"));
    QCOMPARE(orderRow(w.OrderNumber()).section(u'|', 3, 3), QStringLiteral("40"));
}

void TestPedidoCompra::exclusaoDeLinhaMudadaEmOutraEstacao_data()
{
    QTest::addColumn<bool>("otherFirst"); // desk B's change before desk A read the lines
    QTest::newRow("mudada_depois_de_lida") << false;
    QTest::newRow("mudada_antes_de_lida") << true;
}

// Desk A's grid shows the line of 3 units; desk B changes it to 5 and A
// deletes it from the grid's popup: a delete is judged as "Alterar" judges
// the same line, so nothing is deleted, the order's total stays B's, A is
// told the quantity shown and the quantity now, and the grid shows the line
// as it now is. Changed before A read it, the line A saw is the line deleted.
void TestPedidoCompra::exclusaoDeLinhaMudadaEmOutraEstacao()
{
    QFETCH(bool, otherFirst);
    TfrmPedidoCompra w;
    w.btnNovo->click();
    type(w.edtFornec, QStringLiteral("12"));
    typeLine(w, QStringLiteral("AN1"), QStringLiteral("3"), QStringLiteral("0"));
    w.sbInserir->click();
    typeLine(w, QStringLiteral("CR2"), QStringLiteral("2"), QStringLiteral("0"));
    w.sbInserir->click();
    const qint64 order = w.OrderNumber();
    // Changes the line over a second connection. It touches only the line and not the header, so
    // the order's Valor stays at 30 + 5 = 35 while its lines add up to 50 + 5 = 55. An update that
    // does not hit exactly one row throws, so the test cannot pass without the change having been
    // made.
    const auto otherDesk = [order] {
        tests::OtherWorkstation other([order](platform::Connection &c, tests::OtherWorkstation &) {
            if (c.execute(QStringLiteral("update pedidocompraitens set qtde = 5, vltotal = 50 "
                                         "where NumPed = ? and codprod = 1"),
                          {order})
                    .numRowsAffected() != 1)
                throw std::runtime_error("a outra estação não mudou a linha");
        });
        // finish() gives back the other workstation's error as text; an empty one means that the
        // change went through.
        QCOMPARE(other.finish(), QString());
    };
    if (otherFirst) {
        otherDesk();
        // Opening the order again makes the grid read the line with its quantity of 5, so the line
        // on screen and the one in the table agree when it is deleted.
        QVERIFY(w.loadOrder(order));
    }
    w.qryGrid->First();
    if (!otherFirst)
        otherDesk();
    // One answer is set, for the question. The refusal that may follow has none of its own, and
    // lenient mode lets it pass and be recorded.
    tests::dialogs().setLenient(true);
    tests::dialogs().answer(Button::Yes);
    w.Excluir1->trigger();
    const QStringList told = tests::dialogs().takeTexts();
    tests::dialogs().setLenient(false);
    if (otherFirst) {
        QCOMPARE(told, QStringList{QStringLiteral("Deseja excluir esse item?")});
        QCOMPARE(lines(), QStringLiteral("2 2 G 2.5 0 2.5 5"));
        // The total is worked out anew from the lines that remain, so it drops from 35 to 5, the
        // CR2 line alone, and not by the 50 of the deleted line.
        QCOMPARE(orderRow(order).section(u'|', 3, 3), QStringLiteral("5"));
        return;
    }
    QCOMPARE(told, (QStringList{QStringLiteral("Deseja excluir esse item?"),
                                QStringLiteral("A quantidade do item mudou em outra estação (3,00 na tela, "
                                               "5,00 agora); nada foi gravado.")}));
    QCOMPARE(lines(), QStringLiteral("1 5 UN 10 0 10 50, 2 2 G 2.5 0 2.5 5"));
    // The stored total is still 35, as nothing was written, while the label checked at the end
    // adds up the lines read again, 50 + 5 = 55,00.
    QCOMPARE(orderRow(order).section(u'|', 3, 3), QStringLiteral("35"));
    QCOMPARE(w.qryGrid->FieldByName(QStringLiteral("codprod")).AsInteger(), 1);
    QCOMPARE(w.qryGrid->FieldByName(QStringLiteral("qtde")).AsFloat(), 5.0);
    QCOMPARE(w.lblTotal->text(), QStringLiteral("55,00"));
}

// A line inserted, changed or deleted, undone once by the server for another
// workstation's transaction, is run again whole with the order's total: the
// clerk sees it done and no error.
void TestPedidoCompra::conflitoNasLinhasRodaDeNovo()
{
    TfrmPedidoCompra w;
    w.btnNovo->click();
    type(w.edtFornec, QStringLiteral("12"));
    // Makes the first write of the given kind fail with MySQL's deadlock error, 1213 with state
    // 40001. The session variable remembers that it has fired; a rollback does not undo a user
    // variable, so the second run goes through. The trigger is dropped first because its name is
    // used again, and the variable is reset so that it fires again for the next event.
    const auto conflictOnce = [](const QString &event) {
        tests::exec(QStringLiteral("drop trigger if exists tst_conflito"));
        tests::exec(QStringLiteral("set @tst_conflito = null"));
        tests::exec(QStringLiteral("create trigger tst_conflito %1 on pedidocompraitens for each row "
                                   "if @tst_conflito is null then set @tst_conflito = 1; "
                                   "signal sqlstate '40001' set mysql_errno = 1213, "
                                   "message_text = 'deadlock forçado'; end if")
                        .arg(event));
    };
    // A failed QCOMPARE returns from the test at once. The guard drops the trigger on that path
    // too; left in place it would fail a write in a later test.
    auto drop = qScopeGuard([] { tests::exec(QStringLiteral("drop trigger if exists tst_conflito")); });

    conflictOnce(QStringLiteral("before insert"));
    typeLine(w, QStringLiteral("AN1"), QStringLiteral("3"), QStringLiteral("0"));
    // This insert meets the conflict; the CR2 line after it finds the variable set and goes in at
    // the first try. A line stored twice by the second run would show up in the comparison below.
    w.sbInserir->click();
    typeLine(w, QStringLiteral("CR2"), QStringLiteral("2"), QStringLiteral("0"));
    w.sbInserir->click();
    QCOMPARE(lines(), QStringLiteral("1 3 UN 10 0 10 30, 2 2 G 2.5 0 2.5 5"));

    conflictOnce(QStringLiteral("before update"));
    w.qryGrid->First();
    w.DBGrid1DblClick();
    w.edtQt->setText(QStringLiteral("5"));
    w.edtDescExit();
    w.edtVlLiqExit();
    w.sbAlterar->click();
    QCOMPARE(lines(), QStringLiteral("1 5 UN 10 0 10 50, 2 2 G 2.5 0 2.5 5"));

    conflictOnce(QStringLiteral("before delete"));
    w.qryGrid->Last();
    tests::dialogs().answer(Button::Yes);
    w.Excluir1->trigger();
    // The question is the only dialog: the second run neither asks again nor shows the server's
    // error.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Deseja excluir esse item?")});
    QCOMPARE(lines(), QStringLiteral("1 5 UN 10 0 10 50"));
    QCOMPARE(orderRow(w.OrderNumber()).section(u'|', 3, 3), QStringLiteral("50"));
}

// An order the receipt check stamped received keeps its lines as they were
// received: stamped before it is opened again, or at another workstation
// while a line is being typed, inserting, changing or deleting a line is
// refused with nothing written.
void TestPedidoCompra::pedidoRecebidoGuardaSeusItens_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("stampedBefore");
    // Three actions, each with the stamp made before the order is opened and after, give six rows,
    // named for instance "alterar_recebido_antes".
    for (const char *action : {"alterar", "inserir", "excluir"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1_recebido_antes").arg(QLatin1String(action))))
            << QString::fromLatin1(action) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1_recebido_em_outra_estacao").arg(QLatin1String(action))))
            << QString::fromLatin1(action) << false;
    }
}

void TestPedidoCompra::pedidoRecebidoGuardaSeusItens()
{
    QFETCH(QString, action);
    QFETCH(bool, stampedBefore);
    const QString received = QStringLiteral(
        "Este pedido já foi recebido: seus itens não podem mais ser incluídos, alterados ou excluídos.");
    tests::exec(QStringLiteral("insert into pedidocompra (NumPed, CodFornec, DtPedido, Valor, dtPrevRec, obs) "
                               "values (40, 13, '2026-03-10', 30, '2026-03-10', '')"));
    tests::exec(QStringLiteral("insert into pedidocompraitens (NumPed, codprod, qtde, und, vlunit, desconto, vlliq, "
                               "vltotal) values (40, 1, 3, 'UN', 10, 0, 10, 30)"));
    // Stamps the order as received over another connection, so the window learns of it only by
    // reading the order again.
    const auto stamp = [] {
        tests::OtherWorkstation other([](platform::Connection &c, tests::OtherWorkstation &) {
            c.execute(QStringLiteral("update pedidocompra set DtRecReal = '2026-03-15' where NumPed = 40"), {});
        });
        QCOMPARE(other.finish(), QString());
    };
    if (stampedBefore)
        stamp();
    TfrmPedidoCompra w;
    QVERIFY(w.loadOrder(40));
    tests::dialogs().setLenient(true);
    // With the order already stamped when it was opened, the double click alone must bring the
    // refusal. Otherwise the line is opened and changed first, and the stamp falls between the
    // typing and the click on "Alterar".
    if (action == u"alterar") {
        w.DBGrid1DblClick();
        if (!stampedBefore) {
            w.edtQt->setText(QStringLiteral("5"));
            w.edtDescExit();
            w.edtVlLiqExit();
            stamp();
            w.sbAlterar->click();
        }
    } else if (action == u"inserir") {
        // The order is already loaded here, so the window still holds it as not received when the
        // line is typed and inserted.
        if (!stampedBefore)
            stamp();
        typeLine(w, QStringLiteral("CR2"), QStringLiteral("2"), QStringLiteral("0"));
        w.sbInserir->click();
    } else {
        if (!stampedBefore)
            stamp();
        // The delete asks its question, so a Yes is ready: what stops it has to be the stamp and
        // not the clerk's answer.
        tests::dialogs().answer(Button::Yes);
        w.Excluir1->trigger();
    }
    QVERIFY(tests::dialogs().takeTexts().contains(received));
    QCOMPARE(lines(), QStringLiteral("1 3 UN 10 0 10 30"));
    QCOMPARE(orderRow(40).section(u'|', 3, 3), QStringLiteral("30"));
    // After the refusal the window is not left in the middle of a change: "Alterar" is hidden in
    // all six rows.
    QVERIFY(!w.sbAlterar->isVisibleTo(&w));
}

// Opens a stored order through the search, first without and then with the right to alter, adds a
// line and saves it.
void TestPedidoCompra::reabrirPelaPesquisa()
{
    tests::exec(QStringLiteral("insert into pedidocompra (NumPed, CodFornec, DtPedido, Valor, dtPrevRec, obs) "
                               "values (40, 13, '2026-03-10', 30, '2026-03-10', 'URGENTE')"));
    tests::exec(QStringLiteral("insert into pedidocompraitens (NumPed, codprod, qtde, und, vlunit, desconto, vlliq, "
                               "vltotal) values (40, 1, 3, 'UN', 10, 0, 10, 30)"));
    TfrmPedidoCompra w;
    // The right is changed after the window was built, so it has to be read when the button is
    // clicked.
    CurrentAlteraJuros = QStringLiteral("N");
    tests::dialogs().answer(Button::Ok);
    w.btnPesquisar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Seu usuário não tem direito de alteração")});

    CurrentAlteraJuros = QStringLiteral("S");
    QStringList listed;
    // The handler runs while the search is open, and the name it is registered under is what makes
    // the cast to that class hold. pick() takes the current row, the only one, and the order loads
    // into the window behind.
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaPedidoCompra"), [&](QDialog *d) {
        auto *search = static_cast<TfrmPesquisaPedidoCompra *>(d);
        listed = gridRows(search->DBGrid1);
        search->pick();
        return 0;
    });
    w.btnPesquisar->click();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(w.OrderNumber(), 40);
    // Unlike an order just saved, one opened through the search can be changed: its lines, Save
    // and Print are all open.
    QVERIFY(!w.Locked());
    QCOMPARE(w.lblFornecedor->text(), QStringLiteral("ATACADO NORTE SA"));
    QCOMPARE(w.mmObs->toPlainText(), QStringLiteral("URGENTE"));
    QVERIFY(w.btnSalvar->isEnabled() && w.sbInserir->isEnabled() && w.btnImprimir->isEnabled());
    typeLine(w, QStringLiteral("CR2"), QStringLiteral("2"), QStringLiteral("0"));
    w.sbInserir->click();
    // Save shows the preview here too. Its paper is of no interest, so the handler only lets it
    // close.
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [](QDialog *) { return 0; });
    w.btnSalvar->click();
    // The total is 30 + 5 = 35 and the dates are the stored ones, not today's. The user's two
    // fields are absent, not empty: they are null in this order, saving leaves them so, and
    // concat_ws skips nulls.
    QCOMPARE(orderRow(40), QStringLiteral("13|2026-03-10|2026-03-10|35|URGENTE|-"));
}

// Tries the three searches on their own, with an opener that logs what a pick hands back, and then
// as the order window opens them for a code that matches nothing.
void TestPedidoCompra::pesquisasDoPedido()
{
    // The dates lie on both sides of the default period. Thirty days back from 16/03/2026 is
    // 14/02/2026, so orders 2 and 3 fall on its ends and orders 1 and 4 miss it by one day.
    tests::exec(QStringLiteral(R"(
        insert into pedidocompra (NumPed, CodFornec, DtPedido, Valor)
        values (1, 12, '2026-02-13', 10), (2, 12, '2026-02-14', 20), (3, 13, '2026-03-16', 30),
               (4, 12, '2026-03-17', 40))"));
    PickOpener opener;
    {
        // The last 30 days, both ends included; the name anywhere in the supplier's.
        TfrmPesquisaPedidoCompra search(&opener);
        search.prepare(opener.target(QStringLiteral("pedido")));
        QCOMPARE(search.edtDtInicial->text(), QStringLiteral("14/02/2026"));
        QCOMPARE(search.edtDtFinal->text(), QStringLiteral("16/03/2026"));
        // The order number is cell 6 of a grid row. It is read anew at each call, so the same
        // lambda serves after every search.
        auto numbers = [&] {
            QStringList n;
            for (const QString &row : gridRows(search.DBGrid1))
                n << row.section(u'|', 6, 6);
            return n;
        };
        QCOMPARE(numbers(), (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
        type(search.searchEdit, QStringLiteral("SUL"));
        QCOMPARE(numbers(), QStringList{QStringLiteral("2")});
        // Quotes and SQL words typed in the box are matched as plain text, and no supplier's name
        // holds them.
        type(search.searchEdit, QStringLiteral("' OR 1=1 -- "));
        QCOMPARE(numbers(), QStringList());
        type(search.searchEdit, QString());
        search.edtDtFinal->setDate(QDate(2026, 3, 17));
        search.search();
        QCOMPARE(numbers(), (QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2")}));
        // A period date that does not read is refused, never taken as an
        // open end: the list stays as it was.
        // Leaving either date box searches, and is refused while the period
        // does not read.
        search.show();
        QVERIFY(QTest::qWaitForWindowExposed(&search));
        search.edtDtInicial->setFocus();
        // 31 February, then an emptied box. The expected message is built from typed(), since the
        // box's own text for the same keys may differ from them.
        for (const QString &typed : {QStringLiteral("31022026"), QString()}) {
            search.edtDtInicial->selectAll();
            QTest::keyClick(search.edtDtInicial, Qt::Key_Delete);
            QTest::keyClicks(search.edtDtInicial, typed);
            const QStringList refused{QStringLiteral("'%1' não é uma data válida").arg(search.edtDtInicial->typed())};
            for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
                tests::dialogs().answer(Button::Ok);
                // The key goes to the widget that has the focus at that moment: after Tab the
                // focus may be on the next box, and Backtab has to leave from there.
                QTest::keyClick(QApplication::focusWidget(), key);
                QCOMPARE(tests::dialogs().takeTexts(), refused);
                QCOMPARE(numbers(), (QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2")}));
            }
        }
        // The list still stands at 4, 3, 2 with the cursor on the first row, so order 4 is what
        // the opener receives.
        search.pick();
    }
    {
        TfrmPesquisaProdPedidoCOmpra search(&opener);
        search.prepare(opener.target(QStringLiteral("produto")));
        QCOMPARE(gridRows(search.DBGrid1).size(), 3);
        // "CO" finds only CORRENTE PRATA, though the ring's description has "COM" in it: products
        // are matched from the start of the description, while the order search finds the name
        // anywhere.
        type(search.searchEdit, QStringLiteral("CO"));
        QCOMPARE(gridRows(search.DBGrid1), QStringList{QStringLiteral("2|CORRENTE PRATA|CR2")});
        search.pick();
    }
    {
        TfrmPesquisaFornecedor search(&opener);
        search.prepare(opener.target(QStringLiteral("fornecedor")));
        QCOMPARE(gridRows(search.DBGrid1).size(), 2);
        type(search.searchEdit, QStringLiteral("ATA"));
        search.pick();
    }
    // A pick first fills the target and then runs what comes after it, in that order. The value
    // handed over is the order's number, the product's reference, not its code, and the supplier's
    // code.
    QCOMPARE(opener.log, (QStringList{QStringLiteral("fill pedido 4"), QStringLiteral("after pedido"),
                                      QStringLiteral("fill produto CR2"), QStringLiteral("after produto"),
                                      QStringLiteral("fill fornecedor 13"), QStringLiteral("after fornecedor")}));

    // The window's own boxes: a reference that matches nothing opens the
    // product search, whose pick fills the line.
    TfrmPedidoCompra w;
    w.btnNovo->click();
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaProdPedidoCOmpra"), [](QDialog *d) {
        auto *search = static_cast<TfrmPesquisaProdPedidoCOmpra *>(d);
        type(search->searchEdit, QStringLiteral("FIO"));
        search->pick();
        return 0;
    });
    // "ZZ" matches no product, so the exit step opens the search and returns only once the pick
    // has replaced the reference and brought its price.
    w.edtCodProd->setText(QStringLiteral("ZZ"));
    w.edtCodProdExit();
    QCOMPARE(w.edtCodProd->text(), QStringLiteral("FO3"));
    QCOMPARE(w.edtUnit->text(), QStringLiteral("100,00"));
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaFornecedor"), [](QDialog *d) {
        auto *search = static_cast<TfrmPesquisaFornecedor *>(d);
        type(search->searchEdit, QStringLiteral("DIS"));
        search->pick();
        return 0;
    });
    type(w.edtFornec, QStringLiteral("999"));
    w.edtFornecExit();
    QCOMPARE(w.edtFornec->text(), QStringLiteral("12"));
    QCOMPARE(w.lblFornecedor->text(), QStringLiteral("DISTRIBUIDORA SUL LTDA"));
    w.btnCancelar->click();
}

// Filters the receipt check by received state, by supplier and by order number, and checks that
// the label over the search box follows the kind of search.
void TestPedidoCompra::conferenciaListaEPesquisa()
{
    tests::exec(QStringLiteral(R"(
        insert into pedidocompra (NumPed, CodFornec, DtPedido, Valor, DtRecReal)
        values (1, 12, '2026-03-01', 10, '2026-03-05'), (2, 13, '2026-03-02', 20, null),
               (3, 12, '2026-03-03', 30, null), (4, 12, '2026-03-04', 0, null))"));
    // Order 4 has no line: the check never lists it.
    tests::exec(QStringLiteral("insert into pedidocompraitens (NumPed, codprod, qtde) values (1, 1, 1), (2, 1, 1), "
                               "(2, 2, 1), (3, 1, 1)"));
    TfrmConfPedidoCompra w;
    // The order number is the first cell here, and the numbers are joined by spaces: "3 2 1" is
    // the newest order first.
    auto numbers = [&] {
        QStringList n;
        for (const QString &row : gridRows(w.DBGrid1))
            n << row.section(u'|', 0, 0);
        return n.join(u' ');
    };
    QCOMPARE(w.lblPesquisa->text(), QStringLiteral("Digite o Fornecedor:"));
    QCOMPARE(numbers(), QStringLiteral("3 2 1"));
    QCOMPARE(gridRows(w.DBGrid1).at(1),
             QStringLiteral("2|02/03/2026|20,00|||ATACADO NORTE SA|55.666.777/0001-88"));
    // A click on the group is played in two steps, the choice set and then the signal emitted.
    // Item 0 lists the orders not yet received, item 1 the received ones and item 2 both.
    w.rgTipo->setItemIndex(0);
    Q_EMIT w.rgTipo->itemClicked(0);
    QCOMPARE(numbers(), QStringLiteral("3 2"));
    w.rgTipo->setItemIndex(1);
    Q_EMIT w.rgTipo->itemClicked(1);
    QCOMPARE(numbers(), QStringLiteral("1"));
    w.rgTipo->setItemIndex(2);
    Q_EMIT w.rgTipo->itemClicked(2);
    // The supplier is found whatever the case of the letters: "dist" matches DISTRIBUIDORA SUL
    // LTDA, which has orders 3 and 1.
    type(w.edtPesquisa, QStringLiteral("dist"));
    QCOMPARE(numbers(), QStringLiteral("3 1"));

    w.rgPesquisarPor->setItemIndex(1);
    Q_EMIT w.rgPesquisarPor->itemClicked(1);
    QCOMPARE(w.lblPesquisa->text(), QStringLiteral("Digite o Número do Pedido:"));
    type(w.edtPesquisa, QStringLiteral("2"));
    QCOMPARE(numbers(), QStringLiteral("2"));
    // Text that is no number finds nothing, and no error.
    type(w.edtPesquisa, QStringLiteral("2 OR 1=1"));
    QCOMPARE(numbers(), QString());
    w.rgPesquisarPor->setItemIndex(0);
    Q_EMIT w.rgPesquisarPor->itemClicked(0);
    // The label on going back to the supplier is not the one the window opened with: "Nome do" is
    // added. Both texts are checked to the letter.
    QCOMPARE(w.lblPesquisa->text(), QStringLiteral("Digite o Nome do Fornecedor:"));
}

// Takes the stamping of an order through every refusal before it succeeds, on the same window.
// After each one received(2) reads the table, as a message alone would not show that nothing was
// written.
void TestPedidoCompra::conferenciaCarimbaORecebimento()
{
    tests::exec(QStringLiteral("insert into pedidocompra (NumPed, CodFornec, DtPedido, Valor, DtRecReal) values "
                               "(1, 12, '2026-03-01', 10, '2026-03-05'), (2, 13, '2026-03-02', 20, null)"));
    tests::exec(QStringLiteral("insert into pedidocompraitens (NumPed, codprod, qtde) values (1, 1, 1), (2, 1, 1)"));
    // Gives the stored date of receipt, or "-" while it is null, so that a null cannot be taken
    // for an empty text.
    auto received = [](int numped) {
        return tests::scalar(QStringLiteral("select ifnull(DtRecReal, '-') from pedidocompra where NumPed = ?"),
                             {numped})
            .toString();
    };
    TfrmConfPedidoCompra w;
    // A stamped order is refused before anything is asked.
    w.qryPedidos->Locate(QStringLiteral("NumPed"), 1);
    // Only the button of the message is answered and no input is set: the order already received
    // must be refused before the date is asked for.
    tests::dialogs().answer(Button::Ok);
    w.DBGrid1DblClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Este pedido já foi recebido")});

    // Cancelling the prompt and a text that is no date change nothing.
    w.qryPedidos->Locate(QStringLiteral("NumPed"), 2);
    // A null text stands for cancelling the prompt; no message is expected after it.
    tests::dialogs().answerInput(QString());
    w.DBGrid1DblClick();
    QCOMPARE(received(2), QStringLiteral("-"));
    tests::dialogs().answerInput(QStringLiteral("31/02/2026"));
    tests::dialogs().answer(Button::Ok);
    w.DBGrid1DblClick();
    // The records keep their order: the prompt for the date comes first and the refusal of the
    // text last.
    QList<tests::RecordedDialog> shown = tests::dialogs().take();
    QCOMPARE(shown.at(0).kind, tests::RecordedDialog::Kind::Input);
    QCOMPARE(shown.at(0).title, QStringLiteral("Atenção"));
    QCOMPARE(shown.at(0).text, QStringLiteral("Digite a Data de Entrada"));
    QCOMPARE(shown.last().text, QStringLiteral("'31/02/2026' não é uma data válida"));
    QCOMPARE(received(2), QStringLiteral("-"));
    // A year typed with zeros for its century is refused, never the year 26.
    tests::dialogs().answerInput(QStringLiteral("15/03/0026"));
    tests::dialogs().answer(Button::Ok);
    w.DBGrid1DblClick();
    QCOMPARE(tests::dialogs().take().last().text,
             QStringLiteral("'15/03/0026' não é uma data válida"));
    QCOMPARE(received(2), QStringLiteral("-"));

    // Another workstation stamps the order while this one shows it pending:
    // the second stamp finds it received and keeps the first date.
    tests::exec(QStringLiteral("update pedidocompra set DtRecReal = '2026-03-14' where NumPed = 2"));
    tests::dialogs().answerInput(QStringLiteral("15/03/2026"));
    tests::dialogs().answer(Button::Ok);
    w.DBGrid1DblClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Este pedido já foi recebido")});
    QCOMPARE(received(2), QStringLiteral("2026-03-14"));

    // Takes the stamp away and loads the list again, so that the window shows order 2 as pending
    // and with supplier 13. That supplier is the one the next attempt is compared with.
    tests::exec(QStringLiteral("update pedidocompra set DtRecReal = null where NumPed = 2"));
    w.btnPesquisarClick();
    w.qryPedidos->Locate(QStringLiteral("NumPed"), 2);
    // Given to another supplier meanwhile: the list showed another one, so
    // nothing is stamped and the words name the change.
    tests::exec(QStringLiteral("update pedidocompra set CodFornec = 12 where NumPed = 2"));
    tests::dialogs().answerInput(QStringLiteral("15/03/2026"));
    tests::dialogs().answer(Button::Ok);
    w.DBGrid1DblClick();
    const QStringList told = tests::dialogs().takeTexts();
    // The words name the column, the value on screen and the value now. The second argument prints
    // the dialogs that did come up if the check fails.
    QVERIFY2(!told.isEmpty() && told.last().contains(QStringLiteral("CodFornec (13 na tela, 12 agora)")),
             qPrintable(told.join(u" / ")));
    QCOMPARE(received(2), QStringLiteral("-"));
    // The same order is stamped now, though the test has not loaded the list again: the refusal
    // itself must have brought supplier 12 to the screen.
    w.qryPedidos->Locate(QStringLiteral("NumPed"), 2);
    tests::dialogs().answerInput(QStringLiteral("15/03/2026"));
    w.DBGrid1DblClick();
    tests::dialogs().take();
    QCOMPARE(received(2), QStringLiteral("2026-03-15"));
    // The window's own dataset has the date as well, so the list shows the order as received
    // without a new search.
    QCOMPARE(w.qryPedidos->FieldByName(QStringLiteral("DtRecReal")).AsDate(), QDate(2026, 3, 15));
}

// The moc file included after this line is needed because the class with Q_OBJECT is declared in a
// source file and not in a header; without it the class's meta-object code would be missing at
// link time.
TARVELO_TEST_MAIN(TestPedidoCompra)
#include "tst_pedidocompra.moc"
